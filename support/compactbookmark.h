#pragma once

#include "support/bookmark.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <memory>

// A Bookmark kept small, for lists that hold a great many: a build log keeps
// one location per entry, a hundred thousand and more for a large build,
// and a diagnostic fills only a few fields of the record (url, title, line,
// column, kind, length, category, creation time, identity). Those are kept
// here; a record that fills any other field is kept whole. bookmark() gives
// back a record equal to the one stored field for field, with its serial,
// its creation time and its identity (UUID) when it had one.
class CompactBookmark
{
public:
    // An empty record; like an empty Bookmark it takes a serial.
    CompactBookmark();
    explicit CompactBookmark(const Bookmark &record);
    CompactBookmark(const CompactBookmark &other);
    CompactBookmark &operator=(const CompactBookmark &other);
    CompactBookmark(CompactBookmark &&other) noexcept;
    CompactBookmark &operator=(CompactBookmark &&other) noexcept;
    ~CompactBookmark();

    Bookmark bookmark() const;
    // The record with its identity: one stored without it gets it the
    // first time it is asked for, and keeps it, so that every record made
    // of it afterwards is the same one (a list of many records pays for
    // the identities only of those that are asked for).
    Bookmark identifiedBookmark() const;
    // The fields read often, without making the record.
    QString url() const { return m_whole ? m_whole->m_url : m_url; }
    int severity() const { return m_whole ? m_whole->m_severity : m_severity; }
    void setSeverity(int severity);

private:
    // Whether every field left out here is as an empty record has it.
    static bool fitsCompact(const Bookmark &record);

    QString m_url;
    QString m_title;
    QString m_category;
    QDateTime m_created;
    int m_line = -1;
    int m_column = -1;
    int m_length = 0;
    int m_severity = 0;
    int m_serial = 0;
    bool m_createdSet = false;
    // Set instead of the fields above for a record that does not fit them.
    std::unique_ptr<Bookmark> m_whole;
    // The identity, once the record had one (identifiedBookmark() makes
    // it): out of line, since most records of a long list never get one.
    mutable std::unique_ptr<QUuid> m_uuid;
};
