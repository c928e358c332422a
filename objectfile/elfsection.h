#pragma once

#include "support/datacursor.h"
#include "support/expected.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class ElfSymbol;

// One section header of an ELF file. `data` points into the file's image
// (null for SHT_NOBITS); a loaded section's sh_size bytes at `data` always lie
// inside the image.
class ElfSection
{
public:
    ElfSection() = default;
    virtual ~ElfSection() = default;

    ElfSection(const ElfSection &) = delete;
    ElfSection &operator=(const ElfSection &) = delete;

    void read(DataCursor &entry, bool is64Bit);
    void write(std::uint8_t *entry, bool is64Bit, bool bigEndian) const;

    const QString &getName() const { return name; }
    void setName(const QString &text) { name = text; }
    void setType(std::uint32_t type) { sh_type = type; }

    // The string at `offset` of a SHT_STRTAB section, without its NUL (which
    // follows the view in the section data). The error is "not a string
    // section" for other types, or tells that the offset lies outside the
    // section or that the string runs to its end unterminated.
    [[nodiscard]] Expected<QByteArrayView> findString(std::uint64_t offset) const;
    // The same, throwing the error.
    [[nodiscard]] QByteArrayView stringAt(std::uint64_t offset) const { return findString(offset).value(); }

    // The section's bytes (empty for SHT_NOBITS) and a cursor over them.
    std::span<const std::uint8_t> bytes() const;
    DataCursor cursor(DataCursor::ByteOrder order) const { return DataCursor(bytes(), order); }

    // Name of sh_type for dumps ("SHT_PROGBITS", ..., "UNKNOWN section type").
    const char *typeName() const;
    // "SHF_WRITE+SHF_ALLOC+SHF_EXECINSTR" or part of it; empty for none.
    QString flagsText() const;

    static bool lessByName(const ElfSection *a, const ElfSection *b) { return a->name < b->name; }

    static constexpr std::size_t size32 = 40;
    static constexpr std::size_t size64 = 64;

    std::vector<const ElfSymbol *> mappingSymbols;
    std::uint32_t sh_name = 0;
    std::uint32_t sh_type = 0;
    std::uint64_t sh_flags = 0;
    std::uint64_t sh_addr = 0;
    std::uint64_t sh_offset = 0;
    std::uint64_t sh_size = 0;
    std::uint32_t sh_link = 0;
    std::uint32_t sh_info = 0;
    std::uint64_t sh_addralign = 0;
    std::uint64_t sh_entsize = 0;
    QString name;
    const std::uint8_t *data = nullptr;
    bool hasProgramContent = false;
};

namespace elf {
enum : std::uint32_t {
    SHT_NULL = 0,
    SHT_PROGBITS = 1,
    SHT_SYMTAB = 2,
    SHT_STRTAB = 3,
    SHT_RELA = 4,
    SHT_NOBITS = 8,
    SHT_REL = 9,
    SHT_INIT_ARRAY = 14,
    SHT_FINI_ARRAY = 15,
    SHT_ARM_EXIDX = 0x70000001,
};
} // namespace elf

namespace elf {
enum : std::uint64_t {
    SHF_WRITE = 0x1,
    SHF_ALLOC = 0x2,
    SHF_EXECINSTR = 0x4,
};
} // namespace elf
