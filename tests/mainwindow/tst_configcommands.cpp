// The main window's project configuration commands over a solution of two
// projects: which project the dependency and batch-build editors edit, what
// an accepted or cancelled editor changes and whom it tells, and what the
// configuration editor, the properties command and the macro dialog are
// given.

#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/studiocommandservices.h"
#include "mainwindow/studiowindow/studioconfigurationcommands.h"
#include "project/propertyvalue.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/solutiontreefixture.h"

#include <QComboBox>
#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QTest>

namespace {

// What the fake editors saw, shared by every fake made in a test.
struct EditorLog
{
    // Every fake appends to this one list, so comparing it as a whole checks the order of calls as
    // well as their content.
    QStringList events;
    // A test that sets no result behaves as if the user had cancelled the editor.
    int result = QDialog::Rejected;
    QString text;
};
// The factories receive just a parent, so the fakes reach the log through this pointer. It is set
// while a Fixture lives and null otherwise; no fake may be called outside that time.
EditorLog *editorLog = nullptr;

class FakePropertyEditor : public QObject, public StudioPropertyEditor
{
public:
    using QObject::QObject;
    void setValue(PropertyValue *value) override
    {
        // The entry keeps its last space when the value is empty: an unset dependency list is
        // logged as "value project_dependencies " and the expected lists must spell it that way.
        editorLog->events.append(QStringLiteral("value ") + value->propertyClass()->name() + QLatin1Char(' ')
                                 + value->propertyValue());
    }
    int run() override
    {
        editorLog->events.append(QStringLiteral("run"));
        // Read when the editor runs, not when it is made, so a test may still choose the result
        // after building its Fixture.
        return editorLog->result;
    }
    QString text() const override { return editorLog->text; }
};

class FakeConfigurationEditor : public QObject, public StudioConfigurationEditor
{
public:
    using QObject::QObject;
    int run(ProjectElement *solution) override
    {
        editorLog->events.append(QStringLiteral("configurations of ") + solution->displayName());
        // Accepted whatever EditorLog::result holds; that field steers the property editor alone.
        return QDialog::Accepted;
    }
};

class FakeMacroDialog : public QObject, public StudioMacroDialog
{
public:
    using QObject::QObject;
    int run(ProjectElement *element, const QString &configuration) override
    {
        editorLog->events.append(QStringLiteral("macros of ") + element->displayName() + QLatin1Char(' ')
                                 + configuration);
        return QDialog::Accepted;
    }
};

// Writes into the same log as the fake editors, so a test can see that the project was announced
// as changed after the editor had run.
class RecordingProjectWindow : public TestProjectWindow
{
public:
    void projectPropertiesChanged(ProjectElement *project) override
    {
        editorLog->events.append(QStringLiteral("changed ") + project->displayName());
    }
    void focusProperties() override { editorLog->events.append(QStringLiteral("focus properties")); }
};

// Two projects A (with a file) and B in a solution S.
struct Fixture
{
    // Members are built in this order and destroyed in reverse. The element pointers are
    // initialized by calls on the tree, fileOfA also needs projectA, and the window is given the
    // address of the tree's system, so the tree has to come before them and outlive the window.
    StudioSettings settings;
    SolutionTree tree;
    ProjectElement *projectA = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("A"));
    ProjectElement *fileOfA = tree.add(projectA, QStringLiteral("file"), QStringLiteral("a.c"));
    ProjectElement *projectB = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("B"));
    TestStudioWindow window;
    RecordingProjectWindow projects;
    EditorLog log;

    Fixture()
    {
        editorLog = &log;
        window.useProjectSystem(&tree.system);
        LaterObjects &later = LaterObjects::instance();
        later.registerFactory(QStringLiteral("PropertyEditor"),
                              [](QObject *parent) { return new FakePropertyEditor(parent); });
        later.registerFactory(QStringLiteral("ConfigurationEditor"),
                              [](QObject *parent) { return new FakeConfigurationEditor(parent); });
        later.registerFactory(QStringLiteral("MacroDialog"),
                              [](QObject *parent) { return new FakeMacroDialog(parent); });
    }
    // LaterObjects is one instance for the whole program, so factories left registered would reach
    // into the next Fixture. The body runs before the members are destroyed, so the window still
    // exists here.
    ~Fixture()
    {
        LaterObjects &later = LaterObjects::instance();
        for (const char *name : {"PropertyEditor", "ConfigurationEditor", "MacroDialog"})
            later.unregisterFactory(QString::fromLatin1(name));
        editorLog = nullptr;
    }

    StudioConfigurationCommands *commands() { return StudioConfigurationCommands::of(&window); }
    // Gives null for a name that none of the four elements has. The data rows use an empty name
    // this way to say that nothing is selected or active.
    ProjectElement *byName(const QString &name)
    {
        for (ProjectElement *element : {tree.solution, projectA, fileOfA, projectB}) {
            if (element->displayName() == name)
                return element;
        }
        return nullptr;
    }
    // Looks at the project's "Common" configuration and nowhere else. A project without one gives
    // an empty string, which compares equal to a value that was never set.
    QString ownValue(ProjectElement *project, const QString &key)
    {
        ProjectElement *common = project->configuration(QStringLiteral("Common"));
        return common ? common->attribute(key) : QString();
    }
};

} // namespace

// Qt Test runs each private slot and takes its rows from the slot of the same name ending in
// _data, so the two must be renamed together. The class is declared in a .cpp file, which is why
// its moc output is included at the end.
class TestConfigCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editorsEditTheEnclosingProject_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("edited");
        for (const char *command : {"editProjectDependencies", "editBatchBuildConfigurations"}) {
            const QString key = QString::fromLatin1(command) == QLatin1String("editProjectDependencies")
                                    ? QStringLiteral("project_dependencies")
                                    : QStringLiteral("batch_build_configurations");
            // The file lies in A while B is the active project, so this row shows that the
            // selection wins over the active project.
            QTest::addRow("%s, file of A selected", command) << command << key << "a.c" << "A";
            // The solution lies in no project, so the command falls back to the active one, B,
            // just as it does with nothing selected.
            QTest::addRow("%s, solution selected", command) << command << key << "S" << "B";
            QTest::addRow("%s, nothing selected", command) << command << key << QString() << "B";
        }
    }

    void editorsEditTheEnclosingProject()
    {
        QFETCH(QString, command);
        QFETCH(QString, key);
        QFETCH(QString, selected);
        QFETCH(QString, edited);
        Fixture fixture;
        fixture.projects.current = fixture.byName(selected);
        fixture.projects.active = fixture.projectB;
        fixture.log.result = QDialog::Accepted;
        fixture.log.text = QStringLiteral("X;Y");
        // The command is called by its name, as text. invokeMethod returns false when the object
        // has no such invokable method, so a renamed command fails here rather than at compile
        // time.
        QVERIFY(QMetaObject::invokeMethod(fixture.commands(), command.toLatin1().constData()));
        // The project starts without a value, hence the space at the end of the first entry. The
        // change is announced once, after the editor was accepted.
        QCOMPARE(fixture.log.events,
                 (QStringList{QStringLiteral("value ") + key + QLatin1Char(' '), QStringLiteral("run"),
                              QStringLiteral("changed ") + edited}));
        ProjectElement *project = fixture.byName(edited);
        QCOMPARE(fixture.ownValue(project, key), QStringLiteral("X;Y"));
        // The project that was not edited must stay without a value, which catches a write to both
        // projects or to the wrong one.
        ProjectElement *other = project == fixture.projectA ? fixture.projectB : fixture.projectA;
        QCOMPARE(fixture.ownValue(other, key), QString());
    }

    void aCancelledEditorChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("key");
        QTest::newRow("dependencies") << "editProjectDependencies" << "project_dependencies";
        QTest::newRow("batch build") << "editBatchBuildConfigurations" << "batch_build_configurations";
    }

    void aCancelledEditorChangesNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, key);
        Fixture fixture;
        // With "Before" stored and "After" offered by the editor, both a wrong starting value and
        // an unwanted write would show.
        fixture.tree.set(fixture.projectA, QStringLiteral("Common"), key, QStringLiteral("Before"));
        fixture.projects.current = fixture.fileOfA;
        fixture.log.result = QDialog::Rejected;
        fixture.log.text = QStringLiteral("After");
        QVERIFY(QMetaObject::invokeMethod(fixture.commands(), command.toLatin1().constData()));
        // The list ends at "run": after a cancelled editor no project is announced as changed.
        QCOMPARE(fixture.log.events,
                 (QStringList{QStringLiteral("value ") + key + QStringLiteral(" Before"), QStringLiteral("run")}));
        QCOMPARE(fixture.ownValue(fixture.projectA, key), QStringLiteral("Before"));
    }

    void commandsWithoutAnElementDoNothing_data()
    {
        QTest::addColumn<QString>("command");
        // The properties command is not in this list because it acts without an element: it moves
        // the focus even when nothing is selected.
        for (const char *command : {"editProjectDependencies", "editBatchBuildConfigurations",
                                    "editProjectConfigurations", "viewProjectMacrosClicked"})
            QTest::newRow(command) << command;
    }

    void commandsWithoutAnElementDoNothing()
    {
        QFETCH(QString, command);
        Fixture fixture;
        // The call itself must succeed, so the empty log below can't come from a misspelt command
        // name.
        QVERIFY(QMetaObject::invokeMethod(fixture.commands(), command.toLatin1().constData()));
        QCOMPARE(fixture.log.events, QStringList());
    }

    void configurationEditorAndMacroDialogGetTheirElements_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QStringList>("events");
        // The editor is given the solution, not the selected file or its project.
        QTest::newRow("configurations, file selected")
            << "editProjectConfigurations" << "a.c" << QString() << QStringList{"configurations of S"};
        // With nothing selected, an active project is enough to find the solution.
        QTest::newRow("configurations, only an active project")
            << "editProjectConfigurations" << QString() << "B" << QStringList{"configurations of S"};
        // The macro dialog gets the selected file itself, not the project around it, together with
        // the build configuration's name.
        QTest::newRow("macros of the selected element")
            << "viewProjectMacrosClicked" << "a.c" << "B" << QStringList{"macros of a.c Release"};
        QTest::newRow("properties") << "viewProjectProperties" << QString() << QString()
                                    << QStringList{"focus properties"};
    }

    void configurationEditorAndMacroDialogGetTheirElements()
    {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(QString, active);
        QFETCH(QStringList, events);
        Fixture fixture;
        // The combo box is looked up by its widget name, so the Fixture's window has to exist
        // first.
        QObject *named = GUIBuilder::lookupWidget(QStringLiteral("BuildConfigurationComboBox"));
        auto *chooser = qobject_cast<QComboBox *>(named);
        QVERIFY(chooser);
        chooser->addItem(QStringLiteral("Release"));
        // This name comes back in the macro row's expected event, "macros of a.c Release".
        fixture.window.setBuildConfiguration(QStringLiteral("Release"));
        fixture.projects.current = fixture.byName(selected);
        fixture.projects.active = fixture.byName(active);
        QVERIFY(QMetaObject::invokeMethod(fixture.commands(), command.toLatin1().constData()));
        QCOMPARE(fixture.log.events, events);
    }
};

TESSARY_GUI_TEST_MAIN(TestConfigCommands)
#include "tst_configcommands.moc"
