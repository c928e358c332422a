// Searching the solution tree, the project indexes of nested solutions, and
// the order in which projects are built.

#include "project/projectorder.h"
#include "tests/project/solutiontreefixture.h"

#include <QTest>

namespace {

// The dependencies of a ProjectSet are stored under this configuration, so the queries below have
// to ask with the same name.
const QString common = QStringLiteral("Common");

// Turns the projects into names without reordering them, so a comparison checks the build order
// and a failure prints readable names.
QStringList names(const QList<ProjectElement *> &projects)
{
    QStringList list;
    for (const ProjectElement *project : projects)
        list.append(project->displayName());
    return list;
}

// Projects named in the list, each with its project_dependencies value
// ("name=value" or "name").
struct ProjectSet : SolutionTree
{
    // "A=B;C" makes project A with the dependencies "B;C"; "D" makes D without the attribute.
    // Names may refer to projects further on in the list, since they are stored as text.
    explicit ProjectSet(const QStringList &specifications)
    {
        for (const QString &specification : specifications) {
            const QString name = specification.section(QLatin1Char('='), 0, 0);
            ProjectElement *project = add(solution, QStringLiteral("project"), name);
            if (specification.contains(QLatin1Char('=')))
                set(project, common, QStringLiteral("project_dependencies"),
                    specification.section(QLatin1Char('='), 1));
        }
        // Fills the index that project() reads, so it has to follow the loop.
        system.refreshSolution();
    }

    // An unknown name gives a null pointer, which the callers do not check.
    ProjectElement *project(const QString &name) const { return solution->projectIndex().value(name); }
};

} // namespace

class TestProjectOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildOrder_data()
    {
        // A project comes after those it depends on, and once in the list even if several need it.
        // Rows with a cycle pin down which members remain, and that depends on the starting
        // element.
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QString>("start"); // empty: the solution
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("A needs B") << QStringList{"A=B", "B"} << "" << QStringList{"B", "A"};
        QTest::newRow("A needs B, from A") << QStringList{"A=B", "B"} << "A" << QStringList{"B", "A"};
        // Starting at A, the way back from B closes the cycle, and B is left out. From the
        // solution, as in the next row, both projects are listed.
        QTest::newRow("cycle from A") << QStringList{"A=B", "B=A"} << "A" << QStringList{"A"};
        QTest::newRow("cycle from the solution") << QStringList{"A=B", "B=A"} << "" << QStringList{"A", "B"};
        QTest::newRow("three-cycle and a follower")
            << QStringList{"A=B", "B=C", "C=A", "D=A"} << "" << QStringList{"A", "B", "C", "D"};
        // D needs A, and A is in a cycle with B and C. A is built before D, but the other two
        // members do not appear.
        QTest::newRow("three-cycle from the follower")
            << QStringList{"A=B", "B=C", "C=A", "D=A"} << "D" << QStringList{"A", "D"};
        // Here the cycle lies below the start. A names both members itself, so both are built
        // before it.
        QTest::newRow("depends on a two-cycle")
            << QStringList{"A=B;C", "B=C", "C=B"} << "A" << QStringList{"B", "C", "A"};
        QTest::newRow("diamond") << QStringList{"A=B;C", "B=D", "C=D", "D"} << "" << QStringList{"D", "B", "C", "A"};
        QTest::newRow("chain") << QStringList{"A=B", "B=C", "C"} << "" << QStringList{"C", "B", "A"};
        QTest::newRow("unknown name ignored") << QStringList{"A=Nothing;B", "B"} << "A" << QStringList{"B", "A"};
        // The pattern matches A as well, but a project is not its own dependency, so just B
        // precedes it.
        QTest::newRow("self through a wildcard") << QStringList{"A=*", "B"} << "A" << QStringList{"B", "A"};
    }

    void buildOrder()
    {
        QFETCH(QStringList, projects);
        QFETCH(QString, start);
        QFETCH(QStringList, expected);
        ProjectSet set(projects);
        ProjectElement *element = start.isEmpty() ? set.solution : set.project(start);
        QCOMPARE(names(set.system.projectsToBuild(element, common)), expected);
    }

    void dependencyNames_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("wildcard first") << "Lib*;Util" << QStringList{"Lib1", "Lib2", "Util"};
        QTest::newRow("wildcard last") << "Util;Lib*" << QStringList{"Util", "Lib1", "Lib2"};
        // The question mark takes one character and the star the rest, possibly nothing, so Lib1
        // and Lib2 match.
        QTest::newRow("question mark with a star") << "Lib?*" << QStringList{"Lib1", "Lib2"};
        QTest::newRow("set with a star") << "Lib[2]*" << QStringList{"Lib2"};
        // Only entries holding '*' are patterns.
        QTest::newRow("question mark alone is a name") << "Lib?;U*" << QStringList{"Lib?", "Util"};
        QTest::newRow("case-sensitive") << "lib*" << QStringList();
        QTest::newRow("lines ending with separators") << "Lib1;\nUtil;\r\n" << QStringList{"Lib1", "Util"};
        // Line breaks are removed, not treated as separators. Without a semicolon the two names
        // run together into one.
        QTest::newRow("a line break alone joins") << "Lib1\nUtil" << QStringList{"Lib1Util"};
        // A plain name is kept even if no project has it. Unknown names drop out later, when
        // projectsToBuild() looks for the projects.
        QTest::newRow("names kept without wildcards") << "Nothing;;Util" << QStringList{"Nothing", "Util"};
    }

    void dependencyNames()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        ProjectSet set({"Lib1", "Lib2", "Util", "App"});
        // Set after the constructor has refreshed the solution; dependencyNames() has to see the
        // new value without another refresh.
        set.set(set.project(QStringLiteral("App")), common, QStringLiteral("project_dependencies"), value);
        QCOMPARE(set.system.dependencyNames(set.project(QStringLiteral("App")), common), expected);
    }

    void buildInParallel_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("expected");
        // With Default the project type decides, and Executable allows parallel building while
        // Combining and Staging do not. No and Yes override the type, as the last two rows show.
        QTest::newRow("default executable") << "Default" << "Executable" << true;
        QTest::newRow("default combining") << "Default" << "Combining" << false;
        QTest::newRow("default staging") << "Default" << "Staging" << false;
        QTest::newRow("no") << "No" << "Executable" << false;
        QTest::newRow("yes staging") << "Yes" << "Staging" << true;
    }

    void buildInParallel()
    {
        QFETCH(QString, value);
        QFETCH(QString, type);
        QFETCH(bool, expected);
        ProjectSet set({"A"});
        ProjectElement *project = set.project(QStringLiteral("A"));
        set.set(project, common, QStringLiteral("project_can_build_in_parallel"), value);
        set.set(project, common, QStringLiteral("project_type"), type);
        QCOMPARE(set.system.canBuildInParallel(project, common), expected);
    }

    // P in C in B in A: each solution indexes P under its own key, and a
    // refresh forgets projects that left a nested solution.
    void nestedIndexes()
    {
        SolutionTree tree;
        tree.solution->setDisplayName(QStringLiteral("A"));
        ProjectElement *b = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("B"));
        ProjectElement *c = tree.add(b, QStringLiteral("solution"), QStringLiteral("C"));
        ProjectElement *p = tree.add(c, QStringLiteral("project"), QStringLiteral("P"));
        ProjectElement *file = tree.add(p, QStringLiteral("file"));
        tree.system.refreshSolution();
        // A solution lists its own project under the plain name. Further out, the solutions in
        // between are added in parentheses, outermost first: P(C) in B, P(B,C) in A. Equal project
        // names in different solutions thus get different keys.
        QCOMPARE(c->projectIndex().keys(), QStringList{"P"});
        QCOMPARE(b->projectIndex().keys(), QStringList{"P(C)"});
        QCOMPARE(tree.solution->projectIndex().keys(), QStringList{"P(B,C)"});
        // The search begins in the solution around the file and goes outwards: "P" is a key of C,
        // "P(C)" one of B. It does not go inwards, so A does not find plain "P".
        QCOMPARE(file->findProject(QStringLiteral("P")), p);
        QCOMPARE(file->findProject(QStringLiteral("P(C)")), p);
        QCOMPARE(tree.solution->findProject(QStringLiteral("P")), nullptr);

        c->removeChild(p); // deleted here
        // The indexes hold plain pointers to projects, so after a removal they must be rebuilt
        // before the next lookup. The file below the project is gone as well.
        tree.system.refreshSolution();
        QVERIFY(c->projectIndex().isEmpty());
        QVERIFY(b->projectIndex().isEmpty());
        QVERIFY(tree.solution->projectIndex().isEmpty());
        QCOMPARE(c->findProject(QStringLiteral("P")), nullptr);
    }

    void searches()
    {
        SolutionTree tree(QStringLiteral("/w/s.kwp"));
        tree.macros.setGlobalMacro(QStringLiteral("SrcDir"), QStringLiteral("/w/src"));
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        // The project directory differs from the solution's /w, so other.c resolves to
        // /w/p/other.c while main.c reaches /w/src through its macro.
        tree.set(project, common, QStringLiteral("project_directory"), QStringLiteral("/w/p"));
        ProjectElement *a = tree.add(project, QStringLiteral("folder"), QStringLiteral("A"));
        ProjectElement *b = tree.add(a, QStringLiteral("folder"), QStringLiteral("B"));
        ProjectElement *main = tree.add(b, QStringLiteral("file"));
        main->setFileName(QStringLiteral("$(SrcDir)/main.c"));
        ProjectElement *other = tree.add(a, QStringLiteral("file"));
        other->setFileName(QStringLiteral("other.c"));
        tree.system.refreshSolution();
        ProjectSystem &system = tree.system;

        QCOMPARE(system.folderPath(main), QStringLiteral("A/B"));
        QCOMPARE(system.findElementByName(tree.solution, QStringLiteral("B")), b);
        // The search by name covers configurations too, not just folders and files.
        QCOMPARE(system.findElementByName(tree.solution, QStringLiteral("Common")), project->configuration(common));
        QCOMPARE(system.findFileByName(tree.solution, QStringLiteral("other.c")), other);
        // The search compares the whole file name as written. This file is stored as
        // "$(SrcDir)/main.c", so its last component alone does not match.
        QCOMPARE(system.findFileByName(tree.solution, QStringLiteral("main.c")), nullptr);
        QVERIFY(main->refersTo(Path(QStringLiteral("/w/src/main.c")), common));
        QVERIFY(!other->refersTo(Path(QStringLiteral("/w/src/main.c")), common));
        QVERIFY(other->refersTo(Path(QStringLiteral("/w/p/other.c")), common));
        QCOMPARE(system.findElementForFile(tree.solution, common, Path(QStringLiteral("/w/src/main.c"))), main);
        QCOMPARE(system.findFileIgnoringCase(tree.solution, common, QStringLiteral("OTHER.C")), other);
        QVERIFY(system.containsFile(a, common, Path(QStringLiteral("/w/src/main.c"))));
        // The element asked is not part of the search, so a file does not contain itself.
        QVERIFY(!system.containsFile(main, common, Path(QStringLiteral("/w/src/main.c"))));
        QVERIFY(tree.solution->refersTo(Path(QStringLiteral("/w/s.kwp")), common));
        // Files come in tree order: main.c is nested deeper, but its folder stands before other.c.
        QCOMPARE(names(system.fileElements(tree.solution)), (QStringList{"main.c", "other.c"}));
        QCOMPARE(system.parentFolder(main), b);
        // The parent of this folder is the project, which is no folder, so the result is null.
        QCOMPARE(system.parentFolder(a), nullptr);
        QStringList paths;
        // The walk starts at the given element and goes on through its siblings and their
        // children. The first child here is the Common configuration, so both files are found by
        // moving on to folder A.
        system.collectFilePaths(paths, project->firstChildElement(), common, false, nullptr);
        QCOMPARE(paths, (QStringList{"/w/src/main.c", "/w/p/other.c"}));
    }
};

// These tests need no window system either, so a main() without GUI support is enough.
QTEST_GUILESS_MAIN(TestProjectOrder)
#include "tst_projectorder.moc"
