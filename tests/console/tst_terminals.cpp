// The byte terminal over a fake channel: what received bytes show, what
// keys and pastes write, the block size per poll and opening twice.
#include "console/terminalwidget.h"
#include "console/terminalwidgetiointerface.h"

#include "tests/guitest.h"

#include <QClipboard>
#include <QTest>

namespace {

// A channel that answers queued bytes and records written ones.
class FakeChannel : public TerminalWidgetIOInterface
{
public:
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
    int readByte() override { return incoming.isEmpty() ? -1 : int(static_cast<unsigned char>(incoming.takeFirst())); }
    int writeByte(int c) override
    {
        if (failWrites)
            return -1;
        written.append(char(c));
        return c;
    }

    QList<char> incoming;
    QByteArray written;
    int opens = 0;
    int closes = 0;
    int allowedOpens = 100;
    bool failWrites = false;
};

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

} // namespace

class TestTerminals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receivedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("lineFeedOnCarriageReturn");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("CR LF is one break") << QByteArray("abc\r\nd") << false << QStringList{"abc", "d"};
        QTest::newRow("CR breaks at once") << QByteArray("abc\r\nd") << true << QStringList{"abc", "", "d"};
        QTest::newRow("CR then text overwrites") << QByteArray("abc\rxy") << false << QStringList{"xy"};
        QTest::newRow("trailing CR waits") << QByteArray("abc\r") << false << QStringList{"abc"};
        QTest::newRow("LF then BS joins") << QByteArray("a\n\b") << false << QStringList{"a"};
        QTest::newRow("BS removes a character") << QByteArray("ab\bc") << false << QStringList{"ac"};
        QTest::newRow("bell and 200 dropped") << QByteArray("a\a\xc8" "b") << false << QStringList{"ab"};
        QTest::newRow("tab and ESC kept") << QByteArray("a\tb\x1b[31mc") << false << QStringList{"a\tb\x1b[31mc"};
        QTest::newRow("CR then tab drops both") << QByteArray("ab\r\tc") << false << QStringList{"c"};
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
        terminal.poll();
        QCOMPARE(lines(terminal), shown);
    }

    void blockSizePerPoll()
    {
        FakeChannel channel;
        TerminalWidget terminal;
        terminal.setIOInterface(&channel);
        terminal.setMaximumInputBlockSize(0);
        QCOMPARE(terminal.maximumInputBlockSize(), 1);
        queue(channel, "xyz");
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
        QVERIFY(!terminal.close());
        QCOMPARE(channel.closes, 1);
        queue(channel, "more");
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
        QCOMPARE(channel.opens, 1);
        QVERIFY(terminal.isOpen());
        QVERIFY(terminal.close());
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
        QTest::newRow("Enter") << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << QByteArray("\r");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << 0 << QByteArray("\x7f");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t" << 0 << QByteArray();
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << 0 << QByteArray();
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "\x03" << int(Qt::ControlModifier) << QByteArray();
        QTest::newRow("Shift") << int(Qt::Key_Shift) << "" << 0 << QByteArray();
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << "" << 0 << QByteArray();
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
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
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
        QTest::keyClick(&terminal, Qt::Key_Y);
        QCOMPARE(lines(terminal), QStringList{"x"}); // a failed write is not echoed
        channel.failWrites = false;
        // Byte 255 is a byte, not the failure answer: written and echoed
        // (as a byte outside 32 to 127 it shows nothing).
        terminal.sendChar(char(0xFF));
        QCOMPARE(channel.written, QByteArray("x\xff"));
        terminal.sendChar('z');
        QCOMPARE(lines(terminal), QStringList{"xz"});
    }

    void pasteStopsAtNul()
    {
        FakeChannel channel;
        TerminalWidget terminal;
        terminal.setIOInterface(&channel);
        QVERIFY(terminal.open());
        QVERIFY(terminal.canPaste());
        terminal.sendString(nullptr);
        terminal.sendString("ab");
        QCOMPARE(channel.written, QByteArray("ab"));
        QApplication::clipboard()->setText(QStringLiteral("cd") + QChar(0) + QStringLiteral("ef"));
        terminal.paste();
        QCOMPARE(channel.written, QByteArray("abcd"));
    }
};

TESSARY_GUI_TEST_MAIN(TestTerminals)
#include "tst_terminals.moc"
