// The job queue: commands run one after another into a text log or a build
// log, copies in process, failures reported per job and the end once.
#include "project/buildlogsink.h"
#include "project/jobqueue.h"
#include "project/textlogsink.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Joins the pieces exactly as they come and adds nothing, so the line feeds in the expected texts
// below have to come from the queue or the programs.
struct RecordingTextLog : TextLogSink
{
    QString text;
    void appendText(const QString &piece) override { text += piece; }
};

// Keeps the output lines with their channel and counts ended groups.
struct RecordingBuildLog : BuildLogSink
{
    QStringList lines;
    int endedGroups = 0;
    void beginGroup(const QString &) override {}
    void endGroup() override { ++endedGroups; }
    void addError(const QString &) override {}
    void addWarning(const QString &) override {}
    void addNote(const QString &) override {}
    void addMessage(const QString &) override {}
    BuildLogEntry *processOutput(const QString &line, bool errorOutput) override
    {
        lines.append((errorOutput ? QStringLiteral("E:") : QStringLiteral("O:")) + line);
        return nullptr;
    }
};

// The script travels as one argument, so the shell sees its semicolons, quotes and redirections,
// and the script's exit status becomes that of the job.
Job shellJob(const QString &title, const QString &directory, const QString &script)
{
    return Job(title, directory, {QStringLiteral("sh"), QStringLiteral("-c"), script});
}

// Runs the queue until allJobsDone (or 10 s).
bool runToEnd(JobQueue &queue)
{
    // The spy has to exist before start(), or a queue that finishes inside that call would end
    // unseen. For the same reason isEmpty() is asked first: wait() reports only signals that
    // arrive while it waits.
    QSignalSpy done(&queue, &JobQueue::allJobsDone);
    queue.start();
    return !done.isEmpty() || done.wait(10000);
}

QList<int> statuses(const QSignalSpy &spy)
{
    QList<int> list;
    for (const QList<QVariant> &arguments : spy)
        list.append(arguments.value(0).toInt());
    return list;
}

} // namespace

// The slots that run jobs declare the directory and the log before the queue, which holds on to
// the log by address. Destroyed in reverse order, both outlive the queue.
class TestJobQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // A cp is shown as copy with both paths in quotes even without a blank in them, while the
        // gcc row quotes only the argument that has one.
        QTest::newRow("copy") << QStringList{"cp", "a", "b"} << "copy \"a\" \"b\"";
        QTest::newRow("copy folds the paths") << QStringList{"cp", "x/./a", "y//b"} << "copy \"x/a\" \"y/b\"";
        QTest::newRow("quoted blank only") << QStringList{"gcc", "-o", "out", "my file.c"}
                                           << "gcc -o out \"my file.c\"";
        // The absent destination appears as an empty pair of quotes, so a list of two must not be
        // read past its end.
        QTest::newRow("short copy") << QStringList{"cp", "a"} << "copy \"a\" \"\"";
        QTest::newRow("no arguments") << QStringList{} << "";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(JobQueue::commandLine(Job(QStringLiteral("t"), QStringLiteral("."), arguments)), expected);
    }

    void failingJobReportsAndTheQueueGoesOn()
    {
        QTemporaryDir dir;
        RecordingTextLog log;
        JobQueue queue(nullptr, &log, false);
        QSignalSpy jobs(&queue, &JobQueue::jobDone);
        QSignalSpy all(&queue, &JobQueue::allJobsDone);
        queue.addJobs({shellJob(QStringLiteral("one"), dir.path(), QStringLiteral("echo first; exit 3")),
                       Job(QStringLiteral("two"), dir.path(), {QStringLiteral("/no/such/program")}),
                       shellJob(QStringLiteral("three"), dir.path(), QStringLiteral("echo third >&2"))});
        // Waiting jobs alone make the queue busy, before start() is called.
        QVERIFY(queue.isBusy());
        QVERIFY(runToEnd(queue));
        // The script's own exit code comes through as 3, a program that can't be started counts as
        // 1, and the third job still runs and gives 0.
        QCOMPARE(statuses(jobs), (QList<int>{3, 1, 0}));
        QCOMPARE(all.size(), 1);
        QCOMPARE(log.text, QStringLiteral("one\nfirst\ntwo\nCan't start process /no/such/program\nthree\nthird\n"));
        QVERIFY(!queue.isBusy());
    }

    // Through a build log the failures are error output; a job without
    // arguments names no program.
    void startFailuresAreErrorOutput()
    {
        QTemporaryDir dir;
        RecordingBuildLog log;
        JobQueue queue(nullptr, &log, false);
        QSignalSpy jobs(&queue, &JobQueue::jobDone);
        queue.addJob(Job(QStringLiteral("empty"), dir.path(), {}));
        queue.addJob(Job(QStringLiteral("missing"), dir.path(), {QStringLiteral("/no/such/program")}));
        QVERIFY(runToEnd(queue));
        QCOMPARE(statuses(jobs), (QList<int>{1, 1}));
        // Titles go to the ordinary channel and the failure texts to the error one. The first
        // failure text ends in a blank because there is no program name to follow it.
        QCOMPARE(log.lines, (QStringList{"O:empty", "E:Can't start process ", "O:missing",
                                         "E:Can't start process /no/such/program"}));
    }

    // The copy is byte for byte the source, as cmp sees it.
    void copyEqualsItsSource()
    {
        QTemporaryDir dir;
        QFile source(dir.filePath(QStringLiteral("source.bin")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        QByteArray bytes;
        // The stored byte is the low eight bits of i * 7: i = 37 gives 259, stored as 3. As 7 is
        // odd, 256 steps pass through all byte values, zero and line feed included, so a copy that
        // treated the data as text would show up.
        for (int i = 0; i < 70000; ++i)
            bytes.append(char(i * 7));
        source.write(bytes);
        source.close();
        RecordingTextLog log;
        JobQueue queue(nullptr, &log, false);
        QSignalSpy jobs(&queue, &JobQueue::jobDone);
        queue.addJob(Job(QStringLiteral("copy"), dir.path(), {"cp", source.fileName(), dir.filePath("copy.bin")}));
        QVERIFY(runToEnd(queue));
        // A successful copy emits no jobDone, unlike a process that exits with 0; allJobsDone
        // still comes.
        QVERIFY(jobs.isEmpty());
        QProcess cmp;
        cmp.start(QStringLiteral("cmp"), {source.fileName(), dir.filePath(QStringLiteral("copy.bin"))});
        QVERIFY(cmp.waitForFinished(10000));
        QCOMPARE(cmp.exitCode(), 0);
    }

    void copies()
    {
        QTemporaryDir dir;
        QFile source(dir.filePath(QStringLiteral("a")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("payload");
        source.close();
        RecordingTextLog log;
        JobQueue queue(nullptr, &log, false);
        QSignalSpy jobs(&queue, &JobQueue::jobDone);
        queue.addJob(Job(QStringLiteral("copy"), dir.path(), {"cp", source.fileName(), dir.filePath("b")}));
        queue.addJob(Job(QStringLiteral("bad copy"), dir.path(), {"cp", dir.filePath("missing"), dir.filePath("c")}));
        queue.addJob(Job(QStringLiteral("short copy"), dir.path(), {"cp", source.fileName()}));
        QVERIFY(runToEnd(queue));
        // Three jobs give two statuses: the good copy is silent, and the missing source and the
        // missing destination count as 1 each.
        QCOMPARE(statuses(jobs), (QList<int>{1, 1}));
        QFile copy(dir.filePath(QStringLiteral("b")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("payload"));
        QCOMPARE(log.text, QStringLiteral("copy\nbad copy\nCopy failed\nshort copy\nCopy failed\n"));
    }

    void commandLinesShownBeforeTheOutput()
    {
        QTemporaryDir dir;
        RecordingTextLog log;
        JobQueue queue(nullptr, &log, true);
        // The trailing /. makes the given directory differ from its canonical form, so the cd line
        // shows whether the queue resolved it.
        queue.addJob(Job(QStringLiteral("t"), dir.path() + QStringLiteral("/."), {"echo", "a b"}));
        QVERIFY(runToEnd(queue));
        const QString canonical = QDir(dir.path()).canonicalPath();
        QCOMPARE(log.text, QStringLiteral("t\ncd %1\necho a b\na b\n").arg(canonical));
    }

    void lastLineWithoutLineFeedIsKept()
    {
        QTemporaryDir dir;
        RecordingTextLog log;
        JobQueue queue(nullptr, &log, false);
        // The doubled backslash leaves \n for printf to turn into a line feed, so the output is
        // two lines with the second unterminated. The log is expected to end that one too.
        queue.addJob(shellJob(QStringLiteral("t"), dir.path(), QStringLiteral("printf 'a\\nno end'")));
        QVERIFY(runToEnd(queue));
        QCOMPARE(log.text, QStringLiteral("t\na\nno end\n"));
    }

    void environmentReplacesTheInheritedOne()
    {
        QTemporaryDir dir;
        RecordingTextLog log;
        JobQueue queue(nullptr, &log, false);
        // The last argument is the job's whole environment. HOME is not in it, so the shell prints
        // nothing after the colon; merging in the inherited variables would normally put a path
        // there.
        queue.addJob(Job(QStringLiteral("t"), dir.path(),
                         {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("echo \"$ONLY:$HOME\"")},
                         {QStringLiteral("ONLY=set")}));
        QVERIFY(runToEnd(queue));
        QCOMPARE(log.text, QStringLiteral("t\nset:\n"));
    }

    void killEmptiesTheListAndEndsOnce()
    {
        QTemporaryDir dir;
        RecordingTextLog log;
        JobQueue queue(nullptr, &log, false);
        queue.kill(); // idle: nothing happens
        QSignalSpy jobs(&queue, &JobQueue::jobDone);
        QSignalSpy all(&queue, &JobQueue::allJobsDone);
        // With exec, sleep takes the place of the shell, so the kill hits the sleep itself and no
        // child stays behind with the output open. Its 30 s exceed the 10 s wait below, so the job
        // can't end in time on its own.
        queue.addJob(shellJob(QStringLiteral("long"), dir.path(), QStringLiteral("exec sleep 30")));
        queue.addJob(shellJob(QStringLiteral("never"), dir.path(), QStringLiteral("echo never")));
        queue.start();
        QVERIFY(queue.isProcessRunning());
        queue.start(); // a second start while busy starts nothing
        queue.kill();
        // wait() needs a fresh signal, so the end has to be reported from the event loop after
        // kill() has returned, not within it.
        QVERIFY(all.wait(10000));
        QCOMPARE(statuses(jobs), (QList<int>{1}));
        QCOMPARE(all.size(), 1);
        QVERIFY(!log.text.contains(QStringLiteral("never")));
        QVERIFY(!queue.isBusy());
        QVERIFY(!queue.isProcessRunning());
    }

    void buildLogGetsTheLinesAndItsGroupEnds()
    {
        QTemporaryDir dir;
        RecordingBuildLog log;
        JobQueue queue(nullptr, &log, false);
        queue.addJob(shellJob(QStringLiteral("t"), dir.path(), QStringLiteral("echo out; echo err >&2")));
        QVERIFY(runToEnd(queue));
        log.lines.sort(); // the two channels arrive in either order
        QCOMPARE(log.lines, (QStringList{"E:err", "O:out", "O:t"}));
        QCOMPARE(log.endedGroups, 1);
    }
};

QTEST_GUILESS_MAIN(TestJobQueue)
#include "tst_jobqueue.moc"
