// The ELF/DWARF debugger layer against the tool chain's own tools, over the
// test program built by GNU (DWARF 4, DWARF 5, DWARF 5 with macros) and by
// clang-14 (DWARF 5): source lines and functions (addr2line), symbols (nm),
// line addresses and values of initialised data (gdb-multiarch, which reads
// them from the file), function declarations (llvm-dwarfdump-14), code reads
// at segment ends and the code ranges (readelf).

#include "tests/dwarf/gdbanswers.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"
#include "tests/testrequire.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/debugcontext.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elfsection.h"
#include "objectfile/sourceaddressmap.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace debuggerfixture;

namespace {

// One row of nm output. The type letter is upper case for a global symbol and lower case for a
// local one. The address is kept as nm prints it, so users of the list clear bit 0, the Thumb bit,
// before they compare.
struct NmSymbol
{
    quint64 address;
    QChar type;
    QString name;
};

QList<NmSymbol> nmSymbols(const QString &path, const QStringList &options)
{
    // Only lines with exactly three fields count. An undefined symbol has no address, so its line
    // has two fields and drops out. The result of the run is not passed on, so a caller has to
    // check that it got the symbols it expects.
    QList<NmSymbol> symbols;
    const ToolResult nm = runTool(QStringLiteral("arm-none-eabi-nm"), options + QStringList{path});
    for (const QString &line : QString::fromLocal8Bit(nm.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() == 3)
            symbols.append({fields[0].toULongLong(nullptr, 16), fields[1].at(0), fields[2]});
    }
    return symbols;
}

// The fields of the lines of a readelf table that begin with the marker.
QList<QStringList> readelfRows(const QString &path, const QString &option, const QString &marker)
{
    QList<QStringList> rows;
    const ToolResult readelf = runTool(QStringLiteral("arm-none-eabi-readelf"), {QStringLiteral("-W"), option, path});
    // The loop takes each line by value because both the trimming and the removal of the bracket
    // change it.
    for (QString line : QString::fromLocal8Bit(readelf.out).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // Section rows begin with a padded number in brackets: "[ 1] .text PROGBITS" loses "[ "
        // first and then splits at "] " and at blanks into "1", ".text", "PROGBITS". Without the
        // removal, "[ 1]" and "[10]" would give different field counts and shift every later
        // index.
        if (line.startsWith(marker))
            rows.append(line.remove(QRegularExpression(QStringLiteral("^\\[\\s*"))).split(QRegularExpression(QStringLiteral("[\\]\\s]+")), Qt::SkipEmptyParts));
    }
    return rows;
}

// Assembly startup code behind a Cortex-M vector table: no function entry
// describes it.
const char *startupSource()
{
    // The two words before reset take eight bytes, so reset lies at offset 8. The "+ 1" sets bit 0
    // of the reset vector, which a Cortex-M needs in order to start in Thumb state.
    return "    .syntax unified\n"
           "    .cpu cortex-m4\n"
           "    .thumb\n"
           "    .text\n"
           "vectors:\n"
           "    .word 0x20001000\n"
           "    .word reset + 1\n"
           "    .thumb_func\n"
           "reset:\n"
           "    ldr r0, =0x20000000\n"
           "    movs r1, #7\n"
           "    str r1, [r0]\n"
           "    bl main\n"
           "    b reset\n";
}

QString valueText(const DebugValue &value)
{
    // The one text form in which values() and macros() compare a result with gdbValue(), so a
    // change of the format has to keep matching gdb's decimal output.
    return value.toString(10, false, false, QString(), 0);
}

} // namespace

// Qt Test runs initTestCase() first, and it alone fills the members; the tests then only read
// them. A slot ending in _data runs before the test of the same name and supplies its rows. Each
// test loads its program into a Rig of its own, so no debugger state passes from one test to the
// next.
class TestElfDwarfDebuggerOracle : public QObject
{
    Q_OBJECT

private:
    // The directory is deleted together with the test object, so the paths in m_built and m_source
    // are good only during the run.
    QTemporaryDir m_dir;
    // Variant name to the path of its built program. It holds only variants that could be built.
    QMap<QString, QString> m_built;
    // The absolute path of f.c by which the tests ask the debugger about lines and macros.
    QString m_source;

    void addRows()
    {
        // A variant that was not built gets no row, so the tests run over what the installed
        // compilers could produce.
        QTest::addColumn<QString>("program");
        for (const QString &name : variants())
            if (m_built.contains(name))
                QTest::newRow(qPrintable(name)) << m_built.value(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        for (const QString &name : variants()) {
            // Each program in a directory of its own, all from the same f.c path.
            QString error;
            // The data address 0x20000000 is used again in declarations() as an address that
            // belongs to no function, so the two have to change together.
            const QString path = buildProgram(m_dir.path(), name, 0x1000, 0x20000000, error);
            // A failed build is an error only where missing tools count as failures. Otherwise the
            // variant just stays out of m_built.
            if (path.isEmpty() && testrequire::missingFails())
                QFAIL(qPrintable(QStringLiteral("cannot build ") + name + QStringLiteral(": ") + error));
            if (!path.isEmpty())
                m_built.insert(name, path);
        }
        m_source = QFileInfo(m_dir.filePath(QStringLiteral("f.c"))).absoluteFilePath();
    }

    // Every address of the line table: its line and function as addr2line
    // tells them.
    void linesAndFunctions_data() { addRows(); }
    void linesAndFunctions()
    {
        QFETCH(QString, program);
        REQUIRE_PROGRAM("arm-none-eabi-addr2line", "binutils-arm-none-eabi");
        Rig rig;
        rig.load(program);
        QList<quint64> addresses;
        // The addresses come from the line table under test, but the expected answers come from
        // addr2line alone.
        for (const SourceLineRecord *row : rig.debugger.currentImage()->dwarfFile()->sourceMap().addressTable())
            addresses.append(row->address);
        // Guards against a nearly empty table, with which the loop below would pass without
        // testing much.
        QVERIFY(addresses.size() > 10);
        // With "-f" addr2line prints two lines per address, the function and then file:line, in
        // the order of the arguments. Address 3 therefore has its answers at indexes 6 and 7.
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("-e"), program};
        for (quint64 address : addresses)
            arguments << QStringLiteral("0x%1").arg(address, 0, 16);
        const ToolResult addr2line = runTool(QStringLiteral("arm-none-eabi-addr2line"), arguments);
        QVERIFY2(addr2line.ok, qPrintable(addr2line.error));
        const QStringList answers = QString::fromLocal8Bit(addr2line.out).split(QLatin1Char('\n'));
        // At least, not exactly, twice as many: the final newline leaves an empty string at the
        // end of the split.
        QVERIFY(answers.size() >= 2 * addresses.size());
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            const quint64 address = addresses[i];
            const QString where = QStringLiteral("0x%1").arg(address, 0, 16);
            const QString function = answers[2 * i];
            // Cuts off a suffix such as " (discriminator 2)", which addr2line may add after the
            // line number.
            const QString position = answers[2 * i + 1].section(QStringLiteral(" ("), 0, 0);
            QString loadFile;
            Path file;
            int line = 0;
            quint64 start = 0;
            quint64 end = 0;
            const bool found = rig.debugger.lineAt(address, loadFile, file, line, start, end);
            const QString ours = found ? file.toString() + QLatin1Char(':') + QString::number(line) : QStringLiteral("??:0");
            QVERIFY2(ours == position, qPrintable(where + QStringLiteral(": addr2line ") + position + QStringLiteral(", we ") + ours));
            // The shorter query has to agree with lineAt() and gives -1 where that finds nothing.
            // It writes to the same loadFile and file, so the check of loadFile below sees the
            // values left by this call.
            QCOMPARE(rig.debugger.lineOfAddress(address, loadFile, file), found ? line : -1);
            if (found)
                QCOMPARE(loadFile, program);
            QString name;
            quint64 functionStart = 0;
            rig.debugger.functionAt(address, name, functionStart);
            // Where addr2line knows no function, our answer is left unchecked.
            if (function != QLatin1String("??"))
                QVERIFY2(name == function, qPrintable(where + QStringLiteral(": addr2line ") + function + QStringLiteral(", we ") + name));
        }
    }

    // Symbol names, data symbols and labels as nm lists them.
    void symbols_data() { addRows(); }
    void symbols()
    {
        QFETCH(QString, program);
        REQUIRE_PROGRAM("arm-none-eabi-nm", "binutils-arm-none-eabi");
        Rig rig;
        rig.load(program);
        const QList<NmSymbol> listed = nmSymbols(program, {QStringLiteral("-n")});
        QVERIFY(!listed.isEmpty());
        QStringList names;
        QStringList functions;
        for (const NmSymbol &symbol : listed) {
            names << symbol.name;
            const quint64 address = symbol.address & ~quint64(1);
            QStringList atAddress;
            // Several symbols can share one address, for example a label and a function. The
            // debugger may name any one of them, so all names at the address are collected and its
            // answer only has to be among them.
            for (const NmSymbol &other : listed)
                if ((other.address & ~quint64(1)) == address)
                    atAddress << other.name;
            // T and t are symbols in code. D, B and R in either case are initialised, zeroed and
            // read-only data. Symbols of other types are checked only through the name lists
            // below.
            if (QStringLiteral("Tt").contains(symbol.type)) {
                functions << symbol.name;
                QString name;
                QVERIFY2(rig.debugger.labelAt(address, name), qPrintable(symbol.name));
                QVERIFY2(atAddress.contains(name), qPrintable(symbol.name + QStringLiteral(" / ") + name));
            } else if (QStringLiteral("DdBbRr").contains(symbol.type)) {
                QString name;
                quint64 value = 0;
                // The return value is not needed: when nothing is found the name stays empty and
                // the next check fails.
                rig.debugger.dataSymbolAt(address, name, value);
                QVERIFY2(atAddress.contains(name), qPrintable(symbol.name + QStringLiteral(" / ") + name));
                QCOMPARE(value, address);
            }
        }
        // nm leaves out file symbols, which only "-a" shows.
        QStringList ours = rig.debugger.symbolNames(program, false);
        QStringList withDebugging;
        for (const NmSymbol &symbol : nmSymbols(program, {QStringLiteral("-a")}))
            withDebugging << symbol.name;
        // The two lists are compared in both directions. Each of our names must be known to nm,
        // with or without "-a", and each name of the plain listing must be among ours.
        for (const QString &name : std::as_const(ours))
            QVERIFY2(names.contains(name) || withDebugging.contains(name), qPrintable(name));
        for (const QString &name : std::as_const(names))
            QVERIFY2(ours.contains(name), qPrintable(name));
        // With true only the functions are expected. The comparison is exact, so symbolNames() has
        // to return them sorted as QStringList::sort() does, with the same number of duplicates.
        ours = rig.debugger.symbolNames(program, true);
        functions.sort();
        QCOMPARE(ours, functions);
    }

    // A program whose code begins at address 0: the vector table and the
    // assembly startup code, then the C functions. Every byte of the code
    // has the line gdb's "info line *address" gives it, also inside an
    // instruction and in code without a function entry.
    void linesFromAddressZero()
    {
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        const QDir dir(m_dir.filePath(QStringLiteral("atzero")));
        QVERIFY(dir.mkpath(QStringLiteral(".")));
        const QString startup = dir.filePath(QStringLiteral("start.s"));
        const QString source = dir.filePath(QStringLiteral("f.c"));
        const QString script = dir.filePath(QStringLiteral("zero.ld"));
        const QString program = dir.filePath(QStringLiteral("zero.elf"));
        // The call is qualified because the local variable named source hides the function of that
        // name.
        QVERIFY(writeBytes(startup, startupSource()) && writeBytes(source, debuggerfixture::source())
                && writeBytes(script, linkScript(0, 0x20000000, 0)));
        // "-nostdlib" leaves out the standard startup files and libraries, so start.s is the only
        // startup code. It also stands before f.c, which matters where the linker places sections
        // in the order of its inputs.
        const ToolResult built = runTool(
            QStringLiteral("arm-none-eabi-gcc"),
            {QStringLiteral("-mcpu=cortex-m4"), QStringLiteral("-mthumb"), QStringLiteral("-O0"), QStringLiteral("-g"),
             startup, source, QStringLiteral("-nostdlib"), QStringLiteral("-T"), script, QStringLiteral("-o"), program},
            dir.path());
        QVERIFY2(built.ok, qPrintable(built.error));
        Rig rig;
        rig.load(program);
        ElfFile elf;
        elf.load(program);
        const ElfSection *text = elf.findSection(QStringLiteral(".text"));
        // The whole test rests on address 0 being code, so the link result is checked first. The
        // section pointer belongs to elf, which has to outlive the loop below.
        QVERIFY(text && text->sh_addr == 0 && text->sh_size > 0x20);
        QStringList commands;
        // One command per byte, not per instruction. As the section starts at 0, the index of an
        // answer is also its address.
        for (quint64 address = 0; address < text->sh_size; ++address)
            commands << QStringLiteral("info line *0x%1").arg(address, 0, 16);
        const QStringList answers = gdbAnswers(program, commands);
        QCOMPARE(answers.size(), commands.size());
        static const QRegularExpression lineOf(QStringLiteral("^Line (\\d+) of \"([^\"]+)\"\\s+starts at address"));
        QSet<QString> files;
        for (qsizetype i = 0; i < answers.size(); ++i) {
            const quint64 address = quint64(i);
            const QRegularExpressionMatch found = lineOf.match(answers[i].trimmed());
            QString loadFile;
            Path file;
            const int ours = rig.debugger.lineOfAddress(address, loadFile, file);
            const QString where = QStringLiteral("0x%1: gdb says %2, we say %3 %4")
                                      .arg(address, 0, 16)
                                      .arg(answers[i].trimmed())
                                      .arg(ours)
                                      .arg(file.toString());
            QVERIFY2(ours == (found.hasMatch() ? found.captured(1).toInt() : -1), qPrintable(where));
            if (found.hasMatch()) {
                // Only the file names are compared, since gdb may print the path in another form
                // than the debugger.
                QVERIFY2(file.fileName() == QFileInfo(found.captured(2)).fileName(), qPrintable(where));
                files.insert(file.fileName());
            }
        }
        // Both sources have to turn up. Otherwise the test could pass with the lines of just one
        // of them.
        QCOMPARE(files, (QSet<QString>{QStringLiteral("start.s"), QStringLiteral("f.c")}));
    }

    // The address of every line with code, as gdb's "info line" gives it.
    void lineAddresses_data() { addRows(); }
    void lineAddresses()
    {
        QFETCH(QString, program);
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        Rig rig;
        rig.load(program);
        QList<int> lines;
        rig.debugger.linesWithCode(program, Path(m_source), lines);
        // Keeps the comparison from passing on an empty or very short list of lines.
        QVERIFY(lines.size() > 10);
        QStringList commands;
        for (int line : std::as_const(lines))
            commands << QStringLiteral("info line f.c:%1").arg(line);
        const QStringList answers = gdbAnswers(program, commands);
        QCOMPARE(answers.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString expected = gdbLineStart(answers[i]);
            // An empty start means that gdb found no code for a line which linesWithCode()
            // reported, so the debugger listed one too many.
            QVERIFY2(!expected.isEmpty(), qPrintable(answers[i]));
            const quint64 address = rig.debugger.addressOfLine(QString(), Path(m_source), lines[i]);
            QCOMPARE(QStringLiteral("0x%1").arg(address, 0, 16), expected);
            // An empty load file name and the program's own path have to lead to the same address.
            QCOMPARE(rig.debugger.addressOfLine(program, Path(m_source), lines[i]), address);
        }
        // A line without code, and a file of no image.
        QCOMPARE(rig.debugger.addressOfLine(QString(), Path(m_source), 14), ~quint64(0));
        QCOMPARE(rig.debugger.addressOfLine(QString(), Path(QStringLiteral("/elsewhere/g.c")), 25), ~quint64(0));
    }

    // The declaration of the function at each function's start and inside
    // it, as llvm-dwarfdump finds it (file numbering of DWARF 4 and 5).
    void declarations_data() { addRows(); }
    void declarations()
    {
        QFETCH(QString, program);
        REQUIRE_PROGRAM("llvm-dwarfdump-14", "llvm-14");
        REQUIRE_PROGRAM("arm-none-eabi-nm", "binutils-arm-none-eabi");
        Rig rig;
        rig.load(program);
        // llvm-dwarfdump prints the file of a declaration as a path, already resolved from its
        // number in the file table. That makes the answer independent of how a DWARF version
        // counts files.
        static const QRegularExpression declFile(QStringLiteral("DW_AT_decl_file\\s+\\(\"([^\"]+)\"\\)"));
        static const QRegularExpression declLine(QStringLiteral("DW_AT_decl_line\\s+\\((\\d+)\\)"));
        int asked = 0;
        for (const NmSymbol &symbol : nmSymbols(program, {QStringLiteral("-n")})) {
            if (!QStringLiteral("Tt").contains(symbol.type))
                continue;
            // A symbol at 0x1001 or 0x1000 is asked at 0x1000 and 0x1004. The second address tests
            // a lookup inside the body, so each function of the program has to be longer than four
            // bytes.
            for (quint64 address : {symbol.address & ~quint64(1), (symbol.address & ~quint64(1)) + 4}) {
                const ToolResult dump = runTool(QStringLiteral("llvm-dwarfdump-14"),
                                                {QStringLiteral("--lookup=0x%1").arg(address, 0, 16), program});
                QVERIFY2(dump.ok, qPrintable(dump.error));
                const QString text = QString::fromLocal8Bit(dump.out);
                // The lookup prints the enclosing unit before the function. Cutting the text at
                // the subprogram makes the first file and line found below those of the function.
                const QString function = text.mid(text.indexOf(QLatin1String("DW_TAG_subprogram")));
                const QString file = declFile.match(function).captured(1);
                const QString line = declLine.match(function).captured(1);
                QVERIFY2(!file.isEmpty() && !line.isEmpty(), qPrintable(text));
                Path ourFile;
                int ourLine = 0;
                QVERIFY(rig.debugger.functionDeclarationAt(address, ourFile, ourLine));
                // Both sides go through Path, so they are compared in the same notation.
                QCOMPARE(ourFile.toString(), Path(file).toString());
                QCOMPARE(QString::number(ourLine), line);
                ++asked;
            }
        }
        // Three functions at two addresses each. The exact count also fails when nm lists nothing
        // and the loop never runs. Adding a function to the test program changes it.
        QCOMPARE(asked, 6);
        Path none;
        int noLine = 0;
        // An address in data has no function around it, so the query has to report failure.
        QVERIFY(!rig.debugger.functionDeclarationAt(0x20000000, none, noLine));
    }

    // Globals, members, elements and pointers into initialised data, as
    // gdb prints them from the file.
    void values_data() { addRows(); }
    void values()
    {
        QFETCH(QString, program);
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        Rig rig;
        rig.load(program);
        // Each expression becomes one print command, and answers are matched by position. A new
        // expression has to be one that gdb can work out from the file without a running program.
        const QStringList expressions{"g_s.a",  "g_s.b",  "g_s.c[1]", "arr[2]",         "*p",
                                      "p[1]",   "big",    "counter",  "arr[3] + g_s.b", "sizeof(g_s)"};
        QStringList commands;
        for (const QString &expression : expressions)
            commands << QStringLiteral("print ") + expression;
        const QStringList answers = gdbAnswers(program, commands);
        QCOMPARE(answers.size(), expressions.size());
        for (qsizetype i = 0; i < expressions.size(); ++i) {
            DebugValue value;
            QString ours;
            try {
                // No context is passed, so the names have to resolve as globals.
                QVERIFY(rig.debugger.evaluate(nullptr, expressions[i], value));
                ours = valueText(value);
            } catch (const ParserException &error) {
                // The parser's message takes the place of the value, so a rejected expression
                // fails in the comparison below, which shows it next to gdb's answer.
                ours = error.message();
            }
            QVERIFY2(ours == gdbValue(answers[i]),
                     qPrintable(expressions[i] + QStringLiteral(": gdb ") + answers[i].trimmed() + QStringLiteral(", we ") + ours));
        }
    }

    // A macro of the program (built with -g3) is a value only where the
    // context allows macros; gdb expands it at the listed line.
    void macros()
    {
        if (!testrequire::require(m_built.contains(QStringLiteral("gcc-g3")),
                                  QStringLiteral("the program built with -g3 is missing (arm-none-eabi-gcc could not build it)")))
            return;
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        const QString program = m_built.value(QStringLiteral("gcc-g3"));
        // The list command sets gdb's current source line, which decides the macros in scope. It
        // goes in the separate list of commands, and the check below expects an answer for the
        // print command only.
        const QStringList answers = gdbAnswers(program, {QStringLiteral("print LIMIT + 1")},
                                               {QStringLiteral("list f.c:26")});
        QCOMPARE(answers.size(), 1);
        Rig rig;
        rig.load(program);
        DebugContext context;
        context.file = Path(m_source);
        // The same line that gdb was told to list, so both expand LIMIT at the same place.
        context.line = 26;
        context.macrosAllowed = true;
        DebugValue value;
        QVERIFY(rig.debugger.evaluate(&context, QStringLiteral("LIMIT + 1"), value));
        QCOMPARE(valueText(value), gdbValue(answers.first()));
        // Nothing but the flag changes, so the exception can only come from macros being
        // disallowed.
        context.macrosAllowed = false;
        QVERIFY_THROWS_EXCEPTION(ParserException, rig.debugger.evaluate(&context, QStringLiteral("LIMIT + 1"), value));
        // Without a scope file there is no unit to take macros from.
        DebugContext noScope;
        noScope.macrosAllowed = true;
        QVERIFY_THROWS_EXCEPTION(ParserException, rig.debugger.evaluate(&noScope, QStringLiteral("LIMIT + 1"), value));
    }

    // A halfword at the last two bytes of every loadable segment's file
    // contents, and one byte further, with the segments readelf lists.
    void codeAtSegmentEnds_data() { addRows(); }
    void codeAtSegmentEnds()
    {
        QFETCH(QString, program);
        REQUIRE_PROGRAM("arm-none-eabi-readelf", "binutils-arm-none-eabi");
        Rig rig;
        rig.load(program);
        QFile file(program);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        int segments = 0;
        // The fields are type, offset, virtual address, physical address, size in the file, size
        // in memory, then flags.
        for (const QStringList &row : readelfRows(program, QStringLiteral("-l"), QStringLiteral("LOAD"))) {
            QVERIFY(row.size() >= 6);
            const quint64 offset = row[1].toULongLong(nullptr, 16);
            const quint64 address = row[2].toULongLong(nullptr, 16);
            // The size in the file, not in memory: zeroed data at the end of a segment has no
            // bytes in the file to compare with.
            const quint64 size = row[4].toULongLong(nullptr, 16);
            // Also keeps the unsigned subtraction below from wrapping around.
            if (size < 2)
                continue;
            // For a segment at 0x1000 with 0xa4 bytes this is 0x10a2. The halfword there covers
            // 0x10a2 and 0x10a3, while one at 0x10a3 would need the byte at 0x10a4, which is
            // outside.
            const quint64 last = address + size - 2;
            unsigned value = 0;
            QVERIFY2(rig.debugger.readCode(last, true, value), qPrintable(row.join(QLatin1Char(' '))));
            // Little-endian: the bytes 0x70 0x47 give 0x4770. The casts to quint8 keep a byte of
            // 0x80 or more from being sign-extended into the upper bits.
            const unsigned expected = quint8(bytes[qsizetype(offset + size - 2)])
                | unsigned(quint8(bytes[qsizetype(offset + size - 1)])) << 8;
            QCOMPARE(value, expected);
            QVERIFY(!rig.debugger.readCode(last + 1, true, value));
            // With false the read is wider than a halfword, so it runs past the end even from an
            // address where the halfword still fits.
            QVERIFY(!rig.debugger.readCode(last, false, value));
            ++segments;
        }
        // Makes sure that at least two segments were really read and not all skipped as too small.
        QVERIFY(segments >= 2);
    }

    // The code sections that readelf shows (executable and allocated), merged.
    void loadedRanges_data() { addRows(); }
    void loadedRanges()
    {
        QFETCH(QString, program);
        REQUIRE_PROGRAM("arm-none-eabi-readelf", "binutils-arm-none-eabi");
        Rig rig;
        rig.load(program);
        MemoryRangeList expected;
        for (const QStringList &row : readelfRows(program, QStringLiteral("-S"), QStringLiteral("["))) {
            // Nr, name, type, address, offset, size, entry size, flags, ...
            if (row.size() < 8 || row[0] == QLatin1String("Nr"))
                continue;
            const quint64 size = row[5].toULongLong(nullptr, 16);
            // A section without a name or flags has its later fields moved to the left, so field 7
            // is then a number without X or A and the row is skipped. An empty section is skipped
            // because its last address would lie below its first.
            if (!row[7].contains(QLatin1Char('X')) || !row[7].contains(QLatin1Char('A')) || size == 0)
                continue;
            const quint64 address = row[3].toULongLong(nullptr, 16);
            // The upper bound is inclusive: 0xa4 bytes at 0x1000 are the range 0x1000 to 0x10a3.
            expected.add(address, address + size - 1, true);
        }
        QVERIFY(expected.count() > 0);
        MemoryRangeList ours;
        rig.debugger.loadedRanges(ours);
        QCOMPARE(ours.count(), expected.count());
        // The ranges are compared by position, so loadedRanges() has to give them in the same
        // order and joined in the same way as the list built here.
        for (int i = 0; i < ours.count(); ++i) {
            QCOMPARE(ours.at(i).low(), expected.at(i).low());
            QCOMPARE(ours.at(i).high(), expected.at(i).high());
        }
    }
};

// Needs no display, as the main function creates an application object without a GUI. The class
// with Q_OBJECT is defined in this source file, so the moc output has to be included below it.
QTEST_GUILESS_MAIN(TestElfDwarfDebuggerOracle)
#include "tst_elfdwarfdebuggeroracle.moc"
