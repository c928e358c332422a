#include "project/propertymemo.h"

#include "support/texthelpers.h"

PropertyMemo::RecentAnswer &PropertyMemo::recentAnswer(const ProjectElement *level, const PropertyClass *definition)
{
    // Elements and definitions are separate allocations: the bits above the
    // allocator's alignment, mixed by a multiplication, spread them well.
    const quint64 mixed = ((quint64(quintptr(level)) >> 4) * 0x9E3779B97F4A7C15ull)
                          ^ (quint64(quintptr(definition)) >> 4);
    const size_t index = size_t(mixed ^ (mixed >> 29)) % m_recentAnswers.size();
    return m_recentAnswers[index];
}

bool PropertyMemo::isRecentAnswer(const RecentAnswer &recent, const ProjectElement *level,
                                  const PropertyClass *definition, const QString &configuration) const
{
    if (recent.level != level || recent.definition != definition || recent.generation != m_generation)
        return false;
    // The entry holds a reference to its text, so equal addresses mean equal
    // texts; copies made elsewhere are compared.
    return sharesCharacters(recent.configuration, configuration) || recent.configuration == configuration;
}

qsizetype PropertyMemo::configurationIndex(const QString &configuration)
{
    // A solution has a handful of configurations: a list beats a hash. The
    // build passes copies of one text around, so the same characters at
    // the same place answer before any comparison.
    for (qsizetype i = 0; i < m_configurations.size(); ++i) {
        if (sharesCharacters(m_configurations.at(i), configuration))
            return i;
    }
    qsizetype index = m_configurations.indexOf(configuration);
    if (index < 0) {
        index = m_configurations.size();
        m_configurations.append(configuration);
    }
    return index;
}
