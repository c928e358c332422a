#pragma once

#include "objectfile/elfprogram.h"
#include "objectfile/elfsection.h"
#include "objectfile/elfsymbol.h"
#include "support/datacursor.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class QByteArray;

// An ELF file (executable, shared object or relocatable object; 32 or 64 bit;
// either byte order) held in memory as one byte image. Headers are parsed into
// small objects; section and segment contents stay in the image.
//
// The image is untrusted: loading checks every header, table, section and
// string against the image and throws HException with a message that ends in
// the file's path; nothing is read outside the image.
class ElfFile
{
public:
    explicit ElfFile(bool demangleNames = false, std::uint64_t addressOffset = 0,
                     std::uint64_t addressOffsetLimit = 0);
    virtual ~ElfFile();

    ElfFile(const ElfFile &) = delete;
    ElfFile &operator=(const ElfFile &) = delete;

    // Files are read whole into memory up to this size (support/inputfile.h):
    // programs with their debugging information run to hundreds of
    // megabytes.
    static constexpr qint64 maximumFileSize = qint64(2) * 1024 * 1024 * 1024;

    // Loading and saving (throw HException). Only a regular file of at most
    // maximumFileSize bytes is read: "cannot open <path>: not a regular
    // file" or ": file too large" otherwise.
    void load(const QString &path);
    bool loadImage(std::unique_ptr<std::uint8_t[]> image, std::uint64_t length);
    // loadImage answering the image's fault instead of throwing it.
    [[nodiscard]] Expected<void> parseImage(std::unique_ptr<std::uint8_t[]> image, std::uint64_t length);
    bool loadImage(const QByteArray &bytes);
    void save(const QString &path);
    void clear();
    void clearSymbols();

    static bool isElfFile(const QString &path, bool *is64Bit);
    static bool isElfImage(std::span<const std::uint8_t> bytes);

    // Structure.
    bool is64Bit() const;
    bool isBigEndian() const;
    DataCursor::ByteOrder byteOrder() const;
    const QString &path() const { return m_path; }
    std::span<const std::uint8_t> image() const { return {m_image.get(), m_imageLength}; }
    std::uint64_t imageLength() const { return m_imageLength; }
    bool demangleNames() const { return m_demangleNames; }
    std::uint64_t addressOffset() const { return m_addressOffset; }
    std::uint64_t addressOffsetLimit() const { return m_addressOffsetLimit; }

    const std::vector<std::unique_ptr<ElfProgram>> &programs() const { return m_programs; }
    std::uint32_t getSectionCount() const { return static_cast<std::uint32_t>(m_sections.size()); }
    const ElfSection *getSection(std::uint32_t index) const;
    ElfSection *getSection(std::uint32_t index);
    std::uint32_t getSymbolCount() const { return static_cast<std::uint32_t>(m_symbols.size()); }
    const ElfSymbol *getSymbol(std::uint32_t index) const;
    const std::vector<const ElfSection *> &sectionsByName() const { return m_sectionsByName; }
    const std::vector<const ElfSymbol *> &symbolsByName() const { return m_symbolsByName; }
    const std::vector<const ElfSymbol *> &symbolsByAddress() const { return m_symbolsByAddress; }
    const std::vector<const ElfSymbol *> &mappingSymbols() const { return m_mappingSymbols; }
    const ElfSection *stringTable() const { return m_stringTable; }

    const ElfSection *findSection(const QString &name) const;
    const ElfSymbol *findSymbol(const QString &name) const;
    // The string at `offset` of ".strtab" (see ElfSection::stringAt); throws
    // HException when there is no string table or the offset is outside it.
    [[nodiscard]] QByteArrayView stringAt(std::uint64_t offset) const;
    // The same, answering the failure instead of throwing it.
    [[nodiscard]] Expected<QByteArrayView> findStringAt(std::uint64_t offset) const;
    const ElfSection *sectionOf(const ElfSymbol &symbol) const;

    // Look-ups by address and reads of the memory image.
    const ElfSymbol *symbolAtOrBefore(std::uint64_t address) const;
    const ElfSymbol *objectAt(std::uint64_t address, bool searchBackward) const;
    const ElfSymbol *functionAt(std::uint64_t address, bool searchBackward, bool acceptGlobalCode) const;
    // Which address space an address of the section with this index is in:
    // the index itself in an object file, whose sections each count from
    // 0, and 0 in a linked program, whose addresses are unique.
    std::uint32_t addressSpace(std::uint32_t sectionIndex) const;
    bool symbolsAt(std::uint64_t address, const ElfSection *section,
                   std::vector<const ElfSymbol *> &found) const;
    bool describeAddress(std::uint64_t address, bool &isCode, std::int32_t &distance) const;
    const ElfSymbol *mappingSymbolAt(std::uint64_t address, const ElfSection *section) const;
    std::uint32_t distanceToNextSymbol(const ElfSymbol &symbol) const;
    const ElfProgram *programAt(std::uint64_t address) const;
    const ElfProgram *programAtOffset(std::uint64_t offset) const;
    bool containsRange(std::uint64_t address, std::int32_t length) const;
    const ElfSection *relocationSectionFor(const ElfSection *section) const;
    // Reads `length` bytes of the program's memory image at `address` (virtual
    // or physical), from the loadable segments or from the allocated sections.
    // With a buffer: fills it with `fill`, copies what the file holds and
    // returns it. Without: a pointer into the image when one region holds the
    // whole range, else null.
    const std::uint8_t *readImage(std::uint64_t address, std::int32_t length, bool virtualAddress,
                                  std::uint8_t *buffer, std::uint8_t fill, bool useSegments) const;

    // Dumps.
    void print(std::FILE *stream) const;
    void dumpElfHeader(QStringList &lines) const;
    void dumpProgramHeaders(QStringList &lines) const;
    void dumpSectionHeaders(QStringList &lines) const;
    void dumpStackSizes(QStringList &lines) const;

    // ELF header fields; save() writes their current values back.
    std::uint16_t e_type = 0;
    std::uint16_t e_machine = 0;
    std::uint32_t e_version = 0;
    std::uint64_t e_entry = 0;
    std::uint64_t e_phoff = 0;
    std::uint64_t e_shoff = 0;
    std::uint32_t e_flags = 0;
    std::uint16_t e_ehsize = 0;
    std::uint16_t e_phentsize = 0;
    std::uint16_t e_phnum = 0;
    std::uint16_t e_shentsize = 0;
    std::uint16_t e_shnum = 0;
    std::uint16_t e_shstrndx = 0;

private:
    friend class ElfLoader;

    // The error `what` followed by this file's path.
    HException failure(const char *what) const;
    // A string of a string table, failing with this file's path; `outside` is
    // the message for an offset past the table's end.
    Expected<QByteArrayView> findTableString(const ElfSection &table, std::uint64_t offset,
                                             const char *outside) const;
    // The bytes of the file at `path`, checked for the ELF magic.
    static Expected<std::unique_ptr<std::uint8_t[]>> readImage(const QString &path, std::uint64_t &length);
    std::uint64_t lowerBound(const std::vector<const ElfSymbol *> &list, std::uint64_t address) const;
    std::uint64_t sectionLoadAddress(const ElfSection &section) const;

    std::vector<std::unique_ptr<ElfProgram>> m_programs;
    std::vector<std::unique_ptr<ElfSection>> m_sections;
    std::vector<std::unique_ptr<ElfSymbol>> m_symbols;
    std::vector<const ElfSection *> m_sectionsByName;
    std::vector<const ElfSymbol *> m_symbolsByName;
    std::vector<const ElfSymbol *> m_symbolsByAddress;
    std::vector<const ElfSymbol *> m_mappingSymbols;
    QString m_path;
    std::unique_ptr<std::uint8_t[]> m_image;
    std::uint64_t m_imageLength = 0;
    const ElfSection *m_stringTable = nullptr;
    bool m_demangleNames = false;
    std::uint64_t m_addressOffset = 0;
    std::uint64_t m_addressOffsetLimit = 0;
};

namespace elf {
enum : std::uint16_t {
    ET_REL = 1,
    ET_EXEC = 2,
    EM_386 = 3,
    EM_ARM = 40,
    EM_X86_64 = 62,
    EM_AARCH64 = 183,
};
} // namespace elf
