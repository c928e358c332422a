#include "objectfile/dwarfmacro.h"

#include "objectfile/dwarffile.h"
#include "objectfile/dwarfform.h"

#include <cstring>
#include <set>
#include <string_view>

namespace {

enum : std::uint8_t {
    MACRO_define = 1, MACRO_undef, MACRO_start_file, MACRO_end_file, MACRO_define_strp, MACRO_undef_strp,
    MACRO_import, MACRO_define_strx = 11, MACRO_undef_strx = 12,
};

const char *const DefinedWithoutValue = "1";

DataCursor cursorOf(const DwarfMacroSection &section)
{
    const bool big = section.file && section.file->bigEndian();
    return DataCursor(section.data, section.data ? section.size : 0,
                      big ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
}

// A terminated string of .debug_str; null when absent or unterminated.
const char *stringAt(const DwarfFile *file, std::uint64_t offset)
{
    if (!file)
        return nullptr;
    const DwarfSection &strings = file->section(DwarfSectionId::Str);
    if (strings.isEmpty() || offset >= strings.size)
        return nullptr;
    DataCursor c = strings.cursor(false);
    c.seek(offset);
    const std::string_view text = c.cString();
    return c.ok() ? text.data() : nullptr;
}

// The .debug_str text of entry `index` of .debug_str_offsets (8-byte header).
const char *indexedStringAt(const DwarfFile *file, std::uint64_t index)
{
    if (!file)
        return nullptr;
    const DwarfSection &offsets = file->section(DwarfSectionId::StrOffsets);
    if (offsets.isEmpty() || offsets.size < 8 || index >= (offsets.size - 8) / 4)
        return nullptr;
    DataCursor c = offsets.cursor(file->bigEndian());
    c.seek(8 + 4 * index);
    return stringAt(file, c.u32());
}

// The value when `text` defines `name`: the rest after the name and its
// blanks, or "1"; null for another name or a function-like macro.
const char *matchDefinition(const char *text, std::string_view name)
{
    if (!text || name.empty() || std::strncmp(text, name.data(), name.size()) != 0)
        return nullptr;
    const char *rest = text + name.size();
    if (*rest != ' ' && *rest != '\0')
        return nullptr;
    while (*rest == ' ')
        ++rest;
    return *rest ? rest : DefinedWithoutValue;
}

// A string in place; null when unterminated (the cursor then fails).
const char *inlineText(DataCursor &c)
{
    const std::string_view text = c.cString();
    return c.ok() ? text.data() : nullptr;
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
        const char *text = inlineText(c);
        if (!text)
            return false;
        std::fprintf(stream, "%s_%s lineno %d macro %s\n", prefix, opcode == MACRO_define ? "define" : "undef",
                     line, text);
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

const char *searchUnit(const DwarfMacroSection &section, std::uint64_t unitOffset, std::string_view name,
                       std::set<std::uint64_t> &visited, int depth = 0)
{
    // Each unit is searched once, and import chains stop at the depth bound
    // of every DWARF walk.
    if (depth > 100 || !section.data || std::uint64_t(unitOffset) + 7 > section.size || !visited.insert(unitOffset).second)
        return nullptr;
    DataCursor c = cursorOf(section);
    c.seek(unitOffset + 2);
    const std::uint8_t flags = c.u8();
    if (flags & 2)
        c.skip(4);
    while (c.ok() && !c.atEnd()) {
        const std::uint8_t opcode = c.u8();
        if (opcode == 0)
            return nullptr;
        switch (opcode) {
        case MACRO_define: {
            readUleb128(c);
            const char *text = inlineText(c);
            if (!text)
                return nullptr;
            if (const char *value = matchDefinition(text, name))
                return value;
            break;
        }
        case MACRO_undef:
            readUleb128(c);
            inlineText(c);
            break;
        case MACRO_start_file:
        case MACRO_undef_strx:
            readUleb128(c);
            readUleb128(c);
            break;
        case MACRO_end_file: break;
        case MACRO_define_strp: {
            readUleb128(c);
            const std::uint32_t offset = c.u32();
            const char *text = c.ok() ? stringAt(section.file, offset) : nullptr;
            if (!text)
                return nullptr;
            if (const char *value = matchDefinition(text, name))
                return value;
            break;
        }
        case MACRO_undef_strp:
            readUleb128(c);
            c.u32();
            break;
        case MACRO_import: {
            const std::uint32_t offset = c.u32();
            if (c.ok() && offset != 0)
                if (const char *value = searchUnit(section, offset, name, visited, depth + 1))
                    return value;
            break;
        }
        case MACRO_define_strx: {
            readUleb128(c);
            const char *text = indexedStringAt(section.file, readUleb128(c));
            if (!text)
                return nullptr;
            if (const char *value = matchDefinition(text, name))
                return value;
            break;
        }
        default: return nullptr;
        }
    }
    return nullptr;
}

const char *orMissing(const char *text)
{
    return text ? text : "<missing>";
}

} // namespace

const char *findMacroV5(const DwarfMacroSection &section, std::uint64_t unitOffset, const char *name)
{
    if (!name)
        return nullptr;
    std::set<std::uint64_t> visited;
    return searchUnit(section, unitOffset, name, visited);
}

const char *findMacro(const DwarfMacroSection &section, std::uint64_t offset, const char *name)
{
    if (!name || !section.data || offset >= section.size)
        return nullptr;
    DataCursor c = cursorOf(section);
    c.seek(offset);
    while (c.ok() && !c.atEnd()) {
        switch (c.u8()) {
        case MACRO_define: {
            readUleb128(c);
            const char *text = inlineText(c);
            if (const char *value = matchDefinition(text, name))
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
    return nullptr;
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
                std::fprintf(stream, opcode == MACRO_define_strp ? "DW_MACRO_define_strp lineno %d macro %s\n"
                                                                 : "DW_MACRO_undef_strp lineno %d macro %s\n",
                             line, orMissing(stringAt(section.file, offset)));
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
                const char *text = indexedStringAt(section.file, readUleb128(c));
                std::fprintf(stream, opcode == MACRO_define_strx ? "DW_MACRO_define_strx lineno %d macro %s\n"
                                                                 : "DW_MACRO_undef_strx lineno %d macro %s\n",
                             line, orMissing(text));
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
