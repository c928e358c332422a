// The Symbols window in the real main window: made at start under its
// window name, shown by its command in the View menu, filled after a real
// build through the build command with the program's symbols as nm sees
// them, its Locate Memory reaching the active Memory window, and emptied
// when the solution closes.

#include "debugger/expressions/debugvalue.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/memorywindow.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "navigation/symbols/symbolswindow.h"
#include "objectfile/symbolgrouping.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "widgets/actions/studioaction.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/mainwindow/menuentries.h"
#include "tests/mainwindow/objectviewwindow.h"
#include "tests/symbolic/testdebugger.h"
#include "tests/testrequire.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <memory>

namespace {

// Null both when the table does not exist yet and when it has no such command, so callers verify
// the result before they trigger it.
QAction *command(const char *name)
{
    return commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
}

// Evaluates numbers and refuses every address (no accessible bytes).
class RefusingDebugger : public TestDebugger
{
public:
    RefusingDebugger() : TestDebugger(nullptr) {}
    bool evaluate(DebugContext *, const QString &expression, DebugValue &value) override
    {
        bool ok = false;
        // Base 0 lets the prefix decide, so "0x10" is 16 and "10" is ten. A name such as counter
        // does not parse, leaves ok false and makes the evaluation fail.
        const quint64 number = expression.toULongLong(&ok, 0);
        value = DebugValue(number, 8);
        return ok;
    }
};

using menuentries::menuEntry;
using menuentries::topMenu;

// The value nm gives the symbol: its digits as nm prints them.
QString nmValue(const QString &program, const QString &name)
{
    // Gives an empty text when nm fails or does not list the name. Callers put "0x" before the
    // digits, so a plain failure would otherwise look like a value.
    QString output;
    if (runBuildTool(QStringLiteral("nm"), {program}, QString(), &output) != 0)
        return QString();
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A defined symbol has three fields: value, type letter and name. An undefined one has no
        // value and so two fields, and is skipped.
        if (fields.size() == 3 && fields[2] == name)
            return fields[0];
    }
    return QString();
}

// Searches all levels of the tree for the exact text in the first column, as symbols may sit below
// group rows. With several matches the first one counts.
QTreeWidgetItem *row(QTreeWidget *tree, const QString &name)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// One long slot on purpose: each stage works on the state the previous one left, from the empty
// window through the built program to the closed solution.
class TestSymbolsWindowWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtProgramListed()
    {
        // The test builds and inspects a real program, so it ends here when either tool is not
        // found.
        if (testrequire::requireProgram(QStringLiteral("gcc")).isEmpty()
            || testrequire::requireProgram(QStringLiteral("nm")).isEmpty())
            return;
        StudioSettings settings;
        // The GUI definition, loaded before the window builds its menus.
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml")));
        ObjectViewWindow window;
        TestProjectWindow projects;
        HostSolution solution;
        QVERIFY(solution.setUp(QStringLiteral("Symbols")));
        // Both variables are initialised ints, so nm lists them with an address and their size is
        // 4 bytes, which the Memory window's size field is compared with below.
        ProjectElement *project = solution.addProject(
            QStringLiteral("app"), {{QStringLiteral("main.c"), "int counter = 3;\nint limit = 9;\nint main(void) { return counter + limit; }\n"}});
        QVERIFY(project);
        solution.set(project, "c_additional_options", QStringLiteral("-g"));
        ProjectSystem *system = solution.system.get();
        // The configuration has to exist before a platform can be set for it, and both are in
        // place before the refresh and before the window receives the system.
        system->createConfiguration(system->solution(), QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
        system->setPropertyValue(system->solution(), system->platformProperty(), QStringLiteral("Debug"),
                                 system->defaultPlatformName(system->solution(), QStringLiteral("Debug")));
        solution.system->refreshSolution();
        window.useProjectSystem(solution.system.get());
        window.createGUI();
        if (StudioToolsMenu *tools = StudioToolsMenu::of(&window))
            tools->buildMainMenuBar();
        window.show();
        projects.active = project;
        projects.current = project;
        StudioMenus *menus = StudioMenus::of(&window);
        QVERIFY(menus);
        menus->setBuildConfiguration(QStringLiteral("Debug"));

        auto *symbols = qobject_cast<SymbolsWindow *>(LaterObjects::instance().object(QStringLiteral("SymbolsWindow")));
        QVERIFY(symbols);
        QVERIFY(!symbols->isVisible());
        QMenu *view = topMenu(studioMenuBar(&window), QStringLiteral("&View"));
        QVERIFY(view);
        QAction *show = menuEntry(view, QStringLiteral("ShowSymbolsWindow"));
        QVERIFY(show);
        // The menu entry and the table's command must be one and the same action; triggering the
        // entry then tests the command as well.
        QCOMPARE(show, command("ShowSymbolsWindow"));
        show->trigger();
        QTRY_VERIFY(symbols->isVisible());
        QCOMPARE(symbols->tree()->topLevelItemCount(), 0);
        // The Value column switched on from the columns menu.
        symbols->columnAction(SymbolColumn::Value)->trigger();
        QVERIFY(environmentSettingOn(QStringLiteral("Environment/Symbol Browser/Display Value")));

        QAction *build = command("BuildBuildProject");
        QVERIFY(build);
        build->trigger();
        // The build runs while the event loop turns, so the test polls for up to 60 seconds. The
        // result and the output file are read after it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!window.commands()->buildRunning(), 60000);
        QCOMPARE(window.commands()->lastBuildResult(), int(StudioBuildCommands::Complete));
        const QString program = window.commands()->outputFile(project, window.buildConfiguration()).toString();
        const QString value = nmValue(program, QStringLiteral("main"));
        QVERIFY2(!value.isEmpty(), qPrintable(program));
        QTreeWidgetItem *main = row(symbols->tree(), QStringLiteral("main"));
        QVERIFY(main);
        const int valueColumn = symbols->columns().index(SymbolColumn::Value);
        // The first column holds the names, so the value column must have an index above 0 once it
        // is switched on.
        QVERIFY(valueColumn > 0);
        QCOMPARE(main->text(valueColumn), "0x" + value);
        QCOMPARE(symbols->executablesBox()->currentText(), QFileInfo(program).fileName());

        // Locate Memory on a variable row reaches the active Memory window.
        DebugWindowSet *set = DebugWindowSet::instance();
        QVERIFY(set);
        auto *memory = qobject_cast<MemoryWindow *>(set->window(QStringLiteral("Memory2Window")));
        QVERIFY(memory);
        // The second Memory window is made the active one, so that a command which always went to
        // the first would be noticed.
        set->setActiveMemoryWindow(memory);
        QTreeWidgetItem *counter = row(symbols->tree(), QStringLiteral("counter"));
        QVERIFY(counter);
        symbols->tree()->setCurrentItem(counter);
        // The focus is moved to the symbol tree and waited for, so that the command is triggered
        // while the tree with the chosen row has it.
        QApplication::setActiveWindow(&window);
        symbols->tree()->setFocus();
        QTRY_VERIFY(symbols->tree()->hasFocus());
        QAction *locate = command("DebugLocateMemory");
        QVERIFY(locate);
        // Triggering a disabled action does nothing, so it is enabled by hand instead of waiting
        // for the next update of the commands.
        locate->setEnabled(true);
        locate->trigger();
        QTRY_VERIFY(memory->isVisible());
        QCOMPARE(memory->addressField()->text(), "0x" + nmValue(program, QStringLiteral("counter")));
        QCOMPARE(memory->sizeField()->text(), QStringLiteral("4"));
        // The counterpart of the checks above: the first window must not have received the same
        // address.
        auto *first = qobject_cast<MemoryWindow *>(set->window(QStringLiteral("Memory1Window")));
        QVERIFY(first && first->addressField()->text() != memory->addressField()->text());

        // With a target whose memory refuses the range: the window is shown
        // all the same, with the symbol's address and size, and nothing read.
        RefusingDebugger debugger;
        // The debugger is a local declared after the window and is destroyed before it, so the
        // pointer has to be taken back before the slot ends.
        window.testDebugger = &debugger;
        window.connected = true;
        // Hidden again, because a window still visible from the first round would satisfy the
        // check below without being shown.
        memory->hide();
        MessageBoxAnswerQueue::clear();
        // The answer is queued before the command runs, so the error box is answered without a
        // user; the log then has to hold exactly that one message.
        MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
        QTreeWidgetItem *limit = row(symbols->tree(), QStringLiteral("limit"));
        QVERIFY(limit);
        symbols->tree()->setCurrentItem(limit);
        symbols->tree()->setFocus();
        locate->setEnabled(true);
        locate->trigger();
        QTRY_VERIFY(memory->isVisible());
        QCOMPARE(memory->addressField()->text(), "0x" + nmValue(program, QStringLiteral("limit")));
        QCOMPARE(memory->sizeField()->text(), QStringLiteral("4"));
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 1);
        QVERIFY2(MessageBoxAnswerQueue::log().first().contains(QLatin1String("address error")),
                 qPrintable(MessageBoxAnswerQueue::log().join('|')));
        QCOMPARE(memory->view()->count(), 0u);
        MessageBoxAnswerQueue::clear();
        window.connected = false;
        window.testDebugger = nullptr;

        // Closing the solution (its changes not saved) empties the window
        // and hands its view back.
        QVERIFY(!window.open.empty());
        // Has to exist before closeSolution is called, since the question about saving appears
        // during that call.
        guitest::ModalAnswer doNotSave(4);
        window.solution()->closeSolution();
        QTRY_COMPARE(symbols->tree()->topLevelItemCount(), 0);
        QVERIFY(symbols->objectFiles().empty());
        QCOMPARE(window.open.size(), std::size_t(0));
    }
};

TESSARY_GUI_TEST_MAIN(TestSymbolsWindowWiring)
#include "tst_symbolswindowwiring.moc"
