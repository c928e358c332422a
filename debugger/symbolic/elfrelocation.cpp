#include "debugger/symbolic/elfrelocation.h"

#include "debugger/symbolic/offsetrule.h"
#include "objectfile/elffile.h"

#include <algorithm>

namespace {

// A bounded view of one copy for the relocation sites: reads and writes of
// 16 and 32-bit units in the file's byte order. Callers check the site first.
class SiteAccess
{
public:
    SiteAccess(std::vector<std::uint8_t> &bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}

    bool holds(std::uint64_t site, std::uint64_t length) const
    {
        return length <= m_bytes.size() && site <= m_bytes.size() - length;
    }
    std::uint32_t read(std::uint64_t site, unsigned width) const
    {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < width; ++i) {
            const unsigned shift = m_bigEndian ? 8 * (width - 1 - i) : 8 * i;
            value |= std::uint32_t{m_bytes[site + i]} << shift;
        }
        return value;
    }
    void write(std::uint64_t site, unsigned width, std::uint32_t value)
    {
        for (unsigned i = 0; i < width; ++i) {
            const unsigned shift = m_bigEndian ? 8 * (width - 1 - i) : 8 * i;
            m_bytes[site + i] = static_cast<std::uint8_t>(value >> shift);
        }
    }

private:
    std::vector<std::uint8_t> &m_bytes;
    bool m_bigEndian;
};

std::uint32_t armMovImmediate(std::uint32_t word)
{
    return ((word >> 16) & 0xF) << 12 | (word & 0xFFF);
}

std::uint32_t withArmMovImmediate(std::uint32_t word, std::uint32_t value)
{
    return (word & 0xFFF0F000) | (value & 0xFFF) | ((value >> 12) & 0xF) << 16;
}

std::uint32_t thumbMovImmediate(std::uint32_t first, std::uint32_t second)
{
    return (first & 0xF) << 12 | ((first >> 10) & 1) << 11 | ((second >> 12) & 7) << 8 | (second & 0xFF);
}

void setThumbMovImmediate(std::uint32_t &first, std::uint32_t &second, std::uint32_t value)
{
    first = (first & ~std::uint32_t{0x040F}) | ((value >> 12) & 0xF) | ((value >> 11) & 1) << 10;
    second = (second & ~std::uint32_t{0x70FF}) | ((value >> 8) & 7) << 12 | (value & 0xFF);
}

unsigned relocationAccessLength(std::uint32_t type)
{
    switch (type) {
    case elf::R_ARM_ABS32:
    case elf::R_ARM_TARGET1:
        return 4;
    case elf::R_ARM_MOVW_ABS_NC:
    case elf::R_ARM_THM_MOVW_ABS_NC:
        return 8;
    default:
        return 0;
    }
}

void relocateSite(SiteAccess &site, std::uint64_t at, std::uint32_t type, std::uint64_t offset,
                  std::uint64_t limit)
{
    const auto move = [&](std::uint32_t value) {
        return static_cast<std::uint32_t>(movedAddress(value, offset, limit));
    };
    switch (type) {
    case elf::R_ARM_ABS32:
    case elf::R_ARM_TARGET1:
        site.write(at, 4, move(site.read(at, 4)));
        break;
    case elf::R_ARM_MOVW_ABS_NC: {
        const std::uint32_t movw = site.read(at, 4);
        const std::uint32_t movt = site.read(at + 4, 4);
        const std::uint32_t value = move(armMovImmediate(movt) << 16 | armMovImmediate(movw));
        site.write(at, 4, withArmMovImmediate(movw, value));
        site.write(at + 4, 4, withArmMovImmediate(movt, value >> 16));
        break;
    }
    case elf::R_ARM_THM_MOVW_ABS_NC: {
        std::uint32_t h[4];
        for (unsigned i = 0; i < 4; ++i)
            h[i] = site.read(at + 2 * i, 2);
        const std::uint32_t value = move(thumbMovImmediate(h[2], h[3]) << 16 | thumbMovImmediate(h[0], h[1]));
        setThumbMovImmediate(h[0], h[1], value);
        setThumbMovImmediate(h[2], h[3], value >> 16);
        for (unsigned i = 0; i < 4; ++i)
            site.write(at + 2 * i, 2, h[i]);
        break;
    }
    default:
        break;
    }
}

// The relocation sections that apply to an allocated section.
bool appliesToLoadedSection(const ElfFile &elf, const ElfSection &section)
{
    if (section.sh_type != elf::SHT_REL)
        return false;
    const ElfSection *target = section.sh_info < elf.getSectionCount() ? elf.getSection(section.sh_info) : nullptr;
    return target && (target->sh_flags & elf::SHF_ALLOC);
}

} // namespace

std::vector<RelocatedProgram> copyLoadablePrograms(const ElfFile &elf)
{
    std::vector<RelocatedProgram> copies;
    for (const auto &program : elf.programs()) {
        if (program->p_type != elf::PT_LOAD || program->p_filesz == 0)
            continue;
        RelocatedProgram copy;
        copy.virtualAddress = static_cast<std::uint32_t>(program->p_vaddr);
        copy.physicalAddress = static_cast<std::uint32_t>(program->p_paddr);
        // Only the bytes the file really holds (a truncated file holds fewer).
        const std::uint64_t length = std::min(program->p_filesz, program->fileBytes());
        if (program->data)
            copy.bytes.assign(program->data, program->data + length);
        copies.push_back(std::move(copy));
    }
    return copies;
}

void applyArmRelocations(const ElfFile &elf, std::vector<RelocatedProgram> &programs, std::uint64_t offset,
                         std::uint64_t limit)
{
    if (elf.is64Bit() || elf.e_machine != elf::EM_ARM)
        return;
    for (std::uint32_t index = 0; index < elf.getSectionCount(); ++index) {
        const ElfSection &section = *elf.getSection(index);
        if (!appliesToLoadedSection(elf, section))
            continue;
        DataCursor entries = section.cursor(elf.byteOrder());
        const std::uint64_t count = section.bytes().size() / 8;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint32_t where = entries.u32();
            const std::uint32_t type = entries.u32() & 0xFF;
            const unsigned length = relocationAccessLength(type);
            if (!entries.ok() || length == 0)
                continue;
            for (RelocatedProgram &program : programs) {
                if (where < program.virtualAddress || where - program.virtualAddress >= program.bytes.size())
                    continue;
                // The first copy that holds the site decides; the entry is
                // skipped unless all its bytes lie inside it.
                SiteAccess site(program.bytes, elf.isBigEndian());
                const std::uint64_t at = where - program.virtualAddress;
                if (site.holds(at, length))
                    relocateSite(site, at, type, offset, limit);
                break;
            }
        }
    }
}
