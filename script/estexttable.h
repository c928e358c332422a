#pragma once

#include <QHashFunctions>
#include <QString>

#include <unordered_set>

// The texts of a context's String values: one record per distinct text, kept
// until the context is destroyed. A script that builds the same texts over
// and over (a loop of concatenations) holds each of them once, and texts made
// at run time never reach the process-wide name table, which only grows.
class ESTextTable
{
public:
    // The record of the text, added when the table lacks it (`*added` tells
    // which). Records never move, so a String value may point at one.
    const QString *insert(const QString &text, bool *added);
    // Distinct texts held.
    qsizetype size() const { return qsizetype(m_texts.size()); }
    // Bytes one record of `text` takes (node, header and code units), roughly.
    static quint64 recordBytes(const QString &text);

private:
    struct Hash
    {
        size_t operator()(const QString &text) const noexcept { return qHash(text); }
    };
    // Node-based: rehashing moves no element.
    std::unordered_set<QString, Hash> m_texts;
};
