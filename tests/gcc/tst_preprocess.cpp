// One-off work on a single file: the preprocess step, the preprocessor and
// code-tool arguments, and the syntax check.

#include "gcctree.h"

#include "project/projectelement.h"
#include "tests/project/recordingbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The configuration each call in these tests asks for; it comes back as "[Common]" in the expected
// log lines.
const QString common = QStringLiteral("Common");

// A GccTree made ready for work on one file: the solution carries plainCompileSettings, and below
// it sits one executable project whose directory is a fresh temporary one. The tests look at
// directories and files that really exist on disk, so each tree needs its own. QTemporaryDir
// deletes the directory with the tree, so paths from path() are of use only while the tree lives.
struct OneOffTree : GccTree
{
    QTemporaryDir directory;
    ProjectElement *app = nullptr;

    OneOffTree()
    {
        setAll(solution, plainCompileSettings);
        app = executable(QStringLiteral("P"));
        set(app, QStringLiteral("project_directory"), directory.path());
    }

    QString path(const QString &name) const { return directory.filePath(name); }
};

// Creates an empty file, with its parent directories first, since QFile::open does not create
// them. The file is closed when the local QFile goes out of scope, and a file that already exists
// is emptied. Returns false if either step fails, so callers wrap it in QVERIFY.
bool touch(const QString &path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly);
}

} // namespace

// Qt Test runs each _data() function before the test of the same name and then runs the test once
// per row. Each test builds its own OneOffTree, so no setting, macro or output directory carries
// over between rows. Steps that issue commands get a RecordingBuilder, and its log and command
// list are compared with the expectation; the argument tests compare the returned list directly.
// The lists are compared as a whole, so the order of arguments counts as much as their presence.
class tst_Preprocess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preprocessStep_data();
    void preprocessStep();
    void namedOutput();
    void driverMacrosAndExtraOptions();
    void preprocessorArguments();
    void codeToolArguments_data();
    void codeToolArguments();
    void codeToolModules();
    void canCheckSyntax_data();
    void canCheckSyntax();
    void checkSyntax_data();
    void checkSyntax();
};

// Rows give only the part of the command that varies. The test appends the source path, "-o" and
// the output path itself, because these depend on the temporary directory.
void tst_Preprocess::preprocessStep_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("listMacros");
    QTest::addColumn<QStringList>("start");  // the arguments before the source
    QTest::addColumn<QString>("outputName"); // below the project directory

    QTest::newRow("c") << "main.c" << QStringList{"c_preprocessor_definitions=X"} << false
                       << QStringList{"/tc/gcc", "-c", "-E", "-DX"} << "obj/main_PP.c";
    // Listing macros adds -dM directly after -E and leaves the output name as it is.
    QTest::newRow("list macros") << "main.c" << QStringList{} << true
                                 << QStringList{"/tc/gcc", "-c", "-E", "-dM"} << "obj/main_PP.c";
    // The output name is the file name up to its last dot, then "_PP", then everything from its
    // first dot. For lib.inc.c that is "lib.inc" + "_PP" + ".inc.c", so the inner part shows up
    // twice.
    QTest::newRow("complete suffix") << "lib.inc.c" << QStringList{} << false
                                     << QStringList{"/tc/gcc", "-c", "-E"} << "obj/lib.inc_PP.inc.c";
    // The toolchain setting is given but must not show up for C: only --target precedes -c. The
    // C++ row below has the same two settings and expects both options.
    QTest::newRow("c with clang: the target alone")
        << "main.c"
        << QStringList{"use_clang_not_gcc=Yes", "gcc_target=arm-none-eabi", "clang_gcc_toolchain=/gcc"} << false
        << QStringList{"/tc/clang", "--target=arm-none-eabi", "-c", "-E"} << "obj/main_PP.c";
    // The exception and RTTI switches are expected on both sides of -E, once with the driver
    // selection and once among the preprocessing options. A change that drops or moves either pair
    // fails this row.
    QTest::newRow("c++ with clang: the whole driver selection")
        << "main.cpp"
        << QStringList{"use_clang_not_gcc=Yes", "gcc_target=arm-none-eabi", "clang_gcc_toolchain=/gcc",
                       "cpp_enable_exceptions=No", "cpp_enable_rtti=No"}
        << false
        << QStringList{"/tc/clang++", "--target=arm-none-eabi", "--gcc-toolchain=/gcc", "-c", "-fno-exceptions",
                       "-fno-rtti", "-E", "-fno-exceptions", "-fno-rtti"}
        << "obj/main_PP.cpp";
    // "None" is neither Yes nor No here: no exception switch is passed in either direction.
    QTest::newRow("c++ exceptions unset") << "main.cpp" << QStringList{"cpp_enable_exceptions=None"} << false
                                          << QStringList{"/tc/g++", "-c", "-E"} << "obj/main_PP.cpp";
    // Fixes the order of the groups: definitions, wchar size, debugging, optimization, then
    // -fno-common. The DWARF version "None" adds no option of its own, and "Level 2 for size"
    // becomes -Oz in this row, which also sets gcc_has_Oz_optimization_level.
    QTest::newRow("every part in its place")
        << "main.c"
        << QStringList{"c_preprocessor_definitions=X", "gcc_wchar_size=16-Bit", "build_debug_information=Yes",
                       "gcc_debugging_level=Level 2", "gcc_dwarf_version=None", "gcc_optimization_level=Level 2 for size",
                       "gcc_has_Oz_optimization_level=Yes", "gcc_no_common=Yes"}
        << false << QStringList{"/tc/gcc", "-c", "-E", "-DX", "-fshort-wchar", "-g2", "-gpubnames", "-Oz",
                                      "-fno-common"}
        << "obj/main_PP.c";
}

void tst_Preprocess::preprocessStep()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, settings);
    QFETCH(bool, listMacros);
    QFETCH(QStringList, start);
    QFETCH(QString, outputName);

    OneOffTree tree;
    tree.setAll(tree.app, settings);
    ProjectElement *file = tree.file(tree.app, fileName);
    RecordingBuilder builder;
    // The empty output name asks for the computed one under the project's obj directory;
    // namedOutput() covers the other case.
    const QString output = tree.system->preprocessFile(file, common, listMacros ? 1 : 0, QString(), &builder);
    QCOMPARE(output, tree.path(outputName));
    // The call has to create the output directory itself, since the temporary project directory
    // starts out empty.
    QVERIFY(QFileInfo(tree.path(QStringLiteral("obj"))).isDir());
    QCOMPARE(builder.log.first(), "begin Preprocessing " + fileName + " [Common] 0 " + fileName);
    QCOMPARE(builder.log.last(), "end [Common] " + fileName);
    // QCOMPARE returns from the test on a mismatch, so first() below is not reached with an empty
    // command list.
    QCOMPARE(builder.commands.size(), 1);
    const RecordingBuilder::Command &command = builder.commands.first();
    QCOMPARE(command.workingDirectory, tree.directory.path());
    QCOMPARE(command.outputFile, output);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping;
    // without them the commas in the list would split the macro's arguments.
    QCOMPARE(command.arguments, start + (QStringList{tree.path(fileName), "-o", output}));
}

// A caller's own output path is returned unchanged and used for -o, instead of a name derived from
// the source.
void tst_Preprocess::namedOutput()
{
    OneOffTree tree;
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.c"));
    RecordingBuilder builder;
    QCOMPARE(tree.system->preprocessFile(file, common, 0, QStringLiteral("/tmp/out.i"), &builder),
             QStringLiteral("/tmp/out.i"));
    // Only the last two arguments matter here; mid(size - 2) cuts them off the end whatever comes
    // before.
    QCOMPARE(builder.commands.first().arguments.mid(builder.commands.first().arguments.size() - 2),
             (QStringList{"-o", "/tmp/out.i"}));
    // With a named output the project's obj directory is not needed, so none may be left behind.
    QVERIFY(!QFileInfo::exists(tree.path(QStringLiteral("obj"))));
}

void tst_Preprocess::driverMacrosAndExtraOptions()
{
    OneOffTree tree;
    // A toolchain directory is set as well, so the test shows that the CC and CCPP macros take
    // precedence over a driver path built from it.
    tree.set(tree.solution, QStringLiteral("build_toolchain_directory"), QStringLiteral("/tc"));
    tree.macros.setGlobalMacro(QStringLiteral("CC"), QStringLiteral("/drv/cc"));
    tree.macros.setGlobalMacro(QStringLiteral("CCPP"), QStringLiteral("/drv/cc++"));
    ProjectElement *c = tree.file(tree.app, QStringLiteral("main.c"));
    ProjectElement *cpp = tree.file(tree.app, QStringLiteral("main.cpp"));
    RecordingBuilder builder;
    // The extra options come as one string separated by semicolons: "-a;-b" becomes two arguments,
    // placed after -E and before the source. The relative output name is passed on as given. Both
    // steps share one builder, so the C command is at index 0 and the C++ command at index 1.
    tree.system->preprocessStep(c, common, false, QStringLiteral("out.i"), &builder, true, QStringLiteral("-a;-b"));
    // The C++ file takes its driver from CCPP, and a null option string adds no argument, not even
    // an empty one.
    tree.system->preprocessStep(cpp, common, false, QStringLiteral("out.ii"), &builder, true, QString());
    QCOMPARE(builder.commands.at(0).arguments,
             (QStringList{"/drv/cc", "-c", "-E", "-a", "-b", tree.path("main.c"), "-o", "out.i"}));
    QCOMPARE(builder.commands.at(1).arguments,
             (QStringList{"/drv/cc++", "-c", "-E", tree.path("main.cpp"), "-o", "out.ii"}));
}

void tst_Preprocess::preprocessorArguments()
{
    OneOffTree tree;
    // Four settings, three resulting arguments: the dependency file request must leave no trace,
    // because this list is for preprocessing only. The C++-only definition is included because the
    // file is main.cpp, and it follows the general one.
    tree.setAll(tree.app, {"c_user_include_directories=/inc", "c_preprocessor_definitions=X",
                           "build_generate_dependency_file=Yes", "c_preprocessor_definitions_cpp_only=CPP"});
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.cpp"));
    QCOMPARE(tree.system->preprocessorArguments(file, common), (QStringList{"-I/inc", "-DX", "-DCPP"}));
}

// Expected arguments contain neither a compiler path nor the source file. In each row -U__clang__
// is present, and a language standard, where one is passed, comes last.
void tst_Preprocess::codeToolArguments_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("c") << "main.c" << QStringList{"gcc_c_language_standard=gnu11", "c_preprocessor_definitions=X",
                                                  "code_completion_options=-Wdoc"}
                       << QStringList{"-x", "c", "-DX", "-Wdoc", "-U__clang__", "-std=gnu11"};
    // Enabled exceptions need two switches here, -fcxx-exceptions and -fexceptions, while disabled
    // RTTI needs one.
    QTest::newRow("c++")
        << "main.cpp"
        << QStringList{"gcc_cplusplus_language_standard=c++20", "cpp_enable_exceptions=Yes", "cpp_enable_rtti=No"}
        << QStringList{"-x", "c++", "-U__clang__", "-fcxx-exceptions", "-fexceptions", "-fno-rtti", "-std=c++20"};
    // RTTI "Yes" adds nothing, unlike "No" in the row above, and neither does the exception
    // setting "None".
    QTest::newRow("c++ switches unset")
        << "main.cpp" << QStringList{"cpp_enable_exceptions=None", "cpp_enable_rtti=Yes"}
        << QStringList{"-x", "c++", "-U__clang__"};
    // An assembly file is presented as C with -E added, and the C language standard set on the
    // project is not passed on.
    QTest::newRow("assembly") << "start.s" << QStringList{"gcc_c_language_standard=c11"}
                              << QStringList{"-x", "c", "-E", "-U__clang__"};
    QTest::newRow("precompiled header user")
        << "main.c" << QStringList{"gcc_enable_precompiled_header=Yes"}
        << QStringList{"-x", "c", "-U__clang__", "-include", "inc/pch.h"};
    // The header gets the joined form -xc-header and no -include, as it must not include itself.
    QTest::newRow("precompiled header itself")
        << "inc/pch.h" << QStringList{"gcc_enable_precompiled_header=Yes"} << QStringList{"-xc-header", "-U__clang__"};
}

void tst_Preprocess::codeToolArguments()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);

    OneOffTree tree;
    tree.setAll(tree.app, settings);
    // The header is added to the project in each row, so the row that asks about it must not add
    // it a second time. A null file marks that row, and the header is then used in its place.
    ProjectElement *file = fileName == QLatin1String("inc/pch.h") ? nullptr : tree.file(tree.app, fileName);
    ProjectElement *header = tree.file(tree.app, QStringLiteral("inc/pch.h"));
    // The mark is set on the header in each row, yet only rows with
    // gcc_enable_precompiled_header=Yes expect the -include option.
    tree.set(header, QStringLiteral("gcc_precompiled_header"), QStringLiteral("Yes"));
    QCOMPARE(tree.system->compilerArguments(file ? file : header, common), expected);
    // A null element is allowed and gives an empty list, even though the project has settings.
    QCOMPARE(tree.system->compilerArguments(nullptr, common), QStringList());
}

void tst_Preprocess::codeToolModules()
{
    OneOffTree tree;
    // The object directory is itself called "obj.o", so turning obj.o/a.o into obj.o/a.pcm may
    // change only the final suffix.
    tree.setAll(tree.app, {"gcc_enable_modules=Yes", "gcc_cplusplus_language_standard=None",
                           "build_object_file_name=obj.o/$(InputName).o", "gcc_additional_modules=std=/no/std.o"});
    ProjectElement *a = tree.file(tree.app, QStringLiteral("a.cppm"));
    ProjectElement *b = tree.file(tree.app, QStringLiteral("b.cppm"));
    ProjectElement *main = tree.file(tree.app, QStringLiteral("main.cpp"));
    // The module maps are filled by hand here, naming a and b and recording that main.cpp requires
    // both.
    tree.system->moduleNameMap().insert(a, QStringLiteral("a"));
    tree.system->moduleNameMap().insert(b, QStringLiteral("b"));
    tree.system->moduleRequirementMap().insert(main, {a, b});
    // Only a's interface has been built.
    QVERIFY(touch(tree.path(QStringLiteral("obj.o/a.pcm"))));
    // b is required and std is configured, but neither appears in the list. Only an interface file
    // that exists is passed, in the form name=path.
    QCOMPARE(tree.system->compilerArguments(main, common),
             (QStringList{"-x", "c++", "-U__clang__", "-fmodule-file=a=" + tree.path("obj.o/a.pcm")}));
}

// Of these rows only C and C++ sources qualify; a header is refused like assembly and plain text.
void tst_Preprocess::canCheckSyntax_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("expected");

    QTest::newRow("c") << "main.c" << true;
    QTest::newRow("c++") << "main.cpp" << true;
    QTest::newRow("assembly") << "start.s" << false;
    QTest::newRow("header") << "main.h" << false;
    QTest::newRow("text") << "notes.txt" << false;
}

void tst_Preprocess::canCheckSyntax()
{
    QFETCH(QString, fileName);
    QFETCH(bool, expected);

    OneOffTree tree;
    QCOMPARE(tree.system->canCheckSyntax(tree.file(tree.app, fileName), common), expected);
}

// Optimization, dependency file and -fno-common settings are present in the C row but absent from
// its expected arguments; the definition stays.
void tst_Preprocess::checkSyntax_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("start");

    QTest::newRow("c") << "main.c"
                       << QStringList{"c_preprocessor_definitions=X", "gcc_optimization_level=Level 2",
                                      "build_generate_dependency_file=Yes", "gcc_no_common=Yes"}
                       << QStringList{"/tc/gcc", "-c", "-DX"};
    // With the same clang settings as the C++ preprocessing row, the check passes the target but
    // not the GCC toolchain, and each C++ switch once.
    QTest::newRow("c++ with clang")
        << "main.cpp"
        << QStringList{"use_clang_not_gcc=Yes", "gcc_target=arm-none-eabi", "clang_gcc_toolchain=/gcc",
                       "cpp_enable_exceptions=No", "cpp_enable_rtti=No"}
        << QStringList{"/tc/clang++", "--target=arm-none-eabi", "-c", "-fno-exceptions", "-fno-rtti"};
}

void tst_Preprocess::checkSyntax()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, start);

    OneOffTree tree;
    tree.setAll(tree.app, settings);
    ProjectElement *file = tree.file(tree.app, fileName);
    RecordingBuilder builder;
    tree.system->checkSyntax(file, common, &builder);
    QCOMPARE(builder.log.first(), "begin Checking Syntax " + fileName + " [Common] 0 " + fileName);
    QCOMPARE(builder.log.last(), "end [Common] " + fileName);
    QCOMPARE(builder.commands.size(), 1);
    // A syntax check produces no file, so the command must not announce an output.
    QCOMPARE(builder.commands.first().outputFile, QString());
    // The source path is the last argument; no -o follows it, unlike in the preprocess step.
    QCOMPARE(builder.commands.first().arguments, start + (QStringList{"-fsyntax-only", tree.path(fileName)}));
}

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Preprocess)
#include "tst_preprocess.moc"
