#pragma once

#include "support/expected.h"

#include <QString>

#include <cstdint>

class DataCursor;
class ElfFile;

// One entry of an ELF symbol table. The address of a symbol is always taken
// through address(), which ARM symbols adjust.
class ElfSymbol
{
public:
    ElfSymbol() = default;
    virtual ~ElfSymbol() = default;

    ElfSymbol(const ElfSymbol &) = delete;
    ElfSymbol &operator=(const ElfSymbol &) = delete;

    // Reads one entry; the name comes from the file's string table. Throws
    // HException for a name offset outside the string table.
    virtual void read(DataCursor &entry, const ElfFile &file, bool demangleNames, std::uint32_t index);
    // The same, answering the string table's refusal instead of throwing it.
    [[nodiscard]] Expected<void> readEntry(DataCursor &entry, const ElfFile &file, bool demangleNames,
                                           std::uint32_t index);
    void write(std::uint8_t *entry, bool is64Bit, bool bigEndian) const;
    virtual std::uint64_t address() const { return st_value; }

    std::uint8_t type() const { return st_info & 0xf; }
    std::uint8_t binding() const { return st_info >> 4; }
    // A function's symbol (STT_FUNC), ARM Thumb functions included.
    bool isFunction() const;
    // False for the link-time-optimisation marker symbols ("__gnu_lto...").
    bool isNotGnuLto() const { return !name.startsWith(QLatin1String("__gnu_lto")); }

    static bool lessByName(const ElfSymbol *a, const ElfSymbol *b) { return a->name < b->name; }
    static bool lessByAddress(const ElfSymbol *a, const ElfSymbol *b) { return a->address() < b->address(); }

    static constexpr std::size_t size32 = 16;
    static constexpr std::size_t size64 = 24;

    std::uint32_t st_name = 0;
    std::uint8_t st_info = 0;
    std::uint8_t st_other = 0;
    std::uint16_t st_shndx = 0;
    std::uint64_t st_value = 0;
    std::uint64_t st_size = 0;
    QString name;
    std::uint32_t index = 0;

protected:
    // Called once the entry and its name are read, for what a kind of symbol
    // derives from them.
    virtual void placed(const ElfFile &) {}
};

// A symbol of an ARM file: knows whether it marks ARM or Thumb code and
// carries its address without the Thumb bit, moved by the file's offset.
class ARMElfSymbol : public ElfSymbol
{
public:
    enum CodeKind : std::uint32_t { ArmCode = 0, ThumbCode = 1, NotCode = 2 };

    std::uint64_t address() const override { return adjustedAddress; }

    std::uint32_t codeKind = NotCode;
    std::uint64_t adjustedAddress = 0;

protected:
    void placed(const ElfFile &file) override;
};

namespace elf {
enum : std::uint8_t {
    STT_NOTYPE = 0,
    STT_OBJECT = 1,
    STT_FUNC = 2,
    STT_SECTION = 3,
    STT_ARM_TFUNC = 13,
    STB_LOCAL = 0,
    STB_GLOBAL = 1,
};
} // namespace elf

inline bool ElfSymbol::isFunction() const
{
    return type() == elf::STT_FUNC || type() == elf::STT_ARM_TFUNC;
}

namespace elf {
enum : std::uint16_t {
    SHN_UNDEF = 0,
    SHN_ABS = 0xfff1,
    SHN_COMMON = 0xfff2,
    SHN_XINDEX = 0xffff,
};
} // namespace elf
