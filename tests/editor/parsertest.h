#pragma once

// Colouring one line the way the editor does, into a buffer of exactly the
// parsers' capacity with a guard word after it, and a readable rendering of
// styled lines: «n» for a style marker, «+u»/«-u» for the underline, «+b»
// and «+i» for bold and italic, «H» for the heading line.

#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "editor/parsers/styledlinewriter.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace parsertest {

inline QString render(const ushort *units, int length)
{
    QString text;
    for (int i = 0; i < length; ++i) {
        if (units[i] != CodeEditStyledText::Marker || i + 1 >= length) {
            text.append(QChar(char16_t(units[i])));
            continue;
        }
        const ushort value = units[++i];
        switch (value) {
        case 0x014A: text += QStringLiteral("«+u»"); break;
        case 0x014B: text += QStringLiteral("«-u»"); break;
        case 0x024A: text += QStringLiteral("«+b»"); break;
        case 0x044A: text += QStringLiteral("«+i»"); break;
        case 0x084A: text += QStringLiteral("«H»"); break;
        default: text += QStringLiteral("«%1»").arg(value); break;
        }
    }
    return text;
}

// The result of colouring one line.
struct Coloured
{
    QString rendered;
    std::vector<ushort> units; // up to the terminator
    int state = 0;
    QString carried;
    int foldDelta = 0;
    int braceDelta = 0;
    bool terminated = false;
    bool guardIntact = false;
};

constexpr ushort guardWord = 0xBEEF;

inline Coloured colour(CodeEditParser &parser, const QString &text, int state = 0, const QString &carried = QString(),
                       int flags = 0)
{
    const int capacity = StyledLineWriter::capacityFor(int(text.size()));
    std::vector<ushort> buffer(std::size_t(capacity) + 1, 0x5A5A);
    buffer[std::size_t(capacity)] = guardWord;
    CodeEditStyledText out(buffer.data(), capacity);
    parser.state = state;
    parser.carriedText = carried;
    CodeEditFoldCounts counts{0, 0, flags};
    parser.parseLine(text.utf16(), out, counts);
    Coloured result;
    // The writer reports the length: a U+FDD0 of the text itself would make
    // any scan for the terminator ambiguous.
    const int length = out.length();
    result.terminated = length >= 0 && length < capacity && buffer[std::size_t(length)] == 0;
    result.guardIntact = buffer[std::size_t(capacity)] == guardWord;
    result.units.assign(buffer.begin(), buffer.begin() + length);
    result.rendered = render(buffer.data(), length);
    result.state = parser.state;
    result.carried = parser.carriedText;
    result.foldDelta = counts.foldDelta;
    result.braceDelta = counts.braceDelta;
    return result;
}

// The characters of a styled line without its marker pairs.
inline QString stripMarkers(const std::vector<ushort> &units)
{
    QString text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == CodeEditStyledText::Marker) {
            ++i;
            continue;
        }
        text.append(QChar(char16_t(units[i])));
    }
    return text;
}

// The style of each character of a styled line (marker pairs applied).
inline std::vector<int> characterStyles(const std::vector<ushort> &units)
{
    std::vector<int> styles;
    int style = 0;
    int attributes = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == CodeEditStyledText::Marker && i + 1 < units.size())
            CodeEditStyledText::applyMarker(units[++i], style, attributes);
        else
            styles.push_back(style);
    }
    return styles;
}

} // namespace parsertest
