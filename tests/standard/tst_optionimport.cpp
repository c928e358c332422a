// Importing a foreign option list into properties: what each kind of argument
// becomes, what stays in the additional options, the backup that makes a
// second import of the same list a no-op, and which element receives it.

#include "standardtree.h"

#include "project/propertyclass.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The build has to define the macro as a string literal, or this line does not compile.
const QString dataDir = QStringLiteral(TESSARY_TEST_DATA);
const QString common = QStringLiteral("Common");

// A project property whose option map the test fills, as a tool chain would.
std::unique_ptr<ProjectPropertyClass> optimizationProperty()
{
    // Returned as a unique_ptr because the project system is handed only a plain pointer to it;
    // ImportTree keeps the object.
    auto definition = std::make_unique<ProjectPropertyClass>(
        QStringLiteral("import_optimization"), PropertyClass::Enumeration,
        QStringList{"None", "Level 1", "Level 2"}, QStringLiteral("Code"), QStringLiteral("Code Generation"),
        QStringLiteral("Optimization"), QString(), QStringLiteral("None"), 0, 0);
    definition->addChoiceOption(QStringLiteral("-O1"), QStringLiteral("Level 1"));
    definition->addChoiceOption(QStringLiteral("-O2"), QStringLiteral("Level 2"));
    // A known option whose choice is empty. It lets a test show that such an option is left among
    // the additional options instead of selecting nothing.
    definition->addChoiceOption(QStringLiteral("-Os"), QString());
    return definition;
}

// Every key an import in these tests may write.
const QStringList watchedKeys{
    "c_additional_options", "asm_additional_options", "linker_additional_options",
    "c_additional_options_backup", "asm_additional_options_backup", "link_additional_options_backup",
    "c_preprocessor_definitions", "c_preprocessor_definitions_asm_only", "c_user_include_directories",
    "c_user_include_directories_asm_only", "c_system_include_directories", "c_macros_files", "c_include_files",
    "c_include_files_asm_only", "import_warning_level", "import_float_abi", "import_stack_usage",
    "import_optimization"};

struct ImportTree : StandardTree
{
    std::unique_ptr<ProjectPropertyClass> optimization = optimizationProperty();
    ProjectElement *app = nullptr;

    ImportTree() : StandardTree(QStringLiteral("$(StudioDir)/bin/import_options.xml"), dataDir)
    {
        // Must happen before the first import, so that the options of this property are known when
        // the arguments are matched.
        system.addPropertyClass(optimization.get());
        app = project(QStringLiteral("App"), QStringLiteral("Executable"));
    }

    // Asks for the registered property classes first and falls back to the standard properties, so
    // the tests can name both kinds by key alone.
    const PropertyClass *definition(const QString &key) const
    {
        if (const PropertyClass *found = system.findPropertyClass(key))
            return found;
        return system.standardProperty(key);
    }

    void import(ProjectElement *element, const QString &propertyKey, const QStringList &arguments)
    {
        system.importAdditionalOptions(element, common, definition(propertyKey), arguments, true);
    }

    // "key=value" for each watched key the element sets itself.
    QStringList ownValues(ProjectElement *element) const
    {
        // The entries follow the order of watchedKeys and not the order of writing, so expected
        // lists must be written in that order too.
        QStringList values;
        for (const QString &key : watchedKeys) {
            QString value;
            // The call gives false when the element has no value of its own. A file therefore does
            // not show what it inherits from its project, which firstFileGoesToProject() depends
            // on.
            if (element->localPropertyValue(common, definition(key), value))
                values << key + u'=' + value;
        }
        return values;
    }
};

} // namespace

// Each test works on a fresh ImportTree. An import leaves a backup behind that influences later
// imports, so a shared tree would make the results depend on the order of the tests.
class tst_OptionImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void import_data();
    void import();
    void firstFileGoesToProject();
    void fileWithoutProject();
    void appendsToOwnValue();
    void otherPropertyChangesNothing();
    void toolChoiceOption_data();
    void toolChoiceOption();
};

void tst_OptionImport::import_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("values"); // in the order of watchedKeys

    // Options with an attached value lose their prefix, and the others take the next argument. The
    // quotes around "my inc" are dropped, while those in VER="2" belong to the definition and
    // stay. Only -mthumb is left over. The backup holds the complete list in its original order,
    // joined with semicolons, including the arguments that were taken.
    QTest::newRow("definitions and directories")
        << "c_additional_options"
        << QStringList{"-DNDEBUG", "-DVER=\"2\"", "-Iinc", "-I\"my inc\"", "-isystem", "sys", "-imacros", "m.h",
                       "-include", "f.h", "-mthumb"}
        << QStringList{"c_additional_options=-mthumb",
                       "c_additional_options_backup=-DNDEBUG;-DVER=\"2\";-Iinc;-I\"my inc\";-isystem;sys;-imacros;"
                       "m.h;-include;f.h;-mthumb",
                       "c_preprocessor_definitions=NDEBUG;VER=\"2\"", "c_user_include_directories=inc;my inc",
                       "c_system_include_directories=sys", "c_macros_files=m.h", "c_include_files=f.h"};
    // The same options go to the assembler's own properties, while the plain C keys stay unset.
    QTest::newRow("assembler row")
        << "asm_additional_options" << QStringList{"-DASM", "-Iai", "-include", "a.h", "-g"}
        << QStringList{"asm_additional_options=-g", "asm_additional_options_backup=-DASM;-Iai;-include;a.h;-g",
                       "c_preprocessor_definitions_asm_only=ASM", "c_user_include_directories_asm_only=ai",
                       "c_include_files_asm_only=a.h"};
    // The linker row has no -D or -I properties, but -isystem and tool
    // options are taken for every row.
    QTest::newRow("linker row")
        << "linker_additional_options" << QStringList{"-DX", "-isystem", "s", "-fstack-usage", "-lm"}
        << QStringList{"linker_additional_options=-DX;-lm",
                       "link_additional_options_backup=-DX;-isystem;s;-fstack-usage;-lm",
                       "c_system_include_directories=s", "import_stack_usage=Yes"};
    // A tool option may take its value from the next argument: "-mfloat-abi" and "hard" are both
    // removed and select hard. The stored value is the name of the choice, such as "Extra
    // (Wextra)", and not the option. -x matches nothing and stays.
    QTest::newRow("tool choices")
        << "c_additional_options" << QStringList{"-Wextra", "-mfloat-abi", "hard", "-fstack-usage", "-x"}
        << QStringList{"c_additional_options=-x", "c_additional_options_backup=-Wextra;-mfloat-abi;hard;-fstack-usage;-x",
                       "import_warning_level=Extra (Wextra)", "import_float_abi=hard", "import_stack_usage=Yes"};
    // -O1 selects Level 1 and -O2 then replaces it with Level 2; both leave the list. -Os is known
    // but has an empty choice, so it stays in the additional options.
    QTest::newRow("project property: the later option wins, an empty choice stays")
        << "c_additional_options" << QStringList{"-O1", "-O2", "-Os"}
        << QStringList{"c_additional_options=-Os", "c_additional_options_backup=-O1;-O2;-Os",
                       "import_optimization=Level 2"};
    // With nothing left over the element has no additional options of its own at all, rather than
    // an empty value, so no such entry is expected. The backup is still written.
    QTest::newRow("everything taken reverts the options and writes the backup")
        << "c_additional_options" << QStringList{"-DA", "-Wall"}
        << QStringList{"c_additional_options_backup=-DA;-Wall", "c_preprocessor_definitions=A",
                       "import_warning_level=Common (Wall)"};
    // The empty argument is dropped, and the two remaining ones are stored as they are. The backup
    // is tied to at least one argument having been taken.
    QTest::newRow("nothing recognised: no backup")
        << "c_additional_options" << QStringList{"-fno-common", "", "-g"}
        << QStringList{"c_additional_options=-fno-common;-g"};
    // The counterpart -fstack-usage selects Yes in the rows above; this form has no choice to
    // select and so counts as not recognised, which also means no backup.
    QTest::newRow("an option with an empty choice is not taken")
        << "c_additional_options" << QStringList{"-fno-stack-usage"}
        << QStringList{"c_additional_options=-fno-stack-usage"};
    // A blank argument must not select the choices that have no option text
    // ("Quiet" of the warning level).
    QTest::newRow("blank arguments select nothing")
        << "c_additional_options" << QStringList{"", "-g", ""} << QStringList{"c_additional_options=-g"};
    // There is no argument left to serve as its value. The backup is there because -Iinc was
    // taken.
    QTest::newRow("-include as the last argument stays")
        << "c_additional_options" << QStringList{"-Iinc", "-include"}
        << QStringList{"c_additional_options=-include", "c_additional_options_backup=-Iinc;-include",
                       "c_user_include_directories=inc"};
    // A bare -D names nothing itself; it stays with its value rather than
    // adding an empty definition.
    QTest::newRow("a bare -D stays with its value")
        << "c_additional_options" << QStringList{"-D", "X", "-DY"}
        << QStringList{"c_additional_options=-D;X", "c_additional_options_backup=-D;X;-DY",
                       "c_preprocessor_definitions=Y"};
    // Not even an empty value is written.
    QTest::newRow("empty list") << "c_additional_options" << QStringList{} << QStringList{};
    // The argument after an option is its value, whatever it looks like; the
    // walk goes on after it.
    QTest::newRow("-isystem taking -isystem as its value")
        << "c_additional_options" << QStringList{"-isystem", "-isystem", "x"}
        << QStringList{"c_additional_options=x", "c_additional_options_backup=-isystem;-isystem;x",
                       "c_system_include_directories=-isystem"};
}

void tst_OptionImport::import()
{
    QFETCH(QString, property);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, values);

    ImportTree tree;
    tree.import(tree.app, property, arguments);
    // Compares every watched key, so a value written to a property the row does not mention fails
    // as well.
    QCOMPARE(tree.ownValues(tree.app), values);
}

void tst_OptionImport::firstFileGoesToProject()
{
    ImportTree tree;
    ProjectElement *first = tree.file(tree.app, QStringLiteral("a.c"));
    ProjectElement *second = tree.file(tree.app, QStringLiteral("b.c"));
    ProjectElement *third = tree.file(tree.app, QStringLiteral("c.c"));
    const QStringList arguments{"-DA", "-g"};
    const QStringList projectValues{"c_additional_options=-g", "c_additional_options_backup=-DA;-g",
                                    "c_preprocessor_definitions=A"};

    // The import is asked for on the file, but everything lands on the project and the file itself
    // stays empty.
    tree.import(first, QStringLiteral("c_additional_options"), arguments);
    QCOMPARE(tree.ownValues(tree.app), projectValues);
    QCOMPARE(tree.ownValues(first), QStringList());

    // The spies are created after the first import, so they count only what the second one does.
    QSignalSpy changed(&tree.system, &ProjectSystem::propertyChanged);
    QSignalSpy reverted(&tree.system, &ProjectSystem::propertyReverted);
    // The list equals the project's backup "-DA;-g", so nothing is set or reverted, neither on the
    // file nor on the project.
    tree.import(second, QStringLiteral("c_additional_options"), arguments);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(reverted.count(), 0);
    QCOMPARE(tree.ownValues(second), QStringList());

    // Another list stays with its file.
    tree.import(third, QStringLiteral("c_additional_options"), QStringList{"-DB", "-Wall"});
    // Both arguments were taken, so the file has a backup but no additional options of its own.
    QCOMPARE(tree.ownValues(third), (QStringList{"c_additional_options_backup=-DB;-Wall",
                                                 "c_preprocessor_definitions=B", "import_warning_level=Common (Wall)"}));
    QCOMPARE(tree.ownValues(tree.app), projectValues);
}

// A file outside any project keeps what is imported for it.
void tst_OptionImport::fileWithoutProject()
{
    ImportTree tree;
    // The folder hangs directly below the solution, so the file has no project above it to receive
    // the import.
    ProjectElement *folder = tree.add(tree.solution, QStringLiteral("folder"), QStringLiteral("Notes"));
    ProjectElement *loose = tree.file(folder, QStringLiteral("loose.c"));
    tree.import(loose, QStringLiteral("c_additional_options"), QStringList{"-DL", "-g"});
    QCOMPARE(tree.ownValues(loose), (QStringList{"c_additional_options=-g", "c_additional_options_backup=-DL;-g",
                                                 "c_preprocessor_definitions=L"}));
}

void tst_OptionImport::appendsToOwnValue()
{
    ImportTree tree;
    // Values set before the import must survive it: new entries are added behind them, OLD before
    // NEW. Both -isystem directories are added, in the order of the arguments.
    tree.set(tree.app, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("OLD"));
    tree.set(tree.app, QStringLiteral("c_system_include_directories"), QStringLiteral("/usr/a"));
    tree.import(tree.app, QStringLiteral("c_additional_options"),
                QStringList{"-DNEW", "-isystem", "/usr/b", "-isystem", "/usr/c"});
    QCOMPARE(tree.ownValues(tree.app),
             (QStringList{"c_additional_options_backup=-DNEW;-isystem;/usr/b;-isystem;/usr/c",
                          "c_preprocessor_definitions=OLD;NEW", "c_system_include_directories=/usr/a;/usr/b;/usr/c"}));
}

void tst_OptionImport::otherPropertyChangesNothing()
{
    ImportTree tree;
    QSignalSpy changed(&tree.system, &ProjectSystem::propertyChanged);
    // This property holds definitions and is not one of the additional-options rows, so even the
    // -DA that would fit it is not taken.
    tree.import(tree.app, QStringLiteral("c_preprocessor_definitions"), QStringList{"-DA", "-g"});
    // A null property must be accepted as well and have no effect. The signal count below covers
    // both calls.
    tree.system.importAdditionalOptions(tree.app, common, nullptr, QStringList{"-DA"}, true);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(tree.ownValues(tree.app), QStringList());
}

void tst_OptionImport::toolChoiceOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("rest");

    // -Wall and -Wextra are choices of the same property. The call takes the first match and
    // leaves the other, and -g keeps its place.
    QTest::newRow("one argument") << QStringList{"-g", "-Wall", "-Wextra"} << true << QStringList{"-g", "-Wextra"};
    // -W is only the beginning of a known option; the whole argument has to match.
    QTest::newRow("no match") << QStringList{"-g", "-W"} << false << QStringList{"-g", "-W"};
    QTest::newRow("empty list") << QStringList{} << false << QStringList{};
}

// At most one option per definition; the taken argument is removed.
void tst_OptionImport::toolChoiceOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, taken);
    QFETCH(QStringList, rest);

    ImportTree tree;
    // This test calls the option import directly and not through importAdditionalOptions(), so it
    // selects the tool properties for the element and configuration itself before it looks one up.
    tree.system.selectToolProperties(tree.app, common);
    // definition() returns the base class, but the call below needs the generic kind; a wrong or
    // missing definition stops the test at the next line.
    const auto *level = dynamic_cast<const GenericPropertyClass *>(tree.definition("import_warning_level"));
    QVERIFY(level);
    QCOMPARE(tree.system.optionImport().importToolChoiceOption(tree.app, common, level, arguments), taken);
    // The list was changed in place by the call above, so this shows what was removed. Without a
    // match it must be unchanged.
    QCOMPARE(arguments, rest);
    QString value;
    // The property has a value of its own exactly when an option was taken.
    QCOMPARE(tree.app->localPropertyValue(common, level, value), taken);
    if (taken)
        QCOMPARE(value, QStringLiteral("Common (Wall)"));
}

// The import needs no GUI, so a QCoreApplication is enough. The .moc include below belongs to the
// Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(tst_OptionImport)
#include "tst_optionimport.moc"
