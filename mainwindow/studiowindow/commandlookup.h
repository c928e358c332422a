#pragma once

class QAction;

// Commands of the program-wide command table by name, for the window's
// state and refresh code. A name the table does not have (a product may
// leave commands out) answers null and is skipped; it is reported once on
// the diagnostic output.
QAction *tableCommand(const char *name);
void enableCommand(const char *name, bool on);
