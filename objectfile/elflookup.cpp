#include "objectfile/elffile.h"

#include <algorithm>
#include <cstring>

using namespace elf;

// Look-ups by address over the lists that loading sorted, and reads of the
// program's memory image. Every symbol address is taken through address().

namespace {
using SymbolList = std::vector<const ElfSymbol *>;

SymbolList::const_iterator lowerBoundOf(const SymbolList &list, std::uint64_t address)
{
    return std::lower_bound(list.begin(), list.end(), address,
                            [](const ElfSymbol *s, std::uint64_t a) { return s->address() < a; });
}

// The end of [start, start + count): false when it does not fit 64 bits.
bool endOf(std::uint64_t start, std::uint64_t count, std::uint64_t &end)
{
    end = start + count;
    return end >= start;
}

// The end of a requested range [address, address + length): false for a
// negative length and for a range that wraps past the top of the address space.
bool requestEndOf(std::uint64_t address, std::int32_t length, std::uint64_t &end)
{
    return length >= 0 && endOf(address, static_cast<std::uint64_t>(length), end);
}

// The end of a region of memory; one that would wrap ends at the top.
std::uint64_t regionEndOf(std::uint64_t start, std::uint64_t count)
{
    std::uint64_t end = 0;
    return endOf(start, count, end) ? end : ~std::uint64_t{0};
}
} // namespace

const ElfSymbol *ElfFile::symbolAtOrBefore(std::uint64_t address) const
{
    const SymbolList &list = m_symbolsByAddress;
    if (list.empty())
        return nullptr;
    const auto it = lowerBoundOf(list, address);
    if (it != list.end() && (*it)->address() == address)
        return *it;
    if (it == list.begin())
        return nullptr;
    return *(it - 1);
}

const ElfSymbol *ElfFile::objectAt(std::uint64_t address, bool searchBackward) const
{
    const SymbolList &list = m_symbolsByAddress;
    auto it = lowerBoundOf(list, address);
    for (; it != list.end() && (*it)->address() == address; ++it) {
        if ((*it)->type() == STT_OBJECT)
            return *it;
    }
    if (!searchBackward)
        return nullptr;
    while (it != list.begin()) {
        --it;
        if ((*it)->type() == STT_OBJECT)
            return *it;
    }
    return nullptr;
}

const ElfSymbol *ElfFile::functionAt(std::uint64_t address, bool searchBackward, bool acceptGlobalCode) const
{
    const auto qualifies = [&](const ElfSymbol &symbol) {
        if (symbol.isFunction())
            return true;
        if (!acceptGlobalCode || symbol.binding() != STB_GLOBAL)
            return false;
        const ElfSection *section = sectionOf(symbol);
        return section && (section->sh_flags & SHF_EXECINSTR);
    };
    const SymbolList &list = m_symbolsByAddress;
    auto it = lowerBoundOf(list, address);
    for (; it != list.end() && (*it)->address() == address; ++it) {
        if (qualifies(**it))
            return *it;
    }
    if (!searchBackward)
        return nullptr;
    while (it != list.begin()) {
        --it;
        if (qualifies(**it))
            return *it;
    }
    return nullptr;
}

std::uint32_t ElfFile::addressSpace(std::uint32_t sectionIndex) const
{
    return e_type == elf::ET_REL ? sectionIndex : 0;
}

bool ElfFile::symbolsAt(std::uint64_t address, const ElfSection *section, std::vector<const ElfSymbol *> &found) const
{
    const SymbolList &list = m_symbolsByAddress;
    for (auto it = lowerBoundOf(list, address); it != list.end() && (*it)->address() == address; ++it) {
        const ElfSection *own = sectionOf(**it);
        if (own && own->hasProgramContent && (!section || own == section))
            found.push_back(*it);
    }
    return !found.empty();
}

bool ElfFile::describeAddress(std::uint64_t address, bool &isCode, std::int32_t &distance) const
{
    const ElfSymbol *symbol = symbolAtOrBefore(address);
    if (!symbol)
        return false;
    const SymbolList &list = m_symbolsByAddress;
    const std::uint64_t at = symbol->address();
    auto it = lowerBoundOf(list, at);
    for (; it != list.end() && (*it)->address() == at; ++it) {
        if ((*it)->type() == STT_OBJECT) {
            isCode = false;
            break;
        }
        if ((*it)->isFunction()) {
            isCode = true;
            break;
        }
    }
    for (; it != list.end(); ++it) {
        const std::uint8_t type = (*it)->type();
        if ((*it)->address() != at && (type == STT_OBJECT || type == STT_FUNC || type == STT_ARM_TFUNC)) {
            distance = static_cast<std::int32_t>((*it)->address() - address);
            break;
        }
    }
    return true;
}

const ElfSymbol *ElfFile::mappingSymbolAt(std::uint64_t address, const ElfSection *section) const
{
    // The mapping symbol in force is the last one at or below the address.
    const auto lastAtOrBelow = [address](const SymbolList &list) -> const ElfSymbol * {
        const auto it = std::upper_bound(list.begin(), list.end(), address,
                                         [](std::uint64_t a, const ElfSymbol *s) { return a < s->address(); });
        return it == list.begin() ? nullptr : *(it - 1);
    };
    if (section && !section->mappingSymbols.empty()) {
        if (const ElfSymbol *found = lastAtOrBelow(section->mappingSymbols))
            return found;
    }
    if (m_mappingSymbols.empty() || !programAt(address))
        return nullptr;
    if (!section)
        return lastAtOrBelow(m_mappingSymbols);
    const auto end = std::upper_bound(m_mappingSymbols.begin(), m_mappingSymbols.end(), address,
                                      [](std::uint64_t a, const ElfSymbol *s) { return a < s->address(); });
    for (auto it = end; it != m_mappingSymbols.begin();) {
        --it;
        if (sectionOf(**it) == section)
            return *it;
    }
    return nullptr;
}

std::uint32_t ElfFile::distanceToNextSymbol(const ElfSymbol &symbol) const
{
    const SymbolList &list = m_symbolsByAddress;
    const std::uint64_t at = symbol.address();
    auto it = lowerBoundOf(list, at);
    while (it != list.end() && (*it)->address() == at)
        ++it;
    return it == list.end() ? 0 : static_cast<std::uint32_t>((*it)->address() - at);
}

const ElfProgram *ElfFile::programAt(std::uint64_t address) const
{
    for (const auto &program : m_programs) {
        if (program->p_type == PT_LOAD && program->p_filesz != 0 && program->p_vaddr <= address
            && address - program->p_vaddr < program->p_memsz)
            return program.get();
    }
    return nullptr;
}

const ElfProgram *ElfFile::programAtOffset(std::uint64_t offset) const
{
    for (const auto &program : m_programs) {
        if (program->p_type == PT_LOAD && program->p_filesz != 0 && program->p_offset <= offset
            && offset - program->p_offset < program->p_filesz)
            return program.get();
    }
    return nullptr;
}

bool ElfFile::containsRange(std::uint64_t address, std::int32_t length) const
{
    std::uint64_t end = 0;
    if (!requestEndOf(address, length, end))
        return false;
    for (const auto &program : m_programs) {
        if (program->p_vaddr <= address && end <= regionEndOf(program->p_vaddr, program->p_memsz))
            return true;
    }
    return false;
}

const ElfSection *ElfFile::relocationSectionFor(const ElfSection *section) const
{
    for (const auto &candidate : m_sections) {
        if (candidate->sh_type != SHT_RELA && candidate->sh_type != SHT_REL)
            continue;
        const ElfSection *target = getSection(candidate->sh_info);
        if (target == section)
            return candidate.get();
    }
    return nullptr;
}

std::uint64_t ElfFile::sectionLoadAddress(const ElfSection &section) const
{
    for (const auto &program : m_programs) {
        if (program->p_type == PT_LOAD && program->p_filesz != 0 && program->p_offset <= section.sh_offset
            && section.sh_offset - program->p_offset < program->p_filesz)
            return section.sh_addr + (program->p_paddr - program->p_vaddr);
    }
    return section.sh_addr;
}

const std::uint8_t *ElfFile::readImage(std::uint64_t address, std::int32_t length, bool virtualAddress,
                                       std::uint8_t *buffer, std::uint8_t fill, bool useSegments) const
{
    std::uint64_t requestEnd = 0;
    if (!requestEndOf(address, length, requestEnd))
        return nullptr;

    // One region: where it starts in memory and the file bytes it holds,
    // already clipped to the image.
    struct Region
    {
        std::uint64_t start;
        const std::uint8_t *bytes;
        std::uint64_t count;
    };
    std::vector<Region> regions;
    if (useSegments) {
        for (const auto &program : m_programs) {
            if (program->p_type == PT_LOAD && program->p_filesz != 0 && program->data)
                regions.push_back({virtualAddress ? program->p_vaddr : program->p_paddr, program->data,
                                   program->fileBytes()});
        }
    } else {
        for (const auto &section : m_sections) {
            if ((section->sh_flags & SHF_ALLOC) && section->sh_size != 0 && section->sh_type != SHT_NOBITS
                && section->data) {
                const std::uint64_t start = virtualAddress ? section->sh_addr : sectionLoadAddress(*section);
                const std::uint64_t available = m_imageLength - section->sh_offset;
                regions.push_back({start, section->data, std::min(section->sh_size, available)});
            }
        }
    }

    if (!buffer) {
        for (const Region &region : regions) {
            if (region.start <= address && regionEndOf(region.start, region.count) >= requestEnd)
                return region.bytes + (address - region.start);
        }
        return nullptr;
    }

    std::memset(buffer, fill, static_cast<std::size_t>(length));
    for (const Region &region : regions) {
        const std::uint64_t from = std::max(address, region.start);
        const std::uint64_t to = std::min(requestEnd, regionEndOf(region.start, region.count));
        if (from < to)
            std::memcpy(buffer + (from - address), region.bytes + (from - region.start),
                        static_cast<std::size_t>(to - from));
    }
    if (!useSegments && m_sections.empty())
        return nullptr;
    return buffer;
}
