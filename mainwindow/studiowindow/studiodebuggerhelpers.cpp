#include "mainwindow/studiowindow/studiodebuggerhelpers.h"

#include "mainwindow/studiowindow/studiowindow.h"
#include "support/path.h"

void StudioDebuggerHelpers::reportError(const QString &text)
{
    m_window->displayError(text, true);
}

QString StudioDebuggerHelpers::sourceLineText(const Path &file, int line)
{
    if (line < 1)
        return QString();
    const QStringList lines = m_window->fileLines(file);
    return line <= lines.size() ? lines.at(line - 1) : QString();
}
