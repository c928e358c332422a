// Building the Project window's tree from the solution model: progress
// while a corpus project is prepared, the elements that get no row, the
// output and dependency rows of gcc-compiled object files, property rows
// by configuration, and the current row's pending work done at once.

#include "tests/guitest.h"
#include "tests/projectexplorer/projectwindowfixture.h"
#include "tests/testrequire.h"

#include "project/buildrefreshhost.h"
#include "projectexplorer/tree/projectlistview.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "project/projectloadprogress.h"

#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;

namespace {

// Keeps each begin text and a plain "end" for each end in one list, so a test can compare the
// nesting of the steps as well as their names. For two steps inside a third it reads: outer,
// first, end, second, end, end.
class RecordingProgress : public ProjectLoadProgressInterface
{
public:
    QStringList steps;
    // One (done, total) pair per setProgress call, in call order. They are kept apart from the
    // steps, so the two lists can be compared on their own.
    QList<QPair<int, int>> counts;
    // Begins not yet closed by an end. It is what depth() answers, and it is back at 0 once each
    // begin has had its end.
    int open = 0;
    void begin(const QString &text, int) override
    {
        steps.append(text);
        ++open;
    }
    void end() override
    {
        steps.append(QStringLiteral("end"));
        --open;
    }
    // Messages are dropped here and messages() answers an empty list, so steps holds nothing but
    // begins and ends.
    void message(const QString &) override {}
    int depth() const override { return open; }
    void setProgress(int done, int total) override { counts.append({done, total}); }
    // Does nothing on purpose for a recorder: a build that calls it does not enter the event loop
    // through it, so queued events cannot run between two recorded steps.
    void processEvents() override {}
    QStringList messages() const override { return {}; }
};

// Object files and dependency lists by element, as a build would leave them.
class OutputProjectSystem : public TestProjectSystem
{
public:
    using TestProjectSystem::TestProjectSystem;
    // Keyed by the element's address. Having a key is what counts as having output files, and the
    // value is the path handed out. The path is not looked up on disk here, so an entry can
    // outlive its file.
    QHash<const ProjectElement *, QString> objects;
    // An element with an entry here is a build item, even if its list is empty. Lists are handed
    // out as inserted, with their order and duplicates.
    QHash<const ProjectElement *, QStringList> dependencies;

    // The configuration is ignored in all of these overrides, so an element has the same outputs
    // whichever one is asked for. An element without an entry gives a null string.
    QString outputFilePath(ProjectElement *element, const QString &, int) override { return objects.value(element); }
    bool hasOutputFiles(ProjectElement *element, const QString &) override { return objects.contains(element); }
    void outputFilePaths(ProjectElement *element, const QString &, QStringList &paths) override
    {
        // Without this test value() would give a null string for an unknown element, and that
        // would be appended as a path.
        if (objects.contains(element))
            paths.append(objects.value(element));
    }
    bool isBuildItem(ProjectElement *element, const QString &) override { return dependencies.contains(element); }
    void dependencyFiles(ProjectElement *element, const QString &, int, int, int, QStringList &files,
                         Builder *) override
    {
        // Appends to the caller's list instead of replacing it. An element without an entry adds
        // nothing, because value() then gives an empty list.
        files += dependencies.value(element);
    }
};

// Reads column 0 of the direct children in their shown order. Deeper rows are left out, so a row
// that ends up one level too deep is missing from the result. The row must not be null.
QStringList texts(const QTreeWidgetItem *row)
{
    QStringList result;
    for (int i = 0; i < row->childCount(); ++i)
        result.append(row->child(i)->text(0));
    return result;
}

// The whole tree, one "depth:text" entry per row in the order shown.
QStringList outline(const QTreeWidget *view)
{
    QStringList result;
    // Without flags the iterator visits collapsed and hidden rows too, so the outline does not
    // depend on what is open. Its constructor wants a non-const view, hence the cast; nothing is
    // changed through it.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(view)); *it; ++it) {
        int depth = 0;
        // A top-level row has no parent and gets depth 0. The solution is such a row, so projects
        // get 1 and their direct content 2, the same depths that fillTree's entries use.
        for (const QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        result.append(QString::number(depth) + QLatin1Char(':') + (*it)->text(0));
    }
    return result;
}

// Fills the tree from "depth kind name" entries: each element goes under
// the last one entered one level up (the solution is depth 0); a "hidden"
// folder is a folder hidden from the tree.
void fillTree(SolutionTree &tree, const QStringList &entries)
{
    // Entry i is the last element entered at depth i, which makes the list the path from the
    // solution to the latest element.
    QList<ProjectElement *> parents{tree.solution};
    for (const QString &entry : entries) {
        // Split at each space, so a name cannot hold one, and an entry needs all three parts.
        const QStringList parts = entry.split(QLatin1Char(' '));
        const int depth = parts.at(0).toInt();
        // Cuts the path back to the new element's parent. After "4 file z.c" it holds the
        // solution, A, inner, deep and z.c; "4 folder deeper" resizes it to 4, which leaves deep
        // last. A depth must be at least 1 and at most one more than the entry before it: 0 would
        // leave no parent, and a larger step would fill the gap with null pointers.
        parents.resize(depth);
        const bool hidden = parts.at(1) == QLatin1String("hidden");
        ProjectElement *element = tree.add(parents.last(), hidden ? QStringLiteral("folder") : parts.at(1), parts.at(2));
        // The kind "hidden" exists only in these entries. The element itself is an ordinary folder
        // that carries the attribute.
        if (hidden)
            element->setAttribute(QStringLiteral("hidden"), QStringLiteral("Yes"));
        if (parts.at(1) == QLatin1String("file"))
            element->setFileName(QStringLiteral("src/") + parts.at(2));
        // Files are appended as well, although nothing is entered below them. The next entry's
        // resize drops them again, as its depth is no greater than theirs.
        parents.append(element);
    }
}

// Counts the file elements below root that already have a row. It asks madeItemOf and not itemOf,
// because itemOf makes the rows that are still waiting, and the counting would then change what it
// counts.
int madeFileRows(ProjectWindow *window, const ProjectElement *root)
{
    int rows = 0;
    QList<const ProjectElement *> pending{root};
    while (!pending.isEmpty()) {
        const ProjectElement *e = pending.takeLast();
        if (e->isKind(ProjectElement::File) && window->madeItemOf(e))
            ++rows;
        // Children are pushed whether or not their parent has a row, so a file row below an unmade
        // folder would be counted too.
        for (const ProjectElement *c = e->firstChildElement(); c; c = c->nextSiblingElement())
            pending.append(c);
    }
    return rows;
}

// Finds an element by its display name, root included, or gives null. The pending list is used as
// a stack, so of two elements with the same name the one in the later branch is met first. Callers
// should look up names that occur once, as all names in nestedSolution do.
ProjectElement *elementNamed(const ProjectElement *root, const QString &name)
{
    QList<const ProjectElement *> pending{root};
    while (!pending.isEmpty()) {
        const ProjectElement *e = pending.takeLast();
        // The cast gives back write access that the const walk took away. The elements come from
        // the test's own tree, where they were made non-const.
        if (e->displayName() == name)
            return const_cast<ProjectElement *>(e);
        for (const ProjectElement *c = e->firstChildElement(); c; c = c->nextSiblingElement())
            pending.append(c);
    }
    return nullptr;
}

// Nested folders in two projects, as the lazy-tree tests use them.
const QStringList nestedSolution{"1 project B", "2 file main.c", "2 folder lib", "3 file lib.c", "1 project A",
                                 "2 file x.c", "2 file readme.txt", "2 folder inner", "3 file y.c", "3 file b.h",
                                 "3 folder deep", "4 file z.c", "4 folder deeper", "5 file w.c"};

} // namespace

// Each test makes its own window and solution, but all of them share one environment. A setting
// changed by one test is still set for the next unless init() or the test itself puts it back.
class TestTreeBuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. The fixtures get a plain pointer to the environment, so it
    // has to outlive each of them, which a member of the test object does.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    // Qt Test calls this before each test function and again before each data row.
    void init();
    void corpusProgress();
    void rowlessElements();
    void outputAndDependencyRows_data();
    void outputAndDependencyRows();
    void commonPropertiesDirectlyUnderItem();
    void openConfigurationsStayOpen();
    void emptyNodesRemoved();
    void currentRowWorkRunsAtOnce();
    void builtElementQueuedAgain_data();
    void builtElementQueuedAgain();
    void solutionOpenedAndClosed();
    void sessionKeepsOpenBranches();
    void setActiveProjectCommand();
    void staleOutputsQueuedInTreeOrder();
    void buildConfigurationName_data();
    void buildConfigurationName();
    void starredOrderOfWholeTree_data();
    void starredOrderOfWholeTree();
    void lazyRowsMatchWholeTree_data();
    void lazyRowsMatchWholeTree();
    void searchesMakeWaitingRows_data();
    void searchesMakeWaitingRows();
    void rowAddedBelowClosedFolderShownOnce();
    void rowAddedInsideWaitingProjectShownOnce_data();
    void rowAddedInsideWaitingProjectShownOnce();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// Puts back the four display settings that tests here change most, so that no test starts with
// rows left switched on by another. "Starred File Names" and "Statistics Display" are not among
// them: a test that sets one of those has to restore it itself.
void TestTreeBuild::init()
{
    m_environment->setNumber(QStringLiteral("Properties Display"), 0);
    m_environment->setNumber(QStringLiteral("Dependencies Display"), 0);
    m_environment->setFlag(QStringLiteral("Show Output Files"), false);
    m_environment->setFlag(QStringLiteral("Common Properties Display"), true);
}

void TestTreeBuild::corpusProgress()
{
    const QString uvprojx = testrequire::requireCorpus(QStringLiteral(
        "uvision/stm32f1-uart-printf/Projects/STM32F103RB-Nucleo/Examples/UART/UART_Printf/MDK-ARM/Project.uvprojx"));
    // An empty path means there is no corpus project to build from, so the test ends before it
    // makes a window.
    if (uvprojx.isEmpty())
        return;
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = addCorpusProject(f.tree, uvprojx);
    QVERIFY(project);
    // A project without content still counts as a step. It gives the progress a second project
    // whose begin and end follow each other directly.
    f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("Second"));
    RecordingProgress progress;
    // Passed to buildTree, which raises it by one per project. It starts at 0 and ends at the
    // total, and the recorded pairs show the value after each raise: (1, 2), then (2, 2).
    int counter = 0;
    const int total = ProjectWindow::countProjects(f.tree.solution);
    QCOMPARE(total, 2);
    // Called directly, not through the fixture's build, so that the recorder can be passed in.
    // With no parent row given, the row that comes back is the solution's.
    ProjectItem *last = window->buildTree(f.tree.solution, nullptr, &progress, total, counter);
    QCOMPARE(last, window->itemOf(f.tree.solution));
    QCOMPARE(counter, 2);
    // The solution's step stays open around both projects, so its "end" is the last one. A project
    // that opened its step before the former one closed would change this order.
    QCOMPARE(progress.steps, (QStringList{"Preparing solution 'S'", "Preparing project 'STM32F103RB_Nucleo'", "end",
                                          "Preparing project 'Second'", "end", "end"}));
    QCOMPARE(progress.counts, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
    // Every folder and file of the corpus project has its row.
    int rows = 0;
    // Counts rows in closed branches as well, as the iterator does not care what is expanded.
    for (QTreeWidgetItemIterator it(window->listView()); *it; ++it)
        ++rows;
    int elements = 0;
    // The walk starts with the solution itself, which matches the solution's own row in the row
    // count.
    QList<ProjectElement *> pending{f.tree.solution};
    while (!pending.isEmpty()) {
        ProjectElement *e = pending.takeLast();
        ++elements;
        for (ProjectElement *c = e->firstChildElement(); c; c = c->nextSiblingElement())
            pending.append(c);
    }
    // The counts can be equal only while no extra rows are shown, and init() switched off the
    // property, dependency and output rows for that.
    QCOMPARE(rows, elements);
    // Guards against a corpus project that was read almost empty, for which equal counts would
    // prove little.
    QVERIFY(rows > 20);
}

// Puts each kind of element that gets no row beside two that do: a hidden folder with its content,
// a configuration, and a file without a name.
void TestTreeBuild::rowlessElements()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *hidden = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("Hidden"));
    hidden->setAttribute(QStringLiteral("hidden"), QStringLiteral("Yes"));
    // Goes with its folder. Were it moved up to the project instead, it would turn up in the
    // project's list of children below.
    f.tree.add(hidden, QStringLiteral("file"), QStringLiteral("inside.c"));
    f.tree.configuration(project, QStringLiteral("Debug"));
    // Has neither a name nor a file name, so there is nothing a row could show.
    f.tree.add(project, QStringLiteral("file"));
    f.tree.add(project, QStringLiteral("file"), QStringLiteral("kept.c"));
    // The attribute's value decides, not its presence: "No" leaves the folder visible.
    f.tree.add(project, QStringLiteral("folder"), QStringLiteral("Shown"))
        ->setAttribute(QStringLiteral("hidden"), QStringLiteral("No"));
    f.build();
    // Shown comes first although it was added last, because folders are sorted ahead of files.
    QCOMPARE(texts(window->itemOf(project)), (QStringList{"Shown", "kept.c"}));
}

void TestTreeBuild::outputAndDependencyRows_data()
{
    // The value for "Dependencies Display": 0 gives no dependency rows, 1 puts them directly below
    // the file, 2 collects them below a node of their own. "Output Files" is expected in each
    // case, since its own flag is on.
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("under the item") << 1 << QStringList{"a.h", "b.h", "main.h", "Output Files"};
    QTest::newRow("under a node") << 2 << QStringList{"Dependencies", "Output Files"};
    QTest::newRow("none") << 0 << QStringList{"Output Files"};
}

// Follows one file's rows through being made, made again, cleared, made once more, and losing the
// object file. The steps build on each other, so their order matters.
void TestTreeBuild::outputAndDependencyRows()
{
    QFETCH(int, display);
    QFETCH(QStringList, expected);
    // Without a compiler there is no object file to show, and the test stops here.
    if (testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc")).isEmpty())
        return;
    QTemporaryDir directory;
    const QString source = directory.filePath(QStringLiteral("main.c"));
    const QString object = directory.filePath(QStringLiteral("main.o"));
    {
        // The inner block closes the file before gcc starts. With the file still open, the written
        // text could sit in its buffer and gcc would read an empty source.
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int answer(void) { return 42; }\n");
    }
    // Runs a real compile and waits for it. The object has to exist on disk, as the last step
    // shows: the row depends on the file and not just on the path the project system reports.
    QCOMPARE(QProcess::execute(QStringLiteral("gcc"), {QStringLiteral("-c"), source, QStringLiteral("-o"), object}), 0);
    m_environment->setFlag(QStringLiteral("Show Output Files"), true);
    m_environment->setNumber(QStringLiteral("Dependencies Display"), display);
    BasicWindowFixture<OutputProjectSystem> f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = f.tree.add(project, QStringLiteral("file"), QStringLiteral("main.c"));
    // Entered before the build and the refresh, which ask the project system for these paths.
    f.tree.system.objects.insert(file, object);
    // Out of order and with b.h twice, while the expected rows are sorted and hold it once. None
    // of the headers is ever written to disk, so a dependency row does not need its file to exist.
    f.tree.system.dependencies.insert(
        file, {directory.filePath("main.h"), directory.filePath("b.h"), directory.filePath("a.h"),
               directory.filePath("b.h")});
    f.build();
    ProjectItem *row = window->itemOf(file);
    // Called directly so that the test does not depend on when the refresh queues get to this row.
    window->refreshOutputs(row);
    QCOMPARE(texts(row), expected);
    ProjectItem *outputs = findChildByText(row, QStringLiteral("Output Files"));
    QVERIFY(outputs);
    QCOMPARE(texts(outputs), QStringList{"main.o"});
    QVERIFY(static_cast<ProjectItem *>(outputs->child(0))->isOutputFile());
    // Only this setting makes a "Dependencies" node. With the others the lookup would have no row
    // to hand to texts().
    if (display == 2)
        QCOMPARE(texts(findChildByText(row, QStringLiteral("Dependencies"))), (QStringList{"a.h", "b.h", "main.h"}));
    // Done again, the rows are replaced, not added.
    window->refreshOutputs(row);
    QCOMPARE(texts(row), expected);
    // Before a build the main window clears the project's outputs: the
    // file's rows below it go too.
    window->clearOutputFiles(project);
    // Empty means that the dependency rows went too, not just the output node, although the call
    // named the project and not the file.
    QVERIFY(texts(row).isEmpty());
    window->refreshOutputs(row);
    QCOMPARE(texts(row), expected);
    // Without the object file the node goes.
    QFile::remove(object);
    // The project system still reports the path, because its entry was not removed. The node has
    // to go because the file itself is missing. Dependency rows may remain, so only the node is
    // checked.
    window->refreshOutputs(row);
    QVERIFY(!findChildByText(row, QStringLiteral("Output Files")));
}

// With "Common Properties Display" off, values of the Common configuration get no node of their
// own and sit directly below the item, while other configurations keep theirs.
void TestTreeBuild::commonPropertiesDirectlyUnderItem()
{
    m_environment->setNumber(QStringLiteral("Properties Display"), 1);
    m_environment->setFlag(QStringLiteral("Common Properties Display"), false);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // The same property is set in both configurations with different values, so each of them has
    // something to show.
    f.tree.set(project, QStringLiteral("Common"), QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    f.tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_exclude_from_build"), QStringLiteral("No"));
    f.build();
    ProjectItem *row = window->itemOf(project);
    // Makes the property rows now instead of leaving them to the queues.
    window->refreshProperties(row);
    QStringList kinds;
    for (int i = 0; i < row->childCount(); ++i) {
        auto *child = static_cast<ProjectItem *>(row->child(i));
        // Property rows are reduced to one word, so the test depends on their place and kind and
        // not on how a property's text is worded.
        kinds.append(child->isProperty() ? QStringLiteral("property") : child->text(0));
    }
    QCOMPARE(kinds, (QStringList{"property", "Debug"}));
    QVERIFY(!findChildByText(row, QStringLiteral("Common")));
}

// A refresh makes the property rows anew, and the open state has to be carried over to the new
// rows. One open and two closed configurations show that it is kept for each on its own.
void TestTreeBuild::openConfigurationsStayOpen()
{
    m_environment->setNumber(QStringLiteral("Properties Display"), 2);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // Each configuration needs a value, since one without any gets no node.
    for (const char *configuration : {"Common", "Debug", "Release"})
        f.tree.set(project, QString::fromLatin1(configuration), QStringLiteral("build_exclude_from_build"),
                   QStringLiteral("No"));
    f.build();
    ProjectItem *row = window->itemOf(project);
    window->refreshProperties(row);
    ProjectItem *node = findChildByText(row, QStringLiteral("Project Properties"));
    QVERIFY(node);
    QCOMPARE(texts(node), (QStringList{"Common", "Debug", "Release"}));
    // Both levels are opened, as the check further down covers the outer node as well as the
    // configuration inside it.
    node->setExpanded(true);
    findChildByText(node, QStringLiteral("Debug"))->setExpanded(true);
    window->refreshProperties(row);
    // Looked up again because the refresh may have replaced the row, and the earlier pointer could
    // then lead to a deleted one.
    node = findChildByText(row, QStringLiteral("Project Properties"));
    QVERIFY(node->isExpanded());
    QVERIFY(findChildByText(node, QStringLiteral("Debug"))->isExpanded());
    // The closed ones are checked too, otherwise a refresh that simply opened everything would
    // pass.
    QVERIFY(!findChildByText(node, QStringLiteral("Release"))->isExpanded());
    QVERIFY(!findChildByText(node, QStringLiteral("Common"))->isExpanded());
}

// Neither a configuration without values nor the "Project Properties" node that would hold it may
// stay behind as an empty row.
void TestTreeBuild::emptyNodesRemoved()
{
    m_environment->setNumber(QStringLiteral("Properties Display"), 2);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // Configurations that hold no project property values.
    f.tree.configuration(project, QStringLiteral("Debug"));
    f.tree.configuration(project, QStringLiteral("Release"));
    f.build();
    ProjectItem *row = window->itemOf(project);
    window->refreshProperties(row);
    // Zero children covers both levels at once: if only the configuration nodes went, the outer
    // node would still be counted.
    QCOMPARE(row->childCount(), 0);
}

// Moving to a row whose refresh is still queued does the work as part of the move, so the user
// does not see old property rows there. The second project is made stale by hand and then reached
// with the Down key.
void TestTreeBuild::currentRowWorkRunsAtOnce()
{
    m_environment->setNumber(QStringLiteral("Properties Display"), 1);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *first = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("A"));
    ProjectElement *second = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("B"));
    // Gives the second project a Debug node, whose return shows later that the refresh really ran.
    f.tree.set(second, QStringLiteral("Debug"), QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    f.build();
    window->resize(300, 300);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ProjectListView *view = window->listView();
    // The projects have to be visible for the key to reach them. A has no child rows, so the next
    // visible row below it is B.
    view->expandAll();
    // Set before the refresh is requested, so that B is not yet the current row when it is queued.
    view->setCurrentItem(window->itemOf(first));
    view->setFocus();
    ProjectItem *target = window->itemOf(second);
    // Showing the window let the queues run; the row is stale again.
    delete findChildByText(target, QStringLiteral("Debug"));
    // Deleting the row alone leaves no trace in the flags or the queue. The request is what makes
    // the target pending.
    window->requestRefresh(target, RefreshProperties);
    QVERIFY(window->refreshQueues().isUrgent(target));
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentItem(), static_cast<QTreeWidgetItem *>(target));
    // The flags, the queue entry and the row are checked separately: work that was merely dropped
    // would clear the first two but not bring the Debug node back.
    QCOMPARE(target->refreshFlags(), 0);
    QVERIFY(!window->refreshQueues().isQueued(target));
    QVERIFY(findChildByText(target, QStringLiteral("Debug")));
}

// A build of the element in the window's configuration marks its row's
// outputs stale and queues it; another configuration or an element without
// a row changes nothing.
void TestTreeBuild::builtElementQueuedAgain_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<bool>("queued");
    QTest::newRow("the window's configuration") << "Debug" << true;
    QTest::newRow("another configuration") << "Release" << false;
}

void TestTreeBuild::builtElementQueuedAgain()
{
    QFETCH(QString, configuration);
    QFETCH(bool, queued);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = f.tree.add(project, QStringLiteral("file"), QStringLiteral("a.c"));
    f.build();
    // The build itself leaves work queued. It is run down first, so a flag seen later can come
    // only from the call under test.
    while (!window->refreshQueues().isEmpty())
        window->refreshNext();
    ProjectItem *row = window->itemOf(file);
    QCOMPARE(row->refreshFlags(), 0);
    refreshBuiltElement(window->buildRefreshHost(), file, configuration);
    // The flag and the queue have to agree: a flag without a queue entry would not be worked on,
    // and an entry without a flag would have nothing to do.
    QCOMPARE(row->hasRefreshFlags(RefreshOutputs), queued);
    QCOMPARE(window->refreshQueues().isQueued(row), queued);
    int state = -1;
    // For something without a row itemState has to answer false, so that the caller does not go on
    // with a state that was not filled in.
    QVERIFY(!window->buildRefreshHost()->itemState(f.tree.solution->configuration(QStringLiteral("None")), state));
    // Null has to be accepted too. There is nothing to compare afterwards; the call just has to
    // return.
    refreshBuiltElement(window->buildRefreshHost(), nullptr, configuration);
}

// The main window opens a solution through the window: the rows come with
// the load, the first project becomes active, a session may name another,
// and closing takes every row away before the elements go.
void TestTreeBuild::solutionOpenedAndClosed()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("demo.kwp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // First has a folder with two files and Second is empty, so the later checks can tell the two
    // projects, a folder row and a file row apart by position.
    file.write("<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n"
               "<solution Name=\"Demo\" dts_folder=\"boards\">\n"
               "  <project Name=\"First\">\n"
               "    <folder Name=\"Source\"><file file_name=\"main.c\" /><file file_name=\"led.c\" /></folder>\n"
               "  </project>\n"
               "  <project Name=\"Second\" />\n"
               "</solution>\n");
    // Closed before loading, so that the whole text is on disk when the window reads it.
    file.close();
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    // Shows the fixture's own solution first, so that the load has earlier rows to take away.
    f.build();
    QCOMPARE(window->listView()->topLevelItemCount(), 1);
    RecordingProgress progress;
    QVERIFY(window->loadSolution(&f.tree.system, path, &progress, false));
    QVERIFY(progress.steps.contains(QStringLiteral("Preparing project 'Second'")));
    // The rows of the earlier solution went before it did.
    QCOMPARE(window->listView()->topLevelItemCount(), 1);
    auto *solutionRow = static_cast<ProjectItem *>(window->listView()->topLevelItem(0));
    QCOMPARE(solutionRow->element(), f.tree.system.solution());
    QCOMPARE(solutionRow->text(0), QStringLiteral("Solution 'Demo'"));
    // The two children are First and Second. Below them the checks go by index: child(0) is First,
    // its child(0) is Source, and that one's children are the two files.
    QCOMPARE(solutionRow->childCount(), 2);
    QCOMPARE(solutionRow->child(0)->child(0)->childCount(), 2);
    QCOMPARE(window->state().dtsFolder, QStringLiteral("boards"));
    // The user toggles solution and folder rows only, where a view restricts it.
    QVERIFY(solutionRow->userToggle());
    QVERIFY(!static_cast<ProjectItem *>(solutionRow->child(0))->userToggle());
    QVERIFY(static_cast<ProjectItem *>(solutionRow->child(0)->child(0))->userToggle());
    QVERIFY(!static_cast<ProjectItem *>(solutionRow->child(0)->child(0)->child(0))->userToggle());
    // Loading sets the configuration name but makes no project active. That is left to
    // expandActiveProject or selectActiveProject.
    QCOMPARE(window->state().buildConfigurationName, QStringLiteral("Common"));
    QVERIFY(!window->activeProject());

    // With no project named, the first one is taken. Its row turns bold and opens, and the host is
    // told about it.
    window->expandActiveProject(&f.tree.system);
    auto *first = static_cast<ProjectItem *>(solutionRow->child(0));
    auto *second = static_cast<ProjectItem *>(solutionRow->child(1));
    QCOMPARE(window->activeProject(), first->element());
    QVERIFY(first->bold() && first->isExpanded());
    QCOMPARE(f.host.activeProjects.last(), first->element());
    // Replaces the active project by name. The old row has to lose its bold text, as it marks a
    // single project.
    window->selectActiveProject(QStringLiteral("Second"), QStringLiteral("Debug"));
    QCOMPARE(window->activeProject(), second->element());
    QVERIFY(second->bold() && !first->bold());
    // A name no project has changes nothing.
    window->selectActiveProject(QStringLiteral("Third"), QString());
    QCOMPARE(window->activeProject(), second->element());

    // A row kept out of the tree for undo goes with the solution.
    auto *kept = static_cast<ProjectItem *>(first->child(0)->takeChild(0));
    window->state().deletedItems.insert(kept);
    // The record points at the taken row and its former parent. Both go with the solution, so a
    // record that stayed behind would hold dangling pointers.
    window->state().undoStack.append({first, kept, QString(), UndoRecord::ItemRemoved});
    // The row pointers fetched above must not be used from here on, as closing deletes the rows.
    window->closeSolution(&f.tree.system);
    QVERIFY(window->state().deletedItems.isEmpty());
    QVERIFY(window->state().undoStack.isEmpty());
    QVERIFY(!f.tree.system.solution());
    QCOMPARE(window->listView()->topLevelItemCount(), 0);
    QVERIFY(!window->activeProject());
    QVERIFY(!window->activeProjectItem());
    // The queues hold pointers to rows as well, so they have to be empty once the rows are gone.
    QVERIFY(window->refreshQueues().isEmpty());
    QVERIFY(window->recentFiles().isEmpty());
    QVERIFY(!window->currentElement());
    // Nothing left to make active.
    window->expandActiveProject(&f.tree.system);
    QVERIFY(!window->activeProject());
}

// The window writes a record per open branch into the element the session
// file gives it and opens those branches again on reading; records whose
// names lead nowhere, or hold no names, are skipped.
void TestTreeBuild::sessionKeepsOpenBranches()
{
    // Other stays closed at first, so it gets no record when saving. It is opened later, by a
    // record added by hand.
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("App"));
    ProjectElement *folder = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("Source"));
    f.tree.add(folder, QStringLiteral("file"), QStringLiteral("main.c"));
    ProjectElement *other = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("Other"));
    f.tree.add(other, QStringLiteral("file"), QStringLiteral("led.c"));
    f.build();
    // The branches are opened from the top down; these three are the ones expected in the saved
    // records.
    for (const ProjectElement *open : {f.tree.solution, project, folder})
        window->itemOf(open)->setExpanded(true);
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("ProjectExplorerWindow"));
    document.appendChild(element);
    window->saveSessionState(document, element, QString());
    QStringList paths;
    for (QDomElement record = element.firstChildElement(); !record.isNull(); record = record.nextSiblingElement())
        paths.append(record.tagName() + QLatin1Char(' ') + record.attribute(QStringLiteral("path")));
    // A path joins the elements' names from the solution down with semicolons. It uses the name S
    // and not the row text "Solution 'S'". A parent's record comes before those of its children.
    QCOMPARE(paths, (QStringList{"ProjectSessionItem S", "ProjectSessionItem S;App", "ProjectSessionItem S;App;Source"}));

    // Closed again, so that an open row afterwards can only come from the restore.
    for (const ProjectElement *open : {f.tree.solution, project, folder})
        window->itemOf(open)->setExpanded(false);
    // The first path holds no names and the second names a folder that does not exist; both are
    // skipped. The third is valid in spite of its last semicolon: the empty piece after it is
    // ignored, so Other is opened.
    for (const char *path : {";;", "S;Gone", "S;App;Other;"}) {
        QDomElement record = document.createElement(QStringLiteral("ProjectSessionItem"));
        record.setAttribute(QStringLiteral("path"), QString::fromLatin1(path));
        element.appendChild(record);
    }
    window->restoreSessionState(document, element, QString());
    // Other follows the two bad records in the element, so its being open also shows that the
    // reading went on after them.
    for (const ProjectElement *open : {f.tree.solution, project, folder, other})
        QVERIFY(window->itemOf(open)->isExpanded());
    // A session without an element for the window changes nothing.
    QDomElement none;
    window->restoreSessionState(document, none, QString());
}

// The command makes the selected row active whatever its kind, else the
// first project row; without either nothing changes.
void TestTreeBuild::setActiveProjectCommand()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    // A folder directly below the solution, with no project anywhere yet: the command finds
    // nothing it could make active.
    ProjectElement *folder = f.tree.add(f.tree.solution, QStringLiteral("folder"), QStringLiteral("Shared"));
    f.build();
    window->setActiveProject();
    QVERIFY(!window->activeProjectItem());

    ProjectElement *first = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("A"));
    f.tree.add(first, QStringLiteral("file"), QStringLiteral("a.c"));
    // Called without a project system, this takes the rows away but leaves the elements, so the
    // same solution can be built again with the new project in it.
    window->closeSolution(nullptr);
    f.build();
    // A selected row would be preferred, so the selection is cleared to reach the case of the
    // first project row.
    window->listView()->clearSelection();
    window->setActiveProject();
    QCOMPARE(window->activeProjectItem(), window->itemOf(first));
    QVERIFY(window->itemOf(first)->isExpanded());

    window->listView()->setCurrentItem(window->itemOf(folder));
    // The command goes by the selection, so the row is selected explicitly and not just made
    // current.
    window->itemOf(folder)->setSelected(true);
    window->setActiveProject();
    QCOMPARE(window->activeProjectItem(), window->itemOf(folder));
    QVERIFY(window->itemOf(folder)->bold());
    QVERIFY(!window->itemOf(first)->bold());
}

// Marking the whole solution's outputs stale queues the rows depth first
// in document order.
void TestTreeBuild::staleOutputsQueuedInTreeOrder()
{
    // The folder F comes before 3.c and holds two files, so going level by level would give a
    // different order than going depth first: 3.c would then precede 1.c.
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *first = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("A"));
    ProjectElement *folder = f.tree.add(first, QStringLiteral("folder"), QStringLiteral("F"));
    ProjectElement *one = f.tree.add(folder, QStringLiteral("file"), QStringLiteral("1.c"));
    ProjectElement *two = f.tree.add(folder, QStringLiteral("file"), QStringLiteral("2.c"));
    ProjectElement *three = f.tree.add(first, QStringLiteral("file"), QStringLiteral("3.c"));
    ProjectElement *second = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("B"));
    f.build();
    // Rows still queued from the build would keep their older places and mix with the order under
    // test.
    while (!window->refreshQueues().isEmpty())
        window->refreshNext();
    window->markAllOutputsStale();
    // Compared as plain addresses, the form in which urgentItems() gives the rows.
    QList<void *> expected;
    for (const ProjectElement *element : {f.tree.solution, first, folder, one, two, three, second})
        expected.append(window->itemOf(element));
    QCOMPARE(window->refreshQueues().urgentItems(), expected);
}

// A new configuration name marks the outputs stale only where rows show
// outputs; the same name does nothing. The chooser's name for it forwards.
void TestTreeBuild::buildConfigurationName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("outputFiles");
    QTest::addColumn<int>("dependencies");
    QTest::addColumn<bool>("statistics");
    QTest::addColumn<bool>("queued");
    // All three displays are on here, so nothing but the unchanged name can keep the row out of
    // the queue.
    QTest::newRow("same name") << "Common" << true << 1 << true << false;
    QTest::newRow("nothing shows outputs") << "Release" << false << 0 << false << false;
    // This row and the two after it switch on one display each, which shows that any one of them
    // is enough.
    QTest::newRow("output files") << "Release" << true << 0 << false << true;
    QTest::newRow("dependencies") << "Release" << false << 2 << false << true;
    QTest::newRow("statistics") << "Release" << false << 0 << true << true;
}

void TestTreeBuild::buildConfigurationName()
{
    QFETCH(QString, name);
    QFETCH(bool, outputFiles);
    QFETCH(int, dependencies);
    QFETCH(bool, statistics);
    QFETCH(bool, queued);
    // Cleared here as well because init() does not do it, and the first refresh below has to run
    // with all three displays off.
    m_environment->setFlag(QStringLiteral("Statistics Display"), false);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    f.build();
    ProjectItem *row = window->itemOf(project);
    // Does the first work of both rows before the displays under test are switched on, so that
    // none of it is left when the name changes.
    window->processRefreshFlags(row, 0xff);
    window->processRefreshFlags(window->itemOf(f.tree.solution), 0xff);
    // Written straight into the state and not through the slot, which would mark outputs stale and
    // spoil the start.
    window->state().buildConfigurationName = QStringLiteral("Common");
    m_environment->setFlag(QStringLiteral("Show Output Files"), outputFiles);
    m_environment->setNumber(QStringLiteral("Dependencies Display"), dependencies);
    m_environment->setFlag(QStringLiteral("Statistics Display"), statistics);
    while (!window->refreshQueues().isEmpty())
        window->refreshNext();
    // The condition the rest relies on: with the flag already set, the rows that expect a queued
    // project would pass without the name having done anything.
    QVERIFY(!row->hasRefreshFlags(RefreshOutputs));
    // Called by its name, as a signal connected by name would. Within one thread this is a direct
    // call, so its effect can be checked on the next line. A name that does not match fails at run
    // time, not when compiling.
    QMetaObject::invokeMethod(window, "setActiveConfiguration", Q_ARG(QString, name));
    QCOMPARE(window->state().buildConfigurationName, name);
    QCOMPARE(row->hasRefreshFlags(RefreshOutputs), queued);
    QCOMPARE(window->refreshQueues().isQueued(row), queued);
    m_environment->setFlag(QStringLiteral("Statistics Display"), false);
}

// Several projects with nested folders, built in one go: every file row
// follows the starred patterns read when the build began (stars first, then
// folders, then the other files, each group by name).
void TestTreeBuild::starredOrderOfWholeTree_data()
{
    QTest::addColumn<QStringList>("starred");
    QTest::addColumn<QStringList>("expected");
    // The order without stars: projects by name although B is entered first, then in each parent
    // the folders ahead of the files, and the files by name.
    const QStringList plain{"0:Solution 'S'", "1:Project 'A'", "2:inner", "3:deep", "4:z.c", "3:b.h", "3:y.c", "2:readme.txt", "2:x.c",
                            "1:Project 'B'", "2:lib", "2:main.c"};
    QTest::newRow("none") << QStringList{} << plain;
    // Stars work within each parent. In A, x.c moves ahead of the folder inner, and in inner, y.c
    // moves ahead of deep. Files that do not match stay behind the folders.
    QTest::newRow("by extension")
        << QStringList{"*.c"}
        << QStringList{"0:Solution 'S'", "1:Project 'A'", "2:x.c", "2:inner", "3:y.c", "3:deep", "4:z.c", "3:b.h", "2:readme.txt", "1:Project 'B'",
                       "2:main.c", "2:lib"};
    // Here b.h moves ahead of deep. "READ*" does not lift readme.txt above inner, because case
    // counts in a pattern. z.c is alone in its folder and keeps its place.
    QTest::newRow("by name in a nested folder")
        << QStringList{"z.c", "READ*", "b.h"}
        << QStringList{"0:Solution 'S'", "1:Project 'A'", "2:inner", "3:b.h", "3:deep", "4:z.c", "3:y.c", "2:readme.txt", "2:x.c", "1:Project 'B'",
                       "2:lib", "2:main.c"};
}

void TestTreeBuild::starredOrderOfWholeTree()
{
    QFETCH(QStringList, starred);
    QFETCH(QStringList, expected);
    // Has to be set before the build, which reads the patterns when it begins.
    m_environment->setList(QStringLiteral("Starred File Names"), starred);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    // Projects and files are entered in another order than they are shown, so a tree left in
    // document order would not pass.
    ProjectElement *second = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("B"));
    f.tree.add(second, QStringLiteral("file"), QStringLiteral("main.c"))->setFileName(QStringLiteral("src/main.c"));
    f.tree.add(second, QStringLiteral("folder"), QStringLiteral("lib"));
    ProjectElement *first = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("A"));
    f.tree.add(first, QStringLiteral("file"), QStringLiteral("x.c"))->setFileName(QStringLiteral("src/x.c"));
    f.tree.add(first, QStringLiteral("file"), QStringLiteral("readme.txt"))->setFileName(QStringLiteral("src/readme.txt"));
    ProjectElement *inner = f.tree.add(first, QStringLiteral("folder"), QStringLiteral("inner"));
    f.tree.add(inner, QStringLiteral("file"), QStringLiteral("y.c"))->setFileName(QStringLiteral("src/y.c"));
    f.tree.add(inner, QStringLiteral("file"), QStringLiteral("b.h"))->setFileName(QStringLiteral("src/b.h"));
    ProjectElement *deep = f.tree.add(inner, QStringLiteral("folder"), QStringLiteral("deep"));
    f.tree.add(deep, QStringLiteral("file"), QStringLiteral("z.c"))->setFileName(QStringLiteral("src/z.c"));
    f.build();
    // The outline is copied out first and the patterns are cleared before the comparison: a
    // failing QCOMPARE returns at once, and the patterns would then stay set for the tests after
    // it.
    const QStringList built = outline(window->listView());
    m_environment->setList(QStringLiteral("Starred File Names"), {});
    QCOMPARE(built, expected);
}

void TestTreeBuild::lazyRowsMatchWholeTree_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("starred");
    QTest::newRow("nested folders") << nestedSolution << QStringList{};
    QTest::newRow("starred files") << nestedSolution << QStringList{"*.c", "READ*"};
    // Projects out of name order, a hidden folder whose file must stay rowless in both builds, and
    // b.c, which its star puts ahead of a.c two folders down.
    QTest::newRow("several projects and a hidden folder")
        << QStringList{"1 project P3", "2 folder f", "3 file a.c", "1 project P1", "2 hidden h", "3 file gone.c",
                       "2 folder g", "3 folder g2", "4 file b.c", "4 file a.c", "1 project P2", "2 file c.c"}
        << QStringList{"b.c"};
    // No file rows exist at all here. The whole outline has five rows, the solution, P, a, b and
    // c, so the size comparison still shows that rows were held back.
    QTest::newRow("folders only") << QStringList{"1 project P", "2 folder a", "3 folder b", "4 folder c"}
                                  << QStringList{};
}

// Builds the same entries twice, once in one go and once with waiting rows, and expects the same
// outline after all waiting rows are made. The eager build serves as the expected value, so no
// order is written out here.
void TestTreeBuild::lazyRowsMatchWholeTree()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, starred);
    m_environment->setList(QStringLiteral("Starred File Names"), starred);
    QStringList whole;
    {
        // The block ends the first window and its solution before the second fixture is made. The
        // strings in the outline are copies and outlive it.
        WindowFixture f(m_environment.get());
        ProjectWindow *window = f.make();
        fillTree(f.tree, entries);
        f.build();
        whole = outline(window->listView());
    }
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    // With 0 any solution is large enough to have its rows wait. It has to be set before the
    // build, which decides what to make.
    window->state().deferredRowThreshold = 0;
    fillTree(f.tree, entries);
    f.build();
    // Only the solution and project rows are made before anything opens.
    const int filesBefore = madeFileRows(window, f.tree.solution);
    // Taken after the count. Neither of the two may make rows, or the build would seem to have
    // made more than it did.
    const QStringList before = outline(window->listView());
    window->listView()->makeRows();
    window->listView()->expandAll();
    const QStringList lazy = outline(window->listView());
    // Restored ahead of all the comparisons, as one that fails leaves the function at once.
    m_environment->setList(QStringLiteral("Starred File Names"), {});
    QCOMPARE(filesBefore, 0);
    // Without this a build that ignored the threshold and made everything would pass the last
    // comparison too.
    QVERIFY(before.size() < whole.size());
    QCOMPARE(lazy, whole);
}

void TestTreeBuild::searchesMakeWaitingRows_data()
{
    // Picks the branch in the test that reaches for the row. "session" is the one handled by the
    // final else.
    QTest::addColumn<QString>("search");
    QTest::newRow("name filter") << QStringLiteral("filter");
    QTest::newRow("row of an element") << QStringLiteral("itemOf");
    QTest::newRow("collapse to files") << QStringLiteral("collapse");
    QTest::newRow("opened by the user") << QStringLiteral("open");
    QTest::newRow("session branch") << QStringLiteral("session");
}

// A row that has not been made yet must be found by everything that looks for it. The target is
// w.c, the deepest file, so four levels of rows (inner, deep, deeper and the file) have to be made
// on the way.
void TestTreeBuild::searchesMakeWaitingRows()
{
    QFETCH(QString, search);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    window->state().deferredRowThreshold = 0;
    fillTree(f.tree, nestedSolution);
    f.build();
    ProjectElement *deepFile = elementNamed(f.tree.solution, QStringLiteral("w.c"));
    QVERIFY(deepFile);
    // Asked through madeItemOf, which only looks a row up. itemOf would make it here and leave the
    // branches nothing to prove.
    QVERIFY(!window->madeItemOf(deepFile));
    if (search == QLatin1String("filter")) {
        window->searchBox()->lineEdit()->setText(QStringLiteral("w.c"));
        // Runs the filter directly, so the test need not wait for the typed text to take effect.
        window->processFiltering();
    } else if (search == QLatin1String("itemOf")) {
        QVERIFY(window->itemOf(deepFile));
    } else if (search == QLatin1String("collapse")) {
        window->collapseToFiles();
    } else if (search == QLatin1String("open")) {
        // Opening row by row, as clicks on the expanders do.
        for (const QString name : {"A", "inner", "deep", "deeper"}) {
            ProjectItem *row = window->madeItemOf(elementNamed(f.tree.solution, name));
            QVERIFY2(row, qPrintable(name));
            row->setExpanded(true);
        }
    } else {
        ProjectItem *top = window->madeItemOf(f.tree.solution);
        // Walks down by element names from index 0, which stands for the solution itself. This is
        // the search that the paths of a session file need.
        ProjectItem *found = findItemByNames(top, {"S", "A", "inner", "deep", "deeper", "w.c"}, 0);
        QCOMPARE(found, window->madeItemOf(deepFile));
    }
    // Looked up without making anything, so the row found is the one that the branch above made.
    ProjectItem *row = window->madeItemOf(deepFile);
    QVERIFY(row);
    QCOMPARE(row->text(0), QStringLiteral("w.c"));
    QCOMPARE(row->parent(), window->madeItemOf(elementNamed(f.tree.solution, QStringLiteral("deeper"))));
    if (search == QLatin1String("filter")) {
        QVERIFY(!row->isHidden());
        QVERIFY(row->parent()->isExpanded());
        // x.c does not match the filter, yet its row has to exist: the filter makes the waiting
        // rows and hides those that do not fit.
        QVERIFY(window->madeItemOf(elementNamed(f.tree.solution, QStringLiteral("x.c")))->isHidden());
    }
    // Collapsing to files closes nothing above a file, so the folder of w.c is open here just as
    // it is after opening by hand.
    if (search == QLatin1String("collapse") || search == QLatin1String("open"))
        QVERIFY(row->parent()->isExpanded());
}

void TestTreeBuild::rowAddedBelowClosedFolderShownOnce()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    window->state().deferredRowThreshold = 0;
    fillTree(f.tree, nestedSolution);
    f.build();
    // itemOf makes the row of the folder and of those above it, but not of its children, as the
    // next check confirms.
    ProjectItem *folder = window->itemOf(elementNamed(f.tree.solution, QStringLiteral("inner")));
    QVERIFY(folder);
    QVERIFY(folder->childrenPending());
    // The file becomes an element of a folder whose rows are still waiting. A row added now and
    // another made from the element on opening would show it twice.
    QVERIFY(window->addFileToProject(folder, QStringLiteral("/abs/added.c"), true));
    folder->setExpanded(true);
    QStringList names;
    for (int i = 0; i < folder->childCount(); ++i)
        names.append(folder->child(i)->text(0));
    // The full list is compared, so a second added.c would fail as would one in the wrong place:
    // behind the folder deep and, by name, ahead of b.h.
    QCOMPARE(names, (QStringList{"deep", "added.c", "b.h", "y.c"}));
}

// A big solution waits below its project rows; a file added to a project
// goes to the folder whose filter takes it, and a new project below that
// folder, whose rows are made with the rest of the small project on the way:
// each new element has one row, in its folder.
void TestTreeBuild::rowAddedInsideWaitingProjectShownOnce_data()
{
    QTest::addColumn<bool>("project");
    QTest::newRow("file") << false;
    QTest::newRow("project") << true;
}

void TestTreeBuild::rowAddedInsideWaitingProjectShownOnce()
{
    QFETCH(bool, project);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    // More than the solution's elements, fewer than the project's.
    window->state().deferredRowThreshold = 12;
    // Of the 14 entries 10 are project A with its content and 4 are project B. The threshold of 12
    // lies between the whole solution and either project, so the solution's rows wait, but a
    // single project is small enough to be made in one go.
    fillTree(f.tree, nestedSolution);
    ProjectElement *inner = elementNamed(f.tree.solution, QStringLiteral("inner"));
    // Makes inner the folder that takes files ending in "c", so added.c goes there although the
    // project row is the one it is added to.
    inner->setAttribute(QStringLiteral("filter"), QStringLiteral("c"));
    f.build();
    ProjectItem *projectRow = window->madeItemOf(elementNamed(f.tree.solution, QStringLiteral("A")));
    // The start the test needs: A has its row with its content waiting, and inner has none yet.
    // Otherwise the new element would simply be added to rows that exist.
    QVERIFY(projectRow && projectRow->childrenPending());
    QVERIFY(!window->madeItemOf(inner));
    QString name;
    if (project) {
        name = QStringLiteral("Project 'N'");
        // The element is in the tree before the window is told. Making the waiting rows on the way
        // to it therefore already meets the new project, and showing it must not add a second row.
        window->showNewProject(f.tree.add(inner, QStringLiteral("project"), QStringLiteral("N")));
    } else {
        name = QStringLiteral("added.c");
        QVERIFY(window->addFileToProject(projectRow, QStringLiteral("/abs/added.c"), true));
    }
    // Found without making it, so adding the element must have made the folder's row.
    ProjectItem *folder = window->madeItemOf(inner);
    QVERIFY(folder);
    QCOMPARE(texts(folder).count(name), 1);
    // Makes whatever is still waiting. A folder still marked as waiting although its rows exist
    // would get them a second time, hence the second count.
    window->listView()->makeRows();
    QCOMPARE(texts(folder).count(name), 1);
    // The new row also becomes the current one. As the count is 1, indexOf finds the one row there
    // is.
    QCOMPARE(window->listView()->currentItem(), folder->child(texts(folder).indexOf(name)));
}

// The test class is declared in a source file and not in a header, so the moc output included
// below is what supplies its meta object, through which Qt Test finds the slots.
TESSARY_GUI_TEST_MAIN(TestTreeBuild)
#include "tst_treebuild.moc"
