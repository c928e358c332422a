// Link-time optimisation in the tool chain's link (GCC: resolution tool,
// lto1, assembler; Clang: ltollvm, then the assembler when the assembly is
// kept), the files it leaves or removes, and the compiler driver's
// arguments of the tool chain.

#include "linkfixture.h"

#include "project/projectelement.h"
#include "tests/project/recordingbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

namespace {

// Plays the tools the recording builder is asked to run: the resolution
// tool and ltollvm write the files they are named, the other tools their
// output, and a
// deletion removes the file, so that a test sees what a link leaves.
class StandInBuilder : public FailingBuilder
{
public:
    // Goes through the base first, so the command is recorded as with a plain FailingBuilder.
    // Nothing here asks whether it failed: a program named in failingPrograms still gets its files
    // written.
    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                    const OutputRedirection &redirection = OutputRedirection()) override
    {
        FailingBuilder::runCommand(workingDirectory, arguments, outputFile, redirection);
        QStringList written;
        // The arguments are the program, the inputs' list, the four files the tool writes, then
        // the symbols to keep. In gccSequence() mid(2, 4) therefore gives app.res, app_link.ind,
        // app_lto.ind and app_lto.txt. value(0) yields an empty string for an empty list.
        if (arguments.value(0).endsWith(QLatin1String("/mkresolution"))) {
            written = arguments.mid(2, 4);
        } else if (arguments.value(0).endsWith(QLatin1String("/ltollvm"))) {
            // The link's list and the object or assembly, after the inputs' list.
            const qsizetype library = arguments.indexOf(QStringLiteral("/studio/llvm/bin/libLTO.so"));
            // Counted from the library because the number of options before it varies. With the
            // library at index 4, index 5 is app_files.ind, an input, and 6 and 7 are app_link.ind
            // and the object or assembly.
            written = arguments.mid(library + 2, 2);
        }
        else if (!outputFile.isEmpty())
            written = QStringList{outputFile};
        for (const QString &name : std::as_const(written)) {
            // filePath() joins a relative name to the working directory and leaves an absolute one
            // as it is. Both occur: the arguments hold names such as obj/app.res, while outputFile
            // is a full path.
            const QString path = QDir(workingDirectory).filePath(name);
            // Opening a file for writing does not create its directory, so obj has to be made
            // first.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("stand-in\n");
        }
    }
    void deleteFile(const QString &fileName, bool quiet) override
    {
        FailingBuilder::deleteFile(fileName, quiet);
        QFile::remove(fileName);
    }
};

// The keep list holds an empty entry between its two names, which the tests expect to be dropped:
// keep1 and keep2 follow each other in the arguments. The additional options become two arguments
// for lto1, but the single text "-fa -fb" for ltollvm.
const QStringList ltoSettings{"link_time_optimization=Yes", "lto_additional_options=-fa;-fb",
                              "linker_keep_symbols=keep1;;keep2"};

} // namespace

// Qt Test runs these slots as tests, and calls a slot ending in _data first to fill the table for
// the test of the same name. The tests share no state, as each builds its own LinkTree.
class tst_Lto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gccSequence();
    void clangSequence_data();
    void clangSequence();
    void clangArguments_data();
    void clangArguments();
    void keptFilesStay();
    void failedStepEndsTheLink();
    void driverArguments_data();
    void driverArguments();
    void platformRefusesTheDriverStep();
};

void tst_Lto::gccSequence()
{
    LinkTree tree;
    tree.setAll(tree.app, ltoSettings + QStringList{"arm_compiler_variant=gcc"});
    StandInBuilder builder;
    tree.link(builder);
    const QString d = tree.directory.path();
    // mkresolution reads the inputs' list, so the list is written before anything else, even
    // before the group of the optimisation is opened.
    QCOMPARE(builder.log.at(0), "write " + d + "/obj/app_files.ind");
    QCOMPARE(builder.log.at(1), QStringLiteral("begin Link Time Optimization [Debug] 0 P"));
    QCOMPARE(builder.commands.size(), 4);
    QCOMPARE(builder.commands.at(0).arguments,
             (QStringList{"/studio/bin/mkresolution", "obj/app_files.ind", "obj/app.res", "obj/app_link.ind",
                          "obj/app_lto.ind", "obj/app_lto.txt", "keep1", "keep2"}));
    QCOMPARE(builder.commands.at(0).outputFile, d + "/obj/app.res");
    // lto1 gets each additional option as an argument of its own.
    const QStringList lto1 = builder.commands.at(1).arguments;
    QCOMPARE(lto1.mid(0, 3), (QStringList{"/tc/lto1", "-quiet", "{compiler-target gcc}"}));
    // Compares from this option to the end of the list; what stands between the target's marker
    // and it is left open. Without the option indexOf() would give -1 and the comparison would
    // fail.
    QCOMPARE(lto1.mid(lto1.indexOf(QStringLiteral("-flto-partition=none"))),
             (QStringList{"-flto-partition=none", "-fresolution=obj/app.res", "-flinker-output=exec", "-fa", "-fb",
                          "@obj/app_lto.ind", "-o", "obj/app_lto.s"}));
    QCOMPARE(builder.commands.at(1).outputFile, d + "/obj/app_lto.s");
    QCOMPARE(builder.commands.at(2).arguments, (QStringList{"/tc/as", "--traditional-format",
                                                            "{assembler-target gcc}", "obj/app_lto.s", "-o",
                                                            "obj/app_lto.o"}));
    QCOMPARE(builder.commands.at(2).outputFile, d + "/obj/app_lto.o");
    // The link reads the optimised object and the resolution tool's list.
    QCOMPARE(LinkTree::between(tree.linkCommand(builder), QStringLiteral("--start-group"),
                               QStringLiteral("--end-group")),
             (QStringList{"obj/app_lto.o", "@obj/app_link.ind"}));
    const QStringList deleted = builder.entries(QStringLiteral("delete"));
    // Comparing whole lists fixes the order as well: the assembly goes first, the inputs' list
    // last.
    QCOMPARE(deleted, (QStringList{d + "/obj/app_lto.s", d + "/obj/app_link.ind", d + "/obj/app.res",
                                   d + "/obj/app_lto.ind", d + "/obj/app_lto.txt", d + "/obj/app_lto.o",
                                   d + "/obj/app_files.ind"}));
    // The log shows that the deletions were asked for, this loop that they took effect on disk.
    // The suffix is the failure message, so a file left behind is named.
    for (const char *suffix : {".res", "_lto.ind", "_lto.txt", "_lto.o", "_lto.s", "_files.ind", "_link.ind"})
        QVERIFY2(!QFileInfo::exists(d + "/obj/app" + QLatin1String(suffix)), suffix);
    // One group for the optimisation, then the link's.
    QCOMPARE(builder.entries(QStringLiteral("begin")),
             (QStringList{"Link Time Optimization [Debug] 0 P", "Linking 'app.elf' [Debug] 0 P"}));
    QCOMPARE(builder.entries(QStringLiteral("end")).size(), 2);
}

void tst_Lto::clangSequence_data()
{
    QTest::addColumn<bool>("keepAssembly");
    QTest::newRow("object directly") << false;
    QTest::newRow("assembly kept, then assembled") << true;
}

void tst_Lto::clangSequence()
{
    QFETCH(bool, keepAssembly);
    LinkTree tree;
    tree.setAll(tree.app, ltoSettings + QStringList{"arm_compiler_variant=clang", "gcc_optimization_level=None",
                                                     keepAssembly ? "arm_keep_assembly=Yes" : "arm_keep_assembly=No"});
    StandInBuilder builder;
    tree.link(builder);
    const QString d = tree.directory.path();
    QStringList ltollvm{"/studio/bin/ltollvm", "{lto clang}"};
    if (keepAssembly)
        ltollvm.append(QStringLiteral("-S"));
    // The additional options reach ltollvm as one argument.
    ltollvm << "-opts" << "-fa -fb" << "/studio/llvm/bin/libLTO.so" << "obj/app_files.ind" << "obj/app_link.ind"
            << (keepAssembly ? "obj/app_lto.s" : "obj/app_lto.o") << "keep1" << "keep2";
    QCOMPARE(builder.commands.at(0).arguments, ltollvm);
    // The builder is told no output file, although ltollvm writes two files; StandInBuilder has to
    // find their names in the arguments.
    QCOMPARE(builder.commands.at(0).outputFile, QString());
    if (keepAssembly) {
        QCOMPARE(builder.commands.at(1).arguments,
                 (QStringList{"/studio/llvm/bin/clang", "-cc1as", "-filetype", "obj", "{assembler-target clang}",
                              "obj/app_lto.s", "-o", "obj/app_lto.o"}));
        QCOMPARE(builder.commands.at(1).outputFile, d + "/obj/app_lto.o");
    }
    QCOMPARE(builder.commands.size(), keepAssembly ? 3 : 2);
    QCOMPARE(LinkTree::between(tree.linkCommand(builder), QStringLiteral("--start-group"),
                               QStringLiteral("--end-group")),
             (QStringList{"obj/app_lto.o", "@obj/app_link.ind"}));
    // One list serves both rows: without kept assembly no app_lto.s is written, and with it the
    // file must not be deleted.
    QCOMPARE(builder.entries(QStringLiteral("delete")),
             (QStringList{d + "/obj/app_link.ind", d + "/obj/app_lto.o", d + "/obj/app_files.ind"}));
    // A kept assembly file stays.
    QCOMPARE(QFileInfo::exists(d + "/obj/app_lto.s"), keepAssembly);
}

void tst_Lto::clangArguments_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected"); // between the program and the platform's arguments

    // Settings that add no option by themselves, as the first row shows. A row built on them can
    // therefore expect just the options of the settings it adds.
    const QStringList quiet{"cpp_enable_exceptions=Yes", "arm_unwind_tables=No", "gcc_optimization_level=None"};
    QTest::newRow("nothing") << quiet << QStringList();
    QTest::newRow("no exceptions, no unwind tables")
        << QStringList{"cpp_enable_exceptions=No", "arm_unwind_tables=No", "gcc_optimization_level=None"}
        << QStringList{"-fnoexceptions"};
    // Unwind tables outweigh disabled exceptions: -fnoexceptions is expected when both settings
    // are No, but not here.
    QTest::newRow("no exceptions, unwind tables")
        << QStringList{"cpp_enable_exceptions=No", "arm_unwind_tables=Yes", "gcc_optimization_level=None"}
        << QStringList();
    QTest::newRow("sections, debug, no inlining")
        << quiet + QStringList{"gcc_function_sections=Yes", "gcc_data_sections=Yes", "build_debug_information=Yes",
                               "gcc_disable_function_inlining=Yes"}
        << QStringList{"-ffunction-sections", "-fdata-sections", "-g", "-disable-inlining"};
    // A null option marks a level that adds nothing. "Optimize For More Size" is such a level,
    // although "Optimize For Size" gives -O2.
    const std::pair<const char *, const char *> levels[] = {
        {"Debug", "-O0"},   {"Level 0", "-O0"},        {"Level 1", "-O1"},
        {"Level 2", "-O2"}, {"Level 2 for size", "-O2"}, {"Optimize For Size", "-O2"},
        {"Level 3", "-O3"}, {"Level 3 for more speed", "-O3"}, {"Optimize For More Size", nullptr}};
    // The base settings already hold gcc_optimization_level=None, so these rows need the later
    // entry for the same property to win when the list is applied.
    for (const auto &[level, option] : levels)
        QTest::addRow("optimisation %s", level)
            << quiet + QStringList{QStringLiteral("gcc_optimization_level=") + QLatin1String(level)}
            << (option ? QStringList{QLatin1String(option)} : QStringList());
}

void tst_Lto::clangArguments()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    LinkTree tree;
    tree.setAll(tree.app, QStringList{"link_time_optimization=Yes", "arm_compiler_variant=clang"} + settings);
    FailingBuilder builder;
    tree.link(builder);
    const QStringList ltollvm = builder.commands.at(0).arguments;
    // Cuts out what lies between the program and the platform's marker. With -g as the one option
    // the marker is at index 2 and mid(1, 1) gives -g; with the marker at index 1 the length is 0
    // and the list is empty.
    QCOMPARE(ltollvm.mid(1, ltollvm.indexOf(QStringLiteral("{lto clang}")) - 1), expected);
}

void tst_Lto::keptFilesStay()
{
    LinkTree tree;
    tree.setAll(tree.app, ltoSettings + QStringList{"arm_compiler_variant=gcc", "link_keep_lto_files=Yes",
                                                     "linker_keep_indirect_files=Yes", "arm_keep_assembly=Yes"});
    StandInBuilder builder;
    tree.link(builder);
    QCOMPARE(builder.entries(QStringLiteral("delete")), QStringList());
    // They are the link's intermediate files.
    QStringList files;
    // The names expected are under obj although the executable's path is given. They are the seven
    // files that gccSequence() sees deleted, so a new intermediate file has to turn up in both
    // places.
    tree.system->additionalOutputFiles(tree.app, tree.configuration, OutputKind::LinkExecutable,
                                       tree.path(QStringLiteral("out/app.elf")), files);
    const QString d = tree.directory.path() + QStringLiteral("/obj/app");
    QCOMPARE(files, (QStringList{d + "_files.ind", d + "_link.ind", d + "_lto.s", d + "_lto.o", d + ".res",
                                 d + "_lto.ind", d + "_lto.txt"}));
}

// Lets the steps before the linker fail in turn. The failing command has to be the last one
// recorded: the first for mkresolution, the second for lto1, the third for as.
void tst_Lto::failedStepEndsTheLink()
{
    for (const char *program : {"/studio/bin/mkresolution", "/tc/lto1", "/tc/as"}) {
        LinkTree tree;
        tree.setAll(tree.app, ltoSettings + QStringList{"arm_compiler_variant=gcc"});
        StandInBuilder builder;
        builder.failingPrograms = {QLatin1String(program)};
        tree.link(builder);
        QCOMPARE(builder.commands.last().arguments.first(), QLatin1String(program));
        QVERIFY(tree.linkCommand(builder).isEmpty());
        // The intermediate files stay; no group is closed.
        QCOMPARE(builder.entries(QStringLiteral("delete")), QStringList());
        QCOMPARE(builder.entries(QStringLiteral("end")), QStringList());
    }
}

void tst_Lto::driverArguments_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("expected");

    const QStringList driver{"use_compiler_driver=Yes"};
    QTest::newRow("C, every option")
        << driver + QStringList{"arm_compiler_variant=clang", "generate_stack_sizes=Yes", "arm_unwind_tables=Yes",
                                "compiler_diagnostics_show_caret=No", "compiler_color_diagnostics=Yes",
                                "default_code_section=.ftext", "default_const_section=.fconst"}
        << OutputKind::CompileC
        << QStringList{"-clang", "-stack-sizes", "-unwindtables", "-fno-diagnostics-show-caret",
                       "-fdiagnostics-color=always", "-Rc,.ftext", "-Rk,.fconst", "{driver 2}"};
    QTest::newRow("C++, nothing asked")
        << driver + QStringList{"arm_compiler_variant=gcc", "generate_stack_sizes=No"} << OutputKind::CompileCpp
        << QStringList{"{driver 3}"};
    QTest::newRow("assembly with Clang") << driver + QStringList{"arm_assembler_variant=clang"}
                                         << OutputKind::Assemble << QStringList{"-clang", "{driver 4}"};
    QTest::newRow("assembly with GNU as") << driver + QStringList{"arm_assembler_variant=gcc"}
                                          << OutputKind::Assemble << QStringList{"{driver 4}"};
    // The fill value is cut to its low byte: 0x1ff & 0xff is 0xff. The linker variant is left
    // unset, so no -Wl, argument appears even though driverArguments() supplies a symbol
    // definition.
    QTest::newRow("GNU link: no -Wl, arguments")
        << driver + QStringList{"arm_compiler_variant=clang", "link_keep_lto_files=Yes",
                                "arm_linker_additional_output_file_gap_fill=0x1ff"}
        << OutputKind::LinkExecutable << QStringList{"-clang", "-klto", "-fill=0xff", "{driver 7}"};
    // 256 is 0x100, whose low byte is 0, and a fill of 0 adds no option.
    QTest::newRow("fill 256 gives nothing")
        << driver + QStringList{"arm_compiler_variant=gcc", "arm_linker_additional_output_file_gap_fill=256"}
        << OutputKind::LinkExecutable << QStringList{"{driver 7}"};
    // The linker's arguments come before the compiler's -varnel. The map file is named after the
    // output, out/app.elf giving out/app.map, and --defsym carries the definition that
    // driverArguments() puts into the recorder.
    QTest::newRow("own linker and compiler")
        << driver + QStringList{"arm_linker_variant=Varnel", "arm_compiler_variant=Varnel",
                                "link_supply_library_linker_symbols=Yes"}
        << OutputKind::LinkExecutable
        << QStringList{"-varnel-ld",
                       "-Wl,--full-section-headers",
                       "-Wl,--merge-sections",
                       "-Wl,--merge-strings",
                       "-Wl,--map-text",
                       "-Wl,--map-file=out/app.map",
                       "-Wl,--map-standard",
                       "-Wl,--defsym=__STACKSIZE__=1024",
                       "-varnel",
                       "{driver 7}"};
    QTest::newRow("library") << driver << OutputKind::ArchiveLibrary << QStringList{"{driver 8}"};
    // With the driver on, settings like these add arguments. With it off they add none, yet the
    // platform is still asked and its marker remains.
    const QStringList noDriver{"use_compiler_driver=No", "arm_compiler_variant=clang", "arm_assembler_variant=clang",
                               "arm_linker_variant=Varnel", "link_keep_lto_files=Yes", "generate_stack_sizes=Yes"};
    QTest::newRow("no driver, C") << noDriver << OutputKind::CompileC << QStringList{"{driver 2}"};
    QTest::newRow("no driver, assembly") << noDriver << OutputKind::Assemble << QStringList{"{driver 4}"};
    QTest::newRow("no driver, executable") << noDriver << OutputKind::LinkExecutable << QStringList{"{driver 7}"};
}

void tst_Lto::driverArguments()
{
    QFETCH(QStringList, settings);
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, expected);
    LinkTree tree;
    tree.setAll(tree.app, settings);
    tree.system->recorder.symbolDefinitions = {QStringLiteral("__STACKSIZE__=1024")};
    // The entry put in beforehand shows that driverArguments() appends to the caller's list and
    // does not replace it.
    QStringList arguments{QStringLiteral("before")};
    FailingBuilder builder;
    QVERIFY(tree.system->driverArguments(tree.app, tree.configuration, kind, QStringLiteral("out/app.elf"),
                                         arguments, &builder));
    QCOMPARE(arguments, QStringList{"before"} + expected);
}

void tst_Lto::platformRefusesTheDriverStep()
{
    LinkTree tree;
    tree.setAll(tree.app, {"use_compiler_driver=Yes"});
    tree.system->recorder.driverAnswer = false;
    QStringList arguments;
    FailingBuilder builder;
    QVERIFY(!tree.system->driverArguments(tree.app, tree.configuration, OutputKind::CompileC, QStringLiteral("a.o"),
                                          arguments, &builder));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Lto)
#include "tst_lto.moc"
