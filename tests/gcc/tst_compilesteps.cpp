// The compile step of C, C++ and assembly files as the GCC project system
// describes it to the builder: which kinds get one, the command of each kind
// for GCC and Clang, precompiled headers, C++ modules, the listing and the
// module-mapper file.

#include "gcctree.h"

#include "project/buildflag.h"
#include "project/projectelement.h"
#include "tests/project/recordingbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Configuration name handed to the project system in each call here. The recording builder shows
// it in brackets, as in "begin Compiling 'main.c' [Common] 0 main.c", so changing it means
// changing the expected logs too.
const QString common = QStringLiteral("Common");

// A file that cannot be opened reads as empty, the same as a file without content. That is enough
// while callers compare against non-empty bytes: a missing file then fails the comparison.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A project "P" in a temporary directory with plain compile settings.
struct StepTree : GccTree
{
    // Holds whatever the steps write, such as the module mapper and the listing directory.
    // QTemporaryDir removes the directory with its content when the tree goes out of scope, so no
    // test sees files of another one.
    QTemporaryDir directory;
    ProjectElement *app = nullptr;

    // The plain settings go on the solution and the tests put theirs on the project below it, so a
    // row only has to name what differs from the baseline. The project directory must be the
    // temporary one, because it becomes the working directory of the commands and the base of
    // their relative file names.
    explicit StepTree(Variant variant = Host) : GccTree(variant)
    {
        setAll(solution, plainCompileSettings);
        app = executable(QStringLiteral("P"));
        set(app, QStringLiteral("project_directory"), directory.path());
    }

    // Only joins the name to the temporary directory; the result need not exist.
    QString path(const QString &name) const { return directory.filePath(name); }

    // Runs the compile of the file as the planner would: object file
    // obj/<base>.o, the source as written.
    RecordingBuilder compile(ProjectElement *file, OutputKind kind, int flags = 0)
    {
        // A new builder for each call, so the returned log and commands belong to this compile
        // alone, even when a test compiles twice on one tree.
        RecordingBuilder builder;
        // completeBaseName() drops the directory and the last suffix only: "main.c" gives
        // "obj/main.o" and "inc/../inc/pch.h" gives "obj/pch.o".
        const QString object = QStringLiteral("obj/") + QFileInfo(file->fileName()).completeBaseName()
                               + QStringLiteral(".o");
        // The object file is passed twice, relative and absolute. The relative form turns up after
        // -o in the arguments, the absolute one as the output file of the recorded command.
        answer = system->toolBuildSteps(file, common, kind, object, path(object), {file->fileName()}, &builder,
                                        flags, false, false);
        return builder;
    }

    // What toolBuildSteps() returned in the latest compile(); it is overwritten by each call, so
    // check it before compiling again.
    bool answer = false;
};

} // namespace


// Qt Test runs the private slots and calls a slot once for each row of the slot with the same name
// plus "_data". Each test builds its own StepTree, applies settings to the project, calls
// compile() and then inspects the commands the builder recorded. No compiler has to be installed,
// since the expected /tc paths are only compared as text.
class tst_CompileSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dispatch_data();
    void dispatch();
    void commands_data();
    void commands();
    void debugInformation_data();
    void debugInformation();
    void driverRefuses();
    void precompiledHeader_data();
    void precompiledHeader();
    void modules_data();
    void modules();
    void moduleMapperFile();
    void moduleMapperFileNotWritten();
    void listing_data();
    void listing();
};

// Pairs output kinds with whether toolBuildSteps() must produce a step. A new kind needs a row
// here, or its handling is not covered by this test.
void tst_CompileSteps::dispatch_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<bool>("compiled");

    QTest::newRow("nothing") << OutputKind::None << false;
    QTest::newRow("excluded") << OutputKind::Excluded << false;
    QTest::newRow("c") << OutputKind::CompileC << true;
    QTest::newRow("c++") << OutputKind::CompileCpp << true;
    QTest::newRow("assembly") << OutputKind::Assemble << true;
    QTest::newRow("prebuilt") << OutputKind::Prebuilt << false;
    QTest::newRow("stage") << OutputKind::Stage << false;
}

// The file is main.c in all rows, so the kind alone decides the outcome, not the suffix. A kind
// without a compile step must both answer false and leave the builder untouched.
void tst_CompileSteps::dispatch()
{
    QFETCH(OutputKind, kind);
    QFETCH(bool, compiled);

    StepTree tree;
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.c"));
    const RecordingBuilder builder = tree.compile(file, kind);
    QCOMPARE(tree.answer, compiled);
    if (!compiled) {
        QCOMPARE(builder.log, QStringList());
        return;
    }
    // The begin line, one command and the end line. A second command, as the listing adds, would
    // make it four.
    QCOMPARE(builder.log.size(), 3);
    QCOMPARE(builder.log.first(), QStringLiteral("begin Compiling 'main.c' [Common] 0 main.c"));
    QCOMPARE(builder.log.last(), QStringLiteral("end [Common] main.c"));
    QCOMPARE(builder.commands.size(), 1);
    // The arguments name files relative to the project directory, so the command has to run there,
    // while the output file is reported with its absolute path.
    QCOMPARE(builder.commands.first().workingDirectory, tree.directory.path());
    QCOMPARE(builder.commands.first().outputFile, tree.path(QStringLiteral("obj/main.o")));
    QVERIFY(builder.commands.first().redirection.isEmpty());
}

// Each setting is written as "name=value" and set on the project. The expected list is the whole
// command, program first, and is compared in order, so a row also fixes where an option stands.
void tst_CompileSteps::commands_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("c with gcc") << QStringList{} << "main.c" << OutputKind::CompileC
                                << QStringList{"/tc/gcc", "-xc", "-c", "main.c", "-o", "obj/main.o"};
    QTest::newRow("c++ with gcc") << QStringList{} << "main.cpp" << OutputKind::CompileCpp
                                  << QStringList{"/tc/g++", "-xc++", "-c", "main.cpp", "-o", "obj/main.o"};
    QTest::newRow("assembly with gcc")
        << QStringList{} << "start.s" << OutputKind::Assemble
        << QStringList{"/tc/gcc", "-xassembler-with-cpp", "-c", "start.s", "-o", "obj/start.o"};
    // Clang changes the program name and puts --target directly behind it, ahead of -x. The row
    // "target ignored by gcc" is the counterpart: the same gcc_target leaves a GCC command
    // unchanged.
    QTest::newRow("c with clang")
        << QStringList{"use_clang_not_gcc=Yes", "gcc_target=arm-none-eabi"} << "main.c" << OutputKind::CompileC
        << QStringList{"/tc/clang", "--target=arm-none-eabi", "-xc", "-c", "main.c", "-o", "obj/main.o"};
    QTest::newRow("c++ with clang")
        << QStringList{"use_clang_not_gcc=Yes", "gcc_target=arm-none-eabi"} << "main.cpp" << OutputKind::CompileCpp
        << QStringList{"/tc/clang++", "--target=arm-none-eabi", "-xc++", "-c", "main.cpp", "-o", "obj/main.o"};
    // Shows that macros in the target are expanded: the project is named "P", so
    // $(ProjectName)-none-eabi becomes P-none-eabi. Assembly goes through clang, not clang++.
    QTest::newRow("assembly with clang, all driver options")
        << QStringList{"use_clang_not_gcc=Yes", "gcc_target=$(ProjectName)-none-eabi",
                       "clang_multi_lib_config=/ml.yaml", "clang_gcc_toolchain=/gcc"}
        << "start.s" << OutputKind::Assemble
        << QStringList{"/tc/clang", "--target=P-none-eabi", "--multi-lib-config=/ml.yaml",
                       "--gcc-toolchain=/gcc", "-xassembler-with-cpp", "-c", "start.s", "-o", "obj/start.o"};
    QTest::newRow("target ignored by gcc") << QStringList{"gcc_target=arm-none-eabi"} << "main.c"
                                           << OutputKind::CompileC
                                           << QStringList{"/tc/gcc", "-xc", "-c", "main.c", "-o", "obj/main.o"};
    // The prefix belongs to the program name and not to the whole path: /tc/arm-none-eabi-gcc.
    QTest::newRow("prefix") << QStringList{"gcc_prefix=arm-none-eabi-"} << "main.c" << OutputKind::CompileC
                            << QStringList{"/tc/arm-none-eabi-gcc", "-xc", "-c", "main.c", "-o", "obj/main.o"};
    // The settings are deliberately not in command order: dependency generation comes last in the
    // list, yet its -MD group stands before -fomit-frame-pointer. The project system decides the
    // order. -DRIVER is no setting; commands() lets the driver add it, and it must land between
    // the message length and the definitions.
    QTest::newRow("every part in its place")
        << QStringList{"compiler_set_message_length_to_zero=Yes", "c_preprocessor_definitions=X",
                       "gcc_omit_frame_pointer=Yes", "build_debug_information=Yes", "gcc_wchar_size=16-Bit",
                       "gcc_optimization_level=Level 1", "build_generate_dependency_file=Yes"}
        << "main.c" << OutputKind::CompileC
        << QStringList{"/tc/gcc", "-xc", "-c", "-fmessage-length=0", "-DRIVER", "-DX", "-MD", "-MF", "obj/main.d",
                       "-MQ", "obj/main.o", "-fomit-frame-pointer", "-g", "-fshort-wchar", "-O1", "main.c", "-o",
                       "obj/main.o"};
    // One optimization level, two spellings: with gcc_has_Oz_optimization_level=Yes it becomes
    // -Oz, and in the next row, with No, it falls back to -Os.
    QTest::newRow("Oz when the compiler has it")
        << QStringList{"gcc_has_Oz_optimization_level=Yes", "gcc_optimization_level=Optimize For More Size"}
        << "main.c" << OutputKind::CompileC
        << QStringList{"/tc/gcc", "-xc", "-c", "-Oz", "main.c", "-o", "obj/main.o"};
    QTest::newRow("Os when it has not")
        << QStringList{"gcc_has_Oz_optimization_level=No", "gcc_optimization_level=Optimize For More Size"}
        << "main.c" << OutputKind::CompileC
        << QStringList{"/tc/gcc", "-xc", "-c", "-Os", "main.c", "-o", "obj/main.o"};
    // Preprocessing adds -E behind -c and keeps the rest, so the result is still written to
    // obj/main.o.
    QTest::newRow("preprocess project")
        << QStringList{"project_type=Preprocess"} << "main.c" << OutputKind::CompileC
        << QStringList{"/tc/gcc", "-xc", "-c", "-E", "main.c", "-o", "obj/main.o"};
    // The value is everything behind the first equals sign, here ">x". It has to reach the
    // compiler as an ordinary argument and must not be taken for an output redirection.
    QTest::newRow("redirection word stays an argument")
        << QStringList{"c_additional_options=>x"} << "main.c" << OutputKind::CompileC
        << QStringList{"/tc/gcc", "-xc", "-c", ">x", "main.c", "-o", "obj/main.o"};
}

void tst_CompileSteps::commands()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, fileName);
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, expected);

    StepTree tree;
    // The expected command itself tells whether the driver has to contribute, which spares the
    // other rows an extra column. A row that expects -DRIVER therefore switches the addition on.
    if (expected.contains(QStringLiteral("-DRIVER")))
        tree.system->driverAdds = QStringList{QStringLiteral("-DRIVER")};
    tree.setAll(tree.app, settings);
    const RecordingBuilder builder = tree.compile(tree.file(tree.app, fileName), kind);
    QCOMPARE(builder.commands.size(), 1);
    QCOMPARE(builder.commands.first().arguments, expected);
}

// Both rows run with the same settings. The host variant reduces them to a bare -g, while the
// cross variant spells out the DWARF version, the level and -gpubnames.
void tst_CompileSteps::debugInformation_data()
{
    QTest::addColumn<GccTree::Variant>("variant");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("host") << GccTree::Host << QStringList{"-g"};
    QTest::newRow("cross") << GccTree::Cross << QStringList{"-gdwarf-4", "-g3", "-gpubnames"};
}

void tst_CompileSteps::debugInformation()
{
    QFETCH(GccTree::Variant, variant);
    QFETCH(QStringList, expected);

    StepTree tree(variant);
    tree.setAll(tree.app, {"build_debug_information=Yes", "gcc_debugging_level=Level 3", "gcc_dwarf_version=dwarf-4"});
    const RecordingBuilder builder = tree.compile(tree.file(tree.app, QStringLiteral("main.c")), OutputKind::CompileC);
    QCOMPARE(builder.commands.size(), 1);
    const QStringList arguments = builder.commands.first().arguments;
    // Program, -xc and -c take indexes 0 to 2, so the debug options start at 3.
    QCOMPARE(arguments.mid(3, expected.size()), expected);
    // The six others are those three plus main.c, -o and the object file. That makes 7 arguments
    // for the host and 9 for the cross variant; the total catches stray options the slice above
    // would miss.
    QCOMPARE(arguments.size(), 6 + expected.size());
}

// When the driver answers false the step must be given up before anything reaches the builder, so
// not even a begin line is logged and the caller gets false.
void tst_CompileSteps::driverRefuses()
{
    StepTree tree;
    tree.system->driverAnswer = false;
    // With the listing switched on, an empty log also proves that the objdump command is dropped
    // along with the compile.
    tree.set(tree.app, QStringLiteral("asm_generate_listing_file"), QStringLiteral("Yes"));
    const RecordingBuilder builder = tree.compile(tree.file(tree.app, QStringLiteral("main.c")), OutputKind::CompileC);
    QCOMPARE(builder.log, QStringList());
    QVERIFY(!tree.answer);
}

// The -include pair and -Winvalid-pch belong to C and C++ sources only; assembly and the "No" row
// keep just -O2. The path inc/../inc/pch.h is expected exactly as written, so cleaning it up on
// the way would fail these rows.
void tst_CompileSteps::precompiledHeader_data()
{
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("c file of an empty setting")
        << "" << "main.c" << OutputKind::CompileC
        << QStringList{"/tc/gcc", "-xc", "-c", "-O2", "-include", "inc/../inc/pch.h", "-Winvalid-pch", "main.c",
                       "-o", "obj/main.o"};
    QTest::newRow("c++ file") << "Yes" << "main.cpp" << OutputKind::CompileCpp
                              << QStringList{"/tc/g++", "-xc++", "-c", "-O2", "-include", "inc/../inc/pch.h",
                                             "-Winvalid-pch", "main.cpp", "-o", "obj/main.o"};
    QTest::newRow("assembly file") << "Yes" << "start.s" << OutputKind::Assemble
                                   << QStringList{"/tc/gcc", "-xassembler-with-cpp", "-c", "-O2", "start.s", "-o",
                                                  "obj/start.o"};
    QTest::newRow("disabled") << "No" << "main.c" << OutputKind::CompileC
                              << QStringList{"/tc/gcc", "-xc", "-c", "-O2", "main.c", "-o", "obj/main.o"};
    // Compiling the header itself swaps the plain source argument for -x c-header and the header,
    // has no -o, and must not include the header into itself.
    QTest::newRow("the header as c") << "Yes" << "inc/../inc/pch.h" << OutputKind::CompileC
                                     << QStringList{"/tc/gcc", "-xc", "-c", "-O2", "-x", "c-header",
                                                    "inc/../inc/pch.h"};
    QTest::newRow("the header as c++") << "Yes" << "inc/../inc/pch.h" << OutputKind::CompileCpp
                                       << QStringList{"/tc/g++", "-xc++", "-c", "-O2", "-x", "c++-header",
                                                      "inc/../inc/pch.h"};
}

void tst_CompileSteps::precompiledHeader()
{
    QFETCH(QString, enabled);
    QFETCH(QString, fileName);
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, expected);

    StepTree tree;
    // The optimization level is there to show the position: -include has to follow the ordinary
    // options and precede the source.
    tree.setAll(tree.app, {"gcc_enable_precompiled_header=" + enabled, "gcc_optimization_level=Level 2"});
    // Source and header sit in sibling folders, so the header must be found across the project and
    // not just next to the source.
    ProjectElement *folder = tree.add(tree.app, QStringLiteral("folder"), QStringLiteral("Sources"));
    // Rows whose file is the header create no source element; the null pointer makes the compile
    // below fall back to the header.
    ProjectElement *source = fileName.endsWith(QLatin1String("pch.h")) ? nullptr : tree.file(folder, fileName);
    ProjectElement *header = tree.file(tree.add(tree.app, QStringLiteral("folder"), QStringLiteral("Headers")),
                                       QStringLiteral("inc/../inc/pch.h"));
    // The mark is set on the header file, not on the project, because it singles out which file is
    // the precompiled header.
    tree.set(header, QStringLiteral("gcc_precompiled_header"), QStringLiteral("Yes"));
    const RecordingBuilder builder = tree.compile(source ? source : header, kind);
    QCOMPARE(builder.commands.size(), 1);
    QCOMPARE(builder.commands.first().arguments, expected);
}

// The same module graph reaches the compiler in two ways: as one mapper file, or as a
// -fmodule-file argument for each module. The second row lists module a although main.cpp requires
// only b, because b requires a in turn.
void tst_CompileSteps::modules_data()
{
    QTest::addColumn<bool>("mapper");
    QTest::addColumn<QStringList>("moduleArguments");

    QTest::newRow("module mapper") << true
                                   << QStringList{"-Mno-modules", "-fmodule-mapper=obj/main.modmap"};
    QTest::newRow("module files") << false
                                  << QStringList{"-fmodule-file=a=obj/a.o", "-fmodule-file=b=obj/b.o",
                                                 "-fmodule-file=std=/lib/std.o"};
}

void tst_CompileSteps::modules()
{
    QFETCH(bool, mapper);
    QFETCH(QStringList, moduleArguments);

    StepTree tree;
    // Selects between the two forms; everything else in the test stays the same for both rows.
    tree.system->moduleMapper = mapper;
    tree.setAll(tree.app, {"gcc_enable_modules=Yes", "gcc_additional_modules=std=/lib/std.o"});
    ProjectElement *a = tree.file(tree.app, QStringLiteral("a.cppm"));
    ProjectElement *b = tree.file(tree.app, QStringLiteral("b.cppm"));
    ProjectElement *main = tree.file(tree.app, QStringLiteral("main.cpp"));
    // The name and requirement maps are filled by hand here, so the test depends on no scan of
    // source files. The keys are the file elements themselves, which have to stay alive in the
    // tree as long as the maps are used.
    tree.system->moduleNameMap().insert(a, QStringLiteral("a"));
    tree.system->moduleNameMap().insert(b, QStringLiteral("b"));
    tree.system->moduleRequirementMap().insert(main, {b});
    tree.system->moduleRequirementMap().insert(b, {a});
    const RecordingBuilder builder = tree.compile(main, OutputKind::CompileCpp);
    QCOMPARE(builder.commands.size(), 1);
    const QStringList expected = QStringList{"/tc/g++", "-xc++", "-c", "-fmodules-ts"} + moduleArguments
                                 + QStringList{"main.cpp", "-o", "obj/main.o"};
    QCOMPARE(builder.commands.first().arguments, expected);
    // The mapper file is a side effect of compile() and must appear only when the command refers
    // to it.
    QCOMPARE(QFileInfo::exists(tree.path(QStringLiteral("obj/main.modmap"))), mapper);

    // Assembly files get no module arguments.
    const RecordingBuilder assembler = tree.compile(tree.file(tree.app, QStringLiteral("start.s")),
                                                    OutputKind::Assemble);
    // This compiles on the same tree with modules still enabled, so the missing options are due to
    // the assembly kind and not to the settings.
    QCOMPARE(assembler.commands.first().arguments,
             (QStringList{"/tc/gcc", "-xassembler-with-cpp", "-c", "start.s", "-o", "obj/start.o"}));
}

// Calls writeModuleMapFile() directly to check the content, which the command line does not show.
void tst_CompileSteps::moduleMapperFile()
{
    StepTree tree;
    // The scanned modules win over the additional ones of the same name; a
    // dot-o inside a directory name stays; an empty item names no module.
    tree.setAll(tree.app, {"gcc_enable_modules=Yes", "build_object_file_name=obj.out/$(InputName).o",
                           "gcc_additional_modules=std=/lib/std.o;m;b=/elsewhere/b.o;;main.bc"});
    ProjectElement *a = tree.file(tree.app, QStringLiteral("a.cppm"));
    ProjectElement *b = tree.file(tree.app, QStringLiteral("b.cppm"));
    ProjectElement *main = tree.file(tree.app, QStringLiteral("main.cpp"));
    tree.system->moduleNameMap().insert(a, QStringLiteral("a"));
    tree.system->moduleNameMap().insert(b, QStringLiteral("b"));
    // main.cpp provides a module as well, named "app". It is listed although nothing requires it.
    tree.system->moduleNameMap().insert(main, QStringLiteral("app"));
    tree.system->moduleRequirementMap().insert(main, {b});
    tree.system->moduleRequirementMap().insert(b, {a});

    // The last argument picks the form of the returned path: false gives it relative to the
    // project directory, true gives it absolute. Both calls name the same file.
    const QString mapper = tree.system->writeModuleMapFile(main, common, QStringLiteral("obj.out/main.o"), false);
    QCOMPARE(mapper, QStringLiteral("obj/main.modmap"));
    QCOMPARE(tree.system->writeModuleMapFile(main, common, QStringLiteral("obj.out/main.o"), true),
             tree.path(QStringLiteral("obj/main.modmap")));
    // After the $root line come the modules in name order, each with its file. Only a final .o is
    // exchanged for .gcm: obj.out/a.o becomes obj.out/a.gcm. Items without an equals sign use
    // their own name, so "m" gives m.gcm and "main.bc" gives main.bc.gcm. The scanned b keeps
    // obj.out/b.gcm in spite of /elsewhere/b.o.
    QCOMPARE(readBytes(tree.path(mapper)), QByteArray("$root .\n"
                                                      "a obj.out/a.gcm\n"
                                                      "app obj.out/main.gcm\n"
                                                      "b obj.out/b.gcm\n"
                                                      "m m.gcm\n"
                                                      "main.bc main.bc.gcm\n"
                                                      "std /lib/std.gcm\n"));
}

void tst_CompileSteps::moduleMapperFileNotWritten()
{
    StepTree tree;
    tree.set(tree.app, QStringLiteral("gcc_enable_modules"), QStringLiteral("Yes"));
    ProjectElement *main = tree.file(tree.app, QStringLiteral("main.cpp"));
    // A directory where the file belongs: it cannot be written.
    QVERIFY(QDir().mkpath(tree.path(QStringLiteral("obj/main.modmap"))));
    // An empty path is how the failed write is reported.
    QCOMPARE(tree.system->writeModuleMapFile(main, common, QStringLiteral("obj/main.o"), false), QString());
    const RecordingBuilder builder = tree.compile(main, OutputKind::CompileCpp);
    // The compile still goes ahead after the failure. -fmodule-mapper is left out, as there is no
    // file to point to, but -Mno-modules stays.
    const QStringList expected{"/tc/g++", "-xc++", "-c", "-fmodules-ts", "-Mno-modules", "main.cpp", "-o",
                               "obj/main.o"};
    QCOMPARE(builder.commands.first().arguments, expected);
}

// The flags must not alter the recorded commands, only whether the directory of the listing gets
// created: with 0 the step makes it, with CreateBuildDirectories passed it does not.
void tst_CompileSteps::listing_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("directoryMade");

    QTest::newRow("build") << 0 << true;
    QTest::newRow("recorded") << int(BuildFlag::CreateBuildDirectories) << false;
}

void tst_CompileSteps::listing()
{
    QFETCH(int, flags);
    QFETCH(bool, directoryMade);

    StepTree tree;
    // The listing gets a directory of its own, apart from obj, so that its presence can be traced
    // to the listing step alone.
    tree.setAll(tree.app, {"asm_generate_listing_file=Yes", "build_intermediate_directory=lists"});
    ProjectElement *file = tree.file(tree.app, QStringLiteral("start.s"));
    const RecordingBuilder builder = tree.compile(file, OutputKind::Assemble, flags);
    // Both commands share one begin and end pair. objdump reads the object file the first command
    // writes, so the order cannot be swapped.
    QCOMPARE(builder.log, (QStringList{"begin Compiling 'start.s' [Common] 0 start.s",
                                       "run /tc/gcc -xassembler-with-cpp -c start.s -o obj/start.o",
                                       "run /tc/objdump obj/start.o -d -S", "end [Common] start.s"}));
    const RecordingBuilder::Command &listing = builder.commands.at(1);
    QCOMPARE(listing.workingDirectory, tree.directory.path());
    // objdump prints to standard output, so the command itself names no output file; start.lst is
    // reached through the redirection only.
    QCOMPARE(listing.outputFile, QString());
    // Only standardOutput is filled in. Comparing the whole structure also requires the other
    // parts of the redirection to keep their defaults.
    OutputRedirection expected;
    expected.standardOutput = tree.path(QStringLiteral("lists/start.lst"));
    QCOMPARE(listing.redirection, expected);
    QCOMPARE(QFileInfo(tree.path(QStringLiteral("lists"))).isDir(), directoryMade);
}

// Provides main() with a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_CompileSteps)
#include "tst_compilesteps.moc"
