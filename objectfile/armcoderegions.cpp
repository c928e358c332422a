#include "objectfile/armcoderegions.h"

#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "objectfile/elfsymbol.h"

#include <algorithm>

namespace {

// The kind a mapping symbol's name sets, or -1 for another name.
int mappingKind(const QString &name)
{
    if (name.size() < 2 || name.at(0) != QLatin1Char('$') || (name.size() > 2 && name.at(2) != QLatin1Char('.')))
        return -1;
    switch (name.at(1).unicode()) {
    case 'a':
        return ArmCodeRegion::Arm;
    case 't':
        return ArmCodeRegion::Thumb;
    case 'd':
        return ArmCodeRegion::Data;
    default:
        return -1;
    }
}

// Region starts as (offset, kind), sorted, in force from their offset on.
using Marks = std::vector<std::pair<std::uint64_t, ArmCodeRegion::Kind>>;

void addRegions(const Marks &marks, std::uint64_t size, std::vector<ArmCodeRegion> &regions)
{
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::uint64_t start = marks[i].first;
        const std::uint64_t end = i + 1 < marks.size() ? marks[i + 1].first : size;
        if (start >= end)
            continue;
        if (!regions.empty() && regions.back().kind == marks[i].second)
            regions.back().end = end;
        else
            regions.push_back({start, end, marks[i].second});
    }
}

// The section's symbols by offset: mapping symbols when it has any, else
// its functions with data after each.
Marks sectionMarks(const ElfFile &elf, std::uint32_t sectionIndex, const ElfSection &section)
{
    const bool linked = elf.e_type != elf::ET_REL;
    const std::uint64_t base = linked ? section.sh_addr : 0;
    const std::uint64_t size = section.bytes().size();
    const auto offsetOf = [&](const ElfSymbol &symbol) { return (symbol.st_value & ~std::uint64_t{1}) - base; };
    const auto inside = [&](const ElfSymbol &symbol) {
        return symbol.st_shndx == sectionIndex && (symbol.st_value & ~std::uint64_t{1}) >= base
            && offsetOf(symbol) < size;
    };
    Marks marks;
    for (const ElfSymbol *symbol : section.mappingSymbols) {
        const int kind = mappingKind(symbol->name);
        if (kind >= 0 && inside(*symbol))
            marks.emplace_back(offsetOf(*symbol), ArmCodeRegion::Kind(kind));
    }
    if (marks.empty()) {
        for (std::uint32_t i = 0; i < elf.getSymbolCount(); ++i) {
            const ElfSymbol &symbol = *elf.getSymbol(i);
            if (!symbol.isFunction() || !inside(symbol))
                continue;
            const bool thumb = symbol.type() == elf::STT_ARM_TFUNC || (symbol.st_value & 1);
            const std::uint64_t start = offsetOf(symbol);
            marks.emplace_back(start, thumb ? ArmCodeRegion::Thumb : ArmCodeRegion::Arm);
            if (symbol.st_size != 0 && symbol.st_size < size - start)
                marks.emplace_back(start + symbol.st_size, ArmCodeRegion::Data);
        }
    }
    // Where several marks share an offset, the last one read wins; a
    // function's own mark beats the data mark its neighbour's end left.
    std::stable_sort(marks.begin(), marks.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    Marks unique;
    for (const auto &mark : marks) {
        if (!unique.empty() && unique.back().first == mark.first) {
            if (mark.second != ArmCodeRegion::Data)
                unique.back().second = mark.second;
        } else {
            unique.push_back(mark);
        }
    }
    return unique;
}

} // namespace

std::vector<ArmCodeRegion> armCodeRegions(const ElfFile &elf, std::uint32_t sectionIndex)
{
    std::vector<ArmCodeRegion> regions;
    const ElfSection *section = elf.getSection(sectionIndex);
    if (!section)
        return regions;
    const std::uint64_t size = section->bytes().size();
    if (size == 0)
        return regions;
    Marks marks = sectionMarks(elf, sectionIndex, *section);
    const ArmCodeRegion::Kind unmarked = (elf.e_entry & 1) ? ArmCodeRegion::Thumb : ArmCodeRegion::Arm;
    // Bytes before the first mark: code of the entry's set when no mark
    // says anything, else data (objdump shows them so too).
    if (marks.empty() || marks.front().first != 0)
        marks.insert(marks.begin(), {0, marks.empty() ? unmarked : ArmCodeRegion::Data});
    addRegions(marks, size, regions);
    return regions;
}

std::optional<std::uint64_t> thumbCallTarget(std::uint64_t address, std::uint16_t first, std::uint16_t second)
{
    // 11110 S imm10, then 11 J1 L J2 imm11: L set for BL, clear for BLX
    // (whose target is ARM code on a word boundary).
    if ((first & 0xF800) != 0xF000 || (second & 0xC000) != 0xC000)
        return std::nullopt;
    const bool link = second & 0x1000;
    if (!link && (second & 1))
        return std::nullopt; // BLX with H set is undefined
    const std::uint32_t s = (first >> 10) & 1;
    const std::uint32_t i1 = ~((second >> 13) ^ s) & 1;
    const std::uint32_t i2 = ~((second >> 11) ^ s) & 1;
    std::uint32_t offset = (s << 24) | (i1 << 23) | (i2 << 22) | ((first & 0x3FFu) << 12) | ((second & 0x7FFu) << 1);
    if (s)
        offset |= 0xFE000000u;
    const std::uint64_t pc = address + 4;
    const std::uint64_t base = link ? pc : (pc & ~std::uint64_t{3});
    return (base + std::uint64_t(std::int64_t(std::int32_t(offset)))) & 0xFFFFFFFFu;
}

std::optional<std::uint64_t> armCallTarget(std::uint64_t address, std::uint32_t word)
{
    const std::uint32_t condition = word >> 28;
    std::int32_t offset = std::int32_t(word << 8) >> 6; // imm24 * 4, sign-extended
    if (condition == 0xF) {
        if ((word & 0x0E000000) != 0x0A000000)
            return std::nullopt;
        offset |= std::int32_t((word >> 23) & 2); // BLX: H is bit 1 of the target
    } else if ((word & 0x0F000000) != 0x0B000000) {
        return std::nullopt;
    }
    return (address + 8 + std::uint64_t(std::int64_t(offset))) & 0xFFFFFFFFu;
}
