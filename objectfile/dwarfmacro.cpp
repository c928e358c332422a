#include "objectfile/dwarfmacro.h"

#include "objectfile/dwarffile.h"
#include "objectfile/dwarfform.h"

#include <set>
#include <string_view>

namespace {

enum : std::uint8_t {
    MACRO_define = 1, MACRO_undef, MACRO_start_file, MACRO_end_file, MACRO_define_strp, MACRO_undef_strp,
    MACRO_import, MACRO_define_strx = 11, MACRO_undef_strx = 12,
};

constexpr char DefinedWithoutValue[] = "1";

DataCursor cursorOf(const DwarfMacroSection &section)
{
    const bool big = section.file && section.file->bigEndian();
    return DataCursor(section.data, section.data ? section.size : 0,
                      big ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
}

// A text of .debug_str, by offset or through .debug_str_offsets (whose
// 8-byte header comes first); null when there is none.
QByteArrayView stringAt(const DwarfFile *file, std::uint64_t offset)
{
    return file ? file->stringAt(offset) : QByteArrayView();
}

QByteArrayView indexedStringAt(const DwarfFile *file, std::uint64_t index)
{
    return file ? file->indexedString(nullptr, index) : QByteArrayView();
}

// The value when `text` defines `name`: the rest after the name and its
// blanks, or "1"; null for another name or a function-like macro.
QByteArrayView matchDefinition(QByteArrayView text, QByteArrayView name)
{
    if (text.isNull() || name.isEmpty() || !text.startsWith(name))
        return {};
    QByteArrayView rest = text.sliced(name.size());
    if (!rest.isEmpty() && rest.front() != ' ')
        return {};
    while (!rest.isEmpty() && rest.front() == ' ')
        rest = rest.sliced(1);
    return rest.isEmpty() ? QByteArrayView(DefinedWithoutValue) : rest;
}

// A string in place; null when unterminated (the cursor then fails).
QByteArrayView inlineText(DataCursor &c)
{
    const std::string_view text = c.cString();
    return c.ok() ? QByteArrayView(text.data(), qsizetype(text.size())) : QByteArrayView();
}

// Prints a text that is not NUL-terminated in place.
void printText(FILE *stream, QByteArrayView text)
{
    std::fwrite(text.data(), 1, std::size_t(text.size()), stream);
}

// Prints one of the entries .debug_macro and .debug_macinfo encode alike
// (define, undef, start_file, end_file), named with the section's prefix;
// false when the entry's text is cut short.
bool printSharedEntry(DataCursor &c, std::uint8_t opcode, const char *prefix, const char *fileLabel, FILE *stream)
{
    switch (opcode) {
    case MACRO_define:
    case MACRO_undef: {
        const int line = int(readUleb128(c));
        const QByteArrayView text = inlineText(c);
        if (text.isNull())
            return false;
        std::fprintf(stream, "%s_%s lineno %d macro ", prefix, opcode == MACRO_define ? "define" : "undef", line);
        printText(stream, text);
        std::fputc('\n', stream);
        return true;
    }
    case MACRO_start_file: {
        const int line = int(readUleb128(c));
        std::fprintf(stream, "%s_start_file lineno %d %s %d\n", prefix, line, fileLabel, int(readUleb128(c)));
        return true;
    }
    case MACRO_end_file: std::fprintf(stream, "%s_end_file\n", prefix); return true;
    default: return true;
    }
}

QByteArrayView searchUnit(const DwarfMacroSection &section, std::uint64_t unitOffset, QByteArrayView name,
                       std::set<std::uint64_t> &visited, int depth = 0)
{
    // Each unit is searched once, and import chains stop at the depth bound
    // of every DWARF walk.
    if (depth > 100 || !section.data || std::uint64_t(unitOffset) + 7 > section.size || !visited.insert(unitOffset).second)
        return {};
    DataCursor c = cursorOf(section);
    c.seek(unitOffset + 2);
    const std::uint8_t flags = c.u8();
    if (flags & 2)
        c.skip(4);
    while (c.ok() && !c.atEnd()) {
        const std::uint8_t opcode = c.u8();
        // The text of a definition, in place or in a string section.
        QByteArrayView definition;
        switch (opcode) {
        case 0: return {};
        case MACRO_define:
            readUleb128(c);
            definition = inlineText(c);
            break;
        case MACRO_undef:
            readUleb128(c);
            inlineText(c);
            continue;
        case MACRO_start_file:
        case MACRO_undef_strx:
            readUleb128(c);
            readUleb128(c);
            continue;
        case MACRO_end_file: continue;
        case MACRO_define_strp: {
            readUleb128(c);
            const std::uint32_t offset = c.u32();
            if (c.ok())
                definition = stringAt(section.file, offset);
            break;
        }
        case MACRO_undef_strp:
            readUleb128(c);
            c.u32();
            continue;
        case MACRO_import: {
            const std::uint32_t offset = c.u32();
            if (c.ok() && offset != 0)
                if (const QByteArrayView value = searchUnit(section, offset, name, visited, depth + 1);
                    !value.isNull())
                    return value;
            continue;
        }
        case MACRO_define_strx:
            readUleb128(c);
            definition = indexedStringAt(section.file, readUleb128(c));
            break;
        default: return {};
        }
        // A definition whose text is missing ends the search.
        if (definition.isNull())
            return {};
        if (const QByteArrayView value = matchDefinition(definition, name); !value.isNull())
            return value;
    }
    return {};
}

QByteArrayView orMissing(QByteArrayView text)
{
    return text.isNull() ? QByteArrayView("<missing>") : text;
}

} // namespace

QByteArrayView findMacroV5(const DwarfMacroSection &section, std::uint64_t unitOffset, QByteArrayView name)
{
    if (name.isNull())
        return {};
    std::set<std::uint64_t> visited;
    return searchUnit(section, unitOffset, name, visited);
}

QByteArrayView findMacro(const DwarfMacroSection &section, std::uint64_t offset, QByteArrayView name)
{
    if (name.isNull() || !section.data || offset >= section.size)
        return {};
    DataCursor c = cursorOf(section);
    c.seek(offset);
    while (c.ok() && !c.atEnd()) {
        switch (c.u8()) {
        case MACRO_define: {
            readUleb128(c);
            const QByteArrayView value = matchDefinition(inlineText(c), name);
            if (!value.isNull())
                return value;
            break;
        }
        case MACRO_undef:
            readUleb128(c);
            inlineText(c);
            break;
        case MACRO_start_file:
            readUleb128(c);
            readUleb128(c);
            break;
        default: break;
        }
    }
    return {};
}

void printMacroSection(const DwarfMacroSection &section, FILE *stream)
{
    if (!section.data || section.size == 0)
        return;
    DataCursor c = cursorOf(section);
    while (c.ok() && !c.atEnd()) {
        const std::size_t unitStart = c.offset();
        const unsigned version = c.u16();
        const unsigned flags = c.u8();
        if (!c.ok())
            return;
        std::fprintf(stream, "\noffset 0x%llx version 0x%x flags 0x%02x\n", static_cast<unsigned long long>(unitStart),
                     version, flags);
        if (flags & 2) {
            const std::uint32_t lineOffset = c.u32();
            if (!c.ok())
                return;
            std::fprintf(stream, "debug_line offset 0x%x\n", lineOffset);
        }
        while (c.ok() && !c.atEnd()) {
            const std::uint8_t opcode = c.u8();
            if (opcode == 0)
                break;
            switch (opcode) {
            case MACRO_define:
            case MACRO_undef:
            case MACRO_start_file:
            case MACRO_end_file:
                if (!printSharedEntry(c, opcode, "DW_MACRO", "file", stream))
                    return;
                break;
            case MACRO_define_strp:
            case MACRO_undef_strp: {
                const int line = int(readUleb128(c));
                const std::uint32_t offset = c.u32();
                if (!c.ok())
                    return;
                std::fprintf(stream, opcode == MACRO_define_strp ? "DW_MACRO_define_strp lineno %d macro "
                                                                 : "DW_MACRO_undef_strp lineno %d macro ",
                             line);
                printText(stream, orMissing(stringAt(section.file, offset)));
                std::fputc('\n', stream);
                break;
            }
            case MACRO_import: {
                const std::uint32_t offset = c.u32();
                if (!c.ok())
                    return;
                std::fprintf(stream, "DW_MACRO_import offset 0x%x\n", offset);
                break;
            }
            case MACRO_define_strx:
            case MACRO_undef_strx: {
                const int line = int(readUleb128(c));
                const QByteArrayView text = indexedStringAt(section.file, readUleb128(c));
                std::fprintf(stream, opcode == MACRO_define_strx ? "DW_MACRO_define_strx lineno %d macro "
                                                                 : "DW_MACRO_undef_strx lineno %d macro ",
                             line);
                printText(stream, orMissing(text));
                std::fputc('\n', stream);
                break;
            }
            default: break;
            }
        }
    }
}

void printMacinfoSection(const DwarfMacroSection &section, FILE *stream)
{
    if (!section.data)
        return;
    DataCursor c = cursorOf(section);
    while (c.ok() && !c.atEnd()) {
        const std::uint8_t opcode = c.u8();
        switch (opcode) {
        case MACRO_define:
        case MACRO_undef:
        case MACRO_start_file:
        case MACRO_end_file:
            if (!printSharedEntry(c, opcode, "DW_MACINFO", "filenum", stream))
                return;
            break;
        default: break;
        }
    }
}
