// The child processes of the project model: a solution's load commands
// (ProjectSystemProcess) and the commands of tools (ToolProcess and
// runToolProcess), with real children.

#include "solutionfilefixture.h"

#include "project/plainbuildlog.h"
#include "project/projectsystem.h"
#include "project/solutionfile.h"
#include "project/toolprocess.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The output lines of the log as "out <text>" or "err <text>".
QStringList outputLines(const PlainBuildLog &log)
{
    // Entries come out in log order with the stream as a prefix, so one comparison checks text,
    // order and error flag together. Entries of other kinds, such as an announced command line,
    // are left out.
    QStringList lines;
    for (const PlainBuildLog::Entry *entry : log.entries()) {
        if (entry->kind == PlainBuildLog::Entry::Output)
            lines.append((entry->errorOutput ? QStringLiteral("err ") : QStringLiteral("out ")) + entry->text);
    }
    return lines;
}

// The counterpart of outputLines for entries of kind Message. What the child itself prints is left
// out, so the announcement can be compared exactly.
QStringList messageTexts(const PlainBuildLog &log)
{
    QStringList lines;
    for (const PlainBuildLog::Entry *entry : log.entries()) {
        if (entry->kind == PlainBuildLog::Entry::Message)
            lines.append(entry->text);
    }
    return lines;
}

// A directory whose name is not ASCII, inside a temporary one.
QString makeUnicodeDirectory(const QTemporaryDir &parent)
{
    // The tests compare this path with what "pwd -P" prints, which has symbolic links resolved. It
    // is therefore made canonical, in case the temporary directory lies behind a link. An empty
    // string means the directory could not be made, and callers must check for it first.
    const QString path = QDir(parent.path()).filePath(QStringLiteral("grüße ✓"));
    return QDir().mkpath(path) ? QDir(path).canonicalPath() : QString();
}

} // namespace

// Each test function uses its own recorder or log, but all of them run in one process and so share
// its environment and event handling.
class TestChildProcesses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadCommandReportsLinesInOrder();
    void environmentStaysSet();
    void failedStarts_data();
    void failedStarts();
    void lineEndsAreStripped();
    void loadCommandKeepsUnicode();
    void toolOutputReachesTheLog();
    void toolCommandLines();
    void toolStartFailure();
    void toolKeepsUnicode();
};

// Two lines on standard output, then one on standard error: one step titled
// with the command line, three messages in the order read, then its end.
void TestChildProcesses::loadCommandReportsLinesInOrder()
{
    RecordingProgress progress;
    // Standard output and standard error are separate streams with no order between them. The
    // sleep makes sure "two" has been read before "three" is written. The doubled backslash leaves
    // "\n" for the shell's printf to interpret.
    const QStringList command{QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("printf 'one\\ntwo\\n'; sleep 0.2; echo three >&2")};
    ProjectSystemProcess process(&progress, command, QString(), {});
    QCOMPARE(process.status(), 0);
    // The title joins the arguments with single blanks and adds no quotes, so the script appears
    // in it just as it was passed.
    QCOMPARE(progress.calls, (QStringList{QStringLiteral("open 1 ") + command.join(QLatin1Char(' ')),
                                          "message one", "message two", "message three", "close"}));
    // How many passes happen depends on timing, so the check only asks that there was at least
    // one.
    QVERIFY(progress.eventPasses > 0);
}

// The assignments must reach the child and also remain in the calling process after the child has
// ended. An entry is divided at its first "=", so "TESSARY_TEST_B=x=y" gives the value "x=y".
void TestChildProcesses::environmentStaysSet()
{
    // Cleared first, so that values inherited from whoever started the test cannot satisfy the
    // checks below.
    qunsetenv("TESSARY_TEST_A");
    qunsetenv("TESSARY_TEST_B");
    RecordingProgress progress;
    ProjectSystemProcess process(&progress,
                                 {QStringLiteral("sh"), QStringLiteral("-c"),
                                  QStringLiteral("echo \"$TESSARY_TEST_A|$TESSARY_TEST_B\"")},
                                 QString(), {QStringLiteral("TESSARY_TEST_A=1"), QStringLiteral("TESSARY_TEST_B=x=y")});
    QCOMPARE(process.status(), 0);
    QVERIFY(progress.calls.contains(QStringLiteral("message 1|x=y")));
    // Read in the test's own process, not in the child. The variables are not removed afterwards,
    // so later tests run with them set.
    QCOMPARE(qgetenv("TESSARY_TEST_A"), QByteArray("1"));
    QCOMPARE(qgetenv("TESSARY_TEST_B"), QByteArray("x=y"));
}

// Both rows end before any child runs: one names a program that cannot be found, the other has no
// program name at all.
void TestChildProcesses::failedStarts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("missing program") << QStringList{"no-such-program-of-the-load-command", "x"};
    QTest::newRow("no arguments") << QStringList{};
}

void TestChildProcesses::failedStarts()
{
    QFETCH(QStringList, arguments);
    RecordingProgress progress;
    ProjectSystemProcess process(&progress, arguments, QString(), {});
    // A child's exit code is never negative, so -1 cannot be confused with a command that ran and
    // failed.
    QCOMPARE(process.status(), -1);
    // The step has to be closed on failure too. What is recorded before that is left open, since
    // only the last call is compared.
    QCOMPARE(progress.calls.last(), QStringLiteral("close"));
}

void TestChildProcesses::lineEndsAreStripped()
{
    RecordingProgress progress;
    // printf is run without a shell and turns the escapes into CR LF itself. No status() call
    // comes before the check, so the messages must already be recorded when the constructor
    // returns.
    ProjectSystemProcess process(&progress, {QStringLiteral("printf"), QStringLiteral("a\\r\\nb\\r\\n")}, QString(),
                                 {});
    QCOMPARE(progress.calls.mid(1, 2), (QStringList{"message a", "message b"}));
}

// A path and an output line beyond ASCII arrive as they are.
void TestChildProcesses::loadCommandKeepsUnicode()
{
    QTemporaryDir parent;
    const QString directory = makeUnicodeDirectory(parent);
    QVERIFY(!directory.isEmpty());
    RecordingProgress progress;
    // The arguments after the script become $0 ("sh") and $1. The non-ASCII text thus travels
    // through the argument list and back through the output, while "pwd -P" does the same for the
    // working directory.
    ProjectSystemProcess process(&progress,
                                 {QStringLiteral("sh"), QStringLiteral("-c"),
                                  QStringLiteral("pwd -P; printf '%s\\n' \"$1\""), QStringLiteral("sh"),
                                  QStringLiteral("Ünïcödé ✓")},
                                 directory, {});
    QCOMPARE(process.status(), 0);
    // Index 0 holds the call that opens the step, so the two messages start at 1.
    QCOMPARE(progress.calls.mid(1, 2),
             (QStringList{QStringLiteral("message ") + directory, QStringLiteral("message Ünïcödé ✓")}));
}

// A diagnostic on standard error reaches the log with the error flag.
void TestChildProcesses::toolOutputReachesTheLog()
{
    PlainBuildLog log;
    log.beginGroup(QStringLiteral("Tool"));
    ToolProcess process(&log);
    // The child's exit code 3 comes back as the result. The sleep again fixes the order of the two
    // streams, and the final false keeps the command line out of the log.
    const int status = runToolProcess(process, QString(),
                                      {QStringLiteral("sh"), QStringLiteral("-c"),
                                       QStringLiteral("echo done; sleep 0.2; echo 'main.c:3: error: x' >&2; exit 3")},
                                      false);
    QCOMPARE(status, 3);
    QCOMPARE(outputLines(log), (QStringList{"out done", "err main.c:3: error: x"}));
    // Under the current group.
    QCOMPARE(log.lines(), (QStringList{"Tool", "  out: done", "  err: main.c:3: error: x"}));
}

void TestChildProcesses::toolCommandLines()
{
    PlainBuildLog log;
    ToolProcess process(&log);
    QTemporaryDir directory;
    // With the last argument true, the command line and the directory are logged as messages. The
    // argument "a b" is shown without quotes, so the text does not tell where one argument ends.
    QCOMPARE(runToolProcess(process, directory.path(), {QStringLiteral("true"), QStringLiteral("a b")}, true), 0);
    QCOMPARE(messageTexts(log), (QStringList{QStringLiteral("Command line: true a b"),
                                             QStringLiteral("Working directory: ") + directory.path()}));

    // The same call with false must leave no entry at all, not even an empty group, since "true"
    // prints nothing.
    PlainBuildLog quiet;
    ToolProcess silent(&quiet);
    QCOMPARE(runToolProcess(silent, directory.path(), {QStringLiteral("true")}, false), 0);
    QVERIFY(quiet.entries().isEmpty());
}

void TestChildProcesses::toolStartFailure()
{
    PlainBuildLog log;
    ToolProcess process(&log);
    const QString program = QStringLiteral("no-such-program-of-a-tool");
    // The error is logged although announcing is switched off, so a tool that cannot start does
    // not fail silently.
    QCOMPARE(runToolProcess(process, QString(), {program}, false), -1);
    QVERIFY(log.lines().contains(QStringLiteral("error: Error starting process ") + program));
}

void TestChildProcesses::toolKeepsUnicode()
{
    QTemporaryDir parent;
    const QString directory = makeUnicodeDirectory(parent);
    QVERIFY(!directory.isEmpty());
    PlainBuildLog log;
    ToolProcess process(&log);
    // Here the non-ASCII letter is part of the script text, so the script, the directory and the
    // output all have to keep their characters.
    QCOMPARE(runToolProcess(process, directory,
                            {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("pwd -P; printf 'é\\n'")},
                            false),
             0);
    QCOMPARE(outputLines(log), (QStringList{QStringLiteral("out ") + directory, QStringLiteral("out é")}));
}

// A QCoreApplication is enough for child processes, so the tests need no display. The moc output
// is included after it because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestChildProcesses)
#include "tst_childprocesses.moc"
