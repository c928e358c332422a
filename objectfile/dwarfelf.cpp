/*
 * Serves the DWARF readers' section look-ups from a loaded ELF file; each result carries a pointer
 * to the section's bytes, not a copy.
 */
#include "objectfile/dwarfelf.h"

#include "objectfile/elffile.h"

#include <limits>

bool ElfDwarfSections::hasSectionAtZero() const
{
    constexpr std::uint64_t allocated = 0x2; // SHF_ALLOC
    // Sections that are not loaded have address 0 as a matter of course, so only allocated,
    // non-empty ones count.
    for (const ElfSection *section : m_elf.sectionsByName())
        if ((section->sh_flags & allocated) && section->sh_addr == 0 && section->sh_size > 0)
            return true;
    return false;
}

DwarfSection ElfDwarfSections::findSection(QByteArrayView name) const
{
    const ElfSection *section = m_elf.findSection(QString::fromLatin1(name));
    if (!section)
        return {};
    const auto bytes = section->bytes();
    // Sections are addressed with 32-bit offsets; a larger one is cut.
    DwarfSection result;
    result.data = bytes.empty() ? nullptr : bytes.data();
    result.size = static_cast<std::uint32_t>(
        std::min<std::size_t>(bytes.size(), std::numeric_limits<std::uint32_t>::max()));
    result.address = section->sh_addr;
    return result;
}
