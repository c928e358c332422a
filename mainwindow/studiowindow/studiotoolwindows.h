#pragma once

// The main window's tool windows that no other collaborator makes: the
// Windows window (the open editors), the Disk Explorer, the Script window
// (the JavaScript console, then the Forth console) and the serial Terminal
// Emulator. Each is made before the GUI build, closed at its dock site,
// registered among the later objects under its window name, and shown by
// its own "Show<window name>" command; the two consoles also have a
// command each that shows the Script window at their page
// ("ShowJavaScriptConsole", "ShowForthConsole"). A child object of the
// main window, found with of().

#include <QObject>
#include <QPointer>

class DiskExplorerWindow;
class FSConsole;
class ScriptWindow;
class StudioAction;
class StudioDockWindow;
class StudioWindow;
class TerminalEmulatorWindow;
class WindowsWindow;

class StudioToolWindows : public QObject
{
    Q_OBJECT

public:
    explicit StudioToolWindows(StudioWindow *window);
    ~StudioToolWindows() override;

    static StudioToolWindows *of(const QObject *window);

    WindowsWindow *windowsWindow() const;
    DiskExplorerWindow *diskExplorer() const;
    ScriptWindow *scriptWindow() const;
    FSConsole *forthConsole() const;
    TerminalEmulatorWindow *terminalEmulator() const;

public Q_SLOTS:
    void showJavaScriptConsole();
    void showForthConsole();

private:
    // Closed at its site and known by its window name.
    void dock(StudioDockWindow *window, const QString &windowName);
    void showScriptPage(int page);

    StudioWindow *m_window;
    QPointer<WindowsWindow> m_windows;
    QPointer<DiskExplorerWindow> m_diskExplorer;
    QPointer<ScriptWindow> m_scripts;
    QPointer<FSConsole> m_forth;
    QPointer<TerminalEmulatorWindow> m_terminal;
    int m_forthPage = -1;
};
