#pragma once

class QAction;
class QString;

// Commands of the program-wide command table by name, for the window's
// state and refresh code. A name the table does not have (a product may
// leave commands out) answers null and is skipped; it is reported once on
// the diagnostic output.
QAction *tableCommand(const char *name);
// Enables the command (its own status tip back, should a reason have stood
// in its place), or disables it.
void enableCommand(const char *name, bool on);
// The same, a disabled command saying why in its status tip
// (setCommandAvailable).
void enableCommand(const char *name, bool on, const QString &whyNot);
