// The tool chain's link of an executable with the recording builder and the
// recording platform: the standard and runtime libraries, the indirect file
// of the inputs, the command line of each linker, the linker script, the
// steps after the link and the linker symbol definitions.

#include "linkfixture.h"

#include "project/projectelement.h"
#include "tests/project/recordingbuilder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

// Checks which commands and log entries the tool chain produces when it links an executable, by
// comparing what a FailingBuilder recorded with literal expected lists. Most tests follow one
// path: set project properties on a LinkTree, call link(), then pick out the linker's command or
// the log entries of one kind. A few call the system directly for a single answer or a different
// entry point. A slot ending in _data fills the table that Qt Test feeds row by row to the slot of
// the same name without the suffix, so the two names must stay paired. Each test builds its own
// tree and builder, so nothing carries over between tests or rows.
class tst_LinkSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standardLibraries_data();
    void standardLibraries();
    void indirectFile_data();
    void indirectFile();
    void unwritableIndirectFileFailsTheLink();
    void arguments_data();
    void arguments();
    void systemLibrariesOnlyWithOwnSearchPath_data();
    void systemLibrariesOnlyWithOwnSearchPath();
    void ownLinkerMapAnsweredWithoutMap();
    void missingOptionsFileOpensNoGroup();
    void ownLinkerNeedsAScript();
    void noGeneratedScriptEndsTheCall();
    void gapFill_data();
    void gapFill();
    void stepsAfterTheLink();
    void additionalOutputFile_data();
    void additionalOutputFile();
    void failedLinkDeletesNothing();
    void symbolDefinitions_data();
    void symbolDefinitions();
    void platformDefinitionsOnTheCommandLine();
    void groupLibraryRewrittenByThePlatformIsLinked();
};

// Two choices vary: the language and the unwinding. C links libunwind only with
// arm_unwind_tables=Yes. C++ adds one of the two cxxabi libraries, chosen by
// cpp_enable_exceptions, and places it before libunwind. The lists are compared in order, so
// moving a library fails a row just as dropping one does.
void tst_LinkSteps::standardLibraries_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected"); // after the project's object file

    const QString m = QStringLiteral("/studio/lib/libm_v7em.a");
    const QString c = QStringLiteral("/studio/lib/libc_v7em.a");
    // Both macros stay unexpanded in this entry. The other paths reach the command with _v7em
    // already filled in, while the platform's own library is passed on exactly as it was appended.
    const QString runtime = QStringLiteral("$(StudioDir)/lib/librt$(LibExt).a"); // as the platform names it
    const QString unwind = QStringLiteral("/studio/lib/libunwind_v7em.a");
    const QString cxxabi = QStringLiteral("/studio/lib/libcxxabi_v7em.a");
    const QString noexcept_ = QStringLiteral("/studio/lib/libcxxabi_noexcept_v7em.a");
    QTest::newRow("C with unwind tables")
        << QStringList{"is_cpp_project=No", "arm_unwind_tables=Yes"} << QStringList{m, c, runtime, unwind};
    QTest::newRow("C without unwind tables")
        << QStringList{"is_cpp_project=No", "arm_unwind_tables=No"} << QStringList{m, c, runtime};
    // arm_unwind_tables=No is set on purpose: exceptions pull in libunwind even when the project
    // switches the tables off.
    QTest::newRow("C++ with exceptions always unwinds")
        << QStringList{"is_cpp_project=Yes", "cpp_enable_exceptions=Yes", "arm_unwind_tables=No"}
        << QStringList{m, c, runtime, cxxabi, unwind};
    QTest::newRow("C++ without exceptions, unwind tables")
        << QStringList{"is_cpp_project=Yes", "cpp_enable_exceptions=No", "arm_unwind_tables=Yes"}
        << QStringList{m, c, runtime, noexcept_, unwind};
    // The noexcept library does not depend on unwinding: it stays in the list when libunwind is
    // dropped.
    QTest::newRow("C++ without exceptions or unwind tables")
        << QStringList{"is_cpp_project=Yes", "cpp_enable_exceptions=No", "arm_unwind_tables=No"}
        << QStringList{m, c, runtime, noexcept_};
}

// Cuts the inputs out of the command between the two group markers. That works because no variant
// is set and the tree's default linker gets these markers; the Varnel command has none.
void tst_LinkSteps::standardLibraries()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    LinkTree tree;
    tree.setAll(tree.app, settings + QStringList{"link_include_standard_libraries=Yes"});
    // This value turns the standard library names into libm_v7em.a, libc_v7em.a and so on. It is a
    // tool macro of the recording platform, so the expected paths in the data table have to use
    // the same suffix.
    tree.system->recorder.toolMacros.insert(QStringLiteral("LibExt"), QStringLiteral("_v7em"));
    tree.system->recorder.runtimeLibraries = {QStringLiteral("librt$(LibExt).a")};
    FailingBuilder builder;
    tree.link(builder);
    const QStringList inputs = LinkTree::between(tree.linkCommand(builder), QStringLiteral("--start-group"),
                                                 QStringLiteral("--end-group"));
    QCOMPARE(inputs, QStringList{"obj/main.o"} + expected);

    // Without the standard libraries the platform is not asked for its own.
    LinkTree plain;
    // The row's language and unwind settings are reused unchanged, which shows that the one switch
    // removes everything: even a C++ row with exceptions is left with obj/main.o alone.
    plain.setAll(plain.app, settings + QStringList{"link_include_standard_libraries=No"});
    plain.system->recorder.runtimeLibraries = {QStringLiteral("librt.a")};
    FailingBuilder without;
    plain.link(without);
    QCOMPARE(LinkTree::between(plain.linkCommand(without), QStringLiteral("--start-group"),
                               QStringLiteral("--end-group")),
             QStringList{"obj/main.o"});
    QVERIFY(!plain.system->recorder.calls.contains(QStringLiteral("appendRuntimeLibraries")));
}

// The file contents are compared byte for byte, newlines included. The command's tail is compared
// as well, because the group markers stay on the command line around the @ reference while the
// whole-archive markers move into the file.
void tst_LinkSteps::indirectFile_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("expectedFile");
    QTest::addColumn<QStringList>("expectedTail"); // the command from "-o" on

    // One quoted path per line, in input order. Only lib/all.a is named in
    // arm_linker_whole_archive, so it alone is wrapped, and each marker is followed by an empty
    // line. lib/some.a stays outside the pair.
    const QString wrapped = QStringLiteral("\"obj/main.o\"\n--whole-archive\n\n\"lib/all.a\"\n--no-whole-archive\n\n"
                                           "\"lib/some.a\"\n");
    const QString plain = QStringLiteral("\"obj/main.o\"\n\"lib/all.a\"\n\"lib/some.a\"\n");
    QTest::newRow("GNU") << "GNU" << wrapped
                         << QStringList{"-o", "out/app.elf", "--start-group", "@obj/app_files.ind", "--end-group"};
    QTest::newRow("LLVM") << "LLVM" << wrapped
                          << QStringList{"-o", "out/app.elf", "--start-group", "@obj/app_files.ind", "--end-group"};
    QTest::newRow("own linker: no whole-archive markers")
        << "Varnel" << plain << QStringList{"-o", "out/app.elf", "@obj/app_files.ind"};
}

void tst_LinkSteps::indirectFile()
{
    QFETCH(QString, variant);
    QFETCH(QString, expectedFile);
    QFETCH(QStringList, expectedTail);
    LinkTree tree;
    // Without linker_keep_indirect_files=Yes the file would be deleted once the link succeeds, and
    // there would be nothing left to read back afterwards.
    tree.setAll(tree.app, {"arm_linker_variant=" + variant, "linker_use_indirect_files=Yes",
                           "arm_linker_whole_archive=lib/all.a", "linker_keep_indirect_files=Yes"});
    FailingBuilder builder;
    tree.link(builder, {"obj/main.o", "lib/all.a", "lib/some.a"});
    QCOMPARE(tree.readText(QStringLiteral("obj/app_files.ind")), expectedFile);
    const QStringList command = tree.linkCommand(builder);
    // Should "-o" be missing, indexOf gives -1 and mid returns the entire command, which does not
    // match the expected tail either.
    QCOMPARE(command.mid(command.indexOf(QStringLiteral("-o"))), expectedTail);
    // No input is left on the command line itself.
    for (const char *input : {"obj/main.o", "lib/all.a", "lib/some.a"})
        QVERIFY(!command.contains(QLatin1String(input)));
    // The list is written before the link's group opens. This order is what allows a failed write
    // to end the build with no command run and no "begin" entry.
    QVERIFY(builder.log.indexOf(QLatin1String("write ") + tree.path(QStringLiteral("obj/app_files.ind")))
            < builder.log.indexOf(QStringLiteral("begin Linking 'app.elf' [Debug] 0 P")));
}

// The failure comes before the linker is reached, so it has to show in the build state rather than
// in a command's result.
void tst_LinkSteps::unwritableIndirectFileFailsTheLink()
{
    LinkTree tree;
    // A directory where the file should go: its writing fails, even as root.
    QVERIFY(QDir().mkpath(tree.path(QStringLiteral("obj/app_files.ind"))));
    tree.setAll(tree.app, {"linker_use_indirect_files=Yes"});
    FailingBuilder builder;
    tree.link(builder);
    // An earlier build's list would otherwise decide what is linked.
    QVERIFY(tree.system->isBuildFailed());
    // Nothing may run and no group may open: the failure ends the call before the step that would
    // have used the list.
    QCOMPARE(builder.commands.size(), 0);
    QCOMPARE(builder.entries(QStringLiteral("begin")), QStringList());
}

// Expected values are whole commands, from the program to the last input, so an option that is
// added, lost or moved fails a row. A change to the order of options therefore has to be repeated
// in every affected list here.
void tst_LinkSteps::arguments_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");

    // The doubled semicolons are deliberate: empty items have to be skipped.
    // "lib;;$(StudioDir)/lib" must give just -Llib and -L/studio/lib, and "A=1;;B=2" just two
    // --defsym options, with no bare -L or --defsym= between them.
    const QStringList everything{"gcc_entry_point=reset",
                                 "build_quietly=No",
                                 "arm_linker_treat_warnings_as_errors=Yes",
                                 "arm_linker_no_warn_on_mismatch=Yes",
                                 "arm_linker_no_warn_on_rwx_segments=Yes",
                                 "arm_linker_no_warn_on_executable_stack=Yes",
                                 "linker_additional_options=-extra;--more",
                                 "build_remove_unused_symbols=Yes",
                                 "arm_linker_search_path=lib;;$(StudioDir)/lib",
                                 "linker_map_file=Yes",
                                 "link_symbol_definitions=A=1;;B=2",
                                 "linker_keep_symbols=keep1;keep2",
                                 "arm_linker_allow_multiple_definition=Yes",
                                 "arm_linker_emit_relocations=Yes",
                                 "arm_linker_symbols_files=rom.elf",
                                 "linker_treat_libraries_as_object_files=Yes",
                                 "linker_additional_system_libraries=m;gcc"};
    // These come first in both Varnel rows, including the quiet one that sets nothing about a map.
    // The map is therefore on by default for this linker, and linker_map_file=Yes in the full row
    // adds no second map option.
    const QStringList ownDefaults{"--full-section-headers", "--merge-sections", "--merge-strings", "--map-text",
                                  "--map-file=out/app.map", "--map-standard"};

    QTest::newRow("GNU, plain") << "GNU" << QStringList()
                                << QStringList{"/tc/ld", "-X", "--omagic", "{linker-args}", "-Tapp.ld", "-o",
                                               "out/app.elf", "--start-group", "obj/main.o", "--end-group"};
    QTest::newRow("LLVM, plain: no -X or --omagic")
        << "LLVM" << QStringList()
        << QStringList{"/studio/llvm/bin/ld.lld", "{linker-args}", "-Tapp.ld", "-o", "out/app.elf", "--start-group",
                       "obj/main.o", "--end-group"};
    // --silent and --list-all-undefineds belong to the quiet build. With build_quietly=No in the
    // full row both disappear and -v takes their place.
    QTest::newRow("own linker, quiet")
        << "Varnel" << QStringList()
        << QStringList{"/studio/bin/varnel-ld"} + ownDefaults
               + QStringList{"{linker-args}", "--silent", "--list-all-undefineds", "-Tapp.ld", "-o", "out/app.elf",
                             "obj/main.o"};
    // Shared by GNU and LLVM, whose commands differ only in the program and in the leading -X
    // --omagic. linker_treat_libraries_as_object_files=Yes replaces the group markers with a
    // whole-archive pair around the inputs. The system libraries follow the closing marker, so
    // they are not pulled in whole, and they appear at all because the search path is set.
    const QStringList gnuOptions{"-ereset",
                                 "{linker-args}",
                                 "-v",
                                 "--fatal-warnings",
                                 "--no-warn-mismatch",
                                 "--no-warn-rwx-segments",
                                 "--no-warn-execstack",
                                 "-extra",
                                 "--more",
                                 "--gc-sections",
                                 "-Llib",
                                 "-L/studio/lib",
                                 "-Tapp.ld",
                                 "-Map",
                                 "out/app.map",
                                 "--defsym=A=1",
                                 "--defsym=B=2",
                                 "-ukeep1",
                                 "-ukeep2",
                                 "-o",
                                 "out/app.elf",
                                 "--allow-multiple-definition",
                                 "--emit-relocs",
                                 "--just-symbols=rom.elf",
                                 "--whole-archive",
                                 "obj/main.o",
                                 "--no-whole-archive",
                                 "-lm",
                                 "-lgcc"};
    QTest::newRow("GNU, every option") << "GNU" << everything
                                       << QStringList{"/tc/ld", "-X", "--omagic"} + gnuOptions;
    QTest::newRow("LLVM, every option") << "LLVM" << everything
                                        << QStringList{"/studio/llvm/bin/ld.lld"} + gnuOptions;
    // The own linker takes the common subset only.
    QTest::newRow("own linker, every option")
        << "Varnel" << everything
        << QStringList{"/studio/bin/varnel-ld"} + ownDefaults
               + QStringList{"-ereset",
                             "{linker-args}",
                             "-v",
                             "--fatal-warnings",
                             "-extra",
                             "--more",
                             "-Tapp.ld",
                             "--defsym=A=1",
                             "--defsym=B=2",
                             "-ukeep1",
                             "-ukeep2",
                             "-o",
                             "out/app.elf",
                             "--just-symbols=rom.elf",
                             "obj/main.o"};
    // The general build_treat_warnings_as_errors gives the same --fatal-warnings as the linker's
    // own arm_linker_treat_warnings_as_errors in the full rows, so either property is enough.
    QTest::newRow("standard warnings as errors")
        << "GNU" << QStringList{"build_treat_warnings_as_errors=Yes"}
        << QStringList{"/tc/ld", "-X", "--omagic", "{linker-args}", "--fatal-warnings", "-Tapp.ld", "-o",
                       "out/app.elf", "--start-group", "obj/main.o", "--end-group"};
}

void tst_LinkSteps::arguments()
{
    QFETCH(QString, variant);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    LinkTree tree;
    tree.setAll(tree.app, QStringList{"arm_linker_variant=" + variant} + settings);
    FailingBuilder builder;
    tree.link(builder);
    QCOMPARE(tree.linkCommand(builder), expected);
    // Paths such as out/app.elf and obj/main.o are relative in the command and resolve only if the
    // linker starts in the project directory.
    QCOMPARE(builder.commands.first().workingDirectory, tree.directory.path());
    QVERIFY(builder.log.contains(QStringLiteral("begin Linking 'app.elf' [Debug] 0 P")));
}

// The Varnel row sets the search path, the condition that makes the other two linkers name the
// library. Its false result thus comes from the linker and not from a missing path.
void tst_LinkSteps::systemLibrariesOnlyWithOwnSearchPath_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("searchPathSet");
    QTest::addColumn<bool>("named");
    QTest::newRow("GNU, default search path") << "GNU" << false << false;
    QTest::newRow("GNU, search path set") << "GNU" << true << true;
    QTest::newRow("LLVM, default search path") << "LLVM" << false << false;
    QTest::newRow("LLVM, search path set") << "LLVM" << true << true;
    QTest::newRow("own linker never") << "Varnel" << true << false;
}

void tst_LinkSteps::systemLibrariesOnlyWithOwnSearchPath()
{
    QFETCH(QString, variant);
    QFETCH(bool, searchPathSet);
    QFETCH(bool, named);
    // Kept as stored projects rely on it: the libraries of
    // linker_additional_system_libraries follow only a search path of the
    // project's own.
    LinkTree tree;
    tree.setAll(tree.app, {"arm_linker_variant=" + variant, "linker_additional_system_libraries=m"});
    // In the default rows the property is left untouched rather than set to an empty text.
    if (searchPathSet)
        tree.set(tree.app, QStringLiteral("arm_linker_search_path"), QStringLiteral("lib"));
    FailingBuilder builder;
    tree.link(builder);
    // The item "m" becomes "-lm", so the prefixed form is what has to be looked for.
    QCOMPARE(tree.linkCommand(builder).contains(QStringLiteral("-lm")), named);
}

void tst_LinkSteps::ownLinkerMapAnsweredWithoutMap()
{
    // Kept as peers expect it: the own linker's map file is named even when
    // no map is asked for, and the command then carries no map option.
    LinkTree tree;
    tree.setAll(tree.app, {"arm_linker_variant=Varnel", "link_map_file=None"});
    QString map;
    // The path comes back through the last argument, and the return value says whether there is
    // one. It is derived from the output file: out/app.elf gives out/app.map.
    QVERIFY(tree.system->mapFilePath(tree.app, tree.configuration, tree.path(QStringLiteral("out/app.elf")), map));
    QCOMPARE(map, tree.path(QStringLiteral("out/app.map")));
    FailingBuilder builder;
    tree.link(builder);
    const QStringList command = tree.linkCommand(builder);
    // An empty command would also pass the filter below, so it has to be ruled out first.
    QVERIFY(!command.isEmpty());
    // The filter matches "map" anywhere in an argument, which covers --map-text, --map-file= and
    // --map-standard together.
    QCOMPARE(command.filter(QStringLiteral("map")), QStringList());
}

// A missing options file has to stop the build before the linker runs. The group in which the file
// is looked for still opens, but the group of the link does not.
void tst_LinkSteps::missingOptionsFileOpensNoGroup()
{
    LinkTree tree;
    tree.setAll(tree.app, {"linker_additional_options_from_file=missing.txt"});
    FailingBuilder builder;
    tree.link(builder);
    QVERIFY(tree.system->isBuildFailed());
    QCOMPARE(builder.commands.size(), 0);
    // entries() gives the log lines of one kind without that leading word, so this list proves
    // that the locating group was the only one opened.
    QCOMPARE(builder.entries(QStringLiteral("begin")), QStringList{"Locating Additional Options File [Debug] 0 P"});
    QCOMPARE(builder.entries(QStringLiteral("error")).size(), 1);
}

void tst_LinkSteps::ownLinkerNeedsAScript()
{
    LinkTree tree;
    // The own linker takes the named script whatever link_use_linker_script_file says.
    tree.setAll(tree.app, {"arm_linker_variant=Varnel", "link_use_linker_script_file=No"});
    FailingBuilder found;
    tree.link(found);
    QVERIFY(tree.linkCommand(found).contains(QStringLiteral("-Tapp.ld")));

    // The same tree is used again, so the Varnel variant and link_use_linker_script_file=No still
    // apply. Only the script's name changes, to a file the tree does not have.
    tree.setAll(tree.app, {"link_linker_script_file=missing.ld"});
    FailingBuilder builder;
    tree.link(builder);
    QCOMPARE(builder.commands.size(), 0);
    const qsizetype group = builder.log.indexOf(QStringLiteral("begin Checking Linker Control Files [Debug] 0 P"));
    QVERIFY2(group >= 0, qPrintable(builder.log.join(QLatin1Char('\n'))));
    // Comparing the entire rest of the log shows that the error is reported inside the group, that
    // the group is closed again, and that nothing follows it.
    QCOMPARE(builder.log.mid(group + 1),
             (QStringList{"error linker script must be specified", "end [Debug] P"}));
}

// With link_use_linker_script_file=No a script is generated from memory segments or a memory map
// file. Both sources are emptied here, so the call must end with one error, before any command.
// The stepsAfterTheLink test takes the same route with a FLASH segment and gets obj/app.ld.
void tst_LinkSteps::noGeneratedScriptEndsTheCall()
{
    LinkTree tree;
    // No script named, and nothing to generate one from.
    tree.setAll(tree.app, {"link_use_linker_script_file=No", "linker_section_placements_segments=",
                           "linker_memory_map_file="});
    FailingBuilder builder;
    tree.link(builder);
    QCOMPARE(builder.commands.size(), 0);
    QCOMPARE(builder.entries(QStringLiteral("begin")), QStringList{"Checking Linker Control Files [Debug] 0 P"});
    QCOMPARE(builder.entries(QStringLiteral("error")),
             QStringList{"no linker script, memory map file or memory segments specified"});
}

// The value is read like a C literal: 0x for hexadecimal, a leading 0 for octal, otherwise
// decimal. The whole text must be a number, so "12abc" is not taken as 12. The result is cut to
// its low byte, and a byte of zero means that no fill step runs, the same outcome as for
// unreadable text.
void tst_LinkSteps::gapFill_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fill"); // empty: no gap-fill command
    QTest::newRow("0") << "0" << QString();
    QTest::newRow("255") << "255" << "0xff";
    // 256 is 0x100, whose low byte is 0x00, so no command follows. 257 is 0x101 and leaves 0x01.
    // The test for zero thus comes after the cut to a byte, not before it.
    QTest::newRow("256 counts as 0") << "256" << QString();
    QTest::newRow("257 keeps its low byte") << "257" << "0x01";
    QTest::newRow("hexadecimal") << "0x1" << "0x01";
    QTest::newRow("octal") << "010" << "0x08";
    QTest::newRow("unreadable") << "zz" << QString();
    QTest::newRow("trailing text") << "12abc" << QString();
    QTest::newRow("binary is no notation here") << "0b1" << QString();
    QTest::newRow("empty") << "" << QString();
}

void tst_LinkSteps::gapFill()
{
    QFETCH(QString, value);
    QFETCH(QString, fill);
    LinkTree tree;
    tree.set(tree.app, QStringLiteral("arm_linker_gap_fill"), value);
    FailingBuilder builder;
    tree.link(builder);
    // One command is the link alone; the second is the objcopy run that fills the gaps.
    QCOMPARE(builder.commands.size(), fill.isEmpty() ? 1 : 2);
    if (!fill.isEmpty()) {
        // Input and output are the same file: the fill rewrites the linked executable in place.
        QCOMPARE(builder.commands.last().arguments,
                 (QStringList{"/tc/objcopy", "out/app.elf", "out/app.elf", "--gap-fill", fill}));
        // This step names no output file to the builder, unlike the one that writes a hex, srec or
        // bin file.
        QCOMPARE(builder.commands.last().outputFile, QString());
    }
}

// Turns on every later step at once to pin their order. The generated script and the indirect file
// are deleted first, then come gap fill, patch, strips and memory usage. The conversion to hex
// runs last, so it reads the executable after all changes to it.
void tst_LinkSteps::stepsAfterTheLink()
{
    LinkTree tree;
    // The script is generated from the FLASH segment and linker_keep_indirect_files is not set, so
    // both obj/app.ld and obj/app_files.ind are temporary files that the link has to remove.
    tree.setAll(tree.app, {"link_use_linker_script_file=No", "linker_section_placements_segments=FLASH RX 0x0 0x1000",
                           "linker_use_indirect_files=Yes", "arm_linker_gap_fill=0xff",
                           "linker_patch_build_command=/bin/patch $(TargetPath)", "gcc_strip_symbols=Yes",
                           "linker_strip_debug_information=Yes", "linker_print_memory_usage=Yes",
                           "linker_output_format=hex", "arm_linker_additional_output_file_gap_fill=0x1ff"});
    FailingBuilder builder;
    tree.link(builder);
    // Finds the linker's own entry, since the entries before it are of no interest here. If there
    // is none, link ends at the log's size, the list after it is empty and the first comparison
    // fails.
    qsizetype link = 0;
    while (link < builder.log.size() && !builder.log.at(link).startsWith(QLatin1String("run /tc/ld ")))
        ++link;
    const QStringList after = builder.log.mid(link + 1);
    const QString directory = tree.directory.path();
    const QStringList expected{
        "delete " + directory + "/obj/app.ld",
        "delete " + directory + "/obj/app_files.ind",
        "run /tc/objcopy out/app.elf out/app.elf --gap-fill 0xff",
    };
    QCOMPARE(after.mid(0, 3), expected);
    // The link patch, then the strips, the memory usage and the hex file.
    QVERIFY2(after.at(3).contains(QLatin1String("/bin/patch")), qPrintable(after.join(QLatin1Char('\n'))));
    // The strip is searched for instead of being read at a fixed index, so the test does not
    // depend on how many entries the patch step logs. Later positions are counted from it.
    const qsizetype strip = after.indexOf(QStringLiteral("run /tc/strip out/app.elf"));
    QVERIFY2(strip > 3, qPrintable(after.join(QLatin1Char('\n'))));
    // The two strip settings do not merge: gcc_strip_symbols gives the plain run and
    // linker_strip_debug_information a second one with -S, in that order.
    QCOMPARE(after.at(strip + 1), QStringLiteral("run /tc/strip -S out/app.elf -o out/app.elf"));
    QVERIFY(after.at(strip + 2).startsWith(QLatin1String("run /studio/bin/elfdwarfdump out/app.elf -memory-usage")));
    // 0x1ff arrives uncut, whereas arm_linker_gap_fill would have been reduced to 0xff. The two
    // fill properties follow different rules.
    QCOMPARE(after.at(strip + 3), QStringLiteral("run /tc/objcopy out/app.elf out/app.hex -Oihex --gap-fill 0x1ff"));
    // The single closing entry comes after everything else, so all these steps run inside the
    // link's group.
    QCOMPARE(after.mid(strip + 4), QStringList{"end [Debug] P"});
}

// The format is used directly as the file suffix, while the objcopy name can differ: bin becomes
// -Obinary and hex becomes -Oihex. An empty fill leaves the option out, but a fill of 0 or
// unreadable text gives 0x00, where arm_linker_gap_fill would run no step at all.
void tst_LinkSteps::additionalOutputFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<QStringList>("expected"); // "@" is the project directory

    QTest::newRow("hex") << "hex" << QString() << false
                         << QStringList{"/tc/objcopy", "out/app.elf", "out/app.hex", "-Oihex"};
    QTest::newRow("srec") << "srec" << QString() << false
                          << QStringList{"/tc/objcopy", "out/app.elf", "out/app.srec", "-Osrec"};
    QTest::newRow("bin with fill 0") << "bin" << "0" << false
                                     << QStringList{"/tc/objcopy", "out/app.elf", "out/app.bin", "-Obinary",
                                                    "--gap-fill", "0x00"};
    // 4096 is 0x1000 and is passed on in full; cut to its low byte it would be 0x00.
    QTest::newRow("fill kept whole") << "bin" << "4096" << false
                                     << QStringList{"/tc/objcopy", "out/app.elf", "out/app.bin", "-Obinary",
                                                    "--gap-fill", "0x1000"};
    QTest::newRow("unreadable fill") << "bin" << "0xg" << false
                                     << QStringList{"/tc/objcopy", "out/app.elf", "out/app.bin", "-Obinary",
                                                    "--gap-fill", "0x00"};
    QTest::newRow("absolute paths") << "hex" << QString() << true
                                    << QStringList{"/tc/objcopy", "@/out/app.elf", "@/out/app.hex", "-Oihex"};
}

// Calls toolBuildSteps itself so that the row can choose the form of the object file's path,
// relative or absolute. The full path of the output is passed separately and is the same in both
// cases.
void tst_LinkSteps::additionalOutputFile()
{
    QFETCH(QString, format);
    QFETCH(QString, fill);
    QFETCH(bool, absolute);
    QFETCH(QStringList, expected);
    LinkTree tree;
    tree.setAll(tree.app, {"linker_output_format=" + format, "arm_linker_additional_output_file_gap_fill=" + fill,
                           absolute ? QStringLiteral("arm_supply_absolute_file_path=Yes")
                                    : QStringLiteral("arm_supply_absolute_file_path=No")});
    FailingBuilder builder;
    const QString objectFile = absolute ? tree.path(QStringLiteral("out/app.elf")) : QStringLiteral("out/app.elf");
    // The builder is tied to the system and the build state is reset by hand before the direct
    // call.
    builder.system = tree.system.get();
    tree.system->resetBuildState();
    tree.system->toolBuildSteps(tree.app, tree.configuration, OutputKind::LinkExecutable, objectFile,
                                tree.path(QStringLiteral("out/app.elf")), {QStringLiteral("obj/main.o")}, &builder, 0,
                                false, false);
    // The project directory is known only once the tree exists, so the table writes "@" and the
    // real path is filled in here. Rows without "@" are unchanged.
    expected.replaceInStrings(QStringLiteral("@"), tree.directory.path());
    QCOMPARE(builder.commands.last().arguments, expected);
    // The builder is told the full path even when the command itself uses relative ones.
    QCOMPARE(builder.commands.last().outputFile, tree.path(QStringLiteral("out/app.") + format));
}

// Gap fill, strip and hex output are all requested, so the single recorded command shows that a
// failing link stops each of them.
void tst_LinkSteps::failedLinkDeletesNothing()
{
    LinkTree tree;
    tree.setAll(tree.app, {"linker_use_indirect_files=Yes", "arm_linker_gap_fill=255", "gcc_strip_symbols=Yes",
                           "linker_output_format=hex"});
    FailingBuilder builder;
    builder.failingPrograms = {QStringLiteral("/tc/ld")};
    tree.link(builder);
    QCOMPARE(builder.commands.size(), 1);
    QCOMPARE(builder.entries(QStringLiteral("delete")), QStringList());
    // The link's group stays open in the log after the failure. This differs from a missing linker
    // script, where the group is closed after the error.
    QCOMPARE(builder.entries(QStringLiteral("end")), QStringList());
    // linker_keep_indirect_files is not set, so a successful link would have removed this file.
    // After a failure it stays on disk, and with it the exact list of inputs.
    QVERIFY(QFileInfo::exists(tree.path(QStringLiteral("obj/app_files.ind"))));
}

// Expected lists start with the platform's definitions, followed by the chosen printf and scanf
// variants and, for C++, by __dso_handle. The variant's name is put together from the settings:
// level int gives __vfprintf_int_nwp here, and wide characters append _wchar.
void tst_LinkSteps::symbolDefinitions_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected");

    // Shared starting point for all rows. link_dso_handle_value=0 is present throughout but has an
    // effect only in a C++ project, so the C rows also show that it is ignored there.
    const QStringList io{"linker_printf_fp_enabled=No", "linker_printf_fmt_level=int",
                         "linker_printf_width_precision_supported=No", "linker_printf_wchar_enabled=No",
                         "linker_scanf_fp_enabled=No", "linker_scanf_fmt_level=long",
                         "linker_scanf_character_group_matching_enabled=No", "link_dso_handle_value=0"};
    const QStringList selected{"__vfprintf=__vfprintf_int_nwp", "__vfscanf=__vfscanf_long"};
    QTest::newRow("platform's first, then the I/O variants")
        << io + QStringList{"link_supply_library_linker_symbols=Yes", "link_include_standard_libraries=Yes"}
        << QStringList{"__STACKSIZE__=1024"} + selected;
    QTest::newRow("C++ adds __dso_handle")
        << io + QStringList{"link_supply_library_linker_symbols=Yes", "link_include_standard_libraries=Yes",
                            "is_cpp_project=Yes"}
        << QStringList{"__STACKSIZE__=1024"} + selected + QStringList{"__dso_handle=0"};
    // The list already holds link_dso_handle_value=0, so this case relies on the later, empty
    // entry replacing it. Keep the row's own settings after the shared ones.
    QTest::newRow("C++ without a handle value")
        << io + QStringList{"link_supply_library_linker_symbols=Yes", "link_include_standard_libraries=Yes",
                            "is_cpp_project=Yes", "link_dso_handle_value="}
        << QStringList{"__STACKSIZE__=1024"} + selected;
    QTest::newRow("printf with wide characters")
        << io + QStringList{"link_supply_library_linker_symbols=Yes", "link_include_standard_libraries=Yes",
                            "linker_printf_wchar_enabled=Yes"}
        << QStringList{"__STACKSIZE__=1024", "__vfprintf=__vfprintf_int_nwp_wchar", "__vfscanf=__vfscanf_long"};
    QTest::newRow("no standard libraries: the platform's only")
        << io + QStringList{"link_supply_library_linker_symbols=Yes", "link_include_standard_libraries=No"}
        << QStringList{"__STACKSIZE__=1024"};
    // With use_external_gcc=Yes the variants are left out although the standard libraries are on,
    // because that property alone is enough to drop them.
    QTest::newRow("external GCC: the platform's only")
        << io + QStringList{"link_supply_library_linker_symbols=Yes", "link_include_standard_libraries=Yes",
                            "use_external_gcc=Yes"}
        << QStringList{"__STACKSIZE__=1024"};
    // link_supply_library_linker_symbols=No overrides the rest: even the platform's __STACKSIZE__
    // is missing.
    QTest::newRow("not supplied: none") << io + QStringList{"link_supply_library_linker_symbols=No",
                                                            "link_include_standard_libraries=Yes"}
                                        << QStringList();
}

// Asks for the definitions directly, with no builder or link. How they reach the command is
// covered by platformDefinitionsOnTheCommandLine.
void tst_LinkSteps::symbolDefinitions()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    LinkTree tree;
    tree.setAll(tree.app, settings);
    // Stands in for the platform's answer; the tool chain has to put it ahead of its own entries.
    tree.system->recorder.symbolDefinitions = {QStringLiteral("__STACKSIZE__=1024")};
    QCOMPARE(tree.system->linkerSymbolDefinitions(tree.app, tree.configuration), expected);
}

void tst_LinkSteps::platformDefinitionsOnTheCommandLine()
{
    LinkTree tree;
    tree.setAll(tree.app, {"link_symbol_definitions=USER=1", "link_supply_library_linker_symbols=Yes"});
    tree.system->recorder.symbolDefinitions = {QStringLiteral("__HEAPSIZE__=0")};
    FailingBuilder builder;
    tree.link(builder);
    // The user's first, then the platform's.
    QCOMPARE(tree.linkCommand(builder).filter(QStringLiteral("--defsym=")),
             (QStringList{"--defsym=USER=1", "--defsym=__HEAPSIZE__=0"}));

    // Not supplied: the platform is not asked, only the user's remain.
    LinkTree without;
    without.setAll(without.app, {"link_symbol_definitions=USER=1", "link_supply_library_linker_symbols=No"});
    // The platform would give the same answer as in the first half, so the missing option can come
    // only from the switch.
    without.system->recorder.symbolDefinitions = {QStringLiteral("__HEAPSIZE__=0")};
    FailingBuilder plain;
    without.link(plain);
    QCOMPARE(without.linkCommand(plain).filter(QStringLiteral("--defsym=")), QStringList{"--defsym=USER=1"});
    QVERIFY(!without.system->recorder.calls.contains(QStringLiteral("linkerSymbolDefinitions")));
}

void tst_LinkSteps::groupLibraryRewrittenByThePlatformIsLinked()
{
    // The planner adds the project's additional linker inputs to the link;
    // the platform's rewriting of them must reach the command.
    LinkTree tree;
    // Both libraries exist as empty files, so a file missing from disk cannot be the reason why
    // one of them is absent from the command.
    for (const char *name : {"lib/old.a", "lib/new.a"}) {
        QDir().mkpath(tree.path(QStringLiteral("lib")));
        QFile file(tree.path(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    tree.setAll(tree.app, {"linker_additional_files=lib/old.a", "build_output_file_name=out/app.elf"});
    tree.system->recorder.groupLibraryRewrites.insert(QStringLiteral("lib/old.a"), QStringLiteral("lib/new.a"));
    FailingBuilder builder;
    builder.system = tree.system.get();
    RecordingIdler idler;
    // Goes through buildSteps and not link(), because link() is handed its inputs and would bypass
    // the step that collects linker_additional_files.
    tree.system->buildSteps(tree.app, tree.configuration, &builder, &idler, BuildFlag::Quiet | BuildFlag::NoRecurse);
    const QStringList command = tree.linkCommand(builder);
    QVERIFY2(command.contains(QStringLiteral("lib/new.a")), qPrintable(builder.log.join(QLatin1Char('\n'))));
    // The new library must replace the old one; linking both would be wrong as well.
    QVERIFY(!command.contains(QStringLiteral("lib/old.a")));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_LinkSteps)
#include "tst_linksteps.moc"
