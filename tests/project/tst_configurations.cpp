/*
 * Checks how named configurations are listed, matched, created, removed and inherited along a tree
 * of solutions, projects, folders and files. Most tests build a fresh ConfigurationTree, change it
 * and compare the names that come back, so no state passes from one test to the next. Bit flags
 * choose which kinds of configuration a listing returns, and the names are gathered from the
 * solutions around an element. Matching works on top of that: it reads a list of names and
 * wildcards stored in a project and picks from the public configurations.
 */
#include "solutiontreefixture.h"

#include <QTest>

namespace {

// Solution S with the public configurations Debug, Release, "ARM Debug",
// Common, the private Sim, and "Other" of another platform; project P
// holding a configuration of its own.
struct ConfigurationTree : SolutionTree
{
    ProjectElement *project;

    ConfigurationTree()
    {
        // Created out of alphabetical order, so that a sorted result cannot come from the order of
        // creation.
        for (const char *name : {"Release", "Debug", "ARM Debug", "Common"})
            system.createConfiguration(solution, QString::fromLatin1(name), ProjectSystem::PublicConfiguration);
        system.createConfiguration(solution, QStringLiteral("Sim"), ProjectSystem::PrivateConfiguration);
        set(solution, QStringLiteral("Other"), QStringLiteral("Platform"), QStringLiteral("x86"));
        project = add(solution, QStringLiteral("project"), QStringLiteral("P"));
        // Names are gathered from solutions, so this configuration of a project must not turn up
        // in the lists expected below.
        system.createConfiguration(project, QStringLiteral("ProjectOnly"), ProjectSystem::PublicConfiguration);
    }
};

} // namespace

class ConfigurationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void configurationNames_data();
    void configurationNames();
    void namesGatheredFromEnclosingSolutions();
    void allPrivateGivesCommon();
    void acceptedConfigurations();
    void matching_data();
    void matching();
    void createConfiguration();
    void removeConfigurationFromSubtree();
    void inheritedConfigurationsOfDetachedElements();
};

// The flags are bits that add up: 1 asks for Common, 2 for private and 4 for public
// configurations. "Other" appears in no row because it belongs to another platform.
void ConfigurationsTest::configurationNames_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("public") << 4 << QStringList{"ARM Debug", "Debug", "Release"};
    QTest::newRow("private") << 2 << QStringList{"Sim"};
    QTest::newRow("public and private") << 6 << QStringList{"ARM Debug", "Debug", "Release", "Sim"};
    // 5 is 4 + 1. Common takes its alphabetical place and is not put in front.
    QTest::newRow("Common sorted with the others") << 5 << QStringList{"ARM Debug", "Common", "Debug", "Release"};
    QTest::newRow("Common only") << 1 << QStringList{"Common"};
    // An empty selection falls back to Common, so the caller still gets a name to work with.
    QTest::newRow("nothing asked") << 0 << QStringList{"Common"};
}

void ConfigurationsTest::configurationNames()
{
    QFETCH(int, flags);
    QFETCH(QStringList, expected);

    ConfigurationTree tree;
    // The project's own configurations are not listed; the names come from the solution above it.
    QCOMPARE(tree.system.configurationNames(tree.project, flags), expected);
    QCOMPARE(tree.system.configurationNames(nullptr, flags), expected); // the open solution
}

void ConfigurationsTest::namesGatheredFromEnclosingSolutions()
{
    ConfigurationTree tree;
    ProjectElement *inner = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("I"));
    tree.system.createConfiguration(inner, QStringLiteral("Inner"), ProjectSystem::PublicConfiguration);
    tree.system.createConfiguration(inner, QStringLiteral("alpha"), ProjectSystem::PublicConfiguration);
    ProjectElement *project = tree.add(inner, QStringLiteral("project"), QStringLiteral("Q"));
    // Names of both solutions are sorted as one list. "alpha" comes after "Release" because the
    // sorting respects letter case and puts capitals first.
    QCOMPARE(tree.system.configurationNames(project, 4),
             (QStringList{"ARM Debug", "Debug", "Inner", "Release", "alpha"}));
    // The outer solution knows nothing of the inner one's configurations.
    QCOMPARE(tree.system.configurationNames(tree.project, 4), (QStringList{"ARM Debug", "Debug", "Release"}));
}

void ConfigurationsTest::allPrivateGivesCommon()
{
    SolutionTree tree;
    tree.system.createConfiguration(tree.solution, QStringLiteral("A"), ProjectSystem::PrivateConfiguration);
    tree.system.createConfiguration(tree.solution, QStringLiteral("B"), ProjectSystem::PrivateConfiguration);
    // Public names are asked for but only private ones exist, so the fallback to Common applies
    // here too.
    QCOMPARE(tree.system.configurationNames(tree.solution, 4), QStringList{"Common"});
    QCOMPARE(tree.system.configurationNames(tree.solution, 2), (QStringList{"A", "B"}));
}

// Flag 8 lists the element's own configurations that carry the "accepted" mark, instead of
// gathering from solutions.
void ConfigurationsTest::acceptedConfigurations()
{
    ConfigurationTree tree;
    for (const char *name : {"Zed", "Common", "Alpha", "Skipped"}) {
        ProjectElement *configuration =
            tree.system.createConfiguration(tree.project, QString::fromLatin1(name), ProjectSystem::PublicConfiguration);
        // One configuration stays without the mark, to show that the mark decides and not mere
        // presence.
        if (qstrcmp(name, "Skipped") != 0)
            configuration->setAttribute(QStringLiteral("accepted"), QStringLiteral("1"));
    }
    // Child order, unsorted, without "Common".
    QCOMPARE(tree.system.configurationNames(tree.project, 8), (QStringList{"Zed", "Alpha"}));
    // The solution has no marked configuration, and with this flag there is no fallback to Common.
    QCOMPARE(tree.system.configurationNames(tree.solution, 8), QStringList());
}

// The batch text is a list separated by ";". An entry with a star is a wildcard, any other is a
// name, and both are looked up among the public configurations. Common is accepted only when it is
// the whole text.
void ConfigurationsTest::matching_data()
{
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("Common alone") << "Common" << QStringList{"Common"};
    // The special case compares exactly, so "common" is treated as an ordinary name and finds
    // nothing.
    QTest::newRow("common in lower case") << "common" << QStringList();
    QTest::newRow("Common with others is no candidate") << "Common;Debug" << QStringList{"Debug"};
    // Each entry is looked up by itself, so two spellings of one name give it twice.
    QTest::newRow("letter case ignored for names") << "debug;DEBUG" << QStringList{"Debug", "Debug"};
    QTest::newRow("star matches every public configuration")
        << "*" << QStringList{"ARM Debug", "Debug", "Release"};
    // Wildcards respect letter case, unlike plain names.
    QTest::newRow("wildcard case-sensitive") << "*debug" << QStringList();
    QTest::newRow("wildcard suffix") << "*Debug" << QStringList{"ARM Debug", "Debug"};
    // The star makes this entry a wildcard, and then sets in brackets work as well.
    QTest::newRow("wildcard set") << "[DR]*" << QStringList{"Debug", "Release"};
    // "?" alone does not make a wildcard. The entry is looked up as a name, and no configuration
    // is called that.
    QTest::newRow("no star: taken as a name") << "R?lease" << QStringList();
    QTest::newRow("private is no candidate") << "Sim" << QStringList();
    // "Other" is found neither by its name nor by "*r", although it ends in "r".
    QTest::newRow("other platform is no candidate") << "Other;*r" << QStringList();
    // The name gives Release, then the star gives all three public names in sorted order, so four
    // results contain Release twice.
    QTest::newRow("entries in order, duplicates kept")
        << "Release;*" << QStringList{"Release", "ARM Debug", "Debug", "Release"};
    QTest::newRow("empty parts dropped") << ";;Release;" << QStringList{"Release"};
}

void ConfigurationsTest::matching()
{
    QFETCH(QString, batch);
    QFETCH(QStringList, expected);

    ConfigurationTree tree;
    // The list is stored in the project's Debug configuration, and the call below has to name that
    // same configuration to find it.
    tree.set(tree.project, QStringLiteral("Debug"), QStringLiteral("batch_build_configurations"), batch);
    QCOMPARE(tree.system.matchingConfigurations(tree.project, QStringLiteral("Debug")), expected);
}

void ConfigurationsTest::createConfiguration()
{
    SolutionTree tree;
    // The third argument uses the flag values of the listing: 2 creates a private configuration,
    // marked by the "hidden" attribute.
    ProjectElement *privateOne = tree.system.createConfiguration(tree.solution, QStringLiteral("P"), 2);
    QCOMPARE(privateOne->attribute(QStringLiteral("hidden")), QStringLiteral("Yes"));
    QCOMPARE(privateOne->displayName(), QStringLiteral("P"));
    QCOMPARE(privateOne->parentElement(), tree.solution);
    QCOMPARE(tree.system.initialised, 0);

    ProjectElement *publicOne = tree.system.createConfiguration(tree.solution, QStringLiteral("Q"), 4);
    QVERIFY(!publicOne->hasAttribute(QStringLiteral("hidden")));
    QCOMPARE(tree.system.initialised, 0);

    // Only the value 8 runs the initialisation, which the test system counts; the two calls before
    // left the counter at 0.
    ProjectElement *initialised = tree.system.createConfiguration(tree.solution, QStringLiteral("R"), 8);
    QCOMPARE(tree.system.initialised, 1);
    QCOMPARE(initialised->attribute(QStringLiteral("initialised")), QStringLiteral("Yes"));
    QVERIFY(!initialised->hasAttribute(QStringLiteral("hidden")));

    // Creating a name again does not return the existing element but adds a second one. Lookup by
    // name still finds the first, so callers have to look before they create.
    ProjectElement *again = tree.system.createConfiguration(tree.solution, QStringLiteral("Q"), 4);
    QVERIFY(again != publicOne);
    QCOMPARE(tree.solution->configuration(QStringLiteral("Q")), publicOne);
    // Without an owner nothing is created, and the result is null.
    QVERIFY(!tree.system.createConfiguration(nullptr, QStringLiteral("Q"), 4));
}

void ConfigurationsTest::removeConfigurationFromSubtree()
{
    ConfigurationTree tree;
    ProjectElement *folder = tree.add(tree.project, QStringLiteral("folder"), QStringLiteral("F"));
    ProjectElement *file = tree.system.addFile(folder, QStringLiteral("a.c"));
    // The same configurations are put on three levels, to show that removal goes down from the
    // solution through every one of them.
    for (ProjectElement *owner : {tree.project, folder, file}) {
        tree.set(owner, QStringLiteral("Debug"), QStringLiteral("x"), QStringLiteral("1"));
        tree.set(owner, QStringLiteral("Release"), QStringLiteral("x"), QStringLiteral("2"));
    }
    tree.system.removeConfiguration(tree.solution, QStringLiteral("Debug"));
    for (ProjectElement *owner : {tree.solution, tree.project, folder, file}) {
        QVERIFY(!owner->configuration(QStringLiteral("Debug")));
        QVERIFY(owner->configuration(QStringLiteral("Release")));
    }
    QCOMPARE(folder->childCount(), 1);
    // Letter case matters.
    tree.system.removeConfiguration(tree.solution, QStringLiteral("release"));
    QVERIFY(file->configuration(QStringLiteral("Release")));
}

void ConfigurationsTest::inheritedConfigurationsOfDetachedElements()
{
    ConfigurationTree tree;
    // Release now inherits from Debug. The project and the solution must give the same answer,
    // since the relation is found through the enclosing solution.
    tree.inherit(QStringLiteral("Release"), QStringLiteral("Debug"));
    QCOMPARE(tree.system.inheritedConfigurations(tree.project, QStringLiteral("Release")), QStringList{"Debug"});
    QCOMPARE(tree.system.inheritedConfigurations(tree.solution, QStringLiteral("Release")), QStringList{"Debug"});
    QVERIFY(tree.system.inheritedConfigurations(nullptr, QStringLiteral("Release")).isEmpty());
    // The element has no parent and so no enclosing solution, which makes its list empty, as for
    // null. The returned pointer owns the element and, being declared after the tree, releases it
    // before the tree goes.
    auto detached = tree.system.createElement(QStringLiteral("project"));
    QVERIFY(tree.system.inheritedConfigurations(detached.get(), QStringLiteral("Release")).isEmpty());
    QVERIFY(!solutionElement(detached.get()));
}

QTEST_GUILESS_MAIN(ConfigurationsTest)
#include "tst_configurations.moc"
