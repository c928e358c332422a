// Importing realistic GCC command lines into the properties of a project of
// the GCC project system: the option maps of its properties, the standard
// preprocessor arguments and the linker options of the tool chain.

#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "projectsystems/gcc/gccprojectsystem.h"
#include "settings/macros/macrotable.h"

#include <QTest>

#include <memory>

namespace {

// Imports write under this configuration and own() reads from it, so both sides have to use the
// same name.
const QString configuration = QStringLiteral("Debug");

// The smallest tree an import can work on: a solution "S" with one project "P" and no settings of
// its own. Tests import into the project and read the outcome back through own().
class tst_GccOptionImportFixture
{
public:
    // Must stay declared before the system, which receives its address: members are built in this
    // order and destroyed in reverse, so the table outlives its user.
    MacroTable macros;
    GCCProjectSystem system{&macros,
                            QString(),
                            QStringLiteral(".elf"),
                            QStringList(),
                            QStringLiteral("$(StudioDir)/gcc/$(GCCTarget)/bin"),
                            true,
                            true,
                            false,
                            true,
                            true,
                            false,
                            QStringLiteral("$(StudioDir)/bin/gcc_warning_options.xml")};
    // Not owned here. The element belongs to the solution, which in turn belongs to the system, so
    // the pointer is good as long as the fixture lives.
    ProjectElement *project = nullptr;

    tst_GccOptionImportFixture()
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        root->setResolvedPath(QStringLiteral("/w/s.kwp"));
        // Fetched before the move in the next line, which leaves root empty; the project still has
        // to be appended to the solution afterwards.
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        auto element = system.createElement(QStringLiteral("project"));
        element->setDisplayName(QStringLiteral("P"));
        project = solution->appendChild(std::move(element));
    }

    // The project's own value, or "<unset>".
    QString own(const QString &key)
    {
        const PropertyClass *definition = system.findPropertyClass(key);
        // A distinct text for an unknown key, so that a misspelt property in an expectation fails
        // instead of passing as "<unset>".
        if (!definition)
            return QStringLiteral("<no definition>");
        QString value;
        if (!project->localPropertyValue(configuration, definition, value))
            return QStringLiteral("<unset>");
        return value;
    }
};

// Already split into arguments, so an option with a separate value, such as -isystem sysinc, takes
// two entries. The escaped quotes are part of the arguments: the import keeps them in the
// definition BOARD="rev b" but strips them from the include directory.
const QStringList compileLine{"-O2", "-g", "-Wall", "-fno-exceptions", "-DNDEBUG", "-DBOARD=\"rev b\"",
                              "-Iinc", "-I\"vendor inc\"", "-std=c11", "-mthumb", "-ffunction-sections",
                              "-fno-common", "-fno-asynchronous-unwind-tables", "-isystem", "sysinc",
                              "-imacros", "cfg.h", "-include", "pre.h", "-MMD", "-fdiagnostics-color=never",
                              "--target=arm-none-eabi"};

// Mixes joined and separate spellings: "-L", "lib dir" and "-Llib2" both have to end up in the one
// search path, as "lib dir;lib2".
const QStringList linkLine{"-Wl,-Map=out.map", "-T", "\"board link.ld\"", "-L", "lib dir", "-Llib2", "-lm",
                           "--specs=nano.specs", "-Wl,--gc-sections", "--multi-lib-config=\"ml.yaml\""};

} // namespace

// Each test, and each row of the import test, builds a fresh fixture, since an import leaves its
// values in the project and would otherwise influence the next one.
class tst_GccOptionImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importIntoProperties_data();
    void importIntoProperties();
    void optionMapsBlankWhatTheyTake();
    void cppOnlyLine();
};

void tst_GccOptionImport::importIntoProperties_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected"); // "key=value", "<unset>" for none

    // A "-fno-" option does not always mean No: -fno-exceptions turns cpp_enable_exceptions off,
    // but -fno-common turns gcc_no_common on. -std=c11 may only reach the C standard, hence the
    // unset C++ one. What no property takes stays in c_additional_options, and the backup keeps
    // the full original line joined with semicolons.
    QTest::newRow("compiler line")
        << "c_additional_options" << compileLine
        << QStringList{"gcc_optimization_level=Level 2",
                       "gcc_debugging_level=Level 1",
                       "cpp_enable_exceptions=No",
                       "c_preprocessor_definitions=NDEBUG;BOARD=\"rev b\"",
                       "c_user_include_directories=inc;vendor inc",
                       "gcc_c_language_standard=c11",
                       "gcc_cplusplus_language_standard=<unset>",
                       "gcc_function_sections=Yes",
                       "gcc_no_common=Yes",
                       "arm_unwind_tables=No",
                       "c_system_include_directories=sysinc",
                       "c_macros_files=cfg.h",
                       "c_include_files=pre.h",
                       "build_generate_dependency_file=User Header Files Only",
                       "compiler_color_diagnostics=No",
                       "gcc_target=arm-none-eabi",
                       "gcc_enable_all_warnings=<unset>",
                       // -Wall has no option map entry; -mthumb is no GCC property.
                       "c_additional_options=-Wall;-mthumb",
                       "c_additional_options_backup=" + compileLine.join(u';')};
    // One option can set two properties: -Wl,-Map=out.map gives both the file name and
    // linker_map_file=Yes, and -T does the same for the linker script. Without the second value
    // the name alone would not show that the file is in use.
    QTest::newRow("linker line")
        << "linker_additional_options" << linkLine
        << QStringList{"linker_map_file_name=out.map",
                       "linker_map_file=Yes",
                       "link_linker_script_file=board link.ld",
                       "link_use_linker_script_file=Yes",
                       "arm_linker_search_path=lib dir;lib2",
                       "clang_multi_lib_config=ml.yaml",
                       "linker_additional_options=-lm;--specs=nano.specs;-Wl,--gc-sections",
                       "link_additional_options_backup=" + linkLine.join(u';')};
    // Taking only a target does not count as taking an option: no backup.
    QTest::newRow("target alone")
        << "linker_additional_options" << QStringList{"--target=arm-none-eabi", "-lc"}
        << QStringList{"gcc_target=arm-none-eabi", "linker_additional_options=-lc",
                       "link_additional_options_backup=<unset>"};
    // With nothing left over the options property is expected to be unset, while the backup still
    // records all three arguments.
    QTest::newRow("everything taken")
        << "c_additional_options" << QStringList{"-Os", "-g3", "-std=gnu17"}
        << QStringList{"gcc_optimization_level=Optimize For Size", "gcc_debugging_level=Level 3",
                       "gcc_c_language_standard=gnu17", "c_additional_options=<unset>",
                       "c_additional_options_backup=-Os;-g3;-std=gnu17"};
}

void tst_GccOptionImport::importIntoProperties()
{
    QFETCH(QString, property);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);

    tst_GccOptionImportFixture fixture;
    fixture.system.importAdditionalOptions(fixture.project, configuration,
                                           fixture.system.findPropertyClass(property), arguments, true);
    // Splits at the first equals sign only, because values may contain more of them, as in
    // c_preprocessor_definitions=NDEBUG;BOARD="rev b". Comparing the rebuilt line instead of the
    // bare value makes a failure name its property.
    for (const QString &line : expected) {
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals);
        QCOMPARE(key + u'=' + fixture.own(key), line);
    }
}

// Each argument a property's option map stands for is blanked in place; the
// others keep their places.
void tst_GccOptionImport::optionMapsBlankWhatTheyTake()
{
    tst_GccOptionImportFixture fixture;
    QStringList arguments{"-O3", "-mthumb", "-fno-rtti", "-gdwarf-4", "-fshort-enums", "-ftls-model=local-exec",
                          "-fno-fast-math", "-fmessage-length=0", "-fno-thread-safe-statics", "-MD", "-std=gnu++17"};
    // The same list goes through all project properties in turn, so an argument blanked by one is
    // no longer there for the next. The cast skips table entries of other classes, which this
    // import function does not accept.
    for (const PropertyClass *definition : fixture.system.propertyTable()) {
        if (const auto *project = dynamic_cast<const ProjectPropertyClass *>(definition))
            fixture.system.optionImport().importProjectPropertyOption(fixture.project, configuration, project,
                                                                      arguments);
    }
    // Eleven arguments go in and eleven entries remain. Only -mthumb survives, still at index 1,
    // which shows that taken arguments are emptied and not removed.
    QCOMPARE(arguments, (QStringList{"", "-mthumb", "", "", "", "", "", "", "", "", ""}));
    // One value for each of the ten blanked arguments, so none was dropped without being stored.
    // -MD gives Yes here, whereas -MMD in the compiler line gives User Header Files Only.
    const QStringList expected{"gcc_optimization_level=Level 3",
                               "cpp_enable_rtti=No",
                               "gcc_dwarf_version=dwarf-4",
                               "gcc_short_enum=Minimal Container Size",
                               "gcc_tls_model=Local-Exec",
                               "gcc_fast_math=No",
                               "compiler_set_message_length_to_zero=Yes",
                               "gcc_thread_safe_statics=No",
                               "build_generate_dependency_file=Yes",
                               "gcc_cplusplus_language_standard=gnu++17"};
    for (const QString &line : expected) {
        const QString key = line.left(line.indexOf(u'='));
        QCOMPARE(key + u'=' + fixture.own(key), line);
    }
}

// The C++-only row: its own definitions and include directories, the shared
// option maps.
void tst_GccOptionImport::cppOnlyLine()
{
    tst_GccOptionImportFixture fixture;
    // Mixes options with a C++-only property, such as -DCPP, with ones that go to a shared
    // property, such as -frtti, and one that no property takes.
    const QStringList line{"-std=c++20", "-fno-exceptions", "-frtti", "-DCPP", "-Icppinc", "-include", "pch.h",
                           "-fcoroutines-ts"};
    fixture.system.importAdditionalOptions(fixture.project, configuration,
                                           fixture.system.findPropertyClass("cpp_only_additional_options"), line,
                                           true);
    // -DCPP must land in the property ending in _cpp_only and leave c_preprocessor_definitions
    // unset, or the definition would reach C files too. The remainder and the backup also stay
    // with the C++-only property.
    const QStringList expected{"gcc_cplusplus_language_standard=c++20",
                               "cpp_enable_exceptions=No",
                               "cpp_enable_rtti=Yes",
                               "c_preprocessor_definitions_cpp_only=CPP",
                               "c_user_include_directories_cpp_only=cppinc",
                               "c_include_files_cpp_only=pch.h",
                               "c_preprocessor_definitions=<unset>",
                               "cpp_only_additional_options=-fcoroutines-ts",
                               "cpp_only_additional_options_backup=" + line.join(u';')};
    // Cutting at the first equals sign matters for the backup entry as well, whose value contains
    // "-std=c++20".
    for (const QString &entry : expected) {
        const QString key = entry.left(entry.indexOf(u'='));
        QCOMPARE(key + u'=' + fixture.own(key), entry);
    }
}

// The import needs no window system, so a main() without a GUI application is enough.
QTEST_GUILESS_MAIN(tst_GccOptionImport)
#include "tst_gccoptionimport.moc"
