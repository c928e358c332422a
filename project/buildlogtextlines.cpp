#include "project/buildlogtextlines.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Copies the units to bytes while every one is below 256 and none is a line
// end; answers whether all were (the bytes written so far are then garbage).
bool narrowUnits(const char16_t *units, qsizetype length, char *target)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i lineEnd = _mm_set1_epi16('\n');
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= length; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i + 8));
        const __m128i wide = _mm_srli_epi16(_mm_or_si128(low, high), 8);
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi16(low, lineEnd), _mm_cmpeq_epi16(high, lineEnd));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, zero)) != 0xFFFF || _mm_movemask_epi8(ends) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(target + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < length; ++i) {
        if (units[i] > 0xFF || units[i] == u'\n')
            return false;
        target[i] = char(units[i]);
    }
    return true;
}

// The length of "[<dropped> earlier lines dropped]".
qsizetype summaryLength(qint64 dropped)
{
    qsizetype digits = 1;
    for (qint64 rest = dropped; rest >= 10; rest /= 10)
        ++digits;
    return qsizetype(sizeof("[ earlier lines dropped]") - 1) + digits;
}

// The kind as a line keeps it, in eight bits: a value that names no kind is
// read as an output line, which is how the page shows it.
int storedKind(int kind)
{
    return kind >= BuildLogTextLine::None && kind <= BuildLogTextLine::Summary ? kind : BuildLogTextLine::Output;
}

// Made on first use: every record made takes a serial number.
const Bookmark &noLocation()
{
    static const Bookmark none;
    return none;
}

} // namespace

const Bookmark &BuildLogTextLine::location() const
{
    return m_location ? *m_location : noLocation();
}

void BuildLogTextLine::setLocation(const Bookmark &location)
{
    if (location == noLocation())
        m_location.reset();
    else
        m_location = std::make_unique<const Bookmark>(location);
}

QString BuildLogTextLine::text() const
{
    if (m_wide)
        return QString(static_cast<const QChar *>(m_units), m_length);
    return QString::fromLatin1(static_cast<const char *>(m_units), m_length);
}

void BuildLogTextLines::append(QStringView text)
{
    // The usual case, one whole line: its units go straight to a block.
    if (m_openText.isEmpty() && !text.isEmpty() && text.indexOf(QLatin1Char('\n')) == text.size() - 1) {
        finishLine(text.chopped(1));
        return;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            m_openText += text.mid(start);
            return;
        }
        m_openText += text.mid(start, end - start);
        finishOpenLine();
        start = end + 1;
    }
}

void BuildLogTextLines::appendLine(QStringView text, int builderIndex, int kind)
{
    m_open.lineNumber = int(writtenLines() + 1);
    m_open.builderIndex = builderIndex;
    m_open.kind = storedKind(kind);
    if (m_orderByBuilder)
        insertInOrder(writtenLines());
    append(text);
}

void BuildLogTextLines::appendLine(QStringView text, int builderIndex, const Bookmark &location)
{
    m_open.setLocation(location);
    appendLine(text, builderIndex, BuildLogTextLine::Output);
}

void BuildLogTextLines::clear()
{
    m_lines.clear();
    m_blocks.clear();
    m_open = BuildLogTextLine();
    m_openText.clear();
    m_summary = BuildLogTextLine();
    m_summaryText.clear();
    m_dropped = 0;
    m_stored = 0;
    m_order.clear();
}

void BuildLogTextLines::finishOpenLine()
{
    finishLine(m_openText);
    m_openText.resize(0); // keeps its room for the next open line
}

void BuildLogTextLines::finishLine(QStringView text)
{
    storeUnits(m_open, text);
    pushOpenLine(text.size());
}

void BuildLogTextLines::pushOpenLine(qsizetype length)
{
    m_stored += length;
    m_lines.push_back(std::move(m_open));
    m_open = BuildLogTextLine();
    if (m_stored > m_budget)
        dropOldest();
}

// Narrow when every unit fits a byte (compiler output nearly always does),
// else the units as they are. An open line never holds a line end.
void BuildLogTextLines::storeUnits(BuildLogTextLine &line, QStringView text)
{
    const qsizetype length = text.size();
    line.m_length = qint32(length);
    char *narrow = reserve(length, 1);
    line.m_wide = !narrowUnits(text.utf16(), length, narrow);
    if (line.m_wide) {
        giveBack(length);
        char *wide = reserve(length * qsizetype(sizeof(char16_t)), alignof(char16_t));
        std::memcpy(wide, text.utf16(), size_t(length) * sizeof(char16_t));
        line.m_units = wide;
    } else {
        line.m_units = narrow;
    }
    ++m_blocks.back().lines;
}

bool BuildLogTextLines::appendWholeLine(QLatin1StringView prefix, QStringView text, QLatin1StringView suffix,
                                        int builderIndex, int kind)
{
    if (!m_openText.isEmpty())
        return false;
    const qsizetype length = prefix.size() + text.size() + suffix.size();
    char *bytes = reserve(length, 1);
    if (!narrowUnits(text.utf16(), text.size(), bytes + prefix.size())) {
        giveBack(length);
        return false;
    }
    std::memcpy(bytes, prefix.data(), size_t(prefix.size()));
    std::memcpy(bytes + prefix.size() + text.size(), suffix.data(), size_t(suffix.size()));
    m_open.lineNumber = int(writtenLines() + 1);
    m_open.builderIndex = builderIndex;
    m_open.kind = storedKind(kind);
    if (m_orderByBuilder)
        insertInOrder(writtenLines());
    m_open.m_units = bytes;
    m_open.m_length = qint32(length);
    m_open.m_wide = false;
    ++m_blocks.back().lines;
    pushOpenLine(length);
    return true;
}

char *BuildLogTextLines::reserve(qsizetype bytes, qsizetype alignment)
{
    if (!m_blocks.empty()) {
        Block &last = m_blocks.back();
        const qsizetype start = (last.used + alignment - 1) & ~(alignment - 1);
        if (start + bytes <= last.capacity) {
            last.used = start + bytes;
            return last.bytes.get() + start;
        }
    }
    Block block;
    block.capacity = std::max(BlockBytes, bytes);
    block.bytes = std::make_unique_for_overwrite<char[]>(size_t(block.capacity));
    block.used = bytes;
    m_blocks.push_back(std::move(block));
    return m_blocks.back().bytes.get();
}

// Returns the last reservation; a block made for it alone goes again, so
// that every block but the last holds a line.
void BuildLogTextLines::giveBack(qsizetype bytes)
{
    Block &last = m_blocks.back();
    last.used -= bytes;
    if (last.lines == 0 && m_blocks.size() > 1)
        m_blocks.pop_back();
}

void BuildLogTextLines::dropOldest()
{
    const qint64 target = m_budget - m_budget / 8;
    while (!m_lines.empty()) {
        m_stored -= m_lines.front().size();
        m_lines.pop_front();
        // Lines fill the blocks in order: the oldest line lies in the first.
        Block &first = m_blocks.front();
        if (--first.lines == 0) {
            if (m_blocks.size() > 1)
                m_blocks.pop_front();
            else
                first.used = 0;
        }
        ++m_dropped;
        const qint64 summarySize = summaryLength(m_dropped);
        if (m_stored - m_summary.size() + summarySize <= target)
            break;
    }
    m_stored -= m_summary.size();
    m_summaryText = QStringLiteral("[%1 earlier lines dropped]").arg(m_dropped);
    m_summary.m_units = m_summaryText.constData();
    m_summary.m_length = qint32(m_summaryText.size());
    m_summary.m_wide = true;
    m_summary.kind = BuildLogTextLine::Summary;
    m_stored += m_summary.size();
    const qint64 firstKept = m_dropped;
    std::erase_if(m_order, [firstKept](qint64 serial) { return serial < firstKept; });
}

void BuildLogTextLines::setBudget(qint64 characters)
{
    m_budget = std::max<qint64>(characters, 0);
    if (m_stored > m_budget)
        dropOldest();
}

int BuildLogTextLines::count() const
{
    return int(m_lines.size()) + (m_dropped > 0 ? 1 : 0);
}

const BuildLogTextLine &BuildLogTextLines::at(int index) const
{
    if (m_dropped > 0) {
        if (index == 0)
            return m_summary;
        --index;
    }
    return m_lines.at(size_t(index));
}

QStringList BuildLogTextLines::texts() const
{
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result.append(at(i).text());
    return result;
}

const BuildLogTextLine &BuildLogTextLines::bySerial(qint64 serial) const
{
    const qint64 position = serial - m_dropped;
    return position < qint64(m_lines.size()) ? m_lines.at(size_t(position)) : m_open;
}

void BuildLogTextLines::setOrderByBuilder(bool on)
{
    if (on == m_orderByBuilder)
        return;
    m_orderByBuilder = on;
    m_order.clear();
    if (!on)
        return;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].lineNumber > 0)
            insertInOrder(m_dropped + qint64(i));
    }
}

// Places a line in the order: lines of a positive builder group by
// builder in ascending order, each builder's lines in time order; a line
// without a builder goes by time alone.
void BuildLogTextLines::insertInOrder(qint64 serial)
{
    const BuildLogTextLine &line = bySerial(serial);
    const int builder = line.builderIndex;
    const int number = line.lineNumber;
    const auto sortsBefore = [&](qint64 existingSerial) {
        const BuildLogTextLine &existing = bySerial(existingSerial);
        if (builder <= 0 || existing.builderIndex <= 0 || existing.builderIndex == builder)
            return existing.lineNumber < number;
        return existing.builderIndex < builder;
    };
    const auto position = std::partition_point(m_order.begin(), m_order.end(), sortsBefore);
    m_order.insert(position, serial);
}

const BuildLogTextLine &BuildLogTextLines::orderedAt(int index) const
{
    return bySerial(m_order.at(size_t(index)));
}
