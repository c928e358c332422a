/*
 * Turns the command line of mkld into a GNU ld script on disk. The arguments are parsed through a
 * table of options, then the segments come from a list in the arguments or from a memory map file,
 * and both sources pass the same checks before a segment is accepted. The script is composed
 * completely in memory and written last, so unusable input is refused before the output file is
 * opened. Helpers report plain error texts, to which the outermost function adds the program name
 * and an exit status. Names and expressions are copied into the script verbatim, which is why they
 * are checked first.
 */
#include "projectsystems/gcc/mkld/linkerscriptgenerator.h"

#include "project/memorymap.h"
#include "settings/macros/macrotable.h"
#include "support/atomicfile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {

enum class OptionKind { Value, Flag };

// The member pointers let the parser store any option without a branch of its own, so a new option
// needs a field and a row.
struct MkldOptionRow
{
    const char *name;
    OptionKind kind;
    // Null in Flag rows; the parser follows it for Value rows only.
    QString MkldOptions::*value; // for Value options
    // Null where the options have no field for it, as with "-target"; the parser tests it before
    // use.
    bool MkldOptions::*flag;     // set for every option that was given
};

const MkldOptionRow optionRows[] = {
    {"-target", OptionKind::Value, &MkldOptions::target, nullptr},
    {"-memory-map-segments", OptionKind::Value, &MkldOptions::segments, &MkldOptions::hasSegments},
    {"-memory-map-file", OptionKind::Value, &MkldOptions::memoryMapFile, &MkldOptions::hasMemoryMapFile},
    {"-memory-map-macros", OptionKind::Value, &MkldOptions::memoryMapMacros, nullptr},
    {"-section-placement-file", OptionKind::Value, &MkldOptions::sectionPlacementFile,
     &MkldOptions::hasSectionPlacementFile},
    {"-section-placement-macros", OptionKind::Value, &MkldOptions::sectionPlacementMacros, nullptr},
    {"-check-segment-overflow", OptionKind::Flag, nullptr, &MkldOptions::checkSegmentOverflow},
    {"-check-section-overflow", OptionKind::Flag, nullptr, &MkldOptions::checkSectionOverflow},
    {"-symbols", OptionKind::Value, &MkldOptions::symbols, nullptr},
    {"-default-fill-pattern", OptionKind::Value, &MkldOptions::fillPattern, nullptr},
};

// Compares whole names, so "-target=arm" finds no row and becomes an unknown option. The result
// points into the static table and is null when nothing matches.
const MkldOptionRow *findOption(const QString &argument)
{
    for (const MkldOptionRow &row : optionRows) {
        if (argument == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

// Region and symbol names go into the script as they stand, so only plain
// identifiers are taken: nothing in them can end a statement or open a
// comment.
bool isIdentifier(const QString &text)
{
    // The pattern ends in \z because $ would also accept a line break after the name.
    static const QRegularExpression identifier(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]*\\z"));
    return identifier.match(text).hasMatch();
}

// Wider than a region name: dots and dollar signs are allowed, so "heap.size" may be a symbol but
// not a memory segment.
bool isSymbolName(const QString &text)
{
    static const QRegularExpression symbol(QStringLiteral("\\A[A-Za-z_.$][A-Za-z0-9_.$]*\\z"));
    return symbol.match(text).hasMatch();
}

// A symbol's value is an ld expression: names, numbers, operators and
// parentheses, nothing that ends the assignment or starts a comment.
bool isExpression(const QString &text)
{
    // The set has no semicolon, quote, brace or line break: "ORIGIN(ram) + 0x100" passes and "1;
    // }" does not. At least one character is required, so an empty value fails too.
    static const QRegularExpression expression(QStringLiteral("\\A[A-Za-z0-9_.$+\\-*%&|^~!<>=?:(), ]+\\z"));
    return expression.match(text).hasMatch() && !text.contains(QLatin1String("/*"));
}

// Pads to at least eight digits and never cuts: 0x400 becomes 0x00000400, and a value above 32
// bits simply takes more digits.
QString hex(quint64 value)
{
    return QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0'));
}

// The one way into the segment list for both readers. True means that there is no error, not that
// the segment was added.
bool addSegment(QList<MkldSegment> &segments, const MkldSegment &segment, QString &error)
{
    // Comes before the other checks, so an empty segment is skipped whatever its name, and size -
    // 1 below cannot wrap.
    if (segment.size == 0)
        return true;
    if (!isIdentifier(segment.name)) {
        error = QStringLiteral("memory segment name '%1' is not a plain identifier").arg(segment.name);
        return false;
    }
    // Compares without forming start + size, which could wrap. With size 0x100 the last allowed
    // start is 0xffffffffffffff00, whose final byte is the highest 64-bit address.
    if (segment.start > std::numeric_limits<quint64>::max() - (segment.size - 1)) {
        error = QStringLiteral("memory segment '%1' ends beyond the address space").arg(segment.name);
        return false;
    }
    // Sections refer to regions by name, so each name must stand for one region.
    for (const MkldSegment &other : segments) {
        if (other.name == segment.name) {
            error = QStringLiteral("memory segment '%1' is given twice").arg(segment.name);
            return false;
        }
    }
    segments.append(segment);
    return true;
}

// List order decides, not size or address: of two read-only segments the one given first receives
// the code. The pointer refers to an element of the list, so the list must not change while it is
// used.
const MkldSegment *firstSegment(const QList<MkldSegment> &segments, bool readOnly)
{
    for (const MkldSegment &segment : segments) {
        if (segment.readOnly == readOnly)
            return &segment;
    }
    return nullptr;
}

// One output section: its header line, its body lines and its placement.
void appendSection(QByteArray &script, const QString &header, const QStringList &body, const QString &placement,
                   const QString &fill)
{
    // The header carries its own colon and attributes, as in ".data : ALIGN(4)".
    QString text = QStringLiteral("  ") + header + QStringLiteral("\n  {\n");
    for (const QString &line : body)
        text += QStringLiteral("    ") + line + QLatin1Char('\n');
    // The placement is inserted as text and may hold more than a region name: .data passes "RAM AT
    // > FLASH" for regions of those names.
    text += QStringLiteral("  } > ") + placement;
    if (!fill.isEmpty())
        text += QStringLiteral(" =") + fill;
    text += QLatin1Char('\n');
    script += text.toUtf8();
}

} // namespace

QString mkldUsage()
{
    return QStringLiteral(
        "usage: mkld [-target NAME] (-memory-map-segments LIST | -memory-map-file FILE) [-memory-map-macros LIST]\n"
        "            [-section-placement-file FILE] [-section-placement-macros LIST] [-check-segment-overflow]\n"
        "            [-check-section-overflow] [-symbols NAME=VALUE;...] [-default-fill-pattern NUMBER] SCRIPT\n");
}

// Fills the options as it goes, so after a failure they may be partly set. When an option is
// repeated, its last value wins.
bool parseMkldArguments(const QStringList &arguments, MkldOptions &options, QString &error)
{
    bool havePath = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Whatever lacks a leading dash is the script path, an empty argument included, so
        // havePath records its presence instead of a test for empty text.
        if (!argument.startsWith(QLatin1Char('-'))) {
            if (havePath) {
                error = QStringLiteral("more than one script file: '%1' and '%2'").arg(options.scriptPath, argument);
                return false;
            }
            options.scriptPath = argument;
            havePath = true;
            continue;
        }
        const MkldOptionRow *row = findOption(argument);
        if (!row) {
            error = QStringLiteral("unknown option '%1'").arg(argument);
            return false;
        }
        if (row->kind == OptionKind::Value) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("option '%1' needs a value").arg(argument);
                return false;
            }
            // The next argument is taken whatever it looks like, even with a leading dash, and
            // stepping over it keeps it from being parsed as an option.
            options.*(row->value) = arguments.at(++i);
        }
        // For an option with a value this records that it was given, even if the value is empty.
        if (row->flag)
            options.*(row->flag) = true;
    }
    if (!havePath) {
        error = QStringLiteral("no script file given");
        return false;
    }
    return true;
}

// Appends to the list and stops at the first bad entry; segments accepted before it stay in the
// list, so the caller must give up on false.
bool readSegmentList(const QString &text, QList<MkldSegment> &segments, QString &error)
{
    for (const MemorySegmentEntry &entry : readMemorySegmentEntries(text)) {
        if (!entry.complete || !entry.numbersRead) {
            error = QStringLiteral("memory segment '%1' is not of the form NAME ACCESS START SIZE").arg(entry.text);
            return false;
        }
        // The largest size accepted is 0xffffffff. The limit applies to the size alone; the start
        // is checked in addSegment.
        if (entry.size > std::numeric_limits<quint32>::max()) {
            error = QStringLiteral("memory segment '%1' is larger than 32 bits can tell").arg(entry.name);
            return false;
        }
        if (!addSegment(segments, {entry.name, entry.isReadOnly(), entry.start, entry.size}, error))
            return false;
    }
    return true;
}

bool readMemoryMapSegments(const MemoryMap &map, QList<MkldSegment> &segments, QString &error)
{
    for (const MemoryMapElement *element : map.memorySegments(false)) {
        // Segments that cannot be written hold no data; only read-only
        // ones are candidates for code.
        MkldSegment segment{element->nameText(), element->isReadOnlyAccess(), element->start(), element->size()};
        // A segment that passes this test without being read-only is later treated as read-write,
        // so it can be chosen for .data and .bss.
        if (!element->isReadOnlyAccess() && (element->isNoAccess() || element->isWriteOnlyAccess()))
            continue;
        if (!addSegment(segments, segment, error))
            return false;
    }
    return true;
}

// Keeps the symbols in the order given, which is the order in which they are written to the
// script.
bool readSymbolList(const QString &text, QList<MkldSymbol> &symbols, QString &error)
{
    for (const QString &entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so the value may contain others: "same=a==b" gives the
        // name "same" and the value "a==b".
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString name = entry.left(equals).trimmed();
        const QString value = entry.mid(equals + 1).trimmed();
        // Without an equals sign, name and value both hold the whole entry; the test of equals is
        // what refuses it. An entry of blanks fails here too, as only empty ones are skipped by
        // the split.
        if (equals < 0 || !isSymbolName(name) || !isExpression(value)) {
            error = QStringLiteral("symbol definition '%1' is not of the form NAME=VALUE").arg(entry);
            return false;
        }
        symbols.append({name, value});
    }
    return true;
}

// Does every check before the first assignment to script, so on failure the caller's text is
// unchanged.
bool linkerScriptText(const MkldOptions &options, const QList<MkldSegment> &segments, QByteArray &script,
                      QString &error)
{
    const MkldSegment *code = firstSegment(segments, true);
    const MkldSegment *data = firstSegment(segments, false);
    if (!code || !data) {
        error = code ? QStringLiteral("no read-write memory segment to place data in")
                     : QStringLiteral("no read-only memory segment to place code in");
        return false;
    }
    QList<MkldSymbol> symbols;
    if (!readSymbolList(options.symbols, symbols, error))
        return false;
    QString fill;
    if (!options.fillPattern.isEmpty()) {
        bool ok = false;
        // The number is rewritten with eight digits, and ld counts leading zeros of a hexadecimal
        // fill as part of the pattern: 0xff becomes 0x000000ff and fills with the bytes 00 00 00
        // ff. The text is discarded if the number was not read.
        fill = hex(strictCNumber(options.fillPattern, &ok));
        if (!ok) {
            error = QStringLiteral("fill pattern '%1' is not a number").arg(options.fillPattern);
            return false;
        }
    }

    script = "/* Linker script written by mkld";
    // The target appears only inside the script's opening comment. A name that is not a plain
    // identifier is left out without an error, as it could otherwise close the comment.
    if (!options.target.isEmpty() && isIdentifier(options.target))
        script += " for the target " + options.target.toUtf8();
    script += ". */\n\nMEMORY\n{\n";
    // Every segment is declared, also those in which no section is placed, so symbol expressions
    // can use ORIGIN and LENGTH of any of them. A line reads "FLASH (rx) : ORIGIN = 0x08000000,
    // LENGTH = 0x00040000".
    for (const MkldSegment &segment : segments) {
        script += QStringLiteral("  %1 (%2) : ORIGIN = %3, LENGTH = %4\n")
                      .arg(segment.name, segment.readOnly ? QStringLiteral("rx") : QStringLiteral("rwx"),
                           hex(segment.start), hex(segment.size))
                      .toUtf8();
    }
    script += "}\n\nSECTIONS\n{\n";
    const QString flash = code->name;
    const QString ram = data->name;
    // Placed first so that the vectors begin at the origin of the code region. KEEP holds them
    // when ld drops unreferenced sections, since code does not normally refer to them.
    appendSection(script, QStringLiteral(".vectors :"), {QStringLiteral("KEEP(*(.vectors .vectors.*))")}, flash,
                  fill);
    // The second line collects the glue and veneers ld makes for ARM; .init and .fini are kept for
    // the same reason as the vectors.
    appendSection(script, QStringLiteral(".text :"),
                  {QStringLiteral("*(.text .text.* .gnu.linkonce.t.*)"),
                   QStringLiteral("*(.glue_7 .glue_7t .vfp11_veneer .v4_bx)"), QStringLiteral("KEEP(*(.init))"),
                   QStringLiteral("KEEP(*(.fini))")},
                  flash, fill);
    appendSection(script, QStringLiteral(".rodata :"), {QStringLiteral("*(.rodata .rodata.* .gnu.linkonce.r.*)")},
                  flash, fill);
    appendSection(script, QStringLiteral(".ARM.extab :"),
                  {QStringLiteral("*(.ARM.extab* .gnu.linkonce.armextab.*)")}, flash, fill);
    // The two symbols enclose the index table with which the ARM unwinder finds the entry for an
    // address, so they must stay directly around the input sections.
    appendSection(script, QStringLiteral(".ARM.exidx :"),
                  {QStringLiteral("__exidx_start = .;"), QStringLiteral("*(.ARM.exidx* .gnu.linkonce.armexidx.*)"),
                   QStringLiteral("__exidx_end = .;")},
                  flash, fill);
    // The section runs in the read-write region but its initial contents are stored in the
    // read-only one, for startup code to copy. Both ends are aligned to 4, so the copy can go word
    // by word.
    appendSection(script, QStringLiteral(".data : ALIGN(4)"),
                  {QStringLiteral("__data_start__ = .;"), QStringLiteral("*(.data .data.* .gnu.linkonce.d.*)"),
                   QStringLiteral(". = ALIGN(4);"), QStringLiteral("__data_end__ = .;")},
                  ram + QStringLiteral(" AT > ") + flash, fill);
    // The source address of that copy, whereas __data_start__ is its destination.
    script += "  __data_load_start__ = LOADADDR(.data);\n";
    // Takes no space in the loaded image and so gets no fill. COMMON must lie between the two
    // symbols, or uninitialised globals placed there would be missed when the range is cleared.
    appendSection(script, QStringLiteral(".bss (NOLOAD) : ALIGN(4)"),
                  {QStringLiteral("__bss_start__ = .;"), QStringLiteral("*(.bss .bss.* .gnu.linkonce.b.*)"),
                   QStringLiteral("*(COMMON)"), QStringLiteral(". = ALIGN(4);"), QStringLiteral("__bss_end__ = .;")},
                  ram, QString());
    // One past the last byte of the region: an origin of 0x20000000 and a length of 0x10000 give
    // 0x20010000, the starting point for a stack that grows down.
    script += QStringLiteral("  __stack_end__ = ORIGIN(%1) + LENGTH(%1);\n").arg(ram).toUtf8();
    // A value may contain a percent sign as an operator; name and value are inserted in one call,
    // so such text is not taken for a placeholder.
    for (const MkldSymbol &symbol : symbols)
        script += QStringLiteral("  %1 = %2;\n").arg(symbol.name, symbol.value).toUtf8();
    script += "}\n";
    // Relies on the section order above: the load image of .data is the last thing in the code
    // region and .bss the last in the data region. A section added behind either must be added to
    // these checks. Ending exactly at the region's end is allowed, because both sides are
    // addresses one past the last byte.
    if (options.checkSegmentOverflow) {
        script += QStringLiteral("\nASSERT(LOADADDR(.data) + SIZEOF(.data) <= ORIGIN(%1) + LENGTH(%1), "
                                 "\"memory segment %1 overflows\");\n"
                                 "ASSERT(ADDR(.bss) + SIZEOF(.bss) <= ORIGIN(%2) + LENGTH(%2), "
                                 "\"memory segment %2 overflows\");\n")
                      .arg(flash, ram)
                      .toUtf8();
    }
    return true;
}

// Leaves the message alone on success, so the caller can print whatever is not empty.
int runMkld(const QStringList &arguments, QString &message)
{
    MkldOptions options;
    if (!parseMkldArguments(arguments, options, message)) {
        message = QStringLiteral("mkld: ") + message + QLatin1Char('\n') + mkldUsage();
        return 2;
    }
    // Gives the status 1 along with the text, so each failure after parsing is a single return
    // statement.
    const auto fail = [&message](const QString &text) {
        message = QStringLiteral("mkld: ") + text + QLatin1Char('\n');
        return 1;
    };
    // Placing sections by a placement file is not done yet: refusing it is
    // better than a script that silently ignores what the file asks for.
    if (options.hasSectionPlacementFile)
        return fail(QStringLiteral("section placement files are not read yet, cannot use '%1'")
                        .arg(options.sectionPlacementFile));

    QList<MkldSegment> segments;
    QString error;
    // The list wins when both sources are given. An empty list counts as not given and falls
    // through to the map file.
    if (options.hasSegments && !options.segments.isEmpty()) {
        if (!readSegmentList(options.segments, segments, error))
            return fail(error);
    } else if (options.hasMemoryMapFile && !options.memoryMapFile.isEmpty()) {
        // Declared before the map that is constructed with it, so it is also destroyed after it.
        MacroTable macros;
        MemoryMap map(macros);
        if (!map.load(options.memoryMapFile, options.memoryMapMacros, true)) {
            // A file that is there but refused (a pipe, a device, too
            // large) says why.
            const QString reason = map.readFailure();
            return fail(QStringLiteral("cannot read memory map file '%1'").arg(options.memoryMapFile)
                        + (reason.isEmpty() || !QFileInfo::exists(options.memoryMapFile) ? QString()
                                                                                         : QStringLiteral(": ") + reason));
        }
        if (!readMemoryMapSegments(map, segments, error))
            return fail(error);
    } else {
        return fail(QStringLiteral("no memory segments and no memory map file given"));
    }

    QByteArray script;
    if (!linkerScriptText(options, segments, script, error))
        return fail(error);
    AtomicFile file(options.scriptPath);
    // The chain stops at the first step that fails, so commit is reached only after a complete
    // write, and the error text is fetched right after the failure.
    if (!file.open() || !file.write(script) || !file.commit())
        return fail(QStringLiteral("cannot write '%1': %2").arg(options.scriptPath, file.errorString()));
    return 0;
}
