// The step runner and idler of builds that report to a build log, with real
// child processes: output lines, echoes, output files, start failures,
// progress groups, parallel build slots, stopping a build, and where output
// redirections come from.

#include "buildfixture.h"
#include "installationtree.h"

#include "project/buildlogmodel.h"
#include "project/buildrefreshhost.h"
#include "project/gcclinediagnosticparser.h"
#include "project/plainbuildlog.h"
#include "project/projectwindowbuilder.h"
#include "project/studiobuilder.h"
#include "project/studioidler.h"
#include "project/toolstudiobuilder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTextStream>

#include <csignal>

#include <unistd.h>

namespace {

const QString debug = QStringLiteral("Debug");
const QString common = QStringLiteral("Common");

// Polls the builder's command until it ends; false when it runs on after
// ten seconds.
bool finishCommand(StudioBuilder &builder, int &status)
{
    QElapsedTimer timer;
    timer.start();
    // The status is set for use only once waitForCommand() returns true; false means that the
    // command still runs.
    while (!builder.waitForCommand(nullptr, debug, status)) {
        // The clock is read after the poll, so a command that has ended is not taken for one that
        // ran too long.
        if (timer.hasExpired(10000))
            return false;
        // The short sleep keeps the loop from using up a processor that the child may need.
        QThread::msleep(1);
    }
    return true;
}

// Keeps just what the child printed, in log order, so that groups, echoes and errors do not
// disturb a comparison of output.
QStringList outputLines(const PlainBuildLog &log)
{
    QStringList lines;
    for (const PlainBuildLog::Entry *entry : log.entries()) {
        if (entry->kind == PlainBuildLog::Entry::Output)
            lines.append(entry->text);
    }
    return lines;
}

// The messages of the log, each as "<flags in hex> <text>" (a warning or an
// error comes finished, its Complete bit 0x800000 set).
QStringList logMessages(const PlainBuildLog &log)
{
    QStringList lines;
    for (const PlainBuildLog::Entry *entry : log.entries()) {
        // The number is plain hex without a prefix, so an echoed command reads like "30100400
        // printf x".
        if (entry->kind == PlainBuildLog::Entry::Message)
            lines.append(QString::number(entry->flags, 16) + QLatin1Char(' ') + entry->text);
    }
    return lines;
}

// Null when the log holds no group. The callers use the result unchecked, so they must have opened
// a step before.
const PlainBuildLog::Entry *firstGroup(const PlainBuildLog &log)
{
    for (const PlainBuildLog::Entry *entry : log.entries()) {
        if (entry->kind == PlainBuildLog::Entry::Group)
            return entry;
    }
    return nullptr;
}

// The marker tells a missing file from an empty one, which reads as an empty array. It also holds
// no ')', which is how readProcessState() notices that a process is gone.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A short write counts as a failure. The file is closed on return, so a command started afterwards
// finds the full contents.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// What /proc tells of a process: its state letter, parent and process group.
struct ProcessState
{
    char state = 0;
    pid_t parent = 0;
    pid_t group = 0;
};

bool readProcessState(pid_t pid, ProcessState &state)
{
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The line reads "pid (name) state parent group ...", and the name may itself hold blanks and
    // brackets, so the last ')' is the one that ends it. From "42 (a) b) S 7 42" the rest after
    // the bracket and its blank is "S 7 42": state S, parent 7, group 42.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // On a line that is too short, as for a missing one, the caller's state is left as it was.
    if (fields.size() < 3)
        return false;
    state.state = fields.at(0).isEmpty() ? 0 : fields.at(0).at(0);
    state.parent = pid_t(fields.at(1).toInt());
    state.group = pid_t(fields.at(2).toInt());
    return true;
}

// The processes of a process group.
QList<pid_t> groupMembers(pid_t group)
{
    // A snapshot: processes may start or end while /proc is read, and one that vanishes between
    // the listing and the reading is skipped.
    QList<pid_t> members;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool number = false;
        // Names such as "self" are no numbers and are passed over.
        const pid_t pid = pid_t(name.toInt(&number));
        ProcessState state;
        // Zombies are left out, since they no longer run anything.
        if (number && readProcessState(pid, state) && state.group == group && state.state != 'Z')
            members.append(pid);
    }
    return members;
}

// Alive: it exists and is no zombie. A zombie of this program is one it
// failed to reap.
bool isAlive(pid_t pid)
{
    ProcessState state;
    return readProcessState(pid, state) && state.state != 'Z';
}

// Counts by the name of the running program. A forked shell that has not yet become sleep still
// bears the shell's name and does not count. The name ends with a line feed, hence the trimming.
int sleepers(const QList<pid_t> &processes)
{
    int count = 0;
    for (pid_t pid : processes)
        count += readFile(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() == "sleep" ? 1 : 0;
    return count;
}

// The parent is checked because a grandchild whose own parent has died is handed to another
// process, and reaping it is then not this program's task.
bool isOwnZombie(pid_t pid)
{
    ProcessState state;
    return readProcessState(pid, state) && state.state == 'Z' && state.parent == getpid();
}

// One step runner (builder 1) over a plain log, in a solution with two
// projects, each with one file.
struct Runner
{
    // Members are set up in the order of their declaration and later ones use earlier ones: the
    // files need their projects, the idler needs the tree and the log, and the builder needs the
    // idler. Keep this order.
    BuildTree tree;
    ProjectElement *first = tree.project(QStringLiteral("p1"));
    ProjectElement *second = tree.project(QStringLiteral("p2"));
    ProjectElement *firstFile = tree.file(first, QStringLiteral("f.c"));
    ProjectElement *secondFile = tree.file(second, QStringLiteral("g.c"));
    PlainBuildLog log;
    StudioIdler idler;
    StudioBuilder builder;
    QTemporaryDir directory;

    explicit Runner(int flags = 0, bool quiet = false)
        : idler(&tree.system, &log, quiet), builder(1, &tree.system, &log, &idler, flags)
    {
        // Comes last, when the member initialisers have put both projects and their files into the
        // tree.
        tree.index();
    }

    QString path(const QString &name) const { return QDir(directory.path()).filePath(name); }

    // Runs the command to its end, in a step "Step" when asked; the exit
    // status, or -1000 when it ran on too long.
    int run(const QStringList &arguments, const QString &outputFile = QString(), bool inStep = true,
            const OutputRedirection &redirection = OutputRedirection())
    {
        // Without a step the output has no group to go to and lands at the top level of the log.
        if (inStep)
            builder.beginStep(firstFile, QStringLiteral("Step"), debug, 0);
        builder.runCommand(directory.path(), arguments, outputFile, redirection);
        int status = 0;
        // On a timeout the step is still closed, so the log stays readable for the failing test.
        const bool ended = finishCommand(builder, status);
        if (inStep)
            builder.endStep(firstFile, debug);
        // -1000 lies outside the range 0 to 255 of exit statuses, so no comparison with an
        // expected status can pass by accident.
        return ended ? status : -1000;
    }
};

// One step runner (builder 1) writing into the build log's model, with the
// parsers the factory makes.
struct ModelRunner
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p1"));
    ProjectElement *file = tree.file(project, QStringLiteral("f.c"));
    BuildLogModel log;
    StudioIdler idler;
    StudioBuilder builder;
    QTemporaryDir directory;

    // A null factory does not mean "no parser": parserReadiedForCommand() runs with it and finds
    // one. To go without, pass a factory that returns null, as builderWithoutParser() does.
    explicit ModelRunner(BuildLogModel::ParserFactory factory = nullptr)
        : idler(&tree.system, &log, true), builder(1, &tree.system, &log, &idler, 0)
    {
        log.setParserFactory(std::move(factory));
        tree.index();
    }

    // Runs the command to its end in a step; the step's entry stays open
    // for inspection until the runner goes.
    BuildLogEntry *run(const QStringList &arguments)
    {
        builder.beginStep(file, QStringLiteral("Step"), debug, 0);
        // Taken right after beginStep(), while the step is the newest entry at the top level. No
        // project group is opened here that could hold it instead.
        BuildLogEntry *step = log.topLevel().empty() ? nullptr : log.topLevel().back().get();
        builder.runCommand(directory.path(), arguments, QString());
        int status = 0;
        finishCommand(builder, status);
        builder.endStep(file, debug);
        return step;
    }

    // The text page's lines as "<text> @<url>:<line>".
    QStringList textLines() const
    {
        // A line without a location has an empty URL and line -1, so it ends in " @:-1".
        QStringList lines;
        for (int i = 0; i < log.textLines().count(); ++i) {
            const BuildLogTextLine &line = log.textLines().at(i);
            lines.append(line.text() + QStringLiteral(" @") + line.location().url() + QLatin1Char(':')
                         + QString::number(line.location().line()));
        }
        return lines;
    }
};

// The entries below an entry, depth first, as "<kind> <text>".
QStringList entryTexts(const BuildLogEntry *parent)
{
    // The number is the entry's severity, as in "4 shown" for an error. The parent is used
    // unchecked, while ModelRunner::run() can return null, so callers verify the step first.
    QStringList texts;
    for (const auto &child : parent->children()) {
        texts.append(QString::number(child->location().severity()) + QLatin1Char(' ') + child->messageText());
        texts.append(entryTexts(child.get()));
    }
    return texts;
}

// The stand-in parser that also leaves out lines starting with '#'.
class HashIgnoringParser : public GccLineDiagnosticParser
{
public:
    // Other lines are left to the base class, so they are still parsed as diagnostics.
    bool ignoreLine(const QString &line) override { return line.startsWith(QLatin1Char('#')); }
};

// Records what the build asks of the Project window, for one row whose
// element and state the test sets.
class RecordingRefreshHost : public BuildRefreshHost
{
public:
    QString configuration = QStringLiteral("Debug");
    ProjectElement *rowElement = nullptr;
    // Both read and written by the build: the test sets the old value, and setItemState() replaces
    // it.
    int state = 0;
    QStringList calls;

    QString buildConfiguration() const override { return configuration; }
    bool itemState(ProjectElement *element, int &answer) const override
    {
        // For another element the caller's answer stays untouched and false says that there is no
        // such row.
        if (element != rowElement)
            return false;
        answer = state;
        return true;
    }
    void setItemState(ProjectElement *, int newState) override { state = newState; }
    // Just the kind of request is recorded, so a test sees whether, how often and how urgently a
    // refresh was asked for, but not for which element.
    void scheduleRefresh(ProjectElement *) override { calls.append(QStringLiteral("background")); }
    void scheduleUrgentRefresh(ProjectElement *) override { calls.append(QStringLiteral("urgent")); }
};

} // namespace

// The tests start ordinary programs such as sh, printf, sleep and true, found through PATH, and
// read /proc to see what became of them. Each test sets up its own tree, log and builders.
class TestStepRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainLogTree();
    void idleLine_data();
    void idleLine();
    void commandEcho_data();
    void commandEcho();
    void deleteFile_data();
    void deleteFile();
    void builtinCommandRunsInstallationProgram();
    void missingOutputDirectoryIsCreated();
    void exitStatusAndOutputFile_data();
    void exitStatusAndOutputFile();
    void programThatCannotStart();
    void directoryCannotBeCreated();
    void decodedLines_data();
    void decodedLines();
    void stepCaptions_data();
    void stepCaptions();
    void stepDoneWithoutOpenGroup();
    void endProjectOfDescendant();
    void argumentsAreNeverRedirections_data();
    void argumentsAreNeverRedirections();
    void childInheritsNoOtherPipes();
    void terminateEndsChildThatIgnoresHangUp();
    void terminateTellsFailedFromStopped_data();
    void terminateTellsFailedFromStopped();
    void fourBuildersOverlap();
    void stoppedBuildLeavesNoProcess();
    void templateRedirections_data();
    void templateRedirections();
    void parserReadiedForCommand_data();
    void parserReadiedForCommand();
    void ignoredLineLeavesNoTrace();
    void builderWithoutParser();
    void toolBuilderRunsSynchronouslyWithErrorsOnly();
    void projectWindowBuilderRunsNothing();
    void refreshBuiltElement_data();
    void refreshBuiltElement();
};

// The plain log itself: groups under the current group or under a given
// parent, "Idle" never a message, a finished entry not terminated, badges
// counting children, the tree written as indented text.
void TestStepRunner::plainLogTree()
{
    PlainBuildLog log;
    log.beginGroup(QStringLiteral("Build"));
    // A null parent puts the group at the top level although "Build" is open, and the new group
    // does not become the current one.
    BuildLogEntry *side = log.beginGroup(nullptr, QStringLiteral("Side"), 0, 2);
    QCOMPARE(PlainBuildLog::entry(log.currentGroup())->text, QStringLiteral("Build"));
    // No entry is made for the word; the caller gets back the group it was sent to.
    QCOMPARE(log.addMessage(2, side, QStringLiteral("Idle"), 0), side);
    log.addMessage(2, side, QStringLiteral("careful"), BuildLogFlag::Warning);
    // Goes to the current group, which is still "Build", and so appears there and not below
    // "Side".
    log.addError(QStringLiteral("bad"));
    // The %1 is filled with the number of children. The warning is the only one, as "Idle" added
    // none, so the badge reads "1 lines".
    log.endGroup(side, QStringLiteral("Done"), QStringLiteral("%1 lines"));
    // Comes too late to have an effect, since endGroup() has already finished the entry.
    log.terminateItem(side);
    log.endGroup();
    log.addMessage(QStringLiteral("after"));
    QCOMPARE(PlainBuildLog::entry(side)->badge, QStringLiteral("1 lines"));
    QVERIFY(!PlainBuildLog::entry(side)->terminated);
    QString text;
    QTextStream stream(&text);
    log.write(stream);
    // The stream buffers its text, so without the flush the string could still be incomplete.
    stream.flush();
    // Each level is indented by two blanks. The number in square brackets stands before entries
    // logged with a builder number, here 2, and is missing for the others.
    QCOMPARE(text, QStringLiteral("Build\n  error: bad\n[2] Side -> Done\n  [2] warning: careful\nafter\n"));
}

void TestStepRunner::idleLine_data()
{
    QTest::addColumn<bool>("inStep");
    QTest::addColumn<QByteArray>("printed");
    QTest::addColumn<QStringList>("lines");
    // The doubled backslash leaves \n for printf, which turns it into a line end. Two of the three
    // lines are "Idle": they raise the count in the caption to 2 frames, and only x remains as
    // output.
    QTest::newRow("step open") << true << QByteArray("Idle\\nx\\nIdle\\n")
                               << QStringList{"[1] Step (2 frames)", "  [1] out: x"};
    // With no step open there is nothing to count frames on, so "Idle" is kept as an ordinary
    // line.
    QTest::newRow("no step") << false << QByteArray("Idle\\nx\\n")
                             << QStringList{"[1] out: Idle", "[1] out: x"};
    // The word has to match exactly: a small first letter or a blank at the end makes it output.
    QTest::newRow("other spellings are output") << true << QByteArray("idle\\nIdle \\n")
                                                << QStringList{"[1] Step", "  [1] out: idle", "  [1] out: Idle "};
}

void TestStepRunner::idleLine()
{
    QFETCH(bool, inStep);
    QFETCH(QByteArray, printed);
    QFETCH(QStringList, lines);
    Runner runner;
    QCOMPARE(runner.run({QStringLiteral("printf"), QString::fromLatin1(printed)}, QString(), inStep), 0);
    QCOMPARE(runner.log.lines(), lines);
}

void TestStepRunner::commandEcho_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("output");
    const QString format = QStringLiteral("%s\\n");
    // printf repeats its format for each further argument. The lines "a b" and "c" therefore show
    // that the blank did not split the argument, while the echo puts it in quotes.
    QTest::newRow("space quoted") << int(BuildFlag::ShowCommandLines)
                                  << QStringList{"printf", format, "a b", "c"}
                                  << QStringList{"30100400 printf %s\\n \"a b\" c"} << QStringList{"a b", "c"};
    // A tab alone brings no quotes; the echo shows it as it is.
    QTest::newRow("tab not quoted") << int(BuildFlag::ShowCommandLines) << QStringList{"printf", format, "c\td"}
                                    << QStringList{"30100400 printf %s\\n c\td"} << QStringList{"c\td"};
    QTest::newRow("nothing without the flag") << 0 << QStringList{"printf", format, "a b"} << QStringList{}
                                              << QStringList{"a b"};
}

// Echoed quotes only show where an argument ends: the program gets it whole.
void TestStepRunner::commandEcho()
{
    QFETCH(int, flags);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, output);
    Runner runner(flags);
    QCOMPARE(runner.run(arguments), 0);
    QCOMPARE(logMessages(runner.log), messages);
    QCOMPARE(outputLines(runner.log), output);
    // The log records the command even when the flag for the echo is not set, with the arguments
    // as given and without the quotes of the echo.
    QCOMPARE(runner.log.commands().size(), 1);
    QCOMPARE(runner.log.commands().first().arguments, arguments);
}

void TestStepRunner::deleteFile_data()
{
    QTest::addColumn<QString>("made"); // "file", "directory" or "nothing" at the path
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QStringList>("messages"); // %1 stands for the path
    QTest::addColumn<bool>("failed");
    const int show = BuildFlag::ShowCommandLines;
    // Outside a step and a group, each row is finished as it comes (0x800000).
    QTest::newRow("file echoed in quotes") << "file" << show << true << QStringList{"30900400 rm \"%1\""} << false;
    QTest::newRow("no echo without the flag") << "file" << 0 << false << QStringList{} << false;
    QTest::newRow("missing, quiet") << "nothing" << 0 << true << QStringList{} << false;
    // No message is written, yet the build counts as failed: the quiet flag decides about the
    // failure.
    QTest::newRow("missing, not quiet") << "nothing" << 0 << false << QStringList{} << true;
    // The quiet flag does not hold back the message about something that stays behind; it just
    // keeps the build from failing.
    QTest::newRow("directory in the way, quiet")
        << "directory" << 0 << true << QStringList{"10800003 cannot delete %1"} << false;
    // The echo comes before the attempt, so it stands in the log even when the deletion fails.
    QTest::newRow("directory in the way, not quiet")
        << "directory" << show << false << QStringList{"30900400 rm \"%1\"", "10800003 cannot delete %1"} << true;
}

// A file that stays behind is reported; a missing one is not.
void TestStepRunner::deleteFile()
{
    QFETCH(QString, made);
    QFETCH(int, flags);
    QFETCH(bool, quiet);
    QFETCH(QStringList, messages);
    QFETCH(bool, failed);
    Runner runner(flags);
    // The blank in the name is what makes the echo need its quotes.
    const QString path = runner.path(QStringLiteral("out put.o"));
    if (made == QLatin1String("file"))
        QVERIFY(writeFile(path, "x"));
    else if (made == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(path));
    runner.builder.deleteFile(path, quiet);
    // The row's messages are a copy local to this run, so filling in the path does not change the
    // data of other rows.
    for (QString &message : messages)
        message = message.arg(path);
    QCOMPARE(logMessages(runner.log), messages);
    QCOMPARE(runner.tree.system.isBuildFailed(), failed);
    // After the call just the directory may still be there: the file is gone, and "nothing" was
    // not created.
    QCOMPARE(QFileInfo::exists(path), made == QLatin1String("directory"));
}

// With an empty PATH only the installation's own copy program can run.
void TestStepRunner::builtinCommandRunsInstallationProgram()
{
    InstallationTree installation;
    QVERIFY(installation.isValid());
    Runner runner(BuildFlag::ShowCommandLines);
    const QByteArray path = qgetenv("PATH");
    // A failing QVERIFY or QCOMPARE returns from the function at once. The guard restores PATH in
    // that case too; otherwise the tests after this one would not find their programs.
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
    // Names a directory that is not created, so the search through PATH finds nothing.
    qputenv("PATH", QFile::encodeName(runner.path(QStringLiteral("empty"))));

    const QString source = runner.path(QStringLiteral("a.txt"));
    const QString copy = runner.path(QStringLiteral("b.txt"));
    QVERIFY(writeFile(source, "data"));
    QCOMPARE(runner.run({QStringLiteral("cp"), source, copy}), 0);
    QCOMPARE(readFile(copy), QByteArray("data"));
    QCOMPARE(logMessages(runner.log), QStringList{QStringLiteral("30100400 cp ") + source + QLatin1Char(' ') + copy});
    // The log keeps the command as it was written, not the path of the program that really ran.
    QCOMPARE(runner.log.commands().first().arguments.first(), QStringLiteral("cp"));

    // Another program is not found there.
    QVERIFY(runner.run({QStringLiteral("printf"), QStringLiteral("x")}) != 0);
}

void TestStepRunner::missingOutputDirectoryIsCreated()
{
    Runner runner;
    // Three levels are missing. The command writes nothing itself, so the directories can come
    // only from the runner.
    const QString output = runner.path(QStringLiteral("a/b/c/out.o"));
    QCOMPARE(runner.run({QStringLiteral("true")}, output), 0);
    QVERIFY(QFileInfo(runner.path(QStringLiteral("a/b/c"))).isDir());
}

void TestStepRunner::exitStatusAndOutputFile_data()
{
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<bool>("kept");
    QTest::newRow("success keeps it") << 0 << true;
    QTest::newRow("failure removes it") << 1 << false;
}

// A failed command's output, even a complete one, is never taken as up to date.
void TestStepRunner::exitStatusAndOutputFile()
{
    QFETCH(int, exitStatus);
    QFETCH(bool, kept);
    Runner runner;
    const QString output = runner.path(QStringLiteral("out.o"));
    // The relative name out.o means the same file as the path above, because the command runs in
    // the runner's directory. With exit 1 the file is written in full first, and its removal is
    // then the runner's work.
    const QString script = QStringLiteral("printf x > out.o; exit %1").arg(exitStatus);
    QCOMPARE(runner.run({QStringLiteral("sh"), QStringLiteral("-c"), script}, output), exitStatus);
    QCOMPARE(QFileInfo::exists(output), kept);
    // The step is marked as terminated exactly when the output was thrown away.
    QCOMPARE(firstGroup(runner.log)->terminated, !kept);
    QVERIFY(!runner.tree.system.isBuildFailed()); // the build slot judges the status
}

void TestStepRunner::programThatCannotStart()
{
    Runner runner;
    const QString output = runner.path(QStringLiteral("stale.o"));
    // An output left from an earlier run. It has to go although the program did not start, or it
    // could pass for the result of this step.
    QVERIFY(writeFile(output, "old"));
    const QString program = QStringLiteral("no-such-program-of-the-step-runner");
    QVERIFY(runner.run({program, QStringLiteral("x")}, output) != 0);
    QVERIFY(logMessages(runner.log).contains(QStringLiteral("10800004 Error starting process ") + program));
    // Unlike a nonzero exit status, which leaves this flag alone, a failed start marks the build
    // as failed from within the runner.
    QVERIFY(runner.tree.system.isBuildFailed());
    QVERIFY(firstGroup(runner.log)->terminated);
    QVERIFY(!QFileInfo::exists(output));
}

void TestStepRunner::directoryCannotBeCreated()
{
    Runner runner;
    // A plain file where a directory is needed makes the creation fail for any user, which missing
    // permissions would not do for root.
    QVERIFY(writeFile(runner.path(QStringLiteral("blocker")), "a file"));
    const QString directory = runner.path(QStringLiteral("blocker/sub"));
    runner.builder.beginStep(runner.firstFile, QStringLiteral("Step"), debug, 0);
    runner.builder.runCommand(runner.directory.path(), {QStringLiteral("true")}, directory + QStringLiteral("/out.o"));
    QCOMPARE(logMessages(runner.log), QStringList{QStringLiteral("10800004 Error creating directory ") + directory});
    QVERIFY(runner.tree.system.isBuildFailed());
    // The error comes before the start: no command is recorded and none runs, so there is nothing
    // to wait for.
    QVERIFY(runner.log.commands().isEmpty());
    QVERIFY(!runner.builder.isRunning());
}

void TestStepRunner::decodedLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("output");
    // The octal escapes are UTF-8 bytes: \303\274 is ü, \303\237 is ß and \342\202\254 is €. The
    // last line has no line end and still has to arrive.
    QTest::newRow("UTF-8 output") << QStringList{"printf", "gr\\303\\274\\303\\237e\\n\\342\\202\\254"}
                                  << QStringList{"grüße", "€"};
    // The carriage return goes with the line end, while the empty line between b and c is kept.
    QTest::newRow("CR LF line ends") << QStringList{"printf", "a\\r\\nb\\r\\n\\r\\nc"}
                                     << QStringList{"a", "b", "", "c"};
    // Checks both directions: the argument is encoded for the child, and its output is decoded
    // again.
    QTest::newRow("UTF-8 argument") << QStringList{"printf", "%s\\n", "Ünïcödé ✓"} << QStringList{"Ünïcödé ✓"};
}

void TestStepRunner::decodedLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, output);
    Runner runner;
    QCOMPARE(runner.run(arguments), 0);
    QCOMPARE(outputLines(runner.log), output);
}

void TestStepRunner::stepCaptions_data()
{
    QTest::addColumn<bool>("twoProjects");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QString>("caption");
    const QString plain = QStringLiteral("Compiling 'f.c'");
    // The project and the configuration are added to the caption once a second project is open;
    // with a single one they would say nothing new.
    QTest::newRow("two projects") << true << false
                                  << QStringLiteral("Compiling 'f.c' from project 'p1' in configuration 'Debug'");
    QTest::newRow("one project") << false << false << plain;
    // A quiet idler keeps the short caption even with two projects open.
    QTest::newRow("two projects, information hidden") << true << true << plain;
}

void TestStepRunner::stepCaptions()
{
    QFETCH(bool, twoProjects);
    QFETCH(bool, quiet);
    QFETCH(QString, caption);
    Runner runner(0, quiet);
    runner.idler.beginProject(runner.first, QStringLiteral("P1"), debug, 1);
    // Opened before the step begins, since the caption is made in beginStep().
    if (twoProjects)
        runner.idler.beginProject(runner.second, QStringLiteral("P2"), debug, 1);
    runner.builder.beginStep(runner.firstFile, QStringLiteral("Compiling 'f.c'"), debug, 0);
    runner.builder.endStep(runner.firstFile, debug);
    // The step opens in the group of the file's project.
    const QStringList lines = runner.log.lines();
    // The count is still 0 of 1 after the step has ended: endStep() does not count, stepDone()
    // does.
    QCOMPARE(lines.value(0), QStringLiteral("P1 (0/1 steps)"));
    QCOMPARE(lines.value(1), QStringLiteral("  [1] ") + caption);
}

void TestStepRunner::stepDoneWithoutOpenGroup()
{
    Runner runner;
    runner.idler.setTotalSteps(3);
    runner.idler.beginProject(runner.first, QStringLiteral("P1"), debug, 2);
    runner.idler.stepDone(runner.firstFile, debug);
    QCOMPARE(runner.log.progressDone(), 1);
    // The build's own count goes on to 2 of 3, while the caption of P1 stays at 1 of 2. A missing
    // group must not lose the step for the total.
    runner.idler.stepDone(runner.secondFile, debug); // no group of p2 is open
    QCOMPARE(runner.log.progressDone(), 2);
    QCOMPARE(runner.log.progressTotal(), 3);
    QCOMPARE(runner.idler.doneSteps(), 2);
    QCOMPARE(runner.log.lines(), QStringList{QStringLiteral("P1 (1/2 steps)")});
}

// The group found through an ancestor is closed, but its record stays for
// the ancestor's own end.
void TestStepRunner::endProjectOfDescendant()
{
    Runner runner;
    runner.idler.beginProject(runner.first, QStringLiteral("P1"), debug, 1);
    BuildLogEntry *group = runner.idler.findGroup(runner.first, debug);
    QVERIFY(group);
    // Called with the file, for which no group was opened; the group of p1 is found on the way up
    // and closed.
    runner.idler.endProject(runner.firstFile, debug);
    QVERIFY(PlainBuildLog::entry(group)->finished);
    // Still found, though already finished, so the project's own endProject() has something to
    // remove.
    QCOMPARE(runner.idler.findGroup(runner.first, debug), group);
    runner.idler.endProject(runner.first, debug);
    QCOMPARE(runner.idler.findGroup(runner.first, debug), nullptr);
    // Both calls report a built element, each the one it was called with and not the owner of the
    // group.
    QCOMPARE(runner.log.builtElements(), (QStringList{"f.c [Debug]", "p1 [Debug]"}));
}

void TestStepRunner::argumentsAreNeverRedirections_data()
{
    QTest::addColumn<QString>("word");
    // The word serves as the row's name too, so a failure shows which spelling broke.
    for (const char *word : {">x", "2>y", "&>z", "1>>w", ">"})
        QTest::newRow(word) << QString::fromLatin1(word);
}

// A word that only looks like a redirection is an argument like any other.
void TestStepRunner::argumentsAreNeverRedirections()
{
    QFETCH(QString, word);
    Runner runner;
    QCOMPARE(runner.run({QStringLiteral("printf"), QStringLiteral("%s\\n"), word, QStringLiteral("after")}), 0);
    QCOMPARE(outputLines(runner.log), (QStringList{word, QStringLiteral("after")}));
    // An empty directory proves that no file x, y, z or w was made on the way.
    QCOMPARE(QDir(runner.directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A child's descriptors are the same whether or not another slot's child
// runs: it holds none of that slot's pipes.
void TestStepRunner::childInheritsNoOtherPipes()
{
    // $$ is the shell's own process number, so the loop prints the target of each descriptor the
    // shell holds, one per line. The closing true gives status 0 even when a descriptor has gone
    // before readlink looks at it.
    const QStringList listing{QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("for f in /proc/$$/fd/*; do readlink $f; done; true")};
    Runner alone;
    QCOMPARE(alone.run(listing), 0);
    // Measured and not written as a fixed number, since the test program's own surroundings may
    // hand further descriptors down. At least the three standard ones must be there.
    const qsizetype baseline = outputLines(alone.log).size();
    QVERIFY(baseline >= 3);

    Runner runner;
    StudioBuilder other(2, &runner.tree.system, &runner.log, &runner.idler, 0);
    // Sleeps longer than the listing takes, so its pipes are open meanwhile, and it prints nothing
    // that would add to the lines counted below.
    other.runCommand(runner.directory.path(), {QStringLiteral("sleep"), QStringLiteral("10")}, QString());
    QVERIFY(other.isRunning());
    QCOMPARE(runner.run(listing), 0);
    // Each pipe end inherited from the other slot would add a line.
    QCOMPARE(outputLines(runner.log).size(), baseline);
    // Ends the sleep now, so that the test does not wait for it or leave it running.
    other.terminate();
    QVERIFY(!other.isRunning());
}

// A child that ignores the hang-up signal is killed after the grace period.
void TestStepRunner::terminateEndsChildThatIgnoresHangUp()
{
    Runner runner;
    const QString output = runner.path(QStringLiteral("partial.o"));
    runner.builder.beginStep(runner.firstFile, QStringLiteral("Step"), debug, 0);
    // The shell ignores the signal from its first command on, and ignored signals stay ignored in
    // the programs it starts, so both sleeps ignore it as well.
    runner.builder.runCommand(runner.directory.path(),
                              {QStringLiteral("sh"), QStringLiteral("-c"),
                               QStringLiteral("trap '' HUP; printf x > partial.o; sleep 60 & sleep 60")},
                              output);
    // Two members mean that the background sleep has been started. The trap and the partial file
    // come earlier in the script, so both are in place before the builder is told to stop.
    QTRY_VERIFY_WITH_TIMEOUT(groupMembers(runner.builder.processId()).size() >= 2, 10000);
    // Taken before terminate(), while the command's process number, which is also the number of
    // its group, can still be asked for.
    const QList<pid_t> members = groupMembers(runner.builder.processId());
    runner.builder.terminate();
    QVERIFY(!runner.builder.isRunning());
    QVERIFY(firstGroup(runner.log)->terminated);
    QVERIFY(!QFileInfo::exists(output));
    for (pid_t pid : members) {
        // Processes other than the shell are reaped elsewhere, which may take a moment after the
        // kill.
        QTRY_VERIFY_WITH_TIMEOUT(!isAlive(pid), 5000);
        QVERIFY(!isOwnZombie(pid));
    }
}

void TestStepRunner::terminateTellsFailedFromStopped_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("status");
    // The command ended with an error before the build stopped, unseen by
    // its slot: the step failed.
    QTest::newRow("ended with an error") << QString() << QStringLiteral("exit 3") << QStringLiteral("Failed");
    // Ended by the stop itself, so it is no failure of the command.
    QTest::newRow("still running") << QString() << QStringLiteral("sleep 60") << QStringLiteral("Terminated");
    QTest::newRow("ended well") << QString() << QStringLiteral("exit 0") << QStringLiteral("Terminated");
    // A failed command of an earlier step says nothing of this one, which
    // started none.
    QTest::newRow("earlier step failed") << QStringLiteral("exit 3") << QString() << QStringLiteral("Terminated");
}

// The build stopped while a step was open: the step reads "Failed" when its
// command had failed by then, else "Terminated".
void TestStepRunner::terminateTellsFailedFromStopped()
{
    QFETCH(QString, earlier);
    QFETCH(QString, script);
    QFETCH(QString, status);
    ModelRunner runner;
    // Runs a failing command to its end in a step of its own, which leaves its status behind in
    // the builder.
    if (!earlier.isEmpty())
        runner.run({QStringLiteral("sh"), QStringLiteral("-c"), earlier});
    runner.builder.beginStep(runner.file, QStringLiteral("Stopped"), debug, 0);
    // The newest entry at the top level is the step just opened; one from an earlier command
    // stands before it.
    BuildLogEntry *step = runner.log.topLevel().back().get();
    if (!script.isEmpty()) {
        runner.builder.runCommand(runner.directory.path(), {QStringLiteral("sh"), QStringLiteral("-c"), script},
                                  QString());
        // A command that ends at once has ended (unreaped) within a moment.
        if (!script.startsWith(QLatin1String("sleep")))
            QThread::msleep(200);
    }
    // No wait for the command comes before this call, so terminate() itself has to find out
    // whether it had already failed.
    runner.builder.terminate();
    QVERIFY(!runner.builder.isRunning());
    QCOMPARE(step->statusText(), status);
}

// Four slots run their commands at once: every command starts before any
// of them ends.
void TestStepRunner::fourBuildersOverlap()
{
    QTemporaryDir directory;
    BuildTree tree;
    // The commands run here, so the relative names in the scripts land where they are read back
    // below.
    tree.system.workingDirectory = directory.path();
    ProjectElement *project = tree.project(QStringLiteral("P"));
    for (int i = 1; i <= 4; ++i) {
        ProjectElement *file = tree.file(project, QStringLiteral("f%1.c").arg(i));
        // Both %1 become the file's number, while %s and %N are no place markers for arg() and
        // reach date unchanged. The sleep is the time within which the other three commands have
        // to start.
        const QString script = QStringLiteral("date +%s.%N > %1.start; sleep 0.3; date +%s.%N > %1.end").arg(i);
        tree.system.commands[file] = {{QStringLiteral("sh"), QStringLiteral("-c"), script}};
    }
    // The project's own step comes on top of the four files, which makes the 5 steps counted at
    // the end.
    tree.system.commands[project] = {{QStringLiteral("true")}};
    tree.index();
    PlainBuildLog log;
    StudioIdler idler(&tree.system, &log, false);
    // The vector owns the builders and the array just points to them. Both are declared after the
    // log and the idler, so the builders go first.
    std::vector<std::unique_ptr<StudioBuilder>> builders;
    Builder *slots[4];
    for (int i = 0; i < 4; ++i) {
        builders.push_back(std::make_unique<StudioBuilder>(i + 1, &tree.system, &log, &idler, 0));
        slots[i] = builders.back().get();
    }
    // The result is 1 for a build that succeeded; other tests here get 2 for a failed and 3 for a
    // cancelled one.
    QCOMPARE(tree.system.build(project, debug, 4, slots, &idler, 0, true, false), 1);

    double lastStart = 0;
    // Larger than any real time, so the first end read replaces it.
    double firstEnd = 1e300;
    QSet<int> slotsUsed;
    for (int i = 1; i <= 4; ++i) {
        bool ok = false;
        const double start = readFile(directory.filePath(QStringLiteral("%1.start").arg(i))).trimmed().toDouble(&ok);
        QVERIFY(ok);
        const double end = readFile(directory.filePath(QStringLiteral("%1.end").arg(i))).trimmed().toDouble(&ok);
        QVERIFY(ok);
        lastStart = std::max(lastStart, start);
        firstEnd = std::min(firstEnd, end);
    }
    // If the last start lies before the first end, there was a moment when all four ran. With
    // starts up to 0.05 and ends from 0.30 on this holds; one after the other, the last would
    // start near 0.9, long after the first end.
    QVERIFY2(lastStart < firstEnd, qPrintable(QStringLiteral("last start %1, first end %2")
                                                  .arg(lastStart, 0, 'f', 6)
                                                  .arg(firstEnd, 0, 'f', 6)));
    for (const PlainBuildLog::Command &command : log.commands())
        slotsUsed.insert(command.builderNumber);
    // The overlap alone would not show who ran what; the builder numbers in the log must also be
    // four different ones.
    QCOMPARE(slotsUsed.size(), 4);
    QCOMPARE(log.progressDone(), 5);
}

// Stopping a build ends the command's whole process group: nothing it
// started lives on, and nothing is left unreaped.
void TestStepRunner::stoppedBuildLeavesNoProcess()
{
    QTemporaryDir directory;
    BuildTree tree;
    tree.system.workingDirectory = directory.path();
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *file = tree.file(project, QStringLiteral("a.c"));
    // Two sleeps, one in the background, so that ending the shell alone would leave a process
    // behind.
    tree.system.commands[file] = {{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("sleep 60 & sleep 60")}};
    tree.index();
    PlainBuildLog log;
    StudioIdler idler(&tree.system, &log, false);
    StudioBuilder builder(1, &tree.system, &log, &idler, 0);
    Builder *slots[1] = {&builder};
    // Started and then driven by hand, unlike build(), so that the test can look at the processes
    // while the build is under way.
    tree.system.beginBuild(project, debug, 1, slots, &idler, 0, true, false);
    int result = -1;
    QElapsedTimer timer;
    timer.start();
    QList<pid_t> members;
    // Until both sleeps run (the shell may have become the second itself).
    while (sleepers(members) < 2 && !timer.hasExpired(10000)) {
        // True as long as the build goes on. If it ended here, the sleeps would not have lasted
        // and the test could not go on.
        QVERIFY(tree.system.stepBuild(result));
        idler.idle();
        // Between the start of the build and the start of the command there is no process to ask
        // about.
        if (builder.isRunning())
            members = groupMembers(builder.processId());
    }
    // Also catches the loop ending by its ten-second limit.
    QCOMPARE(sleepers(members), 2);
    // The build is not over with this call; stepBuild() has to be called until it returns false.
    tree.system.cancelBuild();
    while (tree.system.stepBuild(result)) {
    }
    QCOMPARE(result, 3);
    QVERIFY(!builder.isRunning());
    for (pid_t pid : members) {
        QTRY_VERIFY_WITH_TIMEOUT(!isAlive(pid), 5000);
        QVERIFY(!isOwnZombie(pid));
    }
}

void TestStepRunner::templateRedirections_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("macros");
    QTest::addColumn<QByteArray>("existing"); // out.txt before the build; empty for none
    QTest::addColumn<QByteArray>("written");  // out.txt afterwards
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<int>("result");
    const QByteArray none = "<missing>";
    // The output goes to the file and so does not appear in the log.
    QTest::newRow(">") << "printf %s\\n a > out.txt" << "" << QByteArray() << QByteArray("a\n") << QStringList{}
                       << 1;
    QTest::newRow(">> appends") << "printf %s\\n b >> out.txt" << "" << QByteArray("old\n")
                                << QByteArray("old\nb\n") << QStringList{} << 1;
    // The >&2 within the quotes belongs to the inner shell; the 2>&1 outside is the template's.
    // With both streams in the file, it holds "oe" and the log gets nothing.
    QTest::newRow("2>&1 joins") << "sh -c \"printf o; printf e >&2\" > out.txt 2>&1" << "" << QByteArray()
                                << QByteArray("oe") << QStringList{} << 1;
    // The macro Odd has the value ">x". It is expanded after the redirections were taken from the
    // template, so printf prints it.
    QTest::newRow("macro value stays an argument") << "printf %s\\n $(Odd)" << "Odd=>x" << QByteArray() << none
                                                   << QStringList{">x"} << 1;
    // Found before the start: the build fails and no command is recorded.
    QTest::newRow("> naming no file fails") << "printf a >" << "" << QByteArray() << none << QStringList{} << 2;
}

// Redirections come from the words of a command template, never from what a
// macro expands to.
void TestStepRunner::templateRedirections()
{
    QFETCH(QString, command);
    QFETCH(QString, macros);
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, output);
    QFETCH(int, result);
    QTemporaryDir directory;
    BuildTree tree;
    tree.system.workingDirectory = directory.path();
    ProjectElement *project = tree.project(QStringLiteral("P"));
    // Set in Common while the build runs in Debug, so the command has to be found by way of the
    // common settings.
    tree.set(project, common, QStringLiteral("pre_build_command"), command);
    tree.set(project, common, QStringLiteral("pre_build_command_wd"), directory.path());
    tree.set(project, common, QStringLiteral("macros"), macros);
    // Gives the project a step of its own that succeeds, so the result depends on the command
    // before it.
    tree.system.commands[project] = {{QStringLiteral("true")}};
    tree.index();
    const QString out = directory.filePath(QStringLiteral("out.txt"));
    // An empty value means no file at all, so a row cannot ask for an existing but empty one.
    if (!existing.isEmpty())
        QVERIFY(writeFile(out, existing));
    PlainBuildLog log;
    StudioIdler idler(&tree.system, &log, false);
    StudioBuilder builder(1, &tree.system, &log, &idler, 0);
    Builder *slots[1] = {&builder};
    QCOMPARE(tree.system.build(project, debug, 1, slots, &idler, BuildFlag::NoRecurse, true, false), result);
    // When no file was written this reads "<missing>", the value of "none" in the rows.
    QCOMPARE(readFile(out), written);
    QCOMPARE(outputLines(log), output);
    // Would be there if the macro's ">x" had been taken as a redirection.
    QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("x"))));
    if (result == 2) {
        QVERIFY(logMessages(log).contains(QStringLiteral("10800004 redirection '>' names no file")));
        QCOMPARE(log.commands().size(), 0);
    }
}

QTEST_GUILESS_MAIN(TestStepRunner)
// Before each command the slot's parser learns the working directory and
// the program's base name, which classifies the tool.
void TestStepRunner::parserReadiedForCommand_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("toolName");
    QTest::addColumn<int>("toolKind");
    // The directories are cut off: "/opt/x/arm-none-eabi-gcc" becomes "arm-none-eabi-gcc", and the
    // kind follows from that name.
    QTest::newRow("cross compiler driver") << "/opt/x/arm-none-eabi-gcc" << "arm-none-eabi-gcc" << 4;
    QTest::newRow("compiler proper") << "/usr/lib/gcc/x/cc1" << "cc1" << 1;
    QTest::newRow("other compiler") << "clang++" << "clang++" << 0;
}

void TestStepRunner::parserReadiedForCommand()
{
    QFETCH(QString, program);
    ModelRunner runner;
    // The outcome is not looked at, so these programs need not be installed: the parser is made
    // ready even when the start fails.
    runner.run({program, QStringLiteral("-c"), QStringLiteral("f.c")});
    DiagnosticParser *parser = runner.log.builderParser(1);
    QVERIFY(parser);
    QCOMPARE(parser->directory(), runner.directory.path());
    // QTEST compares with the column of that name directly, which is why just the program is
    // fetched above.
    QTEST(parser->toolName(), "toolName");
    QTEST(int(parser->toolKind()), "toolKind");
}

// A line the parser ignores reaches neither the text page nor the tree.
void TestStepRunner::ignoredLineLeavesNoTrace()
{
    ModelRunner runner([] { return std::make_unique<HashIgnoringParser>(); });
    // Both lines have the form of an error, so the first one is missing from the results only
    // because of its '#'.
    BuildLogEntry *step = runner.run(
        {QStringLiteral("printf"), QStringLiteral("#a.c:1: error: hidden\\na.c:2: error: shown\\n")});
    QVERIFY(step);
    QCOMPARE(runner.textLines(), (QStringList{QStringLiteral("1> Step\x1b[0m @:-1"),
                                              QStringLiteral("1> a.c:2: error: shown\x1b[0m @") + runner.directory.path()
                                                  + QStringLiteral("/a.c:2")}));
    // The entry holds the message alone; the file, the line and the word "error" have been split
    // off.
    QCOMPARE(entryTexts(step), QStringList{QStringLiteral("4 shown")});
}

// Without a parser every line is plain output without a location, and
// nothing enters the tree.
void TestStepRunner::builderWithoutParser()
{
    ModelRunner runner([] { return std::unique_ptr<DiagnosticParser>(); });
    // The first line would become an error entry with a parser. Here it stays plain text at line
    // -1.
    BuildLogEntry *step = runner.run({QStringLiteral("printf"), QStringLiteral("a.c:2: error: x\\n{}\\n")});
    QVERIFY(step);
    QVERIFY(!runner.log.builderParser(1));
    QCOMPARE(runner.textLines(),
             (QStringList{QStringLiteral("1> Step\x1b[0m @:-1"), QStringLiteral("1> a.c:2: error: x\x1b[0m @:-1"),
                          QStringLiteral("1> {}\x1b[0m @:-1")}));
    QVERIFY(entryTexts(step).isEmpty());
}

// The Tools menu's builder: each command has ended when runCommand
// returns, its output under the step's group; of the step generator's
// reports only errors reach the log.
void TestStepRunner::toolBuilderRunsSynchronouslyWithErrorsOnly()
{
    QTemporaryDir directory;
    PlainBuildLog log;
    QObject tool;
    ToolStudioBuilder builder(&tool, &log);
    QCOMPARE(builder.tool(), &tool);
    // A null element is allowed here, since a tool's step belongs to no project.
    builder.beginStep(nullptr, QStringLiteral("Tool step"), debug, 0);
    builder.warning(QStringLiteral("dropped warning"));
    builder.note(QStringLiteral("dropped note"));
    builder.message(QStringLiteral("dropped message"));
    builder.outOfDateReason(QStringLiteral("dropped reason"));
    // The pause shows a return that comes too early: the file is written last, so it would not be
    // there yet when checked below.
    builder.runCommand(directory.path(), {QStringLiteral("sh"), QStringLiteral("-c"),
                                          QStringLiteral("sleep 0.2; echo done; echo late > late.txt")},
                       QString());
    // Ended already: its output is in the log and its file written.
    QCOMPARE(builder.lastExitStatus(), 0);
    QVERIFY(QFile::exists(directory.filePath(QStringLiteral("late.txt"))));
    int status = -5;
    // True at once, so callers that poll as they do with other builders go on without a wait.
    QVERIFY(builder.waitForCommand(nullptr, debug, status));
    builder.error(QStringLiteral("kept error"));
    builder.endStep(nullptr, debug);
    // Stands at the top level in the result, which shows that endStep() closed the group.
    log.addMessage(QStringLiteral("after"));
    QCOMPARE(log.lines(), (QStringList{QStringLiteral("Tool step"), QStringLiteral("  out: done"),
                                       QStringLiteral("  error: kept error"), QStringLiteral("after")}));
}

// The Project window's builder forwards groups, errors and warnings and
// runs, writes and deletes nothing.
void TestStepRunner::projectWindowBuilderRunsNothing()
{
    QTemporaryDir directory;
    const QString kept = directory.filePath(QStringLiteral("kept.txt"));
    QVERIFY(writeFile(kept, "x"));
    PlainBuildLog log;
    ProjectWindowBuilder builder(&log);
    builder.beginStep(nullptr, QStringLiteral("Order"), debug, 0);
    builder.warning(QStringLiteral("w"));
    builder.note(QStringLiteral("dropped note"));
    builder.message(QStringLiteral("dropped message"));
    // Would make a file if it ran; the test looks for it at the end.
    builder.runCommand(directory.path(), {QStringLiteral("touch"), QStringLiteral("made.txt")}, QString());
    int status = -5;
    // Reports an end although nothing was started, so a caller waiting for the command is not held
    // up.
    QVERIFY(builder.waitForCommand(nullptr, debug, status));
    // Not even the quiet form, yet the file stays and the log shows no line for it.
    builder.deleteFile(kept, false);
    builder.error(QStringLiteral("e"));
    builder.endStep(nullptr, debug);
    log.addMessage(QStringLiteral("after"));
    // The warning is kept here, unlike with the Tools menu's builder, while notes and messages are
    // dropped by both.
    QCOMPARE(log.lines(), (QStringList{QStringLiteral("Order"), QStringLiteral("  warning: w"),
                                       QStringLiteral("  error: e"), QStringLiteral("after")}));
    QVERIFY(QFile::exists(kept));
    QVERIFY(!QFile::exists(directory.filePath(QStringLiteral("made.txt"))));
    QVERIFY(log.commands().isEmpty());
}

// A built element's Project-window row is marked and queued once, through
// the step runner's end of step.
void TestStepRunner::refreshBuiltElement_data()
{
    QTest::addColumn<bool>("withElement");
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("newState");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("null element") << false << "Debug" << 0 << 0 << QStringList();
    // The host shows Debug, so a step in Release does not concern its rows.
    QTest::newRow("other configuration") << true << "Release" << 0 << 0 << QStringList();
    // Bit 0x1 is the mark and is already set, so no second request is made.
    QTest::newRow("already marked") << true << "Debug" << 0x5 << 0x5 << QStringList();
    // Marking adds bit 0x1: 0x6 becomes 0x7. This row differs from the next in bit 0x4 alone,
    // which sends the request to the background and not the urgent way.
    QTest::newRow("background row") << true << "Debug" << 0x6 << 0x7 << QStringList{"background"};
    QTest::newRow("urgent row") << true << "Debug" << 0x2 << 0x3 << QStringList{"urgent"};
}

void TestStepRunner::refreshBuiltElement()
{
    QFETCH(bool, withElement);
    QFETCH(QString, configuration);
    QFETCH(int, state);
    ModelRunner runner;
    RecordingRefreshHost host;
    // The host answers for this one element only, so a question about another would leave the
    // state unchanged.
    host.rowElement = runner.file;
    host.state = state;
    runner.log.setRefreshHost(&host);
    ProjectElement *element = withElement ? runner.file : nullptr;
    runner.builder.beginStep(element, QStringLiteral("Step"), configuration, 0);
    // The marking and the request happen in here, not when the step begins.
    runner.builder.endStep(element, configuration);
    QTEST(host.state, "newState");
    QTEST(host.calls, "calls");

    // Without a host nothing is asked and nothing fails.
    runner.log.setRefreshHost(nullptr);
    // The same element and configuration as before, so the missing host is the one difference.
    runner.builder.beginStep(element, QStringLiteral("Step"), configuration, 0);
    runner.builder.endStep(element, configuration);
}

#include "tst_steprunner.moc"
