#include "script/esjoinmemo.h"

size_t ESJoinMemo::slot(const ESValue &left, const ESValue &right)
{
    // Record addresses differ in their middle bits and numbers in their top
    // ones: a multiplication carries both into the top bits kept.
    const quint64 mixed = (left.payloadBits() ^ quint64(left.type())) * 0x9E3779B97F4A7C15ULL
                          + (right.payloadBits() ^ (quint64(right.type()) << 32)) * 0xC2B2AE3D27D4EB4FULL;
    return size_t((mixed ^ (mixed >> 29)) >> (64 - SlotBits));
}

const QString *ESJoinMemo::find(const ESValue &left, const ESValue &right) const
{
    const Entry &entry = m_entries[slot(left, right)];
    if (entry.leftType == left.type() && entry.rightType == right.type() && entry.leftBits == left.payloadBits()
        && entry.rightBits == right.payloadBits())
        return entry.result;
    return nullptr;
}

void ESJoinMemo::remember(const ESValue &left, const ESValue &right, const QString *result)
{
    m_entries[slot(left, right)] = Entry{left.payloadBits(), right.payloadBits(), left.type(), right.type(), result};
}

void ESJoinMemo::clear()
{
    m_entries.fill(Entry());
}
