#pragma once

#include <cstdint>
#include <vector>

class ElfFile;

// A private copy of one loadable segment's file bytes, at its virtual and
// physical (load) address.
struct RelocatedProgram
{
    std::uint32_t virtualAddress = 0;
    std::uint32_t physicalAddress = 0;
    std::vector<std::uint8_t> bytes;
};

// Copies of the loadable segments with file bytes, in program-header order.
std::vector<RelocatedProgram> copyLoadablePrograms(const ElfFile &elf);

// Moves the absolute addresses that the file's REL sections (kept by the
// linker) name inside the copies by the offset rule: ABS32 and TARGET1 words
// and the ARM and Thumb MOVW/MOVT pairs. An entry is applied only when all
// the bytes it reads and writes lie inside one copy; a REL section whose
// size is not a multiple of 8 gives only its whole entries. RELA sections
// and other relocation types are left alone. Only 32-bit ARM files carry
// such relocations; other files are left unchanged.
void applyArmRelocations(const ElfFile &elf, std::vector<RelocatedProgram> &programs, std::uint64_t offset,
                         std::uint64_t limit);

namespace elf {
enum : std::uint32_t {
    R_ARM_ABS32 = 2,
    R_ARM_TARGET1 = 38,
    R_ARM_MOVW_ABS_NC = 43,
    R_ARM_THM_MOVW_ABS_NC = 47,
};
} // namespace elf
