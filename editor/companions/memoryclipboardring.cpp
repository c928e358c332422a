#include "editor/companions/memoryclipboardring.h"

#include "editor/core/codeeditsettingvalues.h"

#include <algorithm>

// Named: the library is compiled in unity batches.
namespace memoryring {

constexpr int smallestLimit = 5;
constexpr int largestLimit = 20;

ClipboardRing *installedRing = nullptr;

int maxEntries()
{
    const int limit = codeEditSettings::integer("Environment/Clipboard Ring/Max Entries", largestLimit);
    return std::clamp(limit, smallestLimit, largestLimit);
}

} // namespace memoryring

void MemoryClipboardRing::addClipboardItem(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("\n") || text == QLatin1String("\r") || text == currentText())
        return;
    while (m_entries.size() > memoryring::maxEntries())
        m_entries.removeFirst();
    m_entries.append(text);
    m_current = int(m_entries.size()) - 1;
}

QString MemoryClipboardRing::currentText() const
{
    return m_current >= 0 && m_current < m_entries.size() ? m_entries.at(m_current) : QString();
}

QString MemoryClipboardRing::joinedText() const
{
    return m_entries.join(QString());
}

void MemoryClipboardRing::cycle()
{
    if (m_entries.isEmpty())
        return;
    m_current = m_current > 0 ? m_current - 1 : int(m_entries.size()) - 1;
}

void MemoryClipboardRing::clear()
{
    m_entries.clear();
    m_current = -1;
}

namespace memoryring {

MemoryClipboardRing &defaultRing()
{
    static MemoryClipboardRing memory;
    return memory;
}

} // namespace memoryring

ClipboardRing *clipboardRing()
{
    return memoryring::installedRing ? memoryring::installedRing : &memoryring::defaultRing();
}

void feedDefaultClipboardRing(const QString &text)
{
    if (!memoryring::installedRing)
        memoryring::defaultRing().addClipboardItem(text);
}

void setClipboardRing(ClipboardRing *ring)
{
    memoryring::installedRing = ring;
}
