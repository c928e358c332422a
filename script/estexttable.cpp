#include "script/estexttable.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace {
// The hash node and the text's shared header beside the QString itself.
constexpr quint64 RecordOverhead = 48;

// The 128-bit product of two words folded to one: one multiplication
// mixes sixteen bytes.
inline quint64 fold(quint64 left, quint64 right)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(left) * right;
    return quint64(product) ^ quint64(product >> 64);
}

constexpr quint64 Odd1 = 0xA0761D6478BD642FULL;
constexpr quint64 Odd2 = 0xE7037ED1A0B428DBULL;
constexpr quint64 Odd3 = 0x8EBC6AF09C88C6E3ULL;
} // namespace

ESTextTable::Hash::Hash() : seed(QRandomGenerator::system()->generate64()) {}

size_t ESTextTable::Hash::operator()(const QString &text) const noexcept
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    size_t length = size_t(text.size()) * sizeof(QChar);
    quint64 hash = seed ^ (quint64(length) * Odd1);
    quint64 chunk[2];
    for (; length >= sizeof chunk; length -= sizeof chunk, bytes += sizeof chunk) {
        std::memcpy(chunk, bytes, sizeof chunk);
        hash = fold(chunk[0] ^ Odd2, chunk[1] ^ hash);
    }
    if (length) {
        chunk[0] = chunk[1] = 0;
        std::memcpy(chunk, bytes, length);
        hash = fold(chunk[0] ^ Odd2, chunk[1] ^ hash);
    }
    return size_t(fold(hash ^ Odd3, hash ^ seed));
}

const QString *ESTextTable::insert(const QString &text, bool young, bool *added)
{
    const auto [position, inserted] = m_texts.insert(text);
    *added = inserted;
    const QString *record = &*position;
    if (inserted && young) {
        m_young.push_back(record);
        m_youngBytes += recordBytes(text);
    }
    return record;
}

void ESTextTable::ageAll()
{
    m_young.clear();
    m_youngBytes = 0;
    m_sweepMark = FirstSweep;
}

quint64 ESTextTable::sweep(const std::unordered_set<const QString *> &reached)
{
    quint64 freed = 0;
    std::vector<const QString *> kept;
    for (const QString *record : m_young) {
        if (reached.count(record)) {
            kept.push_back(record);
            continue;
        }
        freed += recordBytes(*record);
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
