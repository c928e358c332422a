/*
 * Passes a debugger's error texts and requests for source lines straight to the main window,
 * keeping no state of its own.
 */
#include "mainwindow/studiowindow/studiodebuggerhelpers.h"

#include "mainwindow/studiowindow/studiowindow.h"
#include "support/path.h"

void StudioDebuggerHelpers::reportError(const QString &text)
{
    m_window->displayError(text, true);
}

QString StudioDebuggerHelpers::sourceLineText(const Path &file, int line)
{
    return m_window->sourceLine(file, line);
}
