// Writing the entries a project chose from its property-group file into the
// project's own values: what each kind of entry child adds and where, the
// conditions on configuration and property, the macros of every group, the
// groups of the installation's shared files left out, texts holding list
// characters kept whole, and the saved solution as another reader sees it.

#include "groupfixture.h"
#include "settings/macros/escapedlist.h"
#include "tests/testrequire.h"

#include <QProcess>
#include <QTest>

namespace {

const QString definitionsKey = QStringLiteral("c_preprocessor_definitions");
const QString includesKey = QStringLiteral("c_user_include_directories");
const QString librariesKey = QStringLiteral("linker_additional_files");
const QString macrosKey = QStringLiteral("macros");

// The project of tests/project/data/groupentries with the list properties
// the entries extend, "opt" set to "Yes" and the configuration "Fast" that
// inherits "Release".
struct EntriesFixture : GroupFixture
{
    std::vector<std::unique_ptr<PropertyClass>> lists;

    EntriesFixture() : GroupFixture(QStringLiteral("groupentries"), QStringLiteral("propertyGroups.xml"))
    {
        for (const QString &key : {definitionsKey, includesKey, librariesKey}) {
            lists.push_back(testDefinition(key, PropertyClass::StringList));
            tree.system.addPropertyClass(lists.back().get());
        }
        tree.set(project, QStringLiteral("Common"), QStringLiteral("opt"), QStringLiteral("Yes"));
        tree.inherit(QStringLiteral("Fast"), QStringLiteral("Release"));
    }

    void apply(const QString &configuration)
    {
        PropertyValueGroupLibraryFiles::applyGroupEntries(file(), project, configuration);
    }

    // The project's own value of the property in the configuration.
    QString own(const QString &key, const QString &configuration = QStringLiteral("Common"))
    {
        return tree.system.ownPropertyValue(project, tree.system.findPropertyClass(key), configuration);
    }
    QStringList ownList(const QString &key, const QString &configuration = QStringLiteral("Common"))
    {
        return splitEscapedList(own(key, configuration), false);
    }
};

const QStringList commonDefinitions{"BOARD_ALPHA", "CLOCK=8000000", "LIST=a;b\\c", "FAST"};

} // namespace

class TestGroupEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtureCopied()
    {
        EntriesFixture fixture;
        QVERIFY(fixture.copied);
        QVERIFY(fixture.file());
        QVERIFY(fixture.tree.system.findPropertyClass(macrosKey));
    }

    // Every kind of child, in the configuration "Debug": definitions with and
    // without a value, one that holds ';' and '\', the include directory as
    // written, the library, the entry's macro after the group's own.
    void entriesOfTheChosenGroups()
    {
        EntriesFixture fixture;
        fixture.apply(QStringLiteral("Debug"));
        QCOMPARE(fixture.ownList(definitionsKey), commonDefinitions);
        QCOMPARE(fixture.ownList(definitionsKey, QStringLiteral("Debug")), QStringList{"DEBUG_ONLY"});
        QCOMPARE(fixture.own(includesKey), QStringLiteral("$(ProjectDir)/board"));
        QCOMPARE(fixture.own(librariesKey), QStringLiteral("libalpha.a"));
        // A group whose chosen entry does not exist still adds its macro.
        QCOMPARE(fixture.ownList(macrosKey), (QStringList{"Board=Alpha", "BoardName=alpha", "Runtime=Missing"}));
        // Texts without ';' or '\' are written as they are; the one that
        // holds them is escaped so that the list keeps it whole.
        QVERIFY(fixture.own(definitionsKey).startsWith(QStringLiteral("BOARD_ALPHA;CLOCK=8000000;LIST=a\\;b\\\\c;")));
    }

    // Where the child says "Release": written in "Release" exactly when the
    // configuration applied is "Release" or inherits it.
    void configurationCondition_data()
    {
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("debug");
        QTest::newRow("Release") << "Release" << "RELEASE_ONLY" << "";
        QTest::newRow("inherits Release") << "Fast" << "RELEASE_ONLY" << "";
        QTest::newRow("Debug") << "Debug" << "" << "DEBUG_ONLY";
        QTest::newRow("inherits Debug") << "Sub" << "" << "DEBUG_ONLY";
        QTest::newRow("Common") << "Common" << "" << "";
    }
    void configurationCondition()
    {
        QFETCH(QString, configuration);
        QFETCH(QString, release);
        QFETCH(QString, debug);
        EntriesFixture fixture;
        fixture.apply(configuration);
        QCOMPARE(fixture.own(definitionsKey, QStringLiteral("Release")), release);
        QCOMPARE(fixture.own(definitionsKey, QStringLiteral("Debug")), debug);
        QCOMPARE(fixture.ownList(definitionsKey), commonDefinitions);
    }

    // "property" and "property_value": the child applies when the project's
    // value of that property equals the given text.
    void propertyCondition_data()
    {
        QTest::addColumn<QString>("opt");
        QTest::addColumn<QString>("definition");
        QTest::newRow("Yes") << "Yes" << "FAST";
        QTest::newRow("No") << "No" << "SLOW";
        QTest::newRow("neither") << "Maybe" << "";
    }
    void propertyCondition()
    {
        QFETCH(QString, opt);
        QFETCH(QString, definition);
        EntriesFixture fixture;
        fixture.tree.set(fixture.project, QStringLiteral("Common"), QStringLiteral("opt"), opt);
        fixture.apply(QStringLiteral("Debug"));
        const QStringList written = fixture.ownList(definitionsKey);
        QCOMPARE(written.contains(QStringLiteral("FAST")), definition == QLatin1String("FAST"));
        QCOMPARE(written.contains(QStringLiteral("SLOW")), definition == QLatin1String("SLOW"));
    }

    // Another entry chosen: only its children are written.
    void otherEntryChosen()
    {
        EntriesFixture fixture;
        fixture.tree.set(fixture.project, QStringLiteral("Debug"), QStringLiteral("Board"), QStringLiteral("Beta"));
        fixture.apply(QStringLiteral("Debug"));
        QCOMPARE(fixture.own(definitionsKey), QStringLiteral("BOARD_BETA"));
        QVERIFY(fixture.own(librariesKey).isNull());
        QCOMPARE(fixture.ownList(macrosKey), (QStringList{"Board=Beta", "Runtime=Missing"}));
    }

    // The installation's shared group file is in scope for the project (its
    // group is offered and its definitions reach the compiler) but nothing of
    // it is written into the project.
    void libraryGroupsSkipped()
    {
        EntriesFixture fixture;
        QVERIFY(fixture.registry().findGroupClass(fixture.file(), QStringLiteral("Shared"), false, 0));
        fixture.apply(QStringLiteral("Debug"));
        QVERIFY(!fixture.ownList(definitionsKey).contains(QStringLiteral("SHARED")));
        QVERIFY(!fixture.own(librariesKey).contains(QStringLiteral("libshared.a")));
        QVERIFY(!fixture.own(macrosKey).contains(QStringLiteral("Shared")));
    }

    void applyingTwiceAppendsTwice()
    {
        EntriesFixture fixture;
        fixture.apply(QStringLiteral("Debug"));
        fixture.apply(QStringLiteral("Debug"));
        QCOMPARE(fixture.ownList(definitionsKey), commonDefinitions + commonDefinitions);
        QCOMPARE(fixture.ownList(librariesKey), (QStringList{"libalpha.a", "libalpha.a"}));
        QCOMPARE(fixture.ownList(definitionsKey, QStringLiteral("Debug")), (QStringList{"DEBUG_ONLY", "DEBUG_ONLY"}));
    }

    void noFileNoElement()
    {
        EntriesFixture fixture;
        PropertyValueGroupLibraryFiles::applyGroupEntries(nullptr, fixture.project, QStringLiteral("Debug"));
        PropertyValueGroupLibraryFiles::applyGroupEntries(fixture.file(), nullptr, QStringLiteral("Debug"));
        QVERIFY(fixture.own(macrosKey).isNull());
    }

    // The saved solution read by Python's XML parser: the project's
    // configurations carry the appended values as attributes.
    void savedSolutionReadBack()
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        EntriesFixture fixture;
        fixture.apply(QStringLiteral("Release"));
        QVERIFY(fixture.tree.system.saveSolution(fixture.tree.solution, false));
        static const char reader[] =
            "import sys, xml.etree.ElementTree as ET\n"
            "keys = sys.argv[2:]\n"
            "for project in ET.parse(sys.argv[1]).getroot().iter('project'):\n"
            "    for c in project.findall('configuration'):\n"
            "        for k in keys:\n"
            "            if k in c.attrib:\n"
            "                print(project.get('Name') + '|' + c.get('Name') + '|' + k + '|' + c.get(k))\n";
        QProcess process;
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(reader),
                               fixture.directory.filePath(QStringLiteral("s.kwp")), definitionsKey, includesKey,
                               librariesKey, macrosKey});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                     Qt::SkipEmptyParts);
        lines.sort();
        const QStringList expected{
            "P|Common|c_preprocessor_definitions|BOARD_ALPHA;CLOCK=8000000;LIST=a\\;b\\\\c;FAST",
            "P|Common|c_user_include_directories|$(ProjectDir)/board",
            "P|Common|linker_additional_files|libalpha.a",
            "P|Common|macros|Board=Alpha;BoardName=alpha;Runtime=Missing",
            "P|Release|c_preprocessor_definitions|RELEASE_ONLY",
        };
        QCOMPARE(lines, expected);
    }
};

QTEST_GUILESS_MAIN(TestGroupEntries)
#include "tst_groupentries.moc"
