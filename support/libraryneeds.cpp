/*
 * Finds the libraries an ELF file depends on by mapping it and following its own tables.
 * libraryNeeds() opens and maps the file, and needsOf() walks from the ELF header through the
 * program headers to the dynamic entries and on to their string table. Bytes of the mapping are
 * reached through FileView, whose checks turn a bad offset into a failed read or an empty text.
 * Damage to the headers gives an empty list, while a single bad name is only left out.
 */
#include "support/inputfile.h"
#include "support/libraryneeds.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <elf.h>
#include <link.h>

namespace {

// A read-only view of the mapped file with checked reads.
class FileView
{
public:
    FileView(const uchar *data, qint64 size) : m_data(data), m_size(quint64(size)) {}

    // Subtracting after the first test avoids a sum that could wrap: in a file of 100 bytes,
    // offset 96 with length 8 fails because only 4 remain.
    bool holds(quint64 offset, quint64 length) const { return offset <= m_size && length <= m_size - offset; }
    template<typename T>
    bool read(quint64 offset, T &value) const
    {
        if (!holds(offset, sizeof(T)))
            return false;
        // Copied rather than cast, since an offset taken from the file need not be aligned for T.
        std::memcpy(&value, m_data + offset, sizeof(T));
        return true;
    }
    // The text at the offset, ending before `limit`; empty without its
    // terminating zero.
    QByteArray text(quint64 offset, quint64 limit) const
    {
        limit = std::min(limit, m_size);
        if (offset >= limit)
            return {};
        const auto *start = m_data + offset;
        const void *end = std::memchr(start, 0, size_t(limit - offset));
        return end ? QByteArray(reinterpret_cast<const char *>(start), static_cast<const uchar *>(end) - start)
                   : QByteArray();
    }

private:
    const uchar *m_data;
    quint64 m_size;
};

using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);
using Dynamic = ElfW(Dyn);

bool isOwnClass(const Header &header)
{
    constexpr int ownClass = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;
    constexpr int ownOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
    // An equal entry size is what lets needsOf() step through the program headers by
    // sizeof(Segment).
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ownClass
           && header.e_ident[EI_DATA] == ownOrder && header.e_phentsize == sizeof(Segment);
}

// The file offset of a virtual address inside a loaded segment.
bool fileOffset(const QList<Segment> &loads, quint64 address, quint64 &offset)
{
    for (const Segment &load : loads) {
        // Bounded by the size in the file, not in memory: the zero-filled rest of a segment has no
        // bytes to read. With p_vaddr 0x2000 and p_offset 0x1000, address 0x2010 gives 0x1010.
        if (address >= load.p_vaddr && address - load.p_vaddr < load.p_filesz) {
            offset = load.p_offset + (address - load.p_vaddr);
            return true;
        }
    }
    return false;
}

QByteArrayList needsOf(const FileView &view)
{
    Header header;
    if (!view.read(0, header) || !isOwnClass(header))
        return {};
    QList<Segment> loads;
    Segment dynamic{};
    bool hasDynamic = false;
    for (quint64 index = 0; index < header.e_phnum; ++index) {
        Segment segment;
        if (!view.read(header.e_phoff + index * sizeof(Segment), segment))
            return {};
        if (segment.p_type == PT_LOAD)
            loads.append(segment);
        else if (segment.p_type == PT_DYNAMIC && !hasDynamic) {
            dynamic = segment;
            hasDynamic = true;
        }
    }
    if (!hasDynamic || !view.holds(dynamic.p_offset, dynamic.p_filesz))
        return {};
    // Kept as offsets until the loop ends, because the string table's entry may follow the names
    // that refer to it.
    QList<quint64> needed;
    quint64 table = 0, tableSize = 0;
    bool hasTable = false;
    for (quint64 at = 0; at + sizeof(Dynamic) <= dynamic.p_filesz; at += sizeof(Dynamic)) {
        Dynamic entry;
        view.read(dynamic.p_offset + at, entry);
        if (entry.d_tag == DT_NULL)
            break;
        if (entry.d_tag == DT_NEEDED)
            needed.append(entry.d_un.d_val);
        else if (entry.d_tag == DT_STRTAB)
            hasTable = fileOffset(loads, entry.d_un.d_ptr, table);
        else if (entry.d_tag == DT_STRSZ)
            tableSize = entry.d_un.d_val;
    }
    if (!hasTable)
        return {};
    const quint64 tableEnd = tableSize > ~quint64(0) - table ? ~quint64(0) : table + tableSize;
    QByteArrayList names;
    for (quint64 name : needed) {
        // Without a DT_STRSZ entry the size stays 0 and every name is skipped here.
        if (name >= tableSize)
            continue;
        const QByteArray text = view.text(table + name, tableEnd);
        if (!text.isEmpty())
            names.append(text);
    }
    return names;
}

} // namespace

QByteArrayList libraryNeeds(const QString &file)
{
    QFile library(file);
    if (!openRegularFile(library, unboundedInputFileSize).isEmpty() || library.size() <= 0)
        return {};
    const uchar *data = library.map(0, library.size());
    if (!data)
        return {};
    // The names are copied out of the mapping, so they stay valid once `library` is destroyed.
    return needsOf(FileView(data, library.size()));
}
