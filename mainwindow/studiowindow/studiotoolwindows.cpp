/*
 * Creates the windows list, disk explorer, script and terminal windows, docks them closed, and
 * adds two actions that open the script window at one of its consoles. The constructor does all of
 * this; the accessors then hand out the stored pointers. Both console slots go through
 * showScriptPage, which shows the script window and raises the wanted page.
 */
#include "mainwindow/studiowindow/studiotoolwindows.h"

#include "console/fsconsole.h"
#include "console/scriptwindow.h"
#include "console/terminalemulatorwindow.h"
#include "icons/images.h"
#include "framework/documents/diskexplorerwindow.h"
#include "framework/documents/windowswindow.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "widgets/actions/studioaction.h"

#include <QIcon>

// m_window is set in the initialiser list because dock() already uses it in the body. It also asks
// the window for its perspective, so that has to be available while this constructor runs.
StudioToolWindows::StudioToolWindows(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioToolWindows"));
    m_windows = new WindowsWindow(QStringLiteral("&Windows"), QIcon(*windowWindowsPixmap()), "WindowsWindow", window,
                                  "WindowsWindow");
    dock(m_windows, QStringLiteral("WindowsWindow"));
    m_diskExplorer = new DiskExplorerWindow(QStringLiteral("&Disk Explorer"), QIcon(*localDiskPixmap()),
                                            "DiskExplorerWindow", window, "DiskExplorerWindow");
    dock(m_diskExplorer, QStringLiteral("DiskExplorerWindow"));
    m_scripts = new ScriptWindow(QStringLiteral("&Scripts"), QIcon(*runScriptPixmap()), "ScriptWindow", window,
                                 "ScriptWindow");
    m_forth = new FSConsole(m_scripts);
    // The index is kept because showForthConsole needs it to raise this page.
    m_forthPage = m_scripts->addPage(QStringLiteral("Forth"), m_forth);
    dock(m_scripts, QStringLiteral("ScriptWindow"));
    m_terminal = new TerminalEmulatorWindow(QStringLiteral("&Terminal Emulator"), QIcon(*debugTerminalPixmap()),
                                            "TerminalEmulatorWindow", window, "TerminalEmulatorWindow");
    dock(m_terminal, QStringLiteral("TerminalEmulatorWindow"));
    // The consoles' own commands: the Script window at their page.
    auto *javaScript = new StudioAction(window, "ShowJavaScriptConsole");
    // The actions are created on the window but the receiver is this object, so Qt ends the
    // connections when it is destroyed.
    connect(javaScript, &StudioAction::activated, this, &StudioToolWindows::showJavaScriptConsole);
    auto *forth = new StudioAction(window, "ShowForthConsole");
    connect(forth, &StudioAction::activated, this, &StudioToolWindows::showForthConsole);
}

StudioToolWindows::~StudioToolWindows() = default;

// Depends on the object name set in the constructor and on this object being a direct child of the
// window.
StudioToolWindows *StudioToolWindows::of(const QObject *window)
{
    return window ? window->findChild<StudioToolWindows *>(QStringLiteral("StudioToolWindows"),
                                                           Qt::FindDirectChildrenOnly)
                  : nullptr;
}

WindowsWindow *StudioToolWindows::windowsWindow() const
{
    return m_windows.data();
}

DiskExplorerWindow *StudioToolWindows::diskExplorer() const
{
    return m_diskExplorer.data();
}

ScriptWindow *StudioToolWindows::scriptWindow() const
{
    return m_scripts.data();
}

FSConsole *StudioToolWindows::forthConsole() const
{
    return m_forth.data();
}

TerminalEmulatorWindow *StudioToolWindows::terminalEmulator() const
{
    return m_terminal.data();
}

void StudioToolWindows::dock(StudioDockWindow *window, const QString &windowName)
{
    // Closed at its site: the perspectives show the windows their sites mark.
    placeDockWindowClosed(window, m_window->perspective(), windowName);
}

void StudioToolWindows::showJavaScriptConsole()
{
    // Counts on the JavaScript page being first in the script window; a page placed ahead of it
    // would change this index.
    showScriptPage(0);
}

void StudioToolWindows::showForthConsole()
{
    showScriptPage(m_forthPage);
}

void StudioToolWindows::showScriptPage(int page)
{
    // The script window may be gone by the time a command arrives; the command then does nothing.
    if (!m_scripts)
        return;
    // The window is shown first, then turned to the page, so the command also works while it is
    // closed.
    m_window->showWindow(m_scripts, true);
    m_scripts->raiseWidget(page);
}
