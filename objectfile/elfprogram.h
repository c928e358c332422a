#pragma once

#include <cstddef>
#include <cstdint>

class DataCursor;

// One program header (segment) of an ELF file. `data` points into the file's
// image; it is null when the segment has no file bytes.
class ElfProgram
{
public:
    ElfProgram() = default;
    virtual ~ElfProgram() = default;

    // Reads one header in the 32- or 64-bit layout; the cursor carries the
    // byte order. The caller checks the cursor afterwards.
    void read(DataCursor &entry, bool is64Bit);
    // Writes the fields back in the same layout (at entry, which must hold a
    // whole header).
    void write(std::uint8_t *entry, bool is64Bit, bool bigEndian) const;

    // The segment's file bytes that the image really holds (p_filesz, clipped
    // to the end of the file).
    std::uint64_t fileBytes() const { return dataSize; }

    static constexpr std::size_t size32 = 32;
    static constexpr std::size_t size64 = 56;

    std::uint32_t p_type = 0;
    std::uint32_t p_flags = 0;
    std::uint64_t p_offset = 0;
    std::uint64_t p_vaddr = 0;
    std::uint64_t p_paddr = 0;
    std::uint64_t p_filesz = 0;
    std::uint64_t p_memsz = 0;
    std::uint64_t p_align = 0;
    const std::uint8_t *data = nullptr;
    std::uint64_t dataSize = 0;
};

namespace elf {
enum : std::uint32_t {
    PT_NULL = 0,
    PT_LOAD = 1,
    PF_X = 1,
    PF_W = 2,
    PF_R = 4,
};
} // namespace elf
