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

// What the engine needs before the application object: the schemes, and
// shared graphics contexts (the shared context itself is created only when
// the first page is about to show, so that no GL library loads before). Chromium refuses to run as root with its
// sandbox: only for a process that runs as root is the sandbox turned off
// (QTWEBENGINE_DISABLE_SANDBOX and "--no-sandbox" in
// QTWEBENGINE_CHROMIUM_FLAGS), never for a user's normal start.
void prepareWebEngine();

// The profile every IDE page uses (kept in memory only), with the IDE's
// scheme handlers and download refusal installed; made on first use, after
// the shared graphics context has been created.
QWebEngineProfile *studioWebProfile();
