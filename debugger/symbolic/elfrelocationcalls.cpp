#include "debugger/symbolic/elfrelocationcalls.h"

#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "objectfile/elfsymbol.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::uint16_t machine386 = 3;
constexpr std::uint16_t machineX86_64 = 62;
constexpr std::uint16_t machineAArch64 = 183;

bool isCallType(std::uint16_t machine, std::uint32_t type)
{
    switch (machine) {
    case elf::EM_ARM:
        // R_ARM_PC24, R_ARM_THM_CALL, R_ARM_CALL, R_ARM_JUMP24, R_ARM_THM_JUMP24
        return type == 1 || type == 10 || type == 28 || type == 29 || type == 30;
    case machineAArch64:
        return type == 282 || type == 283; // R_AARCH64_JUMP26, R_AARCH64_CALL26
    case machine386:
    case machineX86_64:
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

bool isFunction(const ElfSymbol &symbol)
{
    return symbol.type() == elf::STT_FUNC || symbol.type() == elf::STT_ARM_TFUNC;
}

} // namespace

const ElfSymbol *RelocationCallCollector::functionAt(std::uint64_t address) const
{
    const auto &list = m_elf.symbolsByAddress();
    auto at = std::lower_bound(list.begin(), list.end(), address,
                               [](const ElfSymbol *s, std::uint64_t a) { return s->address() < a; });
    for (; at != list.end() && (*at)->address() == address; ++at) {
        if (isFunction(**at))
            return *at;
    }
    return nullptr;
}

void RelocationCallCollector::readCalls()
{
    m_read = true;
    const bool wide = m_elf.is64Bit();
    const std::uint16_t machine = m_elf.e_machine;
    const bool x86 = machine == machine386 || machine == machineX86_64;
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
            if (isFunction(*symbol))
                callee = symbol;
            else if (rela && symbol->type() == elf::STT_SECTION)
                // A PC-relative field's addend counts from the field, 4
                // bytes before the next instruction on x86.
                callee = functionAt(symbol->address() + std::uint64_t(addend) + (x86 ? 4 : 0));
            // In an object file the first function of a section starts at 0.
            if (callee)
                m_calls.push_back({base + offset, callee});
        }
    }
    std::stable_sort(m_calls.begin(), m_calls.end(),
                     [](const StaticCall &a, const StaticCall &b) { return a.site < b.site; });
}

void RelocationCallCollector::collect(const ElfSymbol &function, std::uint32_t size, std::vector<StaticCall> &calls)
{
    if (!m_read)
        readCalls();
    const std::uint64_t start = function.address();
    auto call = std::lower_bound(m_calls.begin(), m_calls.end(), start,
                                 [](const StaticCall &c, std::uint64_t a) { return c.site < a; });
    for (; call != m_calls.end() && call->site < start + size; ++call)
        calls.push_back(*call);
}
