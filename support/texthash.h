#pragma once

#include <QStringView>
#include <QtGlobal>

#include <cstddef>
#include <span>

// A fast, seeded hash of a text's UTF-16 code units, for tables that hash
// every text they meet (a script's strings, the paths of an up-to-date
// check): one wide multiplication per sixteen bytes, several times faster
// than qHash's SipHash. The seed is drawn at random, so input cannot be laid
// out to collide in advance; it is not a cryptographic hash.
class TextHash
{
public:
    // The process's own seed, drawn once.
    TextHash();
    explicit TextHash(quint64 seed) : m_seed(seed) {}

    size_t operator()(QStringView text) const noexcept;

private:
    quint64 m_seed;
};

// Whether two of the texts are equal: one hash of each in a table of their
// places, the texts themselves compared only where the hashes meet. Cheaper
// than a set of the texts (no node and no copy a text) for the long lists
// that seldom hold a repeat, such as a link's objects.
bool hasRepeatedText(std::span<const QString> texts);
