// The compile steps of C and C++ files with the own front ends, as the
// recording builder sees them: the command sequences of each variant, the
// preprocessing step and the compile of the kept preprocessed file, module
// interfaces, precompiled headers, stack usage, link-time optimisation,
// listings, checkpoints, the hand-over to the GCC steps, and the names of
// what a compile writes.

#include "stepsfixture.h"

#include <QDir>
#include <QTest>

namespace {

// The prefix stops before -quiet, since build_quietly=No puts -v there instead. It fits only
// commands without include directories: those go between -nostdinc and -undef, so the row that
// sets them spells out its whole line.
const QString cc1Start = QStringLiteral("run /tc/cc1 -fdiagnostics-color=never -fno-diagnostics-show-caret "
                                        "{compiler-target gcc} -nostdinc -undef");
const QString cc1plusStart = QStringLiteral("run /tc/cc1plus -fdiagnostics-color=never "
                                            "-fno-diagnostics-show-caret {compiler-target gcc} -nostdinc -undef");
// Clang is told the language with -x, while GCC has a separate program for each language. The C
// prefix also lacks the two exception options that the C++ one has.
const QString clangCStart = QStringLiteral(
    "run /studio/llvm/bin/clang -cc1 -disable-free -disable-llvm-verifier -mconstructor-aliases -x c "
    "-fno-caret-diagnostics -fno-diagnostics-fixit-info {compiler-target clang} -nostdsysteminc -nobuiltininc -undef");
const QString clangCppStart = QStringLiteral(
    "run /studio/llvm/bin/clang -cc1 -disable-free -disable-llvm-verifier -mconstructor-aliases -x c++ "
    "-fno-caret-diagnostics -fno-diagnostics-fixit-info -fcxx-exceptions -fexceptions {compiler-target clang} "
    "-nostdsysteminc -nobuiltininc -undef");
// Both C and C++ rows can share this line, because main.c and main.cpp lead to the same
// obj/main.asm and obj/main.o. It holds no include directories, which would come right after
// --traditional-format.
const QString gnuAssemble = QStringLiteral("run /tc/as --traditional-format {assembler-target gcc} obj/main.asm -o obj/main.o");
// Debug options come at the end of this command, so a row can append them to the constant.
const QString clangAssemble =
    QStringLiteral("run /studio/llvm/bin/clang -cc1as -filetype obj {assembler-target clang} obj/main.asm -o obj/main.o");

// The log with the project's directory written as "P".
QStringList normalised(const QStringList &log, const StepsTree &tree)
{
    QStringList lines;
    for (QString line : log)
        lines.append(line.replace(tree.directory.path(), QStringLiteral("P")));
    return lines;
}

// Builds the line that opens an element's group. For example, begin("Preprocessing main.c",
// "main.c") gives "begin Preprocessing main.c [Debug] 0 main.c". The configuration name and the 0
// are fixed, so it suits only builds that use those values.
QString begin(const QString &caption, const QString &element)
{
    return QStringLiteral("begin ") + caption + QStringLiteral(" [Debug] 0 ") + element;
}

// The closing line carries no caption, so end("main.c") gives "end [Debug] main.c" for a
// preprocessing group and a compiling group alike.
QString end(const QString &element)
{
    return QStringLiteral("end [Debug] ") + element;
}

} // namespace


// The table-driven tests build one file in a new tree per row. sequences() and precompiledHeader()
// compare the complete log, handOver() compares it with the log of the GCC layer, and
// outputNames() asks for file names without building. The remaining tests check single commands,
// arguments, redirections or groups where a log comparison would show too little or far too much.
class tst_CompileSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sequences_data();
    void sequences();
    void listingGoesToItsFile();
    void debugConversion();
    void optionsFileMissingEndsBeforeAnyGroup();
    void moduleInterfacePass();
    void precompiledHeader_data();
    void precompiledHeader();
    void unityFolder();
    void recordedBuildCreatesNoDirectories();
    void absolutePaths();
    void handOver_data();
    void handOver();
    void outputNames_data();
    void outputNames();
    void moduleOutputNames();
};

// Rows name the file, the "name=value" settings, the program that is to fail, and the complete log
// in order. The file name also decides the language, because sequences() picks the output kind
// from its suffix.
void tst_CompileSteps::sequences_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("expected");

    const QString c = QStringLiteral("main.c");
    const QString cpp = QStringLiteral("main.cpp");
    // The file name is put in with arg() and stands in quotes. The captions for preprocessing have
    // no quotes, so those rows write them out.
    const QString compiling = QStringLiteral("Compiling '%1'");
    // Deletions are logged with the full path, hence the P that normalised() puts in for the
    // project's directory.
    const QString deleteAssembly = QStringLiteral("delete P/obj/main.asm");

    // The base case for GCC. The assembly is only a step on the way to the object, so it goes once
    // the assembler has read it.
    QTest::newRow("GCC, C: compile to assembly, assemble, delete it")
        << c << QStringList{"arm_compiler_variant=gcc"} << QString()
        << QStringList{begin(compiling.arg(c), c), cc1Start + " -quiet main.c -o obj/main.asm", gnuAssemble,
                       deleteAssembly, end(c)};
    QTest::newRow("GCC, keep assembly")
        << c << QStringList{"arm_compiler_variant=gcc", "arm_keep_assembly=Yes"} << QString()
        << QStringList{begin(compiling.arg(c), c), cc1Start + " -quiet main.c -o obj/main.asm", gnuAssemble, end(c)};
    // The options -dumpdir obj/ and -dumpbase main place the usage files at obj/main.su and
    // obj/main.ci. The annotation tool is given the assembly together with both files, so it has
    // to run after the compiler and before the assembler, and the two usage files are deleted as
    // soon as it is done.
    QTest::newRow("GCC, C++ stack sizes with call graph")
        << cpp << QStringList{"arm_compiler_variant=gcc", "generate_stack_sizes=Yes"} << QString()
        << QStringList{begin(compiling.arg(cpp), cpp),
                       cc1plusStart
                           + " -quiet -fstack-usage -fcallgraph-info -dumpdir obj/ -dumpbase main main.cpp -o obj/main.asm",
                       "run /studio/bin/addstacksizes obj/main.asm obj/main.su obj/main.ci", "delete P/obj/main.su",
                       "delete P/obj/main.ci", gnuAssemble.arg(cpp), deleteAssembly, end(cpp)};
    // Without -fcallgraph-info there is no main.ci to pass on. Keeping the assembly also keeps
    // main.su, so the log has no deletion at all.
    QTest::newRow("GCC, C stack sizes kept with the assembly: no call graph")
        << c << QStringList{"arm_compiler_variant=gcc", "generate_stack_sizes=Yes", "arm_keep_assembly=Yes"}
        << QString()
        << QStringList{begin(compiling.arg(c), c),
                       cc1Start + " -quiet -fstack-usage -dumpdir obj/ -dumpbase main main.c -o obj/main.asm",
                       "run /studio/bin/addstacksizes obj/main.asm obj/main.su", gnuAssemble, end(c)};
    // With link_time_optimization=Yes the setting arm_keep_assembly=Yes has no effect, and the
    // delete line is back.
    QTest::newRow("GCC, link-time optimisation deletes even kept assembly")
        << c << QStringList{"arm_compiler_variant=gcc", "link_time_optimization=Yes", "arm_keep_assembly=Yes"}
        << QString()
        << QStringList{begin(compiling.arg(c), c), cc1Start + " -quiet main.c -flto -o obj/main.asm", gnuAssemble,
                       deleteAssembly, end(c)};
    // The semicolons separate options, so "-Wall;-Wextra" becomes two arguments. The options for C
    // alone follow the general ones, and -v takes the place of -quiet after the warnings.
    QTest::newRow("GCC, warnings, all warnings, not quiet")
        << c
        << QStringList{"arm_compiler_variant=gcc", "build_treat_warnings_as_errors=Yes", "build_suppress_warnings=Yes",
                       "gcc_enable_all_warnings=Yes", "gcc_all_warnings_command_line_options=-Wall;-Wextra",
                       "gcc_c_only_all_warnings_command_line_options=-Wc", "build_quietly=No"}
        << QString()
        << QStringList{begin(compiling.arg(c), c), cc1Start + " -Werror -w -Wall -Wextra -Wc -v main.c -o obj/main.asm",
                       gnuAssemble, deleteAssembly, end(c)};
    // The codec name loses its space on the way to the compiler: "ISO 8859-1" becomes ISO8859-1 in
    // both options.
    QTest::newRow("GCC, character set of the file")
        << c << QStringList{"arm_compiler_variant=gcc", "file_codec=ISO 8859-1",
                            "compiler_supply_editor_input_charset=Yes", "compiler_supply_editor_execute_charset=Yes"}
        << QString()
        << QStringList{begin(compiling.arg(c), c),
                       cc1Start + " -quiet -finput-charset=ISO8859-1 -fexec-charset=ISO8859-1 main.c -o obj/main.asm",
                       gnuAssemble, deleteAssembly, end(c)};
    // The posix thread model leaves no trace in a GCC command. The general option for strict
    // checking comes first and the one for C++ alone after it.
    QTest::newRow("GCC, C++ language options")
        << cpp
        << QStringList{"arm_compiler_variant=gcc", "gcc_enable_coroutines=Yes", "gcc_use_cxa_at_exit=No",
                       "gcc_thread_safe_statics=No", "clang_thread_model=posix", "c_enforce_ansi_checking=Yes",
                       "gcc_enforce_ansi_checking_command_line_options=-ansi",
                       "gcc_cpp_only_enforce_ansi_checking_command_line_options=-pedantic"}
        << QString()
        << QStringList{begin(compiling.arg(cpp), cpp),
                       cc1plusStart
                           + " -quiet -fcoroutines -fno-use-cxa-atexit -fno-threadsafe-statics -ansi -pedantic main.cpp"
                             " -o obj/main.asm",
                       gnuAssemble, deleteAssembly, end(cpp)};
    // The command must be the same as in the base case, although the settings ask for coroutines
    // and modules and change two defaults of C++. This keeps options that the C front end does not
    // know away from it.
    QTest::newRow("GCC, a C file gets none of the C++ options")
        << c
        << QStringList{"arm_compiler_variant=gcc", "gcc_enable_coroutines=Yes", "gcc_use_cxa_at_exit=No",
                       "gcc_thread_safe_statics=No", "gcc_enable_modules=Yes"}
        << QString()
        << QStringList{begin(compiling.arg(c), c), cc1Start + " -quiet main.c -o obj/main.asm", gnuAssemble,
                       deleteAssembly, end(c)};
    // Clang writes the object itself, so there is neither an assembler run nor an intermediate
    // file to delete.
    QTest::newRow("Clang, C: the object at once")
        << c << QStringList{"arm_compiler_variant=clang"} << QString()
        << QStringList{begin(compiling.arg(c), c),
                       clangCStart + " -main-file-name main.c main.c -emit-obj -o obj/main.o", end(c)};
    // gcc_enable_coroutines=Yes adds nothing for Clang, while the single thread model, which is
    // Clang's own setting, becomes -mthread-model single.
    QTest::newRow("Clang, C++ thread model, no coroutines")
        << cpp
        << QStringList{"arm_compiler_variant=clang", "gcc_enable_coroutines=Yes", "gcc_use_cxa_at_exit=No",
                       "clang_thread_model=single"}
        << QString()
        << QStringList{begin(compiling.arg(cpp), cpp),
                       clangCppStart
                           + " -fno-use-cxa-atexit -mthread-model single -main-file-name main.cpp main.cpp -emit-obj"
                             " -o obj/main.o",
                       end(cpp)};
    // Keeping the assembly splits the work in two: -S writes obj/main.asm and Clang's assembler
    // turns it into the object. At level None the compile has no debug option, but the assembler
    // is still expected to get -dwarf-version=4.
    QTest::newRow("Clang, keep assembly: then its assembler, with debug information")
        << c
        << QStringList{"arm_compiler_variant=clang", "arm_keep_assembly=Yes", "build_debug_information=Yes",
                       "gcc_debugging_level=None"}
        << QString()
        << QStringList{begin(compiling.arg(c), c),
                       clangCStart + " -main-file-name main.c main.c -S -o obj/main.asm",
                       clangAssemble + " -dwarf-version=4", end(c)};
    // The request to keep the assembly is dropped: no -S and no second command, just one compile
    // that writes bitcode.
    QTest::newRow("Clang, link-time optimisation: bitcode")
        << c << QStringList{"arm_compiler_variant=clang", "link_time_optimization=Yes", "arm_keep_assembly=Yes"}
        << QString()
        << QStringList{begin(compiling.arg(c), c),
                       clangCStart + " -main-file-name main.c main.c -emit-llvm-bc -o obj/main.o", end(c)};
    // Clang puts the sizes into the object itself, so the annotation tool is not run and no usage
    // files appear.
    QTest::newRow("Clang, stack sizes in a section")
        << c << QStringList{"arm_compiler_variant=clang", "generate_stack_sizes=Yes"} << QString()
        << QStringList{begin(compiling.arg(c), c),
                       clangCStart + " -fstack-size-section -main-file-name main.c main.c -emit-obj -o obj/main.o",
                       end(c)};
    // The element ends after the preprocessor. $(InputName) becomes "main", which gives
    // out/main.i, and no compiling group is opened.
    QTest::newRow("preprocess only: one step, the named file")
        << c
        << QStringList{"arm_compiler_variant=gcc", "project_type=Preprocess",
                       "build_preprocess_output_file_name=out/$(InputName).i"}
        << QString()
        << QStringList{begin("Preprocessing main.c", c), cc1Start + " -quiet main.c -E -o out/main.i", end(c)};
    // The first pass takes the include directories, definitions and dependency options. The second
    // one reads text in which they have already been applied, so it drops them, including those
    // hidden in the additional options: of "-DEXTRA;-Ifrom-options;-g" only -g is left. The
    // assembler still gets -Iinc, since inline assembly may include files of its own. Each pass
    // has its own group.
    QTest::newRow("GCC, kept preprocessed source without preprocessor options")
        << c
        << QStringList{"arm_compiler_variant=gcc", "arm_keep_preprocessor_output=Yes",
                       "c_system_include_directories=/sys", "c_user_include_directories=inc",
                       "c_preprocessor_definitions=FOO", "c_preprocessor_undefinitions=BAR",
                       "build_generate_dependency_file=Yes", "c_additional_options=-DEXTRA;-Ifrom-options;-g"}
        << QString()
        << QStringList{begin("Preprocessing main.c", c),
                       "run /tc/cc1 -fdiagnostics-color=never -fno-diagnostics-show-caret {compiler-target gcc} "
                       "-nostdinc -isystem/sys -Iinc -undef -DFOO -UBAR -MD obj/main.d -MQ obj/main.o -quiet -DEXTRA "
                       "-Ifrom-options -g main.c -E -o obj/main_PP.c",
                       end(c), begin(compiling.arg(c), c),
                       "run /tc/cc1 -fdiagnostics-color=never -fno-diagnostics-show-caret {compiler-target gcc} "
                       "-nostdinc -undef -quiet -g -fpreprocessed obj/main_PP.c -o obj/main.asm",
                       "run /tc/as --traditional-format -Iinc {assembler-target gcc} obj/main.asm -o obj/main.o",
                       deleteAssembly, end(c)};
    // The second -x tells Clang that its input is already preprocessed, while -main-file-name
    // stays main.cpp and not main_PP.cpp. Dependencies are written in the first pass only, with
    // -MT naming the object rather than the preprocessed file.
    QTest::newRow("Clang, kept preprocessed C++ source")
        << cpp
        << QStringList{"arm_compiler_variant=clang", "arm_keep_preprocessor_output=Yes",
                       "build_generate_dependency_file=Yes"}
        << QString()
        << QStringList{begin("Preprocessing main.cpp", cpp),
                       clangCppStart
                           + " -dependency-file obj/main.d -sys-header-deps -MT obj/main.o -main-file-name main.cpp"
                             " main.cpp -E -o obj/main_PP.cpp",
                       end(cpp), begin(compiling.arg(cpp), cpp),
                       clangCppStart
                           + " -main-file-name main.cpp -x c++-cpp-output obj/main_PP.cpp -emit-obj -o obj/main.o",
                       end(cpp)};
    // The failure leaves the preprocessing group without its end line, and the compiling group is
    // never opened.
    QTest::newRow("a failing preprocess ends the element")
        << c << QStringList{"arm_compiler_variant=gcc", "arm_keep_preprocessor_output=Yes"} << "/tc/cc1"
        << QStringList{begin("Preprocessing main.c", c), cc1Start + " -quiet main.c -E -o obj/main_PP.c"};
    QTest::newRow("a failing compile ends the element")
        << c << QStringList{"arm_compiler_variant=gcc"} << "/tc/cc1"
        << QStringList{begin(compiling.arg(c), c), cc1Start + " -quiet main.c -o obj/main.asm"};
    // The usage file is deleted although the tool failed, but the steps stop there: the assembler
    // does not run, and the assembly gets no delete line.
    QTest::newRow("a failing stack-usage annotation ends the element")
        << c << QStringList{"arm_compiler_variant=gcc", "generate_stack_sizes=Yes"} << "/studio/bin/addstacksizes"
        << QStringList{begin(compiling.arg(c), c),
                       cc1Start + " -quiet -fstack-usage -dumpdir obj/ -dumpbase main main.c -o obj/main.asm",
                       "run /studio/bin/addstacksizes obj/main.asm obj/main.su", "delete P/obj/main.su"};
    // The assembly is still deleted after the failure. The listing that the settings ask for is
    // left out, as there is no new object to read.
    QTest::newRow("a failing assembler ends the element")
        << c << QStringList{"arm_compiler_variant=gcc", "asm_generate_listing_file=Yes"} << "/tc/as"
        << QStringList{begin(compiling.arg(c), c), cc1Start + " -quiet main.c -o obj/main.asm", gnuAssemble,
                       deleteAssembly};
    // The row asks for a listing to show that objdump is not run on the object of a failed
    // compile.
    QTest::newRow("a failing Clang compile ends the element")
        << c << QStringList{"arm_compiler_variant=clang", "asm_generate_listing_file=Yes"}
        << "/studio/llvm/bin/clang"
        << QStringList{begin(compiling.arg(c), c),
                       clangCStart + " -main-file-name main.c main.c -emit-obj -o obj/main.o"};
    // objdump reads obj/main.o, so it has to come after the step that writes it, and it still
    // belongs to the element's group.
    QTest::newRow("listing last")
        << c << QStringList{"arm_compiler_variant=clang", "asm_generate_listing_file=Yes"} << QString()
        << QStringList{begin(compiling.arg(c), c),
                       clangCStart + " -main-file-name main.c main.c -emit-obj -o obj/main.o",
                       "run /tc/objdump obj/main.o -d -S", end(c)};
}

void tst_CompileSteps::sequences()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, settings);
    QFETCH(QString, failing);
    QFETCH(QStringList, expected);
    StepsTree tree;
    tree.setAll(tree.app, settings);
    ProjectElement *file = tree.file(tree.app, fileName);
    FailingBuilder builder;
    builder.failingPrograms = {failing};
    // Any name that does not end in ".cpp" is built as C, so a new row for another kind of file
    // needs a change here.
    tree.build(builder, file, fileName.endsWith(QLatin1String(".cpp")) ? OutputKind::CompileCpp : OutputKind::CompileC);
    QCOMPARE(normalised(builder.log, tree), expected);
    // A file that is preprocessed and then compiled in two groups still asks for the capability a
    // single time, as does one whose first command fails.
    QCOMPARE(tree.system->recorder.calls.count(QStringLiteral("checkCapability")), 1);
}

void tst_CompileSteps::listingGoesToItsFile()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=gcc", "asm_generate_listing_file=Yes"});
    FailingBuilder builder;
    tree.build(builder, tree.file(tree.app, QStringLiteral("main.c")), OutputKind::CompileC);
    // With GCC the commands are compile, assemble and listing, so the listing is the last and the
    // indices 0 and 1 below are the two before it.
    const RecordingBuilder::Command listing = builder.commands.last();
    // ">" and the file are no arguments: the runner redirects the output.
    QCOMPARE(listing.arguments, (QStringList{"/tc/objdump", "obj/main.o", "-d", "-S"}));
    QCOMPARE(listing.redirection.standardOutput, tree.path(QStringLiteral("obj/main.lst")));
    // The listing counts as redirected output and not as the command's output file, so that field
    // stays empty.
    QCOMPARE(listing.outputFile, QString());
    QCOMPARE(builder.commands.at(0).outputFile, tree.path(QStringLiteral("obj/main.asm")));
    QCOMPARE(builder.commands.at(1).outputFile, tree.path(QStringLiteral("obj/main.o")));
}

// Link-time optimisation together with debug information makes GCC builds run a third program
// after the assembler, which reads obj/main.o and writes obj/main.o.debug.o.
void tst_CompileSteps::debugConversion()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=gcc", "link_time_optimization=Yes", "build_debug_information=Yes",
                           "gcc_debugging_level=Level 2"});
    FailingBuilder builder;
    // The conversion is not a checkpoint: its failure still ends the step.
    builder.failingPrograms = {QStringLiteral("/studio/bin/cpltodbg")};
    tree.build(builder, tree.file(tree.app, QStringLiteral("main.c")), OutputKind::CompileC);
    // Only the programs are compared here, because the first two command lines are long and not
    // what this test is about.
    QStringList programs;
    for (const auto &command : builder.commands)
        programs.append(command.arguments.first());
    QCOMPARE(programs, (QStringList{"/tc/cc1", "/tc/as", "/studio/bin/cpltodbg"}));
    QCOMPARE(builder.commands.last().arguments,
             (QStringList{"/studio/bin/cpltodbg", "obj/main.o", "obj/main.o.debug.o"}));
    QVERIFY(builder.commands.first().arguments.contains(QStringLiteral("-flto")));
    // The log closes with the end line in spite of the failure, whereas a failing compiler or
    // assembler leaves it out.
    QCOMPARE(builder.log.last(), end(QStringLiteral("main.c")));

    // Without debug information there is nothing to convert.
    tree.set(tree.app, QStringLiteral("build_debug_information"), QStringLiteral("No"));
    // A new builder starts with no commands, so the count of two stands for this build alone: the
    // compiler and the assembler.
    FailingBuilder plain;
    tree.build(plain, tree.file(tree.app, QStringLiteral("other.c")), OutputKind::CompileC);
    QCOMPARE(plain.commands.size(), 2);
}

// Two cases share one tree: an options file that cannot be found lets the compile go on with fewer
// options, while a build already marked as failed must not start the element at all.
void tst_CompileSteps::optionsFileMissingEndsBeforeAnyGroup()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=gcc", "c_additional_options=-a",
                           "c_additional_options_from_file=missing.txt", "c_only_additional_options=-c"});
    FailingBuilder builder;
    builder.system = tree.system.get();
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.c"));
    // A missing options file is reported and leaves the language's options out.
    tree.build(builder, file, OutputKind::CompileC);
    QCOMPARE(builder.entries(QStringLiteral("error")).size(), 1);
    // QStringList::contains() compares whole arguments, so "-a" and "-c" do not match longer
    // options that merely contain them. The general option survives the missing file and the one
    // for C alone does not.
    QVERIFY(builder.commands.first().arguments.contains(QStringLiteral("-a")));
    QVERIFY(!builder.commands.first().arguments.contains(QStringLiteral("-c")));

    // A build that has failed by then opens no group for the element.
    FailingBuilder failed;
    tree.system->resetBuildState();
    tree.system->setBuildFailed();
    // The steps are called directly with the object's name and the input, on a system whose build
    // has already been marked as failed.
    tree.system->toolBuildSteps(file, tree.configuration, OutputKind::CompileC, QStringLiteral("obj/main.o"),
                                tree.path(QStringLiteral("obj/main.o")), {QStringLiteral("main.c")}, &failed, 0,
                                false, false);
    QCOMPARE(failed.commands.size(), 0);
    // Groups with another caption are allowed. If no group was opened at all the loop has nothing
    // to check, and the count of commands above carries the test.
    for (const QString &group : failed.entries(QStringLiteral("begin")))
        QVERIFY2(!group.startsWith(QLatin1String("Compiling")), qPrintable(group));
}

// A module unit is compiled twice with Clang: first for the interface obj/main.pcm, then for the
// object.
void tst_CompileSteps::moduleInterfacePass()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=clang", "gcc_enable_modules=Yes", "is_cpp_module=Yes"});
    FailingBuilder builder;
    tree.build(builder, tree.file(tree.app, QStringLiteral("main.cpp")), OutputKind::CompileCpp);
    QCOMPARE(builder.commands.size(), 2);
    const QStringList interface = builder.commands.at(0).arguments;
    const QStringList object = builder.commands.at(1).arguments;
    // The last three arguments are the kind of output, -o and the file name. Cutting them off both
    // commands leaves the parts that are compared below.
    QCOMPARE(interface.mid(interface.size() - 3), (QStringList{"-emit-module-interface", "-o", "obj/main.pcm"}));
    QCOMPARE(object.mid(object.size() - 3), (QStringList{"-emit-obj", "-o", "obj/main.o"}));
    // Apart from those two, the commands are the same.
    QCOMPARE(interface.mid(0, interface.size() - 3), object.mid(0, object.size() - 3));

    // Not a module unit: one command.
    tree.set(tree.app, QStringLiteral("is_cpp_module"), QStringLiteral("No"));
    FailingBuilder plain;
    tree.build(plain, tree.file(tree.app, QStringLiteral("other.cpp")), OutputKind::CompileCpp);
    QCOMPARE(plain.commands.size(), 1);
}

// The header flag decides whether inc/app.h itself or main.cpp, which uses it, is built. The
// variant is the compiler the row is for.
void tst_CompileSteps::precompiledHeader_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("expected");
    // The result is placed beside the header and not in obj, and no assembler follows. The C++
    // front end is used because the test builds the header as C++.
    QTest::newRow("GCC builds the header")
        << "gcc" << true
        << QStringList{begin("Compiling 'app.h'", "app.h"),
                       cc1plusStart + " -quiet inc/app.h --output-pch inc/app.h.gch", end("app.h")};
    QTest::newRow("Clang builds the header")
        << "clang" << true
        << QStringList{begin("Compiling 'app.h'", "app.h"),
                       clangCppStart
                           + " -main-file-name app.h inc/app.h -emit-pch -o inc/app.h.pch",
                       end("app.h")};
    // GCC is given the name of the header and looks for the .gch file beside it by itself.
    // -Winvalid-pch makes it warn when it finds one that it can't use, instead of silently reading
    // the header.
    QTest::newRow("GCC uses the header")
        << "gcc" << false
        << QStringList{begin("Compiling 'main.cpp'", "main.cpp"),
                       cc1plusStart + " -quiet main.cpp -o obj/main.asm -include inc/app.h -Winvalid-pch",
                       gnuAssemble, "delete P/obj/main.asm", end("main.cpp")};
    // Clang has to be given the .pch file itself, in contrast to GCC.
    QTest::newRow("Clang uses the header")
        << "clang" << false
        << QStringList{begin("Compiling 'main.cpp'", "main.cpp"),
                       clangCppStart
                           + " -main-file-name main.cpp main.cpp -emit-obj -o obj/main.o -include-pch inc/app.h.pch",
                       end("main.cpp")};
}

// Builds either the header or a source file that uses it. The header is added to the project and
// marked in both cases, since the source's command depends on it.
void tst_CompileSteps::precompiledHeader()
{
    QFETCH(QString, variant);
    QFETCH(bool, header);
    QFETCH(QStringList, expected);
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=" + variant, "gcc_enable_precompiled_header=Yes",
                           "asm_generate_listing_file=Yes", "generate_stack_sizes=Yes"});
    ProjectElement *headerFile = tree.file(tree.app, QStringLiteral("inc/app.h"));
    tree.set(headerFile, QStringLiteral("gcc_precompiled_header"), QStringLiteral("Yes"));
    // Stack sizes are turned off again before the build, so neither -fstack-usage nor a section
    // option shows up in the expected commands.
    tree.set(tree.app, QStringLiteral("generate_stack_sizes"), QStringLiteral("No"));
    ProjectElement *source = tree.file(tree.app, QStringLiteral("main.cpp"));
    // The header is built with listings switched on, which shows that none is made for it. For the
    // source they are off, as otherwise an objdump line would follow and the expected logs have
    // none.
    if (header)
        tree.set(tree.app, QStringLiteral("asm_generate_listing_file"), QStringLiteral("Yes"));
    else
        tree.set(tree.app, QStringLiteral("asm_generate_listing_file"), QStringLiteral("No"));
    FailingBuilder builder;
    tree.build(builder, header ? headerFile : source, OutputKind::CompileCpp);
    QCOMPARE(normalised(builder.log, tree), expected);
    // The header's compile has no output file of its own.
    if (header)
        QCOMPARE(builder.commands.first().outputFile, QString());
}

// A folder in unity mode is compiled through one generated source. The caption shows the folder
// and the bare file name, so obj/unity_Sources.c appears as unity_Sources.c, and the element of
// the group is the folder.
void tst_CompileSteps::unityFolder()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=clang"});
    ProjectElement *folder = tree.add(tree.app, QStringLiteral("folder"), QStringLiteral("Sources"));
    FailingBuilder builder;
    builder.system = tree.system.get();
    tree.system->toolBuildSteps(folder, tree.configuration, OutputKind::CompileC, QStringLiteral("obj/unity.o"),
                                tree.path(QStringLiteral("obj/unity.o")), {QStringLiteral("obj/unity_Sources.c")},
                                &builder, 0, false, false);
    // Only the opening line is compared, as the command itself is not the point here.
    QCOMPARE(builder.log.first(),
             begin(QStringLiteral("Compiling folder 'Sources' in unity mode as unity_Sources.c"),
                   QStringLiteral("Sources")));
}

void tst_CompileSteps::recordedBuildCreatesNoDirectories()
{
    // The same build runs once with the flag and once without. Each round has its own tree, so a
    // directory made in one can't be found in the other.
    for (int flags : {int(BuildFlag::CreateBuildDirectories), 0}) {
        StepsTree tree;
        tree.setAll(tree.app, {"arm_compiler_variant=gcc", "generate_stack_sizes=Yes",
                               "build_generate_dependency_file=Yes", "asm_generate_listing_file=Yes"});
        FailingBuilder builder;
        tree.build(builder, tree.file(tree.app, QStringLiteral("main.cpp")), OutputKind::CompileCpp, flags);
        // The names are the same either way.
        QCOMPARE(builder.commands.at(1).arguments,
                 (QStringList{"/studio/bin/addstacksizes", "obj/main.asm", "obj/main.su", "obj/main.ci"}));
        // The obj directory must exist after the build with flags 0 and must be absent after the
        // build with CreateBuildDirectories set.
        QCOMPARE(QFileInfo::exists(tree.path(QStringLiteral("obj"))), flags == 0);
    }
}

void tst_CompileSteps::absolutePaths()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=gcc", "arm_supply_absolute_file_path=Yes",
                           "arm_keep_preprocessor_output=Yes"});
    FailingBuilder builder;
    // The name takes a detour through src on purpose: the path on the command line must be
    // cleaned, so src/../main.c comes out as P/main.c, with P for the project's directory.
    tree.build(builder, tree.file(tree.app, QStringLiteral("src/../main.c")), OutputKind::CompileC);
    const QString p = tree.directory.path();
    // The kept preprocessed source gives three commands: preprocess, compile and assemble. The
    // checks look at the tail of each, where the input and the output stand.
    QCOMPARE(builder.commands.at(0).arguments.mid(builder.commands.at(0).arguments.size() - 4),
             (QStringList{p + "/main.c", "-E", "-o", p + "/obj/main_PP.c"}));
    QCOMPARE(builder.commands.at(1).arguments.mid(builder.commands.at(1).arguments.size() - 4),
             (QStringList{"-fpreprocessed", p + "/obj/main_PP.c", "-o", p + "/obj/main.asm"}));
    // The assembler's input is absolute, but its object keeps the relative name obj/main.o.
    QCOMPARE(builder.commands.at(2).arguments.mid(builder.commands.at(2).arguments.size() - 3),
             (QStringList{p + "/obj/main.asm", "-o", "obj/main.o"}));
    // Relative names such as that object still depend on the directory the command runs in, so it
    // must stay the project's even when paths are absolute.
    for (const auto &command : builder.commands)
        QCOMPARE(command.workingDirectory, p);
}

void tst_CompileSteps::handOver_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("external GCC, C") << "use_external_gcc=Yes" << "main.c";
    QTest::newRow("external GCC, assembly") << "use_external_gcc=Yes" << "start.s";
    QTest::newRow("compiler driver, C++") << "use_compiler_driver=Yes" << "main.cpp";
}

// Builds the same file through the whole system and straight through the GCC layer, and expects
// equal logs. No command line is written down here, so the test follows the GCC layer when its
// options change.
void tst_CompileSteps::handOver()
{
    QFETCH(QString, setting);
    QFETCH(QString, fileName);
    // The test for ".cpp" comes first, then ".c", and what is left is treated as assembly, which
    // here is start.s.
    const OutputKind kind = fileName.endsWith(QLatin1String(".cpp")) ? OutputKind::CompileCpp
                            : fileName.endsWith(QLatin1String(".c")) ? OutputKind::CompileC
                                                                    : OutputKind::Assemble;
    // The Clang variant, stack sizes and listings are set so that steps of the own front ends, had
    // they run, would show up as a difference between the logs.
    const QStringList settings{setting, "arm_compiler_variant=clang", "generate_stack_sizes=Yes",
                               "asm_generate_listing_file=Yes"};
    StepsTree tree;
    tree.setAll(tree.app, settings);
    FailingBuilder builder;
    tree.build(builder, tree.file(tree.app, fileName), kind);

    // The GCC layer's own steps for the same file, in a tree of its own.
    StepsTree reference;
    reference.setAll(reference.app, settings);
    ProjectElement *file = reference.file(reference.app, fileName);
    FailingBuilder expected;
    // This name must agree with the one that the normal build uses for the object, since it
    // appears in the compared commands: main.cpp gives obj/main.o.
    const QString object = QStringLiteral("obj/") + QFileInfo(fileName).completeBaseName() + QStringLiteral(".o");
    // The qualified name calls the GCC layer's version directly, even though the object is of the
    // derived class, and so goes round the choice that is being tested.
    reference.system->GCCProjectSystem::toolBuildSteps(file, reference.configuration, kind, object,
                                                       reference.path(object), {fileName}, &expected, 0, false,
                                                       false);
    // Two empty logs would be equal too, so the reference has to contain at least one command for
    // the comparison to mean something.
    QVERIFY(!expected.commands.isEmpty());
    // Each log is normalised with its own tree, because the two projects are in different
    // directories.
    QCOMPARE(normalised(builder.log, tree), normalised(expected.log, reference));
    // The capability check belongs to the path of the own front ends, which sequences() sees
    // exactly once per element. After a hand-over it must not happen.
    QVERIFY(!tree.system->recorder.calls.contains(QStringLiteral("checkCapability")));
}

// Rows give the file, settings that come on top of the test's defaults, whether a full path is
// asked for, and the expected name, in which P stands for the project's directory.
void tst_CompileSteps::outputNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<QString>("expected");
    // The name is configured with $(OBJ), and the ".o" that this gives is then exchanged for
    // ".bc". The row also goes through $(IntDir) instead of the plain obj of the defaults.
    QTest::newRow("Clang with LTO: bitcode")
        << "main.c"
        << QStringList{"arm_compiler_variant=clang", "link_time_optimization=Yes",
                       "build_object_file_name=$(IntDir)/$(InputName)$(OBJ)"}
        << false << "obj/main.bc";
    QTest::newRow("GCC with LTO: an object")
        << "main.c" << QStringList{"arm_compiler_variant=gcc", "link_time_optimization=Yes"} << false
        << "obj/main.o";
    QTest::newRow("Clang with LTO, absolute")
        << "main.cpp" << QStringList{"arm_compiler_variant=clang", "link_time_optimization=Yes"} << true
        << "P/obj/main.bc";
    // A precompiled header ignores the configured object name: it stays beside the header and adds
    // its suffix to the full file name, so app.h becomes app.h.gch.
    QTest::newRow("GCC header") << "inc/app.h" << QStringList{"arm_compiler_variant=gcc"} << false
                                << "inc/app.h.gch";
    QTest::newRow("GCC header, absolute")
        << "inc/app.h" << QStringList{"arm_compiler_variant=gcc"} << true << "P/inc/app.h.gch";
    QTest::newRow("Clang header") << "inc/app.h" << QStringList{"arm_compiler_variant=clang"} << false
                                  << "inc/app.h.pch";
    // The header itself is still marked for precompiling, but the project's switch outweighs that,
    // and the configured name gives obj/app.o.
    QTest::newRow("headers disabled: an object")
        << "inc/app.h" << QStringList{"arm_compiler_variant=gcc", "gcc_enable_precompiled_header=No"} << false
        << "obj/app.o";
}

void tst_CompileSteps::outputNames()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, settings);
    QFETCH(bool, absolute);
    QFETCH(QString, expected);
    StepsTree tree;
    // The defaults come first and the row's settings second, so that a row can replace them, as
    // the one with gcc_enable_precompiled_header=No does.
    tree.setAll(tree.app, {"gcc_enable_precompiled_header=Yes", "build_object_file_name=obj/$(InputName)$(OBJ)"});
    tree.setAll(tree.app, settings);
    ProjectElement *file = tree.file(tree.app, fileName);
    tree.set(tree.file(tree.app, QStringLiteral("inc/app.h")) == file ? file : file, QStringLiteral("gcc_precompiled_header"),
             fileName.endsWith(QLatin1String(".h")) ? QStringLiteral("Yes") : QStringLiteral("No"));
    // Headers end up as C++ here, because whatever does not end in ".c" does.
    const OutputKind kind = fileName.endsWith(QLatin1String(".c")) ? OutputKind::CompileC : OutputKind::CompileCpp;
    QString name = tree.system->outputFilePath(kind, file, tree.configuration, absolute);
    QCOMPARE(name.replace(tree.directory.path(), QStringLiteral("P")), expected);

    // An assembly file's object never changes.
    ProjectElement *assembly = tree.file(tree.app, QStringLiteral("start.s"));
    QCOMPARE(tree.system->outputFilePath(OutputKind::Assemble, assembly, tree.configuration, false),
             QStringLiteral("obj/start.o"));
}

// The steps build on each other in one tree: each setting stays in force for the checks that
// follow, so their order matters.
void tst_CompileSteps::moduleOutputNames()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=clang", "build_object_file_name=out.o/$(InputName)$(OBJ)"});
    ProjectElement *unit = tree.file(tree.app, QStringLiteral("m.cpp"));
    // Only the trailing ".o" is replaced, not the one of the directory.
    QCOMPARE(tree.system->moduleOutputFileName(unit, tree.configuration), tree.path(QStringLiteral("out.o/m.pcm")));
    // Under link-time optimisation the object is m.bc. There is no trailing ".o" to replace, so
    // the module suffix is added and gives m.bc.pcm.
    tree.set(tree.app, QStringLiteral("link_time_optimization"), QStringLiteral("Yes"));
    QCOMPARE(tree.system->moduleOutputFileName(unit, tree.configuration),
             tree.path(QStringLiteral("out.o/m.bc.pcm")));
    // Link-time optimisation is still on, but GCC's object remains m.o, and the name becomes m.gcm
    // without a "bc" in it.
    tree.set(tree.app, QStringLiteral("arm_compiler_variant"), QStringLiteral("gcc"));
    QCOMPARE(tree.system->moduleOutputFileName(unit, tree.configuration), tree.path(QStringLiteral("out.o/m.gcm")));
    // The own GCC front end does without the module mapper. The same unit uses it as soon as the
    // external GCC is chosen.
    QVERIFY(!tree.system->usesModuleMapper(unit, tree.configuration));
    tree.set(tree.app, QStringLiteral("use_external_gcc"), QStringLiteral("Yes"));
    QVERIFY(tree.system->usesModuleMapper(unit, tree.configuration));
}

QTEST_GUILESS_MAIN(tst_CompileSteps)
#include "tst_compilesteps.moc"
