#pragma once

#include <QString>

// The short texts a debug display window shows in place of its contents
// while there is nothing to show, and the one that fits the debugger's
// state.
namespace DebugStatus {

inline QString noTargetConnection() { return QStringLiteral("No target connection"); }
inline QString running() { return QStringLiteral("Running..."); }
inline QString notDebugging() { return QStringLiteral("Not debugging"); }
inline QString notAttached() { return QStringLiteral("Not attached"); }
inline QString noConnection() { return QStringLiteral("No connection"); }
// A stop the debugger could not be asked about (short: it fits a narrow pane).
inline QString notAnswering() { return QStringLiteral("Debugger not answering"); }

// The main window's states as the windows read them.
enum MainWindowState { Idle = 0, Building = 1, Running = 2, Stopped = 3 };

// Without a target connection "No target connection"; else by the main
// window's state: the window's own empty text when the target is stopped,
// "Running..." while it runs, "Not debugging" otherwise.
QString forState(bool targetConnected, int mainWindowState, const QString &emptyText);

// What a debug session's end shows: "Not debugging" while a target is
// still connected, else "No target connection".
QString afterReset(bool targetConnected);

} // namespace DebugStatus
