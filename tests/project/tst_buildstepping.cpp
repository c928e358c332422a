// Stepping a planned build through its slots, the build slots' polling, the
// small builders, and the file tests of up-to-date checks.

#include "buildfixture.h"

#include "project/buildthread.h"
#include "project/fileprefetch.h"
#include "project/uptodatecheck.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>

#include <QDate>
#include <QJsonParseError>
#include <QJsonValue>
#include <QTime>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString debug = QStringLiteral("Debug");
const QString common = QStringLiteral("Common");

// Runs the build to its end; answers the number of passes.
int runBuild(ProjectSystem &system, int &result)
{
    int passes = 1;
    while (system.stepBuild(result))
        ++passes;
    return passes;
}

bool touch(const QString &path, const QDateTime &time, const QByteArray &contents = "x")
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Written out before the time is set, or closing would set it again.
    return file.write(contents) == contents.size() && file.flush()
           && file.setFileTime(time, QFileDevice::FileModificationTime);
}

FileTime fileTime(const QDateTime &time)
{
    return FileTime{time.toMSecsSinceEpoch() * 1000000};
}

} // namespace

class TestBuildStepping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pollsOfOneJob_data();
    void pollsOfOneJob();
    void waitingForDependencies();
    void failedJobs_data();
    void failedJobs();
    void fourSlotsTwoJobs();
    void oneSlotInListOrder();
    void preBuildCommandParts();
    void preBuildCommandMacrosStayArguments();
    void postBuildOnlyAfterBuilding();
    void cancelledBeforeAnyJob();
    void synchronousClean();
    void nullBuilderAsksOnly();
    void exportBuilderArguments_data();
    void exportBuilderArguments();
    void outputFileExists_data();
    void outputFileExists();
    void dependenciesUpToDate_data();
    void dependenciesUpToDate();
    void clockSkew();
    void fileStatesRememberedWhileActive();
    void joinedNamesShareStates_data();
    void joinedNamesShareStates();
    void threadTakenUpAgain();
    void prefetchedFilesAnswerAsTheDisk_data();
    void prefetchedFilesAnswerAsTheDisk();
    void askingThreadNeverWaitsForGood_data();
    void askingThreadNeverWaitsForGood();
    void fileStatesOfTextsAskedAgain_data();
    void fileStatesOfTextsAskedAgain();
    void fileStatesThroughDirectories_data();
    void fileStatesThroughDirectories();
    void fileStatesOfManyPaths_data();
    void fileStatesOfManyPaths();
    void directoriesReplacedOrMany();
    void checkedFileContents_data();
    void checkedFileContents();
    void unescapedDependencyToken_data();
    void unescapedDependencyToken();
};

void TestBuildStepping::pollsOfOneJob_data()
{
    QTest::addColumn<int>("kind"); // job flags
    QTest::addColumn<int>("runningPolls");
    QTest::addColumn<int>("polls");
    QTest::addColumn<QStringList>("logAfterSecondPoll");

    QTest::newRow("file job, two commands") << 0 << 0 << 3
                                            << QStringList{"begin Compiling 'a.c' [Debug] 0 a.c", "run one",
                                                           "warning between", "run two"};
    QTest::newRow("file job, commands running two polls each")
        << 0 << 2 << 7 << QStringList{"begin Compiling 'a.c' [Debug] 0 a.c", "run one"};
    QTest::newRow("main job, two pre-build commands") << 0x2000 << 0 << 4
                                                      << QStringList{"begin Pre-Building 'P' [Debug] 0 P", "run pre1"};
}

// Each command starts in a poll of its own; what lies between two commands
// is replayed in the poll that finds the first finished.
void TestBuildStepping::pollsOfOneJob()
{
    QFETCH(int, kind);
    QFETCH(int, runningPolls);
    QFETCH(int, polls);
    QFETCH(QStringList, logAfterSecondPoll);

    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    tree.set(project, common, QStringLiteral("pre_build_command"), QStringLiteral("pre1 && pre2"));
    tree.set(project, common, QStringLiteral("pre_build_command_control"), QStringLiteral("Always Run"));
    ProjectElement *file = tree.file(project, QStringLiteral("a.c"));
    tree.system.commands.insert(file, {{"one"}, {"warn:between"}, {"two"}});

    RecordingBuilder builder;
    builder.runningPolls = runningPolls;
    RecordingIdler idler;
    BuildJob job(kind ? project : file, debug, kind);
    BuildThread thread(&tree.system, &job, &builder, &idler, false);
    int count = 0;
    bool finished = false;
    while (!finished && count < 20) {
        int status = 0;
        finished = thread.advance(status);
        QCOMPARE(status, 0);
        if (++count == 2)
            QCOMPARE(builder.log, logAfterSecondPoll);
    }
    QCOMPARE(count, polls);
    QVERIFY(builder.log.last().startsWith(QStringLiteral("end [Debug] ")));
}

void TestBuildStepping::waitingForDependencies()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *file = tree.file(project, QStringLiteral("a.c"));
    BuildJob first(file, debug, 0);
    BuildJob second(file, debug, 0);
    BuildJob job(file, debug, 0);
    job.dependencies = {&first, &second};
    RecordingBuilder builder;
    RecordingIdler idler;
    BuildThread thread(&tree.system, &job, &builder, &idler, false);
    int status = 0;
    QVERIFY(!thread.advance(status));
    first.done = true;
    QVERIFY(!thread.advance(status));
    QVERIFY(builder.log.isEmpty());
    QVERIFY(tree.system.generated.isEmpty());
    second.done = true;
    QVERIFY(!thread.advance(status));
    QCOMPARE(builder.entries(QStringLiteral("run")), QStringList{"cc a.c"});
}

void TestBuildStepping::failedJobs_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QList<int>>("statuses"); // of a.c, b.c
    QTest::addColumn<bool>("reportError"); // a.c's step reports an error
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("notes"); // the exit status lines: no errors of their own
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<int>("result");

    const QString keptGoing =
        QStringLiteral(" 'a.c' in configuration 'Debug' continuing because 'keep going on error' has been enabled");
    QTest::newRow("exit status 26") << 0 << QList<int>{26} << false << QStringList{}
                                    << QStringList{"Build failed, exit status 0x1a"} << QStringList{"cc a.c"} << 2;
    QTest::newRow("negative exit status") << 0 << QList<int>{-1} << false << QStringList{}
                                          << QStringList{"Build failed, exit status 0x-1"} << QStringList{"cc a.c"}
                                          << 2;
    QTest::newRow("an error with status 0 fails with 1")
        << 0 << QList<int>{} << true << QStringList{"broken"} << QStringList{"Build failed, exit status 0x1"}
        << QStringList{"cc a.c"} << 2;
    QTest::newRow("keep going: the build goes on and fails")
        << 0x80 << QList<int>{2} << false << QStringList{} << QStringList{"Build failed, exit status 0x2" + keptGoing}
        << QStringList{"cc a.c", "cc b.c", "link P"} << 2;
    QTest::newRow("keep going after a reported error")
        << 0x80 << QList<int>{} << true << QStringList{"broken"}
        << QStringList{"Build failed, exit status 0x1" + keptGoing} << QStringList{"cc a.c", "cc b.c", "link P"} << 2;
    QTest::newRow("keep going, nothing fails") << 0x80 << QList<int>{} << false << QStringList{} << QStringList{}
                                               << QStringList{"cc a.c", "cc b.c", "link P"} << 1;
}

void TestBuildStepping::failedJobs()
{
    QFETCH(int, flags);
    QFETCH(QList<int>, statuses);
    QFETCH(bool, reportError);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, notes);
    QFETCH(QStringList, runs);
    QFETCH(int, result);

    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *a = tree.file(project, QStringLiteral("a.c"));
    tree.file(project, QStringLiteral("b.c"));
    tree.index();
    if (reportError)
        tree.system.stepErrors.insert(a, {QStringLiteral("broken")});

    OneSlotBuild build;
    RecordingBuilder &builder = build.builder;
    builder.exitStatuses = statuses;
    QCOMPARE(build.run(tree.system, project, flags), result);
    QCOMPARE(builder.entries(QStringLiteral("error")), errors);
    QCOMPARE(builder.entries(QStringLiteral("note")), notes);
    QCOMPARE(builder.entries(QStringLiteral("run")), runs);
    QVERIFY(tree.system.buildJobs().isEmpty());
    QVERIFY(!tree.system.building());
}

// Two slots stay idle; the build ends in the pass in which the last job ends.
void TestBuildStepping::fourSlotsTwoJobs()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    tree.index();
    RecordingBuilder builders[4];
    Builder *slots[4] = {&builders[0], &builders[1], &builders[2], &builders[3]};
    RecordingIdler idler;
    tree.system.beginBuild(project, debug, 4, slots, &idler, 0x10, true, false);
    QCOMPARE(tree.system.buildJobs().size(), 2);
    int result = -1;
    // Pass 1 hands out both jobs; in pass 2 the main job finishes (nothing
    // to run) before the end job is polled, which then starts "link P"; pass
    // 3 finds it finished and ends the build.
    QCOMPARE(runBuild(tree.system, result), 3);
    QCOMPARE(result, 1);
    QVERIFY(builders[0].log.isEmpty());
    QCOMPARE(builders[1].entries(QStringLiteral("run")), QStringList{"link P"});
    QVERIFY(builders[2].log.isEmpty());
    QVERIFY(builders[3].log.isEmpty());
}

void TestBuildStepping::oneSlotInListOrder()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("src"));
    tree.file(folder, QStringLiteral("c.c"));
    tree.file(project, QStringLiteral("a.c"));
    tree.file(project, QStringLiteral("notes.txt"));
    tree.file(project, QStringLiteral("b.c"));
    tree.index();
    OneSlotBuild build;
    RecordingBuilder &builder = build.builder;
    RecordingIdler &idler = build.idler;
    QCOMPARE(build.run(tree.system, project, 0), 1);
    QCOMPARE(builder.entries(QStringLiteral("run")), (QStringList{"cc c.c", "cc a.c", "cc b.c", "link P"}));
    QCOMPARE(idler.totalSteps, 4);
    QCOMPARE(idler.log.first(),
             QStringLiteral("project Building 'P' from solution 'demo' in configuration 'Debug' [Debug] 4 P"));
    QCOMPARE(idler.log.last(), QStringLiteral("endproject [Debug] P"));
    QCOMPARE(idler.log.count(QStringLiteral("endproject [Debug] P")), 1);
}

// Empty parts between separators are dropped; the rest run in one step.
void TestBuildStepping::preBuildCommandParts()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    tree.set(project, common, QStringLiteral("pre_build_command"), QStringLiteral("a && && b"));
    tree.index();
    OneSlotBuild build;
    RecordingBuilder &builder = build.builder;
    QCOMPARE(build.run(tree.system, project, 0x10), 1);
    QCOMPARE(builder.log.mid(0, 4), (QStringList{"begin Pre-Building 'P' [Debug] 0 P", "run a", "run b",
                                                 "end [Debug] P"}));
    QCOMPARE(builder.commands.first().workingDirectory, QStringLiteral("/w/P"));
}

// A macro's value stays one argument, whatever it holds.
void TestBuildStepping::preBuildCommandMacrosStayArguments()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    tree.set(project, common, QStringLiteral("macros"), QStringLiteral("Odd=x && rm -rf \"/\" >out"));
    tree.set(project, common, QStringLiteral("pre_build_command"), QStringLiteral("echo $(Odd) 2>&1"));
    tree.set(project, common, QStringLiteral("pre_build_command_control"), QStringLiteral("Always Run"));
    tree.index();
    OneSlotBuild build;
    RecordingBuilder &builder = build.builder;
    build.run(tree.system, project, 0x10);
    QCOMPARE(builder.commands.size(), 2); // the pre-build command and the link
    QCOMPARE(builder.commands.first().arguments, (QStringList{"echo", "x && rm -rf \"/\" >out"}));
    QVERIFY(builder.commands.first().redirection.errorToOutput);
    QVERIFY(builder.commands.first().redirection.standardOutput.isEmpty());
}

void TestBuildStepping::postBuildOnlyAfterBuilding()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    tree.set(project, common, QStringLiteral("post_build_command"), QStringLiteral("post"));
    tree.index();
    OneSlotBuild build;
    RecordingBuilder &builder = build.builder;
    build.run(tree.system, project, 0x10);
    QCOMPARE(builder.entries(QStringLiteral("run")), (QStringList{"link P", "post"}));
    QVERIFY(builder.log.contains(QStringLiteral("begin Post-Building 'P' [Debug] 0 P")));
}

void TestBuildStepping::cancelledBeforeAnyJob()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    tree.file(project, QStringLiteral("a.c"));
    tree.index();
    OneSlotBuild build;
    RecordingBuilder &builder = build.builder;
    RecordingIdler &idler = build.idler;
    build.begin(tree.system, project, 0);
    tree.system.cancelBuild();
    int result = -1;
    QVERIFY(!tree.system.stepBuild(result));
    QCOMPARE(result, 3);
    QVERIFY(builder.log.isEmpty());
    QVERIFY(idler.log.isEmpty());
    QVERIFY(tree.system.buildJobs().isEmpty());
}

// The synchronous clean of an element: flags 7 (clean, all, no build) with
// one slot deletes exactly the files the steps name.
void TestBuildStepping::synchronousClean()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString objectA = directory.filePath(QStringLiteral("a.o"));
    const QString objectB = directory.filePath(QStringLiteral("b.o"));
    const QString program = directory.filePath(QStringLiteral("P.elf"));
    const QString kept = directory.filePath(QStringLiteral("keep.txt"));
    for (const QString &path : {objectA, objectB, program, kept})
        QVERIFY(touch(path, QDateTime::currentDateTime()));

    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *a = tree.file(project, QStringLiteral("a.c"));
    ProjectElement *b = tree.file(project, QStringLiteral("b.c"));
    tree.index();
    tree.system.outputs.insert(a, {objectA});
    tree.system.outputs.insert(b, {objectB});
    tree.system.outputs.insert(project, {program});

    CleanBuilder cleaner;
    Idler idler;
    Builder *slots[] = {&cleaner};
    QCOMPARE(tree.system.build(project, debug, 1, slots, &idler, 7, true, false), 1);
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

void TestBuildStepping::nullBuilderAsksOnly()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    tree.set(project, common, QStringLiteral("pre_build_command"), QStringLiteral("pre"));
    tree.index();
    OneSlotBuild build;
    RecordingBuilder &builder = build.builder;
    // Not out of date: the pre-build command is left out.
    tree.system.outOfDate = false;
    build.run(tree.system, project, 0x10);
    QCOMPARE(builder.entries(QStringLiteral("run")), QStringList{"link P"});
    QVERIFY(tree.system.generated.contains(QStringLiteral("P c")));
    // A rebuild runs it without asking.
    builder.log.clear();
    build.run(tree.system, project, 0x12);
    QCOMPARE(builder.entries(QStringLiteral("run")), (QStringList{"pre", "link P"}));
}

void TestBuildStepping::exportBuilderArguments_data()
{
    QTest::addColumn<QList<QStringList>>("commands");
    QTest::addColumn<QString>("written");
    QTest::newRow("first command only") << QList<QStringList>{{"gcc", "-c", "a \"b\\c\".c"}, {"ld", "x"}}
                                        << R"("arguments":["gcc","-c","a \"b\\c\".c"],)";
    QTest::newRow("one argument") << QList<QStringList>{{"cc"}} << R"("arguments":["cc"],)";
    QTest::newRow("no command") << QList<QStringList>{} << "";
}

void TestBuildStepping::exportBuilderArguments()
{
    QFETCH(QList<QStringList>, commands);
    QFETCH(QString, written);
    QString text;
    QTextStream stream(&text);
    ExportBuilder2 exporter(&stream);
    for (const QStringList &arguments : commands) {
        OutputRedirection redirection;
        redirection.standardOutput = QStringLiteral("listing.lst");
        exporter.runCommand(QStringLiteral("/w"), arguments, QString(), redirection);
    }
    stream.flush();
    QCOMPARE(text, written);
    if (!written.isEmpty()) {
        // Read back as the member of an object.
        const QString object = QLatin1Char('{') + written.chopped(1) + QLatin1Char('}');
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(object.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QStringList arguments;
        for (const QJsonValue &value : document.object().value(QStringLiteral("arguments")).toArray())
            arguments.append(value.toString());
        QCOMPARE(arguments, commands.first());
    }
}

void TestBuildStepping::outputFileExists_data()
{
    QTest::addColumn<QString>("contents"); // "-" for no file
    QTest::addColumn<bool>("testEmpty");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("missing") << "-" << false << false << false << QStringList{"outofdate out.o does not exist."};
    QTest::newRow("missing, quiet") << "-" << false << true << false << QStringList{};
    QTest::newRow("empty") << "" << true << false << false << QStringList{"outofdate out.o is empty."};
    QTest::newRow("empty, not tested") << "" << false << false << true << QStringList{};
    QTest::newRow("present") << "x" << true << false << true << QStringList{};
}

void TestBuildStepping::outputFileExists()
{
    QFETCH(QString, contents);
    QFETCH(bool, testEmpty);
    QFETCH(bool, quiet);
    QFETCH(bool, exists);
    QFETCH(QStringList, log);
    QTemporaryDir directory;
    const QDateTime time(QDate(2024, 3, 5), QTime(7, 8, 9));
    if (contents != QLatin1String("-"))
        QVERIFY(touch(directory.filePath(QStringLiteral("out.o")), time, contents.toUtf8()));
    RecordingBuilder builder;
    QString path;
    FileTime modified;
    QCOMPARE(::outputFileExists(directory.path(), QStringLiteral("out.o"), path, modified, &builder, quiet, testEmpty),
             exists);
    QCOMPARE(path, directory.filePath(QStringLiteral("out.o")));
    QCOMPARE(builder.log, log);
    if (exists)
        QCOMPARE(modified.dateTime(), time);
}

void TestBuildStepping::dependenciesUpToDate_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<qint64>("nanosecondsAfterOutput"); // of the dependency
    QTest::addColumn<bool>("upToDate");
    QTest::addColumn<QStringList>("log");
    const QString sameSecond =
        QStringLiteral("outofdate dep.h (05.03.2024 07:08:09) is later than out.o (05.03.2024 07:08:09).");
    QTest::newRow("missing") << false << qint64(0) << false << QStringList{"outofdate dep.h does not exist."};
    QTest::newRow("same instant") << true << qint64(0) << true << QStringList{};
    QTest::newRow("a nanosecond earlier") << true << qint64(-1) << true << QStringList{};
    QTest::newRow("older") << true << qint64(-5000000000) << true << QStringList{};
    // Saved after the output within its second, even within its millisecond.
    QTest::newRow("a nanosecond later") << true << qint64(1) << false << QStringList{sameSecond};
    QTest::newRow("half a second later, same second") << true << qint64(500000000) << false << QStringList{sameSecond};
    QTest::newRow("one second later")
        << true << qint64(1000000000) << false
        << QStringList{"outofdate dep.h (05.03.2024 07:08:10) is later than out.o (05.03.2024 07:08:09)."};
}

void TestBuildStepping::dependenciesUpToDate()
{
    QFETCH(bool, present);
    QFETCH(qint64, nanosecondsAfterOutput);
    QFETCH(bool, upToDate);
    QFETCH(QStringList, log);
    QTemporaryDir directory;
    // The output at a whole second plus 400.000123 ms, the dependency
    // nanoseconds around it.
    const FileTime output{QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)).toMSecsSinceEpoch() * 1000000 + 400000123};
    const QString dependency = directory.filePath(QStringLiteral("dep.h"));
    if (present) {
        QVERIFY(touch(dependency, QDateTime::currentDateTime()));
        const qint64 time = output.nanoseconds + nanosecondsAfterOutput;
        const timespec times[2] = {{time_t(time / 1000000000), long(time % 1000000000)},
                                   {time_t(time / 1000000000), long(time % 1000000000)}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(dependency).constData(), times, 0), 0);
        QCOMPARE(uncachedFileState(dependency).modifiedNanoseconds, time);
    }
    RecordingBuilder builder;
    QCOMPARE(::dependenciesUpToDate(directory.path(), QStringLiteral("out.o"), output, {QStringLiteral("dep.h")},
                                    &builder, false),
             upToDate);
    QCOMPARE(builder.log, log);
    RecordingBuilder quiet;
    ::dependenciesUpToDate(directory.path(), QStringLiteral("out.o"), output, {QStringLiteral("dep.h")}, &quiet, true);
    QVERIFY(quiet.log.isEmpty());
    QVERIFY(::dependenciesUpToDate(directory.path(), QStringLiteral("out.o"), output, {}, &builder, false));
}

void TestBuildStepping::joinedNamesShareStates_data()
{
    QTest::addColumn<bool>("firstJoined");
    QTest::addColumn<bool>("againJoined");
    QTest::addColumn<bool>("absoluteName");

    QTest::newRow("joined, then the whole path") << true << false << false;
    QTest::newRow("the whole path, then joined") << false << true << false;
    QTest::newRow("joined twice") << true << true << false;
    QTest::newRow("absolute name joined twice") << true << true << true;
}

// A name joined to its directory without a text of its own is the same
// file as its whole path: the state first learnt either way is the one
// remembered, whichever way it is asked for again.
void TestBuildStepping::joinedNamesShareStates()
{
    QFETCH(bool, firstJoined);
    QFETCH(bool, againJoined);
    QFETCH(bool, absoluteName);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("dep.h"));
    const QString name = absoluteName ? path : QStringLiteral("dep.h");
    const QString joinedTo = absoluteName ? QStringLiteral("/elsewhere") : directory.path();
    const QDateTime early(QDate(2024, 3, 5), QTime(7, 8, 9));
    QVERIFY(touch(path, early));
    FileStateCache cache;
    const FileStateCache::Activation active(cache);
    const auto ask = [&](bool joined) { return joined ? fileState(joinedTo, name) : fileState(path); };
    QCOMPARE(ask(firstJoined).modifiedNanoseconds / 1000000, early.toMSecsSinceEpoch());
    QVERIFY(touch(path, early.addSecs(60)));
    QCOMPARE(ask(againJoined).modifiedNanoseconds / 1000000, early.toMSecsSinceEpoch());
    QVERIFY(ask(againJoined).exists);
    // A name not there is remembered as missing the same way.
    const QString missing = directory.filePath(QStringLiteral("new.h"));
    QVERIFY(!fileState(directory.path(), QStringLiteral("new.h")).exists);
    QVERIFY(touch(missing, early));
    QVERIFY(!fileState(missing).exists);
    forgetFileStates();
    QVERIFY(fileState(directory.path(), QStringLiteral("new.h")).exists);
}

// A thread taken up for another job starts afresh: it replays that job
// through its new builder as a new thread would, and nothing of the last
// job (its records, its error, its builder) carries over.
void TestBuildStepping::threadTakenUpAgain()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *failing = tree.file(project, QStringLiteral("a.c"));
    ProjectElement *fine = tree.file(project, QStringLiteral("b.c"));
    tree.system.stepErrors.insert(failing, {QStringLiteral("broken")});
    const auto runToEnd = [](BuildThread &thread) {
        for (int poll = 0; poll < 20; ++poll) {
            int status = 0;
            if (thread.advance(status))
                return true;
        }
        return false;
    };
    RecordingIdler idler;
    RecordingBuilder first;
    BuildJob failingJob(failing, debug, 0);
    BuildThread thread(&tree.system, &failingJob, &first, &idler, false);
    QVERIFY(runToEnd(thread));
    QVERIFY(thread.errorLogged());
    const QStringList firstLog = first.log;

    BuildJob fineJob(fine, debug, 0);
    RecordingBuilder second;
    thread.restart(&fineJob, &second, &idler, false);
    QCOMPARE(thread.job(), &fineJob);
    QVERIFY(!thread.built());
    QVERIFY(runToEnd(thread));
    QVERIFY(!thread.errorLogged());
    QVERIFY(thread.built());
    QCOMPARE(first.log, firstLog);

    BuildJob freshJob(fine, debug, 0);
    RecordingBuilder fresh;
    BuildThread freshThread(&tree.system, &freshJob, &fresh, &idler, false);
    QVERIFY(runToEnd(freshThread));
    QCOMPARE(second.log, fresh.log);
}

// A dependency dated in the future is reported and still compared.
void TestBuildStepping::clockSkew()
{
    QTemporaryDir directory;
    const QDateTime future = QDateTime::currentDateTime().addSecs(3600);
    QVERIFY(touch(directory.filePath(QStringLiteral("dep.h")), future));
    const QString skew = QStringLiteral("outofdate clock skew detected on dep.h.");
    RecordingBuilder builder;
    QVERIFY(!::dependenciesUpToDate(directory.path(), QStringLiteral("out.o"), fileTime(future.addSecs(-10)),
                                    {QStringLiteral("dep.h")}, &builder, false));
    QCOMPARE(builder.log.size(), 2);
    QCOMPARE(builder.log.first(), skew);
    builder.log.clear();
    QVERIFY(::dependenciesUpToDate(directory.path(), QStringLiteral("out.o"), fileTime(future), {QStringLiteral("dep.h")},
                                   &builder, false));
    QCOMPARE(builder.log, QStringList{skew});
}

// While a cache is active a file is looked at once, until whatever changed
// files says so; without one every check looks again.
void TestBuildStepping::fileStatesRememberedWhileActive()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("dep.h"));
    const QDateTime early(QDate(2024, 3, 5), QTime(7, 8, 9));
    const QDateTime late = early.addSecs(60);
    QVERIFY(touch(path, early));
    FileStateCache cache;
    {
        const FileStateCache::Activation active(cache);
        QCOMPARE(fileState(path).modifiedNanoseconds / 1000000, early.toMSecsSinceEpoch());
        QVERIFY(touch(path, late));
        QCOMPARE(fileState(path).modifiedNanoseconds / 1000000, early.toMSecsSinceEpoch());
        QVERIFY(!fileExists(directory.filePath(QStringLiteral("new.h"))));
        QVERIFY(touch(directory.filePath(QStringLiteral("new.h")), late));
        QVERIFY(!fileExists(directory.filePath(QStringLiteral("new.h"))));
        {
            // An inner stretch has its own cache and gives the outer one back.
            FileStateCache inner;
            const FileStateCache::Activation innerActive(inner);
            QCOMPARE(fileState(path).modifiedNanoseconds / 1000000, late.toMSecsSinceEpoch());
        }
        QCOMPARE(fileState(path).modifiedNanoseconds / 1000000, early.toMSecsSinceEpoch());
        forgetFileStates();
        QCOMPARE(fileState(path).modifiedNanoseconds / 1000000, late.toMSecsSinceEpoch());
        QVERIFY(fileExists(directory.filePath(QStringLiteral("new.h"))));
    }
    QVERIFY(touch(path, early));
    QCOMPARE(fileState(path).modifiedNanoseconds / 1000000, early.toMSecsSinceEpoch());
    forgetFileStates(); // nothing active: does nothing
    QVERIFY(!fileState(directory.filePath(QStringLiteral("gone.h"))).exists);
}

// Files looked at ahead, by any number of workers (none: the asking thread
// does it all), answer as the disk did; contents are handed out once; a
// file asked for that was not prefetched is looked at then; forgetting the
// states drops what was prefetched, so a file changed since is seen anew.
void TestBuildStepping::prefetchedFilesAnswerAsTheDisk_data()
{
    QTest::addColumn<int>("workers");
    QTest::newRow("no worker") << 0;
    QTest::newRow("one worker") << 1;
    QTest::newRow("four workers") << 4;
}

void TestBuildStepping::prefetchedFilesAnswerAsTheDisk()
{
    QFETCH(int, workers);
    QTemporaryDir directory;
    const QDateTime early(QDate(2024, 3, 5), QTime(7, 8, 9));
    const int files = 200;
    auto prefetch = std::make_unique<FilePrefetch>(files + 2);
    for (int i = 0; i < files; ++i) {
        const QString path = directory.filePath(QStringLiteral("f%1").arg(i));
        QVERIFY(touch(path, early.addSecs(i), QByteArray::number(i)));
        QCOMPARE(prefetch->add(path, i % 2 == 1), std::size_t(i));
    }
    const QString missing = directory.filePath(QStringLiteral("missing"));
    prefetch->add(missing, false);
    prefetch->add(missing + QStringLiteral(".d"), true);

    FileStateCache cache;
    const FileStateCache::Activation active(cache);
    const quint64 number = prefetchFiles(std::move(prefetch), workers);
    QVERIFY(number != 0);
    // The last ones first: the asking thread may be ahead of the workers.
    QVERIFY(!fileExists(missing));
    QByteArray bytes("old");
    bool readable = true;
    QVERIFY(cache.takePrefetchedContents(number, files + 1, bytes, readable));
    QVERIFY(!readable);
    QVERIFY(bytes.isEmpty());
    for (int i = 0; i < files; ++i) {
        const QString path = directory.filePath(QStringLiteral("f%1").arg(i));
        if (i % 2 == 0) {
            QCOMPARE(fileState(path).modifiedNanoseconds / 1000000, early.addSecs(i).toMSecsSinceEpoch());
            continue;
        }
        QVERIFY(takePrefetchedFile(number, std::size_t(i), bytes, readable));
        QVERIFY(readable);
        QCOMPARE(bytes, QByteArray::number(i));
        QVERIFY(!takePrefetchedFile(number, std::size_t(i), bytes, readable));
    }
    // A place that asked for a state has no contents to give, nor has a
    // place past the end.
    QVERIFY(!cache.takePrefetchedContents(number, 0, bytes, readable));
    QVERIFY(!cache.takePrefetchedContents(number, files + 2, bytes, readable));

    // A later prefetch replaces the first; forgetting the states drops it.
    const QString changed = directory.filePath(QStringLiteral("f4"));
    const QString reread = directory.filePath(QStringLiteral("f5"));
    const QString late = directory.filePath(QStringLiteral("f6"));
    const QString unasked = directory.filePath(QStringLiteral("unasked"));
    QVERIFY(touch(unasked, early.addSecs(400)));
    auto again = std::make_unique<FilePrefetch>(3);
    again->add(unasked, false);
    again->add(late, false);
    again->add(reread, true);
    const quint64 second = prefetchFiles(std::move(again), workers);
    QVERIFY(second != number);
    QVERIFY(!cache.takePrefetchedContents(number, 1, bytes, readable));
    // A state the replaced prefetch was to give is looked at anew.
    auto third = std::make_unique<FilePrefetch>(1);
    third->add(changed, false);
    prefetchFiles(std::move(third), workers);
    QCOMPARE(fileState(unasked).modifiedNanoseconds / 1000000, early.addSecs(400).toMSecsSinceEpoch());
    QVERIFY(touch(changed, early.addSecs(500), "new"));
    QVERIFY(touch(late, early.addSecs(600), "new"));
    QVERIFY(touch(reread, early.addSecs(700), "new"));
    forgetFileStates();
    QCOMPARE(fileState(changed).modifiedNanoseconds / 1000000, early.addSecs(500).toMSecsSinceEpoch());
    QCOMPARE(fileState(late).modifiedNanoseconds / 1000000, early.addSecs(600).toMSecsSinceEpoch());
    QVERIFY(!takePrefetchedFile(second, 1, bytes, readable));
}

// The asking thread catches up with the workers again and again (one
// worker, as on a machine of two processors, and four): a file it finds
// claimed by a worker is answered once the worker is done with it, never
// waited for without end.
void TestBuildStepping::askingThreadNeverWaitsForGood_data()
{
    QTest::addColumn<int>("workers");
    QTest::newRow("one worker") << 1;
    QTest::newRow("four workers") << 4;
}

void TestBuildStepping::askingThreadNeverWaitsForGood()
{
    QFETCH(int, workers);
    QTemporaryDir directory;
    // A small dependency file, read in about the time the asking thread
    // takes to find the next one claimed.
    const QString path = directory.filePath(QStringLiteral("f.d"));
    const QByteArray text(512, 'x');
    QVERIFY(touch(path, QDateTime::currentDateTime(), text));
    constexpr int files = 20000;
    constexpr int rounds = 40;
    std::atomic<int> answered{0};
    std::atomic<bool> wrong{false};
    std::thread asking([&] {
        for (int round = 0; round < rounds; ++round) {
            FilePrefetch prefetch(files);
            for (int i = 0; i < files; ++i)
                prefetch.add(path, true);
            prefetch.start(workers);
            for (std::size_t i = 0; i < std::size_t(files); ++i) {
                QByteArray bytes;
                bool readable = false;
                if (!prefetch.takeContents(i, bytes, readable) || !readable || bytes != text)
                    wrong = true;
            }
            ++answered;
        }
    });
    if (!QTest::qWaitFor([&] { return answered == rounds; }, 120000)) {
        // Stuck for good: the process ends with it.
        asking.detach();
        QFAIL(qPrintable(QStringLiteral("the asking thread hangs after %1 rounds").arg(answered.load())));
    }
    asking.join();
    QVERIFY(!wrong);
}

// A text asked for again is answered from its place among the recent
// states; a text that changed, or that only borrows its characters, is
// still looked up by what it says.
void TestBuildStepping::fileStatesOfTextsAskedAgain_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("same text, states forgotten") << "forget";
    QTest::newRow("text changed in place") << "replace";
    QTest::newRow("borrowed characters changed") << "borrowed";
}

void TestBuildStepping::fileStatesOfTextsAskedAgain()
{
    QFETCH(QString, change);
    QTemporaryDir directory;
    // Two names of one length: a.h exists, b.h not yet.
    const QString first = directory.filePath(QStringLiteral("a.h"));
    const QString second = directory.filePath(QStringLiteral("b.h"));
    QVERIFY(touch(first, QDateTime::currentDateTime()));
    std::vector<char16_t> characters(first.utf16(), first.utf16() + first.size());
    QString text = change == QLatin1String("borrowed")
                       ? QString::fromRawData(reinterpret_cast<const QChar *>(characters.data()), first.size())
                       : first;
    FileStateCache cache;
    const FileStateCache::Activation active(cache);
    for (int i = 0; i < 3; ++i)
        QVERIFY(fileExists(text));
    if (change == QLatin1String("forget")) {
        QVERIFY(QFile::remove(first));
        QVERIFY(fileExists(text));
        forgetFileStates();
    } else if (change == QLatin1String("replace")) {
        text.replace(text.size() - 3, 1, QLatin1Char('b'));
        QCOMPARE(text, second);
    } else {
        characters[characters.size() - 3] = u'b';
        QCOMPARE(text, second);
    }
    QVERIFY(!fileExists(text));
}

// Many paths of one length, more than the table first has room for, each
// answer the state of its own file, whatever the order they are asked in
// again (the order of the first asks, backwards, or jumping about), and
// from the cache: the files are gone by then.
void TestBuildStepping::fileStatesOfManyPaths_data()
{
    QTest::addColumn<int>("stride");

    QTest::newRow("in order") << 1;
    QTest::newRow("backwards") << -1;
    QTest::newRow("jumping") << 37;
}

void TestBuildStepping::fileStatesOfManyPaths()
{
    QFETCH(int, stride);
    QTemporaryDir directory;
    const QDateTime early(QDate(2024, 3, 5), QTime(7, 8, 9));
    constexpr int files = 500;
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        paths.append(directory.filePath(QStringLiteral("f%1.c").arg(i, 3, 10, QLatin1Char('0'))));
        QVERIFY(touch(paths.last(), early.addSecs(i)));
    }
    FileStateCache cache;
    const FileStateCache::Activation active(cache);
    for (const QString &path : std::as_const(paths))
        QVERIFY(fileExists(path));
    for (const QString &path : std::as_const(paths))
        QVERIFY(QFile::remove(path));
    for (int k = 0; k < files; ++k) {
        const int i = ((stride * k) % files + files) % files;
        // A copy of the text: found by what it says, not where it lies.
        const QString asked(paths.at(i).constData(), paths.at(i).size());
        const FileState state = fileState(asked);
        QVERIFY2(state.exists, qPrintable(asked));
        QCOMPARE(state.modifiedNanoseconds / 1000000, early.addSecs(i).toMSecsSinceEpoch());
    }
    // A path never asked for is looked at now.
    QVERIFY(!fileExists(directory.filePath(QStringLiteral("f999.c"))));
}

// A cache looks at a file by its name in its directory: the answer is the
// one a look at the whole name gives, through links and "..", for a missing
// file or directory and for names that are no plain file in a directory.
void TestBuildStepping::fileStatesThroughDirectories_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("file") << "d/a.h" << true;
    QTest::newRow("missing file") << "d/none.h" << false;
    QTest::newRow("missing directory") << "none/a.h" << false;
    QTest::newRow("through a link") << "link/b.h" << true;
    // The link leads to d/e: ".." after it is d, not the temporary directory.
    QTest::newRow("dot-dot after a link") << "link/../a.h" << true;
    QTest::newRow("dot-dot") << "d/e/../a.h" << true;
    QTest::newRow("directory") << "d" << true;
    QTest::newRow("trailing slash") << "d/" << true;
    QTest::newRow("file as directory") << "d/a.h/x" << false;
}

void TestBuildStepping::fileStatesThroughDirectories()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QTemporaryDir root;
    const QDateTime early(QDate(2024, 3, 5), QTime(7, 8, 9));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("d/e")));
    QVERIFY(touch(root.filePath(QStringLiteral("d/a.h")), early));
    QVERIFY(touch(root.filePath(QStringLiteral("d/e/b.h")), early.addSecs(1)));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("d/e")), root.filePath(QStringLiteral("link"))));
    const QString path = root.path() + QLatin1Char('/') + name;
    const FileState disk = uncachedFileState(path);
    QCOMPARE(disk.exists, exists);
    FileStateCache cache;
    const FileStateCache::Activation active(cache);
    // Twice: once looked at, once remembered.
    for (int i = 0; i < 2; ++i) {
        const FileState state = fileState(path);
        QCOMPARE(state.exists, disk.exists);
        QCOMPARE(state.size, disk.size);
        QCOMPARE(state.modifiedNanoseconds, disk.modifiedNanoseconds);
    }
}

// Forgetting the states lets go of the directories too: one replaced since
// is looked into anew, and one made since is found. Past the number of
// directories held open, names are still answered.
void TestBuildStepping::directoriesReplacedOrMany()
{
    QTemporaryDir root;
    QDir top(root.path());
    const QDateTime early(QDate(2024, 3, 5), QTime(7, 8, 9));
    const QDateTime late = early.addSecs(60);
    const QString header = root.filePath(QStringLiteral("d/a.h"));
    const QString later = root.filePath(QStringLiteral("n/b.h"));
    QVERIFY(top.mkpath(QStringLiteral("d")));
    QVERIFY(touch(header, early));
    FileStateCache cache;
    const FileStateCache::Activation active(cache);
    QCOMPARE(fileState(header).modifiedNanoseconds / 1000000, early.toMSecsSinceEpoch());
    QVERIFY(!fileExists(later));
    QVERIFY(top.rename(QStringLiteral("d"), QStringLiteral("old")));
    QVERIFY(top.mkpath(QStringLiteral("d")) && top.mkpath(QStringLiteral("n")));
    QVERIFY(touch(header, late));
    QVERIFY(touch(later, late));
    forgetFileStates();
    QCOMPARE(fileState(header).modifiedNanoseconds / 1000000, late.toMSecsSinceEpoch());
    QVERIFY(fileExists(later));

    const int directories = 600;
    for (int i = 0; i < directories; ++i) {
        QVERIFY(top.mkpath(QStringLiteral("many/%1").arg(i)));
        QVERIFY(touch(root.filePath(QStringLiteral("many/%1/f.h").arg(i)), early.addSecs(i)));
    }
    for (int i = 0; i < directories; ++i) {
        const QString path = root.filePath(QStringLiteral("many/%1/f.h").arg(i));
        QCOMPARE(fileState(path).modifiedNanoseconds / 1000000, early.addSecs(i).toMSecsSinceEpoch());
        QVERIFY(!fileExists(path + QStringLiteral(".d")));
    }
}

// A checked file is read whole, with or without a cache: a short one, one
// without a line end at its end, one of exactly the reading's buffer and
// longer ones. A named pipe gives what it holds without waiting for a
// writer; a directory or a missing file cannot be read.
void TestBuildStepping::checkedFileContents_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("readable");

    const auto lines = [](qsizetype size) {
        QByteArray bytes(size, 'x');
        for (qsizetype i = 99; i < size; i += 100)
            bytes[i] = '\n';
        bytes[size - 1] = '\n';
        return bytes;
    };
    QTest::newRow("empty") << "file" << QByteArray() << true;
    QTest::newRow("one line") << "file" << QByteArray("a.o: a.c\n") << true;
    QTest::newRow("no line end") << "file" << QByteArray("a.o: a.c") << true;
    QTest::newRow("one buffer") << "file" << lines(16384) << true;
    QTest::newRow("a line past one buffer") << "file" << lines(16384 + 100) << true;
    QTest::newRow("long, no line end") << "file" << lines(40000).chopped(1) << true;
    // No regular file: never opened, so never waited on (support/inputfile.h).
    QTest::newRow("named pipe") << "fifo" << QByteArray() << false;
    QTest::newRow("directory") << "directory" << QByteArray() << false;
    QTest::newRow("missing") << "missing" << QByteArray() << false;
}

void TestBuildStepping::checkedFileContents()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, contents);
    QFETCH(bool, readable);
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("a.d"));
    if (kind == QLatin1String("file"))
        QVERIFY(touch(path, QDateTime::currentDateTime(), contents));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("a.d")));
    for (const bool cached : {false, true}) {
        FileStateCache cache;
        std::optional<FileStateCache::Activation> active;
        if (cached)
            active.emplace(cache);
        QByteArray bytes("old");
        QCOMPARE(readCheckedFile(path, bytes), readable);
        QCOMPARE(bytes, contents);
    }
}

void TestBuildStepping::unescapedDependencyToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("word");
    QTest::newRow("escaped blank") << R"(a\ b.h)" << "a b.h";
    QTest::newRow("escaped colon, a pair of backslashes stays") << R"(c\:\\x)" << R"(c:\\x)";
    QTest::newRow("doubled dollar") << "$$(X)" << "$(X)";
    QTest::newRow("trailing backslash") << R"(dir\)" << R"(dir\)";
    QTest::newRow("escaped hash, lone dollar") << R"(\#a$b)" << "#a$b";
}

void TestBuildStepping::unescapedDependencyToken()
{
    QFETCH(QString, token);
    QFETCH(QString, word);
    QStringList list{QStringLiteral("first")};
    appendUnescapedDependencyToken(list, token);
    QCOMPARE(list, (QStringList{QStringLiteral("first"), word}));
}

QTEST_GUILESS_MAIN(TestBuildStepping)
#include "tst_buildstepping.moc"
