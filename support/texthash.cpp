#include "support/texthash.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The 128-bit product of two words folded to one.
inline quint64 fold(quint64 left, quint64 right)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(left) * right;
    return quint64(product) ^ quint64(product >> 64);
}

constexpr quint64 Odd1 = 0xA0761D6478BD642FULL;
constexpr quint64 Odd2 = 0xE7037ED1A0B428DBULL;
constexpr quint64 Odd3 = 0x8EBC6AF09C88C6E3ULL;

quint64 processSeed()
{
    static const quint64 seed = QRandomGenerator::system()->generate64();
    return seed;
}

} // namespace

TextHash::TextHash() : m_seed(processSeed()) {}

size_t TextHash::operator()(QStringView text) const noexcept
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    size_t length = size_t(text.size()) * sizeof(QChar);
    quint64 hash = m_seed ^ (quint64(length) * Odd1);
    quint64 chunk[2];
    // Long texts go four chunks at a time through four independent lanes:
    // a wide multiplication takes several cycles, and one lane would wait
    // for each before starting the next.
    if (length >= 4 * sizeof chunk) {
        quint64 lanes[4] = {hash, hash ^ Odd1, hash ^ Odd2, hash ^ Odd3};
        quint64 block[8];
        for (; length >= sizeof block; length -= sizeof block, bytes += sizeof block) {
            std::memcpy(block, bytes, sizeof block);
            for (int lane = 0; lane < 4; ++lane)
                lanes[lane] = fold(block[2 * lane] ^ Odd2, block[2 * lane + 1] ^ lanes[lane]);
        }
        hash = fold(lanes[0] ^ Odd3, lanes[1]) ^ fold(lanes[2] ^ Odd1, lanes[3]);
    }
    for (; length >= sizeof chunk; length -= sizeof chunk, bytes += sizeof chunk) {
        std::memcpy(chunk, bytes, sizeof chunk);
        hash = fold(chunk[0] ^ Odd2, chunk[1] ^ hash);
    }
    if (length) {
        chunk[0] = chunk[1] = 0;
        std::memcpy(chunk, bytes, length);
        hash = fold(chunk[0] ^ Odd2, chunk[1] ^ hash);
    }
    return size_t(fold(hash ^ Odd3, hash ^ m_seed));
}

bool hasRepeatedText(std::span<const QString> texts)
{
    if (texts.size() < 2)
        return false;
    if (texts.size() >= 0xffffffff) {
        // More places than a slot's half holds: sorted, a repeat lies beside its twin.
        std::vector<QStringView> sorted(texts.begin(), texts.end());
        std::sort(sorted.begin(), sorted.end());
        return std::adjacent_find(sorted.cbegin(), sorted.cend()) != sorted.cend();
    }
    // Open addressing at most half full: a slot holds the text's place plus
    // one (0 is empty) in its low half and its hash's high bits in the other,
    // so that most probes that meet another text need not compare the two.
    std::size_t capacity = 4;
    while (capacity < texts.size() * 2)
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    std::vector<quint64> slots(capacity, 0);
    const TextHash hash;
    const quint64 tagMask = ~quint64(0xffffffff);
    for (std::size_t place = 0; place < texts.size(); ++place) {
        const quint64 hashed = hash(texts[place]);
        const quint64 tag = hashed & tagMask;
        for (std::size_t slot = std::size_t(hashed) & mask;; slot = (slot + 1) & mask) {
            const quint64 held = slots[slot];
            if (held == 0) {
                slots[slot] = tag | (place + 1);
                break;
            }
            if ((held & tagMask) == tag && texts[(held & 0xffffffff) - 1] == texts[place])
                return true;
        }
    }
    return false;
}
