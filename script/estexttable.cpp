#include "script/estexttable.h"

#include <algorithm>

namespace {
// The hash node and the text's shared header beside the QString itself.
constexpr quint64 RecordOverhead = 48;
} // namespace

const QString *ESTextTable::insert(const QString &text, bool young, bool *added)
{
    const auto [position, inserted] = m_texts.insert(Record{text, m_hash(text)});
    *added = inserted;
    const Record *record = &*position;
    if (inserted && young) {
        m_young.push_back(record);
        m_youngBytes += recordBytes(text);
    }
    return &record->text;
}

void ESTextTable::ageAll()
{
    m_young.clear();
    m_youngBytes = 0;
    m_sweepMark = FirstSweep;
}

quint64 ESTextTable::sweep(const std::unordered_set<const QString *> &reached)
{
    m_joins.clear();
    quint64 freed = 0;
    std::vector<const Record *> kept;
    for (const Record *record : m_young) {
        if (reached.count(&record->text)) {
            kept.push_back(record);
            continue;
        }
        freed += recordBytes(record->text);
        m_texts.erase(m_texts.find(*record));
    }
    m_young = std::move(kept);
    m_youngBytes -= freed;
    // The next sweep waits until the young records have doubled, so that
    // the walks over the roots cost a constant share of the texts made.
    m_sweepMark = std::max(FirstSweep, 2 * m_youngBytes);
    return freed;
}

quint64 ESTextTable::recordBytes(const QString &text)
{
    return sizeof(QString) + RecordOverhead + quint64(text.size()) * sizeof(QChar);
}
