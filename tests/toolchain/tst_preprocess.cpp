// One-off work on a source file with the own front ends: the preprocess
// step (and its hand-overs to the GCC layer), the syntax check, and the
// argument lists of code tools.

#include "stepsfixture.h"

#include <QTest>

namespace {

// Puts the letter P in place of the tree's own directory, so that expected commands can be written
// as fixed text and logs from two different trees can be compared. A line "P/main.c" stands for
// main.c in whichever directory the tree was given.
QStringList normalisedLines(const QStringList &log, const StepsTree &tree)
{
    QStringList lines;
    // The loop takes a copy of each line, because replace() changes the string it is called on and
    // the log is const.
    for (QString line : log)
        lines.append(line.replace(tree.directory.path(), QStringLiteral("P")));
    return lines;
}

// Shared start of the expected GCC commands for C sources. The assembly row spells its command out
// in full, because there -lang-asm comes between the program and these two options.
const QString cc1Prefix = QStringLiteral("run /tc/cc1 -fdiagnostics-color=never -fno-diagnostics-show-caret");

} // namespace

// Each test function builds its own StepsTree, so settings, recorded calls and a refusing platform
// do not leak from one row or test into the next.
class tst_Preprocess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preprocessFile_data();
    void preprocessFile();
    void handOver_data();
    void handOver();
    void checkSyntax_data();
    void checkSyntax();
    void checkSyntaxHandOver();
    void canCheckSyntax();
    void preprocessorArgumentsAlwaysGccForm();
    void preprocessorOptionArguments();
    void compilerArguments();
};

// An empty outputName means that the call has to choose the name itself; expectedOutput is then
// that choice. A row with a name given expects the same name back.
void tst_Preprocess::preprocessFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("definesOnly");
    QTest::addColumn<QString>("outputName");
    QTest::addColumn<QString>("expectedOutput");
    QTest::addColumn<QString>("expectedCommand");

    // The additional option -x1 comes after the include and define options and right before the
    // input file. The chosen name is the source's name with _PP added, in the obj directory.
    QTest::newRow("C, GCC, a chosen name")
        << "main.c" << QStringList{"arm_compiler_variant=gcc", "c_additional_options=-x1"} << false << QString()
        << "P/obj/main_PP.c"
        << cc1Prefix + " -E -quiet {compiler-target gcc} -nostdinc -undef -x1 P/main.c -o P/obj/main_PP.c";
    QTest::newRow("defines only: -dM right before -E")
        << "main.c" << QStringList{"arm_compiler_variant=gcc"} << true << QString() << "P/obj/main_PP.c"
        << cc1Prefix + " -dM -E -quiet {compiler-target gcc} -nostdinc -undef P/main.c -o P/obj/main_PP.c";
    // The suffix goes before the first dot, not the last one: "a.b.c" splits into "a" and ".b.c",
    // which gives "a_PP.b.c" and not "a.b_PP.c".
    QTest::newRow("a.b.c gives a_PP.b.c")
        << "a.b.c" << QStringList{"arm_compiler_variant=gcc"} << false << QString() << "P/obj/a_PP.b.c"
        << cc1Prefix + " -E -quiet {compiler-target gcc} -nostdinc -undef P/a.b.c -o P/obj/a_PP.b.c";
    // The requested relative name goes into -o and into the answer as it stands, while the input
    // file is still named by its full path.
    QTest::newRow("C++, Clang, the requested name unchanged")
        << "main.cpp" << QStringList{"arm_compiler_variant=clang"} << false << "out/main.ii" << "out/main.ii"
        << "run /studio/llvm/bin/clang -cc1 -disable-free -disable-llvm-verifier -mconstructor-aliases -x c++ "
           "-fno-caret-diagnostics -fno-diagnostics-fixit-info -fcxx-exceptions -fexceptions -E "
           "{compiler-target clang} -nostdsysteminc -nobuiltininc -undef P/main.cpp -o out/main.ii";
    // The two variants differ on purpose. The command runs cc1 and not clang, which shows that
    // arm_assembler_variant decides for a .s file and arm_compiler_variant does not.
    QTest::newRow("assembly: the assembler's variant and the preprocessor target")
        << "start.s" << QStringList{"arm_compiler_variant=clang", "arm_assembler_variant=gcc"} << false
        << QString() << "P/obj/start_PP.s"
        << "run /tc/cc1 -lang-asm -fdiagnostics-color=never -fno-diagnostics-show-caret -E -quiet "
           "{preprocessor-target gcc} -nostdinc -undef P/start.s -o P/obj/start_PP.s";
}

// Runs the step twice on one tree: first with a platform that agrees, where name, log and side
// effects are compared, then with one that refuses.
void tst_Preprocess::preprocessFile()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, settings);
    QFETCH(bool, definesOnly);
    QFETCH(QString, outputName);
    QFETCH(QString, expectedOutput);
    QFETCH(QString, expectedCommand);
    StepsTree tree;
    tree.setAll(tree.app, settings);
    ProjectElement *file = tree.file(tree.app, fileName);
    FailingBuilder builder;
    QString output = tree.system->preprocessFile(file, tree.configuration, definesOnly ? 1 : 0, outputName, &builder);
    QCOMPARE(output.replace(tree.directory.path(), QStringLiteral("P")), expectedOutput);
    const QString name = file->displayName();
    // The whole log is compared, not just the command, so an extra command or a missing begin or
    // end line fails too.
    QCOMPARE(normalisedLines(builder.log, tree),
             (QStringList{"begin Preprocessing " + name + " [Debug] 0 " + name, expectedCommand,
                          "end [Debug] " + name}));
    // The platform must be asked before anything else it records; asking later could let work
    // start that it is about to refuse.
    QCOMPARE(tree.system->recorder.calls.first(), QStringLiteral("checkCapability"));
    // Only a name chosen here makes the intermediate directory.
    QCOMPARE(QFileInfo::exists(tree.path(QStringLiteral("obj"))), outputName.isEmpty());

    // A platform that refuses: nothing runs, no name is answered.
    tree.system->recorder.capable = false;
    // A fresh builder is needed here, since the first one already holds the command of the
    // successful run and its count could not be zero.
    FailingBuilder refused;
    QCOMPARE(tree.system->preprocessFile(file, tree.configuration, 0, outputName, &refused), QString());
    QCOMPARE(refused.commands.size(), 0);
}

// The columns driver and extra are the last two arguments that the GCC layer's preprocessStep
// should receive for the given settings.
void tst_Preprocess::handOver_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("driver");
    QTest::addColumn<QString>("extra");
    // External GCC wins over both other settings: although the driver is switched on and the
    // variant is clang, the step gets driver false and no suffix.
    QTest::newRow("external GCC, whatever the driver says")
        << QStringList{"use_external_gcc=Yes", "use_compiler_driver=Yes", "arm_compiler_variant=clang"} << false
        << QString();
    QTest::newRow("driver with Clang")
        << QStringList{"use_compiler_driver=Yes", "arm_compiler_variant=clang"} << true << "-clang";
    QTest::newRow("driver with the own compiler")
        << QStringList{"use_compiler_driver=Yes", "arm_compiler_variant=Varnel"} << true << "-varnel";
    QTest::newRow("driver with GCC") << QStringList{"use_compiler_driver=Yes", "arm_compiler_variant=gcc"} << true
                                     << QString();
}

// Checks the hand-over by comparison. One tree goes through preprocessFile, a second one with
// equal settings calls preprocessStep directly with the expected arguments, and both must answer
// and log the same.
void tst_Preprocess::handOver()
{
    QFETCH(QStringList, settings);
    QFETCH(bool, driver);
    QFETCH(QString, extra);
    StepsTree tree;
    tree.setAll(tree.app, settings);
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.c"));
    FailingBuilder builder;
    const QString output = tree.system->preprocessFile(file, tree.configuration, 1, QStringLiteral("m.i"), &builder);

    // The reference has a directory of its own, so the logs agree only after normalisedLines. The
    // answers are compared as they are, which works because the requested "m.i" contains no
    // directory.
    StepsTree reference;
    reference.setAll(reference.app, settings);
    ProjectElement *referenceFile = reference.file(reference.app, QStringLiteral("main.c"));
    FailingBuilder expected;
    QCOMPARE(output, reference.system->preprocessStep(referenceFile, reference.configuration, true,
                                                      QStringLiteral("m.i"), &expected, driver, extra));
    QCOMPARE(normalisedLines(builder.log, tree), normalisedLines(expected.log, reference));
    // On this path the platform is not asked, unlike in preprocessFile above, where
    // checkCapability is the first recorded call.
    QVERIFY(!tree.system->recorder.calls.contains(QStringLiteral("checkCapability")));
}

void tst_Preprocess::checkSyntax_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("expectedCommand");
    // The setting -x1 is given but does not show up in the command: the syntax check leaves out
    // the additional options that the preprocess step passes on.
    QTest::newRow("C, GCC")
        << "main.c" << QStringList{"arm_compiler_variant=gcc", "c_additional_options=-x1"}
        << cc1Prefix + " {preprocessor-target gcc} -nostdinc -undef -fsyntax-only -quiet P/main.c";
    // With the same two settings the preprocess step picks GCC for start.s, but the syntax check
    // picks Clang. The target placeholder follows that choice.
    QTest::newRow("assembly takes the compiler's variant")
        << "start.s" << QStringList{"arm_compiler_variant=clang", "arm_assembler_variant=gcc"}
        << "run /studio/llvm/bin/clang -cc1 -disable-free -disable-llvm-verifier -x assembler-with-cpp "
           "-fno-caret-diagnostics -fno-diagnostics-fixit-info {preprocessor-target clang} -nostdsysteminc "
           "-nobuiltininc -undef -fsyntax-only P/start.s";
    // Neither setting leaves a trace: the front end cc1 is still called directly, and no -MD
    // option asks for a dependency file.
    QTest::newRow("the driver is not consulted")
        << "main.c" << QStringList{"arm_compiler_variant=gcc", "use_compiler_driver=Yes",
                                   "build_generate_dependency_file=Yes"}
        << cc1Prefix + " {preprocessor-target gcc} -nostdinc -undef -fsyntax-only -quiet P/main.c";
}

void tst_Preprocess::checkSyntax()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, settings);
    QFETCH(QString, expectedCommand);
    StepsTree tree;
    tree.setAll(tree.app, settings);
    ProjectElement *file = tree.file(tree.app, fileName);
    FailingBuilder builder;
    tree.system->checkSyntax(file, tree.configuration, &builder);
    QCOMPARE(normalisedLines(builder.log, tree),
             (QStringList{"begin Checking Syntax " + fileName + " [Debug] 0 " + fileName, expectedCommand,
                          "end [Debug] " + fileName}));
    // A syntax check produces nothing, so the command must not name an output file to the builder.
    QCOMPARE(builder.commands.first().outputFile, QString());
    QCOMPARE(tree.system->recorder.calls.first(), QStringLiteral("checkCapability"));
}

void tst_Preprocess::checkSyntaxHandOver()
{
    const QStringList settings{"use_external_gcc=Yes", "arm_compiler_variant=clang"};
    StepsTree tree;
    tree.setAll(tree.app, settings);
    FailingBuilder builder;
    tree.system->checkSyntax(tree.file(tree.app, QStringLiteral("main.cpp")), tree.configuration, &builder);
    StepsTree reference;
    reference.setAll(reference.app, settings);
    FailingBuilder expected;
    // The qualified call switches off virtual dispatch and runs the GCC layer's own version.
    // Without the qualifier a virtual override would be compared with itself.
    reference.system->GCCProjectSystem::checkSyntax(reference.file(reference.app, QStringLiteral("main.cpp")),
                                                    reference.configuration, &expected);
    QCOMPARE(normalisedLines(builder.log, tree), normalisedLines(expected.log, reference));
    QVERIFY(!tree.system->recorder.calls.contains(QStringLiteral("checkCapability")));
}

// With an external GCC, C and C++ sources can be checked but assembly cannot. The cases without an
// external GCC are not covered here.
void tst_Preprocess::canCheckSyntax()
{
    StepsTree tree;
    tree.set(tree.app, QStringLiteral("use_external_gcc"), QStringLiteral("Yes"));
    QVERIFY(tree.system->canCheckSyntax(tree.file(tree.app, QStringLiteral("main.c")), tree.configuration));
    QVERIFY(tree.system->canCheckSyntax(tree.file(tree.app, QStringLiteral("main.cpp")), tree.configuration));
    QVERIFY(!tree.system->canCheckSyntax(tree.file(tree.app, QStringLiteral("start.s")), tree.configuration));
}

// Even with Clang chosen the result has -nostdinc and not Clang's -nostdsysteminc and
// -nobuiltininc. The dependency setting adds nothing to this list either.
void tst_Preprocess::preprocessorArgumentsAlwaysGccForm()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=clang", "c_user_include_directories=inc",
                           "build_generate_dependency_file=Yes"});
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.c"));
    QCOMPARE(tree.system->preprocessorArguments(file, tree.configuration),
             (QStringList{"-nostdinc", "-Iinc", "-undef"}));
}

void tst_Preprocess::preprocessorOptionArguments()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_compiler_variant=clang", "build_generate_dependency_file=Yes"});
    ProjectElement *file = tree.file(tree.app, QStringLiteral("main.c"));
    // The list starts with an entry of its own to show that the call appends and does not replace
    // what the caller has already collected.
    QStringList own{"kept"};
    tree.system->preprocessorOptionArguments(file, tree.configuration, OutputKind::CompileC,
                                             QStringLiteral("obj/main.o"), own, true);
    // The driver's form of the dependency options: a driver would take the
    // front end's "-MD obj/main.d" for a second input file.
    QCOMPARE(own, (QStringList{"kept", "-nostdinc", "-undef", "-MD", "-MF", "obj/main.d", "-MQ", "obj/main.o"}));
    // Working out arguments that name obj/main.d must not create the directory; only running a
    // step may do that.
    QVERIFY(!QFileInfo::exists(tree.path(QStringLiteral("obj"))));

    tree.set(tree.app, QStringLiteral("use_compiler_driver"), QStringLiteral("Yes"));
    QStringList handed;
    tree.system->preprocessorOptionArguments(file, tree.configuration, OutputKind::CompileC,
                                             QStringLiteral("obj/main.o"), handed, true);
    QStringList expected;
    tree.system->GCCProjectSystem::preprocessorOptionArguments(file, tree.configuration, OutputKind::CompileC,
                                                               QStringLiteral("obj/main.o"), expected, true);
    QCOMPARE(handed, expected);
    // The equality above would also hold if both calls gave the own front end's list, so this
    // checks that the handed-over form really differs from it.
    QVERIFY(!handed.contains(QStringLiteral("-nostdinc")));
}

// The tool chain's arguments are expected as a tail behind those of the GCC layer. Each list is
// therefore cut in two and the front part compared with what the GCC layer alone returns.
void tst_Preprocess::compilerArguments()
{
    StepsTree tree;
    tree.setAll(tree.app, {"clang_gnu_version=Auto", "clang_thread_model=None"});
    QCOMPARE(tree.system->compilerArguments(nullptr, tree.configuration), QStringList());
    const QStringList tail{"-fgnuc-version=14.3.0", "{code-analysis}"};
    // Thread model None becomes "single". Clang's driver passes just the one word after -Xclang on
    // to the front end, so the option and its value each need their own -Xclang.
    const QStringList cppTail = QStringList{"-Xclang", "-mthread-model", "-Xclang", "single"} + tail;

    ProjectElement *c = tree.file(tree.app, QStringLiteral("main.c"));
    const QStringList cArguments = tree.system->compilerArguments(c, tree.configuration);
    QCOMPARE(cArguments.mid(cArguments.size() - tail.size()), tail);
    QCOMPARE(cArguments.mid(0, cArguments.size() - tail.size()),
             tree.system->GCCProjectSystem::compilerArguments(c, tree.configuration));
    // The thread model is set for the whole project, yet only the C++ source gets the option.
    QVERIFY(!cArguments.contains(QStringLiteral("-mthread-model")));

    ProjectElement *cpp = tree.file(tree.app, QStringLiteral("main.cpp"));
    const QStringList cppArguments = tree.system->compilerArguments(cpp, tree.configuration);
    QCOMPARE(cppArguments.mid(cppArguments.size() - cppTail.size()), cppTail);
    QCOMPARE(cppArguments.mid(0, cppArguments.size() - cppTail.size()),
             tree.system->GCCProjectSystem::compilerArguments(cpp, tree.configuration));
}

// This main creates a QCoreApplication but no GUI. The moc file has to be included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_Preprocess)
#include "tst_preprocess.moc"
