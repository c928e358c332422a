// The main window as the consoles' host: installed while the window lives,
// answering from the window's state and command table, and passing the
// window's target connection on to a serial terminal that shares its port.

#include "console/consolehost.h"
#include "console/serialterminalwidgetioimplementation.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioconsolehost.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "script/escontext.h"
#include "tests/console/serialtest.h"
#include "tests/guitest.h"
#include "tests/mainwindow/solutiontest.h"
#include "tests/mainwindow/studiowindowtest.h"

#include <QAction>
#include <QSignalSpy>

#include <memory>

namespace {

// Records the window operations the host passes on.
class RecordingWindow : public TestStudioWindow
{
public:
    void focusWindow(QWidget *widget) override { focused.append(widget); }

    QList<QWidget *> focused;
};

// A window that connects and disconnects a target as the product windows
// do, announcing both.
class ConnectingWindow : public TestStudioWindow
{
public:
    void connectTarget()
    {
        Q_EMIT preConnect();
        connected = true;
        Q_EMIT onConnect();
    }
    void disconnectTarget()
    {
        connected = false;
        Q_EMIT onDisconnect();
    }
};

} // namespace

class TestConsoleHostWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void installedWhileTheWindowLives()
    {
        StudioSettings settings;
        {
            RecordingWindow window;
            QVERIFY(qobject_cast<StudioConsoleHost *>(consoleHost()));
        }
        QVERIFY(!qobject_cast<StudioConsoleHost *>(consoleHost()));
        QVERIFY(consoleHost()); // the stand-in
    }

    void answersFromTheWindowState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("debugging");
        QTest::newRow("idle, disconnected") << int(StudioWindow::Idle) << false << false;
        QTest::newRow("building, connected") << int(StudioWindow::Building) << true << false;
        QTest::newRow("debug running") << int(StudioWindow::DebugRunning) << true << true;
        QTest::newRow("debug stopped") << int(StudioWindow::DebugStopped) << true << true;
    }
    void answersFromTheWindowState()
    {
        QFETCH(int, state);
        QFETCH(bool, connected);
        QFETCH(bool, debugging);
        StudioSettings settings;
        RecordingWindow window;
        window.connected = connected;
        window.setState(state);
        ConsoleHost *host = consoleHost();
        QCOMPARE(host->targetConnected(), connected);
        QCOMPARE(host->isDebugging(), debugging);
        // The test window has no debugger: no frame, no locals.
        QVERIFY(host->currentFrameLocalsText().isEmpty());
    }

    void activatesCommandsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("a command of the table") << QStringLiteral("ToggleStatusBar") << true;
        QTest::newRow("no such command") << QStringLiteral("NoSuchCommand") << false;
        QTest::newRow("empty name") << QString() << false;
    }
    void activatesCommandsByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        StudioSettings settings;
        RecordingWindow window;
        QAction *command = commandTable->findCommand(QStringLiteral("ToggleStatusBar"));
        QVERIFY(command);
        QSignalSpy triggered(command, &QAction::triggered);
        QCOMPARE(consoleHost()->activateAction(name), found);
        QCOMPARE(triggered.size(), found ? 1 : 0);
    }

    void passesWindowRequestsOn()
    {
        StudioSettings settings;
        QTemporaryDir directory;
        const QString log = directory.filePath(QStringLiteral("browser.log"));
        settings.set(QStringLiteral("Environment/External Web Browser"),
                     fakeProgram(directory, QStringLiteral("browser"), log));
        RecordingWindow window;
        ConsoleHost *host = consoleHost();
        // The address reaches the window's external browser.
        host->externalBrowserShowURL(QStringLiteral("https://example.org/"));
        QTRY_COMPARE(recordedArguments(log), QStringList{QStringLiteral("https://example.org/")});
        QWidget pane(&window);
        host->focusWindow(&pane);
        host->focusWindow(nullptr); // nothing to focus
        QCOMPARE(window.focused, QList<QWidget *>{&pane});
        host->addScriptObjects(nullptr); // no context: nothing to fill
    }

    // The serial terminal on the port the target connection uses lets go of
    // it while the window connects a target and takes it back when the
    // connection closed; bytes flow again on the pseudo-terminal. A port
    // not shared stays open throughout.
    void sharedPortFollowsTheTargetConnection()
    {
        StudioSettings settings;
        PtyPair pty;
        QVERIFY(pty.ok());
        ConnectingWindow window;
        std::unique_ptr<TerminalEmulatorWindow> emulator = emulatorFor(pty);
        TerminalEmulatorWindow &terminal = *emulator;
        terminal.connectPort();
        QVERIFY(terminal.ioInterface()->isOpen());
        window.connectTarget();
        QVERIFY(!terminal.ioInterface()->isOpen());
        window.disconnectTarget();
        QVERIFY(terminal.ioInterface()->isOpen());
        QCOMPARE(terminal.ioInterface()->writeByte('k'), int('k'));
        QTRY_COMPARE(pty.read(), QByteArray("k"));
        setTerminalBoolean("Communications/Port Used By Target Interface", false);
        window.connectTarget();
        QVERIFY(terminal.ioInterface()->isOpen());
        window.disconnectTarget();
        QVERIFY(terminal.ioInterface()->isOpen());
    }

    // A console's context gets the window's "Studio" object.
    void fillsScriptContexts()
    {
        StudioSettings settings;
        RecordingWindow window;
        std::unique_ptr<ESContext> context(ESContext::create());
        const QString use = QStringLiteral("Studio.probe = 1;");
        QCOMPARE(context->evaluate(QStringLiteral("before"), use).type, ESCompletion::Throw);
        consoleHost()->addScriptObjects(context.get());
        QCOMPARE(context->evaluate(QStringLiteral("after"), use).type, ESCompletion::Normal);
    }
};

TESSARY_GUI_TEST_MAIN(TestConsoleHostWiring)
#include "tst_consolehostwiring.moc"
