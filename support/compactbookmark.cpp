/*
 * Holds a Bookmark in one of two forms, chosen at construction: a few common fields, or a whole
 * copy in m_whole when fitsCompact() finds any other field in use. Methods that read or change the
 * record test m_whole first, because the compact fields do not describe it then. bookmark() builds
 * a full record from either form, and identifiedBookmark() first makes sure that there is an
 * identity to give.
 */
#include "support/compactbookmark.h"

CompactBookmark::CompactBookmark() : m_serial(Bookmark().serial()) {}

CompactBookmark::CompactBookmark(const Bookmark &record)
{
    if (!fitsCompact(record)) {
        m_whole = std::make_unique<Bookmark>(record);
        return;
    }
    m_url = record.m_url;
    m_title = record.m_title;
    m_category = record.m_category;
    m_created = record.m_created;
    // Goes by the flag, so a record without an identity costs no allocation here and stays without
    // one.
    if (record.m_uuidSet)
        m_uuid = std::make_unique<QUuid>(record.m_uuid);
    m_line = record.m_line;
    m_column = record.m_column;
    m_length = record.m_length;
    m_severity = record.m_severity;
    m_serial = record.m_serial;
    m_createdSet = record.m_createdSet;
}

// The unique_ptr members rule out a default copy, so both are cloned. A new compact field must be
// added here, in the constructor from a record and in bookmark().
CompactBookmark::CompactBookmark(const CompactBookmark &other)
    : m_url(other.m_url),
      m_title(other.m_title),
      m_category(other.m_category),
      m_created(other.m_created),
      m_line(other.m_line),
      m_column(other.m_column),
      m_length(other.m_length),
      m_severity(other.m_severity),
      m_serial(other.m_serial),
      m_createdSet(other.m_createdSet),
      m_whole(other.m_whole ? std::make_unique<Bookmark>(*other.m_whole) : nullptr),
      m_uuid(other.m_uuid ? std::make_unique<QUuid>(*other.m_uuid) : nullptr)
{
}

CompactBookmark &CompactBookmark::operator=(const CompactBookmark &other)
{
    if (this != &other)
        *this = CompactBookmark(other);
    return *this;
}

CompactBookmark::CompactBookmark(CompactBookmark &&other) noexcept = default;
CompactBookmark &CompactBookmark::operator=(CompactBookmark &&other) noexcept = default;
CompactBookmark::~CompactBookmark() = default;

// The site is left out too: it is worked out from the url again when asked.
bool CompactBookmark::fitsCompact(const Bookmark &record)
{
    // Each field tested here is one the compact form drops. A field added to Bookmark must be
    // tested here or carried over, or it would be lost without notice.
    return record.m_hits == 0 && record.m_rating == 0 && !record.m_pinned && record.m_channel.isNull()
           && record.m_content.isNull() && record.m_contentType.isNull() && record.m_published.isNull()
           && record.m_lastVisited.isNull() && record.m_lastClosed.isNull() && record.m_texts.isEmpty()
           && record.m_origin.isNull() && record.m_fill == 0 && !record.m_cachedPixmap
           && record.m_cachedPixmapKey == 0;
}

Bookmark CompactBookmark::bookmark() const
{
    if (m_whole)
        return *m_whole;
    // Built with the stored serial, so a record made compact and back keeps its number.
    Bookmark record(Bookmark::KeptSerial{m_serial});
    record.m_url = m_url;
    record.m_title = m_title;
    record.m_category = m_category;
    record.m_created = m_created;
    record.m_createdSet = m_createdSet;
    record.m_line = m_line;
    record.m_column = m_column;
    record.m_length = m_length;
    record.m_severity = m_severity;
    if (m_uuid) {
        record.m_uuid = *m_uuid;
        record.m_uuidSet = true;
    }
    return record;
}

Bookmark CompactBookmark::identifiedBookmark() const
{
    // uuid() is called for its effect on the stored record, so it must come before the copy is
    // taken.
    if (m_whole) {
        (void)m_whole->uuid();
        return *m_whole;
    }
    // This changes a mutable member in a const method, so threads that share one object must take
    // turns calling it.
    if (!m_uuid)
        m_uuid = std::make_unique<QUuid>(QUuid::createUuid());
    return bookmark();
}

void CompactBookmark::setSeverity(int severity)
{
    // Writes to the form that severity() and bookmark() read from.
    if (m_whole)
        m_whole->m_severity = severity;
    else
        m_severity = severity;
}
