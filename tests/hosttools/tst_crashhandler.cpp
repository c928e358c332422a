// The crash handler in a helper process that crashes: the dump it leaves
// (read back with Python's struct module), the reporter it starts, and the
// dump folder's list and pruning with file times set by the test.

#include "debugger/host/tools/crashhandler.h"
#include "debugger/host/tools/minidumpreader.h"
#include "debugger/host/tools/minidumpwriter.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Reads the stream directory and prints the exception stream's signal.
const char dumpReader[] = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
signature, version, count, rva = struct.unpack_from('<4sIII', data, 0)
assert signature == b'MDMP', signature
for i in range(count):
    kind, size, at = struct.unpack_from('<III', data, rva + 12 * i)
    if kind == 6:
        thread, _, code = struct.unpack_from('<III', data, at)
        context_size, context_rva = struct.unpack_from('<II', data, at + 160)
        assert context_rva + context_size <= len(data)
        print(code)
)";

// The defaults describe a helper that did not finish in time: crashed stays false, so a test that
// expects a crash fails.
struct Run
{
    // Has a meaning only when crashed is false, since a process ended by a signal has no exit code
    // of its own.
    int exitCode = 0;
    bool crashed = false;
    int signal = 0;
};

// Runs the helper to its end with the four arguments in the order its usage names them. The crash
// happens in that process, so the test itself survives and can look at what was left in the dump
// folder.
Run runHelper(const QString &dumps, const QString &reporter, bool passThrough, const QString &mode)
{
    QProcess helper;
    // In a sanitizer build the runtime's own fault handler comes first; the
    // crash handler restores it before the fault repeats, so it would end
    // the helper with its report instead of the signal. The helper runs
    // without it, as a program of an ordinary build does.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizerOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // The option is appended, so settings from outside stay in force: an unset variable becomes
    // "handle_segv=0", while "detect_leaks=0" becomes "detect_leaks=0:handle_segv=0".
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizerOptions + (sanitizerOptions.isEmpty() ? "" : ":") + QStringLiteral("handle_segv=0"));
    helper.setProcessEnvironment(environment);
    // The helper accepts exactly four arguments and exits with 2 otherwise. An empty reporter is
    // therefore passed as "-", which the helper turns back into an empty string.
    helper.start(QStringLiteral(CRASHHELPER_PATH),
                 {dumps, reporter.isEmpty() ? QStringLiteral("-") : reporter,
                  passThrough ? QStringLiteral("1") : QStringLiteral("0"), mode});
    Run run;
    if (!helper.waitForFinished(30000))
        return run;
    // QProcess reports CrashExit when a signal ended the program. A helper that survives its fault
    // returns 3 and counts as a normal exit.
    run.crashed = helper.exitStatus() == QProcess::CrashExit;
    run.exitCode = helper.exitCode();
    return run;
}

// Answers bare file names, to which callers add the folder again. The pattern leaves out a report,
// whose name ends in ".dmp.txt".
QStringList dumpsIn(const QString &directory)
{
    return QDir(directory).entryList({QStringLiteral("*.dmp")}, QDir::Files);
}

// Waits for a file a started program writes (the reporter outlives the crash).
bool waitForFile(const QString &path)
{
    // 200 rounds of 25 ms make a limit of five seconds; the loop ends sooner once the file is
    // there.
    for (int i = 0; i < 200 && !QFileInfo::exists(path); ++i)
        QTest::qWait(25);
    // Asked once more, so that a file which appears during the last wait still counts.
    return QFileInfo::exists(path);
}

// An executable shell script standing in for the crash reporter.
bool writeScript(const QString &path, const QString &body)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write(QStringLiteral("#!/bin/sh\n").toUtf8() + body.toUtf8());
    // Without the execute permission the script could not be started. The file is closed when the
    // function returns, which flushes the text and matters for the start as well: Linux refuses to
    // execute a file that is still open for writing.
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

// Makes a file of a given size and age without writing contents, so where the file system supports
// sparse files a dump of 3000 MiB takes hardly any space. The time is set last because resizing
// changes the modification time.
void makeDump(const QString &path, qint64 size, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

class TestCrashHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crashWritesDump_data();
    void crashWritesDump();
    void reporterReceivesDumpPath();
    void passThroughStartsNothing();
    void reporterWritesReport();
    void reporterFailures_data();
    void reporterFailures();
    void dumpSummaryOfDamagedFiles_data();
    void dumpSummaryOfDamagedFiles();
    void callbackDecision_data();
    void callbackDecision();
    void dataCopiesTexts();
    void prune_data();
    void prune();
    void dumpList();
};

void TestCrashHandler::crashWritesDump_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal");
    QTest::newRow("null write") << "null" << int(SIGSEGV);
    QTest::newRow("abort") << "abort" << int(SIGABRT);
}

// Checks the dump with a reader independent of the project's own: the Python script walks the
// stream directory and prints the signal number, which must match the one the helper died of.
void TestCrashHandler::crashWritesDump()
{
    QFETCH(QString, mode);
    QFETCH(int, signal);
    const QString python = testrequire::requireProgram(QStringLiteral("python3"));
    if (python.isEmpty())
        return;
    QTemporaryDir dumps;
    const Run run = runHelper(dumps.path(), QString(), false, mode);
    QVERIFY2(run.crashed, "the signal is raised again after the dump");
    const QStringList files = dumpsIn(dumps.path());
    QCOMPARE(files.size(), 1);
    QProcess reader;
    // With -c the script's text is the program, and the dump's path arrives as sys.argv[1].
    reader.start(python, {QStringLiteral("-c"), QString::fromLatin1(dumpReader), dumps.filePath(files.first())});
    QVERIFY(reader.waitForFinished());
    // A failed assert in the script ends Python with a status other than 0, and its traceback
    // becomes the failure message. A dump without an exception stream passes here but prints
    // nothing, so the comparison below catches it.
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    QCOMPARE(reader.readAllStandardOutput().trimmed(), QByteArray::number(signal));
}

void TestCrashHandler::reporterReceivesDumpPath()
{
    QTemporaryDir dumps;
    QTemporaryDir scripts;
    const QString received = scripts.filePath(QStringLiteral("received"));
    const QString reporter = scripts.filePath(QStringLiteral("reporter"));
    // The script notes its first argument and the argument count, as in "<dump>|1". It writes to a
    // .tmp file and renames that, because waitForFile returns as soon as the name exists and must
    // not find half a text. The call to arg() fills in %1 throughout and leaves the %s of printf
    // alone.
    QVERIFY(writeScript(reporter, QStringLiteral("printf '%s|%s' \"$1\" \"$#\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                                      .arg(received)));
    QVERIFY(runHelper(dumps.path(), reporter, false, QStringLiteral("null")).crashed);
    QVERIFY(waitForFile(received));
    QFile file(received);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList files = dumpsIn(dumps.path());
    QCOMPARE(files.size(), 1);
    QCOMPARE(QString::fromUtf8(file.readAll()), dumps.filePath(files.first()) + QStringLiteral("|1"));
}

// Passing the crash through still leaves a dump; what must not happen is the start of the
// reporter, which would create the marker file.
void TestCrashHandler::passThroughStartsNothing()
{
    QTemporaryDir dumps;
    QTemporaryDir scripts;
    const QString marker = scripts.filePath(QStringLiteral("started"));
    const QString reporter = scripts.filePath(QStringLiteral("reporter"));
    QVERIFY(writeScript(reporter, QStringLiteral("touch \"%1\"\n").arg(marker)));
    QVERIFY(runHelper(dumps.path(), reporter, true, QStringLiteral("null")).crashed);
    QCOMPARE(dumpsIn(dumps.path()).size(), 1);
    QTest::qWait(300); // a started reporter would have written by now
    QVERIFY(!QFileInfo::exists(marker));
}

// The rows spell out the decision: handled needs data, no pass-through and a written dump, and
// starting the reporter needs a reporter path on top of that. Each of the first four rows takes
// one condition away from the last one.
void TestCrashHandler::callbackDecision_data()
{
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<bool>("passThrough");
    QTest::addColumn<QString>("reporter");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("starts");
    QTest::newRow("no data") << false << false << "" << true << false << false;
    QTest::newRow("pass-through") << true << true << "/bin/true" << true << false << false;
    QTest::newRow("dump failed") << true << false << "/bin/true" << false << false << false;
    QTest::newRow("no reporter") << true << false << "" << true << true << false;
    QTest::newRow("reporter") << true << false << "/bin/true" << true << true << true;
}

// Tests the decision alone, without a crash, by handing in what the callback would know. A null
// pointer stands for the case without data.
void TestCrashHandler::callbackDecision()
{
    QFETCH(bool, hasData);
    QFETCH(bool, passThrough);
    QFETCH(QString, reporter);
    QFETCH(bool, written);
    QFETCH(bool, handled);
    QFETCH(bool, starts);
    const CrashHandlerData data(QDir(QStringLiteral("/tmp")), reporter, passThrough);
    const CrashCallbackDecision decision = decideCrashCallback(hasData ? &data : nullptr, written);
    QCOMPARE(decision.handled, handled);
    QCOMPARE(decision.startReporter, starts);
}

// The "ü" takes two bytes in UTF-8, so the path compares equal only if it was stored in that
// encoding and not in Latin-1.
void TestCrashHandler::dataCopiesTexts()
{
    const CrashHandlerData data(QDir(QStringLiteral("/tmp/dümps")), QString(), false);
    QCOMPARE(QString::fromUtf8(data.dumpPath()), QStringLiteral("/tmp/dümps"));
    // No reporter is a null pointer, not an empty text.
    QVERIFY(!data.reporterPath());
    const QString next = QString::fromUtf8(data.nextDumpFile());
    QVERIFY(next.startsWith(QStringLiteral("/tmp/dümps/")));
    // The suffix is what the "*.dmp" pattern of dumpsIn finds the dumps by.
    QVERIFY(next.endsWith(QStringLiteral(".dmp")));
}

// The three lists run in parallel, one entry per file. Sizes of a few bytes keep the size limit
// out of the rows about age, and ages of a few days keep the age limit out of the rows about size.
void TestCrashHandler::prune_data()
{
    QTest::addColumn<QList<qint64>>("sizes"); // oldest first
    QTest::addColumn<QList<int>>("ageDays");
    QTest::addColumn<QList<bool>>("kept");
    const qint64 mib = 1024 * 1024;
    // The sum is 10 + 5 + 4 = 19 MiB. Without the oldest file 9 MiB remain, which is within the
    // limit, so pruning stops there.
    QTest::newRow("total above 16 MiB drops the oldest")
        << QList<qint64>{10 * mib, 5 * mib, 4 * mib} << QList<int>{3, 2, 1} << QList<bool>{false, true, true};
    QTest::newRow("15 days old goes, 14 stays") << QList<qint64>{10, 10} << QList<int>{15, 14}
                                                << QList<bool>{false, true};
    // An age of -2 gives a date two days ahead of today.
    QTest::newRow("future date goes") << QList<qint64>{10, 10} << QList<int>{1, -2} << QList<bool>{true, false};
    // 8 + 8 MiB meets the limit exactly, and only a larger sum removes a file.
    QTest::newRow("exactly 16 MiB stays") << QList<qint64>{8 * mib, 8 * mib} << QList<int>{2, 1}
                                          << QList<bool>{true, true};
    // 5000 MiB are more bytes than 32 bits can count, so sizes and their sum need 64 bits.
    // Dropping the first file leaves 2000 MiB, still too much; dropping the second leaves one
    // byte.
    QTest::newRow("above 4 GiB in total") << QList<qint64>{3000 * mib, 2000 * mib, 1} << QList<int>{3, 2, 1}
                                          << QList<bool>{false, false, true};
    QTest::newRow("empty folder") << QList<qint64>{} << QList<int>{} << QList<bool>{};
}

void TestCrashHandler::prune()
{
    QFETCH(QList<qint64>, sizes);
    QFETCH(QList<int>, ageDays);
    QFETCH(QList<bool>, kept);
    QTemporaryDir dumps;
    const QDateTime now = QDateTime::currentDateTime();
    // The same date serves for the file times and for the pruning, so a run across midnight cannot
    // make the files a day older than the row says.
    const QDate today = now.date();
    for (int i = 0; i < sizes.size(); ++i) {
        // Oldest first: an earlier hour keeps the order among equal dates.
        const QDateTime time(today.addDays(-ageDays[i]), QTime(1 + i, 0));
        makeDump(dumps.filePath(QStringLiteral("d%1.dmp").arg(i)), sizes[i], time);
    }
    // At 20 MiB and 30 days this file breaks both limits and must survive because it is no .dmp
    // file. It must not count towards the sum either: added to the row with exactly 16 MiB it
    // would push out a dump.
    makeDump(dumps.filePath(QStringLiteral("other.txt")), 20 * 1024 * 1024, now.addDays(-30));
    pruneCrashDumps(dumps.path(), today);
    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(QFileInfo::exists(dumps.filePath(QStringLiteral("d%1.dmp").arg(i))), kept[i]);
    QVERIFY(QFileInfo::exists(dumps.filePath(QStringLiteral("other.txt"))));
}

// The list runs from oldest to newest by file time. Sorting by name would put new.dmp first, and
// so would the order in which the files are made here. A line holds the time, the size in bytes
// and the full path, with two spaces between them.
void TestCrashHandler::dumpList()
{
    QTemporaryDir dumps;
    QVERIFY(crashDumpList(dumps.path()).isEmpty());
    makeDump(dumps.filePath(QStringLiteral("new.dmp")), 7, QDateTime(QDate(2024, 3, 9), QTime(14, 5, 6)));
    makeDump(dumps.filePath(QStringLiteral("old.dmp")), 1234, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    // Its date lies between those of the two dumps, so it would show up in the middle if the list
    // took in other files.
    makeDump(dumps.filePath(QStringLiteral("note.txt")), 1, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    const QStringList expected = {
        QStringLiteral("2023-12-31 23:59:58  1234  ") + dumps.filePath(QStringLiteral("old.dmp")),
        QStringLiteral("2024-03-09 14:05:06  7  ") + dumps.filePath(QStringLiteral("new.dmp")),
    };
    QCOMPARE(crashDumpList(dumps.path()), expected);
}


// Runs the real reporter from end to end: the helper crashes, the handler starts the reporter, and
// that writes "<dump>.txt". The helper's end says nothing about the reporter's, so the test has to
// wait for the file.
void TestCrashHandler::reporterWritesReport()
{
    QTemporaryDir dumps;
    QVERIFY(runHelper(dumps.path(), QStringLiteral(CRASHREPORTER_PATH), false, QStringLiteral("null")).crashed);
    const QStringList files = dumpsIn(dumps.path());
    QCOMPARE(files.size(), 1);
    const QString report = dumps.filePath(files.first()) + QStringLiteral(".txt");
    QVERIFY2(waitForFile(report), "the reporter writes its report beside the dump");
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.startsWith(QStringLiteral("Dump: ") + dumps.filePath(files.first()) + QLatin1Char('\n')),
             qPrintable(text));
    // The line breaks on both sides tie the text to a whole line of the report. The number comes
    // from the platform's own SIGSEGV; on Linux the line reads "Signal: 11 (SIGSEGV)".
    QVERIFY2(text.contains(QStringLiteral("\nSignal: %1 (SIGSEGV)\n").arg(SIGSEGV)), qPrintable(text));
    // The helper writes through a null pointer, so the address that faulted is zero.
    QVERIFY2(text.contains(QStringLiteral("\nFault address: 0x0000000000000000\n")), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\nModules: [1-9][0-9]*\n"))), qPrintable(text));
}

// "%1" stands for the temporary folder, which is not known until the test runs. The messages are
// compared as beginnings, so the rows that end in ": " leave the system's own error text open.
void TestCrashHandler::reporterFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("contents"); // written to the file "dump" first, unless empty
    QTest::addColumn<QString>("message");
    QTest::newRow("no argument") << QStringList{} << QByteArray() << "usage: crashreporter <minidump file>";
    QTest::newRow("two arguments") << QStringList{"a", "b"} << QByteArray() << "usage: crashreporter";
    QTest::newRow("missing file") << QStringList{"%1/none.dmp"} << QByteArray() << "%1/none.dmp: ";
    QTest::newRow("not a dump") << QStringList{"%1/dump"} << QByteArray("text") << "%1/dump: not a minidump";
    QTest::newRow("a folder") << QStringList{"%1"} << QByteArray() << "%1: ";
}

void TestCrashHandler::reporterFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir dir;
    if (!contents.isEmpty()) {
        QFile dump(dir.filePath(QStringLiteral("dump")));
        QVERIFY(dump.open(QIODevice::WriteOnly));
        dump.write(contents);
    }
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%1"), dir.path());
    QProcess reporter;
    reporter.start(QStringLiteral(CRASHREPORTER_PATH), arguments);
    QVERIFY(reporter.waitForFinished(10000));
    QCOMPARE(reporter.exitStatus(), QProcess::NormalExit);
    // An exit status is one byte on Unix, so a return value of -1 would also be read as 255.
    QCOMPARE(reporter.exitCode(), 255);
    const QString error = QString::fromLocal8Bit(reporter.readAllStandardError());
    QVERIFY2(error.startsWith(QStringLiteral("crashreporter: ") + QString(message).replace(QStringLiteral("%1"), dir.path())),
             qPrintable(error));
}

namespace {

// A dump of one directory entry of `type` pointing at `at`, padded to `size`.
QByteArray smallDump(std::uint32_t streams, std::uint32_t directory, std::uint32_t type, std::uint32_t at, int size)
{
    QByteArray bytes(size, '\0');
    // Writes that would not fit are left out, which lets the rows name positions beyond the end of
    // the file. The offset has 64 bits for that reason: with 32 bits, 0xfffffff0 + 12 + 4 would
    // wrap to 0, pass the check and write outside the buffer.
    auto put = [&bytes](std::uint64_t offset, std::uint32_t value) {
        if (offset + 4 <= std::uint64_t(bytes.size()))
            qToLittleEndian(value, bytes.data() + offset);
    };
    put(0, minidumpSignature);
    put(4, minidumpVersion);
    put(8, streams);
    put(12, directory);
    // A directory entry is three numbers of four bytes: the stream's type, its size and its
    // position.
    put(std::uint64_t(directory), type);
    put(std::uint64_t(directory) + 4, 152);
    put(std::uint64_t(directory) + 8, at);
    // Thread, signal and code get three different values, so fields read from the wrong place
    // would show in the comparison.
    put(std::uint64_t(at), 77);     // thread
    put(std::uint64_t(at) + 8, 8);  // signal
    put(std::uint64_t(at) + 12, 1); // code
    return bytes;
}

} // namespace

void TestCrashHandler::dumpSummaryOfDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray() << "not a minidump (no \"MDMP\" header)";
    QTest::newRow("header only") << QByteArray("MDMP", 4) << "the header is cut short";
    QTest::newRow("directory past the end") << smallDump(1, 4000, MinidumpException, 64, 64)
                                            << "the stream directory runs past the end of the file";
    // The directory's size has to be worked out in 64 bits. In 32 bits 0xffffffff entries of 12
    // bytes wrap to 0xfffffff4, and adding the start at 32 gives 20, which would seem to fit into
    // the 64 bytes.
    QTest::newRow("huge stream count") << smallDump(0xffffffff, 32, MinidumpSystemInfo, 64, 64)
                                       << "the stream directory runs past the end of the file";
    // Here the directory itself is in order, as its entry ends at 32 + 12 = 44 of 64 bytes. It is
    // the position in the entry that points past the end.
    QTest::newRow("exception past the end") << smallDump(1, 32, MinidumpException, 0xfffffff0, 64)
                                            << "the exception stream runs past the end of the file";
    QTest::newRow("no exception") << smallDump(1, 32, MinidumpSystemInfo, 64, 128) << "no exception stream";
    QTest::newRow("good") << smallDump(1, 32, MinidumpException, 64, 128) << "";
}

void TestCrashHandler::dumpSummaryOfDamagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const MinidumpSummary summary = readMinidumpSummary(bytes);
    QCOMPARE(summary.error, error);
    // An empty error marks the one undamaged dump, and the numbers that smallDump wrote are
    // expected back from it.
    if (error.isEmpty()) {
        QCOMPARE(summary.signalNumber, 8);
        QCOMPARE(summary.signalCode, 1);
        QCOMPARE(summary.threadId, 77u);
    }
}

QTEST_GUILESS_MAIN(TestCrashHandler)
#include "tst_crashhandler.moc"
