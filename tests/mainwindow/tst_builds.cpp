// Builds started from the main window: the dispatch of the build kinds to
// elements and option bits, the refusals, the thread count, real builds of
// a host project through the engine (result, counts, cancellation, the
// processor time of a waiting build), the after-build action and the
// package check's questions.

#include "framework/documents/locateinterface.h"
#include "mainwindow/studiowindow/commandconnections.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "project/buildobserver.h"
#include "tests/project/minimalprojectsystem.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

namespace {

// A project system that builds nothing itself; its projects are
// executable when told so.
class RecordedProjectSystem : public MinimalProjectSystem
{
public:
    using MinimalProjectSystem::MinimalProjectSystem;
    bool isExecutable(ProjectElement *, const QString &) override { return executable; }
    bool executable = false;
};

// A solution of that project system.
struct RecordedSolution
{
    MacroTable macros;
    RecordedProjectSystem system{&macros};
    ProjectElement *solution = nullptr;
    ProjectElement *active = nullptr;
    ProjectElement *selected = nullptr;

    RecordedSolution()
    {
        auto root = system.createElement(QStringLiteral("solution"));
        solution = root.get();
        system.setSolution(std::move(root));
        active = solution->appendChild(system.createElement(QStringLiteral("project")));
        selected = solution->appendChild(system.createElement(QStringLiteral("project")));
        setBatchSet(QStringLiteral("Common"));
    }
    void setBatchSet(const QString &configurations)
    {
        system.setPropertyValue(solution, system.batchBuildConfigurationsProperty(), QStringLiteral("Common"),
                                configurations);
    }
};

// The window, the Project window and the recording engine over a solution.
struct RecordedBuilds
{
    StudioSettings settings;
    BuildTestWindow window;
    TestProjectWindow projects;
    RecordedSolution solution;
    QList<RecordingBuildEngine::Record> records;

    explicit RecordedBuilds(int result = StudioBuildCommands::Complete)
    {
        window.useProjectSystem(&solution.system);
        projects.active = solution.active;
        projects.current = solution.selected;
        setResult(result);
    }
    void setResult(int result)
    {
        window.commands()->setBuildEngine(std::make_unique<RecordingBuildEngine>(&records, result));
    }
    bool finished() const { return !window.commands()->buildRunning(); }
};

// A window that steps through locations, registered as the Output window
// when asked to.
class LocateWindow : public QWidget, public LocateInterface
{
public:
    explicit LocateWindow(bool output)
    {
        if (output)
            LaterObjects::instance().registerObject(QStringLiteral("OutputWindow"), this);
    }
    void locateNext() override {}
    void locatePrevious() override {}
};

// A window that shows what builds make, registered as the later libraries
// register theirs: the result and whether the program was built anew.
class RecordingBuildObserver : public QObject, public BuildObserver
{
public:
    RecordingBuildObserver()
    {
        LaterObjects::instance().registerObject(QStringLiteral("RecordingBuildObserver"), this);
    }
    void buildFinished(int result, bool programBuilt) override
    {
        heard.append(QStringLiteral("%1 %2").arg(result).arg(programBuilt ? "program" : "no program"));
    }
    QStringList heard;
};

const char *const buildSettings[] = {"Environment/Build/Show Build Information",
                                     "Environment/Build/Keep Going On Error",
                                     "Environment/Build/Disable Unity Build", "Environment/Build/Show Command Lines"};

QString field(StudioWindow &window, const char *name)
{
    auto *label = window.findChild<TextIconLabel *>(QLatin1String(name));
    return label ? label->text(0) : QStringLiteral("<no field>");
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A package list answering from a table: name -> "title|installed", or
// "-" for a package without an entry for this host.
class TablePackages : public QObject, public PackageLookup
{
public:
    explicit TablePackages(QMap<QString, QString> table) : m_table(std::move(table))
    {
        LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), this);
    }
    Answer findPackage(const QString &name) const override
    {
        Answer answer;
        const auto found = m_table.constFind(name);
        if (found == m_table.constEnd())
            return answer;
        answer.known = true;
        answer.applicable = *found != QLatin1String("-");
        answer.title = found->section(QLatin1Char('|'), 0, 0);
        answer.installed = found->section(QLatin1Char('|'), 1) == QLatin1String("installed");
        return answer;
    }

private:
    QMap<QString, QString> m_table;
};

const QString packagesPrefix =
    QStringLiteral("This solution requires the following packages to be installed for it to work correctly:\n\n  - ");

} // namespace

class TestBuilds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each build kind with the element it takes, batch, deps and the option
    // bits with every build setting off and on.
    void dispatch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("deps");
        QTest::addColumn<int>("flagsOff");
        QTest::addColumn<int>("flagsOn");
        const auto row = [](int kind, const char *name, const char *element, bool batch, bool deps, int off, int on) {
            QTest::newRow(name) << kind << element << batch << deps << off << on;
        };
        row(0, "BuildBuildSolution", "solution", false, false, 8, 3200);
        row(1, "BuildRebuildSolution", "solution", false, false, 10, 3210);
        row(2, "BuildCleanSolution", "solution", false, false, 15, 3215);
        row(3, "BuildBatchBuildSolution", "solution", true, true, 8, 3200);
        row(4, "BuildBatchRebuildSolution", "solution", true, true, 10, 3210);
        row(5, "BuildBatchCleanSolution", "solution", true, false, 15, 3215);
        row(7, "BuildBuildProject", "project", false, true, 8, 3200);
        row(8, "BuildRebuildProject", "project", false, true, 10, 3210);
        row(9, "BuildCleanProject", "project", false, true, 15, 3215);
        row(10, "BuildLinkProject", "project", false, false, 26, 3226);
        row(11, "BuildBatchBuildProject", "project", true, true, 8, 3200);
        row(12, "BuildBatchRebuildProject", "project", true, true, 10, 3210);
        row(13, "BuildBatchCleanProject", "project", true, true, 15, 3215);
        row(15, "BackgroundBuildBuildProject", "project", false, true, 8, 3200);
        row(16, "BuildCompile", "selection", false, false, 10, 3210);
        row(17, "BuildLink", "selection", false, false, 26, 3226);
        row(18, "BuildBuildSelection", "selection", false, true, 8, 3200);
        row(19, "BuildRebuildSelection", "selection", false, true, 10, 3210);
        row(20, "BuildCleanSelection", "selection", false, true, 15, 3215);
        row(22, "BatchBuildBuildSelection", "selection", true, true, 8, 3200);
        row(23, "BatchBuildRebuildSelection", "selection", true, true, 10, 3210);
        row(24, "BatchBuildCleanSelection", "selection", true, true, 15, 3215);
        row(26, "AnalyzeSelection", "selection", false, true, 72, 3264);
        row(27, "BuildBuildSelectionOnly", "selection", false, false, 8, 3200);
        row(28, "BuildRebuildSelectionOnly", "selection", false, false, 10, 3210);
        row(29, "BuildCleanSelectionOnly", "selection", false, false, 15, 3215);
    }
    void dispatch()
    {
        QFETCH(int, kind);
        QFETCH(QString, element);
        QFETCH(bool, batch);
        QFETCH(bool, deps);
        QFETCH(int, flagsOff);
        QFETCH(int, flagsOn);
        for (const bool on : {false, true}) {
            RecordedBuilds builds;
            for (const char *key : buildSettings)
                builds.settings.set(QLatin1String(key), on ? QStringLiteral("Yes") : QStringLiteral("No"));
            builds.window.commands()->build(kind);
            QCOMPARE(builds.records.size(), 1);
            const StudioBuildRequest &request = builds.records.first().request;
            const QMap<QString, ProjectElement *> elements{{QStringLiteral("solution"), builds.solution.solution},
                                                           {QStringLiteral("project"), builds.solution.active},
                                                           {QStringLiteral("selection"), builds.solution.selected}};
            QCOMPARE(request.element, elements.value(element));
            QCOMPARE(request.batch, batch);
            QCOMPARE(request.deps, deps);
            QCOMPARE(request.flags, on ? flagsOn : flagsOff);
            QVERIFY(builds.records.first().everySlotHasABuilder);
            QCOMPARE(builds.window.state(), int(StudioWindow::Building));
            QTRY_VERIFY(builds.finished());
            QCOMPARE(builds.window.state(), int(StudioWindow::Idle));
        }
    }

    // Build > Build Solution fired through the command table: the solution
    // is built, the Project window keeps its sizes first, and the windows
    // that observe builds hear the result once.
    void buildSolutionCommandTellsObservers_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("heard");
        QTest::newRow("complete program") << 1 << true << "1 program";
        QTest::newRow("complete library") << 1 << false << "1 no program";
        QTest::newRow("failed program") << 2 << true << "2 no program";
        QTest::newRow("up to date program") << 0 << true << "0 no program";
    }
    void buildSolutionCommandTellsObservers()
    {
        QFETCH(int, result);
        QFETCH(bool, executable);
        QFETCH(QString, heard);
        RecordedBuilds builds(result);
        builds.solution.system.executable = executable;
        RecordingBuildObserver observer;
        builds.window.createGUI();
        auto *command = qobject_cast<StudioAction *>(commandTable->findCommand(QStringLiteral("BuildBuildSolution")));
        QVERIFY(command);
        command->activate();
        QTRY_VERIFY(!builds.records.isEmpty());
        QCOMPARE(builds.records.first().request.element, builds.solution.solution);
        QTRY_VERIFY(builds.finished());
        QCOMPARE(observer.heard, QStringList{heard});
        QCOMPARE(builds.projects.snapshots, 1);
    }

    // Each build kind is the code its command's row hands to the build mapper.
    void kindsFollowTheCommandRows()
    {
        for (const CommandConnections::Row &row : CommandConnections::rows()) {
            if (row.receiver == CommandConnections::Receiver::BuildMapper)
                QCOMPARE(QLatin1String(StudioBuildCommands::kindCommand(row.code)), QLatin1String(row.command));
        }
        QCOMPARE(StudioBuildCommands::kindCommand(0), "BuildBuildSolution");
        QVERIFY(!StudioBuildCommands::kindCommand(33));
    }

    // One setting at a time: the bit it adds to a plain build and a rebuild.
    void settingBits_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("flags");
        QTest::newRow("none, build") << "" << 0 << 8;
        QTest::newRow("build information, build") << buildSettings[0] << 0 << 0;
        QTest::newRow("build information, rebuild") << buildSettings[0] << 1 << 10;
        QTest::newRow("build information, clean") << buildSettings[0] << 2 << 15;
        QTest::newRow("keep going") << buildSettings[1] << 0 << 8 + 128;
        QTest::newRow("no unity build") << buildSettings[2] << 0 << 8 + 1024;
        QTest::newRow("command lines") << buildSettings[3] << 0 << 8 + 2048;
    }
    void settingBits()
    {
        QFETCH(QString, setting);
        QFETCH(int, kind);
        QFETCH(int, flags);
        RecordedBuilds builds;
        if (!setting.isEmpty())
            builds.settings.set(setting, QStringLiteral("Yes"));
        builds.window.commands()->build(kind);
        QCOMPARE(builds.records.size(), 1);
        QCOMPARE(builds.records.first().request.flags, flags);
        QTRY_VERIFY(builds.finished());
    }

    void kindsOutsideTheTableDoNothing()
    {
        RecordedBuilds builds;
        for (const int kind : {-1, 33, 1000})
            builds.window.commands()->build(kind);
        QVERIFY(builds.records.isEmpty());
        QCOMPARE(builds.window.state(), int(StudioWindow::StateNotSet));
    }

    void refusedWhileDebugging_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("running") << int(StudioWindow::DebugRunning);
        QTest::newRow("stopped") << int(StudioWindow::DebugStopped);
    }
    void refusedWhileDebugging()
    {
        QFETCH(int, state);
        RecordedBuilds builds;
        builds.window.setState(state);
        frameworktest::MessageBoxAnswer answer(1);
        builds.window.commands()->build(7);
        QVERIFY(answer.answered());
        QCOMPARE(answer.heading(), QStringLiteral("Build cancelled"));
        QCOMPARE(answer.text(), QStringLiteral("You cannot build while debugging."));
        QVERIFY(builds.records.isEmpty());
        QVERIFY(!builds.window.commands()->buildRunning());
        QCOMPARE(builds.window.state(), state);
    }

    // A batch whose set holds no configuration would build nothing and end
    // as "Build up to date": it is refused, naming where the set is chosen.
    void emptyBatchSetIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        const auto row = [](int kind, const char *command) { QTest::newRow(command) << kind; };
        row(3, "BuildBatchBuildSolution");
        row(5, "BuildBatchCleanSolution");
        row(6, "ExportBatchBuildSolution");
        row(12, "BuildBatchRebuildProject");
        row(14, "ExportBatchBuildProject");
        row(22, "BatchBuildBuildSelection");
        row(25, "BatchExportBuildSelection");
    }
    void emptyBatchSetIsRefused()
    {
        QFETCH(int, kind);
        RecordedBuilds builds;
        builds.solution.setBatchSet(QString());
        const int editorsBefore = builds.window.editors().size();
        frameworktest::MessageBoxAnswer answer(1);
        builds.window.commands()->build(kind);
        QVERIFY(answer.answered());
        QVERIFY2(answer.text().contains(QLatin1String("Project > Batch Build Configurations")), qPrintable(answer.text()));
        QVERIFY(builds.records.isEmpty());
        QVERIFY(!builds.window.commands()->buildRunning());
        QCOMPARE(builds.window.editors().size(), editorsBefore);
        QVERIFY(builds.window.commands()->batchSetEmpty(kind));
        builds.solution.setBatchSet(QStringLiteral("Common"));
        QVERIFY(!builds.window.commands()->batchSetEmpty(kind));
    }

    // A modified editor whose file has become a directory cannot be saved:
    // the start ends without a question and without a build.
    void failedSaveEndsTheStart()
    {
        RecordedBuilds builds;
        QTemporaryDir directory;
        const Path path = writeTestFile(directory, QStringLiteral("main.c"), "int x;\n");
        CodeEdit *editor = builds.window.openTextFile(path, 0);
        QVERIFY(editor);
        editor->insertText(QStringLiteral("changed"));
        QVERIFY(editor->isModified());
        QVERIFY(QFile::remove(path.toString()) && QDir().mkdir(path.toString()));
        // The editor reports its own failure; the build asks nothing more.
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        builds.window.commands()->build(7);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Can't write file")});
        MessageBoxAnswerQueue::clear();
        QVERIFY(builds.records.isEmpty());
        QVERIFY(!builds.window.commands()->buildRunning());
        QCOMPARE(builds.window.state(), int(StudioWindow::StateNotSet));
    }

    void threadCount_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("processors");
        QTest::addColumn<int>("threads");
        QTest::newRow("0 on 16 processors") << "0" << 16 << 16;
        QTest::newRow("0 on 200 processors") << "0" << 200 << 128;
        QTest::newRow("0 on 1 processor") << "0" << 1 << 1;
        QTest::newRow("4 on 200 processors") << "4" << 200 << 4;
    }
    void threadCount()
    {
        QFETCH(QString, setting);
        QFETCH(int, processors);
        QFETCH(int, threads);
        RecordedBuilds builds;
        builds.settings.set(QStringLiteral("Environment/Build/Building Threads"), setting);
        builds.window.commands()->setProcessorCountSource([processors] { return processors; });
        builds.window.commands()->build(0);
        QCOMPARE(builds.records.size(), 1);
        QCOMPARE(builds.records.first().request.threads, threads);
        QTRY_VERIFY(builds.finished());
    }

    // The after-build action is run after every build, also a failed one:
    // doDebug reads the result itself.
    void afterBuildAction_data()
    {
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("action");
        QTest::newRow("run, complete") << true << int(StudioBuildCommands::Complete) << 32;
        QTest::newRow("run, failed") << true << int(StudioBuildCommands::Failed) << 32;
        QTest::newRow("debug, failed") << false << int(StudioBuildCommands::Failed) << 3;
    }
    void afterBuildAction()
    {
        QFETCH(bool, run);
        QFETCH(int, result);
        QFETCH(int, action);
        RecordedBuilds builds(result);
        StudioBuildCommands *commands = builds.window.commands();
        if (run)
            commands->buildAndRun();
        else
            commands->buildAndDebug();
        QCOMPARE(commands->afterBuildAction(), action);
        QCOMPARE(commands->afterBuildElement(), builds.solution.active);
        QCOMPARE(builds.records.size(), 1);
        QCOMPARE(builds.records.first().request.element, builds.solution.active);
        QVERIFY(builds.records.first().request.deps);
        QTRY_COMPARE(builds.window.debugRuns, 1);
        QCOMPARE(commands->lastBuildResult(), result);
        // A plain build command clears the action again.
        commands->build(7);
        QTRY_VERIFY(builds.finished());
        QCOMPARE(commands->afterBuildAction(), 0);
        QTest::qWait(20);
        QCOMPARE(builds.window.debugRuns, 1);
    }

    // Whatever the result, the end of a build makes the Output window the
    // window the locate commands step through, over one shown before.
    void outputWindowIsTheLocateTargetAfterABuild_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("up to date") << int(StudioBuildCommands::UpToDate);
        QTest::newRow("complete") << int(StudioBuildCommands::Complete);
        QTest::newRow("failed") << int(StudioBuildCommands::Failed);
        QTest::newRow("terminated") << int(StudioBuildCommands::Terminated);
    }
    void outputWindowIsTheLocateTargetAfterABuild()
    {
        QFETCH(int, result);
        RecordedBuilds builds(result);
        LocateWindow output(true);
        LocateWindow results(false);
        builds.window.showWindow(&results);
        builds.window.setLocateTarget(&results);
        QCOMPARE(builds.window.lastLocateWindow(), static_cast<QWidget *>(&results));
        builds.window.commands()->build(7);
        QCOMPARE(builds.window.locateTarget(), static_cast<LocateInterface *>(&results));
        QTRY_VERIFY(builds.finished());
        QCOMPARE(builds.window.lastLocateWindow(), static_cast<QWidget *>(&output));
        QCOMPARE(builds.window.locateTarget(), static_cast<LocateInterface *>(&output));
        LaterObjects::instance().registerObject(QStringLiteral("OutputWindow"), nullptr);
    }

    // The answer describes the last build finished when the call returns.
    void internalBuildAnswersTheLastResult_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("answerAfter");
        QTest::newRow("up to date") << int(StudioBuildCommands::UpToDate) << true;
        QTest::newRow("complete") << int(StudioBuildCommands::Complete) << true;
        QTest::newRow("failed") << int(StudioBuildCommands::Failed) << false;
        QTest::newRow("terminated") << int(StudioBuildCommands::Terminated) << false;
    }
    void internalBuildAnswersTheLastResult()
    {
        QFETCH(int, result);
        QFETCH(bool, answerAfter);
        RecordedBuilds builds(result);
        StudioBuildCommands *commands = builds.window.commands();
        commands->setAfterBuildAction(32);
        QVERIFY(commands->internalBuild(7, false, false));
        QCOMPARE(commands->afterBuildAction(), 32);
        QTRY_VERIFY(builds.finished());
        QCOMPARE(builds.window.commands()->internalBuild(7, false, false), answerAfter);
        QTRY_VERIFY(builds.finished());
        const char *const texts[] = {"Build up to date", "Build complete", "Build failed", "Build terminated"};
        QCOMPARE(builds.window.messages.last(), QLatin1String(texts[result]));
    }

    // The question lists the titles of installable packages, the notice
    // the names of unavailable ones; installed and unknown packages say
    // nothing. The check runs once until invalidated.
    void packageCheck_data()
    {
        QTest::addColumn<QString>("required");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<QStringList>>("installed");
        QTest::newRow("installed") << "Done" << 0 << QStringList() << QList<QStringList>();
        QTest::newRow("unknown") << "Nobody" << 0 << QStringList() << QList<QStringList>();
        QTest::newRow("installable, yes")
            << "CMSIS;Done;Nobody;LibA;CMSIS" << 3
            << QStringList{packagesPrefix + "CMSIS Core\n  - Library A\n\nDo you want to install the packages now?"}
            << QList<QStringList>{{"CMSIS", "LibA"}};
        QTest::newRow("installable, no")
            << "LibA" << 4 << QStringList{packagesPrefix + "Library A\n\nDo you want to install the packages now?"}
            << QList<QStringList>();
        QTest::newRow("unavailable") << "Elsewhere;Other" << 1
                                     << QStringList{packagesPrefix + "Elsewhere\n  - Other"} << QList<QStringList>();
        QTest::newRow("both") << "Other;LibA" << 4
                              << QStringList{packagesPrefix + "Library A\n\nDo you want to install the packages now?",
                                             packagesPrefix + "Other"}
                              << QList<QStringList>();
    }
    void packageCheck()
    {
        QFETCH(QString, required);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        QFETCH(QList<QStringList>, installed);
        StudioSettings settings;
        BuildTestWindow window;
        HostSolution solution;
        QVERIFY(solution.setUp(QStringLiteral("Packages")));
        ProjectElement *project = solution.addProject(QStringLiteral("app"), {});
        QVERIFY(project);
        solution.set(project, "package_dependencies", required);
        window.useProjectSystem(solution.system.get());
        useBuildConfiguration(window, QStringLiteral("Common"));
        settings.set(QStringLiteral("Environment/Package/Check Solution Package Dependencies"), QStringLiteral("Yes"));
        TablePackages packages({{"Done", "Done Package|installed"},
                                {"CMSIS", "CMSIS Core|missing"},
                                {"LibA", "Library A|missing"},
                                {"Elsewhere", "-"},
                                {"Other", "-"}});
        StudioBuildCommands *commands = window.commands();
        for (int round = 0; round < 3; ++round) {
            if (round != 1)
                commands->invalidatePackageDependencies();
            // Each box is answered as it opens, and the next one is watched
            // for from then on: "caption|heading|text" per box.
            QStringList shown;
            std::unique_ptr<frameworktest::MessageBoxAnswer> box;
            const auto takeAnswered = [&] {
                if (box && box->answered())
                    shown.append(box->caption() + QLatin1Char('|') + box->heading() + QLatin1Char('|') + box->text());
                if (!box || box->answered())
                    box = std::make_unique<frameworktest::MessageBoxAnswer>(answer, 2000);
            };
            takeAnswered();
            QTimer follow;
            follow.setInterval(5);
            QObject::connect(&follow, &QTimer::timeout, takeAnswered);
            follow.start();
            commands->checkPackageDependencies();
            follow.stop();
            takeAnswered();
            QStringList expected;
            for (const QString &text : std::as_const(texts))
                expected.append(QStringLiteral("Project System|Missing Packages|") + text);
            QCOMPARE(shown, round == 1 ? QStringList() : expected);
            QVERIFY(commands->packageDependenciesChecked());
        }
        QList<QStringList> expectedInstalls;
        for (int round = 0; round < 2; ++round)
            expectedInstalls += installed;
        QCOMPARE(window.installed, expectedInstalls);
    }

    // Real builds of a host project of two files with the step runners.
    void realBuilds()
    {
        if (testrequire::requireProgram("gcc").isEmpty())
            return;
        StudioSettings settings;
        BuildTestWindow window;
        TestProjectWindow projects;
        HostSolution solution;
        QVERIFY(solution.setUp(QStringLiteral("Real")));
        ProjectElement *project = solution.addProject(
            QStringLiteral("app"), {{QStringLiteral("main.c"), "int twice(int);\nint main(void) { return twice(0); }\n"},
                                    {QStringLiteral("twice.c"), "int twice(int x) { return 2 * x; }\n"}});
        QVERIFY(project);
        window.useProjectSystem(solution.system.get());
        useBuildConfiguration(window, QStringLiteral("Common"));
        projects.active = project;
        StudioBuildCommands *commands = window.commands();

        commands->build(8);
        QTRY_VERIFY_WITH_TIMEOUT(!commands->buildRunning(), 60000);
        QCOMPARE(window.messages.last(), QStringLiteral("Build complete"));
        QCOMPARE(window.state(), int(StudioWindow::Idle));
        QCOMPARE(commands->lastBuildResult(), int(StudioBuildCommands::Complete));
        QCOMPARE(field(window, "BuildResults"), QStringLiteral(" Built OK "));

        // A compile error: the counts reach the status field and the
        // build log's first error is its selected entry.
        QVERIFY(writeBuildFile(solution.path(QStringLiteral("app/twice.c")), "int twice(int x) { return 2 * y; }\n"));
        commands->build(8);
        QTRY_VERIFY_WITH_TIMEOUT(!commands->buildRunning(), 60000);
        QCOMPARE(window.messages.last(), QStringLiteral("Build failed"));
        // The log is the window's main build log: its result row ends the
        // top level and carries the counts taken before it joined.
        const BuildLogModel *log = registeredBuildLogModel();
        QVERIFY(log && !log->topLevel().empty());
        const BuildLogEntry *failed = log->topLevel().back().get();
        const int errors = buildErrorCount;
        QVERIFY2(errors >= 1, qPrintable(buildLogText()));
        QCOMPARE(failed->messageText(), QStringLiteral("Build failed"));
        QCOMPARE(failed->errorCount(), errors);
        QVERIFY2(!buildLogErrors().filter(QStringLiteral("undeclared")).isEmpty(), qPrintable(buildLogText()));
        QCOMPARE(field(window, "BuildResults"), QStringLiteral(" %1 ").arg(errors));
        const BuildLogEntry *selected = log->selectedEntry();
        QVERIFY2(selected && selected->messageText().contains(QLatin1String("undeclared")),
                 qPrintable(selected ? selected->messageText() : QStringLiteral("nothing selected")));

        // A compiler that first sleeps two seconds: the waiting build costs
        // little processor time, and a cancelled one is terminated.
        QVERIFY(writeBuildFile(solution.path(QStringLiteral("app/twice.c")), "int twice(int x) { return 2 * x; }\n"));
        const QString slowTools = solution.path(QStringLiteral("slow"));
        QVERIFY(writeBuildFile(slowTools + QStringLiteral("/gcc"),
                          "#!/bin/sh\nsleep 2\nexec gcc \"$@\"\n"));
        QVERIFY(QFile::setPermissions(slowTools + QStringLiteral("/gcc"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        solution.set(project, "build_toolchain_directory", slowTools);
        solution.set(project, "build_quietly", QStringLiteral("Yes"));
        settings.set(QStringLiteral("Environment/Build/Building Threads"), QStringLiteral("1"));
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        commands->build(8);
        QTRY_VERIFY_WITH_TIMEOUT(!commands->buildRunning(), 60000);
        const double cpuUsed = cpuSeconds() - cpuBefore;
        QVERIFY2(wall.elapsed() >= 2000, qPrintable(QString::number(wall.elapsed())));
        QVERIFY2(cpuUsed < 0.5, qPrintable(QString::number(cpuUsed)));
        QCOMPARE(window.messages.last(), QStringLiteral("Build complete"));

        commands->build(8);
        QTest::qWait(300);
        QVERIFY(commands->buildRunning());
        commands->cancelBuild();
        QTRY_VERIFY_WITH_TIMEOUT(!commands->buildRunning(), 10000);
        QCOMPARE(window.messages.last(), QStringLiteral("Build terminated"));
        QCOMPARE(log->topLevel().back()->messageText(), QStringLiteral("Build terminated"));
        QCOMPARE(log->topLevel().back()->statusText(), QStringLiteral("Terminated"));
        QCOMPARE(window.state(), int(StudioWindow::Idle));
    }
};

TESSARY_GUI_TEST_MAIN(TestBuilds)
#include "tst_builds.moc"
