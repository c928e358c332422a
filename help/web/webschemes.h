#pragma once

// The web engine's start-up: the IDE's URL schemes and the process flags,
// both needed before the application object is made.

#include <QString>
#include <QStringList>

class QWebEngineProfile;

// The schemes of the IDE's links ("action", "sw", "project", "external-file",
// "external-redirect"), which web pages hand on instead of loading.
const QStringList &ideLinkSchemes();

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
