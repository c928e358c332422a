// The packages projects need: their own list and what the chosen group
// entries name, for one project and for a whole solution.

#include "project/packagedependencies.h"
#include "tests/project/groupfixture.h"

#include <QTest>

// Each test builds its own GroupFixture, because the tests change project properties and delete
// library files.
class TestPackageDependencies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void packages_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("groupFile"); // "-": the fixture's
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QStringList>("initial");
        // A project's own packages come first, without empty entries and repeats: "A;B;;A" gives
        // A, B. Names from groups follow.
        QTest::addColumn<QStringList>("expected");
        // "Shared" comes from two groups and is listed twice.
        QTest::newRow("Debug") << "A;B;;A" << "-" << "Debug" << QStringList()
                               << QStringList{"A", "B", "M3_Support", "Debug_Pkg", "Shared", "Shared"};
        // Sub names no packages itself and must still get Debug_Pkg, through the configuration it
        // inherits from.
        QTest::newRow("inherits Debug") << "" << "-" << "Sub" << QStringList()
                                        << QStringList{"M3_Support", "Debug_Pkg", "Shared", "Shared"};
        QTest::newRow("Release") << "A" << "-" << "Release" << QStringList()
                                 << QStringList{"A", "M3_Support", "Shared", "Shared"};
        // Names already in the list stay in front and are not added again: B is there, so the
        // project's own list adds just A.
        QTest::newRow("list holds B") << "A;B;;A" << "-" << "Release" << QStringList{"B"}
                                      << QStringList{"B", "A", "M3_Support", "Shared", "Shared"};
        // "None" switches off the project's group file, so M3_Support goes. Shared stays, since it
        // comes from the package libraries.
        QTest::newRow("no group file") << "A" << "None" << "Debug" << QStringList()
                                       << QStringList{"A", "Shared", "Shared"};
        // An empty path has the same effect as "None".
        QTest::newRow("empty group file") << "" << "" << "Debug" << QStringList() << QStringList{"Shared", "Shared"};
    }

    void packages()
    {
        QFETCH(QString, own);
        QFETCH(QString, groupFile);
        QFETCH(QString, configuration);
        QFETCH(QStringList, initial);
        QFETCH(QStringList, expected);
        GroupFixture fixture;
        QVERIFY(fixture.copied);
        fixture.tree.set(fixture.project, QStringLiteral("Common"), QStringLiteral("package_dependencies"), own);
        // The "-" row leaves the property untouched, which differs from setting it to an empty
        // text.
        if (groupFile != QLatin1String("-"))
            fixture.tree.set(fixture.project, QStringLiteral("Common"), QStringLiteral("property_groups_file_path"),
                             groupFile);
        // The function adds to the list it is given, so it starts from a copy of the initial one.
        QStringList list = initial;
        fixture.tree.system.packageDependencies(fixture.project, configuration, list);
        QCOMPARE(list, expected);
    }

    // Projects of nested solutions count; a project inside a folder does not.
    void wholeSolution()
    {
        GroupFixture fixture;
        SolutionTree &tree = fixture.tree;
        // Leaves the package libraries as the only groups, which keeps the expected list short.
        tree.set(fixture.project, QStringLiteral("Common"), QStringLiteral("property_groups_file_path"),
                 QStringLiteral("None"));
        tree.set(fixture.project, QStringLiteral("Common"), QStringLiteral("package_dependencies"),
                 QStringLiteral("Top"));
        ProjectElement *nested = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("N"));
        ProjectElement *inner = tree.add(nested, QStringLiteral("project"), QStringLiteral("Inner"));
        tree.set(inner, QStringLiteral("Common"), QStringLiteral("package_dependencies"), QStringLiteral("InnerPkg"));
        tree.set(inner, QStringLiteral("Common"), QStringLiteral("property_groups_file_path"), QStringLiteral("None"));
        // Its project names "Lost", which must not turn up in the result.
        ProjectElement *folder = tree.add(tree.solution, QStringLiteral("folder"), QStringLiteral("F"));
        ProjectElement *hidden = tree.add(folder, QStringLiteral("project"), QStringLiteral("InFolder"));
        tree.set(hidden, QStringLiteral("Common"), QStringLiteral("package_dependencies"), QStringLiteral("Lost"));
        // The tree was built by hand, so the system is brought up to date before it is asked.
        tree.system.refreshSolution();
        QStringList list;
        tree.system.collectPackageDependencies(tree.solution, QStringLiteral("Release"), list);
        // Projects follow in tree order, each with its own names first. Shared appears again for
        // Inner, so repeats from groups are kept across projects too.
        QCOMPARE(list, (QStringList{"Top", "Shared", "Shared", "InnerPkg", "Shared", "Shared"}));
    }

    // After invalidation the package libraries are scanned again.
    void invalidatedLibrariesAreScannedAgain()
    {
        GroupFixture fixture;
        fixture.tree.set(fixture.project, QStringLiteral("Common"), QStringLiteral("property_groups_file_path"),
                         QStringLiteral("None"));
        QStringList list;
        fixture.tree.system.packageDependencies(fixture.project, QStringLiteral("Release"), list);
        // This first call scans the libraries, and the result is what the next call still has to
        // return after the file is gone.
        QCOMPARE(list, (QStringList{"Shared", "Shared"}));
        QVERIFY(QFile::remove(fixture.directory.filePath(QStringLiteral("packages/libraries/x/propertyGroups.xml"))));
        // Needed before each new query, since the names would otherwise be added to the old ones.
        list.clear();
        fixture.tree.system.packageDependencies(fixture.project, QStringLiteral("Release"), list);
        QCOMPARE(list, (QStringList{"Shared", "Shared"})); // not scanned again yet
        fixture.tree.system.invalidatePackageLibraryGroups();
        list.clear();
        fixture.tree.system.packageDependencies(fixture.project, QStringLiteral("Release"), list);
        // One of the two groups naming Shared went with the deleted file, so a fresh scan finds it
        // once.
        QCOMPARE(list, QStringList{"Shared"});
    }
};

QTEST_GUILESS_MAIN(TestPackageDependencies)
#include "tst_packagedependencies.moc"
