// Planning a build into jobs: the job list with its dependencies, dependency
// errors, cycles among file jobs, batch builds, excluded and chained projects.

#include "buildfixture.h"

#include <QTest>

#include <array>

namespace {

// The configuration most tests plan in. A test that passes none to begin() still expects [Debug]
// in its job texts.
const QString debug = QStringLiteral("Debug");
// The property group that every tree.set() call in these tests writes to.
const QString common = QStringLiteral("Common");

} // namespace

// Most tests build a small tree, plan it and compare the job list as text. In such a text the
// numbers after "<-" are positions in the same list, counted from 0: "end Lib [Debug] <- 1,2,0"
// waits for entries 1, 2 and 0. A change that adds or moves one job therefore shifts the numbers
// in later entries too. Qt Test runs each slot as a test and feeds it the rows of the slot with
// the same name plus "_data".
class TestBuildPlanning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dependentProjectsWithFileJobs();
    void dependencyErrors_data();
    void dependencyErrors();
    void cycleAmongFileJobs();
    void orderedFileJobsFollowTheirImports();
    void longImportChain();
    void batchBuildPattern();
    void excludedProject();
    void chainedDependencies_data();
    void chainedDependencies();
    void singleFile();
    void directoryJob();
    void captions_data();
    void captions();
};

// A solution with App (depending on Lib, one file) and Lib (two files).
void TestBuildPlanning::dependentProjectsWithFileJobs()
{
    BuildTree tree;
    ProjectElement *app = tree.project(QStringLiteral("App"));
    tree.set(app, common, QStringLiteral("project_dependencies"), QStringLiteral("Lib"));
    tree.file(app, QStringLiteral("app.c"));
    // Lib is added after App although App needs it, so the expected list, with Lib first, shows
    // that dependencies set the order and not the order of creation.
    ProjectElement *lib = tree.project(QStringLiteral("Lib"), QStringLiteral("Library"));
    tree.file(lib, QStringLiteral("lib1.c"));
    tree.file(lib, QStringLiteral("lib2.c"));
    tree.index();

    OneSlotBuild build;
    build.begin(tree.system, tree.solution, 0);
    // App's main job waits only for entry 3, the end of Lib. That is enough, because the end job
    // itself waits for both of Lib's files and its main job.
    QCOMPARE(describeJobs(tree.system.buildJobs()), (QStringList{
                                                       "main Lib [Debug]",
                                                       "file lib1.c [Debug] <- 0",
                                                       "file lib2.c [Debug] <- 0",
                                                       "end Lib [Debug] <- 1,2,0",
                                                       "main App [Debug] <- 3",
                                                       "file app.c [Debug] <- 4",
                                                       "end App [Debug] <- 5,4",
                                                   }));
    // Seven jobs but five steps: Lib counts its two files and its end job, App its one file and
    // its end job. The main jobs have nothing to run here and are not counted.
    QCOMPARE(build.idler.totalSteps, 3 + 2);
    // Planning alone writes nothing to the builder when there is no dependency error to report.
    QVERIFY(build.builder.log.isEmpty());
    // Starts at a value no build ends with, so the comparison with 1 holds only if stepBuild() has
    // set it.
    int result = -1;
    // Each call makes one pass over the build. The call that ends the build returns false and
    // leaves the outcome in result: 1 for success, 3 for a cancelled build.
    while (tree.system.stepBuild(result)) {
    }
    QCOMPARE(result, 1);
    QVERIFY(tree.system.buildJobs().isEmpty());
}

void TestBuildPlanning::dependencyErrors_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("appDependencies");
    QTest::addColumn<QString>("libDependencies");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("jobs");

    // The list is split at the semicolon and each name is looked up by itself: Nope gives a
    // warning, while Lib is still planned and App still waits for its end job.
    QTest::newRow("missing project") << debug << "Nope;Lib" << ""
                                     << QStringList{"Can't find project 'Nope'"}
                                     << QStringList{"main Lib [Debug]", "end Lib [Debug] <- 0",
                                                    "main App [Debug] <- 1", "end App [Debug] <- 2"};
    // The tree has no configuration Other. App, the element asked for, is planned in it all the
    // same; only the dependency is dropped, so App's main job waits for nothing.
    QTest::newRow("configuration not defined")
        << "Other" << "Lib" << "" << QStringList{"Configuration 'Other' doesn't apply to dependent project 'Lib'"}
        << QStringList{"main App [Other]", "end App [Other] <- 0"};
    // App needs Lib and Lib needs App. The cycle is cut by leaving Lib out altogether, which
    // leaves App's two jobs. Unlike a cycle among files, this does not cancel the build.
    QTest::newRow("cycle") << debug << "Lib" << "App"
                           << QStringList{"Project 'App' has cyclic dependency on project 'Lib'"}
                           << QStringList{"main App [Debug]", "end App [Debug] <- 0"};
}

void TestBuildPlanning::dependencyErrors()
{
    QFETCH(QString, configuration);
    QFETCH(QString, appDependencies);
    QFETCH(QString, libDependencies);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, jobs);

    BuildTree tree;
    ProjectElement *app = tree.project(QStringLiteral("App"));
    tree.set(app, common, QStringLiteral("project_dependencies"), appDependencies);
    ProjectElement *lib = tree.project(QStringLiteral("Lib"));
    tree.set(lib, common, QStringLiteral("project_dependencies"), libDependencies);
    tree.index();

    OneSlotBuild build;
    // Project level only: no file jobs.
    build.begin(tree.system, app, 0x10, false, configuration);
    // The caption names the element the build was asked for, whichever project the warning is
    // about.
    const QString caption = QStringLiteral("Dependency error detected in 'App'");
    // The report is one begin and end pair written during planning, with the warnings between them
    // in the order they were found.
    QStringList expected{QStringLiteral("begin %1 [%2] 0 App").arg(caption, configuration)};
    for (const QString &warning : warnings)
        expected.append(QStringLiteral("warning ") + warning);
    expected.append(QStringLiteral("end [%1] App").arg(configuration));
    QCOMPARE(build.builder.log, expected);
    // The idler sees the report as a small project of its own with one step. The entries for the
    // build itself are not there yet, since begin() does not write them.
    QCOMPARE(build.idler.log, (QStringList{QStringLiteral("project %1 [%2] 1 App").arg(caption, configuration),
                                           QStringLiteral("step [%1] App").arg(configuration),
                                           QStringLiteral("endproject [%1] App").arg(configuration)}));
    QCOMPARE(describeJobs(tree.system.buildJobs()), jobs);
    int result = -1;
    while (tree.system.stepBuild(result)) {
    }
    QCOMPARE(result, 1); // the errors do not stop the build
}

void TestBuildPlanning::cycleAmongFileJobs()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *a = tree.file(project, QStringLiteral("a.c"));
    ProjectElement *b = tree.file(project, QStringLiteral("b.c"));
    tree.index();
    tree.system.scanModules = true;
    // The two files import each other, the smallest cycle that has more than one member.
    tree.system.imports.insert(a, {b});
    tree.system.imports.insert(b, {a});

    OneSlotBuild build;
    build.begin(tree.system, project, 0);
    // Each member of the cycle gets a block of its own, told from its own side: b.c names a.c,
    // then a.c names b.c.
    QCOMPARE(build.builder.log, (QStringList{
                                    "begin Cyclic Dependency Detected [Debug] 0 b.c",
                                    "warning Cycle between 'b.c' and 'a.c'",
                                    "end [Debug] b.c",
                                    "begin Cyclic Dependency Detected [Debug] 0 a.c",
                                    "warning Cycle between 'a.c' and 'b.c'",
                                    "end [Debug] a.c",
                                }));
    // Nothing in this test calls cancelBuild(): finding the cycle while planning has cancelled the
    // build. No order could satisfy both files.
    QVERIFY(tree.system.isBuildCancelled());
    int result = -1;
    // The very first pass ends the build with 3, so no command is run, not even for the project's
    // own jobs.
    QVERIFY(!tree.system.stepBuild(result));
    QCOMPARE(result, 3);
    QVERIFY(build.builder.entries(QStringLiteral("run")).isEmpty());
}

void TestBuildPlanning::orderedFileJobsFollowTheirImports()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *a = tree.file(project, QStringLiteral("a.c"));
    ProjectElement *b = tree.file(project, QStringLiteral("b.c"));
    ProjectElement *c = tree.file(project, QStringLiteral("c.c"));
    tree.index();
    tree.system.scanModules = true;
    // a.c imports c.c, which imports b.c, so the files must come out as b, c, a, an order that is
    // neither that of creation nor its reverse.
    tree.system.imports.insert(a, {c});
    tree.system.imports.insert(c, {b});

    OneSlotBuild build;
    build.begin(tree.system, project, 0);
    // Each file waits for the main job and for its direct imports only: a.c lists entry 2, which
    // is c.c, and not entry 1. It still comes after b.c, because c.c waits for that one.
    QCOMPARE(describeJobs(tree.system.buildJobs()), (QStringList{
                                                       "main P [Debug]",
                                                       "file b.c [Debug] <- 0",
                                                       "file c.c [Debug] <- 0,1",
                                                       "file a.c [Debug] <- 0,2",
                                                       "end P [Debug] <- 1,2,3,0",
                                                   }));
    int result = -1;
    while (tree.system.stepBuild(result)) {
    }
    QCOMPARE(result, 1);
}

// Ten thousand files each importing the next: ordered without recursion.
void TestBuildPlanning::longImportChain()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    QList<ProjectElement *> files;
    for (int i = 0; i < 10000; ++i)
        files.append(tree.file(project, QStringLiteral("f%1.c").arg(i)));
    // The bound stops one short, so f9998.c imports f9999.c and the last file imports nothing. The
    // result is a chain with an end and no cycle.
    for (int i = 0; i + 1 < files.size(); ++i)
        tree.system.imports.insert(files[i], {files[i + 1]});
    // Here the imports are filled in before index(), in the tests above after it; either order
    // works, as imports are keyed by the element.
    tree.index();
    tree.system.scanModules = true;

    OneSlotBuild build;
    build.begin(tree.system, project, 0);
    const QList<BuildJob *> jobs = tree.system.buildJobs();
    // The main job, ten thousand file jobs and the end job.
    QCOMPARE(jobs.size(), 10002);
    // The file without imports comes right after the main job, and f0.c, which depends on all the
    // others through the chain, comes last before the end job at position 10001.
    QCOMPARE(jobs.at(1)->element, files.last());
    QCOMPARE(jobs.at(10000)->element, files.first());
    QVERIFY(!tree.system.isBuildCancelled());
    // Ends the build without running ten thousand jobs; only the planning is tested here.
    tree.system.cancelBuild();
    int result = -1;
    QVERIFY(!tree.system.stepBuild(result));
    QCOMPARE(result, 3);
}

// Every configuration the pattern selects, for the element and its dependency.
void TestBuildPlanning::batchBuildPattern()
{
    BuildTree tree;
    // The solution gets a second configuration whose name also matches the pattern Debug*.
    tree.system.createConfiguration(tree.solution, QStringLiteral("DebugFast"), ProjectSystem::PublicConfiguration);
    tree.set(tree.solution, common, QStringLiteral("batch_build_configurations"), QStringLiteral("Debug*"));
    ProjectElement *app = tree.project(QStringLiteral("App"));
    tree.set(app, common, QStringLiteral("project_dependencies"), QStringLiteral("Lib"));
    tree.project(QStringLiteral("Lib"));
    tree.index();

    OneSlotBuild build;
    // The name Batch turns up in no job: the configurations come from the pattern set on the
    // solution.
    build.begin(tree.system, app, 0x10, true, QStringLiteral("Batch"));
    // Both App configurations wait for entries 1 and 3, the ends of Lib in Debug and in DebugFast,
    // and not just for the one of their own name. The two configurations of one project do not
    // wait for each other.
    QCOMPARE(describeJobs(tree.system.buildJobs()), (QStringList{
                                                       "main Lib [Debug]",
                                                       "end Lib [Debug] <- 0",
                                                       "main Lib [DebugFast]",
                                                       "end Lib [DebugFast] <- 2",
                                                       "main App [Debug] <- 1,3",
                                                       "end App [Debug] <- 4",
                                                       "main App [DebugFast] <- 1,3",
                                                       "end App [DebugFast] <- 6",
                                                   }));
}

void TestBuildPlanning::excludedProject()
{
    BuildTree tree;
    ProjectElement *app = tree.project(QStringLiteral("App"));
    tree.set(app, common, QStringLiteral("project_dependencies"), QStringLiteral("Lib"));
    ProjectElement *lib = tree.project(QStringLiteral("Lib"));
    // An excluded project gets no jobs, neither as a member of the solution nor as a dependency,
    // and its file gets none either.
    tree.set(lib, common, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    tree.file(lib, QStringLiteral("lib.c"));
    tree.index();

    OneSlotBuild build;
    build.begin(tree.system, tree.solution, 0);
    QCOMPARE(describeJobs(tree.system.buildJobs()), (QStringList{"main App [Debug]", "end App [Debug] <- 0"}));
    // Leaving out an excluded dependency is no error, unlike a missing one, so no warning is
    // written.
    QVERIFY(build.builder.log.isEmpty());
}

void TestBuildPlanning::chainedDependencies_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("parallel");
    QTest::addColumn<QStringList>("jobs");
    // Chained: the main job of B waits for entry 1, the end of A, though B itself names no
    // dependency on A. S waits for both ends.
    const QStringList chained{"main A [Debug]", "end A [Debug] <- 0", "main B [Debug] <- 1",
                              "end B [Debug] <- 2", "main S [Debug] <- 1,3", "end S [Debug] <- 4"};
    // Side by side: the same jobs in the same order, but B waits for nothing, so A and B may run
    // together. S waits as before.
    const QStringList side{"main A [Debug]", "end A [Debug] <- 0", "main B [Debug]", "end B [Debug] <- 2",
                           "main S [Debug] <- 1,3", "end S [Debug] <- 4"};
    // With Default the type decides: Staging and Combining chain their dependencies, Executable
    // does not. An explicit Yes or No wins over the type, as the last two rows show.
    QTest::newRow("Staging, default") << "Staging" << "Default" << chained;
    QTest::newRow("Combining, default") << "Combining" << "Default" << chained;
    QTest::newRow("Executable, default") << "Executable" << "Default" << side;
    QTest::newRow("Executable, no") << "Executable" << "No" << chained;
    QTest::newRow("Staging, yes") << "Staging" << "Yes" << side;
}

void TestBuildPlanning::chainedDependencies()
{
    QFETCH(QString, type);
    QFETCH(QString, parallel);
    QFETCH(QStringList, jobs);

    BuildTree tree;
    ProjectElement *stage = tree.project(QStringLiteral("S"), type);
    tree.set(stage, common, QStringLiteral("project_dependencies"), QStringLiteral("A;B"));
    tree.set(stage, common, QStringLiteral("project_can_build_in_parallel"), parallel);
    tree.project(QStringLiteral("A"));
    tree.project(QStringLiteral("B"));
    tree.index();

    OneSlotBuild build;
    // Both slots share one builder, which does no harm because the build is planned but never
    // stepped. The temporary array lives only until this statement ends, so a test that steps the
    // build needs a named array, as in singleFile().
    tree.system.beginBuild(stage, debug, 2, std::array<Builder *, 2>{&build.builder, &build.builder}.data(),
                           &build.idler, 0x10, true, false);
    QCOMPARE(describeJobs(tree.system.buildJobs()), jobs);
}

void TestBuildPlanning::singleFile()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *file = tree.file(project, QStringLiteral("main.c"));
    tree.index();

    RecordingBuilder builders[4];
    Builder *slots[4] = {&builders[0], &builders[1], &builders[2], &builders[3]};
    RecordingIdler idler;
    tree.system.beginBuild(file, debug, 4, slots, &idler, 0, true, false);
    // Unlike a project's end job, the end job of a single file waits for nothing, and it counts no
    // step: the compile is the only one.
    QCOMPARE(describeJobs(tree.system.buildJobs()), (QStringList{"main main.c [Debug]", "end main.c [Debug]"}));
    QCOMPARE(idler.totalSteps, 1);
    int result = -1;
    while (tree.system.stepBuild(result)) {
    }
    QCOMPARE(result, 1);
    QCOMPARE(builders[0].log, (QStringList{"begin Compiling 'main.c' [Debug] 0 main.c", "run cc main.c",
                                           "end [Debug] main.c"}));
    // Four slots are offered, but the one command runs in the first; whatever the end job does, it
    // leaves no entry in another builder.
    for (int slot = 1; slot < 4; ++slot)
        QVERIFY(builders[slot].log.isEmpty());
    QCOMPARE(idler.log, (QStringList{
                            "project Building 'main.c' from project 'P' from solution 'demo' in configuration "
                            "'Debug' [Debug] 1 main.c",
                            "step [Debug] main.c",
                            "endproject [Debug] main.c",
                        }));
}

// With only an output directory, the directory job runs one mkdir -p.
void TestBuildPlanning::directoryJob()
{
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    tree.set(project, common, QStringLiteral("build_output_directory"), QStringLiteral("out/$(Configuration)"));
    // Set to empty so that the output directory is the only path to create.
    tree.set(project, common, QStringLiteral("build_intermediate_directory"), QString());
    tree.file(project, QStringLiteral("a.c"));
    tree.index();

    OneSlotBuild build;
    const int flags = 0x200;
    build.begin(tree.system, project, flags);
    // The directory job comes first and the main job waits for it, so everything after the main
    // job finds the directory made.
    QCOMPARE(describeJobs(tree.system.buildJobs()), (QStringList{"dir P [Debug]", "main P [Debug] <- 0",
                                                                 "file a.c [Debug] <- 1", "end P [Debug] <- 2,1"}));
    // The directory job keeps the flags of the build and adds bit 16 to them: 0x200 becomes
    // 0x10200.
    QCOMPARE(tree.system.buildJobs().first()->flags, flags | (1 << 16));
    int result = -1;
    while (tree.system.stepBuild(result)) {
    }
    // The macro is expanded for the job's configuration, and the path stays relative to the
    // working directory checked next.
    QCOMPARE(build.builder.commands.first().arguments, (QStringList{"mkdir", "-p", "out/Debug"}));
    QCOMPARE(build.builder.commands.first().workingDirectory, QStringLiteral("/w/P"));
    QCOMPARE(build.builder.log.mid(0, 3), (QStringList{"begin Creating Build Directories For 'P' [Debug] 0 P",
                                                       "run mkdir -p out/Debug", "end [Debug] P"}));
    QCOMPARE(build.builder.entries(QStringLiteral("run")).size(), 3); // mkdir, cc, link
}

void TestBuildPlanning::captions_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("caption");
    QTest::newRow("build a file") << "main.c" << 0
                                  << "Building 'main.c' from project 'app' from solution 'demo' in configuration "
                                     "'Debug'";
    QTest::newRow("check") << "app" << 0xC
                           << "Checking 'app' from solution 'demo' in configuration 'Debug'";
    // 0xD is the 0xC of the row above plus bit 0. That bit alone turns Checking into Cleaning, so
    // it has to be tested before the others.
    QTest::newRow("clean wins over check") << "app" << 0xD
                                           << "Cleaning 'app' from solution 'demo' in configuration 'Debug'";
    QTest::newRow("rebuild") << "app" << 0x2 << "Rebuilding 'app' from solution 'demo' in configuration 'Debug'";
    QTest::newRow("analyze") << "app" << 0x40 << "Analyzing 'app' from solution 'demo' in configuration 'Debug'";
    // A folder is captioned like a file, with its project and solution. A project's own caption
    // has no "from project" part.
    QTest::newRow("a folder") << "src" << 0
                              << "Building 'src' from project 'app' from solution 'demo' in configuration 'Debug'";
}

void TestBuildPlanning::captions()
{
    QFETCH(QString, element);
    QFETCH(int, flags);
    QFETCH(QString, caption);
    BuildTree tree;
    ProjectElement *app = tree.project(QStringLiteral("app"));
    ProjectElement *src = tree.add(app, QStringLiteral("folder"), QStringLiteral("src"));
    // The file lies in the folder src, yet its expected caption goes straight from the file to the
    // project: folders in between are not named.
    ProjectElement *file = tree.file(src, QStringLiteral("main.c"));
    // Any name other than app and src selects the file, so a new row with a misspelt element would
    // test main.c.
    ProjectElement *target = element == QLatin1String("app") ? app : element == QLatin1String("src") ? src : file;
    QCOMPARE(buildCaption(target, debug, flags), caption);
}

QTEST_GUILESS_MAIN(TestBuildPlanning)
#include "tst_buildplanning.moc"
