#include "support/installation.h"
#include "support/runcommand.h"
#include "tests/teststop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <thread>

class TestRunCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void waitsForTheExitStatus();
    void collectsLines_data();
    void collectsLines();
    void decodesLines();
    void unknownEncodingIsAnError();
    void directoryIsNoProgram();
    void runsInTheWorkingDirectory();
    void withoutWaitAnswersAtOnce();
    void programThatCannotRun();
    void inputReachesTheTool();
    void largeInputAndOutput();
    void emptyInputEndsTheToolsInput();
    void timeOutEndsTheChild();
    void hangingChildStopsWithTheToken_data();
    void hangingChildStopsWithTheToken();
    void crashAnswersMinusOne();
    void outputLimit_data();
    void outputLimit();
    void builtinCommands_data();
    void builtinCommands();

private:
    QTemporaryDir directory;
};

namespace {
// Ended: no such process, or a zombie nobody reaped yet (an orphan whose new
// parent is slow to wait for it).
bool processGone(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

QStringList shell(const char *script)
{
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QString::fromUtf8(script)};
}
} // namespace

void TestRunCommand::initTestCase()
{
    // The installation directory is set once per program, as at start-up.
    QVERIFY(directory.isValid());
    QVERIFY(QDir().mkpath(directory.filePath(QStringLiteral("install/bin"))));
    setInstallDirectory(directory.filePath(QStringLiteral("install/bin/tool")), 1);
}

void TestRunCommand::waitsForTheExitStatus()
{
    QCOMPARE(runProcess(shell("exit 3"), true, QString()), 3);
    QCOMPARE(runProcess(shell("exit 0"), true, QString()), 0);
}

void TestRunCommand::collectsLines_data()
{
    QTest::addColumn<bool>("wantOutput");
    QTest::addColumn<bool>("wantErrors");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("both") << true << true << QStringList{"out1", "out2"} << QStringList{"err1"};
    QTest::newRow("output only") << true << false << QStringList{"out1", "out2"} << QStringList{};
    QTest::newRow("errors only") << false << true << QStringList{} << QStringList{"err1"};
}

void TestRunCommand::collectsLines()
{
    QFETCH(bool, wantOutput);
    QFETCH(bool, wantErrors);
    QFETCH(QStringList, output);
    QFETCH(QStringList, errors);
    QStringList out, err;
    QCOMPARE(runProcess(shell("echo out1; echo err1 >&2; printf out2"), true, QString(), wantOutput ? &out : nullptr,
                        wantErrors ? &err : nullptr),
             0);
    QCOMPARE(out, output);
    QCOMPARE(err, errors);
}

void TestRunCommand::decodesLines()
{
    QStringList latin1, utf8;
    QCOMPARE(runProcess(shell("printf '\\303\\251\\n'"), true, QString(), &latin1), 0);
    QCOMPARE(latin1, QStringList{QString::fromLatin1("\xc3\xa9")});
    QCOMPARE(runProcess(shell("printf '\\303\\251\\n'"), true, QString(), &utf8, nullptr, "UTF-8"), 0);
    QCOMPARE(utf8, QStringList{QString::fromUtf8("\xc3\xa9")});
    QStringList koi8;
    QCOMPARE(runProcess(shell("printf '\\322\\325\\323\\n'"), true, QString(), &koi8, nullptr, "KOI8-R"), 0);
    QCOMPARE(koi8, QStringList{QString::fromUtf8("\xd1\x80\xd1\x83\xd1\x81")});
}

// An encoding nobody knows runs nothing and says so.
void TestRunCommand::unknownEncodingIsAnError()
{
    const QString marker = directory.filePath(QStringLiteral("encoding-marker"));
    QStringList out, err;
    QCOMPARE(runProcess({QStringLiteral("touch"), marker}, true, QString(), &out, &err, "no-such-codec"), -1);
    QVERIFY(out.isEmpty());
    QCOMPARE(err, QStringList{QStringLiteral("unknown text encoding no-such-codec")});
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(runProcess({QStringLiteral("touch"), marker}, false, QString(), nullptr, nullptr, "no-such-codec"), -1);
    QVERIFY(!QFile::exists(marker));
}

// A directory (an application bundle elsewhere) is no program: refused
// before anything starts, with a message among the error lines.
void TestRunCommand::directoryIsNoProgram()
{
    const QString bundle = directory.filePath(QStringLiteral("Some.app"));
    QVERIFY(QDir().mkpath(bundle));
    QStringList out, err;
    QCOMPARE(runProcess({bundle, QStringLiteral("a")}, true, QString(), &out, &err), -1);
    QVERIFY(out.isEmpty());
    QCOMPARE(err, QStringList{QStringLiteral("cannot run ") + bundle + QStringLiteral(": it is a directory, not a program")});
    QCOMPARE(runProcess({bundle}, false, QString()), -1);
    // A relative name is taken from the working directory.
    err.clear();
    QCOMPARE(runProcess({QStringLiteral("./Some.app")}, true, directory.path(), nullptr, &err), -1);
    QCOMPARE(err.size(), 1);
}

void TestRunCommand::runsInTheWorkingDirectory()
{
    QVERIFY(directory.isValid());
    QStringList out;
    QCOMPARE(runProcess({QStringLiteral("pwd")}, true, directory.path(), &out), 0);
    QCOMPARE(out, QStringList{QDir(directory.path()).canonicalPath()});

    QByteArray output, errors;
    QCOMPARE(runProcessWithInput(QStringLiteral("pwd"), {}, directory.path(), {}, output, errors, 10000), 0);
    QCOMPARE(output, QDir(directory.path()).canonicalPath().toUtf8() + '\n');
}

void TestRunCommand::withoutWaitAnswersAtOnce()
{
    const QString marker = directory.filePath(QStringLiteral("marker"));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runProcess({QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("sleep 1; touch \"$0\""), marker},
                        false, QString()),
             0);
    QVERIFY(timer.elapsed() < 900);
    QVERIFY(!QFile::exists(marker));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    QCOMPARE(runProcess({}, false, QString()), -1);
    QCOMPARE(runProcess({}, true, QString()), -1);
    // A program that cannot be run is reported, not taken for started.
    QCOMPARE(runProcess({QStringLiteral("no-such-program-anywhere")}, false, QString()), -1);
    const QString notExecutable = directory.filePath(QStringLiteral("plain.txt"));
    QFile plain(notExecutable);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QCOMPARE(runProcess({notExecutable}, false, QString()), -1);
}

void TestRunCommand::programThatCannotRun()
{
    QStringList out, err;
    QCOMPARE(runProcess({QStringLiteral("/nonexistent/tool")}, true, QString(), &out, &err), -1);
    QVERIFY(out.isEmpty());
    QByteArray output = "untouched", errors = "untouched";
    QCOMPARE(runProcessWithInput(QStringLiteral("/nonexistent/tool"), {}, QString(), "x", output, errors, 5000), -1);
    QCOMPARE(output, QByteArray("untouched"));
    QCOMPARE(errors, QByteArray("untouched"));
}

void TestRunCommand::inputReachesTheTool()
{
    QByteArray output, errors;
    QCOMPARE(runProcessWithInput(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("cat; cat >&2 </dev/null; echo e >&2; exit 5")},
                                 QString(), "hello\n", output, errors, 10000),
             5);
    QCOMPARE(output, QByteArray("hello\n"));
    QCOMPARE(errors, QByteArray("e\n"));
}

void TestRunCommand::largeInputAndOutput()
{
    // More than any pipe holds, in both directions at once.
    QByteArray input;
    for (int i = 0; i < 200000; ++i)
        input += QByteArray::number(i) + '\n';
    QByteArray output, errors;
    QCOMPARE(runProcessWithInput(QStringLiteral("cat"), {}, QString(), input, output, errors, 30000), 0);
    QCOMPARE(output.size(), input.size());
    QVERIFY(output == input);
}

void TestRunCommand::emptyInputEndsTheToolsInput()
{
    QByteArray output = "x", errors = "x";
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runProcessWithInput(QStringLiteral("cat"), {}, QString(), QByteArray(), output, errors, 20000), 0);
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(output, QByteArray());
    QCOMPARE(errors, QByteArray());
}

void TestRunCommand::timeOutEndsTheChild()
{
    const QString pidFile = directory.filePath(QStringLiteral("pid"));
    QByteArray output = "untouched", errors = "untouched";
    QCOMPARE(runProcessWithInput(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 30"), pidFile},
                                 QString(), QByteArray(), output, errors, 500),
             -1);
    QCOMPARE(output, QByteArray("untouched"));
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
    QVERIFY(pid > 0);
    QVERIFY(::kill(pid, 0) != 0);
    QCOMPARE(errno, ESRCH);
}

// A child that never ends (a hanging scanner), and the grandchild it left in
// the background: both are gone once the token stops the wait.
void TestRunCommand::hangingChildStopsWithTheToken_data()
{
    QTest::addColumn<bool>("cancelFromThread");
    QTest::addColumn<QString>("message");
    QTest::newRow("deadline") << false << "/bin/sh stopped: its time budget of 200 ms ran out";
    QTest::newRow("cancel") << true << "/bin/sh was cancelled";
}

void TestRunCommand::hangingChildStopsWithTheToken()
{
    QFETCH(bool, cancelFromThread);
    QFETCH(QString, message);
    const QString pidFile = directory.filePath(QStringLiteral("pids"));
    const QStringList arguments{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                QStringLiteral("sleep 30 & echo $! > \"$0\"; echo $$ >> \"$0\"; echo started; wait"),
                                pidFile};
    // The child needs a moment to write its process numbers before it stops.
    TestStop stop(cancelFromThread, arguments.first(), std::chrono::milliseconds(200), std::chrono::milliseconds(200));
    QStringList output, errors;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runProcess(arguments, true, QString(), &output, &errors, QByteArray(), stop.token), -1);
    stop.join();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(output, QStringList{QStringLiteral("started")});
    QCOMPARE(errors, QStringList{message});
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> pids = file.readAll().trimmed().split('\n');
    QCOMPARE(pids.size(), 2);
    for (const QByteArray &pid : pids) {
        QVERIFY(pid.toLongLong() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid_t(pid.toLongLong())), 2000);
    }
}

void TestRunCommand::outputLimit_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines"); // output lines before the truncation line
    QTest::addColumn<bool>("truncated");
    // Ten bytes a line ("123456789" and its end) against a limit of 100.
    QTest::newRow("below the limit") << "yes 123456789 | head -n 5" << 0 << 5 << false;
    QTest::newRow("exactly the limit") << "yes 123456789 | head -n 10" << 0 << 10 << false;
    QTest::newRow("one line past it, child ends") << "yes 123456789 | head -n 11" << runProcessOutputCut << 10 << true;
    QTest::newRow("endless flood") << "echo $$ > \"$0\"; exec yes 123456789" << runProcessOutputCut << 10 << true;
    QTest::newRow("standard error counts") << "yes 123456789 >&2" << runProcessOutputCut << 0 << true;
}

// Output past the limit is dropped, the child ended and the cut said.
void TestRunCommand::outputLimit()
{
    QFETCH(QString, script);
    QFETCH(int, status);
    QFETCH(int, lines);
    QFETCH(bool, truncated);
    const QString pidFile = directory.filePath(QStringLiteral("flood-pid"));
    QFile::remove(pidFile);
    QStringList output, errors;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runProcess({QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, pidFile}, true, QString(), &output,
                        &errors, QByteArray(), runProcessToken({QStringLiteral("sh")}), 100),
             status);
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(output.size(), lines + (truncated ? 1 : 0));
    if (truncated)
        QCOMPARE(output.last(), QStringLiteral("... output truncated"));
    for (int i = 0; i < lines; ++i)
        QCOMPARE(output.at(i), QStringLiteral("123456789"));
    QFile file(pidFile);
    if (file.open(QIODevice::ReadOnly))
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid_t(file.readAll().trimmed().toLongLong())), 2000);
}

void TestRunCommand::crashAnswersMinusOne()
{
    QByteArray output = "untouched", errors;
    QCOMPARE(runProcessWithInput(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo x; kill -SEGV $$")},
                                 QString(), QByteArray(), output, errors, 10000),
             -1);
    QCOMPARE(output, QByteArray("untouched"));
}

void TestRunCommand::builtinCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path"); // below the installation, or null for the name unchanged
    for (const char *name : {"cp", "xmlcp", "mkhdr", "chmod", "rm", "mv", "mkdir", "echo"})
        QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("/bin/") + QLatin1String(name);
    QTest::newRow("case matters") << "Cp" << QString();
    QTest::newRow("other command") << "make" << QString();
    QTest::newRow("path of a builtin") << "/bin/cp" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestRunCommand::builtinCommands()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    const QString installation = directory.filePath(QStringLiteral("install"));
    QVERIFY(!installDirectory().toString().isEmpty());
    const QString expected = path.isNull() ? name : QDir(installation).canonicalPath() + path;
    QCOMPARE(builtinCommandPath(name), expected);
}

QTEST_GUILESS_MAIN(TestRunCommand)
#include "tst_runcommand.moc"
