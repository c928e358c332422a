#pragma once

#include "debugger/symbolic/elfstaticcalls.h"

#include <cstdint>
#include <set>
#include <vector>

class ElfFile;

// Finds the calls of a program in its call relocations and, where a linked
// ARM program has none for a code section, in its code. Relocations: the relocation
// sections of executable sections (an object file's, or a program linked
// with the relocations kept, "--emit-relocs") whose entries have a call or
// branch type of the file's machine (ARM, Thumb, AArch64, x86). The callee
// is the relocation's function symbol, or the function that starts where a
// section symbol with its addend points. Entries cut by the end of their
// section, or naming symbols outside the table, are passed over. In an
// object file every section's addresses start at 0 (with one section for
// each function, every function starts there): calls and callees are
// matched within their own section. Code: the direct BL and BLX (Thumb
// and ARM, as the mapping symbols tell them from each other and from
// literal pools) whose target is a function.
class RelocationCallCollector : public CallCollector
{
public:
    explicit RelocationCallCollector(const ElfFile &elf) : m_elf(elf) {}

    void collect(const ElfSymbol &function, std::uint32_t size, std::vector<StaticCall> &calls) override;

private:
    // A call with the address space of its site (ElfFile::addressSpace).
    struct SectionCall
    {
        std::uint32_t space = 0;
        StaticCall call;
    };

    void readCalls();
    // Into `relocated` go the sections that have a call relocation.
    void readRelocationCalls(std::set<std::uint32_t> &relocated);
    void readCodeCalls(std::uint32_t sectionIndex);
    const ElfSymbol *functionAt(std::uint64_t address, std::uint32_t sectionIndex) const;

    const ElfFile &m_elf;
    bool m_read = false;
    std::vector<SectionCall> m_calls; // by section, then call site
};
