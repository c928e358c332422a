// The link of an executable as the GCC project system describes it to the
// builder: the link command's arguments in order, the script selection, the
// commands that follow a link and what a failure skips, and the text of the
// memory-usage report.

#include "linkfixture.h"

#include "support/installation.h"
#include "support/path.h"

#include <QTest>

namespace {

// The rows of command_data() and the lists in cppProject() and hostNeverLooksForAScript() spell
// these two names out again, so a change here has to be made there too.
const QStringList inputs{"obj/a.o", "obj/b.o"};
// Each segment is a name, an access, a start and a size. The expected report in followUps_data()
// repeats these numbers without the access: FLASH,0x0,0x8000,RAM,0x20000000,0x5000.
const QString segments = QStringLiteral("FLASH RX 0x0 0x8000;RAM RW 0x20000000 0x5000");

} // namespace

// The class holds no state: each test makes its own LinkTree, sets properties on its application
// and compares what the builder recorded, or in memoryUsage() the argument list filled by the
// call. A slot ending in _data supplies the rows for the slot of the same name. The tool paths,
// such as /tc/gcc, are compared as text only.
class tst_LinkSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void command_data();
    void command();
    void cppProject();
    void driverRefuses();
    void hostNeverLooksForAScript();
    void followUps_data();
    void followUps();
    void memoryUsage_data();
    void memoryUsage();
};

// A row gives settings as key=value and the complete command, program first. The lists are
// compared exactly, so a row fixes the position of an argument as well as its presence.
void tst_LinkSteps::command_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("symbols"); // the tool chain's own definitions
    QTest::addColumn<QStringList>("arguments");

    // Rows put their extra arguments around these two pieces, which shows on which side of the
    // inputs and of -o an option belongs.
    const QStringList in{"obj/a.o", "obj/b.o"};
    const QStringList out{"-o", "P.elf"};
    QTest::newRow("nothing optional") << QStringList() << QStringList() << QStringList{"/tc/gcc"} + in + out;
    QTest::newRow("not quiet") << QStringList{"build_quietly=No"} << QStringList()
                               << QStringList{"/tc/gcc", "-v"} + in + out;
    // An empty build_quietly counts as not quiet, just as No does in the row before. The target
    // option is for the clang driver and comes ahead of -v.
    QTest::newRow("clang driver, not quiet")
        << QStringList{"use_clang_not_gcc=Yes", "gcc_target=arm-none-eabi", "build_quietly="} << QStringList()
        << QStringList{"/tc/clang", "--target=arm-none-eabi", "-v"} + in + out;
    // The settings stand in the same order as the flags they produce. The symbols files setting
    // stays one argument with its semicolon, and only the macro in it is expanded, to /studio;
    // link_symbol_definitions below is split instead.
    QTest::newRow("flags in order")
        << QStringList{"build_debug_information=Yes", "arm_linker_no_start_files=Yes",
                       "link_include_standard_libraries=No", "gcc_wchar_size=16-Bit", "link_time_optimization=Yes",
                       "arm_linker_treat_warnings_as_errors=Yes", "arm_linker_no_warn_on_mismatch=Yes",
                       "arm_linker_no_warn_on_rwx_segments=Yes", "arm_linker_no_warn_on_executable_stack=Yes",
                       "arm_linker_no_enum_size_warning=Yes", "arm_linker_no_wchar_size_warning=Yes",
                       "arm_linker_allow_multiple_definition=Yes", "arm_linker_emit_relocations=Yes",
                       "arm_linker_symbols_files=$(StudioDir)/rom.elf;more.elf"}
        << QStringList()
        << QStringList{"/tc/gcc", "-g", "-nostartfiles", "-nodefaultlibs", "-fshort-wchar", "-flto",
                       "-Wl,--fatal-warnings", "-Wl,--no-warn-mismatch", "-Wl,--no-warn-rwx-segments",
                       "-Wl,--no-warn-execstack", "-Wl,--no-enum-size-warning", "-Wl,--no-wchar-size-warning",
                       "-Wl,--allow-multiple-definition", "-Wl,--emit-relocs",
                       "-Wl,--just-symbols=/studio/rom.elf;more.elf"}
               + in + out;
    // The build-wide setting alone gives the same linker flag as
    // arm_linker_treat_warnings_as_errors does in the row before.
    QTest::newRow("warnings as errors of the build") << QStringList{"build_treat_warnings_as_errors=Yes"}
                                                     << QStringList()
                                                     << QStringList{"/tc/gcc", "-Wl,--fatal-warnings"} + in + out;
    QTest::newRow("entry point set") << QStringList{"gcc_entry_point=reset_handler"} << QStringList()
                                     << QStringList{"/tc/gcc", "-Wl,-ereset_handler"} + in + out;
    // None is a reserved value that leaves the option out; it is not passed on as a symbol name.
    QTest::newRow("entry point set to None") << QStringList{"gcc_entry_point=None"} << QStringList()
                                             << QStringList{"/tc/gcc"} + in + out;
    // The empty item between the two semicolons is dropped, and the tool chain's own C=3 follows
    // the project's definitions.
    QTest::newRow("symbol definitions set")
        << QStringList{"link_symbol_definitions=A=1;;B=2"} << QStringList{"C=3"}
        << QStringList{"/tc/gcc", "-Wl,--defsym=A=1", "-Wl,--defsym=B=2", "-Wl,--defsym=C=3"} + in + out;
    // The tool chain's definitions reach the command only together with a link_symbol_definitions
    // setting: with none, C=3 is left out.
    QTest::newRow("symbol definitions left alone") << QStringList() << QStringList{"C=3"}
                                                   << QStringList{"/tc/gcc"} + in + out;
    QTest::newRow("kept symbols") << QStringList{"linker_keep_symbols=x;y"} << QStringList()
                                  << QStringList{"/tc/gcc", "-Wl,-ux", "-Wl,-uy"} + in + out;
    QTest::newRow("unused symbols removed") << QStringList{"build_remove_unused_symbols=Yes"} << QStringList()
                                            << QStringList{"/tc/gcc", "-Wl,--gc-sections"} + in + out;
    // The property has three outcomes: Yes collects sections, No forbids it explicitly, and the
    // first row, which does not set it, has neither flag.
    QTest::newRow("unused symbols kept") << QStringList{"build_remove_unused_symbols=No"} << QStringList()
                                         << QStringList{"/tc/gcc", "-Wl,--no-gc-sections"} + in + out;
    // The empty search path item is dropped, and an empty map file name falls back to P.map. The
    // escaped semicolon does not split, so the last option arrives as -y;z. The additional options
    // stand after the group and before -o.
    QTest::newRow("search path, map, group, options")
        << QStringList{"arm_linker_search_path=/lib1;;$(StudioDir)/lib", "linker_map_file=Yes",
                       "linker_map_file_name=", "linker_requires_start_group=Yes",
                       "linker_additional_options=-Wl,--x;-y\\;z"}
        << QStringList()
        << QStringList{"/tc/gcc", "-L/lib1", "-L/studio/lib", "-Wl,-Map,P.map", "-Wl,--start-group"} + in
               + QStringList{"-Wl,--end-group", "-Wl,--x", "-y;z"} + out;
    // The one @ argument replaces both objects, so the group markers stay on the command line
    // around it.
    QTest::newRow("indirect file between the group")
        << QStringList{"linker_requires_start_group=Yes", "linker_use_indirect_files=Yes"} << QStringList()
        << QStringList{"/tc/gcc", "-Wl,--start-group", "@obj/P.ind", "-Wl,--end-group"} + out;
    // The script and then the libraries come after -o. Linkers resolve archives from left to
    // right, so libraries have to follow the objects that need them. $DIR stands for the temporary
    // directory, known only when the test runs.
    QTest::newRow("own script, then libraries")
        << QStringList{"link_use_linker_script_file=Yes", "link_linker_script_file=$DIR/my.ld",
                       "linker_additional_system_libraries=m;c"}
        << QStringList() << QStringList{"/tc/gcc"} + in + out + QStringList{"-T$DIR/my.ld", "-lm", "-lc"};
    QTest::newRow("generated script")
        << QStringList{"arm_generate_linker_script=Yes", "linker_section_placements_segments=" + segments}
        << QStringList() << QStringList{"/tc/gcc"} + in + out + QStringList{"-T$DIR/obj/P.ld"};
}

void tst_LinkSteps::command()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, symbols);
    QFETCH(QStringList, arguments);

    LinkTree tree;
    // Written for each row, though only the row with its own script names it.
    QVERIFY(tree.writeFile(QStringLiteral("my.ld"), "SECTIONS {}\n"));
    // The settings must be expanded before setAll() stores them. The overload taking a string
    // replaces plain text, so the dollar sign has no pattern meaning.
    settings.replaceInStrings(QStringLiteral("$DIR"), tree.directory.path());
    arguments.replaceInStrings(QStringLiteral("$DIR"), tree.directory.path());
    tree.setAll(tree.app, settings);
    tree.system->linkerSymbols = symbols;

    FailingBuilder builder;
    tree.build(builder, OutputKind::LinkExecutable, inputs);
    const QStringList runs = builder.entries(QStringLiteral("run"));
    // QVERIFY leaves the function when it fails, so last() below is not reached when no command
    // was run.
    QVERIFY(!runs.isEmpty());
    // No row turns on a strip, a report or a copy, so the last command is the link itself.
    QCOMPARE(builder.commands.last().arguments, arguments);
    QCOMPARE(builder.commands.last().outputFile, tree.path(QStringLiteral("P.elf")));
    QCOMPARE(builder.commands.last().workingDirectory, tree.directory.path());
    QVERIFY(builder.log.contains(QStringLiteral("begin Linking 'P.elf' [Common] 0 P")));
    QCOMPARE(builder.log.last(), QStringLiteral("end [Common] P"));
}

// The C++ source in the project is what selects g++ here: the inputs are the same two objects as
// elsewhere, and main.cpp itself does not appear in the command. Both language flags are spelled
// out, one negative and one positive, ahead of the inputs.
void tst_LinkSteps::cppProject()
{
    LinkTree tree;
    tree.file(tree.app, QStringLiteral("main.cpp"));
    tree.setAll(tree.app, {"cpp_enable_exceptions=No", "cpp_enable_rtti=Yes"});
    FailingBuilder builder;
    tree.build(builder, OutputKind::LinkExecutable, inputs);
    QCOMPARE(builder.commands.last().arguments,
             (QStringList{"/tc/g++", "-fno-exceptions", "-frtti", "obj/a.o", "obj/b.o", "-o", "P.elf"}));
}

// The driver refuses: no link command, no step.
void tst_LinkSteps::driverRefuses()
{
    LinkTree tree;
    tree.system->driverAnswer = false;
    FailingBuilder builder;
    tree.build(builder, OutputKind::LinkExecutable, inputs);
    // The whole log is compared, so a begin or end entry without a command would fail as well.
    QCOMPARE(builder.log, QStringList());
}

// The settings ask for a generated script and for one that does not exist. The log must hold just
// the link between begin and end: no generator run, no -T argument and no failure over missing.ld.
void tst_LinkSteps::hostNeverLooksForAScript()
{
    LinkTree tree(GccTree::Host);
    tree.setAll(tree.app, {"arm_generate_linker_script=Yes", "link_use_linker_script_file=Yes",
                           "link_linker_script_file=missing.ld", "linker_section_placements_segments=" + segments});
    FailingBuilder builder;
    tree.build(builder, OutputKind::LinkExecutable, inputs);
    QCOMPARE(builder.log,
             (QStringList{"begin Linking 'P.elf' [Common] 0 P", "run /tc/gcc obj/a.o obj/b.o -o P.elf", "end [Common] P"}));
}

void tst_LinkSteps::followUps_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("log"); // after the link command

    // Serves both as the failing program's name and inside the expected entry, so that the two
    // cannot drift apart.
    const QString mksyms = installDirectory().toString() + QStringLiteral("/bin/mksyms");
    const QStringList deletions{"delete $DIR/obj/P.ld", "delete $DIR/obj/P.ind"};
    const QString symbols = "run " + mksyms + " -extract-symbols-to-dir P.elf /studio/syms";
    const QStringList strips{"run /tc/strip P.elf", "run /tc/strip -S P.elf"};
    // This part runs even when a symbol or strip command fails, which is why it is kept apart from
    // the group before it.
    const QStringList report{"run /studio/bin/elfdwarfdump P.elf -memory-usage FLASH,0x0,0x8000,RAM,0x20000000,0x5000",
                             "run /tc/objcopy P.elf $DIR/P.hex -Oihex", "end [Common] P"};
    QTest::newRow("everything") << QString() << deletions + QStringList{symbols} + strips + report;
    // When the link itself fails nothing follows: no deletion, no report and not even the end
    // entry.
    QTest::newRow("link fails") << "/tc/gcc" << QStringList();
    // Symbol extraction and the strips form one group, so a failure of the first command drops
    // both strips.
    QTest::newRow("symbols fail") << mksyms << deletions + QStringList{symbols} + report;
    // The failing name matches both strip commands, but the first failure already prevents the
    // second, so just one is expected.
    QTest::newRow("strip fails") << "/tc/strip" << deletions + QStringList{symbols, strips.first()} + report;
}

// With every follow-up on: the generated script and the indirect file are
// deleted, then symbols, strips, the memory usage and the hex copy; a failed
// command skips the rest of its group, but not the report, the copy and
// the end of the step.
void tst_LinkSteps::followUps()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, log);

    LinkTree tree;
    tree.setAll(tree.app, {"arm_generate_linker_script=Yes", "linker_section_placements_segments=" + segments,
                           "keep_linker_script_file=No", "linker_use_indirect_files=Yes",
                           "linker_keep_indirect_files=No", "linker_generate_breakpad_symbols=Yes",
                           "linker_breakpad_symbols_directory=$(StudioDir)/syms", "gcc_strip_symbols=Yes",
                           "linker_strip_debug_information=Yes", "linker_print_memory_usage=Yes",
                           "linker_output_format=hex"});
    FailingBuilder builder;
    builder.failingPrograms = {failing};
    tree.build(builder, OutputKind::LinkExecutable, inputs);
    log.replaceInStrings(QStringLiteral("$DIR"), tree.directory.path());

    // The indirect file takes the place of the two objects, and the script argument ends the
    // entry.
    const qsizetype link = builder.log.indexOf(QStringLiteral("run /tc/gcc @obj/P.ind -o P.elf -T")
                                               + tree.path(QStringLiteral("obj/P.ld")));
    // Zero is refused along with the -1 of a missing entry, since the begin entry has to come
    // before the link.
    QVERIFY2(link > 0, qPrintable(builder.log.join('\n')));
    QCOMPARE(builder.log.mid(link + 1), log);
    // After a failed link the last command is the link, whose output is not the hex file.
    if (!log.isEmpty())
        QCOMPARE(builder.commands.last().outputFile, tree.path(QStringLiteral("P.hex")));
}

// The text lists name, start and size for each segment and leaves the access out.
void tst_LinkSteps::memoryUsage_data()
{
    QTest::addColumn<QString>("segments");
    QTest::addColumn<QString>("text");

    QTest::newRow("two segments") << "FLASH RX 0x0 0x8000;RAM RW 0x1000000 0x5000"
                                  << "FLASH,0x0,0x8000,RAM,0x1000000,0x5000";
    // Without segments the fourth argument is still passed, as an empty text.
    QTest::newRow("none") << "" << "";
    // Nested and same-start segments: of those sharing a start the one that
    // ends last is listed, whatever the order they are given in.
    const QString listed = QStringLiteral("A,0x0,0x1000,C,0x100,0x10,D,0x2000,0x100");
    // A and B both start at 0x0; A ends at 0x1000 and B at 0x100, so B is dropped. C lies inside A
    // but has a start of its own, so it stays.
    QTest::newRow("nested, outer first") << "A RX 0x0 0x1000;B RX 0x0 0x100;C RW 0x100 0x10;D RW 0x2000 0x100"
                                         << listed;
    // With B ahead of A and D ahead of C, keeping the first segment seen or the given order would
    // fail here.
    QTest::newRow("nested, inner first") << "B RX 0x0 0x100;A RX 0x0 0x1000;D RW 0x2000 0x100;C RW 0x100 0x10"
                                         << listed;
    QTest::newRow("nested, reversed") << "D RW 0x2000 0x100;C RW 0x100 0x10;B RX 0x0 0x100;A RX 0x0 0x1000"
                                      << listed;
}

void tst_LinkSteps::memoryUsage()
{
    QFETCH(QString, segments);
    QFETCH(QString, text);

    LinkTree tree;
    tree.set(tree.app, QStringLiteral("linker_section_placements_segments"), segments);
    QStringList arguments;
    // Called directly, with no builder and no link, so the rows test just the text. The call fills
    // the empty list, beginning with the program.
    tree.system->memoryUsageCommand(tree.app, QStringLiteral("Common"), QStringLiteral("P.elf"), arguments);
    QCOMPARE(arguments, (QStringList{"/studio/bin/elfdwarfdump", "P.elf", "-memory-usage", text}));
}

QTEST_GUILESS_MAIN(tst_LinkSteps)
#include "tst_linksteps.moc"
