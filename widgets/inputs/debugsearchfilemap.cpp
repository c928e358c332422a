#include "widgets/inputs/debugsearchfilemap.h"

QStringList DebugSearchFileMap::components(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('/'));
}

void DebugSearchFileMap::addMapping(const Path &from, const Path &to, bool deriveRoot)
{
    m_fileMap.insert(from, to);
    if (deriveRoot)
        deriveRootMapping(from, to);
}

void DebugSearchFileMap::deriveRootMapping(const Path &from, const Path &to)
{
    const QStringList source = components(from.toString());
    const QStringList target = components(to.toString());
    qsizetype i = source.size() - 1;
    qsizetype j = target.size() - 1;
    while (i >= 0 && j >= 0 && source.at(i) == target.at(j)) {
        --i;
        --j;
    }
    // One path is a tail of the other, or they share no tail at all.
    if (i < 0 || j < 0 || i == source.size() - 1)
        return;
    const QStringList fromPrefix = source.mid(0, i + 1);
    for (const RootMapping &mapping : std::as_const(m_rootMappings)) {
        if (mapping.first == fromPrefix)
            return;
    }
    m_rootMappings.append({fromPrefix, target.mid(0, j + 1)});
}

void DebugSearchFileMap::removeMapping(const Path &path)
{
    if (m_fileMap.remove(path) > 0)
        return;
    const QStringList prefix = components(path.toString());
    for (qsizetype i = 0; i < m_rootMappings.size(); ++i) {
        if (m_rootMappings.at(i).first == prefix) {
            m_rootMappings.removeAt(i);
            return;
        }
    }
}

bool DebugSearchFileMap::lookup(const Path &path, Path &result) const
{
    const auto found = m_fileMap.constFind(path);
    if (found == m_fileMap.constEnd())
        return false;
    result = found.value();
    return true;
}

QString DebugSearchFileMap::mapByRoots(const Path &path) const
{
    const QStringList parts = components(path.toString());
    const RootMapping *best = nullptr;
    qsizetype bestCount = 0;
    for (const RootMapping &mapping : m_rootMappings) {
        if (mapping.first.isEmpty())
            continue;
        qsizetype count = 0;
        while (count < parts.size() && count < mapping.first.size() && parts.at(count) == mapping.first.at(count))
            ++count;
        if (count > bestCount) {
            bestCount = count;
            best = &mapping;
        }
    }
    if (!best)
        return QString();
    return (best->second + parts.mid(bestCount)).join(QLatin1Char('/'));
}

void DebugSearchFileMap::clear()
{
    m_fileMap.clear();
    m_rootMappings.clear();
}

QStringList DebugSearchFileMap::toStringList() const
{
    QStringList list;
    for (auto it = m_fileMap.constBegin(); it != m_fileMap.constEnd(); ++it)
        list << it.key().toString() << it.value().toString();
    return list;
}

void DebugSearchFileMap::fromStringList(const QStringList &list)
{
    clear();
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        addMapping(Path(list.at(i)), Path(list.at(i + 1)), true);
}
