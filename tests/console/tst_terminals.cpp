// The byte terminal over a fake channel: what received bytes show, what
// keys and pastes write, the block size per poll and opening twice. Then the
// serial terminal emulator against a pseudo-terminal pair whose slave is
// the port: bytes both ways, the control-character buttons, sending a file
// while the user interface goes on, the settings and port sharing.
#include "console/consolehost.h"
#include "console/serialterminalwidgetioimplementation.h"
#include "console/terminalemulatorwindow.h"
#include "console/terminalfilesender.h"
#include "console/terminalwidget.h"
#include "console/terminalwidgetiointerface.h"
#include "framework/guibuilder/propertyvalueaction.h"
#include "project/propertyvalue.h"
#include "project/stringprovider.h"
#include "properties/simplepropertiesdialog.h"
#include "properties/stringeditor.h"
#include "support/serialportnames.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/texttoolbutton.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/menus/studiopopupmenu.h"

#include "tests/framework/messageboxanswer.h"
#include "tests/console/environmentfixture.h"
#include "tests/console/serialtest.h"
#include "tests/guitest.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

#include <QClipboard>
#include <QCompleter>
#include <QStringListModel>
#include <QTest>

namespace {

// A channel that answers queued bytes and records written ones.
class FakeChannel : public TerminalWidgetIOInterface
{
public:
    // Refused attempts are counted as well. With allowedOpens at 1 and one open already made, the
    // next call raises opens to 2 and fails.
    bool open() override
    {
        ++opens;
        return opens <= allowedOpens;
    }
    bool close() override
    {
        ++closes;
        return true;
    }
    // -1 means that no byte is waiting. The cast to unsigned char keeps byte 255 apart from it; a
    // signed char would turn 0xFF into -1.
    int readByte() override { return incoming.isEmpty() ? -1 : int(static_cast<unsigned char>(incoming.takeFirst())); }
    int writeByte(int c) override
    {
        // A failed write answers -1 and records nothing, so a test can tell it from a byte that
        // went out.
        if (failWrites)
            return -1;
        written.append(char(c));
        return c;
    }

    // Bytes waiting to be read, oldest first. It can be filled at any time, also while the
    // terminal is closed.
    QList<char> incoming;
    QByteArray written;
    int opens = 0;
    int closes = 0;
    int allowedOpens = 100;
    bool failWrites = false;
};

// Answers the whole log as a list, so that one comparison covers both the texts and the number of
// lines.
QStringList lines(const TerminalWidget &terminal)
{
    QStringList list;
    for (int i = 0; i < terminal.lineCount(); ++i)
        list.append(terminal.lineText(i));
    return list;
}

void queue(FakeChannel &channel, const QByteArray &bytes)
{
    for (char c : bytes)
        channel.incoming.append(c);
}

// A terminal that records every byte it is asked to show.
class RecordingTerminal : public TerminalWidget
{
public:
    void receiveChar(char c) override
    {
        // Recorded before the base class decides what to show, so bytes that leave no trace in the
        // log, such as 255, are still seen here.
        shown.append(c);
        TerminalWidget::receiveChar(c);
    }
    QByteArray shown;
};

// Reads the master on a thread of its own, so that the port never waits for
// the test's event loop.
class Drain
{
public:
    explicit Drain(int fd) : m_fd(fd), m_thread([this] { run(); }) {}
    ~Drain()
    {
        m_stop = true;
        // bytes() may have joined the thread already, and joining a second time would throw, hence
        // the check.
        if (m_thread.joinable())
            m_thread.join();
    }
    // Can be called while the thread is reading, as the count is atomic. The byte array is not, so
    // it is handed out by bytes() after the thread has ended.
    qint64 size() const { return m_size.load(); }
    // Ends the draining for good. Call it once size() has reached the expected count, because
    // anything arriving later stays unread.
    QByteArray bytes()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

private:
    void run()
    {
        char buffer[65536];
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The 20 ms limit bounds how long a stop request goes unnoticed. A timeout and a poll
            // error both lead back to the check of m_stop.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0) {
                m_bytes.append(buffer, n);
                // Raised after the bytes are stored, so the count does not run ahead of the data.
                m_size += n;
            }
        }
    }

    int m_fd;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_size{0};
    QByteArray m_bytes;
    // Declared last on purpose: members are initialised in order of declaration, and the thread
    // starts at once and uses all the others.
    std::thread m_thread;
};

// Plays the part of a target interface that takes and releases the port. It installs itself on
// construction and takes itself out again, so it must exist before the window that is to react to
// its signals.
class SignallingHost : public ConsoleHost
{
public:
    SignallingHost() { setConsoleHost(this); }
    ~SignallingHost() override { setConsoleHost(nullptr); }
    void connectTarget() { Q_EMIT preConnect(); }
    void disconnectTarget() { Q_EMIT onDisconnect(); }
};

QStringList contextMenuTexts(TerminalEmulatorWindow &window)
{
    // The caller owns the menu that createContextMenu returns. A new one is built on each call, so
    // the texts reflect the state at that moment.
    std::unique_ptr<StudioPopupMenu> menu(window.createContextMenu());
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

QStringList linesOf(const TerminalWidget &terminal)
{
    QStringList list;
    for (int i = 0; i < terminal.lineCount(); ++i)
        list.append(terminal.lineText(i));
    return list;
}


// The choice lists the GUI strings give the serial settings; the parity list
// holds one text the window does not know.
class ChoiceStrings : public StringProvider
{
public:
    QString string(const QString &key) const override
    {
        // The keys are setting names with ".enumerates" behind them, and the choices are separated
        // by semicolons. Any other key answers an empty string. The counts here, 3, 4, 2 and 3,
        // are the ones choiceCommands adds up.
        static const QHash<QString, QString> choices = {
            {"Terminal Emulator/Communications/Baud Rate.enumerates", "110;9600;115200"},
            {"Terminal Emulator/Communications/Parity.enumerates", "None;Even;Odd;Mark"},
            {"Terminal Emulator/Communications/Data Bits.enumerates", "7;8"},
            {"Terminal Emulator/Communications/Stop Bits.enumerates", "1;1.5;2"},
        };
        return choices.value(key);
    }
};

// Records the properties dialog before closing it.
class DialogAnswer : public guitest::ModalAnswer
{
public:
    DialogAnswer() : ModalAnswer(QDialog::Rejected) {}
    QString heading;
    // Stays at -1 unless the modal window was a SimplePropertiesDialog, which keeps "another
    // dialog" apart from "no pages".
    int pages = -1;

protected:
    void record(QWidget *modal) override
    {
        // The heading stays empty when the dialog has no title label, so the comparison in the
        // test fails instead of a null pointer being read.
        if (auto *label = modal->findChild<MessageBoxTitleLabel *>())
            heading = label->text();
        if (auto *dialog = qobject_cast<SimplePropertiesDialog *>(modal))
            pages = int(dialog->optionPages().size());
    }
};

// Compares the whole text, the ampersand of the mnemonic included, and answers null when there is
// no such entry. Some entries are absent in certain states, so null is an expected answer.
QAction *contextMenuEntry(QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}
} // namespace

// One environment with its settings serves the whole class. The tests fall into three groups:
// commands and settings of the emulator window, the window against a pseudo-terminal, and the
// plain terminal widget over FakeChannel, which needs no port.
class TestTerminals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Definitions read the GUI strings when they are made.
        StringProvider::setInstance(&m_strings);
        m_environment = std::make_unique<consoletest::EnvironmentFixture>();
        m_settings = m_environment->settings();
        QVERIFY(m_settings);
        // The tests use the answer of this lookup without checking it, so it is checked once here.
        QVERIFY(terminalEmulatorSetting(QStringLiteral("Communications/Port")));
    }
    void cleanupTestCase()
    {
        // Taken down in the reverse order of initTestCase: the environment goes while the strings
        // it was built with are still installed.
        m_environment.reset();
        StringProvider::setInstance(nullptr);
    }

    // One command per choice of the four settings, named and described
    // from the templates (an unknown parity text too).
    void choiceCommands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("statusTip");
        QTest::addColumn<QString>("choice");
        QTest::newRow("110 baud") << "TerminalEmulator110Baud" << "Sets the terminal emulator to 110 baud" << "110";
        QTest::newRow("115200 baud") << "TerminalEmulator115200Baud" << "Sets the terminal emulator to 115200 baud"
                                     << "115200";
        // "None" is the one choice with a wording of its own: the name has "No" and the tip "no",
        // where the general rule would give "NoneParity". The last check in choiceCommands makes
        // sure that name does not exist.
        QTest::newRow("no parity") << "TerminalEmulatorNoParity" << "Sets the terminal emulator to no parity"
                                   << "None";
        QTest::newRow("even parity") << "TerminalEmulatorEvenParity" << "Sets the terminal emulator to even parity"
                                     << "Even";
        QTest::newRow("unknown parity") << "TerminalEmulatorMarkParity"
                                        << "Sets the terminal emulator to mark parity" << "Mark";
        QTest::newRow("7 data bits") << "TerminalEmulator7DataBits" << "Sets the terminal emulator to 7 data bits"
                                     << "7";
        // The point stays in the object name, so a lookup has to spell it as in the choice list.
        QTest::newRow("1.5 stop bits") << "TerminalEmulator1.5StopBits"
                                       << "Sets the terminal emulator to 1.5 stop bits" << "1.5";
    }
    void choiceCommands()
    {
        QFETCH(QString, name);
        QFETCH(QString, statusTip);
        QFETCH(QString, choice);
        TerminalEmulatorWindow window(QStringLiteral("Terminal Emulator"), QIcon(), "TerminalEmulator");
        auto *command = window.findChild<PropertyValueAction *>(name);
        QVERIFY2(command, qPrintable(name));
        QCOMPARE(command->statusTip(), statusTip);
        QCOMPARE(command->choice(), choice);
        // The menu text is the bare choice; the longer wording appears in the status tip.
        QCOMPARE(command->text(), choice);
        QVERIFY(command->isCheckable());
        // The exclusive group is what unchecks the previous choice when another one is set.
        QVERIFY(command->actionGroup() && command->actionGroup()->isExclusive());
        // One command per entry of ChoiceStrings: 3 baud rates, 4 parities, 2 data bits and 3 stop
        // bits, 12 in all.
        QCOMPARE(window.findChildren<PropertyValueAction *>().size(), 3 + 4 + 2 + 3);
        QVERIFY(!window.findChild<PropertyValueAction *>(QStringLiteral("TerminalEmulatorNoneParity")));
    }

    void choosingACommandAppliesIt()
    {
        TerminalEmulatorWindow window(QStringLiteral("Terminal Emulator"), QIcon(), "TerminalEmulator");
        auto *even = window.findChild<PropertyValueAction *>(QStringLiteral("TerminalEmulatorEvenParity"));
        auto *mark = window.findChild<PropertyValueAction *>(QStringLiteral("TerminalEmulatorMarkParity"));
        auto *fast = window.findChild<PropertyValueAction *>(QStringLiteral("TerminalEmulator115200Baud"));
        QVERIFY(even && mark && fast);
        // Triggering writes the setting, and the change then reaches the port object and the text
        // of the connect action. The checks below follow it along that way.
        even->trigger();
        QCOMPARE(terminalEmulatorSetting(QStringLiteral("Communications/Parity"))->stringValue(),
                 QStringLiteral("Even"));
        // 1 is the code for even parity, as in the settingTexts table.
        QCOMPARE(window.ioInterface()->parity, 1);
        QVERIFY(window.connectAction()->text().contains(QStringLiteral(",E,")));
        // The unknown text is stored and applied as no parity.
        mark->trigger();
        QVERIFY(!even->isChecked());
        // serialsettings::parity answers 0 for a text it does not know, the same code as for no
        // parity, although the setting keeps "Mark".
        QCOMPARE(window.ioInterface()->parity, 0);
        fast->trigger();
        QCOMPARE(window.ioInterface()->baudRate, 115200);
        // A change made elsewhere switches the matching command on.
        setTerminalSetting("Communications/Parity", QStringLiteral("Even"));
        // The setting was written without going through a command, so the check mark has to follow
        // the setting and not the last trigger.
        QVERIFY(even->isChecked());
        QVERIFY(!mark->isChecked());
    }

    void propertiesDialog()
    {
        TerminalEmulatorWindow window(QStringLiteral("Terminal Emulator"), QIcon(), "TerminalEmulator");
        QCOMPARE(window.settings()->size(), 12);
        QCOMPARE(window.settings()->first(), terminalEmulatorSetting(QStringLiteral("Local Echo")));
        QCOMPARE(window.settings()->last(),
                 terminalEmulatorSetting(QStringLiteral("Communications/Port Used By Target Interface")));
        QVERIFY(!window.settings()->contains(terminalEmulatorSetting(QStringLiteral("Highlight Links"))));
        QVERIFY(window.propertiesAction()->isEnabled());
        QCOMPARE(window.propertiesAction()->statusTip(), QStringLiteral("Displays the terminal emulator properties"));
        // Must exist before the trigger: the dialog is modal, so trigger() returns only after
        // something has closed it.
        DialogAnswer answer;
        window.propertiesAction()->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Terminal Emulator Properties"));
        QCOMPARE(answer.heading, QStringLiteral("Set terminal emulator properties"));
        QVERIFY(answer.pages >= 1); // it was the simple properties dialog
    }

    void settingTexts_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("115200 baud") << "baud" << "115200" << 115200;
        QTest::newRow("110 baud") << "baud" << "110" << 110;
        // A rate outside the known list falls back to 9600, even when the text is a valid number.
        QTest::newRow("14400 is not listed") << "baud" << "14400" << 9600;
        QTest::newRow("even parity") << "parity" << "Even" << 1;
        QTest::newRow("odd parity") << "parity" << "Odd" << 2;
        QTest::newRow("unknown parity") << "parity" << "Mark" << 0;
        // The stop bit values are codes, not counts: "1.5" gives 1, "2" gives 2, and an unknown
        // text gives 0.
        QTest::newRow("1.5 stop bits") << "stop" << "1.5" << 1;
        QTest::newRow("2 stop bits") << "stop" << "2" << 2;
        QTest::newRow("unknown stop bits") << "stop" << "3" << 0;
        // Data bits map to their own number, and an unknown text gives 8.
        QTest::newRow("5 data bits") << "data" << "5" << 5;
        QTest::newRow("8 data bits") << "data" << "8" << 8;
        QTest::newRow("unknown data bits") << "data" << "9" << 8;
        QTest::newRow("hardware flow") << "flow" << "Hardware" << 2;
        QTest::newRow("xon/xoff flow") << "flow" << "Xon/Xoff" << 1;
        QTest::newRow("unknown flow") << "flow" << "None" << 0;
    }
    void settingTexts()
    {
        QFETCH(QString, setting);
        QFETCH(QString, text);
        QFETCH(int, value);
        // Any setting name other than the four tested here falls through to flow control, so a new
        // kind of row needs its own branch.
        const int mapped = setting == QLatin1String("baud")     ? serialsettings::baudRate(text)
                           : setting == QLatin1String("parity") ? serialsettings::parity(text)
                           : setting == QLatin1String("stop")   ? serialsettings::stopBits(text)
                           : setting == QLatin1String("data")   ? serialsettings::dataBits(text)
                                                                : serialsettings::flowControl(text);
        QCOMPARE(mapped, value);
    }

    // The Port setting's editor completes the machine's device nodes.
    void serialPortNamesAreDeviceNodes()
    {
        // A temporary directory takes the place of /dev, which makes the result independent of the
        // machine.
        QTemporaryDir dev;
        // A name counts when a known prefix is followed by digits alone. "tty0", "ttySX", "ttyS",
        // "console" and "ttyUSB1.lock" each miss that in a different way.
        for (const char *name : {"ttyS10", "ttyACM0", "ttyS2", "ttyUSB1", "ttyS0", "ttyUSB0", "tty0", "ttySX",
                                 "ttyS", "console", "ttyUSB1.lock"}) {
            QFile entry(dev.filePath(QString::fromLatin1(name)));
            QVERIFY(entry.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dev.path()).mkdir(QStringLiteral("ttyS7"))); // a directory is no port
        const QString d = dev.path() + QLatin1Char('/');
        // Sorted by kind first, ttyS before ttyUSB before ttyACM, and then by number: ttyS2 comes
        // before ttyS10, which a plain text sort would reverse.
        QCOMPARE(serialPortNames(dev.path()),
                 (QStringList{d + "ttyS0", d + "ttyS2", d + "ttyS10", d + "ttyUSB0", d + "ttyUSB1", d + "ttyACM0"}));
        QCOMPARE(serialPortNames(dev.filePath(QStringLiteral("missing"))), QStringList());
        // The editor of a port value offers what /dev holds.
        PropertyValue *port = terminalEmulatorSetting(QStringLiteral("Communications/Port"));
        COMPortEditor editor(port);
        // The line edit with its completer is looked at only after the layout has been made.
        editor.createLayout(false, true);
        QCompleter *completer = editor.lineEdit()->completer();
        QVERIFY(completer);
        auto *model = qobject_cast<QStringListModel *>(completer->model());
        QVERIFY(model);
        // Both sides read the same directory, so the comparison also holds on a machine without
        // serial ports, where both lists are empty.
        QCOMPARE(model->stringList(), serialPortNames());
    }

    void emulatorTalksToThePort()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        auto window = emulatorFor(pty, true);
        // The brackets list baud rate, parity letter, data bits and stop bits. The action text has
        // the ampersand for its mnemonic, the tool tip does not.
        QCOMPARE(window->connectAction()->text(), QStringLiteral("&Connect %1 (115200,E,7,2)").arg(pty.path));
        QCOMPARE(window->connectAction()->toolTip(), QStringLiteral("Connect %1 (115200,E,7,2)").arg(pty.path));
        QVERIFY(!window->disconnectAction()->isEnabled());
        // Closed: changes apply without opening (8N1 from here, see emulatorFor).
        setTerminalSetting("Communications/Parity", QStringLiteral("None"));
        setTerminalSetting("Communications/Data Bits", QStringLiteral("8"));
        setTerminalSetting("Communications/Stop Bits", QStringLiteral("1"));
        QVERIFY(!window->ioInterface()->isOpen());
        QCOMPARE(window->ioInterface()->parity, 0);
        // Opens with the values set while the port was closed. From here on Connect is disabled
        // and Disconnect enabled, the opposite of the state before.
        window->connectPort();
        QVERIFY(window->ioInterface()->isOpen());
        QVERIFY(!window->connectAction()->isEnabled());
        QVERIFY(window->disconnectAction()->isEnabled());
        TerminalWidget *terminal = window->terminalWidget();
        pty.write("hello\r\nport");
        // The bytes arrive through the event loop, so the comparison is repeated for up to 3
        // seconds. CR LF makes a single break, hence two lines.
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(*terminal), (QStringList{"hello", "port"}), 3000);
        QTest::keyClick(terminal, Qt::Key_Backspace);
        QTest::keyClick(terminal, Qt::Key_Return);
        QTest::keyClick(terminal, Qt::Key_Delete);
        QTest::keyClicks(terminal, QStringLiteral("ok"));
        // Backspace is sent as 8, Return as a lone 13 without a line feed, and Delete as 127.
        QTRY_COMPARE_WITH_TIMEOUT(pty.read(), QByteArray("\x08\r\x7fok"), 3000);
        // Drops the bytes compared so far, so that the next check sees just what the next action
        // sends.
        pty.take();
        // The ESC button sends 27 and shows nothing, even with local echo.
        setTerminalBoolean("Local Echo", true);
        // Local echo can be switched on while connected, and the port must still be open
        // afterwards.
        QVERIFY(window->ioInterface()->isOpen());
        const QList<TextToolButton *> buttons = window->sendMenu()->findChildren<TextToolButton *>();
        // As many buttons as there are control codes below the blank. The id of a button is the
        // byte it sends, 27 for ESC.
        QCOMPARE(buttons.size(), 32);
        TextToolButton *escape = nullptr;
        for (TextToolButton *button : buttons)
            if (button->text() == QLatin1String("ESC"))
                escape = button;
        QVERIFY(escape);
        QCOMPARE(escape->id(), 27);
        QCOMPARE(escape->toolTip(), QStringLiteral("Send ESC"));
        const QStringList before = linesOf(*terminal);
        escape->click();
        QTRY_COMPARE_WITH_TIMEOUT(pty.read(), QByteArray("\x1b"), 3000);
        pty.take();
        // Compared after the byte has reached the port, when an echo would already have been
        // shown.
        QCOMPARE(linesOf(*terminal), before);
        // Byte 255 is written and echoed (a byte, not the failure answer).
        terminal->sendChar(char(0xFF));
        QTRY_COMPARE_WITH_TIMEOUT(pty.read(), QByteArray("\xff"), 3000);
        window->disconnectPort();
        QVERIFY(!window->ioInterface()->isOpen());
    }

    void localEchoOfByte255()
    {
        FakeChannel channel;
        // Byte 255 leaves nothing in the log, so the lines could not prove the echo. The recording
        // terminal sees the byte on its way in.
        RecordingTerminal terminal;
        terminal.setIOInterface(&channel);
        terminal.setLocalEcho(true);
        QVERIFY(terminal.open());
        // Where char is signed, char(0xFF) has the value -1, the same as the failure answer of
        // writeByte. The byte must therefore be widened as unsigned, to 255, before the two are
        // compared.
        terminal.sendChar(char(0xFF));
        QCOMPARE(channel.written, QByteArray("\xff"));
        QCOMPARE(terminal.shown, QByteArray("\xff"));
    }

    void sendingAFileKeepsTheUserInterfaceGoing()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        auto window = emulatorFor(pty);
        window->connectPort();
        QTemporaryDir dir;
        QByteArray content(1024 * 1024, Qt::Uninitialized);
        // i * 7 alone repeats every 256 bytes, so all blocks of 4096 would be equal. Adding i /
        // 4096 shifts each block by one: byte 0 is 0 and byte 4096 is 1. A block that is lost,
        // doubled or swapped then shows up in the comparison.
        for (int i = 0; i < content.size(); ++i)
            content[i] = char((i * 7 + i / 4096) & 0xFF);
        const QString path = dir.filePath(QStringLiteral("payload.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();
        // Started before the sending: a pseudo-terminal buffers only a small part of a megabyte,
        // and the sender would have to wait as soon as it was full.
        Drain drain(pty.master);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        // An interval of 0 fires whenever the event loop gets round to it, so ticks counts how
        // often the user interface had a turn.
        ticker.start(0);
        window->sendFileAt(path);
        // sendFileAt returns while the file is still on its way; the rest is sent as the event
        // loop runs.
        QVERIFY(window->fileSender()->isSending());
        const QStringList texts = contextMenuTexts(*window);
        QVERIFY2(texts.contains(QStringLiteral("Stop Sending")), qPrintable(texts.join(QLatin1Char('|'))));
        // The waiting macro runs the event loop, which moves both the sender and the ticker
        // forward.
        QTRY_VERIFY_WITH_TIMEOUT(!window->fileSender()->isSending(), 60000);
        // The sender is finished when it has written its last byte, but the drain may not have
        // read it yet, hence a second wait.
        QTRY_COMPARE_WITH_TIMEOUT(drain.size(), qint64(content.size()), 10000);
        // bytes() ends the drain, so it is called after the full size has been reached.
        QVERIFY(drain.bytes() == content);
        QVERIFY2(ticks > 10, "the event loop ran while the file was sent");
        QVERIFY(!contextMenuTexts(*window).contains(QStringLiteral("Stop Sending")));
    }

    void stopSendingReportsTheCount()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        auto window = emulatorFor(pty);
        window->connectPort();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four megabytes, so that the transfer is still going on when the stop is triggered.
        QVERIFY(file.write(QByteArray(4 * 1024 * 1024, 'x')) > 0);
        file.close();
        Drain drain(pty.master);
        window->sendFileAt(path);
        // Waits for the first bytes to go out, so that the stop falls in the middle of the
        // transfer and not before its start.
        QTRY_VERIFY_WITH_TIMEOUT(window->fileSender()->sent() > 0, 10000);
        frameworktest::MessageBoxAnswer answer(StudioDialog::Ok);
        // Built while the file is being sent, since the Stop Sending entry exists in that state
        // only.
        std::unique_ptr<StudioPopupMenu> menu(window->createContextMenu());
        QAction *stop = contextMenuEntry(*menu, QStringLiteral("Stop Sending"));
        QVERIFY(stop);
        stop->trigger();
        // The report may come some turns of the event loop after the trigger, so it is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 10000);
        QCOMPARE(answer.heading(), QStringLiteral("Send failed"));
        // Read after the report, when the count no longer changes. It has to be below 4194304, or
        // the file was sent to its end and nothing was stopped.
        const qint64 sent = window->fileSender()->sent();
        QVERIFY(sent < 4 * 1024 * 1024);
        QCOMPARE(answer.text(), QStringLiteral("%1 of %2 bytes sent").arg(sent).arg(4 * 1024 * 1024));
    }

    void unreadableFileIsReported()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        auto window = emulatorFor(pty);
        window->connectPort();
        QTemporaryDir dir;
        frameworktest::MessageBoxAnswer answer(StudioDialog::Ok);
        // A directory is given in place of a file. It is refused before anything is sent, and the
        // message has been shown by the time the call returns.
        window->sendFileAt(dir.path());
        QVERIFY(answer.answered());
        QCOMPARE(answer.heading(), QStringLiteral("Send failed"));
        QCOMPARE(answer.text(), QStringLiteral("cannot open %1: not a regular file").arg(dir.path()));
        QVERIFY(!window->fileSender()->isSending());
        // The failed sending must leave the connection working: the port is still open and
        // received bytes are shown.
        pty.write("still");
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(*window->terminalWidget()), QStringList{"still"}, 3000);
    }

    // The context menu lists its entries in order and leaves the keys of
    // the commands it shows alone (they are shared with the key scheme).
    void contextMenuEntries()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        auto window = emulatorFor(pty);
        const QKeySequence key(QStringLiteral("Ctrl+Alt+K"));
        window->connectAction()->setShortcut(key);
        std::unique_ptr<StudioPopupMenu> closed(window->createContextMenu());
        // Building the menu must not clear the shortcut, because the menu shows the window's own
        // action and not a copy.
        QCOMPARE(window->connectAction()->shortcut(), key);
        QAction *control = contextMenuEntry(*closed, QStringLiteral("Send &Control"));
        QAction *file = contextMenuEntry(*closed, QStringLiteral("Send &File"));
        QVERIFY(control && file);
        // On a closed port the two send entries are present but disabled, while Stop Sending is
        // left out altogether.
        QVERIFY(!control->isEnabled());
        QVERIFY(!file->isEnabled());
        QVERIFY(!contextMenuEntry(*closed, QStringLiteral("Stop Sending")));
        const QList<QAction *> entries = closed->actions();
        // Compares pointers, not texts: the first two entries and the last one are the very
        // actions of the window.
        QCOMPARE(entries.first(), window->connectAction());
        QCOMPARE(entries.at(1), window->disconnectAction());
        QCOMPARE(entries.last(), window->propertiesAction());
        window->connectPort();
        // The first menu was made while the port was closed. The enabled states are checked on a
        // new one, built after connecting.
        std::unique_ptr<StudioPopupMenu> open(window->createContextMenu());
        QVERIFY(contextMenuEntry(*open, QStringLiteral("Send &Control"))->isEnabled());
        QVERIFY(contextMenuEntry(*open, QStringLiteral("Send &File"))->isEnabled());
        QCOMPARE(contextMenuEntry(*open, QStringLiteral("Send &Control"))->menu(), window->sendMenu());
    }

    void settingChangesReconnect()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        auto window = emulatorFor(pty);
        window->connectPort();
        // The port is open, so the change has to be applied to the running connection and leave it
        // open.
        setTerminalSetting("Communications/Baud Rate", QStringLiteral("19200"));
        QCOMPARE(window->ioInterface()->baudRate, 19200);
        QVERIFY(window->ioInterface()->isOpen());
        QCOMPARE(window->connectAction()->text(), QStringLiteral("&Connect %1 (19200,N,8,1)").arg(pty.path));
        // Another setting is not the emulator's: nothing is applied.
        window->ioInterface()->baudRate = 1234;
        // 1234 is a marker put straight into the port object. It survives only if no settings are
        // applied, which is the case for a setting from another group.
        window->settingChanged(QStringLiteral("Debug Terminal/Highlight Links"));
        QCOMPARE(window->ioInterface()->baudRate, 1234);
        // A name from the emulator's own group applies all the settings again, not just the one
        // named: the marker gives way to the stored 19200 although Local Echo was reported.
        window->settingChanged(QStringLiteral("Terminal Emulator/Local Echo"));
        QCOMPARE(window->ioInterface()->baudRate, 19200);
        QVERIFY(window->ioInterface()->isOpen());
    }

    void portSharedWithTheTarget()
    {
        // Declared before the window, so that it is there when the window is made and is destroyed
        // after it.
        SignallingHost host;
        PtyPair pty;
        QVERIFY(pty.ok());
        auto window = emulatorFor(pty);
        window->connectPort();
        // The target needs the port for itself, so the emulator has to let go of it before the
        // connection is made.
        host.connectTarget();
        QVERIFY(!window->ioInterface()->isOpen());
        // The port comes back because it was open when the target connected.
        host.disconnectTarget();
        QVERIFY(window->ioInterface()->isOpen());
        // Closed before the target connects: it stays closed afterwards.
        window->disconnectPort();
        host.connectTarget();
        host.disconnectTarget();
        QVERIFY(!window->ioInterface()->isOpen());
        // Not shared: the port stays open through a target connection.
        setTerminalBoolean("Communications/Port Used By Target Interface", false);
        window->connectPort();
        // With sharing switched off the signal is ignored, and the port stays with the emulator.
        host.connectTarget();
        QVERIFY(window->ioInterface()->isOpen());
    }

    void connectFailures()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        auto window = emulatorFor(pty);
        window->connectPort();
        {
            // The block ends the life of this answer before the next one is made for the second
            // failure.
            frameworktest::MessageBoxAnswer answer(StudioDialog::Ok);
            window->connectPort();
            QVERIFY(answer.answered());
            QCOMPARE(answer.caption(), QStringLiteral("Terminal Emulator"));
            QCOMPARE(answer.heading(), QStringLiteral("Connect failed"));
            QCOMPARE(answer.text(), QStringLiteral("Cannot connect to port '%1'.").arg(pty.path));
            // Connecting twice is an error for the user, but the connection that exists must not
            // suffer from it.
            QVERIFY(window->ioInterface()->isOpen());
        }
        window->disconnectPort();
        setTerminalSetting("Communications/Port", QStringLiteral("/no/such/port"));
        frameworktest::MessageBoxAnswer answer(StudioDialog::Ok);
        window->connectPort();
        QVERIFY(answer.answered());
        QCOMPARE(answer.heading(), QStringLiteral("Connect failed"));
        // The middle of the message depends on the system, so only its start and its full stop are
        // checked.
        QVERIFY2(answer.text().startsWith(QStringLiteral("open error")) && answer.text().endsWith(QLatin1Char('.')),
                 qPrintable(answer.text()));
        QVERIFY(!window->ioInterface()->isOpen());
        // After a failed attempt Connect must be available again, so that the user can retry with
        // another port.
        QVERIFY(window->connectAction()->isEnabled());
    }

    void receivedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("lineFeedOnCarriageReturn");
        QTest::addColumn<QStringList>("shown");
        // A CR is held back until the next byte shows what it meant. Followed by LF, the two make
        // one break.
        QTest::newRow("CR LF is one break") << QByteArray("abc\r\nd") << false << QStringList{"abc", "d"};
        // With the option on, the CR breaks the line at once and the LF breaks it again, which
        // gives the empty line in between.
        QTest::newRow("CR breaks at once") << QByteArray("abc\r\nd") << true << QStringList{"abc", "", "d"};
        // The first character after a lone CR clears the whole line, so "abc" followed by "xy"
        // leaves "xy" and not "xyc".
        QTest::newRow("CR then text overwrites") << QByteArray("abc\rxy") << false << QStringList{"xy"};
        // While no further byte has come the line keeps its text; a CR at the end of a block must
        // not wipe it.
        QTest::newRow("trailing CR waits") << QByteArray("abc\r") << false << QStringList{"abc"};
        // At the start of a line a backspace removes the line break and goes back to the line
        // above.
        QTest::newRow("LF then BS joins") << QByteArray("a\n\b") << false << QStringList{"a"};
        QTest::newRow("BS removes a character") << QByteArray("ab\bc") << false << QStringList{"ac"};
        // The literal is split after \xc8 because a hex escape takes in every hex digit that
        // follows, and "b" is one.
        QTest::newRow("bell and 200 dropped") << QByteArray("a\a\xc8" "b") << false << QStringList{"ab"};
        // Escape sequences are not interpreted: ESC and the characters after it stay in the text.
        QTest::newRow("tab and ESC kept") << QByteArray("a\tb\x1b[31mc") << false << QStringList{"a\tb\x1b[31mc"};
        QTest::newRow("CR then tab drops both") << QByteArray("ab\r\tc") << false << QStringList{"c"};
        // The byte 200 is not shown, yet it still ends the waiting after the CR, and the line is
        // cleared.
        QTest::newRow("CR then 200 clears the line") << QByteArray("ab\r\xc8") << false << QStringList{""};
    }
    void receivedBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, lineFeedOnCarriageReturn);
        QFETCH(QStringList, shown);
        FakeChannel channel;
        TerminalWidget terminal;
        terminal.setIOInterface(&channel);
        terminal.setLineFeedOnCarriageReturn(lineFeedOnCarriageReturn);
        QVERIFY(terminal.open());
        queue(channel, bytes);
        // Polls directly instead of waiting for the timer, so the row is compared after exactly
        // one poll.
        terminal.poll();
        QCOMPARE(lines(terminal), shown);
    }

    void blockSizePerPoll()
    {
        FakeChannel channel;
        TerminalWidget terminal;
        terminal.setIOInterface(&channel);
        terminal.setMaximumInputBlockSize(0);
        // A block size of 0 is raised to 1, as a poll that may read nothing would leave the
        // terminal silent.
        QCOMPARE(terminal.maximumInputBlockSize(), 1);
        queue(channel, "xyz");
        // The terminal has not been opened here: poll() reads whatever the channel offers, and it
        // is the timer that depends on being open. One byte per poll gives "x", and with a size of
        // 2 the next poll adds "yz".
        terminal.poll();
        QCOMPARE(lines(terminal), QStringList{"x"});
        terminal.setMaximumInputBlockSize(2);
        terminal.poll();
        QCOMPARE(lines(terminal), QStringList{"xyz"});
    }

    void pollRunsFromTheTimerOnlyWhileOpen()
    {
        FakeChannel channel;
        TerminalWidget terminal;
        terminal.setIOInterface(&channel);
        QVERIFY(terminal.open());
        queue(channel, "hi");
        QTRY_COMPARE_WITH_TIMEOUT(lines(terminal), QStringList{"hi"}, 2000);
        QVERIFY(terminal.close());
        // The second close is refused without reaching the channel, so its count stays at 1.
        QVERIFY(!terminal.close());
        QCOMPARE(channel.closes, 1);
        queue(channel, "more");
        // Runs the event loop for a while with bytes waiting. A timer that was still going would
        // pick them up.
        QTest::qWait(250);
        QCOMPARE(lines(terminal), QStringList{"hi"});
    }

    void openTwice()
    {
        FakeChannel channel;
        TerminalWidget terminal;
        QVERIFY(!terminal.open()); // no channel yet
        terminal.setIOInterface(&channel);
        QVERIFY(terminal.open());
        QVERIFY(!terminal.open());
        // The second open is turned down by the terminal itself; the channel is not asked.
        QCOMPARE(channel.opens, 1);
        QVERIFY(terminal.isOpen());
        QVERIFY(terminal.close());
        // One open has been made already, so the channel refuses the next one, and the terminal
        // must not count as open after that.
        channel.allowedOpens = 1;
        QVERIFY(!terminal.open());
        QVERIFY(!terminal.isOpen());
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("letter") << int(Qt::Key_X) << "x" << 0 << QByteArray("x");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << 0 << QByteArray("\x08");
        QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << 0 << QByteArray("\r");
        // The Enter key of the number pad arrives with the keypad modifier, which must not keep it
        // from being sent like Return.
        QTest::newRow("Enter") << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << QByteArray("\r");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << 0 << QByteArray("\x7f");
        // Tab, Escape and Ctrl+C carry a text in their events but are not written to the port. The
        // window offers control characters through its Send Control menu instead.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t" << 0 << QByteArray();
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << 0 << QByteArray();
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "\x03" << int(Qt::ControlModifier) << QByteArray();
        QTest::newRow("Shift") << int(Qt::Key_Shift) << "" << 0 << QByteArray();
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << "" << 0 << QByteArray();
        // The character is beyond ASCII and is not sent.
        QTest::newRow("accented letter") << int(Qt::Key_Eacute) << "\u00e9" << 0 << QByteArray();
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QByteArray, written);
        FakeChannel channel;
        TerminalWidget terminal;
        terminal.setIOInterface(&channel);
        QVERIFY(terminal.open());
        // The event is built by hand so that it carries exactly the text of the row, whatever the
        // key would normally produce.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        // Delivered at once and not queued, so the channel can be compared right after it.
        QApplication::sendEvent(&terminal, &press);
        QCOMPARE(channel.written, written);
    }

    void localEcho()
    {
        FakeChannel channel;
        TerminalWidget terminal;
        terminal.setIOInterface(&channel);
        terminal.setLocalEcho(true);
        QTest::keyClick(&terminal, Qt::Key_X);
        QCOMPARE(channel.written, QByteArray()); // closed: nothing written or shown
        QCOMPARE(lines(terminal), QStringList{});
        QVERIFY(terminal.open());
        QTest::keyClick(&terminal, Qt::Key_X);
        QCOMPARE(channel.written, QByteArray("x"));
        QCOMPARE(lines(terminal), QStringList{"x"});
        channel.failWrites = true;
        // The echo depends on the result of the write, so what is shown matches what went out.
        QTest::keyClick(&terminal, Qt::Key_Y);
        QCOMPARE(lines(terminal), QStringList{"x"}); // a failed write is not echoed
        channel.failWrites = false;
        // Byte 255 is a byte, not the failure answer: written and echoed
        // (as a byte outside 32 to 127 it shows nothing).
        terminal.sendChar(char(0xFF));
        QCOMPARE(channel.written, QByteArray("x\xff"));
        terminal.sendChar('z');
        // Nothing of byte 255 appears between the two letters, and the "y" of the failed write is
        // missing as well.
        QCOMPARE(lines(terminal), QStringList{"xz"});
    }

    void pasteStopsAtNul()
    {
        FakeChannel channel;
        TerminalWidget terminal;
        terminal.setIOInterface(&channel);
        QVERIFY(terminal.open());
        QVERIFY(terminal.canPaste());
        // A null pointer is accepted and sends nothing, as the next comparison shows.
        terminal.sendString(nullptr);
        terminal.sendString("ab");
        QCOMPARE(channel.written, QByteArray("ab"));
        // Unlike a C string, a QString can hold a NUL in the middle. The sending stops there, so
        // "cd" goes out and "ef" does not.
        QApplication::clipboard()->setText(QStringLiteral("cd") + QChar(0) + QStringLiteral("ef"));
        terminal.paste();
        QCOMPARE(channel.written, QByteArray("abcd"));
    }

private:
    // Installed as the global string provider by address, so it is a member and lives as long as
    // the tests do.
    ChoiceStrings m_strings;
    std::unique_ptr<consoletest::EnvironmentFixture> m_environment;
    // Borrowed from m_environment, which owns it.
    EnvironmentSettings *m_settings = nullptr;
};

TESSARY_GUI_TEST_MAIN(TestTerminals)
#include "tst_terminals.moc"
