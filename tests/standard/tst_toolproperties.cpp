// Tool property files: the installation's gcc_warning_options.xml as the
// default of every project, a project that names another file, switching
// between them, and files that cannot be read.

#include "standardtree.h"

#include "projectsystems/standard/toolpropertyset.h"

#include <QTest>

namespace {

const QString common = QStringLiteral("Common");
const QString dataDir = QStringLiteral(TESSARY_TEST_DATA);

bool ownsDefinition(const ToolPropertySet *set, const QString &key)
{
    for (const auto &definition : set->ownedProperties) {
        if (definition->name() == key)
            return true;
    }
    return false;
}

QList<int> kindsOf(const StandardProjectSystem &system, const PropertyClass *definition)
{
    QList<int> kinds;
    for (int kind = 0; kind < StandardProjectSystem::outputKindCount; ++kind) {
        if (system.inKindProperties(definition, kind))
            kinds.append(kind);
    }
    return kinds;
}

} // namespace

class ToolPropertiesTest : public QObject
{
    Q_OBJECT

private:
    // Projects: A uses the installation's default file, B names another
    // file, C names none, D names a file that cannot be read.
    struct Fixture
    {
        StandardTree tree{QStringLiteral("$(StudioDir)/bin/gcc_warning_options.xml"), dataDir};
        ProjectElement *a = tree.project(QStringLiteral("A"), QStringLiteral("Executable"));
        ProjectElement *b = tree.project(QStringLiteral("B"), QStringLiteral("Executable"));
        ProjectElement *c = tree.project(QStringLiteral("C"), QStringLiteral("Executable"));
        ProjectElement *d = tree.project(QStringLiteral("D"), QStringLiteral("Executable"));
        ProjectElement *fileOfA = tree.file(tree.add(a, QStringLiteral("folder"), QStringLiteral("F")),
                                            QStringLiteral("main.c"));
        Fixture()
        {
            tree.set(b, QStringLiteral("build_generic_options_file_name"), dataDir + "/bin/other_options.xml");
            tree.set(c, QStringLiteral("build_generic_options_file_name"), QString());
            tree.set(d, QStringLiteral("build_generic_options_file_name"), dataDir + "/bin/broken_options.xml");
        }
        StandardProjectSystem &system() { return tree.system; }
        PropertyClass *find(const char *key) { return tree.system.findPropertyClass(QLatin1String(key)); }
    };

private Q_SLOTS:
    void installsTheDefaultFile()
    {
        Fixture f;
        StandardProjectSystem &system = f.system();
        const PropertyClass *builtinMapFile = f.find("linker_map_file");
        QCOMPARE(system.standardProperty(QStringLiteral("build_generic_options_file_name"))->defaultValue(),
                 dataDir + "/bin/gcc_warning_options.xml");

        system.selectToolProperties(f.fileOfA, common);
        ToolPropertySet *set = system.currentToolPropertySet();
        QVERIFY(set);
        QCOMPARE(set->fileName, dataDir + "/bin/gcc_warning_options.xml");

        // Kinds and pages by tool; the comments did not end the reading.
        const PropertyClass *all = f.find("gcc_warn_all");
        QVERIFY(all);
        QCOMPARE(kindsOf(system, all), (QList<int>{2, 3, 7}));
        QCOMPARE(all->page(), QStringLiteral("Code"));
        QCOMPARE(all->group(), QStringLiteral("Warning"));
        QCOMPARE(kindsOf(system, f.find("asm_fatal_warnings")), QList<int>{4});
        QCOMPARE(f.find("asm_fatal_warnings")->page(), QStringLiteral("Assembler"));
        QCOMPARE(kindsOf(system, f.find("c_strict_prototypes")), QList<int>{2});
        QCOMPARE(kindsOf(system, f.find("cpp_old_style_cast")), QList<int>{3});

        // Tool names are compared exactly: "Compiler" and "frobnicator" name
        // no tool, so the option is kept but never offered.
        QVERIFY(!f.find("unknown_tool_option"));
        QVERIFY(ownsDefinition(set, QStringLiteral("unknown_tool_option")));
        for (const auto &definition : set->ownedProperties) {
            if (definition->name() == QLatin1String("unknown_tool_option"))
                QVERIFY(kindsOf(system, definition.get()).isEmpty());
        }

        // The group is registered with its entries as choices, and its
        // default entry gave gcc_warn_all a new default.
        const PropertyClass *group = f.find("warning_level");
        QVERIFY(group);
        // Display texts split off only when the first entry has one.
        QCOMPARE(group->choiceValues(), (QStringList{"Low", "High~~Many Warnings"}));
        QVERIFY(group->choiceDisplayTexts().isEmpty());
        QCOMPARE(group->order(), 16);
        QCOMPARE(group->page(), QStringLiteral("Code"));
        QCOMPARE(all->defaultValue(), QStringLiteral("Yes"));
        QVERIFY(kindsOf(system, group).isEmpty());

        // Default overrides of existing definitions; unknown names ignored.
        QCOMPARE(f.find("c_additional_options")->defaultValue(), QStringLiteral("-Wextra"));
        QVERIFY(!f.find("no_such_property"));

        // The tool's own linker_map_file took the key of the built-in one.
        QVERIFY(f.find("linker_map_file") != builtinMapFile);
    }

    void switchingRestoresDefaultsAndReplacedDefinitions()
    {
        Fixture f;
        StandardProjectSystem &system = f.system();
        const PropertyClass *builtinMapFile = f.find("linker_map_file");
        const QString optionsDefault = f.find("c_additional_options")->defaultValue();

        system.selectToolProperties(f.a, common);
        ToolPropertySet *first = system.currentToolPropertySet();
        system.selectToolProperties(f.b, common);
        ToolPropertySet *second = system.currentToolPropertySet();
        QVERIFY(second && second != first);
        QCOMPARE(second->fileName, dataDir + "/bin/other_options.xml");

        QVERIFY(!f.find("gcc_warn_all"));
        QVERIFY(!f.find("warning_level"));
        QCOMPARE(f.find("c_additional_options")->defaultValue(), optionsDefault);
        QCOMPARE(f.find("linker_map_file"), builtinMapFile);
        QVERIFY(f.find("linker_gc_sections"));
        QCOMPARE(f.find("asm_additional_options")->defaultValue(), QStringLiteral("-g"));

        // Back to A: the set read before is installed again, not re-read.
        system.selectToolProperties(f.fileOfA, common);
        QCOMPARE(system.currentToolPropertySet(), first);
        QCOMPARE(system.toolPropertySets().size(), size_t(2));
        QCOMPARE(f.find("c_additional_options")->defaultValue(), QStringLiteral("-Wextra"));
        QCOMPARE(f.find("asm_additional_options")->defaultValue(), QString());
        QVERIFY(!f.find("linker_gc_sections"));
        QVERIFY(f.find("linker_map_file") != builtinMapFile);

        // Asking again for the same project changes nothing.
        system.selectToolProperties(f.a, common);
        QCOMPARE(system.currentToolPropertySet(), first);
    }

    void emptyAndUnreadableFiles()
    {
        Fixture f;
        StandardProjectSystem &system = f.system();
        system.selectToolProperties(f.a, common);
        ToolPropertySet *first = system.currentToolPropertySet();

        // A file that cannot be read leaves the installed set and is not kept.
        system.selectToolProperties(f.d, common);
        QCOMPARE(system.currentToolPropertySet(), first);
        QCOMPARE(system.toolPropertySets().size(), size_t(1));
        QVERIFY(!system.readToolPropertyFile(dataDir + "/bin/no_such_file.xml"));
        QVERIFY(!system.readToolPropertyFile(QString()));

        // No file name withdraws the set.
        system.selectToolProperties(f.c, common);
        QVERIFY(!system.currentToolPropertySet());
        QVERIFY(!f.find("gcc_warn_all"));
        QCOMPARE(f.find("c_additional_options")->defaultValue(), QString());
    }

    void outsideProjectsNothingChanges()
    {
        Fixture f;
        StandardProjectSystem &system = f.system();
        system.selectToolProperties(f.tree.solution, common);
        system.selectToolProperties(nullptr, common);
        QVERIFY(!system.currentToolPropertySet());
        QVERIFY(system.toolPropertySets().empty());
    }

    void closingTheSolutionForgetsWithoutWithdrawing()
    {
        Fixture f;
        StandardProjectSystem &system = f.system();
        system.selectToolProperties(f.a, common);
        system.closeSolution();
        QVERIFY(!system.currentToolPropertySet());
        QVERIFY(f.find("gcc_warn_all"));
        QCOMPARE(system.toolPropertySets().size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(ToolPropertiesTest)
#include "tst_toolproperties.moc"
