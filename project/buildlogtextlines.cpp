#include "project/buildlogtextlines.h"

#include <QStringList>

#include <algorithm>

namespace {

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
        m_location = std::make_shared<const Bookmark>(location);
}

void BuildLogTextLines::append(QString text)
{
    // The usual case, one whole line: its text is kept as it came.
    if (m_open.text.isEmpty() && !text.isEmpty() && text.indexOf(QLatin1Char('\n')) == text.size() - 1) {
        text.chop(1);
        m_open.text = std::move(text);
        finishOpenLine();
        return;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            m_open.text += QStringView(text).mid(start);
            return;
        }
        m_open.text += QStringView(text).mid(start, end - start);
        finishOpenLine();
        start = end + 1;
    }
}

void BuildLogTextLines::appendLine(QString text, int builderIndex, int kind)
{
    m_open.lineNumber = int(writtenLines() + 1);
    m_open.builderIndex = builderIndex;
    m_open.kind = kind;
    if (m_orderByBuilder)
        insertInOrder(writtenLines());
    append(std::move(text));
}

void BuildLogTextLines::appendLine(QString text, int builderIndex, const Bookmark &location)
{
    m_open.setLocation(location);
    appendLine(std::move(text), builderIndex, BuildLogTextLine::Output);
}

void BuildLogTextLines::clear()
{
    m_lines.clear();
    m_open = BuildLogTextLine();
    m_summary = BuildLogTextLine();
    m_dropped = 0;
    m_stored = 0;
    m_order.clear();
}

void BuildLogTextLines::finishOpenLine()
{
    m_stored += m_open.text.size();
    m_lines.push_back(std::move(m_open));
    m_open = BuildLogTextLine();
    if (m_stored > m_budget)
        dropOldest();
}

void BuildLogTextLines::dropOldest()
{
    const qint64 target = m_budget - m_budget / 8;
    while (!m_lines.empty()) {
        m_stored -= m_lines.front().text.size();
        m_lines.pop_front();
        ++m_dropped;
        const qint64 summarySize = QStringLiteral("[%1 earlier lines dropped]").arg(m_dropped).size();
        if (m_stored - m_summary.text.size() + summarySize <= target)
            break;
    }
    m_stored -= m_summary.text.size();
    m_summary.text = QStringLiteral("[%1 earlier lines dropped]").arg(m_dropped);
    m_summary.kind = BuildLogTextLine::Summary;
    m_stored += m_summary.text.size();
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
        result.append(at(i).text);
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
