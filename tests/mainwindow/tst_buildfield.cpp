// The status bar's build field after a build, fired through the command
// table as the menus, keys and tool bars fire it: Build, Build and Run,
// Batch Build and the build before F5, each ending in success, in Cancel
// Build, in a failure that no row explains and in a failure with counts;
// Clean; a success whose program is not on disk. "Built OK" only after a
// build that ran and succeeded and left its program; while a build runs,
// no tick, and the counts so far.

#include "build/buildloginterface.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/mainwindow/solutiontest.h"
#include "widgets/controls/studiolabel.h"

#include <QTest>

#include <functional>

namespace {

// How the engine ends a build: with `result` after writing a step row
// carrying the counts (none for no counts, as a step whose tool printed
// nothing a rule reads); a build to be cancelled runs until Cancel Build.
struct Outcome
{
    int result = StudioBuildCommands::Complete;
    int errors = 0;
    int warnings = 0;
    bool cancelled = false;
};

class OutcomeEngine : public StudioBuildEngine
{
public:
    OutcomeEngine(StudioBuildCommands *commands, const Outcome &outcome) : m_commands(commands), m_outcome(outcome) {}

    void begin(ProjectSystem *, const StudioBuildRequest &, Builder *const *, Idler *) override { ++begun; }
    bool step(ProjectSystem *, int &result) override
    {
        if (m_outcome.cancelled && !m_cancelRequested)
            return true;
        if (duringStep)
            duringStep();
        if (m_outcome.errors || m_outcome.warnings) {
            BuildLogInterface *log = m_commands->buildLog();
            log->setCounts(log->addMessage(QStringLiteral("Compiling 'main.c'"), 0), m_outcome.errors,
                           m_outcome.warnings, 0);
        }
        result = m_cancelRequested ? int(StudioBuildCommands::Terminated) : m_outcome.result;
        return false;
    }
    void cancel(ProjectSystem *) override { m_cancelRequested = true; }

    int begun = 0;
    // What the build does besides (writes a file), at its last step.
    std::function<void()> duringStep;

private:
    StudioBuildCommands *m_commands;
    Outcome m_outcome;
    bool m_cancelRequested = false;
};

// A build that runs until it is let go; meanwhile its step of main.c may
// report warnings (a row carrying their count, as the log counts them).
class RunningEngine : public StudioBuildEngine
{
public:
    explicit RunningEngine(StudioBuildCommands *commands) : m_commands(commands) {}

    void begin(ProjectSystem *, const StudioBuildRequest &, Builder *const *, Idler *) override { ++begun; }
    bool step(ProjectSystem *, int &result) override
    {
        if (warnings > 0 && !m_warned) {
            BuildLogInterface *log = m_commands->buildLog();
            log->setCounts(log->addMessage(QStringLiteral("Compiling 'main.c'"), 0), 0, warnings, 0);
            m_warned = true;
        }
        result = StudioBuildCommands::Complete;
        return !released;
    }

    int begun = 0;
    int warnings = 0;
    bool released = false;

private:
    StudioBuildCommands *m_commands;
    bool m_warned = false;
};

// The window with its command table over a solution of one project,
// always out of date (F5 builds it first, without asking), its program on
// disk; a target to debug on.
struct Window
{
    StudioSettings settings;
    BuildTestWindow window;
    TestProjectWindow projects;
    MacroTable macros;
    DebugProjectSystem system{&macros};
    QTemporaryDir directory;

    Window()
    {
        auto root = system.createElement(QStringLiteral("solution"));
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
        auto file = system.createElement(QStringLiteral("file"));
        file->setFileName(QStringLiteral("main.c"));
        project->appendChild(std::move(file));
        system.setPropertyValue(solution, system.batchBuildConfigurationsProperty(), QStringLiteral("Common"),
                                QStringLiteral("Common"));
        system.output = writeTestFile(directory, QStringLiteral("app.elf"), "ELF").toString();
        system.outOfDate = true;
        settings.set(QStringLiteral("Environment/Build/Build Before Debug"), QStringLiteral("Yes"));
        settings.set(QStringLiteral("Environment/Build/Show Build Before Debug"), QStringLiteral("No"));
        window.useProjectSystem(&system);
        projects.active = project;
        projects.current = project;
        window.connected = true;
        window.createGUI();
        window.setState(StudioWindow::Idle);
    }

    TextIconLabel *field() const { return window.findChild<TextIconLabel *>(QStringLiteral("BuildResults")); }
};

qint64 key(QPixmap *pixmap)
{
    return pixmap ? pixmap->cacheKey() : 0;
}

} // namespace

class TestBuildField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldTellsHowTheBuildEnded_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("text");    // cell 0
        QTest::addColumn<QString>("icon");    // of cell 0
        QTest::addColumn<QString>("warned");  // cell 1
        QTest::addColumn<bool>("program");    // on disk when the build ends
        QTest::addColumn<QString>("resultRow"); // the Output's last row, also the status bar's message
        const struct
        {
            const char *name;
            const char *command;
        } commands[] = {{"Build", "BuildBuildProject"},
                        {"Build and Run", "BuildAndRun"},
                        {"Batch Build", "BuildBatchBuildSolution"},
                        {"F5", "Debug.Go"}};
        for (const auto &command : commands) {
            const auto row = [&command](const char *outcome) -> QTestData & {
                return QTest::newRow(qPrintable(QLatin1String(command.name) + QStringLiteral(", ")
                                                + QLatin1String(outcome)))
                       << QString::fromLatin1(command.command);
            };
            row("succeeded") << 1 << 0 << 0 << false << " Built OK " << "built" << "" << true << "Build complete";
            row("up to date") << 0 << 0 << 0 << false << " Built OK " << "built" << "" << true << "Build up to date";
            row("up to date with a warning") << 0 << 0 << 1 << false << " 0 " << "error" << " 1 " << true
                                             << "Build up to date";
            row("succeeded, no program") << 1 << 0 << 0 << false << " Program missing " << "warning" << ""
                                         << false << "Build complete";
            row("cancelled") << 1 << 0 << 0 << true << " Build terminated " << "stop" << "" << true
                             << "Build terminated";
            row("cancelled with counts") << 1 << 1 << 2 << true << " Build terminated " << "stop" << " 2 " << true
                                         << "Build terminated";
            row("failed, no row") << 2 << 0 << 0 << false << " Build failed " << "error" << "" << true
                                  << "Build failed";
            row("failed, warnings alone") << 2 << 0 << 3 << false << " Build failed " << "error" << " 3 " << true
                                          << "Build failed";
            row("failed with counts") << 2 << 2 << 1 << false << " 2 " << "error" << " 1 " << true << "Build failed";
        }
        // A clean removes the program: the field and the Output's row say
        // so, never "Built OK" or "Build complete".
        for (const char *command : {"BuildCleanProject", "BuildCleanSolution"}) {
            QTest::newRow(command) << QString::fromLatin1(command) << 1 << 0 << 0 << false << " Outputs removed "
                                   << "none" << "" << false << "Outputs removed";
        }
        QTest::newRow("BuildCleanProject, a file left") << "BuildCleanProject" << 1 << 0 << 1 << false << " 0 "
                                                        << "error" << " 1 " << true << "Clean complete";
        QTest::newRow("BuildCleanProject, cancelled") << "BuildCleanProject" << 1 << 0 << 0 << true
                                                      << " Build terminated " << "stop" << "" << true
                                                      << "Build terminated";
    }
    void fieldTellsHowTheBuildEnded()
    {
        QFETCH(QString, command);
        QFETCH(int, result);
        QFETCH(int, errors);
        QFETCH(int, warnings);
        QFETCH(bool, cancelled);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(QString, warned);
        QFETCH(bool, program);
        QFETCH(QString, resultRow);
        Window fixture;
        if (!program)
            QVERIFY(QFile::remove(fixture.system.output));
        StudioBuildCommands *builds = fixture.window.commands();
        auto *engine = new OutcomeEngine(builds, {result, errors, warnings, cancelled});
        builds->setBuildEngine(std::unique_ptr<StudioBuildEngine>(engine));
        QAction *entry = commandTable->findCommand(command);
        QVERIFY(entry);
        QVERIFY2(entry->isEnabled(), qPrintable(entry->statusTip()));
        entry->activate(QAction::Trigger);
        QTRY_COMPARE(engine->begun, 1);
        if (cancelled) {
            QVERIFY(builds->buildRunning());
            QAction *cancel = commandTable->findCommand(QStringLiteral("BuildCancelBuild"));
            QVERIFY(cancel && cancel->isEnabled());
            cancel->activate(QAction::Trigger);
        }
        QTRY_VERIFY(!builds->buildRunning());
        QCOMPARE(fixture.window.state(), int(StudioWindow::Idle));
        TextIconLabel *field = fixture.field();
        QVERIFY(field);
        QCOMPARE(field->text(0), text);
        const QMap<QString, QPixmap *> icons{{QStringLiteral("built"), builtOkPixmap()},
                                             {QStringLiteral("stop"), stopPixmap()},
                                             {QStringLiteral("error"), errorPixmap()},
                                             {QStringLiteral("warning"), warningPixmap()},
                                             {QStringLiteral("none"), nullptr}};
        QCOMPARE(field->pixmap(0).cacheKey(), key(icons.value(icon)));
        QCOMPARE(field->text(1), warned);
        const BuildLogModel *log = registeredBuildLogModel();
        QVERIFY(log && !log->topLevel().empty());
        QCOMPARE(log->topLevel().back()->messageText(), resultRow);
        QCOMPARE(fixture.window.messages.value(fixture.window.messages.size() - 1), resultRow);
        // A solution load passes through the building state: the field
        // still tells the same.
        fixture.window.setState(StudioWindow::Building);
        fixture.window.setState(StudioWindow::Idle);
        QCOMPARE(field->text(0), text);
    }

    // While the build runs the field shows no tick: " Building ", then the
    // counts as they come; at its end what it counted.
    void fieldWhileBuilding()
    {
        Window fixture;
        StudioBuildCommands *builds = fixture.window.commands();
        // The last build succeeded: its tick is not carried into the next.
        builds->setBuildEngine(std::make_unique<OutcomeEngine>(builds, Outcome{}));
        QAction *entry = commandTable->findCommand(QStringLiteral("BuildBuildProject"));
        QVERIFY(entry && entry->isEnabled());
        entry->activate(QAction::Trigger);
        QTRY_VERIFY(!builds->buildRunning());
        TextIconLabel *field = fixture.field();
        QVERIFY(field);
        QCOMPARE(field->text(0), QStringLiteral(" Built OK "));

        auto *engine = new RunningEngine(builds);
        builds->setBuildEngine(std::unique_ptr<StudioBuildEngine>(engine));
        QVERIFY(entry->isEnabled());
        entry->activate(QAction::Trigger);
        QTRY_COMPARE(engine->begun, 1);
        QVERIFY(builds->buildRunning());
        QCOMPARE(field->text(0), QStringLiteral(" Building "));
        QVERIFY(field->pixmap(0).isNull());
        engine->warnings = 3;
        QTRY_COMPARE(field->text(1), QStringLiteral(" 3 "));
        QVERIFY(builds->buildRunning());
        QCOMPARE(field->text(0), QStringLiteral(" 0 "));
        QCOMPARE(field->pixmap(0).cacheKey(), key(errorPixmap()));
        engine->released = true;
        QTRY_VERIFY(!builds->buildRunning());
        QCOMPARE(field->text(0), QStringLiteral(" 0 "));
        QCOMPARE(field->text(1), QStringLiteral(" 3 "));
    }

    // A file open in the editor that the build changed on disk: the
    // question whether to load it again comes once the window has left its
    // building state. While it is up the field tells the result, Build and
    // Debug are on and Cancel Build is off.
    void reloadQuestionAfterTheBuildingState()
    {
        Window fixture;
        fixture.settings.set(QStringLiteral("Text Editor/Confirm Modified File Reload"), QStringLiteral("Yes"));
        const Path source = writeTestFile(fixture.directory, QStringLiteral("main.c"), "int main(void);\n");
        CodeEdit *editor = fixture.window.openTextFile(source, 0);
        QVERIFY(editor);
        StudioBuildCommands *builds = fixture.window.commands();
        // The build writes the file: its stamp differs at the build's end.
        auto *engine = new OutcomeEngine(builds, Outcome{});
        engine->duringStep = [&] { QVERIFY(writeTestFile(fixture.directory, QStringLiteral("main.c"), "int built;\n") == source); };
        builds->setBuildEngine(std::unique_ptr<StudioBuildEngine>(engine));
        struct Seen
        {
            int state = -1;
            bool cancelBuild = true;
            bool build = false;
            bool debug = false;
            QString field;
        } seen;
        const WhileAsked asked(
            [&] {
                seen = {fixture.window.state(),
                        commandTable->findCommand(QStringLiteral("BuildCancelBuild"))->isEnabled(),
                        commandTable->findCommand(QStringLiteral("BuildBuildProject"))->isEnabled(),
                        commandTable->findCommand(QStringLiteral("Debug.Go"))->isEnabled(), fixture.field()->text(0)};
            },
            {DialogAnswer(StudioDialog::No)});
        QAction *entry = commandTable->findCommand(QStringLiteral("BuildBuildProject"));
        QVERIFY(entry && entry->isEnabled());
        entry->activate(QAction::Trigger);
        QTRY_VERIFY(asked.answered() && asked.answered()->allUsed());
        QTRY_VERIFY(!builds->buildRunning());
        const DialogAnswers *answers = asked.answered();
        QCOMPARE(answers->answered.size(), 1);
        QCOMPARE(answers->answered.first().caption, QStringLiteral("File modified externally"));
        QCOMPARE(seen.state, int(StudioWindow::Idle));
        QVERIFY(!seen.cancelBuild);
        QVERIFY(seen.build);
        QVERIFY(seen.debug);
        QCOMPARE(seen.field, QStringLiteral(" Built OK "));
        QCOMPARE(registeredBuildLogModel()->topLevel().back()->messageText(), QStringLiteral("Build complete"));
    }
};

TESSARY_GUI_TEST_MAIN(TestBuildField)
#include "tst_buildfield.moc"
