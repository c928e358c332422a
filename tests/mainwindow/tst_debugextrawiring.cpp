// The Call Graph, Execution Counts and Data Samples windows and the
// calculator pad in the real main window: made by its debug window set under their window names, shown at
// their dock sites by their Show commands, the call graph filled from the
// window's own object view after a real build through the build command,
// rebuilt when the build configuration changes and emptied when the
// solution closes.

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "console/consolewidget.h"
#include "debugwindows/calcpadwindow.h"
#include "debugwindows/callgraphwindow.h"
#include "debugwindows/datasamplewindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/executioncountwindow.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "project/projectsystem.h"
#include "support/hexception.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/mainwindow/objectviewwindow.h"
#include "tests/testrequire.h"
#include "widgets/itemviews/studiolistview.h"

#include <QComboBox>
#include <QTest>

#include <memory>

namespace {

void fire(const char *name)
{
    QAction *command = commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
    QVERIFY2(command, name);
    command->activate(QAction::Trigger);
}

QStringList topLevelNames(const QTreeWidget *tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

} // namespace

class TestDebugExtraWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsMadeAndShown_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("site");
        QTest::newRow("call graph") << "CallGraphWindow" << "CallGraphWindow" << "DockRightMiddle";
        QTest::newRow("execution counts") << "ExecutionCountWindow" << "ExecutionCountWindow" << "DockBottom";
        QTest::newRow("data samples") << "DataSampleWindow" << "DataSampleWindow" << "DockRightMiddle";
        QTest::newRow("calculator") << "CalcpadWindow" << "CalcpadWindow" << "DockRightTop";
    }
    void windowsMadeAndShown()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, className);
        QFETCH(QString, site);
        StudioSettings settings;
        TestStudioWindow window;
        window.createGUI();
        window.show();
        DebugWindowSet *set = DebugWindowSet::instance();
        QVERIFY(set);
        QWidget *made = set->window(windowName);
        QVERIFY(made);
        QCOMPARE(QString::fromLatin1(made->metaObject()->className()), className);
        QCOMPARE(LaterObjects::instance().object(windowName), static_cast<QObject *>(made));
        auto *dock = qobject_cast<StudioDockWindow *>(made);
        QVERIFY(dock);
        QCOMPARE(dock->dockSiteName(QStringLiteral("Debug")), site);
        made->hide();
        fire(qPrintable(QStringLiteral("Show") + windowName));
        QTRY_VERIFY(made->isVisible());
    }

    // Debug > Debug Windows > Calculator shows the pad; a line typed into
    // its console shows its result in the display.
    void calculatorLineShowsInTheDisplay()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.createGUI();
        window.show();
        auto *pad = qobject_cast<CalcpadWindow *>(DebugWindowSet::instance()->window("CalcpadWindow"));
        QVERIFY(pad);
        pad->hide();
        fire("ShowCalcpadWindow");
        QTRY_VERIFY(pad->isVisible());
        QTest::keyClicks(pad->console(), QStringLiteral("3 4 +"));
        QTest::keyClick(pad->console(), Qt::Key_Return);
        QCOMPARE(pad->display()->state().stack, (std::vector<std::uint64_t>{7}));
        QCOMPARE(CalcpadEngine::cellText(7, pad->display()->state().mode, 32), QStringLiteral("7"));
    }

    void executionCountsWithoutDebugger()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.connected = true;
        window.createGUI();
        window.show();
        window.setState(StudioWindow::DebugStopped);
        auto *counts = qobject_cast<ExecutionCountWindow *>(DebugWindowSet::instance()->window("ExecutionCountWindow"));
        QVERIFY(counts);
        counts->hide();
        fire("ShowExecutionCountWindow");
        QTRY_VERIFY(counts->isVisible());
        counts->refresh();
        QCOMPARE(counts->list()->topLevelItemCount(), 0);
        QCOMPARE(counts->list()->emptyMessage(), QStringLiteral("No trace data"));
    }

    void callGraphFollowsBuildsAndTheSolution()
    {
        if (testrequire::requireProgram(QStringLiteral("gcc")).isEmpty())
            return;
        StudioSettings settings;
        ObjectViewWindow window;
        TestProjectWindow projects;
        HostSolution solution;
        QVERIFY(solution.setUp(QStringLiteral("Calls")));
        ProjectElement *project = solution.addProject(
            QStringLiteral("app"),
            {{QStringLiteral("main.c"), "int helper(int);\nint main(void) { volatile int pad[8]; pad[1] = 0; "
                                        "return helper(pad[1]); }\n"},
             {QStringLiteral("helper.c"), "int helper(int x) { volatile int pad[32]; pad[2] = x; return pad[2]; }\n"}});
        QVERIFY(project);
        // The linker keeps the call relocations the view reads.
        solution.set(project, "linker_additional_options", QStringLiteral("-Wl,--emit-relocs"));
        // Frame sizes come from the debug information's call frames.
        solution.set(project, "c_additional_options", QStringLiteral("-g"));
        // Two configurations of the solution to choose between, on the
        // system's own platform.
        ProjectSystem *system = solution.system.get();
        for (const char *name : {"Debug", "Release"}) {
            const QString configuration = QLatin1String(name);
            system->createConfiguration(system->solution(), configuration, ProjectSystem::PublicConfiguration);
            system->setPropertyValue(system->solution(), system->platformProperty(), configuration,
                                     system->defaultPlatformName(system->solution(), configuration));
        }
        solution.system->refreshSolution();
        window.useProjectSystem(solution.system.get());
        window.createGUI();
        window.show();
        projects.active = project;
        projects.current = project;
        // As the Project window's choice of the active project fills it.
        StudioMenus *menus = StudioMenus::of(&window);
        QVERIFY(menus);
        menus->setBuildConfiguration(QStringLiteral("Debug"));

        auto *graph = qobject_cast<CallGraphWindow *>(DebugWindowSet::instance()->window("CallGraphWindow"));
        QVERIFY(graph);
        graph->hide();
        fire("ShowCallGraphWindow");
        QTRY_VERIFY(graph->isVisible());
        // Nothing built yet: no program, no symbols.
        QCOMPARE(graph->tree()->topLevelItemCount(), 0);
        QCOMPARE(graph->tree()->emptyMessage(), QStringLiteral("No symbols"));

        fire("BuildBuildProject");
        QTRY_VERIFY_WITH_TIMEOUT(!window.commands()->buildRunning(), 60000);
        QCOMPARE(window.commands()->lastBuildResult(), int(StudioBuildCommands::Complete));
        QTreeWidget *tree = graph->tree();
        QTreeWidgetItem *main = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0) == QLatin1String("main"))
                main = tree->topLevelItem(i);
        }
        QVERIFY2(main, qPrintable(topLevelNames(tree).join(QLatin1Char(' '))));
        QVERIFY(!topLevelNames(tree).contains(QStringLiteral("helper")));
        QCOMPARE(main->childCount(), 1);
        QCOMPARE(main->child(0)->text(0), QStringLiteral("helper"));
        QVERIFY(graph->isUpToDate());
        QVERIFY(graph->objectFile());

        // Another configuration: the graph is rebuilt at once from a new
        // view of the configuration's program, the old view handed back
        // first.
        auto *combo = qobject_cast<QComboBox *>(GUIBuilder::lookupWidget(QStringLiteral("BuildConfigurationComboBox")));
        QVERIFY(combo);
        // The chooser offers the solution's configurations (the first is
        // the one in use), a separator and the editing entry.
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        QVERIFY2(offered.mid(0, 2) == (QStringList{"Debug", "Release"}), qPrintable(offered.join(QLatin1Char('|'))));
        QCOMPARE(combo->currentText(), QStringLiteral("Debug"));
        const QString other = QStringLiteral("Release");
        const int opened = window.opened;
        const int closes = window.closes;
        // The user picks the next entry with the keyboard.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), other);
        QCOMPARE(window.buildConfiguration(), other);
        QVERIFY(graph->isUpToDate());
        // Its program is not built yet: the old view went back and no new
        // one was found.
        QCOMPARE(window.closes, closes + 1);
        QCOMPARE(window.opened, opened);
        QCOMPARE(graph->objectFile(), nullptr);
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(graph->tree()->emptyMessage(), QStringLiteral("No symbols"));

        // Built in this configuration while hidden: the window goes stale
        // and rebuilds when shown again, with main calling helper.
        fire("HideCallGraphWindow");
        QTRY_VERIFY(!graph->isVisible());
        fire("BuildBuildProject");
        QTRY_VERIFY_WITH_TIMEOUT(!window.commands()->buildRunning(), 60000);
        QCOMPARE(window.commands()->lastBuildResult(), int(StudioBuildCommands::Complete));
        QVERIFY(!graph->isUpToDate());
        QCOMPARE(tree->topLevelItemCount(), 0);
        fire("ShowCallGraphWindow");
        QTRY_VERIFY(graph->isUpToDate());
        QVERIFY(graph->objectFile());
        QVERIFY(topLevelNames(tree).contains(QStringLiteral("main")));

        // Closing the solution (its changes not saved) empties it and hands
        // the view back.
        guitest::ModalAnswer doNotSave(4);
        window.solution()->closeSolution();
        QTRY_COMPARE(graph->tree()->topLevelItemCount(), 0);
        QCOMPARE(graph->objectFile(), nullptr);
        QCOMPARE(window.open.size(), std::size_t(0));
    }
};

TESSARY_GUI_TEST_MAIN(TestDebugExtraWiring)
#include "tst_debugextrawiring.moc"
