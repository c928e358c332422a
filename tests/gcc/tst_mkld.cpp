// The linker-script generator: its command line, the scripts it writes for
// segment lists and memory-map files, its errors, and scripts that the GNU
// and LLVM linkers accept for a small ARM program.

#include "projectsystems/gcc/mkld/linkerscriptgenerator.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The address checks in links() are worked out from these numbers: FLASH ends at 0x08000000 +
// 0x8000 = 0x08008000 and RAM at 0x20000000 + 0x5000 = 0x20005000. The expected texts in
// optionsInScript_data() rely on the two names. Change the string and those places have to follow.
const QString twoSegments = QStringLiteral("FLASH RX 0x08000000 0x8000;RAM RW 0x20000000 0x5000");

// A file that cannot be opened gives the same empty result as an empty file, so a caller that
// looks for a text in it fails its check instead of needing one of its own for the open.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "$DIR" in each argument becomes the directory.
QStringList inDirectory(const QStringList &arguments, const QString &directory)
{
    QStringList result;
    // The argument is copied first because replace() changes the string it is called on, and the
    // list is const.
    for (const QString &argument : arguments)
        result.append(QString(argument).replace(QLatin1String("$DIR"), directory));
    return result;
}

// The result of one finished command, with standard output and standard error in a single buffer.
struct ToolRun
{
    // Stays at -1 when the command did not start, ran out of time or crashed, so a check for
    // status 0 covers those cases too.
    int status = -1;
    QByteArray output;
};

ToolRun run(const QString &program, const QStringList &arguments, const QString &directory = QString())
{
    QProcess process;
    // Linkers and compilers report on standard error. Merging the channels puts their messages
    // into the output that the checks print when a run goes wrong.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The tools are given bare names such as startup.o and app.ld, which resolve against this
    // directory.
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    // waitForFinished() is false after 60 seconds and also when the program could not be started.
    // The exit status is tested as well because a crashed process has finished too, but has no
    // meaningful exit code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAll()};
}

// Section name -> (VMA, LMA), from objdump -h.
QHash<QString, std::pair<quint64, quint64>> sectionAddresses(const QByteArray &objdumpOutput)
{
    // The captures are name, size, VMA and LMA. A row "  0 .vectors 00000040 08000000 08000000
    // 00010000" gives .vectors, 0x40 and twice 0x08000000. The flag lines between the rows do not
    // start with a number and so do not match.
    static const QRegularExpression row(
        QStringLiteral("^\\s*\\d+\\s+(\\S+)\\s+([0-9a-f]+)\\s+([0-9a-f]+)\\s+([0-9a-f]+)\\s"));
    QHash<QString, std::pair<quint64, quint64>> sections;
    for (const QString &line : QString::fromUtf8(objdumpOutput).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        // Sections of size 0 are left out. Looking one up later with value() yields the addresses
        // 0 and 0, which lie in neither the FLASH nor the RAM range of links(), so a section that
        // came out empty fails there.
        if (match.hasMatch() && match.captured(2).toULongLong(nullptr, 16) != 0)
            sections.insert(match.captured(1),
                            {match.captured(3).toULongLong(nullptr, 16), match.captured(4).toULongLong(nullptr, 16)});
    }
    return sections;
}

} // namespace

// Qt Test runs the private slots, and a slot named like another plus _data supplies the rows for
// it. Most tests call runMkld() inside this process and look at its status, message and script
// file; program() starts the built executable, and links() passes the script on to real linkers.
class tst_Mkld : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLine_data();
    void commandLine();
    void program_data();
    void program();
    void segmentScript();
    void memoryMapScript();
    void optionsInScript_data();
    void optionsInScript();
    void links_data();
    void links();
};

// Status 2 stands for a command line that cannot be understood, and its message goes on with the
// usage text; status 1 is for arguments that were understood but refused. An empty message column
// means that the run must say nothing, any other text has to occur somewhere in the output.
void tst_Mkld::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // Kept with the placeholder, since the rows are built before commandLine() creates the
    // temporary directory of each run.
    const QString script = QStringLiteral("$DIR/app.ld");
    QTest::newRow("segments") << QStringList{"-target", "arm", "-memory-map-segments", twoSegments, script} << 0
                              << QString();
    // The script path is recognised wherever it stands among the options, not just at the end.
    QTest::newRow("script first, options after")
        << QStringList{script, "-check-segment-overflow", "-memory-map-segments", twoSegments, "-target", "macos"}
        << 0 << QString();
    // The definition of b uses a, so a symbol value may be an expression over an earlier symbol.
    QTest::newRow("every option")
        << QStringList{"-target",          "macos",   "-memory-map-segments",    twoSegments,
                       "-check-segment-overflow", "-check-section-overflow", "-symbols", "a=1;b=a+4",
                       "-memory-map-macros", "X=1", "-default-fill-pattern", "0xff",
                       script}
        << 0 << QString();
    QTest::newRow("unknown option") << QStringList{"-memory-map-segments", twoSegments, "-bogus", script} << 2
                                    << "mkld: unknown option '-bogus'\nusage: mkld";
    // The option is the last argument, so there is nothing left to take as its value.
    QTest::newRow("missing value") << QStringList{script, "-memory-map-segments", twoSegments, "-symbols"} << 2
                                   << "mkld: option '-symbols' needs a value\nusage: mkld";
    QTest::newRow("no script") << QStringList{"-memory-map-segments", twoSegments} << 2
                               << "mkld: no script file given\nusage";
    QTest::newRow("two scripts") << QStringList{"-memory-map-segments", twoSegments, script, "$DIR/b.ld"} << 2
                                 << "more than one script file";
    QTest::newRow("no read-only segment")
        << QStringList{"-memory-map-segments", "RAM RW 0x20000000 0x5000", script} << 1
        << "mkld: no read-only memory segment to place code in\n";
    // R and RX both count as read-only here, so two segments are present and still none can hold
    // data.
    QTest::newRow("no read-write segment")
        << QStringList{"-memory-map-segments", "FLASH R 0x0 0x8000;ROM RX 0x10000 0x100", script} << 1
        << "mkld: no read-write memory segment to place data in\n";
    // A segment of size 0 is no candidate: FLASH has the right access, yet the run reports that no
    // read-only segment exists.
    QTest::newRow("only empty segments") << QStringList{"-memory-map-segments", "FLASH RX 0x0 0;RAM RW 0x100 0", script}
                                         << 1 << "no read-only memory segment";
    QTest::newRow("missing memory map")
        << QStringList{"-memory-map-file", "$DIR/none.xml", script} << 1
        << "mkld: cannot read memory map file '$DIR/none.xml'\n";
    QTest::newRow("memory map is a directory") << QStringList{"-memory-map-file", "$DIR", script} << 1
                                               << "cannot read memory map file";
    QTest::newRow("neither segments nor map") << QStringList{"-target", "arm", script} << 1
                                              << "no memory segments and no memory map file given";
    // The segments alone would do for a script, but the run is refused rather than leaving the
    // placement file out silently.
    QTest::newRow("section placement file")
        << QStringList{"-memory-map-segments", twoSegments, "-section-placement-file", "$DIR/placement.xml", script}
        << 1 << "mkld: section placement files are not read yet, cannot use '$DIR/placement.xml'\n";
    QTest::newRow("segment of three words") << QStringList{"-memory-map-segments", "FLASH RX 0x0;RAM RW 0x100 0x10", script}
                                            << 1 << "memory segment 'FLASH RX 0x0' is not of the form";
    QTest::newRow("segment with a bad number")
        << QStringList{"-memory-map-segments", "FLASH RX 0x0 12k;RAM RW 0x100 0x10", script} << 1
        << "is not of the form NAME ACCESS START SIZE";
    // The name is written into the MEMORY block as it stands, where a closing brace would end the
    // block early.
    QTest::newRow("segment name that is no identifier")
        << QStringList{"-memory-map-segments", "FL}ASH RX 0x0 0x10;RAM RW 0x100 0x10", script} << 1
        << "memory segment name 'FL}ASH' is not a plain identifier";
    // The access differs, but the name alone decides: a region name can stand for one region only.
    QTest::newRow("segment given twice")
        << QStringList{"-memory-map-segments", "RAM RX 0x0 0x10;RAM RW 0x100 0x10", script} << 1
        << "memory segment 'RAM' is given twice";
    // Only 0x100 bytes remain above this start address in 64 bits, so a size of 0x1000 would wrap
    // around to 0xf00.
    QTest::newRow("segment beyond the address space")
        << QStringList{"-memory-map-segments", "FLASH RX 0xffffffffffffff00 0x1000;RAM RW 0x100 0x10", script} << 1
        << "ends beyond the address space";
    // 0x100000000 is 2 to the power of 32, one more than the largest size that fits.
    QTest::newRow("segment above 32 bits of size")
        << QStringList{"-memory-map-segments", "FLASH RX 0x0 0x100000000;RAM RW 0x100 0x10", script} << 1
        << "larger than 32 bits";
    QTest::newRow("symbol without value") << QStringList{"-memory-map-segments", twoSegments, "-symbols", "a", script}
                                          << 1 << "symbol definition 'a' is not of the form NAME=VALUE";
    QTest::newRow("symbol that ends the script")
        << QStringList{"-memory-map-segments", twoSegments, "-symbols", "a=1} SECTIONS {", script} << 1
        << "symbol definition 'a=1} SECTIONS {'";
    // An opened comment would swallow the script text that follows the value.
    QTest::newRow("symbol value opening a comment")
        << QStringList{"-memory-map-segments", twoSegments, "-symbols", "a=1 /* x", script} << 1
        << "is not of the form NAME=VALUE";
    QTest::newRow("fill that is no number")
        << QStringList{"-memory-map-segments", twoSegments, "-default-fill-pattern", "0xZZ", script} << 1
        << "fill pattern '0xZZ' is not a number";
    // The directory exists, so it cannot be opened as a file for writing. No app.ld appears in it
    // either, which is what commandLine() expects of a failed run.
    QTest::newRow("script path is a directory") << QStringList{"-memory-map-segments", twoSegments, "$DIR"} << 1
                                                << "mkld: cannot write '$DIR'";
}

// Each row runs in a fresh directory, so a script left by one row cannot be mistaken for the
// result of another.
void tst_Mkld::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.path();

    QString written;
    QCOMPARE(runMkld(inDirectory(arguments, path), written), status);
    // The message may name a path as well, and the real directory is known only now.
    message.replace(QLatin1String("$DIR"), path);
    if (message.isEmpty())
        QVERIFY2(written.isEmpty(), qPrintable(written));
    else
        QVERIFY2(written.contains(message), qPrintable(written));
    // A script is written only by a run that succeeds.
    QCOMPARE(QFile::exists(path + QStringLiteral("/app.ld")), status == 0);
}

// These rows cover one run for each exit status; the single errors are left to commandLine_data().
// The expected text is only the beginning of what the program prints, because the usage text
// continues after it.
void tst_Mkld::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("standardError");

    QTest::newRow("written") << QStringList{"-memory-map-segments", twoSegments, "$DIR/app.ld"} << 0 << QByteArray();
    QTest::newRow("usage") << QStringList{"-memory-map-segments"} << 2
                           << QByteArray("mkld: option '-memory-map-segments' needs a value\nusage: mkld [-target NAME]");
    QTest::newRow("refused") << QStringList{"-memory-map-segments", "RAM RW 0x0 0x10", "$DIR/app.ld"} << 1
                             << QByteArray("mkld: no read-only memory segment to place code in\n");
}

// The program itself: exit status and standard error.
void tst_Mkld::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, standardError);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());

    QProcess process;
    process.start(QStringLiteral(MKLD_PATH), inDirectory(arguments, directory.path()));
    QVERIFY(process.waitForFinished(30000));
    // Checked before the exit code, which means nothing if the process crashed.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    const QByteArray error = process.readAllStandardError();
    // The empty case needs its own test: any text starts with an empty one, so startsWith() alone
    // would accept whatever a successful run printed.
    QVERIFY2(standardError.isEmpty() ? error.isEmpty() : error.startsWith(standardError), error.constData());
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

// Compares the MEMORY block as a whole and then the order of the section parts. The block shows
// how input is normalised: R becomes rx, RW becomes rwx, and the decimal size 16 is written as
// 0x00000010.
void tst_Mkld::segmentScript()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString script = directory.filePath(QStringLiteral("app.ld"));
    QString message;
    // The first read-only and the first read-write segment take the
    // sections; later ones are only regions.
    QCOMPARE(runMkld({"-target", "arm", "-memory-map-segments",
                      "BOOT R 0x0 0x100;FLASH RX 0x08000000 0x8000;RAM RW 0x20000000 0x5000;SRAM2 RWX 0x30000000 16",
                      script},
                     message),
             0);
    const QByteArray text = readAll(script);
    QVERIFY2(text.contains("MEMORY\n{\n"
                           "  BOOT (rx) : ORIGIN = 0x00000000, LENGTH = 0x00000100\n"
                           "  FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 0x00008000\n"
                           "  RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 0x00005000\n"
                           "  SRAM2 (rwx) : ORIGIN = 0x30000000, LENGTH = 0x00000010\n"
                           "}\n"),
             text.constData());
    // BOOT is the first read-only segment, so it receives the vectors and the load image of .data,
    // although FLASH is larger. The load address symbol has to come after .data, and the stack end
    // is the last statement before the closing brace.
    const char *inOrder[] = {
        "  .vectors :\n  {\n    KEEP(*(.vectors .vectors.*))\n  } > BOOT\n",
        "  .text :\n",
        "  .rodata :\n",
        "  .ARM.extab :\n",
        "  .ARM.exidx :\n",
        "  .data : ALIGN(4)\n  {\n    __data_start__ = .;\n",
        "    __data_end__ = .;\n  } > RAM AT > BOOT\n",
        "  __data_load_start__ = LOADADDR(.data);\n",
        "  .bss (NOLOAD) : ALIGN(4)\n  {\n    __bss_start__ = .;\n",
        "    __bss_end__ = .;\n  } > RAM\n",
        "  __stack_end__ = ORIGIN(RAM) + LENGTH(RAM);\n}\n",
    };
    // Each search starts one character after the start of the previous match. A piece that exists
    // but stands too early is therefore not found, indexOf() returns -1, and the check fails with
    // that piece as its message.
    qsizetype from = 0;
    for (const char *piece : inOrder) {
        const qsizetype at = text.indexOf(piece, from);
        QVERIFY2(at >= 0, piece);
        from = at + 1;
    }
    // Neither overflow checks nor a fill pattern were asked for. The fill is written as " =0x",
    // without a space before the number, so the "ORIGIN = 0x" of the MEMORY block does not match.
    QVERIFY(!text.contains("ASSERT"));
    QVERIFY(!text.contains(" =0x"));
}

// The segments come from an XML file in the test data instead of the command line. The macro value
// is an expression that has to be calculated: 0x2800 * 2 is 0x5000, the LENGTH expected for RAM.
void tst_Mkld::memoryMapScript()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString script = directory.filePath(QStringLiteral("board.ld"));
    QString message;
    QCOMPARE(runMkld({"-memory-map-file", QStringLiteral(TESSARY_TEST_DATA "/mkld/board.xml"), "-memory-map-macros",
                      "RAM_SIZE=0x2800 * 2", script},
                     message),
             0);
    // The segments that are left out must not cause a message either.
    QVERIFY2(message.isEmpty(), qPrintable(message));
    // The empty segment and the one without access are left out; the
    // macro sizes the RAM.
    QVERIFY2(readAll(script).contains("MEMORY\n{\n"
                                      "  FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 0x00010000\n"
                                      "  RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 0x00005000\n"
                                      "}\n"),
             readAll(script).constData());
    QVERIFY(readAll(script).contains("} > RAM AT > FLASH\n"));
}

// Each row gives extra options for the two usual segments and the exact pieces of script they must
// produce.
void tst_Mkld::optionsInScript_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArrayList>("present");

    // The empty entry between the two semicolons is passed over without an error. The second value
    // refers to __bss_end__, which the script itself defines.
    QTest::newRow("symbols") << QStringList{"-symbols", "heap_size=0x400;;__heap_end__=__bss_end__ + heap_size"}
                             << QByteArrayList{"  heap_size = 0x400;\n", "  __heap_end__ = __bss_end__ + heap_size;\n"};
    // FLASH is measured at the end of the load image of .data, which follows the code there, and
    // RAM at the end of .bss. With these segments the limits are 0x08008000 and 0x20005000.
    QTest::newRow("overflow checks")
        << QStringList{"-check-segment-overflow"}
        << QByteArrayList{"ASSERT(LOADADDR(.data) + SIZEOF(.data) <= ORIGIN(FLASH) + LENGTH(FLASH), "
                          "\"memory segment FLASH overflows\");\n",
                          "ASSERT(ADDR(.bss) + SIZEOF(.bss) <= ORIGIN(RAM) + LENGTH(RAM), "
                          "\"memory segment RAM overflows\");\n"};
    // The pattern is given in decimal and written as eight hex digits, 255 becoming 0x000000ff. It
    // is attached to the sections in FLASH and to .data.
    QTest::newRow("fill pattern") << QStringList{"-default-fill-pattern", "255"}
                                  << QByteArrayList{"  } > FLASH =0x000000ff\n", "  } > RAM AT > FLASH =0x000000ff\n"};
}

void tst_Mkld::optionsInScript()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArrayList, present);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString script = directory.filePath(QStringLiteral("app.ld"));
    QString message;
    // The row's options come after the script path, so the values are also read correctly in that
    // position.
    QCOMPARE(runMkld(QStringList{"-memory-map-segments", twoSegments, script} + options, message), 0);
    const QByteArray text = readAll(script);
    for (const QByteArray &piece : present)
        QVERIFY2(text.contains(piece), text.constData());
}

// Both linkers get the same generated script and the same object file; only the program and the
// package it comes from differ.
void tst_Mkld::links_data()
{
    QTest::addColumn<QString>("linker");
    QTest::addColumn<QString>("package");
    QTest::newRow("GNU ld") << "arm-none-eabi-ld" << "binutils-arm-none-eabi";
    QTest::newRow("LLVM lld") << "ld.lld-16" << "lld-16";
}

// A small ARM program linked with the generated script: the code in FLASH,
// the data in RAM with its load address in FLASH, the start-up and the given
// symbols defined; a FLASH too small for the program fails the link.
void tst_Mkld::links()
{
    QFETCH(QString, linker);
    QFETCH(QString, package);
    static constexpr testrequire::Program tools[] = {{"arm-none-eabi-gcc", "gcc-arm-none-eabi"},
                                                      {"arm-none-eabi-objdump", "binutils-arm-none-eabi"},
                                                      {"arm-none-eabi-nm", "binutils-arm-none-eabi"}};
    // The linker of the row is asked for only when the common tools have passed, and nothing below
    // runs unless both checks succeed.
    if (!testrequire::requirePrograms(tools) || testrequire::requireProgram(linker, package).isEmpty())
        return;
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.path();
    // Only an object file is made. The linker is later started directly with this one file, so no
    // start-up code or library of the compiler takes part in the link.
    ToolRun compiled = run(QStringLiteral("arm-none-eabi-gcc"),
                           {"-mcpu=cortex-m4", "-mthumb", "-O1", "-ffreestanding", "-c",
                            QStringLiteral(TESSARY_TEST_DATA "/mkld/startup.c"), "-o", "startup.o"},
                           path);
    QVERIFY2(compiled.status == 0, compiled.output.constData());

    QString message;
    // later_symbol is defined through extra_symbol, so the linker has to arrive at 0x1234 + 4 =
    // 0x1238, which is looked for in the symbol list below.
    QCOMPARE(runMkld({"-target", "arm", "-memory-map-segments", twoSegments, "-check-segment-overflow",
                      "-default-fill-pattern", "0xff", "-symbols", "extra_symbol=0x1234;later_symbol=extra_symbol+4",
                      path + QStringLiteral("/app.ld")},
                     message),
             0);
    ToolRun linked = run(linker, {"-T", "app.ld", "-e", "reset", "startup.o", "-o", "app.elf"}, path);
    QVERIFY2(linked.status == 0, linked.output.constData());

    const auto sections = sectionAddresses(run(QStringLiteral("arm-none-eabi-objdump"), {"-h", "app.elf"}, path).output);
    // Both ranges leave out their end address, the first byte behind the segment.
    const auto inFlash = [](quint64 address) { return address >= 0x08000000 && address < 0x08008000; };
    const auto inRam = [](quint64 address) { return address >= 0x20000000 && address < 0x20005000; };
    // Tested before the lookup because value() gives zeros for a missing name. The message lists
    // the sections that were found.
    QVERIFY2(sections.contains(QStringLiteral(".vectors")), qPrintable(QStringList(sections.keys()).join(' ')));
    // The vector table has to be at the exact start of the segment, not just somewhere inside it.
    QCOMPARE(sections.value(QStringLiteral(".vectors")).first, quint64(0x08000000));
    for (const char *name : {".text", ".rodata"})
        QVERIFY2(inFlash(sections.value(QLatin1String(name)).first), name);
    // The first address is where .data lives while the program runs, the second where its initial
    // values are stored. They must lie in different segments, or the start-up code would have
    // nothing to copy from after power-on.
    QVERIFY(inRam(sections.value(QStringLiteral(".data")).first));
    QVERIFY(inFlash(sections.value(QStringLiteral(".data")).second));
    QVERIFY(inRam(sections.value(QStringLiteral(".bss")).first));

    // nm prints value, kind and name on each line. The stack end is 0x20000000 + 0x5000 =
    // 0x20005000. The load address of .data depends on the size of the code, so only its upper
    // digits are fixed.
    const QByteArray symbols = run(QStringLiteral("arm-none-eabi-nm"), {"app.elf"}, path).output;
    // The symbol kinds differ between the linkers; the values do not.
    for (const char *line : {"^00001234 [A-Za-z] extra_symbol$", "^00001238 [A-Za-z] later_symbol$",
                             "^20005000 [A-Za-z] __stack_end__$", "^20000000 [A-Za-z] __data_start__$",
                             "^0800[0-9a-f]{4} [A-Za-z] __data_load_start__$"}) {
        // With this option ^ and $ match at every line of the nm output; without it they would
        // match only at the ends of the whole text.
        const QRegularExpression symbol(QLatin1String(line), QRegularExpression::MultilineOption);
        QVERIFY2(symbol.match(QString::fromUtf8(symbols)).hasMatch(), line);
    }

    // The same program in a FLASH of 16 bytes does not link.
    QCOMPARE(runMkld({"-memory-map-segments", "FLASH RX 0x08000000 16;RAM RW 0x20000000 0x5000",
                      "-check-segment-overflow", path + QStringLiteral("/small.ld")},
                     message),
             0);
    // The generator accepted the 16 bytes because it knows nothing of the program's size. Whether
    // the program fits shows only when the sections are laid out, so the failure is expected from
    // the linker.
    ToolRun overflowed = run(linker, {"-T", "small.ld", "-e", "reset", "startup.o", "-o", "small.elf"}, path);
    QVERIFY2(overflowed.status != 0, overflowed.output.constData());
}

// The tests need an application object but no display. The moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Mkld)
#include "tst_mkld.moc"
