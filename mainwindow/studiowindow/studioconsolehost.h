#pragma once

#include "console/consolehost.h"

class StudioWindow;

// The main window as the host of the consoles and terminals: their
// questions about the target and the debugger are answered from the
// window's state and its debugger, script contexts get the window's script
// classes, and commands are found in the command table. Installed by the
// window's constructor; its destruction puts the stand-in back.
//
// The window's target connection reaches the terminals through the host's
// two signals: the window emits preConnect() just before it connects a
// target interface (a serial terminal on the target's port lets go of the
// port) and onDisconnect() once the connection is closed (the terminal takes
// the port back); onConnect() follows a connection that was made.
class StudioConsoleHost : public ConsoleHost
{
    Q_OBJECT

public:
    explicit StudioConsoleHost(StudioWindow *window);

    bool targetConnected() const override;
    bool isDebugging() const override;
    // The locals of the selected frame (the innermost when none is
    // selected), one line per shown line, decimal.
    QString currentFrameLocalsText() const override;
    void addScriptObjects(ESContext *context) override;
    void focusWindow(QWidget *widget) override;
    bool activateAction(const QString &name) override;
    void externalBrowserShowURL(const QString &url) override;

private:
    StudioWindow *m_window;
};
