#include "debugger/symbolic/elfrelocationcalls.h"

#include "objectfile/armcoderegions.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "objectfile/elfsymbol.h"

#include <algorithm>
#include <set>
#include <span>

namespace {

bool isCallType(std::uint16_t machine, std::uint32_t type)
{
    switch (machine) {
    case elf::EM_ARM:
        // R_ARM_PC24, R_ARM_THM_CALL, R_ARM_CALL, R_ARM_JUMP24, R_ARM_THM_JUMP24
        return type == 1 || type == 10 || type == 28 || type == 29 || type == 30;
    case elf::EM_AARCH64:
        return type == 282 || type == 283; // R_AARCH64_JUMP26, R_AARCH64_CALL26
    case elf::EM_386:
    case elf::EM_X86_64:
        return type == 2 || type == 4; // PC32, PLT32: calls only after a call or jump opcode
    default:
        return false;
    }
}

// On x86 a PC-relative field is a call (or a tail jump) only after the
// opcode E8 (E9); otherwise it is an address taken ("lea main(%rip)").
bool followsCallOpcode(const ElfSection &section, std::uint64_t fieldOffset)
{
    const std::span<const std::uint8_t> bytes = section.bytes();
    if (fieldOffset == 0 || fieldOffset > bytes.size())
        return false;
    const std::uint8_t opcode = bytes[std::size_t(fieldOffset - 1)];
    return opcode == 0xE8 || opcode == 0xE9;
}

} // namespace

const ElfSymbol *RelocationCallCollector::functionAt(std::uint64_t address, std::uint32_t sectionIndex) const
{
    if (m_elf.e_type != elf::ET_REL)
        return m_elf.functionAt(address, false, false);
    std::vector<const ElfSymbol *> found;
    const ElfSection *section = m_elf.getSection(sectionIndex);
    if (!section || !m_elf.symbolsAt(address, section, found))
        return nullptr;
    const auto function = std::find_if(found.begin(), found.end(), [](const ElfSymbol *s) { return s->isFunction(); });
    return function == found.end() ? nullptr : *function;
}

void RelocationCallCollector::readCalls()
{
    m_read = true;
    std::set<std::uint32_t> relocated;
    readRelocationCalls(relocated);
    // A linked ARM program keeps no relocations: its direct calls are read
    // from the code itself.
    if (m_elf.e_machine == elf::EM_ARM && m_elf.e_type != elf::ET_REL) {
        for (std::uint32_t i = 0; i < m_elf.getSectionCount(); ++i) {
            const ElfSection &section = *m_elf.getSection(i);
            if (section.sh_type == elf::SHT_PROGBITS && (section.sh_flags & elf::SHF_EXECINSTR)
                && !relocated.contains(i))
                readCodeCalls(i);
        }
    }
    std::stable_sort(m_calls.begin(), m_calls.end(), [](const SectionCall &a, const SectionCall &b) {
        return a.space != b.space ? a.space < b.space : a.call.site < b.call.site;
    });
}

void RelocationCallCollector::readCodeCalls(std::uint32_t sectionIndex)
{
    const ElfSection &section = *m_elf.getSection(sectionIndex);
    const std::span<const std::uint8_t> bytes = section.bytes();
    DataCursor code(bytes, m_elf.byteOrder());
    const auto add = [&](std::uint64_t offset, std::optional<std::uint64_t> target) {
        if (!target)
            return;
        if (const ElfSymbol *callee = m_elf.functionAt(*target, false, false))
            m_calls.push_back({m_elf.addressSpace(sectionIndex), {section.sh_addr + offset, callee}});
    };
    for (const ArmCodeRegion &region : armCodeRegions(m_elf, sectionIndex)) {
        if (region.kind == ArmCodeRegion::Thumb) {
            for (std::uint64_t at = region.start; at + 2 <= region.end;) {
                code.seek(at);
                const std::uint16_t first = code.u16();
                if (!isWideThumb(first)) {
                    at += 2;
                    continue;
                }
                if (at + 4 > region.end)
                    break;
                const std::uint16_t second = code.u16();
                add(at, thumbCallTarget(section.sh_addr + at, first, second));
                at += 4;
            }
        } else if (region.kind == ArmCodeRegion::Arm) {
            for (std::uint64_t at = (region.start + 3) & ~std::uint64_t{3}; at + 4 <= region.end; at += 4) {
                code.seek(at);
                add(at, armCallTarget(section.sh_addr + at, code.u32()));
            }
        }
    }
}

void RelocationCallCollector::readRelocationCalls(std::set<std::uint32_t> &relocated)
{
    const bool wide = m_elf.is64Bit();
    const std::uint16_t machine = m_elf.e_machine;
    const bool x86 = machine == elf::EM_386 || machine == elf::EM_X86_64;
    for (std::uint32_t i = 0; i < m_elf.getSectionCount(); ++i) {
        const ElfSection &relocations = *m_elf.getSection(i);
        const bool rela = relocations.sh_type == elf::SHT_RELA;
        if (!rela && relocations.sh_type != elf::SHT_REL)
            continue;
        const ElfSection *target = m_elf.getSection(relocations.sh_info);
        const ElfSection *table = m_elf.getSection(relocations.sh_link);
        if (!target || !(target->sh_flags & elf::SHF_EXECINSTR) || !table || table->name != QLatin1String(".symtab"))
            continue;
        // Offsets are addresses in a linked program, section offsets in an
        // object file.
        const std::uint64_t base = m_elf.e_type == 1 ? target->sh_addr : 0;
        const std::uint64_t sectionStart = m_elf.e_type == 1 ? 0 : target->sh_addr;
        const int word = wide ? 8 : 4;
        const std::size_t entrySize = std::size_t(word) * (rela ? 3 : 2);
        DataCursor entries = relocations.cursor(m_elf.byteOrder());
        while (entries.remaining() >= entrySize) {
            const std::uint64_t offset = entries.unsignedValue(word);
            const std::uint64_t info = entries.unsignedValue(word);
            const std::int64_t addend = rela ? entries.signedValue(word) : 0;
            if (!entries.ok())
                break;
            const std::uint32_t type = wide ? std::uint32_t(info) : std::uint32_t(info & 0xff);
            const std::uint64_t index = wide ? info >> 32 : info >> 8;
            if (!isCallType(machine, type) || index == 0 || index >= m_elf.getSymbolCount())
                continue;
            if (x86 && (offset < sectionStart || !followsCallOpcode(*target, offset - sectionStart)))
                continue;
            const ElfSymbol *symbol = m_elf.getSymbol(std::uint32_t(index));
            const ElfSymbol *callee = nullptr;
            if (symbol->isFunction())
                callee = symbol;
            else if (rela && symbol->type() == elf::STT_SECTION)
                // A PC-relative field's addend counts from the field, 4
                // bytes before the next instruction on x86.
                callee = functionAt(symbol->address() + std::uint64_t(addend) + (x86 ? 4 : 0), symbol->st_shndx);
            if (callee)
                m_calls.push_back({m_elf.addressSpace(relocations.sh_info), {base + offset, callee}});
            relocated.insert(relocations.sh_info);
        }
    }
}

void RelocationCallCollector::collect(const ElfSymbol &function, std::uint32_t size, std::vector<StaticCall> &calls)
{
    if (!m_read)
        readCalls();
    const std::uint32_t space = m_elf.addressSpace(function.st_shndx);
    const std::uint64_t start = function.address();
    auto call = std::lower_bound(m_calls.begin(), m_calls.end(), std::pair(space, start),
                                 [](const SectionCall &c, const std::pair<std::uint32_t, std::uint64_t> &at) {
                                     return c.space != at.first ? c.space < at.first : c.call.site < at.second;
                                 });
    for (; call != m_calls.end() && call->space == space && call->call.site < start + size; ++call) {
        calls.push_back(call->call);
        calls.back().caller = &function;
    }
}
