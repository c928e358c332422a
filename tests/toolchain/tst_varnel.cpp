// The own ("Varnel") linker's arguments: memory regions, section handling,
// fill, map and log files; and where a tool-chain link says its map and log
// files are, per linker.

#include "linkfixture.h"

#include "project/projectelement.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

// Each test builds its own LinkTree, sets properties on its app project and asks the project
// system: varnelLinkerArguments for the command line, mapFilePath and linkerLogFile for the places
// of the files. The argument rows compare complete lists, so order counts as much as content.
class tst_Varnel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arguments_data();
    void arguments();
    void regionOfMoreThanEightDigits();
    void mapAndLogFile_data();
    void mapAndLogFile();
};

void tst_Varnel::arguments_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("objectFile");
    QTest::addColumn<QStringList>("expected");

    // What is passed with nothing set. The map file takes the object file's directory and base
    // name: "Debug/app.elf" gives "Debug/app.map".
    const QStringList defaults{"--full-section-headers", "--merge-sections", "--merge-strings", "--map-text",
                               "--map-file=Debug/app.map", "--map-standard"};
    QTest::newRow("defaults") << QStringList() << "Debug/app.elf" << defaults;
    // A placement reads name, access, start, size. The access does not reach the argument, and the
    // numbers are padded to eight digits. Start and size are equal here, so only the next row
    // shows which comes first.
    QTest::newRow("one region")
        << QStringList{"linker_section_placements_segments=RAM RW 0x1000 0x1000"} << "Debug/app.elf"
        << QStringList{"--add-region:RAM=0x00001000@0x00001000"} + defaults;
    // The argument turns the two numbers round to size@start: "FLASH RX 0x0 0x8000" becomes
    // "FLASH=0x00008000@0x00000000".
    QTest::newRow("regions in list order")
        << QStringList{"linker_section_placements_segments=FLASH RX 0x0 0x8000;RAM RW 0x20000000 0x5000"}
        << "Debug/app.elf"
        << QStringList{"--add-region:FLASH=0x00008000@0x00000000", "--add-region:RAM=0x00005000@0x20000000"}
               + defaults;
    // The switch drops the region arguments even though a region is defined; the rest stays as in
    // the defaults.
    QTest::newRow("segments not supplied")
        << QStringList{"linker_section_placements_segments=RAM RW 0x1000 0x1000", "linker_supply_memory_segments=No"}
        << "Debug/app.elf" << defaults;
    QTest::newRow("fill 255") << QStringList{"arm_linker_additional_output_file_gap_fill=255"} << "Debug/app.elf"
                              << QStringList{"--full-section-headers", "--merge-sections", "--merge-strings",
                                             "--program-segment-fill=0xff", "--map-text", "--map-file=Debug/app.map",
                                             "--map-standard"};
    // Zero is a value like any other and differs from an unset property, for which the defaults
    // hold no fill argument at all. It is written with two digits, as 0x00.
    QTest::newRow("fill 0 is passed") << QStringList{"arm_linker_additional_output_file_gap_fill=0"}
                                      << "Debug/app.elf"
                                      << QStringList{"--full-section-headers", "--merge-sections", "--merge-strings",
                                                     "--program-segment-fill=0x00", "--map-text",
                                                     "--map-file=Debug/app.map", "--map-standard"};
    // Two digits are a minimum width and not a mask: 0x1ff keeps its third digit. The row also
    // shows that hexadecimal input is accepted.
    QTest::newRow("fill not cut to a byte") << QStringList{"arm_linker_additional_output_file_gap_fill=0x1ff"}
                                            << "Debug/app.elf"
                                            << QStringList{"--full-section-headers", "--merge-sections",
                                                           "--merge-strings", "--program-segment-fill=0x1ff",
                                                           "--map-text", "--map-file=Debug/app.map", "--map-standard"};
    // Text that is not a number as a whole counts as 0. Its leading "12" is not used, and the
    // argument is still passed.
    QTest::newRow("unreadable fill") << QStringList{"arm_linker_additional_output_file_gap_fill=12abc"}
                                     << "Debug/app.elf"
                                     << QStringList{"--full-section-headers", "--merge-sections", "--merge-strings",
                                                    "--program-segment-fill=0x00", "--map-text",
                                                    "--map-file=Debug/app.map", "--map-standard"};
    // Fixes the order of all options together. The HTML format changes both the switch and the
    // file's ending, to ".htm", and the log takes two separate arguments, the switch and then its
    // path.
    QTest::newRow("every option")
        << QStringList{"link_dedupe_code=Yes", "link_dedupe_data=Yes",   "link_inline=Yes",
                       "link_merge_sections=No", "link_merge_strings=No", "link_pad_rw=Yes",
                       "link_pad_zi=Yes",        "link_align_ro=4",       "link_align_zi=16",
                       "link_map_file=Detailed", "link_map_file_format=HTML", "linker_log_file=Yes"}
        << "Debug/app.elf"
        << QStringList{"--full-section-headers", "--dedupe-code", "--dedupe-data", "--inline",
                       "--no-merge-sections", "--no-merge-strings", "--pad-rw", "--pad-zi", "--min-align-ro=4",
                       "--min-align-zi=16", "--map-html", "--map-file=Debug/app.htm", "--map-detailed",
                       "--log-file", "Debug/app.log"};
    // None removes the format, file and detail arguments together.
    QTest::newRow("no map") << QStringList{"link_map_file=None"} << "Debug/app.elf"
                            << QStringList{"--full-section-headers", "--merge-sections", "--merge-strings"};
    QTest::newRow("compact and full") << QStringList{"link_map_file=Compact"} << "Debug/app.elf"
                                      << QStringList{"--full-section-headers", "--merge-sections", "--merge-strings",
                                                     "--map-text", "--map-file=Debug/app.map", "--map-compact"};
    // Only the last suffix is replaced, so "app.x.elf" keeps its "app.x", and a name without a
    // directory gets "./" in front.
    QTest::newRow("a bare file name") << QStringList{"link_map_file=Full"} << "app.x.elf"
                                      << QStringList{"--full-section-headers", "--merge-sections", "--merge-strings",
                                                     "--map-text", "--map-file=./app.x.map", "--map-full"};
}

void tst_Varnel::arguments()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, objectFile);
    QFETCH(QStringList, expected);
    LinkTree tree;
    tree.setAll(tree.app, settings);
    // The entry already in the list must still be first afterwards: the arguments are appended,
    // and the caller's own are neither cleared nor moved.
    QStringList arguments{QStringLiteral("before")};
    tree.system->varnelLinkerArguments(tree.app, tree.configuration, objectFile, arguments);
    QCOMPARE(arguments, QStringList{"before"} + expected);
}

// The region comes from a memory map file here, not from the placements property, so the file has
// to exist on disk before the arguments are asked for.
void tst_Varnel::regionOfMoreThanEightDigits()
{
    LinkTree tree;
    QFile map(tree.path(QStringLiteral("map.xml")));
    QVERIFY(map.open(QIODevice::WriteOnly));
    map.write("<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"Board\">\n"
              "  <MemorySegment name=\"HIGH\" start=\"0x100000000\" size=\"0x1000\" access=\"ReadWrite\"/>\n"
              "</Root>\n");
    // Closing flushes the buffered text; without it the reader could find an empty or partial
    // file.
    map.close();
    tree.set(tree.app, QStringLiteral("linker_memory_map_file"), tree.path(QStringLiteral("map.xml")));
    // Starts empty so that first() below is the region argument, which precedes the section
    // options.
    QStringList arguments;
    tree.system->varnelLinkerArguments(tree.app, tree.configuration, QStringLiteral("app.elf"), arguments);
    // The memory map keeps segment sizes to 32 bits; a start above 4 GiB
    // shows that a number of more than eight digits is written in full.
    QCOMPARE(arguments.first(), QStringLiteral("--add-region:HIGH=0x00001000@0x100000000"));
}

void tst_Varnel::mapAndLogFile_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("map"); // empty: no map file; "@" the project directory
    QTest::addColumn<QString>("log");

    // The rows set the linker variant explicitly, since the answer depends on it: with
    // link_map_file=None the own linker still names a map file, while GNU and LLVM with
    // linker_map_file=No name none.
    QTest::newRow("own linker, text map") << QStringList{"arm_linker_variant=Varnel"} << "@/out/app.map" << QString();
    QTest::newRow("own linker, no map asked: still answered")
        << QStringList{"arm_linker_variant=Varnel", "link_map_file=None", "link_map_file_format=HTML"}
        << "@/out/app.htm" << QString();
    QTest::newRow("own linker with a log")
        << QStringList{"arm_linker_variant=Varnel", "linker_log_file=Yes"} << "@/out/app.map" << "@/out/app.log";
    QTest::newRow("GNU, standard map") << QStringList{"arm_linker_variant=GNU", "linker_map_file=Yes"}
                                       << "@/out/app.map" << QString();
    // An absolute name is taken as it stands, with its own ending, and not placed beside the
    // output file.
    QTest::newRow("GNU, map named") << QStringList{"arm_linker_variant=GNU", "linker_map_file=Yes",
                                                   "linker_map_file_name=/maps/app.txt"}
                                    << "/maps/app.txt" << QString();
    QTest::newRow("GNU, no map and never a log")
        << QStringList{"arm_linker_variant=GNU", "linker_map_file=No", "linker_log_file=Yes"} << QString()
        << QString();
    QTest::newRow("LLVM never a log")
        << QStringList{"arm_linker_variant=LLVM", "linker_map_file=No", "linker_log_file=Yes"} << QString()
        << QString();
}

void tst_Varnel::mapAndLogFile()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, map);
    QFETCH(QString, log);
    LinkTree tree;
    // linkerLogFile is given no object file, so the output name has to come from the project; it
    // matches the path handed to mapFilePath.
    tree.setAll(tree.app, settings + QStringList{"build_output_file_name=out/app.elf"});
    // The project directory is known only once the tree exists, so the rows write "@" for it.
    // Empty and absolute paths hold no "@" and pass through as they are.
    map.replace(QLatin1Char('@'), tree.directory.path());
    log.replace(QLatin1Char('@'), tree.directory.path());
    // A marker that no real path equals, to show whether the call wrote to its output parameter.
    QString mapPath = QStringLiteral("unchanged");
    QCOMPARE(tree.system->mapFilePath(tree.app, tree.configuration, tree.path(QStringLiteral("out/app.elf")), mapPath),
             !map.isEmpty());
    // Without a map file only the false return is checked; what mapPath then holds is left open.
    // The log check below is stricter and wants its output untouched.
    if (!map.isEmpty())
        QCOMPARE(mapPath, map);
    QString logPath = QStringLiteral("unchanged");
    QCOMPARE(tree.system->linkerLogFile(tree.app, tree.configuration, logPath), !log.isEmpty());
    QCOMPARE(logPath, log.isEmpty() ? QStringLiteral("unchanged") : log);
}

// Creates a core application without any GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_Varnel)
#include "tst_varnel.moc"
