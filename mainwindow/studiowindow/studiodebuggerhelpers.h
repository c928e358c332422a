#pragma once

#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"

class StudioWindow;

// What the main window serves a debugger: its errors go to the window's
// error display (never only to the status bar) and source lines are read
// from the open editor of the file or from the file itself. The listing
// switches and the backtrace limit are the settings' standard answers.
class StudioDebuggerHelpers : public StudioWindowDebuggerHelperFunctions
{
public:
    explicit StudioDebuggerHelpers(StudioWindow *window) : m_window(window) {}

    void reportError(const QString &text) override;
    QString sourceLineText(const Path &file, int line) override;

private:
    StudioWindow *m_window;
};
