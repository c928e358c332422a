#pragma once

#include <QString>

// The text of a static table's characters (plain ASCII). Rows made one after
// another mostly name the same page and group through the same pointer: the
// last few texts made stay shared instead of being converted and allocated
// again. Only for characters of static storage that never change.
inline QString sharedRowText(const char *value)
{
    struct Entry
    {
        const char *value = nullptr;
        QString text;
    };
    constexpr unsigned entryCount = 4;
    thread_local Entry entries[entryCount];
    thread_local unsigned next = 0;
    if (!value)
        return QString();
    for (const Entry &entry : entries)
        if (entry.value == value)
            return entry.text;
    Entry &entry = entries[next++ % entryCount];
    entry.value = value;
    entry.text = QString::fromLatin1(value);
    return entry.text;
}
