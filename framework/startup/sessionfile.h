#pragma once

#include <QMap>
#include <QString>

#include <functional>

class QObject;
class SessionObject;

// The session file of a solution: an XML document (document type
// sessionDocumentType(), root "session") holding one element per
// participant, named by its registry key, the open editors ("Files" with a
// "SessionOpenFile" per editor: path relative to the session file where
// possible, docking area, the active code editor "selected", the editor's
// own attributes) and the main window's stored properties in an element
// named after its class. Participants are visited in key order both ways.
// Editors and the main window are reached through the installed GuiHost.

using SessionObjects = QMap<QString, SessionObject *>;

QString sessionDocumentType();

// Resets every participant, then reads the file: each participant gets its
// element (null when absent), the main window its properties, and the
// listed files are reopened in editors only, never by another default
// action (a listed package is not installed, a solution not loaded). False
// when the file cannot be read or parsed; the participants are reset then
// too. A file without an XML declaration that is not valid UTF-8 (the old
// 8-bit form) is read as Latin-1. Elements nest at most maximumXmlDepth
// levels (support/domreader.h). `error`, when given, is set when a file
// that exists cannot be read or parsed: it names the file and says why,
// with the line; a missing file sets nothing.
bool readSessionFile(const SessionObjects &sessions, const QString &path, QString *error = nullptr);

// Writes the whole session as UTF-8 with an XML declaration, replacing the
// file in one step: false on any failure, and the old file is then as it
// was.
bool writeSessionFile(const SessionObjects &sessions, const QString &path);

// The session-clear step of closing a solution: the registered clear hooks
// in the order they were added, then the host's target-status reset. The
// map is not used.
void clearSessionState(const SessionObjects &sessions);

// Registers a step for clearSessionState (a window forgetting what it
// showed for the closed session). The step is dropped when `owner` is
// destroyed.
void addSessionClearHook(QObject *owner, std::function<void()> hook);
