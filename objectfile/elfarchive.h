#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <span>

class ElfFile;

// A static library in the ar format (GNU / System V: "/" symbol table, "//"
// long-name table) held in memory. Every ELF member is loaded as an ElfFile;
// the archive's symbol table tells which member defines a global symbol.
//
// The image is untrusted: headers, member extents, the symbol table's counts
// and offsets and long-name offsets are checked, and a malformed archive
// throws HException; nothing is read outside the image.
class ElfArchive
{
public:
    explicit ElfArchive(bool demangleNames = false);
    ~ElfArchive();

    ElfArchive(const ElfArchive &) = delete;
    ElfArchive &operator=(const ElfArchive &) = delete;

    static bool isArchive(std::span<const std::uint8_t> bytes);

    // Takes the image and reads it; the caller has checked the magic.
    void load(std::unique_ptr<std::uint8_t[]> image, std::uint64_t length);

    // The member that defines `symbol`, or null; on success `memberName`
    // receives the member's name.
    const ElfFile *findSymbol(const QString &symbol, QString &memberName) const;

    const std::map<QString, std::uint32_t> &symbolIndex() const { return m_symbolIndex; }
    const std::map<std::uint32_t, std::unique_ptr<ElfFile>> &members() const { return m_members; }
    const std::map<std::uint32_t, QString> &memberNames() const { return m_memberNames; }

private:
    class Reader;

    std::map<QString, std::uint32_t> m_symbolIndex;
    std::map<std::uint32_t, std::unique_ptr<ElfFile>> m_members;
    std::map<std::uint32_t, QString> m_memberNames;
    bool m_demangleNames = false;
    std::unique_ptr<std::uint8_t[]> m_image;
    std::uint64_t m_imageLength = 0;
};
