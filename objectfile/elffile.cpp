#include "objectfile/elffile.h"

#include "objectfile/elfloader.h"
#include "support/atomicfile.h"
#include "support/hexception.h"
#include "support/inputfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <new>

using namespace elf;

namespace {
constexpr std::uint8_t elfMagic[4] = {0x7f, 'E', 'L', 'F'};
constexpr std::size_t EI_CLASS = 4;
constexpr std::size_t EI_DATA = 5;

std::string pathText(const QString &path)
{
    return path.toUtf8().toStdString();
}
} // namespace

ElfFile::ElfFile(bool demangleNames, std::uint64_t addressOffset, std::uint64_t addressOffsetLimit)
    : m_demangleNames(demangleNames)
    , m_addressOffset(addressOffset)
    , m_addressOffsetLimit(addressOffsetLimit)
{
}

ElfFile::~ElfFile()
{
    clear();
}

HException ElfFile::failure(const char *what) const
{
    return HException(std::string(what) + pathText(m_path));
}

bool ElfFile::is64Bit() const
{
    return m_imageLength > EI_CLASS && m_image[EI_CLASS] != 1;
}

bool ElfFile::isBigEndian() const
{
    return m_imageLength > EI_DATA && m_image[EI_DATA] != 1;
}

DataCursor::ByteOrder ElfFile::byteOrder() const
{
    return isBigEndian() ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little;
}

void ElfFile::clearSymbols()
{
    m_symbolsByName.clear();
    m_symbolsByAddress.clear();
    m_mappingSymbols.clear();
    for (auto &section : m_sections)
        section->mappingSymbols.clear();
    m_symbols.clear();
}

void ElfFile::clear()
{
    clearSymbols();
    m_programs.clear();
    m_sectionsByName.clear();
    m_sections.clear();
    m_stringTable = nullptr;
    m_image.reset();
    m_imageLength = 0;
}

void ElfFile::load(const QString &path)
{
    clear();
    const QString cleaned = QDir::cleanPath(path);
    std::uint64_t length = 0;
    Expected<std::unique_ptr<std::uint8_t[]>> image = readImage(cleaned, length);
    if (!image)
        image.throwError();
    m_path = cleaned;
    loadImage(std::move(*image), length);
}

Expected<std::unique_ptr<std::uint8_t[]>> ElfFile::readImage(const QString &path, std::uint64_t &length)
{
    QFile file(path);
    const QString refused = openRegularFile(file, maximumFileSize);
    if (!refused.isEmpty()) {
        // A file that is not there is told by its name; one that is there
        // but no regular file (a pipe, a device) or too large, with why.
        return HException("cannot open " + pathText(path)
                          + (QFileInfo::exists(path) ? ": " + refused.toStdString() : std::string()));
    }
    const qint64 size = file.size();
    // A file too large for memory fails like an unreadable one.
    std::unique_ptr<std::uint8_t[]> image(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(std::max<qint64>(size, 1))]);
    if (!image)
        return HException("cannot read " + pathText(path));
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(reinterpret_cast<char *>(image.get()) + done, size - done);
        if (got <= 0)
            return HException("cannot read " + pathText(path));
        done += got;
    }
    if (size < 4 || std::memcmp(image.get(), elfMagic, 4) != 0)
        return HException("invalid ELF file: " + pathText(path));
    length = static_cast<std::uint64_t>(size);
    return image;
}

bool ElfFile::loadImage(const QByteArray &bytes)
{
    std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[static_cast<std::size_t>(std::max<qsizetype>(bytes.size(), 1))]);
    if (!bytes.isEmpty())
        std::memcpy(image.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return loadImage(std::move(image), static_cast<std::uint64_t>(bytes.size()));
}

bool ElfFile::loadImage(std::unique_ptr<std::uint8_t[]> image, std::uint64_t length)
{
    parseImage(std::move(image), length).value();
    return true;
}

Expected<void> ElfFile::parseImage(std::unique_ptr<std::uint8_t[]> image, std::uint64_t length)
{
    // Loading into a used object starts afresh rather than mixing two files.
    clear();
    m_image = std::move(image);
    m_imageLength = m_image ? length : 0;
    return ElfLoader(*this).run();
}

void ElfFile::save(const QString &path)
{
    ElfLoader(*this).writeBack().value();
    const QString cleaned = QDir::cleanPath(path);
    AtomicFile file(cleaned);
    if (!file.open())
        throw HException("cannot open " + pathText(cleaned));
    if (!file.write(reinterpret_cast<const char *>(m_image.get()), static_cast<qint64>(m_imageLength))
        || !file.commit())
        throw HException("write read " + pathText(cleaned));
}

bool ElfFile::isElfFile(const QString &path, bool *is64Bit)
{
    // A look at the first bytes: never an open that blocks on a pipe, never
    // more than five bytes of a device.
    QFile file(path);
    if (!openRegularFile(file, unboundedInputFileSize).isEmpty())
        return false;
    char head[5];
    if (file.read(head, 5) != 5)
        return false;
    if (std::memcmp(head, elfMagic, 4) != 0)
        return false;
    if (is64Bit)
        *is64Bit = head[EI_CLASS] == 2;
    return true;
}

bool ElfFile::isElfImage(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), elfMagic, 4) == 0;
}

const ElfSection *ElfFile::getSection(std::uint32_t index) const
{
    return index < m_sections.size() ? m_sections[index].get() : nullptr;
}

ElfSection *ElfFile::getSection(std::uint32_t index)
{
    return index < m_sections.size() ? m_sections[index].get() : nullptr;
}

const ElfSymbol *ElfFile::getSymbol(std::uint32_t index) const
{
    return index < m_symbols.size() ? m_symbols[index].get() : nullptr;
}

const ElfSection *ElfFile::findSection(const QString &name) const
{
    const auto it = std::lower_bound(m_sectionsByName.begin(), m_sectionsByName.end(), name,
                                     [](const ElfSection *s, const QString &n) { return s->name < n; });
    return it != m_sectionsByName.end() && (*it)->name == name ? *it : nullptr;
}

const ElfSymbol *ElfFile::findSymbol(const QString &name) const
{
    const auto it = std::lower_bound(m_symbolsByName.begin(), m_symbolsByName.end(), name,
                                     [](const ElfSymbol *s, const QString &n) { return s->name < n; });
    return it != m_symbolsByName.end() && (*it)->name == name ? *it : nullptr;
}

QByteArrayView ElfFile::stringAt(std::uint64_t offset) const
{
    return findStringAt(offset).value();
}

Expected<QByteArrayView> ElfFile::findStringAt(std::uint64_t offset) const
{
    if (!m_stringTable)
        return failure("no string table in ELF file: ");
    return findTableString(*m_stringTable, offset, "string offset outside the string table in ELF file: ");
}

Expected<QByteArrayView> ElfFile::findTableString(const ElfSection &table, std::uint64_t offset,
                                                  const char *outside) const
{
    if (table.sh_type == SHT_STRTAB && offset >= table.sh_size)
        return failure(outside);
    Expected<QByteArrayView> text = table.findString(offset);
    // Only a string table has strings to ask for; that error is the section's own.
    if (text || table.sh_type != SHT_STRTAB)
        return text;
    return failure("unterminated string in ELF file: ");
}

const ElfSection *ElfFile::sectionOf(const ElfSymbol &symbol) const
{
    std::uint64_t index = symbol.st_shndx;
    if (symbol.st_shndx == SHN_XINDEX) {
        const ElfSection *extended = findSection(QStringLiteral(".symtab_shndx"));
        if (!extended)
            return nullptr;
        // Loading has checked every extended index against this table; a
        // symbol made up by a caller may still lie outside it.
        DataCursor cursor = extended->cursor(byteOrder());
        if (!cursor.seek(std::uint64_t{symbol.index} * 4))
            return nullptr;
        index = cursor.u32();
        if (!cursor.ok())
            return nullptr;
    }
    return index < m_sections.size() ? m_sections[index].get() : nullptr;
}
