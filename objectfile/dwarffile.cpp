/*
 * Turns the debugging sections of one image into units that can be searched by offset, and into
 * file-wide lists of names, types and addresses. Loading runs in a fixed order: sections are
 * located, the ready-made name and address tables are parsed, then type units and ordinary units
 * are decoded, and last come line rows, call frames and the records of the name index. The unit
 * vectors own the decoded units, while the signature map only points into them. Offset look-ups
 * are binary searches, so they depend on the sort that ends the reading of units.
 */
#include "objectfile/dwarffile.h"

#include "objectfile/demangle.h"
#include "objectfile/dwarfelf.h"
#include "objectfile/dwarftags.h"
#include "support/diagnosticlog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The sections load takes, by exact name, in DwarfSectionId order.
const char *const sectionNames[] = {
    ".debug_abbrev", ".debug_info", ".debug_loc", ".debug_loclists", ".debug_str", ".debug_str_offsets",
    ".debug_pubnames", ".debug_pubtypes", ".debug_aranges", ".debug_ranges", ".debug_line",
    ".debug_line_str", ".debug_rnglists", ".debug_addr", ".debug_frame", ".eh_frame", ".debug_macro",
    ".debug_macinfo", ".debug_types", ".debug_names",
};
// This catches a missing or extra name but not two swapped ones. The array is indexed by the
// enumerator's value, so a new section must take the same position in both lists.
static_assert(std::size(sectionNames) == std::size_t(DwarfSectionId::Count));

} // namespace

DwarfFile::DwarfFile(bool bigEndian, bool is32Bit) : m_bigEndian(bigEndian), m_is32Bit(is32Bit) {}

DwarfFile::~DwarfFile() = default;

void DwarfFile::message(const char *format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    logWrite(text);
}

void DwarfFile::trace(const char *, ...) {}

// The ElfDwarfSections adapter is a temporary that lasts only for this call.
void DwarfFile::load(const ElfFile &elf, std::uint32_t loadOffset, bool skipAranges, bool skipCallFrames,
                     bool isExecutable)
{
    load(ElfDwarfSections(elf), loadOffset, skipAranges, skipCallFrames, isExecutable);
}

void DwarfFile::load(const DwarfSectionSource &sections, std::uint32_t loadOffset, bool skipAranges,
                     bool skipCallFrames, bool isExecutable)
{
    m_loadOffset = loadOffset;
    // A linker leaves the address ranges and line rows of code it discarded
    // at address 0; where the program itself has a section at 0 (a vector
    // table, code) what lies there is its own.
    m_programAtZero = isExecutable && sections.hasSectionAtZero();
    // Every slot is assigned before any parsing starts, because the readers below fetch their
    // sections through section(), often more than one each.
    for (int i = 0; i < int(DwarfSectionId::Count); ++i)
        m_sections[i] = sections.findSection(sectionNames[i]);

    const DwarfSection &pubnames = section(DwarfSectionId::Pubnames);
    parseNameTable(m_names, pubnames.data, pubnames.size, *this);
    const DwarfSection &pubtypes = section(DwarfSectionId::Pubtypes);
    parseNameTable(m_types, pubtypes.data, pubtypes.size, *this);
    if (!skipAranges) {
        const DwarfSection &aranges = section(DwarfSectionId::Aranges);
        parseAddressRanges(m_addressRanges, false, aranges.data, aranges.size, *this);
        // Stays false when the table was skipped as well as when it gave no ranges. It is settled
        // before the units are read, so it speaks for .debug_aranges alone.
        m_haveAranges = !m_addressRanges.empty();
    }
    // Type units come before ordinary units, so their signatures are already in m_signatures when
    // readUnits starts indexing names.
    readTypeUnits();
    // Must come before readUnits, which asks coveredByNameIndex for each unit to decide whether to
    // index its entries itself.
    const DwarfSection &names = section(DwarfSectionId::Names);
    if (!names.isEmpty())
        readNameIndex(names);
    readUnits();
    // Rows at 0 are dropped only for a linked program with nothing placed there. In a relocatable
    // object, sections normally start at address 0, so such rows are real code.
    readLinePrograms(isExecutable && !m_programAtZero);
    if (!skipCallFrames)
        readCallFrames(isExecutable);
    // Needs the units decoded and sorted, since it finds them with findUnit. It also appends to
    // both name lists, so they are sorted only afterwards.
    applyNameIndex();
    sortNameTable(m_names);
    sortNameTable(m_types);
}

void DwarfFile::readTypeUnits()
{
    const DwarfSection &types = section(DwarfSectionId::Types);
    std::uint64_t at = 0;
    while (!types.isEmpty() && at < types.size) {
        auto unit = std::make_unique<DwarfCompilationUnit>(m_bigEndian);
        const std::uint64_t next = unit->read(m_bigEndian, this, types, std::uint32_t(at), true);
        // emplace keeps the first unit for a repeated signature. The raw pointer stays valid after
        // the move below, because moving a unique_ptr does not move the unit it owns.
        m_signatures.emplace(unit->typeSignature, unit.get());
        m_typeUnits.push_back(std::move(unit));
        // A unit that does not move the position forward would make the loop endless. The walk
        // stops there, with that unit already kept.
        if (next <= at)
            break;
        at = next;
    }
}

void DwarfFile::readUnits()
{
    const DwarfSection &info = section(DwarfSectionId::Info);
    std::uint64_t at = 0;
    while (!info.isEmpty() && at < info.size) {
        auto unit = std::make_unique<DwarfCompilationUnit>(m_bigEndian);
        const std::uint64_t next = unit->read(m_bigEndian, this, info, std::uint32_t(at), false);
        // DWARF 5 puts type units in .debug_info beside the ordinary ones. They are owned by
        // m_units here, and a signature already registered from .debug_types keeps its earlier
        // unit.
        if (unit->isTypeUnit)
            m_signatures.emplace(unit->typeSignature, unit.get());
        m_units.push_back(std::move(unit));
        if (next <= at)
            break;
        at = next;
    }
    // The name pass starts only once the whole section has been walked, when m_signatures is
    // complete.
    for (const auto &unit : m_units) {
        const DwarfDebuggingInformationEntry *root = unit->rootEntry();
        if (!root || unit->isTypeUnit)
            continue;
        DwarfAttributeValue pubnames;
        // A unit is indexed from its entries only if the name index does not cover it and its root
        // has no nonzero DW_AT_GNU_pubnames. Names of covered units are added later by
        // applyNameIndex.
        const bool ownIndex = root->findOwnAttribute(DwarfAt::GNU_pubnames, pubnames) && pubnames.value != 0;
        if (!coveredByNameIndex(unit->offset) && !ownIndex) {
            indexUnitNames(unit.get());
            indexUnitTypes(unit.get());
        }
    }
    // findUnit and entryAtOffset search m_units by binary search, so this order must hold whenever
    // they are called.
    std::stable_sort(m_units.begin(), m_units.end(),
                     [](const auto &a, const auto &b) { return a->offset < b->offset; });
    sortAddressRanges(m_addressRanges);
}

void DwarfFile::applyNameIndex()
{
    for (const DwarfNameIndexEntry &record : m_nameIndexEntries) {
        // The record's offset must be the exact start of a unit in m_units; a record that matches
        // no unit or no entry is passed over.
        DwarfCompilationUnit *unit = findUnit(record.unitOffset);
        if (!unit)
            continue;
        const DwarfDebuggingInformationEntry *entry = unit->entryAtOffset(record.entryOffset);
        if (!entry)
            continue;
        // The tag tested is the decoded entry's, not the one in the record. Functions and
        // variables go through addGlobalName, which drops those that are not external.
        if (isIndexedTypeTag(entry->tag))
            addName(m_types, qualifiedName(entry), record.unitOffset, record.entryOffset);
        else if (entry->tag == DwarfTag::inlined_subroutine || entry->tag == DwarfTag::subprogram
                 || entry->tag == DwarfTag::variable)
            addGlobalName(unit, entry);
    }
}

DwarfCompilationUnit *DwarfFile::findUnit(std::uint32_t offset) const
{
    const auto found = std::lower_bound(m_units.begin(), m_units.end(), offset,
                                        [](const auto &unit, std::uint32_t o) { return unit->offset < o; });
    // lower_bound gives the first unit at or after the offset, so equality has to be checked: an
    // offset in the middle of a unit answers null.
    return found != m_units.end() && (*found)->offset == offset ? found->get() : nullptr;
}

DwarfDebuggingInformationEntry *DwarfFile::entryAtOffset(std::uint64_t offset) const
{
    if (m_units.empty())
        return nullptr;
    // Finds the first unit that starts after the offset, then steps back one. With units at 0,
    // 0x40 and 0x100, offset 0x50 finds the unit at 0x100, steps back to 0x40 and looks up 0x10
    // inside it.
    auto found = std::upper_bound(m_units.begin(), m_units.end(), offset,
                                  [](std::uint64_t o, const auto &unit) { return o < unit->offset; });
    if (found == m_units.begin())
        return nullptr;
    DwarfCompilationUnit *unit = (found - 1)->get();
    const std::uint64_t inside = offset - unit->offset;
    // The last unit starting before the offset may end before it too, as with a gap or an offset
    // past the last unit.
    if (inside >= unit->length())
        return nullptr;
    return unit->entryAtOffset(inside);
}

DwarfDebuggingInformationEntry *DwarfFile::typeUnitEntry(std::uint64_t signature) const
{
    // The type entry alone: building the unit's indexes here could chain
    // into further units through their signatures.
    const auto found = m_signatures.find(signature);
    return found != m_signatures.end() ? found->second->entryAtOffset(found->second->typeOffset) : nullptr;
}

QByteArrayView DwarfFile::stringIn(DwarfSectionId id, std::uint64_t offset) const
{
    DataCursor c(sectionPointer(section(id), offset));
    if (c.atEnd())
        return {};
    const std::string_view text = c.textUpToNul();
    return {text.data(), qsizetype(text.size())};
}

QByteArrayView DwarfFile::stringAt(std::uint64_t offset) const
{
    return stringIn(DwarfSectionId::Str, offset);
}

QByteArrayView DwarfFile::lineStringAt(std::uint64_t offset) const
{
    return stringIn(DwarfSectionId::LineStr, offset);
}

QByteArrayView DwarfFile::indexedString(const DwarfCompilationUnit *unit, std::uint64_t index) const
{
    const DwarfSection &offsets = section(DwarfSectionId::StrOffsets);
    const int size = unit ? unit->offsetSize() : 4;
    const std::uint64_t base = unit ? unit->strOffsetsBase : 8;
    // The limit keeps the multiplication below from overflowing: 2^40 times 8 is 2^43. With no
    // unit given, index 3 reads 4 bytes at 8 + 3 * 4 = 20.
    if (index > (std::uint64_t(1) << 40))
        return {};
    const std::uint64_t at = base + index * std::uint64_t(size);
    if (!offsets.contains(at, std::uint64_t(size)))
        return {};
    DataCursor c = offsets.cursor(m_bigEndian);
    c.seek(at);
    return stringAt(c.unsignedValue(size));
}

std::uint64_t DwarfFile::indexedAddress(const DwarfCompilationUnit *unit, std::uint64_t index) const
{
    // Without a unit, the entry width follows the ELF class and the table is taken to start at
    // offset 0.
    const int size = unit ? unit->effectiveAddressSize() : (m_is32Bit ? 4 : 8);
    return addressAtIndex(section(DwarfSectionId::Addr), m_bigEndian, unit ? unit->addrBase : 0, index, size);
}

std::uint64_t DwarfFile::readInFileOrder(DataCursor &cursor, int size) const
{
    if (!cursor.ok() || cursor.remaining() < std::size_t(size)) {
        cursor.seek(cursor.size());
        return 0;
    }
    // The value is read through a cursor of its own, so setting the file's byte order does not
    // change that of the caller's cursor.
    DataCursor value = cursor.take(std::uint64_t(size));
    value.setByteOrder(m_bigEndian ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    return value.unsignedValue(size);
}

std::uint64_t DwarfFile::readUint64(DataCursor &cursor) const
{
    return readInFileOrder(cursor, 8);
}

std::uint32_t DwarfFile::readUint24(DataCursor &cursor) const
{
    return static_cast<std::uint32_t>(readInFileOrder(cursor, 3));
}

void DwarfFile::indexUnitNames(DwarfCompilationUnit *unit)
{
    // Called for its effect on the unit, since the result is dropped; keep it ahead of the loops
    // over the unit's lists.
    unit->firstEntry();
    for (const DwarfDebuggingInformationSubprogram *subprogram : unit->subprograms)
        addGlobalName(unit, subprogram);
    for (const DwarfDebuggingInformationVariable *variable : unit->variables)
        addGlobalName(unit, variable);
    // Enumerators are listed under their bare names, without namespace or enumeration, and without
    // the test for DW_AT_external that functions and variables must pass.
    for (const DwarfDebuggingInformationEntry *enumeration : unit->enumerations)
        for (const auto *child = enumeration->firstChild; child; child = child->nextSibling)
            addName(m_names, child->name(), unit->offset, child->offset);
}

void DwarfFile::indexUnitTypes(DwarfCompilationUnit *unit)
{
    unit->firstEntry();
    for (const DwarfDebuggingInformationEntry *entry : unit->namedEntries) {
        if (!isIndexedTypeTag(entry->tag))
            continue;
        DwarfAttributeValue declaration;
        if (entry->findOwnAttribute(DwarfAt::declaration, declaration) && declaration.value != 1)
            continue;
        addName(m_types, qualifiedName(entry), unit->offset, entry->offset);
    }
}

void DwarfFile::addGlobalName(DwarfCompilationUnit *unit, const DwarfDebuggingInformationEntry *entry)
{
    DwarfAttributeValue value;
    // Functions and variables with internal linkage stop here and never enter m_names.
    if (!entry->findAttribute(DwarfAt::external, value, false) || value.value == 0)
        return;
    const QString qualified = qualifiedName(entry);
    addName(m_names, qualified, unit->offset, entry->offset);
    // The entry is listed a second time if its demangled linkage name differs. For _ZN3app3runEi
    // that could be "app::run(int)" beside "app::run", so both spellings lead to the same entry.
    if (entry->findAttribute(DwarfAt::linkage_name, value, false)) {
        const QString readable = demangle(value.text().toLatin1().constData(), DemangleParameters);
        if (!readable.isEmpty() && readable != qualified)
            addName(m_names, readable, unit->offset, entry->offset);
    }
}

QString DwarfFile::qualifiedName(const DwarfDebuggingInformationEntry *entry) const
{
    QString result = entry->name();
    // Only an unbroken run of enclosing namespaces is prepended, innermost first: g becomes b::g,
    // then a::b::g. A class or function as parent ends the walk, so a member declared inside a
    // class keeps its bare name.
    for (const auto *outer = entry->parent; outer && outer->tag == DwarfTag::namespace_; outer = outer->parent)
        result = outer->name() + QLatin1String("::") + result;
    return result;
}
