#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QString>
#include <QStringList>

#include <functional>

class QKeyEvent;
class SingleInstance;
class WindowReactivation;

// The IDE's application object. It finds out whether the IDE already runs
// for this user (singleinstance.h) and carries second-start messages to it,
// puts the installation's "/bin" in front of the plug-in paths, installs
// the IDE's style over Fusion, silences Qt's own diagnostics and darkens
// the palette's Shadow role. Its notify() sees every event first: while
// busy it swallows input and timers (list views' timers excepted), it
// handles a few keys before any widget (Escape cancels while busy, F1 opens
// help, Alt and Alt+Shift run commands, Ctrl+W closes the focused window),
// hands files the system opens to the main window, un-minimises the main
// widget on activation, gives the activation back to the window a closed
// box was shown over (windowreactivation.h) and carries out deferred
// actions and focus requests.
// Changes of the exactly-Control modifier state are announced to the
// editors and terminals through the GUI host.
class StudioApplication : public QApplication
{
    Q_OBJECT
public:
    enum DeviceType { DeviceTypeUnknown = 0 };
    enum DeviceEvent { DeviceArrived = 0, DeviceRemoved = 1 };

    StudioApplication(int &argc, char **argv);
    ~StudioApplication() override;

    static StudioApplication *instance();
    // The text that names the instances that share one single-instance
    // channel: company, product and major.minor version.
    static QString identityText();

    bool isRunning();
    bool sendMessage(const QString &text, int timeoutMs);
    SingleInstance *singleInstance() const { return m_singleInstance; }

    bool notify(QObject *receiver, QEvent *event) override;
    // Emits controlKeyboardModifierChanged when `modifiers` become or stop
    // being exactly Control, and keeps them as the last ones seen.
    void trackKeyboardModifiers(Qt::KeyboardModifiers modifiers);
    // processEvents with the nesting counted (also when an exception leaves
    // it); the code editor avoids some work while it is nested.
    static void processEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    static bool inProcessEvents();
    // How many events notify() is delivering now, one inside another: 1 in
    // a handler the event loop called, more while a handler runs a nested
    // loop or processEvents.
    static int deliveryDepth();
    // The message handler installed at construction: it prints nothing.
    static void ignoreMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);

    // While busy, input and most timers are swallowed. Nothing in the IDE
    // sets it yet; a long operation that keeps the event loop turning will.
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    // Paths the system asked to open before the main window existed, in
    // order of arrival; nothing empties the list.
    const QStringList &pendingOpenFiles() const { return m_pendingOpenFiles; }
    // Asked for each file the system asks to open (the product's launcher):
    // false keeps the file from opening here.
    void setFileOpenCheck(std::function<bool(const QString &path)> check) { m_fileOpenCheck = std::move(check); }

Q_SIGNALS:
    void messageReceived(const QString &message);
    void controlKeyboardModifierChanged(Qt::KeyboardModifiers modifiers);
    // Declared for device notifications; nothing emits it.
    void deviceChange(StudioApplication::DeviceType type, StudioApplication::DeviceEvent event);

private:
    bool handleKeyPress(QKeyEvent *event);
    bool handleUserEvent(QEvent *event);
    void handleFileOpen(const QString &path);

    SingleInstance *m_singleInstance = nullptr;
    // Gives the activation back after a box closes (a child).
    WindowReactivation *m_reactivation = nullptr;
    QStringList m_pendingOpenFiles;
    std::function<bool(const QString &path)> m_fileOpenCheck;
    bool m_busy = false;
    Qt::KeyboardModifiers m_lastModifiers;
};
