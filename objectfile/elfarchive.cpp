/*
 * Reads an ar archive held in memory and finds the member that defines a symbol. load stores the
 * image, then a Reader walks it in file order: symbol table, long-name table, members. The offset
 * of a member's header ties the maps together: the symbol table gives it for each symbol, and
 * loadMember uses it as the key for the ElfFile and its name. findSymbol therefore goes from
 * symbol to offset to member.
 */
#include "objectfile/elfarchive.h"

#include "objectfile/elffile.h"
#include "support/datacursor.h"
#include "support/hexception.h"

#include <cstring>
#include <string_view>

namespace {
constexpr std::uint64_t magicSize = 8;
constexpr std::uint64_t headerSize = 60;
constexpr std::uint64_t nameSize = 16;
constexpr std::uint64_t sizeAt = 48;
constexpr std::uint64_t sizeSize = 10;
constexpr char archiveMagic[] = "!<arch>\n";

// A decimal field: leading blanks skipped, digits up to the first non-digit.
// Values beyond 32 bits saturate so that an extent check rejects them.
std::uint64_t decimalField(std::string_view field)
{
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    std::uint64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(field[i] - '0');
        // Tested after each digit, so the multiplication cannot wrap 64 bits; a field without
        // digits gives 0.
        if (value > 0xffffffffu)
            return ~std::uint64_t{0};
    }
    return value;
}

std::string_view fieldText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}
} // namespace

// Walks the members of one archive image.
class ElfArchive::Reader
{
public:
    // Takes pointer and length from the archive, so both must be set first. Big-endian, because
    // the symbol table's numbers are so whatever the members' byte order is.
    explicit Reader(ElfArchive &archive)
        : m_archive(archive)
        , m_image(archive.m_image.get(), static_cast<std::size_t>(archive.m_imageLength), DataCursor::ByteOrder::Big)
    {
    }

    Expected<void> run();

private:
    struct Header
    {
        std::uint64_t offset;
        std::string_view name;
        std::uint64_t size;
        DataCursor data;
        bool present = false; // false where the image ends before a whole header
    };

    // An error for a member that runs past the end of the image.
    Expected<void> headerAt(std::uint64_t offset, Header &header);
    Expected<void> readSymbolTable(DataCursor data);
    Expected<QString> memberName(std::string_view field) const;
    Expected<void> loadMember(const Header &header);

    ElfArchive &m_archive;
    DataCursor m_image;
    std::string_view m_longNames;
};

// Three outcomes: an error, success with present false at the end of the image, or success with a
// filled header. Callers have to test both the result and the flag.
Expected<void> ElfArchive::Reader::headerAt(std::uint64_t offset, Header &header)
{
    header.present = false;
    // A header must lie wholly before the end: a trailing partial header (or
    // one that ends exactly at the end) is not a member.
    if (!DataCursor::fits(m_image.size(), offset, headerSize) || offset + headerSize >= m_image.size())
        return {};
    DataCursor fields = m_image.subCursor(offset, headerSize);
    header.offset = offset;
    header.name = fieldText(fields.bytes(nameSize));
    fields.seek(sizeAt);
    header.size = decimalField(fieldText(fields.bytes(sizeSize)));
    if (!DataCursor::fits(m_image.size(), offset + headerSize, header.size))
        return HException("truncated archive member at offset " + std::to_string(offset));
    header.data = m_image.subCursor(offset + headerSize, header.size);
    header.present = true;
    return {};
}

// The special members are optional but expected in this order. A header that matches none stays
// unconsumed: offset does not move, and the loop reads it again as an ordinary member.
Expected<void> ElfArchive::Reader::run()
{
    std::uint64_t offset = magicSize;
    Header header;
    // An absent header returns the successful read: an archive with nothing after the magic loads
    // as empty.
    if (Expected<void> read = headerAt(offset, header); !read || !header.present)
        return read;
    if (header.name == std::string_view("/               ", nameSize)) {
        if (Expected<void> symbols = readSymbolTable(header.data); !symbols)
            return symbols;
        // An odd size is followed by one pad byte: size 5 advances by 60 + 5 + 1 = 66.
        offset += headerSize + header.size + (header.size & 1);
        if (Expected<void> read = headerAt(offset, header); !read || !header.present)
            return read;
    }
    // The 64-bit symbol table of very large archives: not indexed here.
    if (header.name == std::string_view("/SYM64/         ", nameSize)) {
        offset += headerSize + header.size + (header.size & 1);
        if (Expected<void> read = headerAt(offset, header); !read || !header.present)
            return read;
    }
    if (header.name == std::string_view("//              ", nameSize)) {
        const auto bytes = header.data.all();
        // Must be set before loadMember runs, as memberName looks long names up here. It is a view
        // into the image, not a copy.
        m_longNames = fieldText(bytes);
        offset += headerSize + header.size + (header.size & 1);
    }
    for (;;) {
        if (Expected<void> read = headerAt(offset, header); !read || !header.present)
            return read;
        if (Expected<void> member = loadMember(header); !member)
            return member;
        offset += headerSize + header.size;
        // Members are padded to an even offset with '\n'.
        if (offset < m_image.size() && m_image.all()[offset] == '\n')
            ++offset;
    }
}

// The data holds a count, that many 4-byte offsets, then as many NUL-terminated names. Two cursors
// walk offsets and names in step.
Expected<void> ElfArchive::Reader::readSymbolTable(DataCursor data)
{
    const std::uint32_t count = data.u32();
    // Each entry needs a 4-byte offset and at least a NUL for its name.
    if (!data.ok() || std::uint64_t{count} * 5 > data.remaining())
        return HException("invalid archive symbol table");
    DataCursor offsets = data.take(std::uint64_t{count} * 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t memberOffset = offsets.u32();
        const std::string_view name = data.cString();
        if (!data.ok())
            return HException("invalid archive symbol table");
        // emplace keeps an existing entry, so for a name listed twice the first offset wins.
        // Offsets are not compared with the members; one that matches none makes findSymbol return
        // null.
        m_archive.m_symbolIndex.emplace(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                        memberOffset);
    }
    return {};
}

// A short name stands in the field itself, as in "a.o/", while "/18" points to byte 18 of the
// long-name table. Both end at the first '/', and a text without one is an error.
Expected<QString> ElfArchive::Reader::memberName(std::string_view field) const
{
    std::string_view text;
    if (field.front() == '/') {
        const std::uint64_t at = decimalField(field.substr(1));
        if (at >= m_longNames.size())
            return HException("invalid long names table offset " + std::to_string(at));
        text = m_longNames.substr(static_cast<std::size_t>(at));
    } else {
        text = field;
    }
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return HException("invalid archive file name");
    text = text.substr(0, slash);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Expected<void> ElfArchive::Reader::loadMember(const Header &header)
{
    // Resolved before the ELF test, so a bad name fails the load even for a member that would be
    // passed over.
    Expected<QString> name = memberName(header.name);
    if (!name)
        return name.error();
    const auto bytes = header.data.all();
    // Archives may hold members that are not ELF objects (bitcode, text):
    // they are not loaded and can define no symbol here.
    if (!ElfFile::isElfImage(bytes))
        return {};
    // The ElfFile takes ownership of its image, hence a copy of the member's bytes.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size()]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    auto member = std::make_unique<ElfFile>(m_archive.m_demangleNames, 0, 0);
    if (Expected<void> loaded = member->parseImage(std::move(copy), bytes.size()); !loaded)
        return loaded;
    const auto key = static_cast<std::uint32_t>(header.offset);
    m_archive.m_members[key] = std::move(member);
    m_archive.m_memberNames[key] = std::move(*name);
    return {};
}

ElfArchive::ElfArchive(bool demangleNames)
    : m_demangleNames(demangleNames)
{
}

// Defined here, where ElfFile is complete: the header only declares it, and unique_ptr needs the
// full type to delete.
ElfArchive::~ElfArchive() = default;

bool ElfArchive::isArchive(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= magicSize && std::memcmp(bytes.data(), archiveMagic, magicSize) == 0;
}

void ElfArchive::load(std::unique_ptr<std::uint8_t[]> image, std::uint64_t length)
{
    m_image = std::move(image);
    // A null image counts as empty, so run finds no header and adds nothing.
    m_imageLength = m_image ? length : 0;
    Reader(*this).run().value();
}

// Null for an unknown symbol and also for one whose member was not loaded, such as bitcode;
// memberName is then left unchanged. The archive owns the returned file.
const ElfFile *ElfArchive::findSymbol(const QString &symbol, QString &memberName) const
{
    const auto entry = m_symbolIndex.find(symbol);
    if (entry == m_symbolIndex.end())
        return nullptr;
    const auto member = m_members.find(entry->second);
    if (member == m_members.end())
        return nullptr;
    const auto name = m_memberNames.find(entry->second);
    if (name != m_memberNames.end())
        memberName = name->second;
    return member->second.get();
}
