// The DWARF 5 name index (.debug_names): which entries of which units carry
// a name, so that covered units need not be walked at load.
#include "objectfile/dwarffile.h"

#include <cstring>

namespace {

constexpr std::uint32_t idxCompileUnit = 1;
constexpr std::uint32_t idxTypeUnit = 2;
constexpr std::uint32_t idxDieOffset = 3;

struct IndexAbbreviation
{
    std::uint64_t code = 0;
    std::uint32_t tag = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> attributes; // (DW_IDX, form)
};

// The value of one index attribute; false for a form whose size is unknown.
bool readIndexValue(DataCursor &c, std::uint32_t form, std::uint64_t &value)
{
    value = 0;
    switch (form) {
    case DwarfForm::data1: case DwarfForm::ref1: case DwarfForm::flag: value = c.u8(); break;
    case DwarfForm::data2: case DwarfForm::ref2: value = c.u16(); break;
    case DwarfForm::data4: case DwarfForm::ref4: value = c.u32(); break;
    case DwarfForm::data8: case DwarfForm::ref8: case DwarfForm::ref_sig8: value = c.u64(); break;
    case DwarfForm::udata: case DwarfForm::ref_udata: value = readUleb128(c); break;
    case DwarfForm::sdata: value = std::uint64_t(readSleb128(c)); break;
    case DwarfForm::flag_present: value = 1; break;
    default: return false;
    }
    return c.ok();
}

std::vector<IndexAbbreviation> readIndexAbbreviations(DataCursor c)
{
    std::vector<IndexAbbreviation> table;
    while (!c.atEnd()) {
        IndexAbbreviation abbreviation;
        abbreviation.code = readUleb128(c);
        if (abbreviation.code == 0)
            break;
        abbreviation.tag = static_cast<std::uint32_t>(readUleb128(c));
        while (!c.atEnd()) {
            const auto index = static_cast<std::uint32_t>(readUleb128(c));
            const auto form = static_cast<std::uint32_t>(readUleb128(c));
            if (index == 0 && form == 0)
                break;
            abbreviation.attributes.emplace_back(index, form);
        }
        table.push_back(std::move(abbreviation));
    }
    return table;
}

const IndexAbbreviation *findIndexAbbreviation(const std::vector<IndexAbbreviation> &table, std::uint64_t code)
{
    for (const IndexAbbreviation &abbreviation : table)
        if (abbreviation.code == code)
            return &abbreviation;
    return nullptr;
}

} // namespace

void DwarfFile::readNameIndex(const DwarfSection &names)
{
    DataCursor section = names.cursor(m_bigEndian);
    while (section.remaining() >= 4) {
        const std::size_t start = section.offset();
        const std::uint32_t unitLength = section.u32();
        if (unitLength == 0xffffffff) {
            message(".debug_names at 0x%zx: 64-bit name indexes are not supported\n", start);
            return;
        }
        if (unitLength > section.remaining()) {
            message(".debug_names at 0x%zx is longer than its section\n", start);
            return;
        }
        DataCursor c = section.take(unitLength);
        c.u16(); // version
        c.u16(); // padding
        const std::uint32_t unitCount = c.u32();
        const std::uint32_t localTypeUnitCount = c.u32();
        const std::uint32_t foreignTypeUnitCount = c.u32();
        const std::uint32_t bucketCount = c.u32();
        const std::uint32_t nameCount = c.u32();
        const std::uint32_t abbreviationTableSize = c.u32();
        const std::uint32_t augmentationSize = c.u32();
        c.skip(augmentationSize);

        std::vector<std::uint32_t> unitOffsets;
        for (std::uint32_t i = 0; i < unitCount && c.ok(); ++i) {
            unitOffsets.push_back(c.u32());
            m_namesCovered.insert(unitOffsets.back());
        }
        std::vector<std::uint32_t> typeUnitOffsets;
        for (std::uint32_t i = 0; i < localTypeUnitCount && c.ok(); ++i)
            typeUnitOffsets.push_back(c.u32());
        c.skip(std::uint64_t(foreignTypeUnitCount) * 8);
        c.skip(std::uint64_t(bucketCount) * 4);
        // The hash array is there only with a hash table.
        if (bucketCount != 0)
            c.skip(std::uint64_t(nameCount) * 4);
        DataCursor stringOffsets = c.take(std::uint64_t(nameCount) * 4);
        DataCursor entryOffsets = c.take(std::uint64_t(nameCount) * 4);
        const std::vector<IndexAbbreviation> abbreviations = readIndexAbbreviations(c.take(abbreviationTableSize));
        if (!c.ok()) {
            message(".debug_names at 0x%zx: header does not fit\n", start);
            continue;
        }
        DataCursor pool = c.take(c.remaining());

        for (std::uint32_t i = 0; i < nameCount; ++i) {
            const QString name = QString::fromLatin1(stringAt(stringOffsets.u32()));
            const std::uint32_t entryOffset = entryOffsets.u32();
            if (!pool.seek(entryOffset)) {
                message(".debug_names at 0x%zx: entry offset 0x%x outside the entry pool\n", start, entryOffset);
                pool.clearError();
                continue;
            }
            // Every entry of the name, up to the end of its list.
            while (pool.ok() && !pool.atEnd()) {
                const std::uint64_t code = readUleb128(pool);
                if (code == 0)
                    break;
                const IndexAbbreviation *abbreviation = findIndexAbbreviation(abbreviations, code);
                if (!abbreviation) {
                    message(".debug_names at 0x%zx: unknown abbreviation 0x%llx\n", start,
                            static_cast<unsigned long long>(code));
                    break;
                }
                DwarfNameIndexEntry record;
                record.tag = abbreviation->tag;
                record.name = name;
                bool haveOffset = false;
                bool haveUnit = false;
                bool good = true;
                for (const auto &[index, form] : abbreviation->attributes) {
                    std::uint64_t value = 0;
                    if (!readIndexValue(pool, form, value)) {
                        good = false;
                        break;
                    }
                    if (index == idxDieOffset) {
                        record.entryOffset = static_cast<std::uint32_t>(value);
                        haveOffset = true;
                    } else if (index == idxCompileUnit) {
                        if (value < unitOffsets.size()) {
                            record.unitOffset = unitOffsets[value];
                            haveUnit = true;
                        }
                    } else if (index == idxTypeUnit) {
                        if (value < typeUnitOffsets.size()) {
                            record.unitOffset = typeUnitOffsets[value];
                            record.inTypeUnit = true;
                            haveUnit = true;
                        }
                    }
                }
                if (!good) {
                    message(".debug_names at 0x%zx: undecodable entry\n", start);
                    break;
                }
                // Without a unit index the entry belongs to the only unit.
                if (!haveUnit && unitOffsets.size() == 1 && typeUnitOffsets.empty()) {
                    record.unitOffset = unitOffsets.front();
                    haveUnit = true;
                }
                if (haveOffset && haveUnit)
                    m_nameIndexEntries.push_back(record);
            }
            pool.clearError();
        }
        if (section.offset() <= start)
            break;
    }
}
