#pragma once

#include "framework/docking/studiodockwindow.h"

#include <QActionGroup>

class PropertyValue;
class PropertyValueList;
class SerialTerminalWidgetIOImplementation;
class StudioAction;
class StudioPopupMenu;
class TerminalFileSender;
class TerminalWidget;

// The serial terminal emulator's dock window: a TerminalWidget on a serial
// port, the commands to connect and disconnect, choice commands for baud
// rate, parity, data bits and stop bits, a panel that sends the 32 control
// characters, and sending a file. Every "Terminal Emulator/..." setting is
// applied at once (an open port is reopened with the new values). With
// "Port Used By Target Interface" the port is let go while the IDE connects
// to a target and taken back when the target is disconnected.
class TerminalEmulatorWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    TerminalEmulatorWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                           const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~TerminalEmulatorWindow() override;

    QString dockSite(const QString &perspective) const override;
    TerminalWidget *terminalWidget() const { return m_terminal; }
    SerialTerminalWidgetIOImplementation *ioInterface() const { return m_io.get(); }
    StudioAction *connectAction() const { return m_connectAction; }
    StudioAction *disconnectAction() const { return m_disconnectAction; }
    StudioAction *propertiesAction() const { return m_propertiesAction; }
    StudioPopupMenu *sendMenu() const { return m_sendMenu; }
    const PropertyValueList *settings() const { return m_settings.get(); }
    TerminalFileSender *fileSender() const { return m_fileSender; }
    // Builds the context menu as the window shows it (the caller owns it).
    StudioPopupMenu *createContextMenu();

    void applySettings();
    void updateActions();

public Q_SLOTS:
    void connectPort();
    void disconnectPort();
    void settingChanged(const QString &key);
    void properties();
    void preConnect();
    void onDisconnect();
    void sendByte();
    // Asks for a file and sends it.
    void sendFile();
    // Sends the file at `path` (the part of sendFile after the file dialog).
    void sendFileAt(const QString &path);
    void stopSending();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void createCommands();
    void createChoiceGroup(const char *key, const QString &objectName, const QString &statusTip, bool parityNames);
    void createSendMenu();
    void addSendButton(QWidget *parent, const QString &text, int row, int column);
    void showConnectFailed(const QString &detail);
    void fileSent(bool complete);

    TerminalWidget *m_terminal = nullptr;
    std::unique_ptr<SerialTerminalWidgetIOImplementation> m_io;
    std::unique_ptr<PropertyValueList> m_settings;
    StudioPopupMenu *m_sendMenu = nullptr;
    int m_nextButtonId = 0;
    StudioAction *m_connectAction = nullptr;
    StudioAction *m_disconnectAction = nullptr;
    StudioAction *m_propertiesAction = nullptr;
    bool m_reconnectAfterTarget = false;
    TerminalFileSender *m_fileSender = nullptr;
};

// The environment setting of the terminal emulator under `key` (the part
// after "Terminal Emulator/"), or null without environment settings.
PropertyValue *terminalEmulatorSetting(const QString &key);
