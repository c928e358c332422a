#include "projectsystems/standard/dependencycache.h"

DependencyCacheEntry *DependencyCache::entry(const ProjectElement *element, const QString &configuration) const
{
    const auto found = m_entries.find(element);
    if (found == m_entries.end())
        return nullptr;
    for (DependencyCacheEntry &entry : *found) {
        if (entry.configuration == configuration)
            return &entry;
    }
    return nullptr;
}

DependencyCacheEntry &DependencyCache::add(ProjectElement *element, const QString &configuration)
{
    std::vector<DependencyCacheEntry> &entries = m_entries[element];
    entries.push_back(DependencyCacheEntry{element, configuration, QStringList(), false});
    return entries.back();
}

std::size_t DependencyCache::size() const
{
    std::size_t size = 0;
    for (const std::vector<DependencyCacheEntry> &entries : std::as_const(m_entries))
        size += entries.size();
    return size;
}

QString DependencyNames::shared(QByteArrayView name, qsizetype position)
{
    // The first name is the file's own source, which no other file names:
    // it is not kept.
    if (position == 0)
        return QString::fromLatin1(name);
    // Files of one project list their headers in the same order: the name
    // at the same place in the file read before is compared first.
    constexpr std::size_t recentPlaces = 256;
    const std::size_t place = std::size_t(position - 1);
    if (place < m_recent.size()) {
        const QString &text = m_recent[place];
        if (QLatin1StringView(name.data(), name.size()) == text)
            return text;
    }
    QString text;
    const auto known = m_names.constFind(QByteArray::fromRawData(name.data(), name.size()));
    if (known != m_names.cend()) {
        text = *known;
    } else {
        // A bound on what is kept: past it the pool starts again.
        if (m_names.size() >= 1 << 16)
            m_names.clear();
        text = QString::fromLatin1(name);
        m_names.insert(name.toByteArray(), text);
    }
    if (place < m_recent.size())
        m_recent[place] = text;
    else if (place == m_recent.size() && place < recentPlaces)
        m_recent.push_back(text);
    return text;
}
