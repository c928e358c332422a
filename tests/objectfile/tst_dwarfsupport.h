/*
 * Builds DWARF sections in memory and collects what the parser reports about them. Section bytes
 * are appended with chained Bytes calls, wrapped by makeUnit when a unit header is needed, and
 * stored in the map of a MapSectionSource, which hands out pointers into its own arrays. Text
 * passed to message ends up in a RecordingDwarfFile's list, and captured turns what is printed to
 * a FILE into a string.
 */
#pragma once

// Helpers shared by the DWARF tests: a byte builder for hand-made sections,
// a section source over byte arrays, a DwarfFile that keeps its messages, and
// the capture of what a print function writes.

#include "objectfile/dwarffile.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>

class Bytes
{
public:
    Bytes &u8(unsigned v) { m_data.append(char(v & 0xff)); return *this; }
    Bytes &u16(unsigned v) { return u8(v).u8(v >> 8); }
    Bytes &u32(std::uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    Bytes &u64(std::uint64_t v) { return u32(std::uint32_t(v)).u32(std::uint32_t(v >> 32)); }
    Bytes &uleb(std::uint64_t v)
    {
        do {
            unsigned byte = v & 0x7f;
            v >>= 7;
            // The high bit marks that more bytes follow, so 300 becomes 0xac 0x02; the do loop
            // gives zero one byte.
            u8(v ? byte | 0x80 : byte);
        } while (v);
        return *this;
    }
    Bytes &sleb(std::int64_t v)
    {
        bool more = true;
        while (more) {
            unsigned byte = v & 0x7f;
            v >>= 7;
            // Stops once the rest is pure sign and bit 6 already shows that sign: -1 is 0x7f, but
            // 64 needs 0xc0 0x00.
            more = !((v == 0 && !(byte & 0x40)) || (v == -1 && (byte & 0x40)));
            u8(more ? byte | 0x80 : byte);
        }
        return *this;
    }
    Bytes &str(const char *text) { m_data.append(text, qsizetype(strlen(text) + 1)); return *this; }
    Bytes &raw(const QByteArray &bytes) { m_data.append(bytes); return *this; }
    qsizetype size() const { return m_data.size(); }
    void patch32(qsizetype at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_data[at + i] = char((v >> (8 * i)) & 0xff);
    }
    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
};

// A little-endian unit of .debug_info: header, then the body, length patched.
inline QByteArray makeUnit(int version, const QByteArray &body, int addressSize = 4, std::uint32_t abbrevOffset = 0)
{
    Bytes b;
    b.u32(0).u16(version);
    // Version 5 adds a unit type and puts the address size before the abbreviation offset.
    if (version >= 5)
        b.u8(1).u8(addressSize).u32(abbrevOffset);
    else
        b.u32(abbrevOffset).u8(addressSize);
    b.raw(body);
    // The length field does not count its own four bytes.
    b.patch32(0, std::uint32_t(b.size() - 4));
    return b.data();
}

class MapSectionSource : public DwarfSectionSource
{
public:
    DwarfSection findSection(QByteArrayView name) const override
    {
        const auto found = sections.constFind(name.toByteArray());
        if (found == sections.constEnd())
            return {};
        DwarfSection section;
        // Points into the map's array, so the entry must stay unchanged while the section is in
        // use.
        section.data = reinterpret_cast<const std::uint8_t *>(found->constData());
        section.size = std::uint32_t(found->size());
        return section;
    }
    QMap<QByteArray, QByteArray> sections;
};

class RecordingDwarfFile : public DwarfFile
{
public:
    using DwarfFile::DwarfFile;
    void message(const char *format, ...) override __attribute__((format(printf, 2, 3)))
    {
        char text[1024];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        if (messages.size() < 1000)
            messages.append(QString::fromLatin1(text));
    }
    QStringList messages;
};

// The text print writes to the stream it is given.
inline QString captured(const std::function<void(FILE *)> &print)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    print(stream);
    // Closing flushes the stream and settles buffer and size, so neither may be read earlier.
    std::fclose(stream);
    const QString text = QString::fromLatin1(buffer, qsizetype(size));
    std::free(buffer);
    return text;
}
