// The main window's one Project window: made at construction under its
// names, docked raised at the right top, filled when a solution opens with
// its first project active, keeping its open branches in the session, and
// emptied when the solution closes; a failed load's source line opened
// and marked, the solution's target read before the load.

#include "console/outputwindow.h"
#include "editor/core/codeedit.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/commandconnections.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "project/buildlogmodel.h"
#include "support/bookmark.h"
#include "project/projectelement.h"
#include "project/propertyvalue.h"
#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"
#include "properties/propertieswindow.h"
#include "support/gui/guihost.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/solutiontest.h"
#include "widgets/actions/commandaction.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/studiocombobox.h"

#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QSignalMapper>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QByteArray twoProjects = "<solution Name=\"App\">\n"
                               "  <project Name=\"Blink\">\n"
                               "    <configuration Name=\"Common\" />\n"
                               "    <folder Name=\"Source\"><file file_name=\"main.c\" /></folder>\n"
                               "  </project>\n"
                               "  <project Name=\"Fade\" />\n"
                               "</solution>\n";

// Takes the target a solution names, as the product's target chooser does.
class TargetSelector : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    QList<int> selected;
public Q_SLOTS:
    void selectTarget(int number) { selected.append(number); }
};

ProjectWindow *registeredWindow()
{
    return qobject_cast<ProjectWindow *>(LaterObjects::instance().object(QStringLiteral("ProjectWindow")));
}

// The names of the rows below the solution row.
QStringList projectRows(ProjectWindow *window)
{
    QStringList names;
    const QTreeWidgetItem *solution = window->listView()->topLevelItem(0);
    for (int i = 0; solution && i < solution->childCount(); ++i)
        names.append(solution->child(i)->text(0));
    return names;
}

} // namespace

class TestProjectWindowWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeOnceUnderItsNames()
    {
        SolutionWindow fixture;
        ProjectWindow *window = registeredWindow();
        QVERIFY(window);
        QCOMPARE(window, ProjectWindow::instance());
        QCOMPARE(window->objectName(), QStringLiteral("$ide_project_explorer"));
        QCOMPARE(window->name(), QStringLiteral("ProjectExplorerWindow"));
        QCOMPARE(window->window(), static_cast<QWidget *>(&fixture.window));
        QCOMPARE(fixture.window.findChildren<ProjectWindow *>().size(), 1);
        QCOMPARE(guiHost()->sessionObjects().value(QStringLiteral("ProjectExplorerWindow")),
                 static_cast<SessionObject *>(window));
        QCOMPARE(window->listView()->topLevelItemCount(), 0);
    }

    // The IDE's definition of the window's tool strip names the window's
    // own commands, found once the window made them.
    void toolStripOfTheDefinition()
    {
        SolutionWindow fixture;
        QVERIFY(registeredWindow());
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml")));
        WidgetStrip strip;
        QVERIFY(builder.populate(&strip, QStringLiteral("ProjectWindowStrip")));
        QStringList names;
        // A command's button is named after it.
        for (const QToolButton *button : strip.findChildren<QToolButton *>())
            names.append(button->objectName().remove(QStringLiteral("ToolButton-")));
        QCOMPARE(names, (QStringList{"ProjectExplorerBuildAction", "ProjectExplorerCollapseAll",
                                     "ProjectExplorerExpandAll", "ProjectExplorerCollapseFolders",
                                     "ToggleProjectNameFilter", "ToggleProjectSourceControlFilter"}));
    }

    void solutionOpenedShownAndClosed()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        QVERIFY(writeSolutionFile(path, twoProjects));
        SolutionWindow fixture;
        ProjectWindow *window = registeredWindow();
        QVERIFY(window);
        DialogAnswers none({});
        fixture.solution().openSolution(path, true);
        QCOMPARE(none.unexpected, 0);
        QCOMPARE(fixture.window.solutionFileName(), path);

        // Docked raised at the right top of the Standard perspective.
        QCOMPARE(fixture.window.perspective(), QStringLiteral("Standard"));
        WindowGroup *site = WindowGroup::groupOf(window);
        QVERIFY(site);
        QCOMPARE(site->objectName(), QStringLiteral("DockRightTop"));
        QCOMPARE(site->activeWidget(), static_cast<QWidget *>(window));

        QCOMPARE(window->listView()->topLevelItem(0)->text(0), QStringLiteral("Solution 'App'"));
        QCOMPARE(projectRows(window), (QStringList{"Project 'Blink'", "Project 'Fade'"}));
        QVERIFY(window->activeProject());
        QCOMPARE(window->activeProject()->displayName(), QStringLiteral("Blink"));
        QCOMPARE(guiHost()->activeProject(), window->activeProject());
        QCOMPARE(fixture.window.projectWindow(), static_cast<ProjectWindowInterface *>(window));

        // An element the main build log reports built queues its row.
        ProjectItem *blink = window->activeProjectItem();
        auto *source = static_cast<ProjectItem *>(blink->child(0));
        while (!window->refreshQueues().isEmpty())
            window->refreshNext();
        QVERIFY(!window->refreshQueues().isQueued(source));
        BuildLogModel *log = registeredBuildLogModel();
        QVERIFY(log);
        log->elementBuilt(source->element(), fixture.window.buildConfiguration());
        QVERIFY(window->refreshQueues().isQueued(source));

        // The open branches go into the session file as the solution closes.
        QVERIFY(blink && blink->isExpanded());
        blink->child(0)->setExpanded(true);
        fixture.solution().closeSolution();
        QCOMPARE(none.unexpected, 0);
        QCOMPARE(window->listView()->topLevelItemCount(), 0);
        QVERIFY(!window->activeProject());
        QVERIFY(window->refreshQueues().isEmpty());

        QFile file(path.chopped(4) + QStringLiteral(".kws"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument session;
        QVERIFY(session.setContent(&file));
        const QDomElement element = session.documentElement().firstChildElement(QStringLiteral("ProjectExplorerWindow"));
        QVERIFY(!element.isNull());
        QStringList paths;
        for (QDomElement record = element.firstChildElement(QStringLiteral("ProjectSessionItem")); !record.isNull();
             record = record.nextSiblingElement(QStringLiteral("ProjectSessionItem")))
            paths.append(record.attribute(QStringLiteral("path")));
        QVERIFY2(paths.contains(QStringLiteral("App;Blink;Source")), qPrintable(paths.join(QLatin1Char(' '))));
        file.close();

        // Opened again, the session opens the folder again.
        fixture.solution().openSolution(path, true);
        QCOMPARE(none.unexpected, 0);
        ProjectItem *again = window->activeProjectItem();
        QVERIFY(again);
        QVERIFY(again->child(0)->isExpanded());
        fixture.solution().closeSolution();
    }

    // The current row's element is shown in the one Properties window, which
    // takes the list; closing the solution clears it.
    void currentRowShownInThePropertiesWindow()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        QVERIFY(writeSolutionFile(path, twoProjects));
        SolutionWindow fixture;
        ProjectWindow *window = registeredWindow();
        PropertiesWindow *properties = PropertiesWindow::instance();
        QVERIFY(window && properties);
        DialogAnswers none({});
        fixture.solution().openSolution(path, true);
        ProjectItem *blink = window->activeProjectItem();
        QVERIFY(blink);
        window->listView()->setCurrentItem(blink);
        QTRY_COMPARE(properties->projectElement(), blink->element());
        QCOMPARE(properties->context(), QStringLiteral("project-settings"));
        QVERIFY(properties->propertyValues());
        QVERIFY(properties->propertyValues()->isOwnedByViewer());
        fixture.solution().closeSolution();
        QCOMPARE(none.unexpected, 0);
        QVERIFY(!properties->projectElement());
        QVERIFY(!properties->propertyValues());
    }

    // The main window's add commands reach the window's one way of adding a
    // file: through the interface's item the file joins the project.
    void mainWindowAddsThroughTheWindow()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        QVERIFY(writeSolutionFile(path, twoProjects));
        SolutionWindow fixture;
        ProjectWindow *window = registeredWindow();
        DialogAnswers none({});
        fixture.solution().openSolution(path, true);
        ProjectItem *blink = window->activeProjectItem();
        QVERIFY(blink);
        const QString added = directory.filePath(QStringLiteral("extra.c"));
        ProjectWindowInterface *projects = fixture.window.projectWindow();
        projects->addFileToProject(projects->activeProjectItem(), added);
        QStringList files;
        for (ProjectElement *child = blink->element()->firstChildElement(); child; child = child->nextSiblingElement()) {
            if (child->kind() == ProjectElement::File)
                files.append(child->fileName());
        }
        QCOMPARE(files, QStringList{QStringLiteral("extra.c")});
        fixture.solution().closeSolution();
        QCOMPARE(none.unexpected, 0);
    }

    // A solution that does not read: the main window opens the file with the
    // caret on the error's line, that line marked as an error line and no
    // other, and shows the Output window with the build log's output page.
    void failedLoadMarksItsLine()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("bad.kwp"));
        // Two lines of prologue, then the end tag on the fifth line does not
        // match the open project.
        QVERIFY(writeSolutionFile(path, "<solution Name=\"App\">\n<project Name=\"Blink\">\n</solution>\n"));
        SolutionWindow fixture;
        QVERIFY(registeredWindow());
        DialogAnswers answers({QDialog::Accepted});
        fixture.solution().openSolution(path, true);
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.answered.size(), 1);
        QCOMPARE(answers.answered.first().heading, QStringLiteral("Can't load project file"));
        QVERIFY(fixture.window.solutionFileName().isEmpty());
        QVERIFY(!fixture.system.solution());

        CodeEdit *editor = fixture.window.findCodeEdit(Path(path), 0);
        QVERIFY(editor);
        QCOMPARE(inspect(editor).caret().position().line, 4);
        QVERIFY(!editor->hasSelection());
        QVERIFY(!editor->isModified());
        QStringList marked;
        for (int line = 0; line < inspect(editor).buffer().lineCount(); ++line) {
            if (inspect(editor).buffer().lineFlags(line) & 0x2)
                marked.append(QString::number(line));
        }
        QCOMPARE(marked, QStringList{QStringLiteral("4")});

        auto *logs = fixture.window.findChild<StudioBuildLogs *>(QString(), Qt::FindDirectChildrenOnly);
        OutputWindow *output = logs ? logs->outputWindow() : nullptr;
        QVERIFY(output);
        QCOMPARE(output->viewCombo()->currentText(), QStringLiteral("Build"));
        QCOMPARE(output->pageCombo()->itemText(output->currentPage()), QStringLiteral("Output"));
        WindowGroup *site = WindowGroup::groupOf(output);
        QVERIFY(site);
        QCOMPARE(site->activeWidget(), static_cast<QWidget *>(output));
    }

    // The Output window as the Project window asks for it: a page of the
    // build log by its name, and the log's next diagnostic.
    void outputWindowAnswers()
    {
        QTemporaryDir directory;
        const QString source = directory.filePath(QStringLiteral("main.c"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int main(void)\n{\n    return x;\n}\n");
        file.close();
        SolutionWindow fixture;
        auto *logs = fixture.window.findChild<StudioBuildLogs *>(QString(), Qt::FindDirectChildrenOnly);
        OutputWindow *output = logs ? logs->outputWindow() : nullptr;
        BuildLogModel *log = registeredBuildLogModel();
        QVERIFY(output && log);
        DialogAnswers none({});
        ProjectExplorerHost *host = projectExplorerHost();
        for (const QString &page : {QStringLiteral("Output"), QStringLiteral("Tasks")}) {
            host->showOutput(page);
            QCOMPARE(output->viewCombo()->currentText(), QStringLiteral("Build"));
            QCOMPARE(output->pageCombo()->itemText(output->currentPage()), page);
        }
        Bookmark error;
        error.setUrl(source);
        error.setLine(3);
        error.setColumn(12);
        error.setSeverity(4);
        error.setTitle(QStringLiteral("'x' undeclared"));
        BuildLogEntry *group = log->beginGroup(QStringLiteral("Build"), 0);
        log->addResult(group, error, 0, -1, 0);
        log->endGroup();
        QCOMPARE(log->currentNavigationIndex(), -1);
        host->locateNextOutput();
        QCOMPARE(log->currentNavigationIndex(), 0);
        QCOMPARE(none.unexpected, 0);
    }

    // Before the load the main window gets ready for the target the
    // solution file names; a missing or unreadable one is target 0.
    void solutionTargetReadBeforeTheLoad_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("target");
        QTest::newRow("target 7") << QByteArray("<solution Name=\"App\" target=\"7\"/>\n") << 7;
        QTest::newRow("no target") << QByteArray("<solution Name=\"App\"/>\n") << 0;
        QTest::newRow("not a number") << QByteArray("<solution Name=\"App\" target=\"seven\"/>\n") << 0;
    }

    void solutionTargetReadBeforeTheLoad()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, target);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        QVERIFY(writeSolutionFile(path, body));
        SolutionWindow fixture;
        auto *selector = new TargetSelector(&fixture.window);
        DialogAnswers answers({});
        fixture.solution().openSolution(path, true);
        QCOMPARE(selector->selected, QList<int>{target});
        fixture.solution().closeSolution();
    }

    // Closing the solution empties the Project window as its clear does:
    // also the window's temporary files and the debug commands' argument.
    // The one Pending Changes window comes with the main window, closed at
    // the bottom; the Project window's source-control commands reach its
    // slots, the 36 operation commands through the mapper.
    void pendingChangesWindowAndSourceControlCommands()
    {
        SolutionWindow fixture;
        fixture.window.createGUI();
        ProjectWindow *window = registeredWindow();
        QVERIFY(window);
        auto *pending = qobject_cast<PendingChangesWindow *>(
            LaterObjects::instance().object(QStringLiteral("PendingChangesWindow")));
        QVERIFY(pending);
        QCOMPARE(pending, PendingChangesWindow::instance());
        QCOMPARE(fixture.window.findChildren<PendingChangesWindow *>().size(), 1);
        QCOMPARE(pending->windowTitle(), QStringLiteral("Pending Changes"));
        QCOMPARE(pending->objectName(), QStringLiteral("PendingChangesWindow"));
        QCOMPARE(pending->dockSiteName(fixture.window.perspective()), QStringLiteral("DockBottom"));
        WindowGroup *bottom = WindowGroup::groupByName(QStringLiteral("DockBottom"));
        QVERIFY(bottom && bottom->isAncestorOf(pending));
        // Its commands are copies of the main window's.
        QVERIFY(pending->operationAction(0));
        QCOMPARE(pending->operationAction(0)->objectName(), QStringLiteral("PendingChangesCommit"));
        const QList<std::pair<QString, QString>> targets{{"SourceControlCompare", "vcsCompare()"},
                                                       {"SourceControlMerge", "vcsMerge()"},
                                                       {"SourceControlSwitchBranch", "vcsSwitchBranch()"},
                                                       {"SourceControlRepositoryExplorer",
                                                        "vcsShowSourceControlExplorer()"}};
        const QList<CommandConnections::Made> &made = StudioMenus::of(&fixture.window)->connections();
        for (const auto &[command, slot] : targets) {
            int found = 0;
            for (const CommandConnections::Made &each : made)
                found += each.command == command.toLatin1() && each.receiver == window && each.slot == slot.toLatin1();
            QVERIFY2(found == 1, qPrintable(command));
        }
        // Disconnecting answers whether the mapper was connected to the slot.
        QVERIFY(QObject::disconnect(static_cast<QObject *>(StudioMenus::of(&fixture.window)->sourceControlMapper()), SIGNAL(mappedInt(int)),
                                    static_cast<QObject *>(window), SLOT(runSourceControlOperation(int))));
    }

    void closingEmptiesTheWindowThroughClear()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        QVERIFY(writeSolutionFile(path, twoProjects));
        const QString scratch = directory.filePath(QStringLiteral("scratch.txt"));
        QFile file(scratch);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SolutionWindow fixture;
        ProjectWindow *window = registeredWindow();
        QVERIFY(window);
        DialogAnswers none({});
        fixture.solution().openSolution(path, true);
        QVERIFY(window->activeProjectItem());
        window->state().temporaryFiles.append(Path(scratch));
        window->state().undoStack.append({window->activeProjectItem(), nullptr, QStringLiteral("Old"), UndoRecord::ItemRenamed});
        QList<CommandAction *> debugCommands;
        for (const char *name : {"DebugDownloadActive", "DebugVerifyActive"}) {
            auto *command = qobject_cast<CommandAction *>(projectExplorerHost()->command(QString::fromLatin1(name)));
            QVERIFY2(command, name);
            command->setMenuTextArgument(QStringLiteral("Blink"));
            debugCommands.append(command);
        }
        fixture.solution().closeSolution();
        QCOMPARE(none.unexpected, 0);
        QCOMPARE(window->listView()->topLevelItemCount(), 0);
        QVERIFY(!QFile::exists(scratch));
        QVERIFY(window->state().temporaryFiles.isEmpty());
        QVERIFY(window->state().undoStack.isEmpty());
        QCOMPARE(window->windowTitle(), QStringLiteral("Project Explorer"));
        for (CommandAction *command : std::as_const(debugCommands))
            QCOMPARE(command->menuTextArgument(), QString());
        QVERIFY(!fixture.system.solution());
    }
};

TESSARY_GUI_TEST_MAIN(TestProjectWindowWiring)
#include "tst_projectwindowwiring.moc"
