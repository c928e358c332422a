// The host process list read from the process file system: real children
// of the test (compared with ps), a name no line-based reader survives, and
// a made-up process folder for the fallbacks.

#include "debugger/host/tools/hostprocesslistmodel.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ids are compared as decimal text, the form the model keeps them in. The match is returned by
// value, so it does not depend on the list it came from.
std::optional<HostProcessEntry> entryOf(const QList<HostProcessEntry> &entries, qint64 pid)
{
    for (const HostProcessEntry &entry : entries) {
        if (entry.id == QString::number(pid))
            return entry;
    }
    return std::nullopt;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile::open() creates no folders, so the parents of a path such as `12/comm` come first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // QVERIFY returns from this helper alone; the calling test goes on with the failure recorded.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestHostProcesses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sleepChildEqualsPs();
    void nameWithLineFeedAndParentheses();
    void madeUpProcessFolder();
    void filter_data();
    void filter();
    void modelColumns();
};

void TestHostProcesses::sleepChildEqualsPs()
{
    const QString ps = testrequire::requireProgram(QStringLiteral("ps"), QStringLiteral("procps"));
    if (ps.isEmpty())
        return;
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(sleeper.waitForStarted());
    HostProcessListModel model;
    // The list is read only once the child is confirmed as started, because processId() is 0 while
    // nothing runs.
    model.refresh();
    const std::optional<HostProcessEntry> entry = entryOf(model.entries(), sleeper.processId());
    QProcess psRun;
    // The empty title in `comm=` suppresses the header line, so the output is the bare name and a
    // line feed that trimmed() removes.
    psRun.start(ps, {QStringLiteral("-o"), QStringLiteral("comm="), QStringLiteral("-p"),
                     QString::number(sleeper.processId())});
    QVERIFY(psRun.waitForFinished());
    const QString psName = QString::fromUtf8(psRun.readAllStandardOutput()).trimmed();
    // The child has to live until both the model and ps have looked at it.
    sleeper.kill();
    sleeper.waitForFinished();
    QVERIFY(entry);
    QCOMPARE(entry->name, QStringLiteral("sleep"));
    QCOMPARE(entry->name, psName);
}

void TestHostProcesses::nameWithLineFeedAndParentheses()
{
    // Nine bytes, within the 15 that PR_SET_NAME keeps. The line feed would split a line-based
    // reader, the parentheses one that looks for `(name)`.
    static const char name[] = "a\nb) (c d";
    // The pipe tells the parent that the name is set; a refresh straight after fork() could still
    // see the old one.
    int ready[2];
    QCOMPARE(pipe(ready), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child stays in this block and never returns into the test framework.
        prctl(PR_SET_NAME, name);
        const char byte = 1;
        (void)!write(ready[1], &byte, 1);
        for (;;)
            pause();
    }
    // With the parent's write end open, read() would block forever if the child died early;
    // closed, it returns 0 and `started` stays false.
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    HostProcessListModel model;
    model.refresh();
    // Ended and reaped before any check, since a failing check returns at once and would leave the
    // child behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    QVERIFY(started);
    const std::optional<HostProcessEntry> entry = entryOf(model.entries(), child);
    QVERIFY(entry);
    QCOMPARE(entry->name, QString::fromUtf8(name));
    // The name's pieces make no rows of their own.
    for (const HostProcessEntry &other : model.entries()) {
        QVERIFY(!other.id.isEmpty());
        QVERIFY2(other.name != QLatin1String("b) (c d"), qPrintable(other.id));
    }
}

void TestHostProcesses::madeUpProcessFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    writeFile(root.filePath(QStringLiteral("12/comm")), "alpha\n");
    // No comm here, so the name is the first argument of cmdline. The length is explicit because
    // of the embedded zero bytes: 13 + 1 + 6 + 1 = 21.
    writeFile(root.filePath(QStringLiteral("13/cmdline")), QByteArray("/usr/bin/beta\0--flag\0", 21));
    // Only the final line feed is dropped; the inner one belongs to the name.
    writeFile(root.filePath(QStringLiteral("14/comm")), "two\nlines\n");
    // A process without any name still gets a row.
    writeFile(root.filePath(QStringLiteral("15/comm")), "");
    // Folders whose names are not entirely digits are no processes.
    writeFile(root.filePath(QStringLiteral("self/comm")), "not a process\n");
    writeFile(root.filePath(QStringLiteral("7x/comm")), "not a process\n");
    const QList<HostProcessEntry> expected = {
        {QStringLiteral("12"), QStringLiteral("alpha")},
        {QStringLiteral("13"), QStringLiteral("/usr/bin/beta")},
        {QStringLiteral("14"), QStringLiteral("two\nlines")},
        {QStringLiteral("15"), QString()},
    };
    QCOMPARE(HostProcessListModel::readProcesses(root.path()), expected);
    QVERIFY(HostProcessListModel::readProcesses(root.filePath(QStringLiteral("absent"))).isEmpty());
}

void TestHostProcesses::filter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("shown");
    QTest::newRow("empty filter shows all") << "sleep" << "" << true;
    QTest::newRow("case ignored") << "Sleep" << "sLEE" << true;
    QTest::newRow("anywhere in the name") << "gnome-shell" << "SHELL" << true;
    QTest::newRow("not contained") << "sleep" << "bash" << false;
    QTest::newRow("empty name under a filter") << "" << "a" << false;
    // Needs Unicode case folding; an ASCII-only comparison would miss it.
    QTest::newRow("non-ASCII case") << "ÄRGER" << "ärg" << true;
}

void TestHostProcesses::filter()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(bool, shown);
    QCOMPARE(HostProcessListModel::matchesFilter(name, filter), shown);
}

void TestHostProcesses::modelColumns()
{
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("42/comm")), "answer\n");
    // The second argument replaces the process folder, which makes the row count predictable.
    HostProcessListModel model(nullptr, root.path());
    model.refresh();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Process"));
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("42"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("answer"));
}

QTEST_GUILESS_MAIN(TestHostProcesses)
#include "tst_hostprocesses.moc"
