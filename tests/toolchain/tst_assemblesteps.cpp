// The assemble steps of assembly files with the own, the GNU and Clang's
// assembler, as the recording builder sees them: the preprocessing pass,
// dependency files, listings, debug and warning options, section renaming,
// preprocess-only projects and the checkpoints.

#include "stepsfixture.h"

#include <QTest>

namespace {

const QString clangProgram = QStringLiteral("/studio/llvm/bin/clang");
// The steps are compared as whole log lines, so this constant must match the preprocessor call to
// the last space. The text in braces is compared literally as well. It ends in -quiet because the
// rows using it leave build_quietly unset, and its output obj/start_PP.s is the file the assembler
// reads next.
const QString gnuPreprocess = QStringLiteral(
    "run /tc/cc1 -lang-asm -fdiagnostics-color=never -fno-diagnostics-show-caret -E -P {preprocessor-target gcc} "
    "-nostdinc -undef -quiet start.s -o obj/start_PP.s");

// The loop takes each line by value because QString::replace changes the string in place, so the
// builder's log stays as recorded. Commands name files relative to the project, but deletions are
// logged with the full path, and without this step those lines would differ from one directory to
// the next.
QStringList normalisedLog(const QStringList &log, const StepsTree &tree)
{
    QStringList lines;
    for (QString line : log)
        lines.append(line.replace(tree.directory.path(), QStringLiteral("P")));
    return lines;
}

const QString assembling = QStringLiteral("begin Assembling 'start.s' [Debug] 0 start.s");
// A row leaves this line out of its expected log when a failing step must stop the element before
// its group is closed.
const QString ended = QStringLiteral("end [Debug] start.s");

} // namespace

// The table in sequences_data() feeds sequences(), which builds start.s in a new tree per row and
// compares the complete log, so a missing, extra or reordered step fails the row. The other two
// tests look at the recorded commands themselves, for what a log line does not show or for a macro
// that sequences() always defines.
class tst_AssembleSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sequences_data();
    void sequences();
    void listingRedirected();
    void undefinedOwnAssembler();
};

// Each row gives "name=value" settings, the program that is to fail, and the complete expected
// log. The values must be streamed in the order of the columns.
void tst_AssembleSteps::sequences_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("expected");

    // Rows that start from this list let the assembler read start.s itself, so no obj/start_PP.s
    // is written or deleted.
    const QStringList direct{"arm_preprocess_assembly_code=No"};
    // The same settings go to each of the three assemblers, so the rows using them show which
    // settings an assembler turns into options and which it drops.
    const QStringList options{"arm_preprocess_assembly_code=No", "build_generate_dependency_file=Yes",
                              "asm_generate_listing_file=Yes", "build_debug_information=Yes",
                              "gcc_debugging_level=Level 2", "gcc_dwarf_version=dwarf-3",
                              "build_treat_warnings_as_errors=Yes", "build_suppress_warnings=Yes",
                              "asm_additional_options=--x"};

    QTest::newRow("GNU, directly")
        << direct + QStringList{"arm_assembler_variant=gcc"} << QString()
        << QStringList{assembling, "run /tc/as --traditional-format {assembler-target gcc} start.s -o obj/start.o",
                       ended};
    // Additional options and the dependency file come before the input, while listing, debug and
    // warning options follow the output. The value dwarf-3 becomes -gdwarf-3 beside the plain -g.
    QTest::newRow("GNU, every option")
        << options + QStringList{"arm_assembler_variant=gcc"} << QString()
        << QStringList{assembling,
                       "run /tc/as --traditional-format {assembler-target gcc} --x --MD obj/start.d start.s -o "
                       "obj/start.o -adhlns=obj/start.lst -g -gdwarf-3 --fatal-warnings --no-warn",
                       ended};
    QTest::newRow("own, every option: no debug or warning options")
        << options + QStringList{"arm_assembler_variant=Varnel"} << QString()
        << QStringList{assembling,
                       "run /studio/bin/sasm --silent {assembler-target gcc} --x --MD obj/start.d start.s -o "
                       "obj/start.o --list-file=obj/start.lst",
                       ended};
    // The objdump call has to follow the assembler because it reads the finished obj/start.o. Its
    // target file is not part of the log line, so listingRedirected() checks that.
    QTest::newRow("Clang, every option: no dependency file, listing afterwards")
        << options + QStringList{"arm_assembler_variant=clang", "gcc_dwarf_version=None"} << QString()
        << QStringList{assembling,
                       "run " + clangProgram
                           + " -cc1as -filetype obj {assembler-target clang} --x start.s -o obj/start.o "
                             "-dwarf-version=3 -debug-info-kind=standalone -debugger-tuning=gdb",
                       "run /tc/objdump obj/start.o -d -S", ended};
    // Level None outweighs build_debug_information=Yes: the command is the same as in the first
    // row, without -g.
    QTest::newRow("GNU, debug information at level None")
        << direct + QStringList{"arm_assembler_variant=gcc", "build_debug_information=Yes", "gcc_debugging_level=None"}
        << QString()
        << QStringList{assembling, "run /tc/as --traditional-format {assembler-target gcc} start.s -o obj/start.o",
                       ended};
    // The deletion comes after the assembler run, which still needs obj/start_PP.s as its input.
    QTest::newRow("GNU, preprocessed first, the file deleted")
        << QStringList{"arm_assembler_variant=gcc", "arm_preprocess_assembly_code=Yes"} << QString()
        << QStringList{assembling, gnuPreprocess,
                       "run /tc/as --traditional-format {assembler-target gcc} obj/start_PP.s -o obj/start.o",
                       "delete P/obj/start_PP.s", ended};
    // The dependencies come from the preprocessor here, so the assembler gets no --MD. The -MQ
    // option names obj/start.o as the target, because the preprocessor's own output is the
    // intermediate file and a rule for that would not cover the object.
    QTest::newRow("own, preprocessed: no dependency file")
        << QStringList{"arm_assembler_variant=Varnel", "arm_preprocess_assembly_code=Yes",
                       "build_generate_dependency_file=Yes"}
        << QString()
        << QStringList{assembling,
                       "run /tc/cc1 -lang-asm -fdiagnostics-color=never -fno-diagnostics-show-caret -E -P "
                       "{preprocessor-target gcc} -nostdinc -undef -MD obj/start.d -MQ obj/start.o -quiet start.s -o "
                       "obj/start_PP.s",
                       "run /studio/bin/sasm --silent {assembler-target gcc} obj/start_PP.s -o obj/start.o",
                       "delete P/obj/start_PP.s", ended};
    // Debug options go to the -cc1as call and not to the preprocessing one. With build_quietly=No
    // the preprocessor gets -v, and as the output is kept there is no delete line.
    QTest::newRow("Clang, preprocessed with debug information and kept")
        << QStringList{"arm_assembler_variant=clang", "arm_preprocess_assembly_code=Yes",
                       "arm_keep_preprocessor_output=Yes", "build_debug_information=Yes",
                       "gcc_debugging_level=Level 2", "gcc_dwarf_version=dwarf-4", "build_quietly=No"}
        << QString()
        << QStringList{assembling,
                       "run " + clangProgram
                           + " -cc1 -disable-free -disable-llvm-verifier -x assembler-with-cpp -fno-caret-diagnostics "
                             "-fno-diagnostics-fixit-info -E {preprocessor-target clang} -nostdsysteminc "
                             "-nobuiltininc -undef -v start.s -o obj/start_PP.s",
                       "run " + clangProgram
                           + " -cc1as -filetype obj {assembler-target clang} obj/start_PP.s -o obj/start.o "
                             "-dwarf-version=4 -debug-info-kind=standalone -debugger-tuning=gdb",
                       ended};
    // The project type makes the preprocessor run although arm_preprocess_assembly_code is No.
    // $(InputName) becomes "start", which gives out/start.i, and neither an assembler run nor a
    // deletion follows.
    QTest::newRow("preprocess only: one quoted group writing the named file")
        << QStringList{"arm_assembler_variant=gcc", "arm_preprocess_assembly_code=No", "project_type=Preprocess",
                       "build_preprocess_output_file_name=out/$(InputName).i"}
        << QString()
        << QStringList{"begin Preprocessing 'start.s' [Debug] 0 start.s",
                       "run /tc/cc1 -lang-asm -fdiagnostics-color=never -fno-diagnostics-show-caret -E -P "
                       "{preprocessor-target gcc} -nostdinc -undef -quiet start.s -o out/start.i",
                       ended};
    // objcopy writes a second file, which mv then puts in place of the first, so the result is
    // again called obj/start.o. Sections whose names were not changed add no pair.
    QTest::newRow("a changed zeroed section: one renaming pair")
        << direct + QStringList{"arm_assembler_variant=gcc", "default_zeroed_section=.fastbss"} << QString()
        << QStringList{assembling, "run /tc/as --traditional-format {assembler-target gcc} start.s -o obj/start.o",
                       "run /tc/objcopy obj/start.o obj/start.renamed --rename-section .bss=.fastbss",
                       "run mv -f obj/start.renamed obj/start.o", ended};
    // The settings are listed as const, zeroed, data, code, but the pairs must come out as .text,
    // .data, .bss, .rodata. The order belongs to the steps and not to the settings.
    QTest::newRow("every section changed, in order")
        << direct
               + QStringList{"arm_assembler_variant=clang", "default_const_section=.c", "default_zeroed_section=.z",
                             "default_data_section=.d", "default_code_section=.t"}
        << QString()
        << QStringList{assembling,
                       "run " + clangProgram
                           + " -cc1as -filetype obj {assembler-target clang} start.s -o obj/start.o",
                       "run /tc/objcopy obj/start.o obj/start.renamed --rename-section .text=.t --rename-section "
                       ".data=.d --rename-section .bss=.z --rename-section .rodata=.c",
                       "run mv -f obj/start.renamed obj/start.o", ended};
    QTest::newRow("a failing preprocess ends the element")
        << QStringList{"arm_assembler_variant=gcc", "arm_preprocess_assembly_code=Yes"} << "/tc/cc1"
        << QStringList{assembling, gnuPreprocess};
    // After the failure no deletion, no renaming and no end line is expected, although the row
    // asks for a new code section.
    QTest::newRow("a failing assembler ends the element")
        << QStringList{"arm_assembler_variant=gcc", "arm_preprocess_assembly_code=Yes",
                       "default_code_section=.t"}
        << "/tc/as"
        << QStringList{assembling, gnuPreprocess,
                       "run /tc/as --traditional-format {assembler-target gcc} obj/start_PP.s -o obj/start.o"};
    // Without a successful objcopy there is no move, so obj/start.o is not replaced.
    QTest::newRow("a failing renaming ends the element")
        << direct + QStringList{"arm_assembler_variant=gcc", "default_code_section=.t"} << "/tc/objcopy"
        << QStringList{assembling, "run /tc/as --traditional-format {assembler-target gcc} start.s -o obj/start.o",
                       "run /tc/objcopy obj/start.o obj/start.renamed --rename-section .text=.t"};
    // Unlike the failures above, a failing mv does not stop the steps from closing the group, so
    // the end line is expected.
    QTest::newRow("a failing move is the builder's")
        << direct + QStringList{"arm_assembler_variant=gcc", "default_code_section=.t"} << "mv"
        << QStringList{assembling, "run /tc/as --traditional-format {assembler-target gcc} start.s -o obj/start.o",
                       "run /tc/objcopy obj/start.o obj/start.renamed --rename-section .text=.t",
                       "run mv -f obj/start.renamed obj/start.o", ended};
}

void tst_AssembleSteps::sequences()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, failing);
    QFETCH(QStringList, expected);
    StepsTree tree;
    // The macro has to be defined before the build, otherwise the rows for the own assembler would
    // log $(SASM) instead of the path.
    tree.macros.setGlobalMacro(QStringLiteral("SASM"), QStringLiteral("/studio/bin/sasm"));
    tree.setAll(tree.app, settings);
    FailingBuilder builder;
    builder.failingPrograms = {failing};
    tree.build(builder, tree.file(tree.app, QStringLiteral("start.s")), OutputKind::Assemble);
    QCOMPARE(normalisedLog(builder.log, tree), expected);
    // The capability is asked for exactly once per element, however many commands run and also
    // when one of them fails.
    QCOMPARE(tree.system->recorder.calls.count(QStringLiteral("checkCapability")), 1);
}

void tst_AssembleSteps::listingRedirected()
{
    StepsTree tree;
    tree.setAll(tree.app, {"arm_assembler_variant=clang", "arm_preprocess_assembly_code=No",
                           "asm_generate_listing_file=Yes"});
    FailingBuilder builder;
    tree.build(builder, tree.file(tree.app, QStringLiteral("start.s")), OutputKind::Assemble);
    // The listing is made last, so the last recorded command is the objdump call.
    const RecordingBuilder::Command listing = builder.commands.last();
    QCOMPARE(listing.arguments, (QStringList{"/tc/objdump", "obj/start.o", "-d", "-S"}));
    QCOMPARE(listing.redirection.standardOutput, tree.path(QStringLiteral("obj/start.lst")));
    // The recorded output file is the full path, although the command line itself names
    // obj/start.o relative to the project.
    QCOMPARE(builder.commands.first().outputFile, tree.path(QStringLiteral("obj/start.o")));
}

void tst_AssembleSteps::undefinedOwnAssembler()
{
    // Nothing defines the own assembler: the macro stays as written and
    // running it fails as any missing program does.
    StepsTree tree;
    tree.setAll(tree.app, {"arm_assembler_variant=Varnel", "arm_preprocess_assembly_code=No"});
    FailingBuilder builder;
    tree.build(builder, tree.file(tree.app, QStringLiteral("start.s")), OutputKind::Assemble);
    // One command means that the unexpanded name neither stops the step beforehand nor adds
    // another one.
    QCOMPARE(builder.commands.size(), 1);
    QCOMPARE(builder.commands.first().arguments.first(), QStringLiteral("$(SASM)"));
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_AssembleSteps)
#include "tst_assemblesteps.moc"
