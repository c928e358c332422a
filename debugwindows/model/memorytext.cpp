#include "debugwindows/model/memorytext.h"

#include "debugwindows/model/memoryentrybuffer.h"
#include "debugwindows/model/memorygrid.h"

#include <algorithm>

namespace MemoryText {

namespace {

bool isDecimal(ViewType type)
{
    return type == MemoryViewTypes::UnsignedDecimal || type == MemoryViewTypes::SignedDecimal;
}

int64_t signExtended(uint64_t value, uint32_t unitSize)
{
    if (unitSize >= 8)
        return int64_t(value);
    const uint32_t bits = 8 * unitSize;
    const uint64_t sign = uint64_t(1) << (bits - 1);
    const uint64_t low = value & ((uint64_t(1) << bits) - 1);
    return int64_t(low ^ sign) - int64_t(sign);
}

// Writes characters into a text through a pointer, growing the text when
// the room asked for is not there and cutting it to what was written at the
// end: dumps of millions of entries are written this way.
class TextWriter
{
public:
    explicit TextWriter(QString &text, qsizetype expected) : m_text(text), m_written(text.size())
    {
        grow(expected);
    }
    ~TextWriter() { m_text.truncate(m_written); }
    TextWriter(const TextWriter &) = delete;
    TextWriter &operator=(const TextWriter &) = delete;

    void room(qsizetype characters)
    {
        if (m_written + characters > m_text.size())
            grow(std::max(characters, m_text.size()));
    }
    void put(char16_t c)
    {
        if (m_written == m_text.size())
            grow(std::max<qsizetype>(m_text.size(), 64));
        m_data[m_written++] = c;
    }
    void put(QStringView text)
    {
        room(text.size());
        std::copy(text.utf16(), text.utf16() + text.size(), m_data + m_written);
        m_written += text.size();
    }
    // A value in a base, right-aligned to `width` when `pad`.
    void value(uint64_t value, ViewType type, uint32_t unitSize, bool zeroPad, bool pad, int width)
    {
        char16_t digits[72];
        int length = 0;
        bool negative = false;
        uint64_t magnitude = value;
        if (type == MemoryViewTypes::SignedDecimal) {
            const int64_t signedValue = signExtended(value, unitSize);
            negative = signedValue < 0;
            magnitude = negative ? 0 - uint64_t(signedValue) : uint64_t(signedValue);
        }
        const uint32_t radix = MemoryGrid::radixOf(type);
        do {
            const uint32_t digit = uint32_t(magnitude % radix);
            digits[length++] = char16_t(digit < 10 ? '0' + digit : 'A' + digit - 10);
            magnitude /= radix;
        } while (magnitude);
        if (negative)
            digits[length++] = u'-';
        room(std::max(width, length));
        if (pad) {
            const char16_t fill = zeroPad ? u'0' : u' ';
            for (int i = length; i < width; ++i)
                put(fill);
        }
        while (length)
            put(digits[--length]);
    }

private:
    void grow(qsizetype more)
    {
        m_text.resize(m_written + more);
        m_data = reinterpret_cast<char16_t *>(m_text.data());
    }

    QString &m_text;
    qsizetype m_written;
    char16_t *m_data = nullptr;
};

QString padded(const QString &text, bool zeroPad, int width)
{
    return text.rightJustified(width, zeroPad ? QLatin1Char('0') : QLatin1Char(' '));
}

QString placeholder(uint32_t digits)
{
    return QString(int(digits), QLatin1Char('-'));
}

// A value as a line of the view shows it: the typed text of the entry being
// edited, the padded value, or the placeholder of an unreadable entry.
QString shownValue(const MemoryEntryBuffer &buffer, const MemoryGrid &grid, const TextForm &form, uint32_t index)
{
    if (int64_t(index) == form.editIndex && !form.editText.isEmpty())
        return padded(form.editText, form.zeroPad, int(grid.digits));
    const MemoryEntry &entry = buffer.entry(index);
    if (!entry.readable())
        return placeholder(grid.digits);
    return formatValue(entry.value, form.type, buffer.unitSize(), form.zeroPad, true, int(grid.digits));
}

void writeShownValue(TextWriter &out, const MemoryEntryBuffer &buffer, const MemoryGrid &grid, const TextForm &form,
                     uint32_t index)
{
    const MemoryEntry &entry = buffer.entry(index);
    if (entry.readable() && int64_t(index) != form.editIndex)
        out.value(entry.value, form.type, buffer.unitSize(), form.zeroPad, true, int(grid.digits));
    else
        out.put(shownValue(buffer, grid, form, index));
}

const char tableStart[] = "<p><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">";
const char tableEnd[] = "<tr><td/><td/></tr></table></p>";

QString tipHeading(const QString &addresses)
{
    return QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;") + addresses + QStringLiteral("&nbsp;&nbsp;&nbsp;</b></center>");
}

} // namespace

QString formatValue(uint64_t value, ViewType type, uint32_t unitSize, bool zeroPad, bool pad, int width)
{
    QString text;
    TextWriter(text, 0).value(value, type, unitSize, zeroPad, pad, width);
    return text;
}

QString formatAddress(uint64_t address, uint32_t digits)
{
    QString text;
    TextWriter(text, 0).value(address, MemoryViewTypes::Hexadecimal, 8, true, true, int(digits));
    return text;
}

std::optional<uint64_t> parseValue(const QString &text, ViewType type)
{
    bool ok = false;
    if (type == MemoryViewTypes::SignedDecimal) {
        const qlonglong value = text.toLongLong(&ok, 10);
        return ok ? std::optional<uint64_t>(uint64_t(value)) : std::nullopt;
    }
    // Only the base's own digits: no sign, blank or radix prefix.
    const uint32_t radix = MemoryGrid::radixOf(type);
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        const uint32_t digit = u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10 : 99;
        if (digit >= radix)
            return std::nullopt;
    }
    const qulonglong value = text.toULongLong(&ok, int(radix));
    return ok ? std::optional<uint64_t>(uint64_t(value)) : std::nullopt;
}

bool valueFits(uint64_t value, ViewType type, uint32_t unitSize, uint64_t valueMask)
{
    if (type != MemoryViewTypes::SignedDecimal)
        return (value & valueMask) == value;
    if (unitSize >= 8)
        return true; // every signed 64-bit value
    const int64_t bound = int64_t(1) << (8 * unitSize - 1);
    const int64_t signedValue = int64_t(value);
    return signedValue >= -bound && signedValue < bound;
}

QChar displayCharacter(const MemoryEntry &entry, uint32_t unitSize, const GlyphFits &fits)
{
    if (!entry.readable())
        return QLatin1Char('-');
    if (entry.value > 0xFFFFFFFFu)
        return QLatin1Char('.');
    const QChar code(char16_t(entry.value & 0xFFFF));
    if (!code.isPrint() || (unitSize > 1 && fits && !fits(code)))
        return QLatin1Char('.');
    return code;
}

QString copySelection(const MemoryEntryBuffer &buffer, const MemoryGrid &grid, const MemorySelectionRange &selection,
                      MemoryViewTypes::CursorArea area, const TextForm &form)
{
    if (buffer.isEmpty() || !selection.isComplete())
        return QString();
    const auto slotOf = [&buffer](uint64_t address, uint32_t outside) {
        const std::optional<uint32_t> index = buffer.entryForAddress(address, true);
        return index ? buffer.slotOfIndex(*index) : outside;
    };
    uint32_t first = slotOf(selection.low(), 0);
    uint32_t last = slotOf(selection.high(), buffer.count() - 1);
    if (first > last)
        std::swap(first, last);
    const int64_t step = buffer.descending() ? -1 : 1;
    const int64_t from = buffer.descending() ? last : first;
    const int64_t to = buffer.descending() ? int64_t(first) - 1 : int64_t(last) + 1;
    QString text;
    for (int64_t k = from; k != to; k += step) {
        const MemoryEntry &entry = buffer.slot(uint32_t(k));
        if (area == MemoryViewTypes::TextArea) {
            if (!entry.readable())
                text += QLatin1Char('-');
            else if (entry.value == 0 || entry.value > 0xFFFFFFFFu)
                text += QLatin1Char('.');
            else
                text += QChar(char16_t(entry.value & 0xFFFF));
            continue;
        }
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        if (!entry.readable())
            text += placeholder(grid.digits);
        else
            text += formatValue(entry.value, form.type, buffer.unitSize(), form.zeroPad, !isDecimal(form.type),
                                int(grid.digits));
    }
    return text;
}

QString copyText(const MemoryEntryBuffer &buffer, const MemoryGrid &grid, const TextForm &form, int64_t firstLine,
                 int64_t maximumLines)
{
    QString text;
    if (buffer.isEmpty() || grid.columns == 0)
        return text;
    const int64_t lines = grid.totalLines();
    const int64_t endLine = maximumLines < 0 ? lines : std::min(lines, firstLine + maximumLines);
    const int64_t startLine = std::max<int64_t>(firstLine, 0);
    TextWriter out(text, endLine > startLine ? qsizetype((endLine - startLine) * (grid.lineWidth() + 1)) : 0);
    for (int64_t line = startLine; line < endLine; ++line) {
        const uint32_t first = uint32_t(line * grid.columns);
        const uint32_t inLine = std::min<uint32_t>(grid.columns, buffer.count() - first);
        out.value(buffer.addressOfIndex(first), MemoryViewTypes::Hexadecimal, 8, true, true,
                  int(buffer.addressDigits()));
        out.put(u' ');
        out.put(u' ');
        if (grid.viewMode != MemoryViewTypes::TextOnly) {
            for (uint32_t j = 0; j < inLine; ++j) {
                writeShownValue(out, buffer, grid, form, first + j);
                if (j + 1 == inLine)
                    break;
                out.put(u' ');
                if (grid.groupSize && (j + 1) % grid.groupSize == 0)
                    out.put(u' ');
            }
        }
        if (grid.viewMode == MemoryViewTypes::DataAndText) {
            out.put(u' ');
            out.put(u' ');
        }
        if (grid.viewMode != MemoryViewTypes::DataOnly) {
            for (uint32_t j = 0; j < inLine; ++j)
                out.put(displayCharacter(buffer.entry(first + j), buffer.unitSize(), form.fits).unicode());
        }
        out.put(u'\n');
    }
    return text;
}

QString rangeTooLargeText(uint64_t bytes)
{
    return QStringLiteral("Range too large (%1 bytes, at most 16 MiB)").arg(qulonglong(bytes));
}

QString valueTipHtml(uint64_t address, uint32_t addressDigits, uint64_t value, uint32_t unitSize, const TipBases &bases,
                     const QString &mutedColorName)
{
    const auto row = [&mutedColorName](const char *label, const QString &text) {
        return QStringLiteral("<tr><td align=\"right\" width=\"50%\"><b>%1</b>&nbsp;</td><td width=\"50%\"><font "
                              "color=\"%3\">&nbsp;%2</font></td></tr>")
            .arg(QLatin1String(label), text, mutedColorName);
    };
    const int bits = int(8 * unitSize);
    QString rows;
    if (bases.binary)
        rows += row("binary", formatValue(value, MemoryViewTypes::Binary, unitSize, true, true, bits));
    if (bases.octal)
        rows += row("octal", formatValue(value, MemoryViewTypes::Octal, unitSize, true, true, (bits - 1) / 3 + 1));
    if (bases.decimal)
        rows += row("decimal", formatValue(value, MemoryViewTypes::SignedDecimal, unitSize, false, false, 0));
    if (bases.unsignedDecimal)
        rows += row("unsigned", formatValue(value, MemoryViewTypes::UnsignedDecimal, unitSize, false, false, 0));
    if (bases.hexadecimal)
        rows += row("hexadecimal", formatValue(value, MemoryViewTypes::Hexadecimal, unitSize, true, true, 2 * int(unitSize)));
    if (rows.isEmpty())
        return QString();
    return tipHeading(QStringLiteral("<u>") + formatAddress(address, addressDigits) + QStringLiteral("</u>"))
           + QLatin1String(tableStart) + rows + QLatin1String(tableEnd);
}

QString selectionTipHtml(uint64_t low, uint64_t high, uint32_t addressDigits)
{
    return tipHeading(QStringLiteral("<u>") + formatAddress(low, addressDigits) + QStringLiteral("</u> to <u>")
                      + formatAddress(high, addressDigits) + QStringLiteral("</u>"))
           + QLatin1String(tableStart) + QStringLiteral("<tr><td width=\"100%\" align=\"center\"><i>")
           + QString::number(qulonglong(high - low + 1)) + QStringLiteral(" bytes selected</i></td></tr>")
           + QLatin1String(tableEnd);
}

void alignedSelection(const MemorySelectionRange &selection, uint32_t unitSize, uint64_t &low, uint64_t &high)
{
    const uint64_t lowBits = std::max<uint32_t>(unitSize, 1) - 1;
    low = selection.low() & ~lowBits;
    high = selection.high() | lowBits;
}

} // namespace MemoryText
