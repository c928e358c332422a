#include "objectfile/elfprogram.h"

#include "objectfile/elfbytes.h"
#include "support/datacursor.h"

void ElfProgram::read(DataCursor &entry, bool is64Bit)
{
    p_type = entry.u32();
    if (is64Bit) {
        p_flags = entry.u32();
        p_offset = entry.u64();
        p_vaddr = entry.u64();
        p_paddr = entry.u64();
        p_filesz = entry.u64();
        p_memsz = entry.u64();
        p_align = entry.u64();
    } else {
        p_offset = entry.u32();
        p_vaddr = entry.u32();
        p_paddr = entry.u32();
        p_filesz = entry.u32();
        p_memsz = entry.u32();
        p_flags = entry.u32();
        p_align = entry.u32();
    }
}

void ElfProgram::write(std::uint8_t *at, bool is64Bit, bool bigEndian) const
{
    at = putUnsigned(at, p_type, 4, bigEndian);
    if (is64Bit) {
        at = putUnsigned(at, p_flags, 4, bigEndian);
        for (std::uint64_t v : {p_offset, p_vaddr, p_paddr, p_filesz, p_memsz, p_align})
            at = putUnsigned(at, v, 8, bigEndian);
    } else {
        for (std::uint64_t v : {p_offset, p_vaddr, p_paddr, p_filesz, p_memsz})
            at = putUnsigned(at, v, 4, bigEndian);
        at = putUnsigned(at, p_flags, 4, bigEndian);
        putUnsigned(at, p_align, 4, bigEndian);
    }
}
