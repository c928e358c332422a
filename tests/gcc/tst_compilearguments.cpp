// The option properties of a source file as GCC and Clang arguments: the
// preprocessor options, debug information, optimisation, the compile
// options and the short-type switches.

#include "gcctree.h"

#include "tests/project/recordingbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks, row by row, which GCC or Clang arguments the project system derives from a source file's
// properties. Each test builds a fresh GccTree, puts property values on the solution or the
// project, adds one file below the project and asks `tree.system` about that file in the "Common"
// configuration. The argument builders append to a list passed in, and the tests compare that list
// whole, so the order of the arguments counts as much as their presence. Where a RecordingBuilder
// takes part, its log shows which messages were sent along the way.
const QString common = QStringLiteral("Common");

// What every compile-option row starts from: no argument from the
// properties whose defaults give one, so that a row shows only its own.
const QStringList quietBaseline{
    "build_quietly=Yes",
    "gcc_function_sections=No",
    "gcc_data_sections=No",
    "gcc_c_language_standard=None",
    "gcc_cplusplus_language_standard=None",
    "gcc_tls_model=None",
};

} // namespace


// Qt Test runs the private slots as tests. A slot whose name ends in `_data` is not a test itself:
// it fills the table first, and the slot of the same name without the suffix then runs once for
// each row. `optionsFiles` has no such partner and runs once.
class tst_CompileArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preprocessorOptions_data();
    void preprocessorOptions();
    void dependencyDirectory_data();
    void dependencyDirectory();
    void debugInformation_data();
    void debugInformation();
    void optimization_data();
    void optimization();
    void compileOptions_data();
    void compileOptions();
    void missingOptionsFile_data();
    void missingOptionsFile();
    void optionsFiles();
    void useClangNotGcc_data();
    void useClangNotGcc();
    void shortTypes_data();
    void shortTypes();
};

// The values of a row must follow the order and the exact types of the columns, because QFETCH
// later looks them up by column name and type. An empty `objectFile` stands for a compile step
// without a known object file.
void tst_CompileArguments::preprocessorOptions_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QString>("objectFile");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("default system directories") << QStringList{} << OutputKind::CompileC << QString()
                                                << QStringList{};
    // The list is split at semicolons and the empty piece between the two is dropped, so
    // `/sys/a;;/sys/b` gives two directories. A system directory takes two arguments, `-isystem`
    // and the path, while a user directory is joined to its `-I`.
    QTest::newRow("explicit system directories")
        << QStringList{"c_system_include_directories=/sys/a;;/sys/b"} << OutputKind::CompileC << QString()
        << QStringList{"-isystem", "/sys/a", "-isystem", "/sys/b"};
    QTest::newRow("user directories after system ones")
        << QStringList{"c_system_include_directories=/sys", "c_user_include_directories=/u1;/u2"}
        << OutputKind::CompileC << QString() << QStringList{"-isystem", "/sys", "-I/u1", "-I/u2"};
    // The C++ list is added after the list shared by both languages, so shared directories are
    // searched first.
    QTest::newRow("kind-only directories")
        << QStringList{"c_user_include_directories=/u", "c_user_include_directories_cpp_only=/cpp"}
        << OutputKind::CompileCpp << QString() << QStringList{"-I/u", "-I/cpp"};
    // Ignoring includes removes the directories of both lists but nothing else. The rest keeps a
    // fixed order: definitions, undefinitions, forced includes, then macro files.
    QTest::newRow("ignore includes keeps definitions")
        << QStringList{"c_ignore_includes=Yes", "c_system_include_directories=/sys", "c_user_include_directories=/u",
                       "c_preprocessor_definitions=A=1;B", "c_preprocessor_undefinitions=C",
                       "c_include_files=force.h", "c_macros_files=macros.h"}
        << OutputKind::CompileC << QString()
        << QStringList{"-DA=1", "-DB", "-UC", "-include", "force.h", "-imacros", "macros.h"};
    // `-undef` comes before the project's own definitions, and `A` is still defined after it.
    QTest::newRow("undefine all")
        << QStringList{"c_undefine_all_preprocessor_definitions=Yes", "add_property_group_includes_defines=Yes",
                       "c_preprocessor_definitions=A"}
        << OutputKind::CompileC << QString() << QStringList{"-undef", "-DA"};
    // In the C++ literal `\\;` is one backslash and a semicolon. The backslash keeps that
    // semicolon inside the value, so `A=x\;y;B` splits into `A=x;y` and `B`, not into three
    // definitions.
    QTest::newRow("escaped definition")
        << QStringList{"c_preprocessor_definitions=A=x\\;y;B"} << OutputKind::CompileC << QString()
        << QStringList{"-DA=x;y", "-DB"};
    // Dependency output is switched on here, yet nothing is added, because the object file name is
    // empty and there is no target to write into the dependency file.
    QTest::newRow("no object file, no dependency file")
        << QStringList{"build_generate_dependency_file=Yes"} << OutputKind::CompileC << QString() << QStringList{};
    // The dependency file takes the base name of the object file: `obj/main.o` gives `obj/main.d`.
    // `-MQ` names the object file as the make target. No property asks for this, so `-MD` is what
    // the default gives.
    QTest::newRow("all headers")
        << QStringList{"build_intermediate_directory=obj"} << OutputKind::CompileC << QStringLiteral("obj/main.o")
        << QStringList{"-MD", "-MF", "obj/main.d", "-MQ", "obj/main.o"};
    // `-MMD` is the form of `-MD` that leaves system headers out of the dependency file.
    QTest::newRow("user headers only")
        << QStringList{"build_generate_dependency_file=User Header Files Only", "build_intermediate_directory=obj"}
        << OutputKind::CompileC << QStringLiteral("obj/main.o")
        << QStringList{"-MMD", "-MF", "obj/main.d", "-MQ", "obj/main.o"};
    // A name given outright replaces the derived one: `deps/all.d` is used although the object
    // file is `obj/start.o`. The row also shows that assembler files get dependency options.
    QTest::newRow("named dependency file")
        << QStringList{"build_dependency_file_name=deps/all.d"} << OutputKind::Assemble
        << QStringLiteral("obj/start.o") << QStringList{"-MD", "-MF", "deps/all.d", "-MQ", "obj/start.o"};
    // With an empty intermediate directory the dependency file goes next to the object file, so
    // `out/x/main.o` gives `out/x/main.d`.
    QTest::newRow("object directory without intermediate one")
        << QStringList{"build_intermediate_directory="} << OutputKind::CompileC << QStringLiteral("out/x/main.o")
        << QStringList{"-MD", "-MF", "out/x/main.d", "-MQ", "out/x/main.o"};
    QTest::newRow("no dependency file")
        << QStringList{"build_generate_dependency_file=No"} << OutputKind::CompileC << QStringLiteral("obj/main.o")
        << QStringList{};
}

void tst_CompileArguments::preprocessorOptions()
{
    QFETCH(QStringList, settings);
    QFETCH(OutputKind, kind);
    QFETCH(QString, objectFile);
    QFETCH(QStringList, expected);

    GccTree tree;
    // The project directory itself is a default include directory.
    tree.set(tree.solution, QStringLiteral("c_user_include_directories"), QString());
    ProjectElement *project = tree.executable(QStringLiteral("P"), settings);
    // The file name follows the kind so that name and kind agree. Its base name, `main` or
    // `start`, matches the object file names of the rows.
    ProjectElement *file = tree.file(project, kind == OutputKind::CompileCpp ? QStringLiteral("main.cpp")
                                              : kind == OutputKind::Assemble ? QStringLiteral("start.s")
                                                                             : QStringLiteral("main.c"));
    // The word already in the list must still be in front afterwards, which shows that the call
    // appends and neither clears nor reorders what the caller has collected.
    QStringList arguments{QStringLiteral("first")};
    // The last argument asks for no directory creation, so rows naming `obj`, `deps` or `out/x`
    // leave nothing on disk. `dependencyDirectory` covers both values of it.
    tree.system->preprocessorOptionArguments(file, common, kind, objectFile, arguments, true);
    QCOMPARE(arguments, QStringList{QStringLiteral("first")} + expected);
}

void tst_CompileArguments::dependencyDirectory_data()
{
    QTest::addColumn<bool>("noDirectoryCreation");
    QTest::addColumn<bool>("created");

    QTest::newRow("created") << false << true;
    QTest::newRow("only recorded") << true << false;
}

// Compares a real build with a call that only records the command: the arguments must be the same
// in both, and only the effect on the disk may differ.
void tst_CompileArguments::dependencyDirectory()
{
    QFETCH(bool, noDirectoryCreation);
    QFETCH(bool, created);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    GccTree tree;
    // The user include directories are emptied so that no `-I` argument joins the dependency
    // options compared below.
    ProjectElement *project =
        tree.executable(QStringLiteral("P"), {"build_intermediate_directory=deps/sub", "c_user_include_directories="});
    // The project directory is a real temporary one here, because the relative `deps/sub` is
    // looked for below it. It is deleted again when `directory` goes out of scope.
    tree.set(project, QStringLiteral("project_directory"), directory.path());
    ProjectElement *file = tree.file(project, QStringLiteral("main.c"));
    QStringList arguments;
    tree.system->preprocessorOptionArguments(file, common, OutputKind::CompileC, QStringLiteral("main.o"), arguments,
                                             noDirectoryCreation);
    // The object name has no directory of its own, so `deps/sub` comes from the intermediate
    // directory. The path stays relative in the argument even though the directory itself is made
    // below the project directory.
    QCOMPARE(arguments, (QStringList{"-MD", "-MF", "deps/sub/main.d", "-MQ", "main.o"}));
    // `isDir` is false for a path that does not exist, so one comparison serves both rows. The
    // path has two levels, so the parent `deps` has to be made as well.
    QCOMPARE(QFileInfo(directory.filePath(QStringLiteral("deps/sub"))).isDir(), created);
}

void tst_CompileArguments::debugInformation_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");

    // The level acts as the main switch: with `None` the DWARF version, public names and type
    // sections are ignored although all three are set.
    QTest::newRow("level none suppresses everything")
        << QStringList{"gcc_debugging_level=None", "gcc_dwarf_version=dwarf-4", "gcc_dwarf_generate_pubnames=Yes",
                       "gcc_dwarf_generate_debug_types=Yes"}
        << QStringList{};
    // The version comes before the level, and the two section options follow in this order.
    QTest::newRow("all four in order")
        << QStringList{"gcc_debugging_level=Level 3", "gcc_dwarf_version=dwarf-5", "gcc_dwarf_generate_pubnames=Yes",
                       "gcc_dwarf_generate_debug_types=Yes"}
        << QStringList{"-gdwarf-5", "-g3", "-gpubnames", "-fdebug-types-section"};
    // A version of `None` only drops the `-gdwarf` argument; the level still gives `-g1`.
    QTest::newRow("dwarf none") << QStringList{"gcc_debugging_level=Level 1", "gcc_dwarf_version=None"}
                                << QStringList{"-g1"};
    QTest::newRow("dwarf 2, level 2") << QStringList{"gcc_debugging_level=Level 2", "gcc_dwarf_version=dwarf-2",
                                                     "gcc_dwarf_generate_pubnames=No"}
                                      << QStringList{"-gdwarf-2", "-g2"};
    QTest::newRow("dwarf 3") << QStringList{"gcc_debugging_level=Level 2", "gcc_dwarf_version=dwarf-3"}
                             << QStringList{"-gdwarf-3", "-g2"};
    QTest::newRow("dwarf 4") << QStringList{"gcc_debugging_level=Level 2", "gcc_dwarf_version=dwarf-4"}
                             << QStringList{"-gdwarf-4", "-g2"};
    // A level outside the known ones gives no argument at all: `Level 9` is not turned into `-g9`.
    QTest::newRow("unknown level") << QStringList{"gcc_debugging_level=Level 9", "gcc_dwarf_version=None"}
                                   << QStringList{};
}

void tst_CompileArguments::debugInformation()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);

    GccTree tree;
    // Public names are on by default.
    tree.set(tree.solution, QStringLiteral("gcc_dwarf_generate_pubnames"), QStringLiteral("No"));
    // The row's settings go on the project and so win over the value set on the solution above;
    // this is how the rows with `gcc_dwarf_generate_pubnames=Yes` still get `-gpubnames`.
    ProjectElement *file = tree.file(tree.executable(QStringLiteral("P"), settings), QStringLiteral("main.c"));
    QStringList arguments;
    tree.system->debugInformationArguments(file, common, arguments);
    QCOMPARE(arguments, expected);
}

// `ozSupported` says whether the compiler accepts `-Oz`. Three levels depend on it and therefore
// appear twice below, once with each value.
void tst_CompileArguments::optimization_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("ozSupported");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("none") << "None" << true << QStringList{};
    QTest::newRow("debug") << "Debug" << false << QStringList{"-Og"};
    QTest::newRow("level 0") << "Level 0" << false << QStringList{"-O0"};
    QTest::newRow("level 1") << "Level 1" << false << QStringList{"-O1"};
    QTest::newRow("level 2") << "Level 2" << false << QStringList{"-O2"};
    QTest::newRow("level 2 for speed") << "Level 2 for speed" << true << QStringList{"-O2"};
    // With `-Oz` available the size levels spread over two options: balanced gives `-Os` and for
    // size gives `-Oz`. Without it each moves one step towards speed, balanced to `-O2` and for
    // size to `-Os`.
    QTest::newRow("level 2 balanced with Oz") << "Level 2 balanced" << true << QStringList{"-Os"};
    QTest::newRow("level 2 balanced without Oz") << "Level 2 balanced" << false << QStringList{"-O2"};
    QTest::newRow("level 2 for size with Oz") << "Level 2 for size" << true << QStringList{"-Oz"};
    QTest::newRow("level 2 for size without Oz") << "Level 2 for size" << false << QStringList{"-Os"};
    QTest::newRow("size") << "Optimize For Size" << true << QStringList{"-Os"};
    QTest::newRow("more size with Oz") << "Optimize For More Size" << true << QStringList{"-Oz"};
    QTest::newRow("more size without Oz") << "Optimize For More Size" << false << QStringList{"-Os"};
    QTest::newRow("level 3") << "Level 3" << false << QStringList{"-O3"};
    // The words after `Level 3` do not matter; a value that begins with it still gives `-O3`.
    QTest::newRow("begins with level 3") << "Level 3 for speed" << false << QStringList{"-O3"};
    // The comparison is case-sensitive: `level 2` in lower case is no known level and gives
    // nothing, not `-O2`.
    QTest::newRow("unknown") << "level 2" << true << QStringList{};
}

void tst_CompileArguments::optimization()
{
    QFETCH(QString, level);
    QFETCH(bool, ozSupported);
    QFETCH(QStringList, expected);

    // Each row runs twice, where true sets `gcc_disable_function_inlining` to Yes. The extra
    // argument must come last, and it must appear even for levels that give nothing: `None` then
    // yields `-fno-inline-functions` alone. The tree is built anew in each pass, so no value
    // carries over from the first.
    for (bool inlining : {false, true}) {
        GccTree tree;
        ProjectElement *project = tree.executable(QStringLiteral("P"), {"gcc_optimization_level=" + level});
        tree.set(project, QStringLiteral("gcc_disable_function_inlining"),
                 inlining ? QStringLiteral("Yes") : QStringLiteral("No"));
        ProjectElement *file = tree.file(project, QStringLiteral("main.c"));
        QStringList arguments;
        tree.system->optimizationArguments(file, common, arguments, ozSupported);
        QCOMPARE(arguments, inlining ? expected + QStringList{"-fno-inline-functions"} : expected);
    }
}

// The settings of these rows are placed over `quietBaseline`. The file is always named `source`,
// so the kind in the second column tells the languages apart, not a file suffix.
void tst_CompileArguments::compileOptions_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing") << QStringList{} << OutputKind::CompileC << QStringList{};
    QTest::newRow("c++ exceptions and rtti")
        << QStringList{"cpp_enable_exceptions=Yes", "cpp_enable_rtti=No"} << OutputKind::CompileCpp
        << QStringList{"-fexceptions", "-fno-rtti"};
    QTest::newRow("c++ switches reversed")
        << QStringList{"cpp_enable_exceptions=No", "cpp_enable_rtti=Yes"} << OutputKind::CompileCpp
        << QStringList{"-fno-exceptions", "-frtti"};
    // The exception and RTTI switches belong to C++ only; for a C file they are ignored without a
    // message.
    QTest::newRow("exceptions not for c") << QStringList{"cpp_enable_exceptions=Yes"} << OutputKind::CompileC
                                          << QStringList{};
    // The shared warnings come first, followed by those of the file's language. The list of the
    // other language is left out.
    QTest::newRow("c warnings")
        << QStringList{"gcc_enable_all_warnings=Yes", "gcc_all_warnings_command_line_options=-Wall;-Wextra",
                       "gcc_c_only_all_warnings_command_line_options=-Wstrict-prototypes",
                       "gcc_cpp_only_all_warnings_command_line_options=-Wold-style-cast"}
        << OutputKind::CompileC << QStringList{"-Wall", "-Wextra", "-Wstrict-prototypes"};
    // For warnings there are only two cases, C and everything else, so an assembler file takes the
    // C++ list.
    QTest::newRow("assembler gets the c++ warnings")
        << QStringList{"gcc_enable_all_warnings=Yes", "gcc_all_warnings_command_line_options=-Wall",
                       "gcc_c_only_all_warnings_command_line_options=-Wstrict-prototypes",
                       "gcc_cpp_only_all_warnings_command_line_options=-Wold-style-cast"}
        << OutputKind::Assemble << QStringList{"-Wall", "-Wold-style-cast"};
    QTest::newRow("warnings off") << QStringList{"gcc_enable_all_warnings=No",
                                                 "gcc_all_warnings_command_line_options=-Wall"}
                                  << OutputKind::CompileC << QStringList{};
    // `-Wa\;b;;-Wc` gives two arguments: the escaped semicolon stays in the first, and the empty
    // piece between the next two semicolons is dropped. The C-only list is emptied so that only
    // the shared one can contribute.
    QTest::newRow("escaped warning list")
        << QStringList{"gcc_enable_all_warnings=Yes", "gcc_all_warnings_command_line_options=-Wa\\;b;;-Wc",
                       "gcc_c_only_all_warnings_command_line_options="}
        << OutputKind::CompileC << QStringList{"-Wa;b", "-Wc"};
    QTest::newRow("c standard") << QStringList{"gcc_c_language_standard=c11"} << OutputKind::CompileC
                                << QStringList{"-std=c11"};
    // The draft name is replaced by the final one, so `c++1z` is passed as `c++17`, and the GNU
    // variant in the next row likewise.
    QTest::newRow("c++1z") << QStringList{"gcc_cplusplus_language_standard=c++1z"} << OutputKind::CompileCpp
                           << QStringList{"-std=c++17"};
    QTest::newRow("gnu++1z") << QStringList{"gcc_cplusplus_language_standard=gnu++1z"} << OutputKind::CompileCpp
                             << QStringList{"-std=gnu++17"};
    QTest::newRow("no standard for assembler") << QStringList{"gcc_c_language_standard=c11"}
                                               << OutputKind::Assemble << QStringList{};
    QTest::newRow("ansi checking")
        << QStringList{"c_enforce_ansi_checking=Yes", "gcc_enforce_ansi_checking_command_line_options=-pedantic",
                       "gcc_c_only_enforce_ansi_checking_command_line_options=-Wc90-c99-compat",
                       "gcc_cpp_only_enforce_ansi_checking_command_line_options=-Wc++11-compat"}
        << OutputKind::CompileCpp << QStringList{"-pedantic", "-Wc++11-compat"};
    // The arguments follow a fixed order. Modules and coroutines are switched on by Yes, while the
    // last two properties give their `-fno-` form for No.
    QTest::newRow("c++ features")
        << QStringList{"gcc_enable_modules=Yes", "gcc_enable_coroutines=Yes", "gcc_use_cxa_at_exit=No",
                       "gcc_thread_safe_statics=No"}
        << OutputKind::CompileCpp
        << QStringList{"-fmodules-ts", "-fcoroutines", "-fno-use-cxa-atexit", "-fno-threadsafe-statics"};
    QTest::newRow("c++ features not for c")
        << QStringList{"gcc_enable_modules=Yes", "gcc_enable_coroutines=Yes", "gcc_use_cxa_at_exit=No"}
        << OutputKind::CompileC << QStringList{};
    // Each of these properties has an argument for Yes, and in the next row four of the five also
    // have one for No. `gcc_no_common` is worded as a negative, so Yes gives `-fno-common` and No
    // gives `-fcommon`.
    QTest::newRow("two-way flags yes")
        << QStringList{"gcc_omit_frame_pointer=Yes", "gcc_no_common=Yes", "arm_use_builtins=Yes",
                       "arm_math_errno=Yes", "arm_instrument_functions=Yes"}
        << OutputKind::CompileC
        << QStringList{"-fomit-frame-pointer", "-fno-common", "-fbuiltin", "-fmath-errno", "-finstrument-functions"};
    // Five properties are set but only four arguments follow: instrumentation is added for Yes and
    // has no opposite for No.
    QTest::newRow("two-way flags no")
        << QStringList{"gcc_omit_frame_pointer=No", "gcc_no_common=No", "arm_use_builtins=No", "arm_math_errno=No",
                       "arm_instrument_functions=No"}
        << OutputKind::CompileC
        << QStringList{"-fno-omit-frame-pointer", "-fcommon", "-fno-builtin", "-fno-math-errno"};
    QTest::newRow("unwind tables") << QStringList{"arm_unwind_tables=Yes"} << OutputKind::CompileC
                                   << QStringList{"-funwind-tables"};
    // The property is not a plain yes or no. `Asynchronous` replaces `-funwind-tables` with its
    // own option instead of adding to it.
    QTest::newRow("asynchronous unwind tables") << QStringList{"arm_unwind_tables=Asynchronous"}
                                                << OutputKind::CompileC
                                                << QStringList{"-fasynchronous-unwind-tables"};
    QTest::newRow("unwind tables only for c") << QStringList{"arm_unwind_tables=Yes"} << OutputKind::CompileCpp
                                              << QStringList{};
    QTest::newRow("gcc diagnostics")
        << QStringList{"compiler_color_diagnostics=Yes", "compiler_diagnostics_show_caret=No"}
        << OutputKind::CompileC << QStringList{"-fdiagnostics-color=always", "-fno-diagnostics-show-caret"};
    QTest::newRow("gcc diagnostics reversed")
        << QStringList{"compiler_color_diagnostics=No", "compiler_diagnostics_show_caret=Yes"}
        << OutputKind::CompileC << QStringList{"-fdiagnostics-color=never", "-fdiagnostics-show-caret"};
    // The same two properties are spelled differently for Clang. `use_clang_not_gcc` picks the
    // spelling, so passing the wrong set would hand a compiler the other one's options.
    QTest::newRow("clang diagnostics")
        << QStringList{"use_clang_not_gcc=Yes", "compiler_color_diagnostics=Yes",
                       "compiler_diagnostics_show_caret=No"}
        << OutputKind::CompileC << QStringList{"-fcolor-diagnostics", "-fno-caret-diagnostics"};
    QTest::newRow("clang diagnostics reversed")
        << QStringList{"use_clang_not_gcc=Yes", "compiler_color_diagnostics=No",
                       "compiler_diagnostics_show_caret=Yes"}
        << OutputKind::CompileC << QStringList{"-fno-color-diagnostics", "-fcaret-diagnostics"};
    // The baseline turns both section options off on the solution; here the project's own Yes
    // overrides that.
    QTest::newRow("sections and aliasing")
        << QStringList{"gcc_function_sections=Yes", "gcc_data_sections=Yes", "gcc_strict_aliasing=Yes"}
        << OutputKind::CompileC << QStringList{"-ffunction-sections", "-fdata-sections", "-fstrict-aliasing"};
    QTest::newRow("no strict aliasing") << QStringList{"gcc_strict_aliasing=No"} << OutputKind::CompileC
                                        << QStringList{"-fno-strict-aliasing"};
    // The property value is written with capitals, but the option takes it in lower case.
    QTest::newRow("tls model") << QStringList{"gcc_tls_model=Local-Exec"} << OutputKind::CompileC
                               << QStringList{"-ftls-model=local-exec"};
    QTest::newRow("fast math and lto") << QStringList{"gcc_fast_math=Yes", "link_time_optimization=Yes"}
                                       << OutputKind::CompileC << QStringList{"-ffast-math", "-flto"};
    QTest::newRow("no fast math") << QStringList{"gcc_fast_math=No"} << OutputKind::CompileC
                                  << QStringList{"-fno-fast-math"};
    // `-v` appears because the project's `build_quietly=No` overrides the Yes of the baseline. The
    // additional options come last, so a user's option can override an earlier one, since GCC and
    // Clang mostly let the later of two conflicting options win.
    QTest::newRow("werror, w, v before the options")
        << QStringList{"build_treat_warnings_as_errors=Yes", "build_suppress_warnings=Yes", "build_quietly=No",
                       "c_additional_options=-DLAST"}
        << OutputKind::CompileC << QStringList{"-Werror", "-w", "-v", "-DLAST"};
    // A C file gets the shared options, then the C-only ones. The C++ and assembler lists are
    // ignored, and the escaped semicolon in `-fb\;c` stays part of one argument.
    QTest::newRow("additional options of c")
        << QStringList{"c_additional_options=-fa;-fb\\;c", "c_only_additional_options=-fc",
                       "cpp_only_additional_options=-fcpp", "asm_additional_options=-fasm"}
        << OutputKind::CompileC << QStringList{"-fa", "-fb;c", "-fc"};
    QTest::newRow("additional options of c++")
        << QStringList{"c_additional_options=-fa", "c_only_additional_options=-fc",
                       "cpp_only_additional_options=-fcpp"}
        << OutputKind::CompileCpp << QStringList{"-fa", "-fcpp"};
    // Unlike C and C++, the assembler does not take the shared `c_additional_options`; its own
    // list is the only source. A comma does not split, so `-Wa,-adhln` remains one argument.
    QTest::newRow("additional options of assembler")
        << QStringList{"c_additional_options=-fa", "asm_additional_options=-Wa,-adhln;-fasm",
                       "cpp_only_additional_options=-fcpp"}
        << OutputKind::Assemble << QStringList{"-Wa,-adhln", "-fasm"};
    // The options are a list of arguments and not a shell line, so `>x` is handed over as it
    // stands.
    QTest::newRow("redirection word is an argument") << QStringList{"c_additional_options=>x"}
                                                     << OutputKind::CompileC << QStringList{">x"};
}

void tst_CompileArguments::compileOptions()
{
    QFETCH(QStringList, settings);
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, expected);

    GccTree tree;
    // The baseline must sit on the solution and the row's settings on the project below it. The
    // nearer value wins, so a row can undo a part of the baseline without changing it for the
    // others.
    tree.setAll(tree.solution, quietBaseline);
    ProjectElement *project = tree.executable(QStringLiteral("P"), settings);
    ProjectElement *file = tree.file(project, QStringLiteral("source"));
    RecordingBuilder builder;
    QStringList arguments{QStringLiteral("first")};
    tree.system->compileOptionArguments(file, common, arguments, &builder, kind);
    QCOMPARE(arguments, QStringList{QStringLiteral("first")} + expected);
    // An empty log shows that a file without option files to read produces no messages, not even a
    // begin and end pair.
    QCOMPARE(builder.log, QStringList());
}

// An options file that cannot be found stops the collection at that point. In the C row `-fa` is
// already in the list, while `-fc`, which would come after the file, is not added. In the C++ row
// nothing precedes the file, so the list stays empty.
void tst_CompileArguments::missingOptionsFile_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("c") << OutputKind::CompileC
                       << QStringList{"c_additional_options=-fa", "c_additional_options_from_file=/nonexistent/opts",
                                      "c_only_additional_options=-fc"}
                       << QStringList{"-fa"};
    QTest::newRow("c++") << OutputKind::CompileCpp
                         << QStringList{"c_additional_options_from_file=/nonexistent/opts",
                                        "cpp_only_additional_options=-fcpp"}
                         << QStringList{};
}

void tst_CompileArguments::missingOptionsFile()
{
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);

    GccTree tree;
    tree.setAll(tree.solution, quietBaseline);
    ProjectElement *file = tree.file(tree.executable(QStringLiteral("P"), settings), QStringLiteral("source"));
    RecordingBuilder builder;
    QStringList arguments;
    tree.system->compileOptionArguments(file, common, arguments, &builder, kind);
    QCOMPARE(arguments, expected);
    // The error has to lie between its begin and end messages, and the end must be sent although
    // the collection stopped early; otherwise the log would be left with an open step.
    QCOMPARE(builder.log, (QStringList{"begin Locating Additional Options File [Common] 0 source",
                                       "error Additional options file '/nonexistent/opts' does not exist.",
                                       "end [Common] source"}));
}

void tst_CompileArguments::optionsFiles()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // Returns false when the file cannot be opened or not all bytes are taken. The QFile is local,
    // so it is closed and its buffer flushed when the lambda returns, before the options are read.
    const auto write = [&](const char *name, const QByteArray &text) {
        QFile file(directory.filePath(QLatin1String(name)));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // The line that starts with `#` is a comment in an options file and must not show up among the
    // arguments.
    QVERIFY(write("common.txt", "-fromcommon\n# a note\n"));
    QVERIFY(write("conly.txt", "-fromconly\n"));
    GccTree tree;
    tree.setAll(tree.solution, quietBaseline);
    ProjectElement *project = tree.executable(
        QStringLiteral("P"), {"c_additional_options=-fa", "c_additional_options_from_file=" + directory.filePath("common.txt"),
                              "c_only_additional_options=-fc",
                              "c_only_additional_options_from_file=" + directory.filePath("conly.txt")});
    ProjectElement *file = tree.file(project, QStringLiteral("main.c"));
    RecordingBuilder builder;
    QStringList arguments;
    tree.system->compileOptionArguments(file, common, arguments, &builder, OutputKind::CompileC);
    // The options of a file directly follow the property they belong to. Shared options with their
    // file come first, C-only options with theirs second, rather than both files at the end.
    QCOMPARE(arguments, (QStringList{"-fa", "-fromcommon", "-fc", "-fromconly"}));
}

// Only the exact word `Yes` selects Clang. Lower case and an empty value count as no.
void tst_CompileArguments::useClangNotGcc_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");

    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
    QTest::newRow("lower case") << "yes" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_CompileArguments::useClangNotGcc()
{
    QFETCH(QString, value);
    QFETCH(bool, expected);

    GccTree tree;
    ProjectElement *file =
        tree.file(tree.executable(QStringLiteral("P"), {"use_clang_not_gcc=" + value}), QStringLiteral("main.c"));
    QCOMPARE(tree.system->useClangNotGcc(file, common), expected);
}

void tst_CompileArguments::shortTypes_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("defaults") << QStringList{} << QStringList{};
    QTest::newRow("short") << QStringList{"gcc_wchar_size=16-Bit", "gcc_short_enum=Minimal Container Size",
                                          "gcc_signed_char=Yes"}
                           << QStringList{"-fshort-wchar", "-fshort-enums", "-fsigned-char"};
    // The settings are listed in a different order from the arguments: char, enum, wchar here
    // against wchar, enum, char in the result. The order is therefore that of the code and does
    // not depend on how the properties were set.
    QTest::newRow("long") << QStringList{"gcc_signed_char=No", "gcc_short_enum=Int Size", "gcc_wchar_size=32-Bit"}
                          << QStringList{"-fno-short-wchar", "-fno-short-enums", "-fno-signed-char"};
    // `None` is a value of its own that gives neither the positive nor the negative option,
    // leaving the choice to the compiler.
    QTest::newRow("none") << QStringList{"gcc_wchar_size=None", "gcc_short_enum=None", "gcc_signed_char=None"}
                          << QStringList{};
}

void tst_CompileArguments::shortTypes()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);

    GccTree tree;
    ProjectElement *file = tree.file(tree.executable(QStringLiteral("P"), settings), QStringLiteral("main.c"));
    QStringList arguments;
    tree.system->shortTypeArguments(file, common, arguments);
    QCOMPARE(arguments, expected);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc output
// has to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_CompileArguments)
#include "tst_compilearguments.moc"
