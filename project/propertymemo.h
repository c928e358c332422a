#pragma once

#include "support/texthelpers.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

class ProjectElement;
class PropertyClass;

// What a build remembers of property look-ups: the answers of the levels
// from an element with configurations upwards for a definition in a
// configuration. Files seldom have values of their own, so the files of a
// folder share one walk. Forgotten when a build starts or ends and when a
// value or element changes; every forget starts a new generation, which is
// also the number a build's other memos compare against.
class PropertyMemo
{
public:
    // The answer for the level, definition and configuration: remembered,
    // else what `walk(value)` answers (found or not), remembered from then on.
    template<typename Walk>
    bool answer(const ProjectElement *level, const PropertyClass *definition, const QString &configuration,
                QString &value, const Walk &walk);
    void forget()
    {
        m_memo.clear();
        ++m_generation;
    }
    quint64 generation() const { return m_generation; }

private:
    // The configuration is kept as its index among the configurations the
    // memo has seen, so a look-up hashes and compares three numbers.
    struct Key
    {
        const ProjectElement *level;
        const PropertyClass *definition;
        qsizetype configuration;
        bool operator==(const Key &other) const
        {
            return level == other.level && definition == other.definition && configuration == other.configuration;
        }
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.level, key.definition, key.configuration);
        }
    };
    struct Value
    {
        bool found = false;
        QString value;
    };
    // The memo's recent answers, each at a place chosen by its level and
    // definition: a file asks for a few dozen definitions whose answers its
    // folder's files share, so most look-ups end here without hashing a key
    // or finding the configuration's index. An entry holds the configuration
    // text it answered, so the same characters at the same address are the
    // same text; an entry of an earlier generation answers nothing.
    struct RecentAnswer
    {
        const ProjectElement *level = nullptr;
        const PropertyClass *definition = nullptr;
        quint64 generation = 0;
        QString configuration;
        bool found = false;
        QString value;
    };

    qsizetype configurationIndex(const QString &configuration);
    // Both inline: a build asks some twenty of them a file, most answered here.
    RecentAnswer &recentAnswer(const ProjectElement *level, const PropertyClass *definition)
    {
        // Elements and definitions are separate allocations: the bits above
        // the allocator's alignment, mixed by a multiplication, spread them well.
        const quint64 mixed = ((quint64(quintptr(level)) >> 4) * 0x9E3779B97F4A7C15ull)
                              ^ (quint64(quintptr(definition)) >> 4);
        return m_recentAnswers[size_t(mixed ^ (mixed >> 29)) % m_recentAnswers.size()];
    }
    bool isRecentAnswer(const RecentAnswer &recent, const ProjectElement *level, const PropertyClass *definition,
                        const QString &configuration) const
    {
        if (recent.level != level || recent.definition != definition || recent.generation != m_generation)
            return false;
        // The entry holds a reference to its text, so equal addresses mean
        // equal texts; copies made elsewhere are compared.
        return sameText(recent.configuration, configuration);
    }

    QHash<Key, Value> m_memo;
    std::array<RecentAnswer, 256> m_recentAnswers;
    // Configuration names the memo has seen; an index stays valid for the
    // life of the memo.
    QStringList m_configurations;
    quint64 m_generation = 0;
};

template<typename Walk>
bool PropertyMemo::answer(const ProjectElement *level, const PropertyClass *definition,
                          const QString &configuration, QString &value, const Walk &walk)
{
    RecentAnswer &recent = recentAnswer(level, definition);
    if (isRecentAnswer(recent, level, definition, configuration)) {
        value = recent.value;
        return recent.found;
    }
    const Key key{level, definition, configurationIndex(configuration)};
    auto known = m_memo.constFind(key);
    if (known == m_memo.cend()) {
        Value walked;
        walked.found = walk(walked.value);
        known = m_memo.insert(key, walked);
    }
    value = known->value;
    // The walk above may have asked for other values and taken this place
    // meanwhile: it is filled only now.
    recent.level = level;
    recent.definition = definition;
    recent.generation = m_generation;
    recent.configuration = configuration;
    recent.found = known->found;
    recent.value = value;
    return recent.found;
}
