/*
 * Tests the process-wide diagnostic log through the text that ends up in a file in a temporary
 * directory. Mask, destination and time-stamp switches are global state, so every test is
 * bracketed by a reset. A typical test names the destination first, then logs, then compares
 * returned character counts and the file's bytes.
 */
#include "support/diagnosticlog.h"

#include <QTest>
#include <QTemporaryDir>

#include <string>

class TestDiagnosticLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        resetLog();
        // The directory lives as long as the test object, so text left by one test would otherwise
        // show up in the next.
        QFile::remove(logPath());
    }
    void cleanup() { resetLog(); }
    void initialMask();
    void levels_data();
    void levels();
    void withoutDestinationNothingIsWritten();
    void messageWithCategory();
    void emptyMessageWritesNothing();
    void hexDump();
    void destinationFixedAtFirstOutput();
    void timeStamps();
    void longMessageIsCut();

private:
    QString logPath() const { return directory.filePath(QStringLiteral("log.txt")); }
    // The marker tells a file that was never created from one that is merely empty.
    QByteArray logged() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir directory;
};

void TestDiagnosticLog::initialMask()
{
    // init() has just reset the log, so this is also the mask that a reset must restore: bits 0, 1
    // and 4.
    QCOMPARE(logMask, 0x13);
}

void TestDiagnosticLog::levels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("mask");
    // Level n sets bits 0 to n, giving 2^(n+1) - 1: level 2 gives 7, and level 30 fills all 31
    // value bits of an int.
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1: errors and warnings") << 1 << 3;
    QTest::newRow("2") << 2 << 7;
    QTest::newRow("30") << 30 << 0x7FFFFFFF;
}

void TestDiagnosticLog::levels()
{
    QFETCH(int, level);
    QFETCH(int, mask);
    setLogLevel(level);
    QCOMPARE(logMask, mask);
}

void TestDiagnosticLog::withoutDestinationNothingIsWritten()
{
    QCOMPARE(logMessage("error", LogNewline, "%s", "lost"), 4);
    // Too late: the message above has already settled that there is no destination. Both calls
    // still return the length of their text.
    setLogFile(logPath().toLocal8Bit().constData());
    QCOMPARE(logMessage("error", LogNewline, "%s", "still lost"), 10);
    QVERIFY(!QFile::exists(logPath()));
}

void TestDiagnosticLog::messageWithCategory()
{
    setLogFile(logPath().toLocal8Bit().constData());
    // The count covers the formatted text alone: "x=5" gives 3, although the category and a
    // newline are written as well.
    QCOMPARE(logMessage("warning", LogNewline, "x=%d", 5), 3);
    QCOMPARE(logMessage(nullptr, 0, "trace"), 5);
    QCOMPARE(logPrintf("%c%c", 'a', 'b'), 2);
    logFlush();
    QCOMPARE(logged(), QByteArray("warning: x=5\ntraceab"));
}

void TestDiagnosticLog::emptyMessageWritesNothing()
{
    setLogFile(logPath().toLocal8Bit().constData());
    // With no text, the category and the newline are left out too.
    QCOMPARE(logMessage("error", LogNewline, "%s", ""), 0);
    QCOMPARE(logMessage("error", LogNewline, "x"), 1);
    QCOMPARE(logged(), QByteArray("error: x\n"));
}

void TestDiagnosticLog::hexDump()
{
    setLogFile(logPath().toLocal8Bit().constData());
    const unsigned char bytes[] = {0x0A, 0xFF};
    logHexDump("dump", LogNewline | LogShowLength, bytes, 2);
    logHexDump(nullptr, 0, bytes, 1);
    QCOMPARE(logged(), QByteArray("dump: 0A FF (length = 2)\n0A"));
}

void TestDiagnosticLog::destinationFixedAtFirstOutput()
{
    const std::string first = logPath().toStdString();
    setLogFile(first.c_str());
    logMessage("error", LogNewline, "one");
    // Ignored, because message "one" has already fixed the destination.
    setLogFile(directory.filePath(QStringLiteral("other.txt")).toLocal8Bit().constData());
    logMessage("error", LogNewline, "two");
    QCOMPARE(logged(), QByteArray("error: one\nerror: two\n"));
    QVERIFY(!QFile::exists(directory.filePath(QStringLiteral("other.txt"))));
}

void TestDiagnosticLog::timeStamps()
{
    setLogFile(logPath().toLocal8Bit().constData());
    enableLogDeltaTime();
    logMessage("warning", LogNewline, "delta");
    enableLogStartTime();
    logMessage("error", LogNewline, "both");
    const QList<QByteArray> lines = logged().split('\n');
    // The newline after the second message leaves an empty third piece.
    QCOMPARE(lines.size(), 3);
    // The delta is right-aligned in five places.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[[ \\d]{5}ms\\] warning: delta$"))
                 .match(QString::fromLatin1(lines[0])).hasMatch(), lines[0].constData());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d+ms [ \\d]{5}ms\\] error: both$"))
                 .match(QString::fromLatin1(lines[1])).hasMatch(), lines[1].constData());
}

void TestDiagnosticLog::longMessageIsCut()
{
    setLogFile(logPath().toLocal8Bit().constData());
    const std::string text(70000, 'x');
    // The result is the number of characters kept, not the 70000 that were asked for.
    QCOMPARE(logMessage(nullptr, 0, "%s", text.c_str()), 65535);
    QCOMPARE(logged().size(), 65535);
}

QTEST_APPLESS_MAIN(TestDiagnosticLog)
#include "tst_diagnosticlog.moc"
