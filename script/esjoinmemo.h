#pragma once

#include "script/esvalue.h"

#include <array>

class QString;

// The texts that recent concatenations of two primitive values made, keyed
// by the operands' tags and payloads: a loop that builds the same texts over
// and over finds each one here without making, hashing and comparing it
// again. Direct-mapped; a newer pair takes the slot of an older one.
//
// A String operand is keyed by its record's address, so the memo must be
// cleared whenever a record may be freed (its address could come back for
// another text).
class ESJoinMemo
{
public:
    // The text remembered for left + right, or null. Neither may be an object.
    const QString *find(const ESValue &left, const ESValue &right) const;
    void remember(const ESValue &left, const ESValue &right, const QString *result);
    void clear();

private:
    struct Entry
    {
        quint64 leftBits = 0;
        quint64 rightBits = 0;
        qint32 leftType = -1; // no value has this tag: the slot is empty
        qint32 rightType = -1;
        const QString *result = nullptr;
    };
    static constexpr int SlotBits = 10;

    static size_t slot(const ESValue &left, const ESValue &right);

    std::array<Entry, size_t(1) << SlotBits> m_entries;
};
