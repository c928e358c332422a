#include "editor/parsers/codeeditstyledtext.h"

#include "editor/parsers/codeeditparser.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <limits>

CodeEditStyledText &CodeEditStyledText::shared()
{
    static CodeEditStyledText buffer;
    return buffer;
}

void CodeEditStyledText::begin(int displayLength)
{
    m_length = 0;
    reserve(4 * std::max(0, displayLength) + 10);
    if (m_capacity > 0)
        units()[0] = 0;
}

void CodeEditStyledText::beginWithRoom(int room)
{
    m_length = 0;
    reserve(std::max(1, room));
    if (m_capacity > 0)
        units()[0] = 0;
}

void CodeEditStyledText::reserve(int units)
{
    if (units <= m_capacity || m_external)
        return;
    // Half as much again: a line that grows by a character at a time (a
    // long one typed into) is not copied at each. Left unfilled: what is
    // read is what was written.
    units = int(std::min<qint64>(std::numeric_limits<int>::max(),
                                 std::max<qint64>(units, qint64(m_capacity) + m_capacity / 2)));
    auto grown = std::make_unique_for_overwrite<ushort[]>(std::size_t(units));
    if (m_length > 0)
        std::memcpy(grown.get(), m_units.get(), std::size_t(m_length) * sizeof(ushort));
    m_units = std::move(grown);
    m_capacity = units;
}

void CodeEditStyledText::append(ushort unit)
{
    // One unit stays free for the terminator.
    if (m_length + 2 > m_capacity)
        reserve(std::max(m_capacity * 2, m_length + 2));
    if (m_length + 2 <= m_capacity)
        units()[m_length++] = unit;
}

void CodeEditStyledText::append(const ushort *text)
{
    if (!text)
        return;
    // A whole line at once: a line may be millions of characters long.
    const qsizetype length = QtPrivate::qustrlen(reinterpret_cast<const char16_t *>(text));
    if (m_length + length + 1 > m_capacity)
        reserve(int(std::max<qsizetype>(qsizetype(m_capacity) * 2, m_length + length + 1)));
    const qsizetype fits = std::min<qsizetype>(length, qsizetype(m_capacity) - m_length - 1);
    if (fits <= 0)
        return;
    std::memcpy(units() + m_length, text, std::size_t(fits) * sizeof(ushort));
    m_length += int(fits);
}

void CodeEditStyledText::appendMarker(ushort value)
{
    append(Marker);
    append(value);
}

void CodeEditStyledText::terminate()
{
    if (m_length + 1 > m_capacity)
        reserve(std::max(m_capacity * 2, m_length + 1));
    if (m_length < m_capacity)
        units()[m_length] = 0;
}

void CodeEditStyledText::applyMarker(ushort value, int &style, int &attributes)
{
    if (value < StyleCount)
        style = value;
    else if ((value & 0xFF) == AttributesOn)
        attributes |= value & ~0xFF;
    else if ((value & 0xFF) == AttributesOff)
        attributes &= ~(value & ~0xFF);
}

ushort CodeEditStyledRuns::skipMarkers()
{
    while (m_position < m_length && m_units[m_position] == CodeEditStyledText::Marker) {
        if (m_position + 1 < m_length)
            CodeEditStyledText::applyMarker(m_units[m_position + 1], style, attributes);
        m_position += 2;
    }
    return m_position < m_length ? m_units[m_position] : 0;
}

bool CodeEditStyledRuns::next(int maxLength)
{
    skipMarkers();
    if (m_position >= m_length || maxLength <= 0)
        return false;
    const int start = m_position;
    // The next marker found by Qt's vectorised search: a run may be
    // millions of characters long.
    const int limit = int(std::min<qint64>(m_length, qint64(start) + maxLength));
    const qsizetype marker = QStringView(m_units + start, limit - start).indexOf(QChar(CodeEditStyledText::Marker));
    m_position = marker < 0 ? limit : start + int(marker);
    run = m_units + start;
    runLength = m_position - start;
    return true;
}

namespace {

// Whether a text may hold a unit that shownText replaces (a NUL, a
// surrogate, one from U+D800 up): a line of megabytes is looked at a block
// at a time, in a loop the compiler vectorises.
bool mayHoldUnshown(const QString &text)
{
    const ushort *units = text.utf16();
    const qsizetype size = text.size();
    constexpr qsizetype block = 64;
    qsizetype at = 0;
    for (; at + block <= size; at += block) {
        bool found = false;
        for (qsizetype index = 0; index < block; ++index) {
            const ushort unit = units[at + index];
            found |= (unit == 0) | (unit >= 0xD800);
        }
        if (found)
            return true;
    }
    for (; at < size; ++at) {
        if (units[at] == 0 || units[at] >= 0xD800)
            return true;
    }
    return false;
}

} // namespace

QString shownText(const QString &text)
{
    // SYMBOL FOR NULL, in place of a NUL.
    constexpr ushort nulSymbol = 0x2400;
    if (!mayHoldUnshown(text))
        return text;
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (c.isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) {
            if (isNonCharacter(QChar::surrogateToUcs4(c, shown.at(i + 1)))) {
                shown[i] = QChar(QChar::ReplacementCharacter);
                shown[i + 1] = QChar(0x2060);
            }
            ++i;
        } else if (isNonCharacter(c.unicode())) {
            shown[i] = QChar(QChar::ReplacementCharacter);
        } else if (c.unicode() == 0) {
            shown[i] = QChar(nulSymbol);
        }
    }
    return shown;
}

const CodeEditStyledText &colourText(CodeEditParser *parser, const QString &original)
{
    const QString text = shownText(original);
    CodeEditStyledText &out = CodeEditStyledText::shared();
    out.begin(int(text.size()));
    const ushort *units = text.utf16();
    if (parser) {
        parser->state = 0;
        parser->carriedText.clear();
        parser->currentStyle = 0;
        CodeEditFoldCounts counts;
        parser->parseLine(units, out, counts);
    } else {
        out.append(units);
    }
    out.terminate();
    return out;
}
