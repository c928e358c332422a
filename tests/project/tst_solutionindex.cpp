/*
 * Checks the name tables that refreshSolution() builds over a tree of nested solutions, and the
 * smaller lookups on the same tree: enclosing elements, project counts, paths and element numbers.
 * Each test makes its own tree, so no state passes from one test to the next. Tests of the tables
 * refresh first and then compare; a few also ask before the refresh, where the answer has to be
 * empty. The rows of the _data functions reach their tests by column name, so a renamed column
 * must be renamed in its QFETCH as well.
 */
#include "solutiontreefixture.h"

#include <QTest>

namespace {

// Writes the progress calls as text lines into one list, so that a single comparison checks their
// order and their arguments together. processEvents() leaves no line, so the tests do not depend
// on how often it is called.
class RecordingProgress : public ProjectLoadProgressInterface
{
public:
    QStringList log;
    // Balance of begin() and end(): 0 when each group was closed, negative after an end() too
    // many.
    int openTasks = 0;

    void begin(const QString &text, int kind) override
    {
        log.append(QStringLiteral("open %1 %2").arg(text).arg(kind));
        ++openTasks;
    }
    void end() override
    {
        log.append(QStringLiteral("close"));
        --openTasks;
    }
    void message(const QString &line) override { log.append(line); }
    int depth() const override { return openTasks; }
    void setProgress(int done, int total) override { log.append(QStringLiteral("%1/%2").arg(done).arg(total)); }
    void processEvents() override {}
    // Gives the whole log, with the open, close and count lines, not just the lines that came
    // through message().
    QStringList messages() const override { return log; }
};

// Root A holding project X and the linked solutions B and C, each with a
// project App; C also holds the nested solution D with project P.
struct IndexTree : SolutionTree
{
    // Plain pointers to elements that their parents own. They stay valid as long as the tree lives
    // and the element is not removed from it.
    ProjectElement *x, *b, *c, *d, *appB, *appC, *p;

    IndexTree()
    {
        // The tests expect the root under this name in solutionNames() and look it up by it in
        // countProjects().
        solution->setDisplayName(QStringLiteral("A"));
        x = add(solution, QStringLiteral("project"), QStringLiteral("X"));
        b = add(solution, QStringLiteral("solution"), QStringLiteral("B"));
        appB = add(b, QStringLiteral("project"), QStringLiteral("App"));
        c = add(solution, QStringLiteral("solution"), QStringLiteral("C"));
        appC = add(c, QStringLiteral("project"), QStringLiteral("App"));
        // The folder stands between C and D to show that folders do not enter a key: P is "P(C,D)"
        // and not "P(C,Nested,D)".
        ProjectElement *folder = add(c, QStringLiteral("folder"), QStringLiteral("Nested"));
        d = add(folder, QStringLiteral("solution"), QStringLiteral("D"));
        p = add(d, QStringLiteral("project"), QStringLiteral("P"));
    }
};

} // namespace

class SolutionIndexTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data();
    void keys();
    void chainOfNestedSolutions();
    void lists();
    void refreshTwice();
    void removedProjectLeavesEveryIndex();
    void configurationName();
    void progressReports();
    void refreshBuildsInheritanceTables();
    void accessors();
    void countProjects_data();
    void countProjects();
    void solutionPaths();
    void indexElements();
};

void SolutionIndexTest::keys_data()
{
    QTest::addColumn<QString>("solution");
    QTest::addColumn<QStringList>("keys");

    // A key is the project's name and, in brackets, the solutions passed on the way down from the
    // asking one, outermost first. The asking solution is left out: P reads "P(C,D)" from A,
    // "P(D)" from C and plain "P" from D.
    QTest::newRow("root") << "A" << QStringList{"App(B)", "App(C)", "P(C,D)", "X"};
    QTest::newRow("linked B") << "B" << QStringList{"App"};
    QTest::newRow("linked C") << "C" << QStringList{"App", "P(D)"};
    QTest::newRow("nested D") << "D" << QStringList{"P"};
}

void SolutionIndexTest::keys()
{
    QFETCH(QString, solution);
    QFETCH(QStringList, keys);

    IndexTree tree;
    tree.system.refreshSolution();
    // D is the fallback, so a mistyped solution name in a row would test D.
    ProjectElement *element = solution == QLatin1String("A")   ? tree.solution
                              : solution == QLatin1String("B") ? tree.b
                              : solution == QLatin1String("C") ? tree.c
                                                               : tree.d;
    QCOMPARE(element->projectIndex().keys(), keys);
}

void SolutionIndexTest::chainOfNestedSolutions()
{
    SolutionTree tree;
    tree.solution->setDisplayName(QStringLiteral("A"));
    ProjectElement *b = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("B"));
    ProjectElement *c = tree.add(b, QStringLiteral("solution"), QStringLiteral("C"));
    ProjectElement *p = tree.add(c, QStringLiteral("project"), QStringLiteral("P"));
    tree.system.refreshSolution();
    QCOMPARE(tree.solution->projectIndex().keys(), QStringList{"P(B,C)"});
    QCOMPARE(b->projectIndex().keys(), QStringList{"P(C)"});
    QCOMPARE(c->projectIndex().keys(), QStringList{"P"});
    // The name is given as seen from the root, whichever solution holds the project.
    QCOMPARE(tree.system.configurationName(p), QStringLiteral("P(B,C)"));
    // The root comes last here, after the solutions nested in it.
    QCOMPARE(tree.system.solutionElements(), (QList<ProjectElement *>{b, c, tree.solution}));
}

void SolutionIndexTest::lists()
{
    IndexTree tree;
    tree.system.refreshSolution();
    QCOMPARE(tree.system.projectNames(), (QStringList{"App(B)", "App(C)", "P(C,D)", "X"}));
    // The names are sorted but the elements below are not: "A" is first here, while its element is
    // last there. The two lists must not be paired by position.
    QCOMPARE(tree.system.solutionNames(), (QStringList{"A", "B", "C", "D"}));
    QCOMPARE(tree.system.solutionElements(), (QList<ProjectElement *>{tree.b, tree.c, tree.d, tree.solution}));
    // The two projects named App share a display name, so the solution in the key is what leads to
    // the right element.
    QCOMPARE(tree.solution->projectIndex().value(QStringLiteral("App(C)")), tree.appC);
    QCOMPARE(tree.solution->projectIndex().value(QStringLiteral("P(C,D)")), tree.p);
}

void SolutionIndexTest::refreshTwice()
{
    IndexTree tree;
    tree.system.refreshSolution();
    const QStringList projects = tree.system.projectNames();
    const QStringList solutions = tree.system.solutionNames();
    const QList<ProjectElement *> elements = tree.system.solutionElements();
    tree.system.refreshSolution();
    QCOMPARE(tree.system.projectNames(), projects);
    QCOMPARE(tree.system.solutionNames(), solutions);
    QCOMPARE(tree.system.solutionElements(), elements);
    // C still has just App and P(D) after the second pass.
    QCOMPARE(tree.c->projectIndex().size(), 2);
}

void SolutionIndexTest::removedProjectLeavesEveryIndex()
{
    IndexTree tree;
    tree.system.refreshSolution();
    // The returned pointer owns P from here on. Keeping it lets P outlive the second refresh;
    // dropped at once, P would be destroyed while the tables of the first refresh could still
    // point to it.
    std::unique_ptr<XMLNode> removed = tree.d->removeChild(tree.p);
    QVERIFY(removed);
    tree.system.refreshSolution();
    QVERIFY(!tree.c->projectIndex().contains(QStringLiteral("P(D)")));
    QVERIFY(tree.d->projectIndex().isEmpty());
    QVERIFY(!tree.system.projectNames().contains(QStringLiteral("P(C,D)")));
}

void SolutionIndexTest::configurationName()
{
    IndexTree tree;
    // Before the first refresh there is no table to look in, so even an existing project has an
    // empty name.
    QCOMPARE(tree.system.configurationName(tree.x), QString());
    tree.system.refreshSolution();
    QCOMPARE(tree.system.configurationName(tree.x), QStringLiteral("X"));
    QCOMPARE(tree.system.configurationName(tree.appB), QStringLiteral("App(B)"));
    QCOMPARE(tree.system.configurationName(tree.p), QStringLiteral("P(C,D)"));
    QCOMPARE(tree.system.configurationName(nullptr), QString());
}

void SolutionIndexTest::progressReports()
{
    IndexTree tree;
    RecordingProgress progress;
    tree.system.refreshSolution(&progress);
    // The count comes before the group of the project it counts, in tree order: X, App of B, App
    // of C, P. The 0 at the end of each open line is the kind given to begin().
    QCOMPARE(progress.log, (QStringList{"1/4", "open Mapping project X 0", "close", "2/4",
                                        "open Mapping project App 0", "close", "3/4", "open Mapping project App 0",
                                        "close", "4/4", "open Mapping project P 0", "close"}));
    QCOMPARE(progress.depth(), 0);
}

void SolutionIndexTest::refreshBuildsInheritanceTables()
{
    IndexTree tree;
    // D and the root both set a value for Release. P gets "Debug" from D, the solution it lies in,
    // without the root's "Base" added; X lies directly in the root and gets "Base".
    tree.set(tree.d, QStringLiteral("Release"), QStringLiteral("inherited_configurations"), QStringLiteral("Debug"));
    tree.set(tree.solution, QStringLiteral("Release"), QStringLiteral("inherited_configurations"),
             QStringLiteral("Base"));
    // The settings are already in the tree, but the answer comes from tables that the refresh has
    // yet to fill.
    QVERIFY(tree.system.inheritedConfigurations(tree.p, QStringLiteral("Release")).isEmpty());
    tree.system.refreshSolution();
    QCOMPARE(tree.system.inheritedConfigurations(tree.p, QStringLiteral("Release")), QStringList{"Debug"});
    QCOMPARE(tree.system.inheritedConfigurations(tree.x, QStringLiteral("Release")), QStringList{"Base"});
}

void SolutionIndexTest::accessors()
{
    IndexTree tree;
    // No refresh is made in this test, so these lookups have to work on the bare tree.
    ProjectElement *file = tree.system.addFile(tree.p, QStringLiteral("a.c"));
    QCOMPARE(solutionElement(file), tree.d);
    // The search starts at the element itself: a solution is its own solution, and a project its
    // own project.
    QCOMPARE(solutionElement(tree.d), tree.d);
    QCOMPARE(tree.system.enclosingProject(file), tree.p);
    QCOMPARE(tree.system.enclosingProject(tree.p), tree.p);
    QVERIFY(!tree.system.enclosingProject(tree.d));
    QVERIFY(!tree.system.enclosingProject(nullptr));
    QVERIFY(!solutionElement(nullptr));
    auto detached = tree.system.createElement(QStringLiteral("file"));
    QVERIFY(!solutionElement(detached.get()));
    QCOMPARE(tree.system.elementName(tree.p), QStringLiteral("P"));
    QCOMPARE(tree.system.elementName(nullptr), QString());
    QCOMPARE(tree.system.firstChildElement(tree.p), file);
    QVERIFY(!tree.system.firstChildElement(file));
    QCOMPARE(tree.system.folderPath(tree.d), QStringLiteral("Nested"));
}

void SolutionIndexTest::countProjects_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("count");
    QTest::newRow("root") << "A" << 4;
    // X, then its following siblings B and C with everything below them.
    QTest::newRow("first child") << "X" << 4;
    // App of B, then App and P below the following sibling C: 3.
    QTest::newRow("middle child") << "B" << 3;
    // C has no sibling after it, so App and P make 2.
    QTest::newRow("last child") << "C" << 2;
    QTest::newRow("nested project alone") << "P" << 1;
    QTest::newRow("none") << "" << 0;
}

void SolutionIndexTest::countProjects()
{
    QFETCH(QString, from);
    QFETCH(int, count);
    IndexTree tree;
    ProjectElement *element = from.isEmpty() ? nullptr : tree.system.findElementByName(tree.solution, from);
    // Makes sure that a named row found its element. Otherwise a failed lookup would go on as
    // null, the case of the "none" row.
    QCOMPARE(element == nullptr, from.isEmpty());
    QCOMPARE(tree.system.countProjects(element), count);
}

void SolutionIndexTest::solutionPaths()
{
    SolutionTree tree(QStringLiteral("/w/sol/s.kwp"));
    QCOMPARE(tree.system.solutionFileName(), QStringLiteral("/w/sol/s.kwp"));
    QCOMPARE(tree.system.solutionDirectory(), QStringLiteral("/w/sol"));
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // Relative names are taken from the solution's directory: "/w/sol" and "../src/a.c" give
    // "/w/src/a.c", with the ".." resolved.
    ProjectElement *file = tree.system.addFile(project, QStringLiteral("../src/a.c"));
    QCOMPARE(tree.system.elementFilePath(file, QStringLiteral("Debug")), QStringLiteral("/w/src/a.c"));
    QCOMPARE(tree.system.absolutePath(file, QStringLiteral("Debug")), QStringLiteral("/w/src/a.c"));
    QCOMPARE(tree.system.elementFileDirectory(file, QStringLiteral("Debug"), true), QStringLiteral("/w/src"));

    // A solution not yet saved names no directory.
    SolutionTree unsaved((QString()));
    QCOMPARE(unsaved.system.solutionFileName(), QString());
    QCOMPARE(unsaved.system.solutionDirectory(), QString());
    MacroTable macros;
    // A system without a solution: the refresh has to return quietly and leave the lists empty.
    TestProjectSystem none(&macros);
    QCOMPARE(none.solutionDirectory(), QString());
    none.refreshSolution();
    QVERIFY(none.solutionElements().isEmpty());
}

void SolutionIndexTest::indexElements()
{
    IndexTree tree;
    tree.system.indexElements(tree.solution);
    const auto &elements = tree.system.elementVector();
    // The root and the eight elements that IndexTree adds.
    QCOMPARE(elements.size(), size_t(9));
    QStringList names;
    for (size_t i = 0; i < elements.size(); ++i) {
        // An element's number is its position in the vector, counted from 0 at the root.
        QCOMPARE(elements[i]->elementNumber(), int(i));
        names.append(elements[i]->displayName());
    }
    // Depth first, a parent before its children: App follows B directly, and C comes after all of
    // B.
    QCOMPARE(names, (QStringList{"A", "X", "B", "App", "C", "App", "Nested", "D", "P"}));
}

QTEST_GUILESS_MAIN(SolutionIndexTest)
#include "tst_solutionindex.moc"
