#pragma once

// The web engine's start-up: the IDE's URL schemes and the process flags,
// both needed before the application object is made.

#include <QString>
#include <QStringList>

class QUrl;
class QWebEngineProfile;

// The schemes of the IDE's links ("action", "sw", "project", "external-file",
// "external-redirect"), which web pages hand on instead of loading.
const QStringList &ideLinkSchemes();

// The schemes of the IDE's own pages and files, which a link shows inside
// the IDE: local files, the pages the IDE builds or carries ("dynamic",
// "qrc", the static content scheme, "help", "search"), the engine's
// documents of a page's own ("about", "data", "blob", "javascript") and its
// error pages.
const QStringList &ownAddressSchemes();

// Whether a link to `address` leaves the IDE: it is handed to another
// program (the web browser, the mail program, whatever the system opens
// such addresses with). Every scheme does but the IDE's own pages and files
// and the IDE's link schemes, which the host judges by their origin.
bool leavesTheIde(const QUrl &address);

// Registers the schemes of the pages the IDE serves with the engine
// ("dynamic" and the static content scheme; the link schemes stay unknown
// to it, so that the pages' navigation check sees them); call once before
// the QApplication is made.
void registerWebSchemes();

// The schemes and prepareWebPages (help/webpages.h), for a program that
// links this library: before the application object. The program that loads
// the web module registers the schemes with its first profile instead.
void prepareWebEngine();

// The profile every IDE page uses (kept in memory only), with the IDE's
// scheme handlers and download refusal installed; made on first use, after
// the shared graphics context has been created.
QWebEngineProfile *studioWebProfile();
