/*
 * Translates between style numbers, which index a scheme's entries, and the key texts that scheme
 * files use. Both directions read one shared table of byte arrays, which initStyleKeyTable() fills
 * on first use, so each lookup calls it before touching the table.
 */
#include "editor/companions/colorschemekeys.h"

#include "editor/companions/colorschemes.h"

#include <array>

namespace {

// The position is the style number: "keyword" is 3 and "breakpoint" is 38, the numbers the margin
// images use. A text left out still compiles, but shifts the styles after it and leaves a null
// pointer at the end.
constexpr std::array<const char *, ColorScheme::EntryCount> keyTexts = {
    "editor-text", "literal", "comment", "keyword", "disassembly", "xml-markup", "control", "operator", "register",
    "function", "fixme", "attention", "lint", "doc-keyword", "doc-argument", "doc-code", "xml-attribute",
    "editor-background", "editor-selection", "find-highlight", "execution-focused-highlight",
    "execution-non-focused-highlight", "brace-match-fill", "brace-match-aligned-connector",
    "brace-match-misaligned-connector", "highlight-cursor-line", "insert-cursor", "overwrite", "guide", "string",
    "string-delimiter", "string-escape", "xml-delimiter", "spelling-error", "line-number", "line-number-highlight",
    "warning", "error", "breakpoint", "bookmark", "fold-rule", "fold-rule-highlight", "terminal-black",
    "terminal-red", "terminal-green", "terminal-yellow", "terminal-blue", "terminal-magenta", "terminal-cyan",
    "terminal-white", "terminal-bright-black", "terminal-bright-red", "terminal-bright-green",
    "terminal-bright-yellow", "terminal-bright-blue", "terminal-bright-magenta", "terminal-bright-cyan",
    "terminal-bright-white", "progress-bar", "value", "value-changed", "address", "warning-highlight",
    "suggestion-highlight", "snippet-highlight", "reference-highlight", "class", "enum", "enum-member", "macro",
    "type", "variable", "text-highlight", "link"};

// The keys as byte arrays, made once from the texts above.
std::array<QByteArray, ColorScheme::EntryCount> &keyTable()
{
    static std::array<QByteArray, ColorScheme::EntryCount> table;
    return table;
}

} // namespace

void initStyleKeyTable()
{
    auto &table = keyTable();
    // A filled first entry marks the whole table as done, so the first text must not be empty.
    if (!table[0].isEmpty())
        return;
    for (std::size_t style = 0; style < keyTexts.size(); ++style)
        table[style] = QByteArray(keyTexts[style]);
}

QByteArray styleKeyName(int style)
{
    if (style < 0 || style >= ColorScheme::EntryCount)
        return QByteArray();
    initStyleKeyTable();
    return keyTable()[std::size_t(style)];
}

int styleForKey(const QByteArray &key)
{
    initStyleKeyTable();
    const auto &table = keyTable();
    // A linear search for an exact, case-sensitive match; the scheme reader skips a colour whose
    // key gives -1.
    for (std::size_t style = 0; style < table.size(); ++style) {
        if (table[style] == key)
            return int(style);
    }
    return -1;
}

std::span<const QByteArray> colorSchemeElementNames()
{
    initStyleKeyTable();
    // The span refers to the static table, so it stays valid after the return.
    return keyTable();
}
