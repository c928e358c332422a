#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class ElfFile;

// What the bytes of an ARM code section are: ARM instructions, Thumb
// instructions or data (literal pools, tables), as the section's mapping
// symbols say ("$a", "$t", "$d", each perhaps followed by '.' and a name).
// A section without mapping symbols takes its function symbols instead
// (the Thumb bit of each tells its instruction set; the bytes between
// functions are data); without either, the whole section is code of the
// instruction set the entry point's Thumb bit names.
struct ArmCodeRegion
{
    enum Kind { Arm, Thumb, Data };

    std::uint64_t start = 0; // offsets into the section's bytes
    std::uint64_t end = 0;
    Kind kind = Data;

    bool operator==(const ArmCodeRegion &) const = default;
};

// The regions of the section with this index in offset order, covering
// its bytes without gaps; none for a section without bytes.
std::vector<ArmCodeRegion> armCodeRegions(const ElfFile &elf, std::uint32_t sectionIndex);

// Direct calls: the callee's address of a BL or BLX with an immediate at
// `address`, nothing for any other instruction. A Thumb instruction is
// given as its two halfwords (a 16-bit one calls nothing), an ARM one as
// its word.
std::optional<std::uint64_t> thumbCallTarget(std::uint64_t address, std::uint16_t first, std::uint16_t second);
std::optional<std::uint64_t> armCallTarget(std::uint64_t address, std::uint32_t word);
// Whether a Thumb halfword starts a 32-bit instruction.
inline bool isWideThumb(std::uint16_t first)
{
    return (first & 0xF800) == 0xE800 || (first & 0xF000) == 0xF000;
}
