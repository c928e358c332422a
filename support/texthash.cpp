#include "support/texthash.h"

#include <QRandomGenerator>

#include <cstring>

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
