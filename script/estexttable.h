#pragma once

#include "script/esjoinmemo.h"
#include "support/texthash.h"

#include <QString>

#include <unordered_set>
#include <vector>

// The texts of a context's String values: one record per distinct text.
// Texts made at run time never reach the process-wide name table, which
// only grows; a script that builds the same texts over and over holds each
// once.
//
// Records made during a run are young: the context may sweep those that no
// value reaches any more (a loop that builds a text piece by piece leaves
// every shorter text behind). The others, and every record once the run has
// ended (its host may hold the values), are kept until the table dies.
class ESTextTable
{
public:
    // The record of the text, added when the table lacks it (`*added` tells
    // which), young when `young`. Records never move, so a String value may
    // point at one.
    const QString *insert(const QString &text, bool young, bool *added);
    // Distinct texts held.
    qsizetype size() const { return qsizetype(m_texts.size()); }
    // Young records have grown enough since the last sweep to look for dead
    // ones.
    bool wantsSweep() const { return m_youngBytes > m_sweepMark; }
    // Keeps every record for good.
    void ageAll();
    // Drops the young records that `reached` lacks; answers the bytes freed.
    quint64 sweep(const std::unordered_set<const QString *> &reached);
    // The text of left + right when a recent concatenation made it (two
    // primitive values), or null.
    const QString *joined(const ESValue &left, const ESValue &right) const { return m_joins.find(left, right); }
    // Remembers that left + right made `result`, one of this table's records.
    void rememberJoin(const ESValue &left, const ESValue &right, const QString *result)
    {
        m_joins.remember(left, right, result);
    }
    // Bytes one record of `text` takes (node, header and code units), roughly.
    static quint64 recordBytes(const QString &text);

private:
    // Young bytes below which no sweep is worth its walk over the roots.
    static constexpr quint64 FirstSweep = quint64(4) << 20;

    // A text with its hash, worked out once: growing the table and dropping
    // a young record then hash nothing again.
    struct Record
    {
        QString text;
        size_t hash;
    };
    struct RecordHash
    {
        size_t operator()(const Record &record) const noexcept { return record.hash; }
    };
    struct RecordEqual
    {
        bool operator()(const Record &left, const Record &right) const noexcept
        {
            return left.hash == right.hash && left.text == right.text;
        }
    };

    // Node-based: rehashing moves no element.
    std::unordered_set<Record, RecordHash, RecordEqual> m_texts;
    std::vector<const Record *> m_young;
    TextHash m_hash;
    ESJoinMemo m_joins; // cleared by every sweep: it holds record addresses
    quint64 m_youngBytes = 0;
    quint64 m_sweepMark = FirstSweep;
};
