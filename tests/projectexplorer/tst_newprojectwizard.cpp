// The "New Project" wizard driven with clicks and keys: its start page by
// mode, the proposed name and location, the buttons each row allows, the
// name checks, what Back and Cancel undo, the option pages a template
// brings, the package-manager link, and a whole run that writes a solution
// file the XML tools read back.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"
#include "tests/testrequire.h"

#include "help/historymanager.h"
#include "projectexplorer/core/projecttemplateentry.h"
#include "projectexplorer/wizards/newprojectdialog.h"
#include "project/propertyvalue.h"
#include "support/bookmark.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

// Three templates for one device, each lacking something the others have. DEMO names its default
// project but brings no files or configurations. LIB has no default name, so the name proposed for
// it has to come from elsewhere. FULL has a choice, files in a folder chain, a file at the top and
// three configurations, and so brings all the option pages. The tests find rows by description, so
// each description must stay unique.
const QByteArray templatesText =
    "<!DOCTYPE Project_Templates_File>\n<projects>\n"
    "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"demo app\""
    " default_project_name=\"C++ Demo\" template_name=\"DEMO\"/>\n"
    "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Library\" description=\"a library\""
    " template_name=\"LIB\"/>\n"
    "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"full options\""
    " template_name=\"FULL\" default_project_name=\"Full\">\n"
    "  <choose name=\"Flavour\" default=\"A\"><choice name=\"A\"/><choice name=\"B\"/></choose>\n"
    "  <folder name=\"Source Files\"><folder name=\"Sub\">\n"
    "    <file name=\"one.c\" source=\"EMPTY\"/><file name=\"two.c\" source=\"EMPTY\"/>\n"
    "  </folder></folder>\n"
    "  <file name=\"top.c\" source=\"EMPTY\"/>\n"
    "  <configuration name=\"Debug\"/><configuration name=\"Release\"/>"
    "<configuration name=\"$(Configuration)\"/>\n"
    "</project>\n"
    "<configurations><configuration name=\"Debug\"><setting name=\"d_flag\" value=\"1\"/></configuration>"
    "<configuration name=\"Release\"><setting name=\"r_flag\" value=\"1\"/></configuration></configurations>\n"
    "</projects>\n";

// The main window as the wizard sees it: its templates, its one project
// system, its answer to closing the solution, and what it was asked.
class WizardHost : public TestProjectExplorerHost
{
public:
    QString files;
    // Not owned. The fixture points it at the system of its own tree, and createProjectSystem()
    // hands out that same one whatever it is asked for, so a solution the dialog creates lands
    // where the test can look at it.
    ProjectSystem *system = nullptr;
    // Set it before the dialog asks. The request is counted whichever way it is answered.
    bool refuseClose = false;
    int closeRequests = 0;
    int deletes = 0;
    int installs = 0;
    // The dialog reaches it through projectHistory(). A finished run must leave exactly one entry
    // here.
    HistoryManager history{QStringLiteral("Test Project History"), 0};

    QString projectTemplateFiles() const override { return files; }
    ProjectSystem *createProjectSystem(quint32) override { return system; }
    // Closes the solution but leaves the system object alive: the tree of the fixture holds it as
    // a member, and tests still query it after the wizard has gone.
    void deleteProjectSystem() override
    {
        ++deletes;
        if (system)
            system->closeSolution();
    }
    // Only gives the answer and closes nothing itself. A test that needs to start without a
    // solution therefore calls closeSolution() on the system first.
    bool requestCloseSolution(const QString &) override
    {
        ++closeRequests;
        return !refuseClose;
    }
    void installPackages() override { ++installs; }
    // The interface wants a mutable manager out of a const method, hence the cast. The member is
    // not declared const, so writing through the pointer is well defined.
    HistoryManager *projectHistory() const override { return const_cast<HistoryManager *>(&history); }
    // Appends, so warnings from several calls add up in the order they came and a test can compare
    // the whole list at once.
    void logWarnings(const QStringList &texts) override { warnings += texts; }
    QStringList warnings;
};

// Everything one test needs, built anew for it. The gui and host objects keep pointers into the
// tree, so the tree is declared before them: members are destroyed in reverse order, and the tree
// outlives both. Only the environment is shared between fixtures.
struct Wizard {
    EnvironmentFixture *environment;
    BasicSolutionTree<TestProjectSystem> tree;
    TestGuiHost gui;
    WizardHost host;
    std::unique_ptr<ProjectWindow> window;
    // Serves two ends: it holds the templates file, and it is the solution directory below which
    // the wizard proposes its locations. It is removed with the fixture, along with whatever a run
    // wrote there.
    QTemporaryDir root;
    std::unique_ptr<NewProjectDialog> dialog;

    // The pointers are filled in before the window is built, and the templates file is complete on
    // disk before a test can open a dialog, since the dialog gets only the file's name from the
    // host.
    explicit Wizard(EnvironmentFixture *settings) : environment(settings)
    {
        gui.system = &tree.system;
        gui.macros = &tree.macros;
        host.system = &tree.system;
        host.files = root.filePath(QStringLiteral("templates.xml"));
        QFile file(host.files);
        if (file.open(QIODevice::WriteOnly))
            file.write(templatesText);
        // Closing flushes the buffered text; without it a reader that opens the file by name could
        // find it short.
        file.close();
        // The environment lives through the whole test class, so each fixture overwrites the
        // directory left by the one before. With two fixtures in one test, the one made last
        // decides.
        if (EnvironmentPropertyValue *value = settings->setting(QStringLiteral("Environment/General/Solution Directory")))
            value->setPropertyValue(root.path());
        window = std::make_unique<ProjectWindow>(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow",
                                                 nullptr, "$ide_project_explorer");
    }
    // Takes the dialog down first and the window second, while the root directory, host, gui and
    // tree are all still there. Left to the member order, the directory would be removed before
    // the window.
    ~Wizard()
    {
        dialog.reset();
        window.reset();
    }
    // In the tests, mode 0 starts on the template page for a new solution, 1 starts there to add a
    // project to the solution passed in, and 2 starts on the page that asks which of the two is
    // wanted. Without withSolution the dialog gets null even if the system still has a solution
    // open. A second call deletes the earlier dialog, so pointers from the first call must not be
    // used again.
    NewProjectDialog *open(int mode, bool withSolution = true)
    {
        dialog = std::make_unique<NewProjectDialog>(nullptr, withSolution ? tree.solution : nullptr, mode);
        dialog->show();
        return dialog.get();
    }
    // The list row of the description (the first when there are two).
    QTreeWidgetItem *row(const QString &description) const
    {
        StudioListView *list = dialog->templateList();
        // Templates are the children of group rows. Only the children are compared, so a group
        // with the same text is never returned; no match at all gives null.
        for (int g = 0; g < list->topLevelItemCount(); ++g) {
            QTreeWidgetItem *group = list->topLevelItem(g);
            for (int r = 0; r < group->childCount(); ++r) {
                if (group->child(r)->text(0) == description)
                    return group->child(r);
            }
        }
        return nullptr;
    }
    // Uses the list's own selection, not a click. The description must exist in the list, as a
    // null row would be passed on unchecked.
    void choose(const QString &description) { dialog->templateList()->setCurrentItem(row(description)); }
    // Lists the pages by index, whichever one is showing. Option pages depend on the chosen
    // template, so the list is worth reading after Next has been clicked.
    QStringList pageTitles() const
    {
        QStringList titles;
        for (int index = 0; index < dialog->pageCount(); ++index)
            titles.append(dialog->title(dialog->page(index)));
        return titles;
    }
    int projects() const { return QStringList(projectNames()).size(); }
    // Reads the solution from the system and not from the dialog, so it shows what the wizard
    // really left behind. Only direct children of the solution that are projects count. A closed
    // solution gives an empty list, which makes projects() return 0 as well.
    QStringList projectNames() const
    {
        QStringList names;
        ProjectElement *solution = tree.system.solution();
        for (ProjectElement *child = solution ? solution->firstChildElement() : nullptr; child;
             child = child->nextSiblingElement()) {
            if (child->isKind(ProjectElement::Project))
                names.append(child->displayName());
        }
        return names;
    }
};

ModalKeys::Answer pressReturn()
{
    return ModalKeys::key(Qt::Key_Return);
}

} // namespace

// Each test function makes its own Wizard, so no dialog, tree or counter carries over from one to
// the next. The environment does carry over.
class TestNewProjectWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void startPageByMode();
    void newSolutionRefusedEndsRejected();
    void proposedNames();
    void locationFollowsTheName();
    void buttonsByRow();
    void nameChecks();
    void headerClickChangesTheGrouping();
    void nextBackNextReplacesTheProject();
    void backClosesTheNewSolution();
    void optionPagesInOrder();
    void cancelRemovesTheProject();
    void packageLinkQueuesTheInstall();
    void wholeRunWritesTheSolution();
    void templateFileFaultsAreLogged();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// The templates the wizard lists come from files it tells the user about
// when they do not read: one merged from two files, one that includes a
// file that is not there.
void TestNewProjectWizard::templateFileFaultsAreLogged()
{
    // The fixture has already written its good templates file; the two faulty files are added
    // beside it.
    Wizard w(m_environment.get());
    const QString merged = w.root.filePath(QStringLiteral("merged.xml"));
    const QString including = w.root.filePath(QStringLiteral("including.xml"));
    QFile file(merged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Templates for the device the list shows, as the others are.
    file.write("<projects><project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" "
               "description=\"mine\" template_name=\"MINE\"/></projects>\n"
               "<projects><project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" "
               "description=\"theirs\" template_name=\"THEIRS\"/></projects>\n");
    file.close();
    // A QFile may only be given a new name while it is closed, so the close above has to come
    // first.
    file.setFileName(including);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The include names its file without a directory. The warning expected below shows it looked
    // up beside the including file, in the root directory.
    file.write("<projects>\n<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" "
               "description=\"included\" template_name=\"INC\"/>\n<include filename=\"gone.xml\"/>\n</projects>\n");
    file.close();
    // The host returns one string with the files separated by semicolons. It must be extended
    // before open(), and the warnings are expected in the order of this list.
    w.host.files += QLatin1Char(';') + merged + QLatin1Char(';') + including;
    w.open(0, false);
    const QString gone = w.root.filePath(QStringLiteral("gone.xml"));
    QCOMPARE(w.host.warnings,
             (QStringList{"template file " + merged
                              + " does not parse (line 2: a second top-level element <projects>); its templates are "
                                "not used",
                          "template file " + including
                              + " has a failed include (XmlPP::processConditionals(): error \"couldn't read " + gone
                              + ": No such file or directory\" in include file " + gone
                              + " line:0); its templates are not used"}));
    // The templates of the files that read are listed as before; none of
    // the files that did not read (the second root of the merged file among
    // them).
    QVERIFY(w.row(QStringLiteral("demo app")));
    // The second argument makes a failure name the template that should not have been listed.
    for (const char *description : {"mine", "theirs", "included"})
        QVERIFY2(!w.row(QLatin1String(description)), description);
}

// Mode 0 without a solution must land directly on the templates, with nothing to go back to and
// the empty solution among the rows. Mode 2 must land on the question first.
void TestNewProjectWizard::startPageByMode()
{
    Wizard w(m_environment.get());
    NewProjectDialog *dialog = w.open(0, false);
    QCOMPARE(dialog->currentPage(), dialog->templatePage());
    QVERIFY(!dialog->backButton()->isEnabled());
    QVERIFY(dialog->isNewSolution());
    QVERIFY(w.row(QStringLiteral("An empty solution.")));
    QVERIFY(w.row(QStringLiteral("demo app")));
    QVERIFY(dialog->searchField()->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("New Project"));

    // A second fixture, so the first dialog stays alive and is not replaced by this one.
    Wizard asking(m_environment.get());
    dialog = asking.open(2);
    QCOMPARE(dialog->currentPage(), dialog->choicePage());
    // Nothing has been chosen on this page yet, so Next is off, and the search field, which serves
    // the template list, is hidden.
    QVERIFY(!dialog->nextButton()->isEnabled());
    QVERIFY(!dialog->searchField()->isVisible());
}

// When the host declines to close the open solution, the wizard must end at once and leave that
// solution open.
void TestNewProjectWizard::newSolutionRefusedEndsRejected()
{
    Wizard w(m_environment.get());
    w.host.refuseClose = true;
    NewProjectDialog *dialog = w.open(2);
    // Looked up by object name, so this string and the name the dialog gives the button must
    // match. The check that follows keeps a null pointer from being clicked.
    auto *button = dialog->findChild<QToolButton *>(QStringLiteral("new-project-new-solution"));
    QVERIFY(button);
    button->click();
    QCOMPARE(w.host.closeRequests, 1);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // The plain rejection: nothing of Cancel's clean-up runs.
    QCOMPARE(w.host.deletes, 0);
    QVERIFY(w.tree.system.solution());
}

// Covers how a proposal is formed, how numbers already taken are passed over, and when the wizard
// stops proposing.
void TestNewProjectWizard::proposedNames()
{
    Wizard w(m_environment.get());
    NewProjectDialog *dialog = w.open(1);
    w.choose(QStringLiteral("demo app"));
    // From "C++ Demo": each plus becomes a p and the space an underscore, giving Cpp_Demo, and
    // then the first free number is added.
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Cpp_Demo_1"));
    w.choose(QStringLiteral("a library"));
    // This template has no default name; the proposal matches its type, Library.
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Library_1"));

    Wizard taken(m_environment.get());
    // Numbers 1 and 2 are in use in the solution, so the proposal has to move on to 3.
    taken.tree.add(taken.tree.solution, QStringLiteral("project"), QStringLiteral("Cpp_Demo_1"));
    taken.tree.add(taken.tree.solution, QStringLiteral("project"), QStringLiteral("Cpp_Demo_2"));
    taken.tree.system.refreshSolution();
    dialog = taken.open(1);
    taken.choose(QStringLiteral("demo app"));
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Cpp_Demo_3"));
    // A name the user typed stays when another template is chosen.
    dialog->nameField()->setFocus();
    // Selecting everything first makes the typed text replace the proposal; otherwise the keys
    // would be added to it.
    dialog->nameField()->selectAll();
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Mine"));
    taken.choose(QStringLiteral("a library"));
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Mine"));
}

// The location is the solution directory plus the project name, and it follows each change of the
// name until the user edits the location itself.
void TestNewProjectWizard::locationFollowsTheName()
{
    Wizard w(m_environment.get());
    NewProjectDialog *dialog = w.open(0, false);
    w.choose(QStringLiteral("demo app"));
    QCOMPARE(dialog->locationField()->fileName(), w.root.path() + QStringLiteral("/Cpp_Demo_1"));
    // Typed without selecting, so the letter is appended: Cpp_Demo_1 becomes Cpp_Demo_1x, and the
    // last part of the path must change with it.
    QTest::keyClicks(dialog->nameField(), QStringLiteral("x"));
    QCOMPARE(dialog->locationField()->fileName(), w.root.path() + QStringLiteral("/Cpp_Demo_1x"));
    QTest::keyClicks(dialog->locationField()->lineEdit(), QStringLiteral("/here"));
    // Kept as the field shows it after the edit. The next key goes to the name field, and the path
    // has to remain exactly this.
    const QString typed = dialog->locationField()->fileName();
    QTest::keyClicks(dialog->nameField(), QStringLiteral("y"));
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Cpp_Demo_1xy"));
    QCOMPARE(dialog->locationField()->fileName(), typed);
}

// An empty solution can be finished straight away, a project template must go on through Next, and
// a group row allows neither.
void TestNewProjectWizard::buttonsByRow()
{
    Wizard w(m_environment.get());
    NewProjectDialog *dialog = w.open(0, false);
    w.choose(QStringLiteral("An empty solution."));
    QVERIFY(dialog->finishButton()->isEnabled());
    QVERIFY(!dialog->nextButton()->isEnabled());
    w.choose(QStringLiteral("demo app"));
    QVERIFY(!dialog->finishButton()->isEnabled());
    QVERIFY(dialog->nextButton()->isEnabled());
    // The parent of a template row is its group row, which stands for no template.
    dialog->templateList()->setCurrentItem(w.row(QStringLiteral("demo app"))->parent());
    QVERIFY(!dialog->finishButton()->isEnabled());
    QVERIFY(!dialog->nextButton()->isEnabled());
}

// Next must refuse a blank name and a name already in the solution, each time with a message, and
// stay on the template page.
void TestNewProjectWizard::nameChecks()
{
    Wizard w(m_environment.get());
    w.tree.add(w.tree.solution, QStringLiteral("project"), QStringLiteral("Taken"));
    w.tree.system.refreshSolution();
    NewProjectDialog *dialog = w.open(1);
    w.choose(QStringLiteral("demo app"));
    dialog->nameField()->setFocus();
    dialog->nameField()->selectAll();
    // The space replaces the selected proposal, which leaves a name of blanks only. That has to be
    // treated like an empty one.
    QTest::keyClick(dialog->nameField(), Qt::Key_Space);
    {
        // Must exist before the click: the message box is modal, so click() returns only when the
        // box has been answered. The braces end this set of keys before the next one is made.
        ModalKeys keys({pressReturn()});
        dialog->nextButton()->click();
        QCOMPARE(keys.answered(), 1);
        QCOMPARE(keys.texts.value(0), QStringLiteral("Please enter a name for the project"));
    }
    QCOMPARE(dialog->currentPage(), dialog->templatePage());
    dialog->nameField()->selectAll();
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Taken"));
    {
        ModalKeys keys({pressReturn()});
        dialog->nextButton()->click();
        QCOMPARE(keys.answered(), 1);
        // The text carries the refused name, so it also shows that the check ran on what was
        // typed.
        QCOMPARE(keys.texts.value(0),
                 QStringLiteral("PLease select another project name as 'Taken' already exists in the solution"));
    }
    QCOMPARE(dialog->currentPage(), dialog->templatePage());
    // The refused name stays in the field for the user to correct, and the solution still holds
    // just the project that was there before: a failed check adds nothing.
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Taken"));
    QCOMPARE(w.projectNames(), QStringList{QStringLiteral("Taken")});
}

// A click on a column header groups the templates by that column; it does not sort by it.
void TestNewProjectWizard::headerClickChangesTheGrouping()
{
    Wizard w(m_environment.get());
    NewProjectDialog *dialog = w.open(1);
    StudioListView *list = dialog->templateList();
    QHeaderView *header = list->header();
    // Header clicks are received by the viewport, not by the header widget. The point lies 5
    // pixels inside the left edge of section 2 and halfway down.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    QCOMPARE(dialog->groupingColumn(), 2);
    // Sorting stays on column 0 with no arrow shown, though column 2 was the one clicked.
    QCOMPARE(list->sortColumn(), 0);
    QVERIFY(!header->isSortIndicatorShown());
    QStringList groups;
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        groups.append(list->topLevelItem(index)->text(0));
    // The templates say only M4 from Chips; the group row is expected to read "Generic M4". On
    // failure the message lists the groups that were found.
    QVERIFY2(groups.contains(QStringLiteral("Generic M4")), qPrintable(groups.join(QLatin1Char(','))));
    // The templates must still be there under the new groups.
    QVERIFY(w.row(QStringLiteral("demo app")));
}

// Next already creates the project, before Finish, so Back has to take it out again or a second
// Next would add another.
void TestNewProjectWizard::nextBackNextReplacesTheProject()
{
    Wizard w(m_environment.get());
    NewProjectDialog *dialog = w.open(1);
    w.choose(QStringLiteral("full options"));
    dialog->nextButton()->click();
    QVERIFY(dialog->currentPage() != dialog->templatePage());
    QCOMPARE(w.projectNames(), QStringList{QStringLiteral("Full_1")});
    ProjectElement *first = dialog->project();
    dialog->backButton()->click();
    QCOMPARE(dialog->currentPage(), dialog->templatePage());
    QVERIFY(!dialog->project());
    QVERIFY(w.projectNames().isEmpty());
    dialog->nextButton()->click();
    // The name is Full_1 again and not Full_2, which shows that the first project was gone when
    // the name was checked the second time.
    QCOMPARE(w.projectNames(), QStringList{QStringLiteral("Full_1")});
    QVERIFY(dialog->project());
    Q_UNUSED(first);
}

// Like the case above, but here Next also creates the solution, so Back must undo both.
void TestNewProjectWizard::backClosesTheNewSolution()
{
    Wizard w(m_environment.get());
    // Closed first, so that any solution found in the system after Next can only be the one the
    // dialog made.
    w.tree.system.closeSolution();
    NewProjectDialog *dialog = w.open(0, false);
    w.choose(QStringLiteral("full options"));
    dialog->nextButton()->click();
    QVERIFY(dialog->solution());
    // The dialog and the system must hold the same solution object, not two with equal contents.
    QCOMPARE(w.tree.system.solution(), dialog->solution());
    dialog->backButton()->click();
    QVERIFY(!dialog->solution());
    QVERIFY(!w.tree.system.solution());
}

void TestNewProjectWizard::optionPagesInOrder()
{
    Wizard w(m_environment.get());
    NewProjectDialog *dialog = w.open(1);
    w.choose(QStringLiteral("full options"));
    dialog->nextButton()->click();
    // The first two are the start pages. The other three come from the template: its choice gives
    // page 2, its files page 3 and its configurations page 4. The indices used below rest on this
    // order.
    QCOMPARE(w.pageTitles(),
             (QStringList{QStringLiteral("Create new project"), QStringLiteral("Select new project template"),
                          QStringLiteral("Choose common project settings"),
                          QStringLiteral("Select files to add to project"),
                          QStringLiteral("Select configurations to add to project")}));
    QCOMPARE(dialog->currentPage(), dialog->page(2));
    // Finish stays off until the last option page is reached, even where the defaults would do.
    QVERIFY(!dialog->finishButton()->isEnabled());
    dialog->nextButton()->click();
    QCOMPARE(dialog->currentPage(), dialog->page(3));
    QVERIFY(!dialog->finishButton()->isEnabled());
    // Files: the two of one folder chain under one folder row, the other at the top.
    const QList<StudioListViewItem *> &rows = dialog->fileRows();
    // In the order of the template: one.c, two.c, then top.c.
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows[0]->parent());
    QCOMPARE(rows[0]->parent(), rows[1]->parent());
    // The two nested folders are folded into a single row whose text joins their names, with a
    // space in front.
    QCOMPARE(rows[0]->parent()->text(0), QStringLiteral(" Source Files / Sub"));
    QVERIFY(!rows[2]->parent());
    QCOMPARE(rows[2]->text(0), QStringLiteral(" top.c"));
    QVERIFY(dialog->importCheckBox());
    QVERIFY(!dialog->importCheckBox()->isChecked());
    dialog->nextButton()->click();
    QCOMPARE(dialog->currentPage(), dialog->page(4));
    QVERIFY(dialog->finishButton()->isEnabled());
    QVERIFY(!dialog->nextButton()->isEnabled());
    // "$(Configuration)" has no row.
    StudioListView *configurations = dialog->configurationList();
    QCOMPARE(configurations->topLevelItemCount(), 2);
    QCOMPARE(configurations->topLevelItem(0)->text(0), QStringLiteral("Debug"));
    // The name is in column 0 as it is and in column 1 with a space in front.
    QCOMPARE(configurations->topLevelItem(1)->text(1), QStringLiteral(" Release"));
}

// What Cancel removes depends on who made the solution: one that was open before keeps all but the
// new project, while one the dialog made goes altogether.
void TestNewProjectWizard::cancelRemovesTheProject()
{
    Wizard w(m_environment.get());
    NewProjectDialog *dialog = w.open(1);
    w.choose(QStringLiteral("demo app"));
    dialog->nextButton()->click();
    QCOMPARE(w.projects(), 1);
    dialog->cancelButton()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(w.projects(), 0);
    // The solution came from outside, so the host must not be asked to delete the project system.
    QCOMPARE(w.host.deletes, 0);

    Wizard fresh(m_environment.get());
    fresh.tree.system.closeSolution();
    dialog = fresh.open(0, false);
    fresh.choose(QStringLiteral("demo app"));
    dialog->nextButton()->click();
    QVERIFY(fresh.tree.system.solution());
    dialog->cancelButton()->click();
    // Here the dialog created the solution, and its removal goes through the host, which closes
    // it.
    QCOMPARE(fresh.host.deletes, 1);
    QVERIFY(!fresh.tree.system.solution());
}

// The link first ends the wizard as rejected, and the package manager is started only afterwards.
void TestNewProjectWizard::packageLinkQueuesTheInstall()
{
    Wizard w(m_environment.get());
    NewProjectDialog *dialog = w.open(1);
    auto *link = dialog->findChild<QLabel *>(QStringLiteral("new-project-package-link"));
    QVERIFY(link);
    // Emitted directly, so the test does not depend on where the link text is laid out in the
    // label.
    Q_EMIT link->linkActivated(QStringLiteral("open-package-manager"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Queued: it runs from the event loop.
    QCOMPARE(w.host.installs, 0);
    // QTRY_COMPARE keeps processing events until the value matches or its time runs out, which
    // lets the queued call arrive.
    QTRY_COMPARE(w.host.installs, 1);
}

// Goes from the search field to Finish mainly by keyboard, then checks the results with programs
// that know nothing of the application's own XML code.
void TestNewProjectWizard::wholeRunWritesTheSolution()
{
    const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
    // An empty path means the program is not available; the test ends before any fixture is built.
    if (xmllint.isEmpty())
        return;
    const QString python = testrequire::requireProgram(QStringLiteral("python3"));
    if (python.isEmpty())
        return;
    Wizard w(m_environment.get());
    w.tree.system.closeSolution();
    NewProjectDialog *dialog = w.open(0, false);
    // Shortcuts act in the active window.
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QWidget *search = dialog->searchField()->lineEdit();
    search->setFocus();
    // The keys go to the line edit inside the search field, because that is the widget that takes
    // text.
    QTest::keyClicks(search, QStringLiteral("FULL"));
    // Down goes to the list: past the group row to the template.
    for (int step = 0; step < 4 && (!dialog->currentEntry()
                                    || dialog->currentEntry()->description() != QLatin1String("full options"));
         ++step)
        QTest::keyClick(search, Qt::Key_Down);
    // The loop stops at the wanted template or after four Down keys. If it never got there, these
    // checks fail and nothing hangs. A group row has no entry, hence the null check ahead of the
    // description.
    QVERIFY(dialog->currentEntry());
    QCOMPARE(dialog->currentEntry()->description(), QStringLiteral("full options"));
    dialog->nameField()->setFocus();
    dialog->nameField()->selectAll();
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Run"));
    const QString location = w.root.path() + QStringLiteral("/Run");
    QCOMPARE(dialog->locationField()->fileName(), location);
    // Alt+Right acts as Next. It is sent to whichever widget has the focus at that moment, since
    // the focus can move when the page changes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(dialog->currentPage(), dialog->page(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
    // The second file unticked.
    dialog->fileRows()[1]->setChecked(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(dialog->currentPage(), dialog->page(4));
    // Release unticked.
    static_cast<StudioListViewItem *>(dialog->configurationList()->topLevelItem(1))->setChecked(false);
    dialog->finishButton()->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    const QString solutionFile = location + QStringLiteral("/Run.kwp");
    QVERIFY2(QFileInfo(solutionFile).isFile(), qPrintable(solutionFile));
    QProcess lint;
    // With --noout xmllint prints no document, and its exit code tells whether the file is
    // well-formed.
    lint.start(xmllint, {QStringLiteral("--noout"), solutionFile});
    QVERIFY(lint.waitForFinished(30000));
    QCOMPARE(lint.exitCode(), 0);
    QProcess read;
    // Prints three lines: the project's name, its file names sorted, and the solution's
    // configurations. iter() searches all levels, so one.c is found inside its folders, while
    // findall() takes only direct children of the root.
    read.start(python, {QStringLiteral("-c"),
                        QStringLiteral("import sys, xml.etree.ElementTree as t\n"
                                       "r = t.parse(sys.argv[1]).getroot()\n"
                                       "p = r.find('project')\n"
                                       "print(p.get('Name'))\n"
                                       "print(','.join(sorted(f.get('file_name') for f in p.iter('file'))))\n"
                                       "print(','.join(c.get('Name') for c in r.findall('configuration')))\n"),
                        solutionFile});
    QVERIFY(read.waitForFinished(30000));
    QCOMPARE(read.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(read.readAllStandardOutput()).split(QLatin1Char('\n'));
    // value() gives an empty string for a line that is not there, so short output fails the
    // comparison and does not stop the program.
    QCOMPARE(lines.value(0), QStringLiteral("Run"));
    // two.c was unticked; one.c comes from the folder chain and top.c from the project itself.
    QCOMPARE(lines.value(1), QStringLiteral("one.c,top.c"));
    QVERIFY2(lines.value(2).split(QLatin1Char(',')).contains(QStringLiteral("Debug")), qPrintable(lines.value(2)));
    // The ticks decide what is created on disk as well as what is listed in the solution file.
    QVERIFY(QFileInfo(location + QStringLiteral("/one.c")).isFile());
    QVERIFY(!QFileInfo::exists(location + QStringLiteral("/two.c")));
    const QList<Bookmark> recorded = w.host.history.items({}, 10);
    QCOMPARE(recorded.size(), 1);
    // Both sides are turned into absolute paths, so only the file matters and not how its path is
    // written.
    QCOMPARE(QFileInfo(recorded[0].url()).absoluteFilePath(), QFileInfo(solutionFile).absoluteFilePath());
}

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// meta-object to be compiled.
TESSARY_GUI_TEST_MAIN(TestNewProjectWizard)
#include "tst_newprojectwizard.moc"
