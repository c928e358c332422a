/*
 * Answers the consoles' questions from the main window's state and debugger, and passes their
 * requests for script objects, focus, commands and URLs on to the window. Constructing the object
 * installs it as the console host and ties the window's connection signals to its own. Nothing is
 * cached: an answer holds for the moment of the call.
 */
#include "mainwindow/studiowindow/studioconsolehost.h"

#include "debugger/expressions/textvariablelist.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include <QAction>

StudioConsoleHost::StudioConsoleHost(StudioWindow *window) : m_window(window)
{
    setConsoleHost(this);
    connect(window, &StudioWindow::preConnect, this, &ConsoleHost::preConnect);
    connect(window, &StudioWindow::onDisconnect, this, &ConsoleHost::onDisconnect);
}

bool StudioConsoleHost::targetConnected() const
{
    return m_window->isTargetConnected();
}

bool StudioConsoleHost::isDebugging() const
{
    // A stopped program still counts as being debugged.
    return m_window->state() == StudioWindow::DebugRunning || m_window->state() == StudioWindow::DebugStopped;
}

QString StudioConsoleHost::currentFrameLocalsText() const
{
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    if (!debugger || m_window->state() != StudioWindow::DebugStopped)
        return QString();
    // A negative selection becomes frame 0. With 3 frames, -1 gives frame 0 and 3 gives no frame,
    // hence an empty text.
    const int index = qMax(0, m_window->selectedFrame());
    Frame *frame = index < debugger->frameCount() ? debugger->frame(index) : nullptr;
    if (!frame)
        return QString();
    TextVariableList list;
    debugger->locals(frame, &list);
    return list.lines.join(u'\n');
}

// The window fills consoles' contexts as it fills its own.
void StudioConsoleHost::addScriptObjects(ESContext *context)
{
    m_window->addScriptObjects(context);
}

void StudioConsoleHost::focusWindow(QWidget *widget)
{
    if (widget)
        m_window->focusWindow(widget);
}

bool StudioConsoleHost::activateAction(const QString &name)
{
    QAction *command = commandTable ? commandTable->findCommand(name) : nullptr;
    if (!command)
        return false;
    command->trigger(); // a disabled command ignores it, as its menu item would
    // True means the command was found, not that it ran: a disabled one gives true as well.
    return true;
}

void StudioConsoleHost::externalBrowserShowURL(const QString &url)
{
    m_window->fileOpening()->externalBrowserShowURL(url);
}
