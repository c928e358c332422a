/*
 * Writes parsed DWARF data as text to a C stream, and also drives the readers just to see them
 * run. DwarfFile::dump() goes section by section; its units pass through dumpUnit() and
 * dumpSiblings() into the recursive pair dumpChain() and dumpTree(), which hand each entry to
 * dumpEntry(). An attribute is printed raw first and, for some attributes, with its resolved
 * meaning after it on the same line. exerciseDwarfReaders() feeds the lookups addresses and names,
 * drops the results, and sends a complete dump to the null device.
 */
#include "objectfile/dwarfdump.h"

#include "objectfile/dwarfconstants.h"
#include "objectfile/dwarfexpression.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarflists.h"
#include "objectfile/dwarfmacro.h"
#include "objectfile/ehframe.h"
#include "objectfile/elffile.h"
#include "objectfile/dwarftags.h"

#include <QFile>
#include <QTextStream>

#include <cstring>
#include <vector>

namespace {

// Attribute codes that serve as case labels in dumpEntry(), next to the DwarfAt names.
enum : std::uint32_t { AtCallFile = 0x58, AtLanguage = 0x13 };

// Trees deeper than this are cut in the dump (the entry parser already bounds
// them; the dump must not recurse without end on a broken link either).
constexpr int MaxDumpDepth = 1000;

void indent(FILE *stream, int depth)
{
    for (int i = 0; i < depth; ++i)
        std::fputs("  ", stream);
}

// Gives the printf-style calls a byte string. The result is a temporary, so its c_str() may be
// used only within the same full expression, as the callers here do. Characters outside Latin-1 do
// not survive the conversion.
std::string latin1(const QString &text)
{
    return text.toLatin1().toStdString();
}

// From version 5 on, the value leads to a range list read by readUnitRangeList(), where the
// rnglistx form is passed on as a flag because its value is an index and not an offset. Earlier
// versions use the value as an offset into the Ranges section.
void printRanges(const DwarfDebuggingInformationEntry &entry, const DwarfAttributeValue &value, FILE *stream)
{
    DwarfCompilationUnit *unit = entry.unit;
    if (!unit || !unit->file)
        return;
    const DwarfFile &file = *unit->file;
    if (unit->version >= 5) {
        DwarfRangeList ranges;
        readUnitRangeList(file, *unit, value.value, value.form == DwarfForm::rnglistx, ranges);
        for (const auto &[low, high] : ranges)
            std::fprintf(stream, "0x%llx-0x%llx ", static_cast<unsigned long long>(low),
                         static_cast<unsigned long long>(high));
        return;
    }
    const DwarfSection &section = file.section(DwarfSectionId::Ranges);
    DataCursor c = section.cursor(file.bigEndian());
    const int size = file.is32Bit() ? 4 : 8;
    if (section.isEmpty() || !c.seek(value.value))
        return;
    // Requiring room for a whole pair, 8 bytes in a 32-bit file and 16 in a 64-bit one, keeps a
    // cut-off tail from being read as a range. A pair of two zeros is the regular end of the list.
    while (c.remaining() >= std::size_t(2 * size)) {
        const std::uint64_t begin = c.unsignedValue(size);
        const std::uint64_t end = c.unsignedValue(size);
        if (begin == 0 && end == 0)
            break;
        std::fprintf(stream, "0x%llx-0x%llx ", static_cast<unsigned long long>(begin),
                     static_cast<unsigned long long>(end));
    }
}

// The form decides how the value is read: exprloc holds the expression itself, loclistx an index,
// sec_offset a section offset whose list format depends on the unit's version. Any other form adds
// nothing to the raw value already printed.
void printLocation(const DwarfDebuggingInformationEntry &entry, const DwarfAttributeValue &value, FILE *stream)
{
    DwarfCompilationUnit *unit = entry.unit;
    if (!unit || !unit->file)
        return;
    const DwarfFile &file = *unit->file;
    const DwarfLocationSections sections = DwarfLocationSections::of(file);
    if (value.form == DwarfForm::exprloc) {
        const auto block = value.block();
        printLocationExpression(stream, file.is32Bit(), entry.bigEndian != 0, block.data(),
                                std::uint32_t(block.size()));
    } else if (value.form == DwarfForm::loclistx) {
        // A list takes several lines, so it starts below the attribute, while a single expression
        // stays on the attribute's line.
        std::fputs("\n", stream);
        printLocationListV5(sections, stream, value.value, *unit, true);
    } else if (value.form == DwarfForm::sec_offset) {
        std::fputs("\n", stream);
        if (unit->version >= 5)
            printLocationListV5(sections, stream, value.value, *unit, false);
        else
            printLocationList(sections, stream, value.value, file);
    }
}

void printTarget(const DwarfDebuggingInformationEntry *target, const char *failure, FILE *stream)
{
    if (target)
        std::fprintf(stream, "%s (0x%X)", latin1(Dwarf::tagName(target->tag)).c_str(), target->offset);
    else
        std::fputs(failure, stream);
}

// Needed because dumpTree() and dumpChain() call each other: the chain walks siblings in a loop,
// the tree prints one entry and goes down to its children. Only nesting uses stack, not the number
// of siblings.
void dumpTree(const DwarfDebuggingInformationEntry &entry, FILE *stream, int depth);

void dumpChain(const DwarfDebuggingInformationEntry *entry, FILE *stream, int depth)
{
    if (depth > MaxDumpDepth)
        return;
    // The count ends the walk if sibling links form a loop, which the depth limit cannot notice
    // because the depth stays the same along a chain.
    for (std::size_t count = 0; entry && count < 10000000; entry = entry->nextSibling, ++count)
        dumpTree(*entry, stream, depth);
}

void dumpTree(const DwarfDebuggingInformationEntry &entry, FILE *stream, int depth)
{
    dumpEntry(entry, stream, depth);
    dumpChain(entry.firstChild, stream, depth + 1);
}

} // namespace

void printAttributeValue(const DwarfAttributeValue &value, FILE *stream)
{
    std::fprintf(stream, "%s %s ", latin1(Dwarf::attributeName(value.attribute)).c_str(),
                 latin1(Dwarf::formName(value.form)).c_str());
    switch (value.formClass) {
    case DwarfFormClass::Constant:
        // A type signature is classed as a constant but names a type unit, so it is labelled to
        // match the "Signature:" lines of the type units.
        if (value.form == DwarfForm::ref_sig8)
            std::fprintf(stream, "signature: 0x%llx ", static_cast<unsigned long long>(value.value));
        else
            std::fprintf(stream, "0x%llx ", static_cast<unsigned long long>(value.value));
        break;
    // The cast brings back the sign: a value with all 64 bits set prints as -1.
    case DwarfFormClass::Signed: std::fprintf(stream, "%lld ", static_cast<long long>(value.value)); break;
    case DwarfFormClass::Block:
        for (std::uint8_t byte : value.block())
            std::fprintf(stream, "0x%02x ", byte);
        break;
    case DwarfFormClass::Reference: std::fprintf(stream, "0x%llx ", static_cast<unsigned long long>(value.value)); break;
    case DwarfFormClass::String:
        // The length is passed explicitly, so the text needs no terminating zero. A null view
        // prints nothing.
        if (const QByteArrayView text = value.textBytes(); !text.isNull())
            std::fwrite(text.data(), 1, std::size_t(text.size()), stream);
        break;
    }
}

// Prints one entry without its children. The attributes get the same indentation as the tag, two
// spaces per level, and an empty line closes the entry.
void dumpEntry(const DwarfDebuggingInformationEntry &entry, FILE *stream, int depth)
{
    indent(stream, depth);
    std::fprintf(stream, "%s (0x%X)\n", latin1(Dwarf::tagName(entry.tag)).c_str(), entry.offset);
    for (const DwarfAttributeValue &value : entry.attributes) {
        indent(stream, depth);
        printAttributeValue(value, stream);
        switch (value.attribute) {
        // The target is shown by tag and offset only. Printing its contents here would repeat
        // whole entries and could follow references in circles.
        case DwarfAt::abstract_origin: printTarget(entry.getAbstractOrigin(), "getAbstractOrigin() failed", stream); break;
        case DwarfAt::specification: printTarget(entry.getSpecification(), "getSpecification() failed", stream); break;
        case DwarfAt::decl_file:
        case AtCallFile:
            // File numbers mean something only within the unit's own file table, so an entry
            // without a unit shows just the number.
            if (entry.unit)
                std::fputs(latin1(entry.unit->fileName(value.value)).c_str(), stream);
            break;
        case DwarfAt::ranges: printRanges(entry, value, stream); break;
        case DwarfAt::location: printLocation(entry, value, stream); break;
        case AtLanguage: std::fputs(latin1(Dwarf::languageName(std::uint32_t(value.value))).c_str(), stream); break;
        default: break;
        }
        std::fputs("\n", stream);
    }
    std::fputs("\n", stream);
}

void dumpEntryTree(const DwarfDebuggingInformationEntry &entry, FILE *stream, int depth)
{
    dumpTree(entry, stream, depth);
}

void dumpSiblings(const DwarfDebuggingInformationEntry *entry, FILE *stream, int depth)
{
    dumpChain(entry, stream, depth);
}

void dumpUnit(DwarfCompilationUnit &unit, FILE *stream)
{
    if (!unit.rootEntry())
        return;
    dumpSiblings(unit.firstEntry(), stream, 1);
}

void dumpAbbreviation(const DwarfAbbreviation &abbreviation, FILE *stream)
{
    std::fprintf(stream, "0x%x %s %s\n", abbreviation.code, latin1(Dwarf::tagName(abbreviation.tag)).c_str(),
                 abbreviation.hasChildren ? "DW_CHILDREN_yes" : "DW_CHILDREN_no");
    for (const auto &[attribute, form] : abbreviation.attributeSpecs)
        std::fprintf(stream, "  %s %s\n", latin1(Dwarf::attributeName(attribute)).c_str(),
                     latin1(Dwarf::formName(form)).c_str());
}

// Writes to standard output, unlike the other printers here, which take a stream. Null data gives
// just the line end, whatever the length.
void printHexBytes(const std::uint8_t *data, std::uint32_t length)
{
    for (std::uint32_t i = 0; data && i < length; ++i)
        std::printf("%02X ", data[i]);
    std::printf("\n");
}

void DwarfFile::dump(FILE *stream)
{
    std::fputs("\nLine\n", stream);
    m_sourceMap.dump(stream);
    std::fputs("\nFrame\n", stream);
    m_debugFrame.dump(stream);
    std::fputs("\nDebugging Information\n", stream);
    for (const auto &unit : m_units)
        dumpUnit(*unit, stream);
    std::fputs("\nDebug Types\n", stream);
    for (const auto &unit : m_typeUnits) {
        std::fprintf(stream, "\nSignature: 0x%llx\n\n", static_cast<unsigned long long>(unit->typeSignature));
        dumpUnit(*unit, stream);
    }
    // The next tables are written through a QFile on the same handle, so what is buffered so far
    // goes out first to keep the sections in order.
    std::fflush(stream);
    {
        // The inner scope destroys the QFile before the macro sections are written with stdio
        // again. DontCloseHandle leaves the stream open, since it belongs to the caller and is
        // still needed below.
        QFile out;
        if (out.open(stream, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::DontCloseHandle)) {
            QTextStream text(&out);
            text << "\nPubnames\n";
            printNameTable(m_names, text);
            text << "\nPubtypes\n";
            printNameTable(m_types, text);
            text << "\nAranges\n";
            printAddressRanges(m_addressRanges, text);
            text.flush();
        }
    }
    std::fputs("\nMacros\n", stream);
    const DwarfSection &macro = section(DwarfSectionId::Macro);
    printMacroSection(DwarfMacroSection{this, macro.data, macro.size}, stream);
    std::fputs("\nMacinfo\n", stream);
    const DwarfSection &macinfo = section(DwarfSectionId::Macinfo);
    printMacinfoSection(DwarfMacroSection{this, macinfo.data, macinfo.size}, stream);
}

// ---- driving every reader (fuzzing and damage tests)

namespace {

// Bounds the work per loop, so that a large file does not make a run endless.
constexpr std::size_t ExerciseLimit = 2048;

void exerciseFrames(CallFrameTable &table, FILE *sink)
{
    std::size_t count = 0;
    // fdes() returns a reference into the table; the copy keeps the loop independent of the calls
    // made on the table inside it.
    const std::vector<FdeRecord> fdes = table.fdes();
    for (const FdeRecord &fde : fdes) {
        if (++count > ExerciseLimit)
            break;
        // The end is inclusive, so these are the first two addresses, the last one and the one
        // just past it. For an FDE over 0x1000 to 0x10ff they are 0x1000, 0x1001, 0x10ff and
        // 0x1100.
        for (std::uint64_t address : {fde.start, fde.start + 1, fde.end, fde.end + 1}) {
            table.findPc(address);
            table.dumpRules(sink);
        }
        table.maxCfaOffset(fde.start);
        table.dumpInitialRules(sink);
    }
    table.findPc(0);
    table.dump(sink);
}

void exerciseEntries(DwarfFile &file, DwarfCompilationUnit &unit)
{
    const DwarfLocationSections sections = DwarfLocationSections::of(file);
    std::size_t count = 0;
    for (const auto &entry : unit.entries) {
        if (++count > ExerciseLimit)
            break;
        file.typeName(entry.get());
        int depth = 0;
        file.stripTypedefs(entry.get(), depth);
        for (const DwarfAttributeValue &value : entry->attributes) {
            if (value.attribute != DwarfAt::location)
                continue;
            std::uint32_t length = 0;
            // The lowest address, an ordinary one and the highest possible one, to reach both ends
            // of the address comparisons.
            for (std::uint64_t pc : {std::uint64_t(0), std::uint64_t(0x1000), ~std::uint64_t(0)}) {
                if (value.form == DwarfForm::loclistx)
                    findLocationListEntry(sections, value.value, pc, length, unit, true);
                else if (value.form == DwarfForm::sec_offset)
                    findLocationExpression(sections, value.value, pc, length, unit);
            }
        }
    }
    for (DwarfDebuggingInformationSubprogram *function : unit.subprograms) {
        // The count runs on from the entries above. After 100 entries up to 3996 functions are
        // tried; after a loop stopped by the limit, count is 2049 and 2047 functions remain.
        if (++count > 2 * ExerciseLimit)
            break;
        QString name, returned, path;
        std::int32_t line = 0;
        std::uint64_t start = 0, end = 0;
        file.describeAddress(function->getLowPc() + file.loadOffset(), name, returned, path, line, start, end);
        file.findVariableAt(function->getLowPc());
    }
}

} // namespace

// Results are ignored; the point is that every call returns. The ELF file is optional, and without
// it the exception-handling section dumps are left out. If the null device cannot be opened,
// nothing is run.
void exerciseDwarfReaders(DwarfFile &file, const ElfFile *elf)
{
    FILE *sink = std::fopen("/dev/null", "w");
    if (!sink)
        return;
    const SourceAddressMap &map = file.sourceMap();
    std::size_t count = 0;
    for (const SourceLineRecord *record : map.addressTable()) {
        if (++count > ExerciseLimit)
            break;
        QString path;
        std::int32_t line = 0;
        std::uint64_t start = 0, end = 0;
        map.lineAt(record->address, path, line, start, end);
        map.lineInRange(record->address + 1, record->address - 8, record->address + 8, path, line, start, end);
        QList<std::uint64_t> addresses;
        map.findAddresses(record->file->path(), record->line, addresses);
        file.findFunctionAt(record->address);
    }
    exerciseFrames(file.debugFrame(), sink);
    exerciseFrames(file.ehFrame(), sink);
    for (const auto &unit : file.units())
        exerciseEntries(file, *unit);
    // At most 16 source files with three names each, so no more than 48 macro lookups.
    for (const QString &source : file.sourceFiles().mid(0, 16))
        for (const char *name : {"__STDC__", "VALUE", "X"})
            file.macroValue(QString::fromLatin1(name), source);
    for (const QString &name : {QStringLiteral("main"), QStringLiteral("int"), QStringLiteral("std::string")}) {
        int depth = 0;
        file.findType(name, depth);
        // "std::string" is split into the path "std", "string"; the other two names give a path of
        // one part.
        file.findQualifiedEntry(name.split(QLatin1String("::")));
        file.isTemplateName(name);
    }
    file.globalNames();
    file.dump(sink);
    if (elf) {
        for (const char *name : {".eh_frame_hdr", ".gcc_except_table"}) {
            const ElfSection *section = elf->findSection(QString::fromLatin1(name));
            if (!section)
                continue;
            const auto bytes = section->bytes();
            // The third character tells the two names apart: 'h' in ".eh_frame_hdr", 'c' in
            // ".gcc_except_table". A name added to the list must fit this test.
            if (name[2] == 'h')
                dumpEhFrameHdr(sink, file, bytes.data(), std::uint32_t(bytes.size()));
            else
                dumpLsda(sink, file, bytes.data(), std::uint32_t(bytes.size()));
        }
    }
    std::fclose(sink);
}
