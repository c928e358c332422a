#pragma once

#include "debugger/symbolic/elfstaticcalls.h"

#include <vector>

class ElfFile;

// Finds the calls of a program in its call relocations: the relocation
// sections of executable sections (an object file's, or a program linked
// with the relocations kept, "--emit-relocs") whose entries have a call or
// branch type of the file's machine (ARM, Thumb, AArch64, x86). The callee
// is the relocation's function symbol, or the function that starts where a
// section symbol with its addend points. Entries cut by the end of their
// section, or naming symbols outside the table, are passed over.
class RelocationCallCollector : public CallCollector
{
public:
    explicit RelocationCallCollector(const ElfFile &elf) : m_elf(elf) {}

    void collect(const ElfSymbol &function, std::uint32_t size, std::vector<StaticCall> &calls) override;

private:
    void readCalls();
    const ElfSymbol *functionAt(std::uint64_t address) const;

    const ElfFile &m_elf;
    bool m_read = false;
    std::vector<StaticCall> m_calls; // by call site
};
