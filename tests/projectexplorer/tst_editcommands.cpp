// The Project window's edit commands: undo and redo of removals, additions
// and renames, copy and paste with the paste names and re-based files,
// removing projects (and the active project after it), property rows and
// configuration nodes, the confirmations answered by keys, and the cleans
// a removal or a paste asks for.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "project/projectpropertyvalue.h"
#include "project/propertyvaluegroup.h"

#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

// Follows the sibling chain from the first child, so the names come in the order the tree holds
// them. Comparing two such lists checks the position of a child as well as its presence, which the
// undo and paste tests depend on.
QStringList childNames(const ProjectElement *element)
{
    QStringList names;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        names.append(child->displayName());
    return names;
}

// Collects the element names of the rows directly below a row. The cast and the element check pass
// over rows that stand for no element, such as property or configuration nodes.
QStringList rowNames(const QTreeWidgetItem *row)
{
    QStringList names;
    for (int i = 0; i < row->childCount(); ++i) {
        if (const auto *item = dynamic_cast<const ProjectItem *>(row->child(i)); item && item->element())
            names.append(item->element()->displayName());
    }
    // Sorting drops the order in which the view shows the rows, so this list proves presence only.
    // Expected lists must be written in sorted order, as "a.c", "b.c", "c.c" are here; the tree
    // order is checked through childNames().
    names.sort();
    return names;
}

// The element is added without a display name and gets only a file name. Tests then find it under
// that file name, as with "inside.c" in pasteNames(), unless they set a display name themselves.
ProjectElement *addFile(SolutionTree &tree, ProjectElement *parent, const QString &fileName)
{
    ProjectElement *file = tree.add(parent, QStringLiteral("file"));
    file->setFileName(fileName);
    return file;
}

} // namespace

// The tests share one set of environment settings, while each test function builds its own tree
// and window in a local WindowFixture. A test may change settings freely as long as init()
// restores them; a newly used setting has to be added there as well.
class TestEditCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first init(), which already dereferences the
    // environment.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init();
    void removeFileUndoRedo_data();
    void removeFileUndoRedo();
    void renameUndoRedoToggles();
    void twoCopiesKeepTheSecond();
    void pasteNames_data();
    void pasteNames();
    void pastedFileKeepsItsNameAndIsRebased();
    void removingProjectsMovesTheActiveProject();
    void undoingAProjectRemovalLeavesTheActiveProject();
    void confirmations_data();
    void confirmations();
    void lastPropertyTakesItsNodes();
    void configurationNodeQuestionSkippedWhenOff();
    void emptyStacksChangeNothing();
    void cleansOfRemovalAndPaste_data();
    void cleansOfRemovalAndPaste();
    void subtreeAndProjectOf();
    void groupPropertyRevertsItsEntry();

private:
    // The setting's key has no "Environment/" family in front.
    void confirmConfigurationDelete(bool on)
    {
        m_environment->settings()->setting(QStringLiteral("Project Explorer/Confirm Configuration Folder Delete"))->setValue(on);
    }
    // Lives for the whole run. The window fixtures receive it as a plain pointer, so it has to
    // outlive every one of them; being local to the test functions, they are gone before this
    // member is.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// Runs before every test function and again before every data row. It sets back the three settings
// that tests here change: the properties display (set to 2 by two tests), the configuration
// question (switched off by one) and the unity build flag (switched by the cleans rows). Without
// it the result of a test would depend on which test ran before.
void TestEditCommands::init()
{
    m_environment->setNumber(QStringLiteral("Properties Display"), 0);
    confirmConfigurationDelete(true);
    m_environment->setFlag(QStringLiteral("Environment/Build/Disable Unity Build"), false);
}

// One row for each position a child can have. The middle row matters most: an undo that merely
// appended or prepended the file would pass for one of the ends but never for "b.c".
void TestEditCommands::removeFileUndoRedo_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("first") << "a.c" << QStringList{"b.c", "c.c"};
    QTest::newRow("middle") << "b.c" << QStringList{"a.c", "c.c"};
    QTest::newRow("last") << "c.c" << QStringList{"a.c", "b.c"};
}

// Undo puts a removed file back where it stood among the folder's
// children (the order the solution file keeps and the link follows);
// redo takes it out again, and undo once more puts it back there.
void TestEditCommands::removeFileUndoRedo()
{
    QFETCH(QString, removed);
    QFETCH(QStringList, left);
    const QStringList all{"a.c", "b.c", "c.c"};
    // The tests keep to one order: make() creates the window, the tree is then filled, and build()
    // comes last. Rows are looked up with itemOf() only after build().
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
    ProjectElement *file = nullptr;
    for (const QString &name : all) {
        ProjectElement *added = addFile(f.tree, folder, name);
        // Remembers the element to be removed while the loop still adds the others: the pointer
        // changes only when the name matches, so it ends on that file whatever its position.
        file = name == removed ? added : file;
    }
    f.build();
    ProjectItem *folderRow = window->itemOf(folder);
    ProjectItem *row = window->itemOf(file);
    window->listView()->setCurrentItem(row);
    // The argument chooses the stack: false reads the undo step, true the redo step. An empty
    // stack gives an empty text, which is what is expected before anything was removed.
    QCOMPARE(window->undoStepText(false), QString());
    // No key answers are prepared here, because removing a single file is expected to ask nothing.
    window->del();
    QCOMPARE(childNames(folder), left);
    QCOMPARE(rowNames(folderRow), left);
    QCOMPARE(window->state().undoStack.size(), 1);
    // The removed row is not destroyed but kept in deletedItems. Undo relies on that: the checks
    // after it want this same row object back under the folder, still tied to the same element,
    // not a newly made one.
    QVERIFY(window->state().deletedItems.contains(row));
    QVERIFY(window->canUndo());
    QCOMPARE(window->undoStepText(false), QStringLiteral("Remove '%1'").arg(removed));
    QCOMPARE(window->undoStepText(true), QString());

    // Undo moves the step from one stack to the other: the undo stack goes from 1 to 0 and the
    // redo stack from 0 to 1. The step's text moves along with it.
    window->undo();
    QCOMPARE(childNames(folder), all);
    QCOMPARE(row->parent(), folderRow);
    QCOMPARE(row->element(), file);
    QVERIFY(!window->state().deletedItems.contains(row));
    QCOMPARE(window->state().undoStack.size(), 0);
    QCOMPARE(window->state().redoStack.size(), 1);
    QCOMPARE(window->undoStepText(false), QString());
    QCOMPARE(window->undoStepText(true), QStringLiteral("Remove '%1'").arg(removed));

    window->redo();
    QCOMPARE(childNames(folder), left);
    QCOMPARE(rowNames(folderRow), left);
    QVERIFY(window->state().deletedItems.contains(row));
    QCOMPARE(window->state().undoStack.size(), 1);
    QCOMPARE(window->state().redoStack.size(), 0);
    // The second undo shows that redo recorded the position afresh. A redo that removed the file
    // but lost its place would pass the checks above and fail here.
    window->undo();
    QCOMPARE(childNames(folder), all);
    QCOMPARE(rowNames(folderRow), all);
}

// A rename record holds the name to change to, and applying it swaps that name with the element's.
// Here the element is "New" and the record "Old": undo makes the element "Old" and leaves "New" in
// the redo record, redo swaps them back, and so on without end.
void TestEditCommands::renameUndoRedoToggles()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("New"));
    f.build();
    ProjectItem *row = window->itemOf(folder);
    // The record is appended by hand, as if the folder had just been renamed from "Old" to "New".
    // This keeps the test independent of how the user edits a name.
    window->state().undoStack.append({row, nullptr, QStringLiteral("Old"), UndoRecord::ItemRenamed});
    window->undo();
    QCOMPARE(folder->displayName(), QStringLiteral("Old"));
    // Element and row text are separate, so both are checked; changing only the element would
    // leave the old name on screen.
    QCOMPARE(row->text(0), QStringLiteral("Old"));
    QCOMPARE(window->state().redoStack.last().name, QStringLiteral("New"));
    window->redo();
    QCOMPARE(folder->displayName(), QStringLiteral("New"));
    QCOMPARE(window->state().undoStack.last().name, QStringLiteral("Old"));
    window->undo();
    QCOMPARE(folder->displayName(), QStringLiteral("Old"));
}

// The clipboard holds one element at a time, and a later copy replaces the earlier one.
void TestEditCommands::twoCopiesKeepTheSecond()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *first = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("First"));
    ProjectElement *second = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("Second"));
    f.build();
    window->listView()->setCurrentItem(window->itemOf(first));
    window->copy();
    QVERIFY(window->state().clipboardElement);
    // The clipboard must hold a copy of its own. If it pointed at the tree's element, later
    // changes to that element would change what gets pasted.
    QVERIFY(window->state().clipboardElement.get() != first);
    window->listView()->setCurrentItem(window->itemOf(second));
    window->copy();
    QCOMPARE(window->state().clipboardElement->displayName(), QStringLiteral("Second"));
    QVERIFY(window->canPaste());
    // Nothing for a row without element.
    auto *node = new ProjectItem(window->itemOf(project), nullptr, QStringLiteral("Common"), ProjectItem::ConfigurationNode);
    // This node was made with a null element. Copying it must neither fail nor empty the
    // clipboard, so "Second" from the previous copy is still there.
    window->listView()->setCurrentItem(node);
    window->copy();
    QCOMPARE(window->state().clipboardElement->displayName(), QStringLiteral("Second"));
}

// The rows give the naming rule step by step: a free name stays, the first clash gives "Copy of
// Src", and further clashes count from 2, as in "Copy (2) Src". In the last row three names are
// taken, so the count reaches 3.
void TestEditCommands::pasteNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("free name kept") << QStringList{"Other"} << "Src";
    QTest::newRow("copy of") << QStringList{"Src"} << "Copy of Src";
    QTest::newRow("copy 2") << QStringList{"Src", "Copy of Src"} << "Copy (2) Src";
    QTest::newRow("copy 3") << QStringList{"Src", "Copy of Src", "Copy (2) Src"} << "Copy (3) Src";
}

void TestEditCommands::pasteNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, pasted);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *source = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("Source"));
    ProjectElement *src = f.tree.add(source, QStringLiteral("folder"), QStringLiteral("Src"));
    // A child inside the copied folder, so that the test can tell a deep copy from one that takes
    // the folder alone.
    addFile(f.tree, src, QStringLiteral("inside.c"));
    ProjectElement *target = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("Target"));
    for (const QString &name : existing)
        f.tree.add(target, QStringLiteral("folder"), name);
    f.build();
    window->listView()->setCurrentItem(window->itemOf(src));
    window->copy();
    // The current row decides where the paste goes. With the target project current, the copy
    // becomes a direct child of that project.
    window->listView()->setCurrentItem(window->itemOf(target));
    window->paste();
    // The list is compared in tree order, so this also requires the pasted folder to come last,
    // after the existing ones.
    QCOMPARE(childNames(target), existing + QStringList{pasted});
    // Steps to the last child, which is the pasted one. The loop reads the first child without a
    // null check; that holds because the comparison above has already required at least two
    // children.
    ProjectElement *copy = target->firstChildElement();
    while (copy->nextSiblingElement())
        copy = copy->nextSiblingElement();
    QCOMPARE(childNames(copy), QStringList{"inside.c"});
    QVERIFY(window->itemOf(copy));
    QCOMPARE(window->itemOf(copy)->parent(), window->itemOf(target));
    QCOMPARE(window->state().undoStack.last().kind, UndoRecord::ItemAdded);
    QCOMPARE(window->state().undoStack.last().item, window->itemOf(copy));
    // The clipboard keeps its copy: a second paste names the next copy.
    QCOMPARE(window->state().clipboardElement->displayName(), QStringLiteral("Src"));
    // An ItemAdded record is undone by taking the item out again, which must leave the names that
    // were there before, in their old order.
    window->undo();
    QCOMPARE(childNames(target), existing);
}

// File names are relative to the project directory. "src/a.c" in directory "one" is the file
// one/src/a.c; seen from directory "two" that is "../one/src/a.c". A paste that kept the text
// unchanged would point at two/src/a.c instead.
void TestEditCommands::pastedFileKeepsItsNameAndIsRebased()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *one = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("One"));
    f.tree.set(one, QStringLiteral("Common"), QStringLiteral("project_directory"), QStringLiteral("one"));
    ProjectElement *file = addFile(f.tree, one, QStringLiteral("src/a.c"));
    // The display name differs from the file name, so the test sees whether the paste carries it
    // over or falls back to the file name.
    file->setDisplayName(QStringLiteral("Main file"));
    ProjectElement *two = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("Two"));
    f.tree.set(two, QStringLiteral("Common"), QStringLiteral("project_directory"), QStringLiteral("two"));
    // The target folder deliberately bears the file's display name. Only the names inside the
    // folder count for a clash, and there the name is free, so no "Copy of" may appear.
    ProjectElement *folder = f.tree.add(two, QStringLiteral("folder"), QStringLiteral("Main file"));
    ProjectElement *sibling = addFile(f.tree, folder, QStringLiteral("b.c"));
    f.build();
    window->listView()->setCurrentItem(window->itemOf(file));
    window->copy();
    // Pasting onto a file adds to the file's folder.
    window->listView()->setCurrentItem(window->itemOf(sibling));
    window->paste();
    QCOMPARE(folder->childCount(), 2);
    // The paste appends, so the new file directly follows "b.c". The count of 2 checked before
    // guarantees that this pointer is not null.
    ProjectElement *pasted = sibling->nextSiblingElement();
    QCOMPARE(pasted->displayName(), QStringLiteral("Main file"));
    QCOMPARE(pasted->fileName(), QStringLiteral("../one/src/a.c"));
}

// Removing the active project hands that role to the remaining one, and removing the last project
// leaves none. The window must not keep pointing at a row that has left the tree.
void TestEditCommands::removingProjectsMovesTheActiveProject()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *p1 = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P1"));
    ProjectElement *p2 = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P2"));
    f.build();
    window->setActiveProjectItem(window->itemOf(p1));
    window->listView()->setCurrentItem(window->itemOf(p1));
    {
        // The answer has to be prepared before del(), because the question is modal and the call
        // returns only once it is answered. The block limits the prepared key to this one removal.
        ModalKeys keys({ModalKeys::key(Qt::Key_Y)});
        window->del();
        QCOMPARE(keys.answered(), 1);
        // P1 has no children, so the question names the project alone. The wording with "and all
        // its contents" is covered by the confirmations rows.
        QCOMPARE(keys.texts.value(0), QStringLiteral("Are you sure you want to remove the project 'P1'?"));
    }
    QCOMPARE(window->activeProjectItem(), window->itemOf(p2));
    QCOMPARE(childNames(f.tree.solution), QStringList{"P2"});
    window->listView()->setCurrentItem(window->itemOf(p2));
    {
        ModalKeys keys({ModalKeys::key(Qt::Key_Y)});
        // remove() is used here instead of del() to show that it asks the same kind of question.
        window->remove();
        QCOMPARE(keys.answered(), 1);
    }
    QCOMPARE(window->activeProjectItem(), nullptr);
    QVERIFY(childNames(f.tree.solution).isEmpty());
    // A lower bound of one refresh for each removal; other steps may refresh as well, so an exact
    // count would tie the test to unrelated work.
    QVERIFY(f.host.stateRefreshes >= 2);
}

// Undo restores the project and its place in front of P2, but not its role as active project,
// which stays with P2.
void TestEditCommands::undoingAProjectRemovalLeavesTheActiveProject()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *p1 = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P1"));
    ProjectElement *p2 = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P2"));
    f.build();
    window->setActiveProjectItem(window->itemOf(p1));
    // removeItem() is called directly and no answer is prepared: the question belongs to del() and
    // remove(), not to this call.
    window->removeItem(window->itemOf(p1));
    QCOMPARE(window->activeProjectItem(), window->itemOf(p2));
    window->undo();
    QCOMPARE(childNames(f.tree.solution), (QStringList{"P1", "P2"}));
    QCOMPARE(window->activeProjectItem(), window->itemOf(p2));
}

// A key of 0 means that no question is expected, and then the text stays empty. The Return row
// presses the default button, which has to be No, so that a hasty key press removes nothing.
void TestEditCommands::confirmations_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("children");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("removed");
    const QString ask = QStringLiteral("Are you sure you want to remove ");
    QTest::newRow("project, Return answers No") << "project" << false << int(Qt::Key_Return)
                                                 << ask + "the project 'X'?" << false;
    QTest::newRow("project with children, Y") << "project" << true << int(Qt::Key_Y)
                                               << ask + "the project 'X' and all its contents?" << true;
    QTest::newRow("folder with children, Escape") << "folder" << true << int(Qt::Key_Escape)
                                                   << ask + "the folder 'X' and all its contents?" << false;
    QTest::newRow("folder with children, Y") << "folder" << true << int(Qt::Key_Y)
                                              << ask + "the folder 'X' and all its contents?" << true;
    QTest::newRow("empty folder, no question") << "folder" << false << 0 << QString() << true;
}

void TestEditCommands::confirmations()
{
    QFETCH(QString, kind);
    QFETCH(bool, children);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, removed);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *holder = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("Holder"));
    // A project goes directly below the solution, a folder below "Holder", so that the folder
    // belongs to a project as it would in use.
    ProjectElement *element = f.tree.add(kind == QLatin1String("project") ? f.tree.solution : holder, kind,
                                         QStringLiteral("X"));
    if (children)
        addFile(f.tree, element, QStringLiteral("x.c"));
    f.build();
    window->listView()->setCurrentItem(window->itemOf(element));
    QList<ModalKeys::Answer> answers;
    if (key)
        answers.append(ModalKeys::key(Qt::Key(key)));
    ModalKeys keys(answers);
    window->del();
    // Counting the answers catches both errors: a missing question gives 0 where 1 is expected,
    // and an empty folder that asks gives something other than 0.
    QCOMPARE(keys.answered(), key ? 1 : 0);
    // When no question came up, value(0) on the empty list yields an empty string instead of
    // failing, which matches the empty text of that row.
    QCOMPARE(keys.texts.value(0), text);
    if (key)
        QCOMPARE(keys.titles.value(0), QStringLiteral("Confirm removal"));
    // A removed element has no parent. It is still read here after its removal, which works
    // because removal detaches it and keeps it for undo.
    QCOMPARE(element->parentElement() == nullptr, removed);
    QCOMPARE(window->state().undoStack.size(), removed ? 1 : 0);
}

namespace {

// A project with two settings in "Debug", shown by the window's own
// property rows under "Project Properties" and a "Debug" node.
ProjectItem *debugNode(WindowFixture &f, ProjectElement *project)
{
    f.tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    f.tree.set(project, QStringLiteral("Debug"), QStringLiteral("project_can_build_in_parallel"), QStringLiteral("No"));
    f.build();
    ProjectItem *row = f.window->itemOf(project);
    // The property rows are made by the window's own refresh, so the tests work on the same nodes
    // a user would see. Either lookup may fail; the caller gets null then and has to check it.
    f.window->refreshProperties(row);
    ProjectItem *properties = findChildByText(row, QStringLiteral("Project Properties"));
    return properties ? findChildByText(properties, QStringLiteral("Debug")) : nullptr;
}

// Two outcomes count as gone: the whole configuration element has disappeared, or it remains
// without either setting. One setting left behind is enough to make this false.
bool debugSettingsGone(ProjectElement *project)
{
    const ProjectElement *debug = project->configuration(QStringLiteral("Debug"));
    return !debug
           || (!debug->hasAttribute(QStringLiteral("build_exclude_from_build"))
               && !debug->hasAttribute(QStringLiteral("project_can_build_in_parallel")));
}

} // namespace

void TestEditCommands::lastPropertyTakesItsNodes()
{
    // Set before the window is made, as in the next test; both need the property nodes that
    // debugNode() looks for.
    m_environment->setNumber(QStringLiteral("Properties Display"), 2);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectItem *node = debugNode(f, project);
    QVERIFY(node);
    QCOMPARE(node->childCount(), 2);
    ProjectItem *projectRow = window->itemOf(project);
    {
        // "&No" first: nothing changes.
        ModalKeys keys({ModalKeys::key(Qt::Key_N)});
        // A null row must be ignored. Neither the answer count of 1 nor the two remaining rows
        // below may be affected by this call.
        window->removeProperty(nullptr);
        window->listView()->setCurrentItem(node);
        window->del();
        QCOMPARE(keys.answered(), 1);
        QCOMPARE(node->childCount(), 2);
        QVERIFY(!debugSettingsGone(project));
    }
    {
        ModalKeys keys({ModalKeys::key(Qt::Key_Y)});
        // The node is still the current row from the block above, since answering No left
        // everything in place. That is why it is not selected again.
        window->del();
        QCOMPARE(keys.answered(), 1);
        QCOMPARE(keys.titles.value(0), QStringLiteral("Confirm multiple property removal"));
        QCOMPARE(keys.texts.value(0),
                 QStringLiteral("Are you sure you wish to remove all properties set in configuration 'Debug'?"));
    }
    // The node and the properties node went with the last property.
    QVERIFY(!findChildByText(projectRow, QStringLiteral("Project Properties")));
    QVERIFY(debugSettingsGone(project));
    // Property removals are not recorded.
    QVERIFY(window->state().undoStack.isEmpty());
}

void TestEditCommands::configurationNodeQuestionSkippedWhenOff()
{
    m_environment->setNumber(QStringLiteral("Properties Display"), 2);
    confirmConfigurationDelete(false);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectItem *node = debugNode(f, project);
    QVERIFY(node);
    window->listView()->setCurrentItem(node);
    // An empty answer list means that no question may appear; one that does is counted as
    // unexpected. The settings must be gone all the same, so switching the question off skips only
    // the question, not the removal.
    ModalKeys keys({});
    window->del();
    QCOMPARE(keys.unexpected(), 0);
    QVERIFY(debugSettingsGone(project));
    QVERIFY(!findChildByText(window->itemOf(project), QStringLiteral("Project Properties")));
}

void TestEditCommands::emptyStacksChangeNothing()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    f.build();
    // With P as the current row, a refresh would point the tools at P. The host's target is then
    // set to the solution by hand, as a marker that a refresh would overwrite.
    window->listView()->setCurrentItem(window->itemOf(project));
    // A refresh would set the tools' target again.
    f.host.toolsElement = f.tree.solution;
    window->undo();
    window->redo();
    // The marker is intact, so neither undo() nor redo() refreshed anything on empty stacks.
    QCOMPARE(f.host.toolsElement, f.tree.solution);
    QVERIFY(!window->canUndo());
    QVERIFY(!window->canRedo());
}

// An entry is an element's name and the number passed with its clean. Removing the file asks for a
// clean of the project only; pasting asks for the file first and then the project. With unity
// builds off the numbers are 1024 higher: 23 becomes 1047 and 7 becomes 1031.
void TestEditCommands::cleansOfRemovalAndPaste_data()
{
    QTest::addColumn<bool>("noUnity");
    QTest::addColumn<QStringList>("removal");
    QTest::addColumn<QStringList>("paste");
    QTest::newRow("unity builds") << false << QStringList{"P 23"} << QStringList{"a.c 7", "P 23"};
    QTest::newRow("unity builds off") << true << QStringList{"P 1047"} << QStringList{"a.c 1031", "P 1047"};
}

void TestEditCommands::cleansOfRemovalAndPaste()
{
    QFETCH(bool, noUnity);
    QFETCH(QStringList, removal);
    QFETCH(QStringList, paste);
    m_environment->setFlag(QStringLiteral("Environment/Build/Disable Unity Build"), noUnity);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
    ProjectElement *file = addFile(f.tree, folder, QStringLiteral("a.c"));
    f.build();
    window->listView()->setCurrentItem(window->itemOf(file));
    // Cutting has to do both halves: put the file on the clipboard and remove it, with the clean
    // that a removal asks for.
    window->cut();
    QCOMPARE(f.host.cleans, removal);
    QVERIFY(window->state().clipboardElement);
    // Emptied so that the next comparison sees only what the paste asks for.
    f.host.cleans.clear();
    window->listView()->setCurrentItem(window->itemOf(folder));
    window->paste();
    QCOMPARE(f.host.cleans, paste);
    // The cut freed the name, so the file comes back as "a.c" and not as "Copy of a.c".
    QCOMPARE(childNames(folder), QStringList{"a.c"});
}

// isInSubtree() takes the root of the subtree first and the row to look for second. A row counts
// as part of its own subtree, and the relation does not hold the other way round.
void TestEditCommands::subtreeAndProjectOf()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
    ProjectElement *file = addFile(f.tree, folder, QStringLiteral("a.c"));
    f.build();
    QVERIFY(ProjectWindow::isInSubtree(window->itemOf(project), window->itemOf(file)));
    QVERIFY(ProjectWindow::isInSubtree(window->itemOf(file), window->itemOf(file)));
    QVERIFY(!ProjectWindow::isInSubtree(window->itemOf(file), window->itemOf(project)));
    QCOMPARE(ProjectWindow::projectItemOf(window->itemOf(file)), window->itemOf(project));
    // Outside any project the walk answers the top row.
    QCOMPARE(ProjectWindow::projectItemOf(window->itemOf(f.tree.solution)), window->itemOf(f.tree.solution));
}

// Removing a group property also takes back what its chosen entry set. "board" is "nucleo" in
// Debug, so that entry's properties are cleared: the one without configuration in Debug, the one
// naming "Release" there. The unknown name has to be passed over, and "kept", which the entry does
// not mention, must survive.
void TestEditCommands::groupPropertyRevertsItsEntry()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // A group "board" whose default entry sets two known properties (one
    // in "Release") and one the project system does not know.
    XMLElement group("group");
    group.setAttribute("name", "board");
    group.setAttribute("default", "nucleo");
    auto entry = std::make_unique<XMLElement>("groupEntry");
    entry->setAttribute("name", "nucleo");
    // An empty second string means that the property gets no configuration attribute at all, and
    // so applies in the configuration of the group value itself.
    for (const auto &[name, configuration] :
         {std::pair<QByteArray, QByteArray>{"build_exclude_from_build", ""}, {"no_such_property", ""},
          {"project_can_build_in_parallel", "Release"}}) {
        auto property = std::make_unique<XMLElement>("property");
        property->setAttribute("name", name);
        if (!configuration.isEmpty())
            property->setAttribute("configuration", configuration);
        // Ownership passes to the entry, and below that to the group. The group is a local
        // declared before the definition that points at it, so it lives longer.
        entry->appendChild(std::move(property));
    }
    group.appendChild(std::move(entry));
    PropertyValueGroupClass definition(&group, false);
    f.tree.set(project, QStringLiteral("Debug"), QStringLiteral("board"), QStringLiteral("nucleo"));
    f.tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    // Besides showing that unrelated settings stay, this attribute gives the Debug configuration
    // something to hold, so that it still exists for the checks below.
    f.tree.set(project, QStringLiteral("Debug"), QStringLiteral("kept"), QStringLiteral("1"));
    f.tree.set(project, QStringLiteral("Release"), QStringLiteral("project_can_build_in_parallel"), QStringLiteral("No"));
    PropertyValueGroupValue value(&f.tree.system, &definition, project, QStringLiteral("Debug"));
    window->removeGroupProperty(&value);
    const ProjectElement *debug = project->configuration(QStringLiteral("Debug"));
    QVERIFY(debug);
    QVERIFY(!debug->hasAttribute(QStringLiteral("board")));
    QVERIFY(!debug->hasAttribute(QStringLiteral("build_exclude_from_build")));
    QCOMPARE(debug->attribute(QStringLiteral("kept")), QStringLiteral("1"));
    const ProjectElement *release = project->configuration(QStringLiteral("Release"));
    // As in debugSettingsGone(), the configuration may have vanished with its last setting or stay
    // without it; both are right.
    QVERIFY(!release || !release->hasAttribute(QStringLiteral("project_can_build_in_parallel")));
}

TESSARY_GUI_TEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
