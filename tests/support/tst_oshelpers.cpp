/*
 * Checks the system helpers against answers obtained another way: from the kernel, the C library,
 * or a child process whose exit status or output is compared. Table-driven tests take their rows
 * from the method of the same name ending in _data. HOME and the appearance source belong to the
 * whole process, so the tests that change them put them back at their end. Signals, raw input and
 * closed descriptors are tried on children, which leaves the streams of the test process as they
 * were.
 */
#include "support/oshelpers.h"

#include "support/process.h"
#include "support/standarddescriptors.h"

#include <QTest>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestOsHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void releases_data();
    void releases();
    void systemVersionPacksRunningKernel();
    void applicationBundles_data();
    void applicationBundles();
    void terminalSizeWithoutTerminal();
    void millisecondsAdvance();
    void fixedAnswers();
    void environmentAndHome();
    void interruptChild();
    void rawCharacterFromPipe();
    void closedStandardDescriptorsGetDevNull();
};

void TestOsHelpers::releases_data()
{
    QTest::addColumn<QByteArray>("release");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");
    QTest::newRow("Debian kernel") << QByteArray("6.1.0-18-amd64") << true << 6 << 1 << 0;
    QTest::newRow("long-term patch level") << QByteArray("5.10.209") << true << 5 << 10 << 209;
    // Reading stops at the first character that fits no number, so "4.19-rc1" gives 4 and 19, and
    // the absent patch part counts as 0.
    QTest::newRow("two parts") << QByteArray("4.19-rc1") << true << 4 << 19 << 0;
    QTest::newRow("one part") << QByteArray("7") << true << 7 << 0 << 0;
    QTest::newRow("trailing dot") << QByteArray("6.") << true << 6 << 0 << 0;
    QTest::newRow("not a number") << QByteArray("abc") << false << 0 << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0;
}

void TestOsHelpers::releases()
{
    QFETCH(QByteArray, release);
    QFETCH(bool, ok);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);
    // The three numbers are compared even when parsing is expected to fail, so a refused release
    // must leave them at 0.
    SystemVersionNumbers numbers;
    QCOMPARE(parseSystemRelease(release, numbers), ok);
    QCOMPARE(numbers.major, major);
    QCOMPARE(numbers.minor, minor);
    QCOMPARE(numbers.patch, patch);
}

void TestOsHelpers::systemVersionPacksRunningKernel()
{
    SystemVersionNumbers numbers;
    QVERIFY(systemVersionNumbers(numbers));
    // One byte each for minor and patch: 5.10.209 packs to 0x050AD1. Without the cap at 255 a
    // patch level of 300 (0x12C) would spill its top bit into the minor field.
    const quint32 expected = quint32(numbers.major) << 16 | quint32(qMin(numbers.minor, 255)) << 8
        | quint32(qMin(numbers.patch, 255));
    QCOMPARE(systemVersion(), expected);
    // A second call must give the same value as the first.
    QCOMPARE(systemVersion(), expected);
}

void TestOsHelpers::applicationBundles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("makeDirectory");
    QTest::addColumn<bool>("makeFile");
    QTest::addColumn<bool>("expected");
    QTest::newRow("directory") << "Tool.app" << true << false << true;
    QTest::newRow("missing") << "Tool.app" << false << false << false;
    // The name alone does not decide: a regular file that ends in .app is no bundle, nor is a
    // directory with another suffix.
    QTest::newRow("plain file") << "x.app" << false << true << false;
    QTest::newRow("other suffix") << "Tool.apps" << true << false << false;
}

void TestOsHelpers::applicationBundles()
{
    QFETCH(QString, name);
    QFETCH(bool, makeDirectory);
    QFETCH(bool, makeFile);
    QFETCH(bool, expected);
    QTemporaryDir directory;
    const QString path = directory.filePath(name);
    if (makeDirectory)
        QVERIFY(QDir().mkdir(path));
    if (makeFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(isApplicationBundle(path), expected);
    QVERIFY(!isApplicationBundle(QStringLiteral(".app")));
}

void TestOsHelpers::terminalSizeWithoutTerminal()
{
    // The result depends on how the test is run, so with a terminal on standard output there is
    // nothing to check.
    if (isatty(STDOUT_FILENO))
        QSKIP("standard output is a terminal");
    // No real terminal has negative sizes, so these values show whether a failing call wrote to
    // its outputs.
    int columns = -5, rows = -6;
    QVERIFY(!terminalSize(&columns, &rows));
    QCOMPARE(columns, -5);
    QCOMPARE(rows, -6);
}

void TestOsHelpers::millisecondsAdvance()
{
    const quint32 before = currentMilliseconds();
    sleepMilliseconds(30);
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x0000000E is
    // still 30.
    const quint32 elapsed = currentMilliseconds() - before;
    // One millisecond less than the sleep allows for rounding in the two readings; the upper limit
    // is wide enough for a busy machine.
    QVERIFY(elapsed >= 29);
    QVERIFY(elapsed < 5000);
}

void TestOsHelpers::fixedAnswers()
{
    QCOMPARE(QByteArray(architectureName()), QByteArray("x64"));
    QCOMPARE(systemAppearance(), 0);
    QCOMPARE(isSuperUser(), getuid() == 0);
    // The GUI side judges the appearance; removing its source gives 0 again.
    setSystemAppearanceSource([] { return 2; });
    QCOMPARE(systemAppearance(), 2);
    setSystemAppearanceSource(nullptr);
    QCOMPARE(systemAppearance(), 0);
}

void TestOsHelpers::environmentAndHome()
{
    const QByteArray home = qgetenv("HOME");
    setEnvironmentVariable("HOME", "/nowhere");
    QCOMPARE(qgetenv("HOME"), QByteArray("/nowhere"));
    setHomeFromPasswordEntry();
    const passwd *entry = getpwuid(getuid());
    // With no password entry, or an empty directory in it, HOME must keep the value set above. The
    // text is copied because getpwuid() returns storage that later calls may overwrite.
    const QByteArray expected = entry && entry->pw_dir && *entry->pw_dir ? QByteArray(entry->pw_dir) : QByteArray("/nowhere");
    QCOMPARE(qgetenv("HOME"), expected);
    qputenv("HOME", home);
}

void TestOsHelpers::interruptChild()
{
    QTxProcess process(nullptr, nullptr);
    QStringList arguments{QStringLiteral(TESSARY_BINARY_DIR "/tests/childhelper"), QStringLiteral("sleep"),
                          QStringLiteral("20000")};
    QCOMPARE(process.start(arguments, QString(), true, false), 0);
    QVERIFY(interruptProcess(process.processId()));
    int status = 0;
    QVERIFY(process.waitForFinished(10000, status));
    // A child ended by a signal reports the bare signal number, not the 128 + number that shells
    // use.
    QCOMPARE(status, int(SIGINT));
    QVERIFY(!interruptProcess(0x7FFFFFF0)); // above any process id the kernel hands out
    // 0 and -1 would be the test's own process group and every process.
    for (pid_t group : {pid_t(0), pid_t(-1), pid_t(-2)})
        QVERIFY(!interruptProcess(group));
}

void TestOsHelpers::rawCharacterFromPipe()
{
    // Standard input that is no terminal is read as it comes.
    QStringList lines;
    QTxProcess process(&lines, nullptr);
    QStringList arguments{QStringLiteral(TESSARY_BINARY_DIR "/tests/childhelper"), QStringLiteral("raw")};
    QCOMPARE(process.start(arguments, QString(), true, true), 0);
    QCOMPARE(process.write("xy", 2), qint64(2));
    // The child's third read ends only when the pipe is closed; with it open the child would wait
    // for more.
    process.closeInput();
    int status = -1;
    QVERIFY(process.waitForFinished(10000, status));
    // The character codes of x and y, then -1 for the end of input. No newline was sent, so each
    // byte arrived without waiting for a full line.
    QCOMPARE(lines, (QStringList{"120", "121", "-1"}));
}

// A child started with standard input and standard error closed gets
// /dev/null on both, readable and writable as each stream is used, while
// standard output, which was open, stays what it was.
void TestOsHelpers::closedStandardDescriptorsGetDevNull()
{
    // The child reports through its exit code, 1 to 4 for the step that failed, because a QCOMPARE
    // there would only return into a second copy of the test run. _exit() also skips the exit
    // handlers and buffers inherited from the parent.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        struct stat before {};
        ::fstat(1, &before);
        ::close(0);
        ::close(2);
        if (!openStandardDescriptors())
            ::_exit(1);
        // readlink() adds no terminating zero; the zeroed array and the size less one provide it.
        char target[64] = {};
        for (int descriptor : {0, 2}) {
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
            if (::readlink(link.constData(), target, sizeof target - 1) < 0 || qstrcmp(target, "/dev/null") != 0)
                ::_exit(2);
        }
        struct stat after {};
        ::fstat(1, &after);
        // F_GETFL returns status flags as well, so the access mode is masked out before comparing.
        const bool modes = (::fcntl(0, F_GETFL) & O_ACCMODE) == O_RDONLY && (::fcntl(2, F_GETFL) & O_ACCMODE) == O_WRONLY;
        ::_exit(!modes ? 3 : (before.st_ino != after.st_ino ? 4 : 0));
    }
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit; a child that crashed is caught here.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_GUILESS_MAIN(TestOsHelpers)
#include "tst_oshelpers.moc"
