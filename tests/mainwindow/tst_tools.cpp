// The window's tools: the menu bar and tool bars built from the IDE's GUI
// definition, the tools' target and the "Open With" menu, the user's tools
// file, the source-control extra commands, the property editors offered,
// the target a packaged solution names and what the debugger is served.

#include "build/builtintools.h"
#include "editor/core/codeedit.h"
#include "build/tool.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/studiosolutionloadanswers.h"
#include "mainwindow/studiowindow/studiosourcecontrol.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "project/propertyclass.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "project/propertyvalue.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "support/installation.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/solutiontreefixture.h"
#include "tests/projectexplorer/providertree.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/menus/studiotoolbar.h"
#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"

#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QVBoxLayout>

namespace {

// The path is joined from literals at compile time, so the test reads the definition in the source
// tree and works in whatever directory it is started from.
QString sourceDefinition()
{
    return QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml");
}

// The default tools file as it is to be written, line by line; the third
// line is the window's own comment naming the tool.
const QStringList defaultToolsLines{
    "<tools>",
    "",
    "",  // the comment, checked on its own
    "",
    "  <if host_os=\"win\">",
    "    <item name=\"Tool.PClint\">",
    "      <menu>&amp;PC-lint (Unit Check)</menu>",
    "      <text>PC-lint (Unit Check)</text>",
    "      <tip>Run a PC-lint unit checkout on the selected file or folder</tip>",
    "      <key>Ctrl+L, Ctrl+P</key>",
    "      <match>*.c;*.cpp</match>",
    "      <message>Linting</message>",
    "      <commands>",
    "        &quot;$(LINTDIR)/lint-nt&quot; -v -incvar(__QN_ARM) -i$(LINTDIR)/lnt co-gcc.lnt $(DEFINES) $(INCLUDES) "
    "-D__GNUC__ -u -b +macros +macros -w2 -e537 +fie +ffn -width(0,4) -hF1 &quot;-format=%f:%l:%C:\\s%t:\\s%m "
    "[-e%n]&quot; &quot;$(InputPath)&quot;",
    "      </commands>",
    "    </item>",
    "  </if>",
    "",
    "</tools>",
};

// Receives the target number a packaged solution selects.
class TargetSelector : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Each call appends, so a comparison with a one-element list fails both when the slot is not
    // reached and when it is reached twice.
    QList<int> selected;
public Q_SLOTS:
    // The test connects nothing to this slot; it only makes the object a child of the window. The
    // slot's name and its int parameter are therefore what the window's code has to go by, and
    // must stay as they are.
    void selectTarget(int number) { selected.append(number); }
};

// The Project window's slots the project system's signals reach.
// A Project window that notes the project system's news it hears.
class ProjectWindowSlots : public QObject, public ProjectWindowInterface
{
    Q_OBJECT
public:
    // Registering under this name is what makes the object known as the Project window, so a test
    // has to create it before it calls connectProjectSystem().
    ProjectWindowSlots() { LaterObjects::instance().registerObject(QStringLiteral("ProjectWindow"), this); }
    // Entries are in order of arrival, and each begins with the kind of news, so one list
    // comparison checks the signals, their arguments and their order.
    QStringList calls;
    ProjectElement *activeProject() const override { return nullptr; }
    ProjectElement *currentElement() const override { return nullptr; }
    void editorFocused(const Path &) override {}
    void sourceControlStatusArrived(const QString &, const SourceControlFileStatus &, const QString &) override {}
    // Only the file name is kept: "/w/a.c" is noted as "saved a.c".
    void fileSaved(const Path &path) override { calls.append(QStringLiteral("saved ") + path.fileName()); }
    void configurationsChanged(ProjectElement *) override { calls.append(QStringLiteral("configurations")); }
    void projectChanged(ProjectElement *) override { calls.append(QStringLiteral("project")); }
    // The test expects a changed and a reverted property both to end here. The configuration is
    // noted to tell the two apart, while the property itself is not read, so a test may pass null
    // for it.
    void propertyChanged(ProjectElement *, const QString &configuration, const PropertyClass *) override
    {
        calls.append(QStringLiteral("property ") + configuration);
    }
};

// Defines the setting on first use and then gives it its value. The definition comes first because
// a test's settings need not know the key yet; a key already known keeps the definition it has and
// only its value changes. The settings take ownership of the new definition.
void addSetting(StudioSettings &settings, const QString &key, PropertyClass::Type type, const QString &value)
{
    if (!settings.settings->setting(key))
        settings.settings->adoptSetting(std::make_unique<PropertyClass>(key, type, QStringLiteral("Test"),
                                                                        QStringLiteral("Test"), QStringLiteral("T"),
                                                                        QStringLiteral("T."), QString(), 0),
                                        EnvironmentSettings::VersionStore);
    settings.set(key, value);
}

// A list with a single source-control provider, which is all that the extra-command test needs.
const QByteArray providerList = "<list><p name='Alpha' dll='libtestscprovider.so'></p></list>";

// Points the program at a temporary installation for as long as it lives, then puts the earlier
// install directory back. Declare it before the Fixture: locals are destroyed in reverse order, so
// the window goes while its installation is still there.
struct Installation
{
    explicit Installation(const QByteArray &list)
    {
        // The result is only stored, because a QVERIFY in a constructor would leave just the
        // constructor and let the test run on. The test checks it instead.
        made = tree.make(list);
        setInstallDirectory(tree.binPath(QStringLiteral("studio")), 1);
    }
    ~Installation()
    {
        // Members are destroyed after this body, so the tree can still be asked for its path. With
        // no earlier directory to return to, a path ending in "/gone" is set, so that later tests
        // do not keep using this tree. "/bin/studio" is appended because the call takes the
        // program's path, not the directory.
        setInstallDirectory((previous.isEmpty() ? tree.installation() + QLatin1String("/gone") : previous)
                                + QLatin1String("/bin/studio"),
                            1);
    }
    // Member initialisers run before the constructor's body, so this still holds the directory
    // that was in force before the switch.
    QString previous = installDirectory().toString();
    ProviderTree tree;
    bool made = false;
};

// What most tests start from. The order of the members matters: the window is given the address of
// the macro table, so the table has to be made before it and destroyed after it, and the tools
// menu is looked up from the finished window.
struct Fixture
{
    StudioSettings settings;
    MacroTable macros;
    TestStudioWindow window{&macros};
    StudioToolsMenu *tools = StudioToolsMenu::of(&window);

    // Looks the menu up by name at each call. The result is null when there is no such widget or
    // it is not a menu, so check it before the first use.
    QMenu *openWith() const
    {
        return qobject_cast<QMenu *>(GUIBuilder::lookupWidget(QStringLiteral("OpenWithMenu")));
    }
};

} // namespace

class TestTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Does without the Fixture because the order differs: the builder must have loaded the
    // definition before the window creates its GUI from it, and the menu bar is built after that.
    void menuBarAndToolBars()
    {
        StudioSettings settings;
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(sourceDefinition()));
        TestStudioWindow window;
        window.createGUI();
        StudioToolsMenu *tools = StudioToolsMenu::of(&window);
        QVERIFY(tools);
        tools->buildMainMenuBar();
        QMenuBar *bar = studioMenuBar(&window);
        QStringList titles;
        // The mnemonic marks are removed first, so that "&File" compares as "File".
        for (QAction *menu : bar->actions())
            titles.append(menu->text().remove(QLatin1Char('&')));
        QVERIFY2(titles.contains(QStringLiteral("File")) && titles.contains(QStringLiteral("Edit")),
                 qPrintable(titles.join(QLatin1Char(','))));
        QStringList bars;
        for (StudioToolBar *toolBar : window.findChildren<StudioToolBar *>()) {
            if (window.toolBarArea(toolBar) == Qt::TopToolBarArea)
                bars.append(toolBar->objectName());
        }
        // The whole list is compared, so an additional bar in the top area fails the test as well
        // as a missing one. The order is that of the window's children, not their position on
        // screen.
        QCOMPARE(bars, (QStringList{"StandardToolbar", "BuildToolbar", "DebugToolbar"}));
        // The navigation strip sits directly below the menu bar.
        QWidget *container = window.menuWidget();
        QVERIFY(container);
        // The window's menu widget is a container with a vertical layout: item 0 has to be the
        // menu bar itself and item 1 the strip.
        auto *column = qobject_cast<QVBoxLayout *>(container->layout());
        QVERIFY(column);
        QCOMPARE(column->itemAt(0)->widget(), bar);
        QVERIFY(qobject_cast<WidgetStrip *>(column->itemAt(1)->widget()));
        // It stays when the events that were posted meanwhile run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The call above delivers pending deferred deletions at once, so a menu bar passed to
        // deleteLater() would be gone by now. Comparing the whole list also rules out a second
        // menu bar.
        QCOMPARE(window.findChildren<QMenuBar *>(), QList<QMenuBar *>{bar});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(bar->isVisible());
        QVERIFY(bar->height() > 0);
        // The bar's top edge, in window coordinates, has to be the window's top edge, with nothing
        // laid out above it.
        QCOMPARE(bar->mapTo(&window, QPoint(0, 0)).y(), 0);
    }

    void fileTargetAfterElement()
    {
        Fixture fixture;
        QTemporaryDir directory;
        const Path file = writeTestFile(directory, QStringLiteral("main.c"), "int main;\n");
        ProjectElement element(nullptr, nullptr, QStringLiteral("project"));
        fixture.tools->setToolsElement(&element);
        QCOMPARE(fixture.tools->toolsElement(), &element);
        for (Tool *tool : fixture.window.builtInTools())
            QCOMPARE(tool->targetElement(), &element);
        fixture.tools->setToolsFile(file.toString());
        // Element and file exclude each other: choosing a file has to drop the element, both in
        // the menu and in each built-in tool. A tool that kept the old element would have two
        // targets.
        QVERIFY(!fixture.tools->toolsElement());
        for (Tool *tool : fixture.window.builtInTools()) {
            QVERIFY(!tool->targetElement());
            QCOMPARE(tool->targetFile(), file.toString());
        }
    }

    // The Project window hands its selection over through its host.
    void projectWindowSetsTheTarget()
    {
        Fixture fixture;
        QVERIFY(projectExplorerHost());
        ProjectElement element(nullptr, nullptr, QStringLiteral("project"));
        projectExplorerHost()->setToolsElement(&element);
        QCOMPARE(fixture.tools->toolsElement(), &element);
        // The file does not exist; handing over a target does not depend on that.
        projectExplorerHost()->setToolsFile(Path(QStringLiteral("/w/a.c")));
        QVERIFY(!fixture.tools->toolsElement());
        QCOMPARE(fixture.tools->toolsFile(), QStringLiteral("/w/a.c"));
    }

    void openWithLeavesOutDisabledTools()
    {
        Fixture fixture;
        QVERIFY(fixture.openWith());
        QTemporaryDir directory;
        const Path file = writeTestFile(directory, QStringLiteral("main.c"), "int main;\n");
        // The tool is taken by its position in the list, so the name check that follows catches a
        // change in the order of the built-in tools.
        auto *editorTool = qobject_cast<Tool *>(fixture.window.builtInTools().at(1));
        QCOMPARE(editorTool->objectName(), QStringLiteral("Tool.CodeEditor"));
        fixture.tools->setToolsFile(file.toString());
        QVERIFY(fixture.openWith()->actions().contains(editorTool));
        // An address that is not a local file: the code editor cannot open it.
        fixture.tools->setToolsFile(QStringLiteral("https://example.com/main.c"));
        // Two things are checked: that the tool is disabled for this target, and that the menu has
        // been brought up to date and no longer lists it.
        QVERIFY(!editorTool->isEnabled());
        QVERIFY(!fixture.openWith()->actions().contains(editorTool));
        for (QAction *shown : fixture.openWith()->actions())
            QVERIFY(shown->isEnabled());
        // Another menu keeps what it holds.
        QMenu other;
        QAction *kept = other.addAction(QStringLiteral("kept"));
        ProjectElement element(nullptr, nullptr, QStringLiteral("file"));
        fixture.tools->addToolsToMenu(&other, &element, QStringLiteral("Debug"));
        QCOMPARE(other.actions().first(), kept);
        // The same tool is offered again, because the element passed in is now the target and no
        // longer the web address.
        QVERIFY(other.actions().contains(editorTool));
    }

    void toolsFileExisting()
    {
        Fixture fixture;
        QTemporaryDir directory;
        // The macro leads the command to the temporary directory, so the user's own tools file is
        // neither read nor written.
        fixture.macros.setSystemMacro(QStringLiteral("StudioUserDir"), directory.path());
        const Path file = writeTestFile(directory, QStringLiteral("tools.xml"), "<tools/>\n");
        qobject_cast<StudioAction *>(tableCommand("OpenToolsConfigurationFile"))->activate();
        QCOMPARE(fixture.window.openedFiles, QStringList{file.toString()});
        QFile written(file.toString());
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Opening must leave an existing file as it is; writing the default text over it would
        // lose the user's tools.
        QCOMPARE(written.readAll(), QByteArray("<tools/>\n"));
    }

    void toolsFileMissing()
    {
        Fixture fixture;
        QTemporaryDir directory;
        fixture.macros.setSystemMacro(QStringLiteral("StudioUserDir"), directory.path());
        const QString path = directory.filePath(QStringLiteral("tools.xml"));
        // Counted beforehand, since the missing file is not expected among openedFiles but as
        // exactly one more code editor, holding the default text under the path of the new file.
        const int editors = fixture.window.codeEditors().size();
        qobject_cast<StudioAction *>(tableCommand("OpenToolsConfigurationFile"))->activate();
        QVERIFY(fixture.window.openedFiles.isEmpty());
        QCOMPARE(fixture.window.codeEditors().size(), editors + 1);
        QCOMPARE(fixture.window.codeEditors().last()->path().toString(), path);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.endsWith('\n'));
        QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        // The text ends with a newline, so splitting it leaves an empty last piece. Taking that
        // off leaves the 19 real lines.
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), 19);
        const QString comment = lines.at(2);
        QVERIFY2(comment.startsWith(QStringLiteral("  <!--")) && comment.endsWith(QStringLiteral("-->"))
                     && comment.contains(QStringLiteral("PC-lint")),
                 qPrintable(comment));
        // The expected list has an empty string in place of the comment, so this line is blanked
        // before the two lists are compared.
        lines[2].clear();
        QCOMPARE(lines, defaultToolsLines);
        // A well-formed file.
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        // Without xmllint the check cannot be made: on a CI machine that counts as a failure, so
        // that it is not lost unnoticed, and elsewhere the test is skipped. The comparisons above
        // have been made by then.
        if (!lint.waitForStarted()) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("xmllint is missing");
            QSKIP("xmllint is missing");
        }
        QVERIFY(lint.waitForFinished());
        QCOMPARE(lint.exitCode(), 0);
    }

    // Saving into a folder that is not there fails with the editor's own
    // message; the editor stays open with the default text.
    void toolsFileUnwritable()
    {
        Fixture fixture;
        QTemporaryDir directory;
        const QString missing = directory.filePath(QStringLiteral("no-such-folder"));
        fixture.macros.setSystemMacro(QStringLiteral("StudioUserDir"), missing);
        MessageBoxAnswerQueue::clear();
        // Answers are queued beforehand because a message box waiting for a user would hang the
        // test. The queue is emptied before and after, so no answer or log entry passes from one
        // test to another.
        MessageBoxAnswerQueue::push({StudioDialog::Ok, StudioDialog::Ok, StudioDialog::Cancel});
        qobject_cast<StudioAction *>(tableCommand("OpenToolsConfigurationFile"))->activate();
        QVERIFY(!MessageBoxAnswerQueue::log().isEmpty());
        MessageBoxAnswerQueue::clear();
        QVERIFY(!QFileInfo::exists(missing + QStringLiteral("/tools.xml")));
        CodeEdit *editor = fixture.window.codeEditors().last();
        QCOMPARE(editor->path().toString(), missing + QStringLiteral("/tools.xml"));
        // Buffer lines count from 0, unlike the line numbers given to sourceLineText() further
        // down.
        QCOMPARE(inspect(editor).buffer().lineText(0), QStringLiteral("<tools>"));
    }

    void extraCommandSelection()
    {
        Installation installation(providerList);
        QVERIFY(installation.made);
        Fixture fixture;
        // Set before the provider is looked up for the working copy, and removed again at the end
        // so that later tests do not see it.
        qputenv("TESTSCPROVIDER_OWNERS", ",1,");
        StudioSourceControl *control = fixture.window.sourceControl();
        SourceControlConnectionInfo info;
        SourceCodeControlSystem *system = control->system();
        system->setCurrentProvider(system->findWorkingCopyProvider(QStringLiteral("/srv/wc"), info));
        QVERIFY(system->currentProvider());
        QMenu menu;
        control->attachMenu(&menu);
        fixture.tools->VCSMenuAboutToShow();
        fixture.tools->activatedXtra(0);
        QCOMPARE(control->selectedExtraCommand(), QStringLiteral("Cleanup"));
        // The argument is an index into the extra command names, of which there are two here. Each
        // index out of range, -1 and 2, follows a valid one, so the empty result shows that the
        // earlier choice was cleared and not merely that nothing was ever chosen.
        fixture.tools->activatedXtra(-1);
        QVERIFY(control->selectedExtraCommand().isEmpty());
        fixture.tools->activatedXtra(1);
        QVERIFY(!control->selectedExtraCommand().isEmpty());
        fixture.tools->activatedXtra(2); // the number of names
        QVERIFY(control->selectedExtraCommand().isEmpty());
        system->setCurrentProvider(nullptr);
        qunsetenv("TESTSCPROVIDER_OWNERS");
    }

    void projectSystemConnections()
    {
        Fixture fixture;
        BasicSolutionTree<TestProjectSystem> tree;
        fixture.window.useProjectSystem(&tree.system);
        ProjectWindowSlots projects;
        // Connected twice (each solution load connects): still heard once.
        fixture.tools->connectProjectSystem();
        fixture.tools->connectProjectSystem();
        Q_EMIT tree.system.fileSaved(Path(QStringLiteral("/w/a.c")));
        Q_EMIT tree.system.configurationsChanged(tree.solution);
        Q_EMIT tree.system.projectChanged(tree.solution);
        Q_EMIT tree.system.propertyChanged(tree.solution, QStringLiteral("Debug"), nullptr);
        // A revert has no entry kind of its own; it is expected as "property Release", through the
        // same slot as a change.
        Q_EMIT tree.system.propertyReverted(tree.solution, QStringLiteral("Release"), nullptr);
        QCOMPARE(projects.calls,
                 (QStringList{"saved a.c", "configurations", "project", "property Debug", "property Release"}));
        fixture.tools->disconnectProjectSystem();
        Q_EMIT tree.system.fileSaved(Path(QStringLiteral("/w/b.c")));
        // Still the five entries from before: after disconnecting, the save of b.c must not be
        // heard.
        QCOMPARE(projects.calls.size(), 5);
        // The tree was declared after the fixture and so is destroyed before it; the window must
        // let go of the project system first or it would keep a dangling pointer.
        fixture.window.useProjectSystem(nullptr);
    }

    void builtInToolsAndProgress()
    {
        Fixture fixture;
        QObject *formatter = fixture.tools->codeFormatter();
        QVERIFY(formatter);
        QCOMPARE(formatter->objectName(), QStringLiteral("Tool.CodeFormatter"));
        // No run yet: no log.
        QCOMPARE(fixture.tools->codeFormatterLog(), nullptr);
        ProjectElement element(nullptr, nullptr, QStringLiteral("file"));
        fixture.window.setBuildConfiguration(QStringLiteral("Debug"));
        fixture.tools->checkSyntax(&element);
        Tool *checker = fixture.window.builtInTools().at(7);
        QCOMPARE(checker->objectName(), QStringLiteral("Tool.SyntaxChecker"));
        QCOMPARE(checker->targetElement(), &element);
        // No search providers without a GUI definition that declares them.
        QVERIFY(!fixture.tools->hasSearchProviders());
        QMenu menu;
        fixture.tools->addSearchProvidersTo(&menu);
        QVERIFY(menu.actions().isEmpty());
        fixture.tools->setProgress(3, 8);
        // The flag is needed because the comparisons sit inside the loop: without a progress bar
        // among the status fields they would not run, and the test would pass having checked
        // nothing.
        bool shown = false;
        for (QWidget *field : fixture.window.statusFields()) {
            if (auto *bar = qobject_cast<StudioProgressBar *>(field)) {
                QCOMPARE(bar->progress(), 3);
                QCOMPARE(bar->totalSteps(), 8);
                shown = true;
            }
        }
        QVERIFY(shown);
        // Without an active project there is no object file.
        QVERIFY(!fixture.tools->activeObjectFile(true));
    }

    void packagedTarget_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("target");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not XML") << "target=3" << 0;
        QTest::newRow("no target") << "<package name='x'/>" << 0;
        QTest::newRow("not a number") << "<package target='three'/>" << 0;
        QTest::newRow("target 3") << "<package target='3'/>" << 3;
    }

    void packagedTarget()
    {
        QFETCH(QString, xml);
        QFETCH(int, target);
        Fixture fixture;
        // The window owns the selector and deletes it, so there is no delete here.
        auto *selector = new TargetSelector(&fixture.window);
        QCOMPARE(StudioSolutionLoadAnswers(&fixture.window).applyPackagedTarget(xml), target);
        // The slot has to be called once in each row, also where no number can be read:
        // target='three' gives 0, and 0 is selected too.
        QCOMPARE(selector->selected, QList<int>{target});
    }

    void propertyEditors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withSystem");
        QTest::addColumn<QString>("editor");
        QTest::newRow("dependencies") << "project_dependencies" << true << "ProjectDependencyEditor";
        QTest::newRow("batch") << "batch_build_configurations" << true << "BatchBuildConfigurationsEditor";
        QTest::newRow("inherited") << "inherited_configurations" << true << "InheritedConfigurationEditor";
        QTest::newRow("filter") << "filter" << true << "FilterEditor";
        QTest::newRow("path") << "path" << true << "DynamicFolderEditor";
        QTest::newRow("recurse") << "recurse" << true << "DynamicFolderEditor";
        QTest::newRow("exclude") << "exclude" << true << "DynamicFolderEditor";
        QTest::newRow("inputs order") << "inputs_order" << true << "LinkOrderPropertyEditor";
        QTest::newRow("other") << "defines" << true << "";
        // The same property as in the "filter" row above, which shows that the editor depends on
        // the project system and not on the name alone.
        QTest::newRow("filter without a project system") << "filter" << false << "";
    }

    void propertyEditors()
    {
        QFETCH(QString, name);
        QFETCH(bool, withSystem);
        QFETCH(QString, editor);
        Fixture fixture;
        BasicSolutionTree<TestProjectSystem> tree;
        if (withSystem)
            fixture.window.useProjectSystem(&tree.system);
        PropertyClass definition(name, PropertyClass::String, QStringLiteral("P"), QStringLiteral("G"),
                                 QStringLiteral("S"), QStringLiteral("L"), QString(), 0);
        SimplePropertyValue value(&definition);
        QCOMPARE(fixture.tools->propertyEditorName(&value), editor);
        QCOMPARE(fixture.tools->hasPropertyEditor(&value), !editor.isEmpty());
        // The window names the editor but creates none itself, even for a property whose editor
        // name is known.
        QVERIFY(!fixture.tools->createPropertyEditor(&value));
        fixture.window.useProjectSystem(nullptr);
    }

    void floatingPointFormatEditor()
    {
        Fixture fixture;
        const QString key = QStringLiteral("Environment/Debugger/Floating Point Format Display");
        addSetting(fixture.settings, key, PropertyClass::String, QStringLiteral("%g"));
        QCOMPARE(fixture.tools->propertyEditorName(fixture.settings.settings->setting(key)),
                 QStringLiteral("FloatingPointFormatEditor"));
        // Only that very option, not another property of its name.
        PropertyClass lookalike(key, PropertyClass::String, QStringLiteral("P"), QStringLiteral("G"),
                                QStringLiteral("S"), QStringLiteral("L"), QString(), 0);
        // The key and type are the same, but this definition is not the one held by the settings,
        // so recognising the option by its name alone would fail here.
        SimplePropertyValue value(&lookalike);
        QVERIFY(!fixture.tools->hasPropertyEditor(&value));
    }

    void debuggerHelpers()
    {
        Fixture fixture;
        StudioWindowDebuggerHelperFunctions *helpers = fixture.tools->debuggerHelpers();
        QVERIFY(helpers);
        QVERIFY(!helpers->callbackObject());
        addSetting(fixture.settings, QStringLiteral("Environment/Debugger/Maximum Backtrace Calls"),
                   PropertyClass::Integer, QStringLiteral("250"));
        // The helpers were fetched before the setting existed, so the value has to be read at the
        // time of the call. The stored text "250" comes back as the number 250.
        QCOMPARE(helpers->maximumBacktraceCalls(), 250);
        addSetting(fixture.settings, QStringLiteral("Environment/Debugger/Disassembly Show Source"),
                   PropertyClass::Boolean, QStringLiteral("Yes"));
        QVERIFY(helpers->disassemblyShowSource());

        QTemporaryDir directory;
        const Path file = writeTestFile(directory, QStringLiteral("a.c"), "first\nsecond\n");
        // Line numbers count from 1. The file has two lines, so 0 and 9 are both outside it and
        // give an empty string instead of an error.
        QCOMPARE(helpers->sourceLineText(file, 1), QStringLiteral("first"));
        QCOMPARE(helpers->sourceLineText(file, 2), QStringLiteral("second"));
        QCOMPARE(helpers->sourceLineText(file, 0), QString());
        QCOMPARE(helpers->sourceLineText(file, 9), QString());

        // Shown as an error box even where errors go to the status bar.
        addSetting(fixture.settings, QStringLiteral("Environment/Error Display Mode"), PropertyClass::Integer,
                   QStringLiteral("1"));
        fixture.window.show();
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        helpers->reportError(QStringLiteral("no target"));
        // Exactly one box was shown. The log notes it as "Error reported", not by the message
        // passed in.
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Error reported"});
        MessageBoxAnswerQueue::clear();
    }
};

// The classes with Q_OBJECT are defined in this source file, so their generated moc code is
// included after them, at the very end.
TESSARY_GUI_TEST_MAIN(TestTools)
#include "tst_tools.moc"
