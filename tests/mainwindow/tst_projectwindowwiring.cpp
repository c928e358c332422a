// The main window's one Project window: made at construction under its
// names, docked raised at the right top, filled when a solution opens with
// its first project active, keeping its open branches in the session, and
// emptied when the solution closes.

#include "mainwindow/framework/docking/widgetstrip.h"
#include "mainwindow/framework/docking/windowgroup.h"
#include "mainwindow/framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "project/propertyvalue.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindow.h"
#include "properties/propertieswindow.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/mainwindow/solutiontest.h"

#include <QAction>
#include <QDomDocument>
#include <QFile>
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
};

TESSARY_GUI_TEST_MAIN(TestProjectWindowWiring)
#include "tst_projectwindowwiring.moc"
