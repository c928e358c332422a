#include "objectfile/dwarfunit.h"

#include "objectfile/dwarffile.h"
#include "objectfile/dwarftags.h"

#include <QSet>

#include <algorithm>

namespace {

// Entries never take less than one byte, but a reservation sized from a
// damaged unit length must not ask for the moon.
constexpr std::size_t maxEntryReservation = 1u << 20;

bool byName(const DwarfDebuggingInformationEntry *a, const DwarfDebuggingInformationEntry *b)
{
    return a->name() < b->name();
}

} // namespace

DwarfCompilationUnit::DwarfCompilationUnit(bool bigEndian) : bigEndian(bigEndian) {}

DwarfCompilationUnit::~DwarfCompilationUnit() = default;

DataCursor DwarfCompilationUnit::unitCursor() const
{
    return DataCursor(start, start ? std::size_t(end - start) : 0,
                      bigEndian ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
}

int DwarfCompilationUnit::effectiveAddressSize() const
{
    if (addressSize == 2 || addressSize == 4 || addressSize == 8)
        return addressSize;
    return file && !file->is32Bit() ? 8 : 4;
}

std::uint64_t DwarfCompilationUnit::read(bool bigEndianOrder, DwarfFile *owner, const DwarfSection &section,
                                         std::uint32_t sectionOffset, bool typeUnit)
{
    bigEndian = bigEndianOrder;
    file = owner;
    offset = sectionOffset;
    isTypeUnit = typeUnit;
    entries.clear();
    abbreviations.clear();
    root.reset();
    addrBase = strOffsetsBase = rnglistsBase = loclistsBase = 0;
    m_parsed = false;
    m_indexed = false;
    m_firstEntry = nullptr;

    DataCursor header = section.cursor(bigEndian);
    if (!header.seek(sectionOffset) || header.remaining() < 4) {
        start = end = nullptr;
        return 0;
    }
    start = section.data + sectionOffset;
    std::uint64_t length = header.u32();
    if (length == 0xffffffff) {
        is64BitFormat = true;
        length = header.remaining() >= 8 ? header.u64() : 0;
    }
    const std::uint64_t lengthField = is64BitFormat ? 12 : 4;
    if (length == 0) {
        end = start + std::min<std::uint64_t>(lengthField, section.size - sectionOffset);
        return 0;
    }
    if (length > header.remaining()) {
        // A unit cannot be longer than its section: everything from here on
        // is unusable.
        if (file)
            file->message("unit at 0x%x is longer than its section\n", sectionOffset);
        end = start;
        return 0;
    }
    end = start + lengthField + length;

    DataCursor c = unitCursor();
    c.seek(lengthField);
    auto field = [&c](int size) -> std::uint64_t {
        if (c.remaining() < std::size_t(size)) {
            c.seek(c.size());
            return 0;
        }
        return c.unsignedValue(size);
    };
    if (length > 1) {
        version = static_cast<std::uint16_t>(field(2));
        if (version >= 5) {
            unitType = static_cast<std::uint8_t>(field(1));
            addressSize = static_cast<std::uint8_t>(field(1));
            abbreviationOffset = field(offsetSize());
            // DWARF 5 keeps its type units in .debug_info; the header then
            // carries the signature, and skeleton and split units an id.
            if (unitType == 2 || unitType == 6) {
                isTypeUnit = true;
                typeSignature = field(8);
                typeOffset = static_cast<std::uint32_t>(field(offsetSize()));
            } else if (unitType == 4 || unitType == 5) {
                field(8);
            }
        } else {
            abbreviationOffset = field(offsetSize());
            addressSize = static_cast<std::uint8_t>(field(1));
            if (isTypeUnit) {
                typeSignature = field(8);
                typeOffset = static_cast<std::uint32_t>(field(offsetSize()));
            }
        }
    }
    cursor = static_cast<std::uint32_t>(c.offset());
    readAbbreviations();
    readRoot();
    const std::uint64_t next = std::uint64_t(sectionOffset) + lengthField + length;
    return next < section.size ? next : 0;
}

void DwarfCompilationUnit::readAbbreviations()
{
    if (!file)
        return;
    const DwarfSection &section = file->section(DwarfSectionId::Abbrev);
    if (abbreviationOffset >= section.size || section.isEmpty())
        return;
    DataCursor c = section.cursor(file->bigEndian());
    c.seek(abbreviationOffset);
    while (!c.atEnd()) {
        DwarfAbbreviation abbreviation;
        const std::uint64_t code = readUleb128(c);
        if (code == 0)
            break;
        abbreviation.code = static_cast<std::uint32_t>(code);
        abbreviation.tag = static_cast<std::uint32_t>(readUleb128(c));
        abbreviation.hasChildren = !c.atEnd() && c.u8() != 0;
        while (!c.atEnd()) {
            const auto attribute = static_cast<std::uint32_t>(readUleb128(c));
            const auto form = static_cast<std::uint32_t>(readUleb128(c));
            if (attribute == 0 || form == 0)
                break;
            if (form == DwarfForm::implicit_const)
                abbreviation.implicitConstants.emplace_back(attribute, static_cast<std::int32_t>(readSleb128(c)));
            else
                abbreviation.attributeSpecs.emplace_back(attribute, form);
        }
        abbreviations.push_back(std::move(abbreviation));
    }
    std::stable_sort(abbreviations.begin(), abbreviations.end(),
                     [](const DwarfAbbreviation &a, const DwarfAbbreviation &b) { return a.code < b.code; });
}

const DwarfAbbreviation *DwarfCompilationUnit::findAbbreviation(std::uint64_t code) const
{
    const auto found = std::lower_bound(abbreviations.begin(), abbreviations.end(), code,
                                        [](const DwarfAbbreviation &a, std::uint64_t c) { return a.code < c; });
    return found != abbreviations.end() && found->code == code ? &*found : nullptr;
}

void DwarfCompilationUnit::readRoot()
{
    DataCursor c = unitCursor();
    if (!c.seek(cursor) || c.atEnd())
        return;
    const std::uint32_t rootOffset = cursor;
    const DwarfAbbreviation *abbreviation = findAbbreviation(readUleb128(c));
    if (!abbreviation)
        return;
    if (!isTypeUnit && abbreviation->tag != DwarfTag::compile_unit && abbreviation->tag != DwarfTag::skeleton_unit)
        return;
    if (version >= 5) {
        // The bases must be known before the root's own indexed forms resolve.
        DataCursor first = c;
        DwarfDebuggingInformationEntry bases(bigEndian, this, *abbreviation, first, rootOffset);
        for (const DwarfAttributeValue &value : bases.attributes) {
            const auto base = static_cast<std::uint32_t>(value.value);
            switch (value.attribute) {
            case DwarfAt::str_offsets_base: strOffsetsBase = base; break;
            case DwarfAt::addr_base: addrBase = base; break;
            case DwarfAt::rnglists_base: rnglistsBase = base; break;
            case DwarfAt::loclists_base: loclistsBase = base; break;
            default: break;
            }
        }
    }
    root = std::make_unique<DwarfDebuggingInformationEntry>(bigEndian, this, *abbreviation, c, rootOffset);
    if (!isTypeUnit && root->name().isEmpty())
        root.reset();
}

DwarfDebuggingInformationEntry *DwarfCompilationUnit::firstEntry()
{
    ensureParsed();
    if (!m_indexed && m_parsed) {
        m_indexed = true;
        sortIndexes();
    }
    return m_firstEntry;
}

void DwarfCompilationUnit::ensureParsed()
{
    // The tree alone: references into this unit need no more, so following
    // them while another unit builds its indexes never nests unit parses.
    if (!m_parsed && file) {
        m_parsed = true;
        parseEntries();
    }
}

std::uint32_t DwarfCompilationUnit::addEntry(std::unique_ptr<DwarfDebuggingInformationEntry> entry)
{
    const auto position = static_cast<std::uint32_t>(entries.size());
    entry->offset = position;
    entries.push_back(std::move(entry));
    return position;
}

DwarfDebuggingInformationEntry *DwarfCompilationUnit::makeEntry(const DwarfAbbreviation &abbreviation,
                                                                DataCursor &c, std::uint32_t entryOffset,
                                                                bool &complete)
{
    std::unique_ptr<DwarfDebuggingInformationEntry> entry;
    if (abbreviation.tag == DwarfTag::formal_parameter || abbreviation.tag == DwarfTag::variable) {
        auto variable = std::make_unique<DwarfDebuggingInformationVariable>(bigEndian, this, abbreviation, c,
                                                                           entryOffset, &complete);
        variables.push_back(variable.get());
        entry = std::move(variable);
    } else if (abbreviation.tag == DwarfTag::subprogram) {
        auto subprogram = std::make_unique<DwarfDebuggingInformationSubprogram>(bigEndian, this, abbreviation,
                                                                               c, entryOffset, &complete);
        subprograms.push_back(subprogram.get());
        entry = std::move(subprogram);
    } else {
        entry = std::make_unique<DwarfDebuggingInformationEntry>(bigEndian, this, abbreviation, c, entryOffset,
                                                                 &complete);
    }
    DwarfDebuggingInformationEntry *raw = entry.get();
    entries.push_back(std::move(entry));
    return raw;
}

void DwarfCompilationUnit::indexEntry(DwarfDebuggingInformationEntry *entry)
{
    switch (entry->tag) {
    case DwarfTag::enumeration_type:
        enumerations.push_back(entry);
        return;
    case DwarfTag::namespace_:
        namespaces.push_back(entry);
        return;
    case DwarfTag::variable:
        if (!static_cast<DwarfDebuggingInformationVariable *>(entry)->hasStaticAddress())
            return;
        break;
    default:
        if (!isIndexedTypeTag(entry->tag) && entry->tag != DwarfTag::subprogram)
            return;
    }
    DwarfAttributeValue value;
    if (entry->findOwnAttribute(DwarfAt::declaration, value))
        return;
    if (entry->findOwnAttribute(DwarfAt::name, value))
        namedEntries.push_back(entry);
    else
        pendingEntries.push_back(entry);
}

void DwarfCompilationUnit::parseEntries()
{
    // The tree is read without recursion: `open` holds, per nesting level, the
    // parent and the last entry of its sibling chain, so deep or damaged trees
    // cannot exhaust the stack.
    struct Level
    {
        DwarfDebuggingInformationEntry *parent;
        DwarfDebuggingInformationEntry *first;
        DwarfDebuggingInformationEntry *last;
    };
    DataCursor c = unitCursor();
    if (!c.seek(cursor))
        return;
    entries.reserve(std::min<std::size_t>(c.remaining(), maxEntryReservation));

    std::vector<Level> open{{nullptr, nullptr, nullptr}};
    auto closeChain = [this](const Level &level) {
        if (level.parent)
            level.parent->firstChild = level.first;
        else
            m_firstEntry = level.first;
    };
    while (!c.atEnd()) {
        const auto entryOffset = static_cast<std::uint32_t>(c.offset());
        const std::uint64_t code = readUleb128(c);
        if (code == 0) {
            closeChain(open.back());
            open.pop_back();
            if (open.empty())
                break;
            continue;
        }
        const DwarfAbbreviation *abbreviation = findAbbreviation(code);
        if (!abbreviation) {
            // The reader has lost its place: the chain is dropped and nothing
            // after it can be trusted.
            file->message("Couldn't find abbreviation 0x%x offset 0x%x\n", unsigned(code), entryOffset);
            open.back().first = nullptr;
            break;
        }
        bool complete = true;
        DwarfDebuggingInformationEntry *entry = makeEntry(*abbreviation, c, entryOffset, complete);
        Level &level = open.back();
        entry->parent = level.parent;
        if (level.last)
            level.last->nextSibling = entry;
        else
            level.first = entry;
        level.last = entry;
        indexEntry(entry);
        if (!complete)
            break;
        if (abbreviation->hasChildren)
            open.push_back({entry, nullptr, nullptr});
    }
    // Chains still open at the end of the unit end there.
    while (!open.empty()) {
        closeChain(open.back());
        open.pop_back();
    }
    if (isTypeUnit && typeOffset != 0) {
        // The type entry stands first; the enclosing entries keep their links.
        if (DwarfDebuggingInformationEntry *typeEntry = entryAtOffset(typeOffset))
            m_firstEntry = typeEntry;
    }
}

void DwarfCompilationUnit::sortIndexes()
{
    // The parse makes entries in offset order; only added ones can break it.
    const auto byOffset = [](const auto &a, const auto &b) { return a->offset < b->offset; };
    if (!std::is_sorted(entries.begin(), entries.end(), byOffset))
        std::stable_sort(entries.begin(), entries.end(), byOffset);
    for (DwarfDebuggingInformationSubprogram *subprogram : subprograms)
        subprogram->getLowPc();
    std::stable_sort(subprograms.begin(), subprograms.end(),
                     [](const auto *a, const auto *b) { return a->lowPc < b->lowPc; });
    std::vector<std::pair<std::uint64_t, DwarfDebuggingInformationVariable *>> byAddress;
    byAddress.reserve(variables.size());
    for (DwarfDebuggingInformationVariable *variable : variables)
        byAddress.emplace_back(variable->getAddress(), variable);
    std::stable_sort(byAddress.begin(), byAddress.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 0; i < byAddress.size(); ++i)
        variables[i] = byAddress[i].second;
    for (DwarfDebuggingInformationEntry *entry : pendingEntries) {
        const DwarfDebuggingInformationEntry *declaration = entry->getSpecification();
        if (declaration && !declaration->name().isEmpty()) {
            entry->cachedName = declaration->name();
            namedEntries.push_back(entry);
        }
    }
    for (DwarfDebuggingInformationEntry *entry : namedEntries)
        entry->name();
    std::stable_sort(namedEntries.begin(), namedEntries.end(), byName);
    std::stable_sort(namespaces.begin(), namespaces.end(), byName);
}

DwarfDebuggingInformationEntry *DwarfCompilationUnit::entryAtOffset(std::uint64_t unitOffset)
{
    ensureParsed();
    const auto found = std::lower_bound(entries.begin(), entries.end(), unitOffset,
                                        [](const auto &entry, std::uint64_t o) { return entry->offset < o; });
    return found != entries.end() && (*found)->offset == unitOffset ? found->get() : nullptr;
}

void DwarfCompilationUnit::addIncludeDirectory(const QString &directory)
{
    includeDirectories.append(directory);
}

void DwarfCompilationUnit::addFileName(std::uint32_t directoryIndex, const QString &path,
                                       const QString &compilationDirectory)
{
    if (path.startsWith(QLatin1Char('/'))) {
        fileNameList.push_back(path);
        return;
    }
    QString directory;
    if (dwarf5LineTable) {
        if (directoryIndex >= std::uint32_t(includeDirectories.size()))
            return;
        directory = includeDirectories.at(directoryIndex);
    } else if (directoryIndex == 0) {
        directory = compilationDirectory;
    } else if (directoryIndex <= std::uint32_t(includeDirectories.size())) {
        directory = includeDirectories.at(directoryIndex - 1);
    } else {
        return;
    }
    fileNameList.push_back(directory + QLatin1Char('/') + path);
}

QString DwarfCompilationUnit::fileName(std::uint64_t index) const
{
    if (dwarf5LineTable)
        return index < fileNameList.size() ? fileNameList[index] : QString();
    if (index == 0 || index > fileNameList.size())
        return QString();
    return fileNameList[index - 1];
}

QStringList DwarfCompilationUnit::fileNames() const
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &name : fileNameList) {
        if (!seen.contains(name)) {
            seen.insert(name);
            result.append(name);
        }
    }
    return result;
}

bool DwarfCompilationUnit::hasFile(const QString &path) const
{
    return std::find(fileNameList.begin(), fileNameList.end(), path) != fileNameList.end();
}
