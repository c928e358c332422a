// The status bar's build field after a build, fired through the command
// table as the menus, keys and tool bars fire it: Build, Build and Run,
// Batch Build and the build before F5, each ending in success, in Cancel
// Build, in a failure that no row explains and in a failure with counts.
// "Built OK" only after a build that ran and succeeded.

#include "build/buildloginterface.h"
#include "framework/guibuilder/actions.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "widgets/controls/studiolabel.h"

#include <QTest>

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

private:
    StudioBuildCommands *m_commands;
    Outcome m_outcome;
    bool m_cancelRequested = false;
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
            row("succeeded") << 1 << 0 << 0 << false << " Built OK " << "built" << "";
            row("up to date") << 0 << 0 << 0 << false << " Built OK " << "built" << "";
            row("cancelled") << 1 << 0 << 0 << true << " Build terminated " << "stop" << "";
            row("cancelled with counts") << 1 << 1 << 2 << true << " Build terminated " << "stop" << " 2 ";
            row("failed, no row") << 2 << 0 << 0 << false << " Build failed " << "error" << "";
            row("failed, warnings alone") << 2 << 0 << 3 << false << " Build failed " << "error" << " 3 ";
            row("failed with counts") << 2 << 2 << 1 << false << " 2 " << "error" << " 1 ";
        }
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
        Window fixture;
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
                                             {QStringLiteral("error"), errorPixmap()}};
        QCOMPARE(field->pixmap(0).cacheKey(), key(icons.value(icon)));
        QCOMPARE(field->text(1), warned);
        // A solution load passes through the building state: the field
        // still tells the same.
        fixture.window.setState(StudioWindow::Building);
        fixture.window.setState(StudioWindow::Idle);
        QCOMPARE(field->text(0), text);
    }
};

TESSARY_GUI_TEST_MAIN(TestBuildField)
#include "tst_buildfield.moc"
