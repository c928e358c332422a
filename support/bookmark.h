#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class Path;
class QDataStream;
class QPixmap;
struct FileDialogFilterTable;

// One named place of the IDE: a file position (path, line, column and the
// length of the marked text), a web or help page, a news item, a recent
// project or a diagnostic of a build or a tool (url, line, column, the
// message as title, the kind as severity, the marked length). A plain value;
// each user fills the fields it needs. Headless: the icons and choice
// pictures are the GUI's (framework/documents/bookmarkpictures.h);
// the record only keeps a pointer to the icon last chosen.
//
// Lists name the fields by attribute code (column, sort and group keys):
//  0 title (empty value)  1 title        2 importance   3 rating
//  4 url                  5 file name    6 hits         7 last visited
//  8 last closed          9 category    10 pin          11 site
// 12 published           15 project     16 channel      17 origin
// 19 severity            20 line        21 pin marker   22 uuid
// 23 created             24 serial      25 file type    26 relevance
// Codes 13, 14 and 18 are unassigned.
//
// Stored form (history lists, drag data): written by save() in the layout
// of QDataStream::Qt_4_8 (the stream's version is the caller's to set; the
// history files and the drag data pin Qt_4_8, the layout the format was
// defined with, so files of earlier releases stay readable). Items in order:
// url, title, hits, lastVisited, lastClosed, rating, category ("Uncategorized"
// for an empty one), pinned as int, texts (int count, then each), origin,
// channel, content, contentType, published, severity, fill, int -1 (a
// placeholder), line. Column, length, serial, uuid, created and the caches
// are not stored. load() reads a record written at a format version 1 to 10
// (see there); drag data carries no version and is read as the newest.
class Bookmark
{
public:
    // The newest format version; the drag data is read with one above it.
    static constexpr int currentVersion = 10;

    // The severities, which are also the kinds of diagnostics and of the
    // build log's entries (1 is a find result in lists, a remark or a
    // context location in build output).
    enum Severity { Message = 0, Remark = 1, Note = 2, Warning = 3, Error = 4, Fatal = 5 };

    Bookmark();
    // An empty title becomes the last component of `url` as a file path.
    Bookmark(const QString &url, int line, int column, const QString &title, int severity, int fill, int rating,
             const QString &channel, int length);
    Bookmark(const Path &path, int line, int column, const QString &title, int severity, int fill, int rating,
             const QString &channel, int length);
    // Copies keep the serial, the UUID, the creation time and both caches.
    Bookmark(const Bookmark &other) = default;
    Bookmark &operator=(const Bookmark &other) = default;

    // Equal values: every stored field and the column and length; the
    // serial, the UUID, the creation time and the caches are identity and
    // bookkeeping, not value.
    bool operator==(const Bookmark &other) const;

    QString url() const { return m_url; }
    QString title() const { return m_title; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    int hits() const { return m_hits; }
    int rating() const { return m_rating; }
    int serial() const { return m_serial; }
    int length() const { return m_length; }
    bool pinned() const { return m_pinned; }
    int severity() const { return m_severity; }
    QString channel() const { return m_channel; }
    QString content() const { return m_content; }
    QString contentType() const { return m_contentType; }
    QDateTime published() const { return m_published; }
    QDateTime lastVisited() const { return m_lastVisited; }
    QDateTime lastClosed() const { return m_lastClosed; }
    QStringList texts() const { return m_texts; }
    QString origin() const { return m_origin; }
    int fill() const { return m_fill; }
    // The rating, or 3 (Normal) when it is 0 (unrated).
    int importance() const;
    // The category, or "Uncategorized" when it is empty.
    QString category() const;
    bool hasPosition() const { return m_line != -1 || m_column != -1; }
    // Whether the creation time was set or asked for (created() sets it).
    bool createdSet() const { return m_createdSet; }

    // Made on first request and kept for the record's life and its copies.
    QUuid uuid();
    QDateTime created();

    // Setters for the users that fill records field by field. Changing the
    // URL drops the cached site.
    void setUrl(const QString &url);
    void setTitle(const QString &title) { m_title = title; }
    void setLine(int line) { m_line = line; }
    void setColumn(int column) { m_column = column; }
    void setHits(int hits) { m_hits = hits; }
    void setRating(int rating) { m_rating = rating; }
    void setLength(int length) { m_length = length; }
    void setPinned(bool pinned) { m_pinned = pinned; }
    void setSeverity(int severity) { m_severity = severity; }
    void setCategory(const QString &category) { m_category = category; }
    void setChannel(const QString &channel) { m_channel = channel; }
    void setContent(const QString &content) { m_content = content; }
    void setContentType(const QString &contentType) { m_contentType = contentType; }
    void setPublished(const QDateTime &published) { m_published = published; }
    void setLastVisited(const QDateTime &lastVisited) { m_lastVisited = lastVisited; }
    void setLastClosed(const QDateTime &lastClosed) { m_lastClosed = lastClosed; }
    void setTexts(const QStringList &texts) { m_texts = texts; }
    void setOrigin(const QString &origin) { m_origin = origin; }
    void setFill(int fill) { m_fill = fill; }
    void setCreated(const QDateTime &created)
    {
        m_created = created;
        m_createdSet = true;
    }

    // The group that the table's extension map gives the URL's suffix, or
    // "(Other Files)".
    QString fileTypeGroup(const FileDialogFilterTable &table) const;
    // The attribute's value: a text, integer, boolean or date-time; an
    // invalid QVariant for the unassigned and unknown codes. The site (11)
    // is computed once and then cached.
    QVariant value(int code);
    // Sets one field by its number: 1 the title, 2 and 3 the one rating
    // field, 4 the address (the site is worked out again), 7, 8, 12 and 23
    // the last-visited, last-closed, published and created times, 9 the
    // category, 13 the content text, 16 the channel; other numbers set
    // nothing. Every call drops the cached icon.
    void setValue(int code, const QVariant &value);

    // Reads a record written at `version`; fields the version does not carry
    // keep their values. Stops at the first stream error, keeping what was
    // read before it; a text count that cannot fit the bytes left marks the
    // stream corrupt.
    void load(QDataStream &stream, int version);
    void save(QDataStream &stream) const;

    // Display texts (column titles, attribute texts). The texts of the
    // importance (2) and rating (3) choices, indexed by the stored value;
    // empty for other codes.
    static QString attributeTitle(int code);
    static QStringList choiceTexts(int code);
    QString text(int code);
    bool mentions(const QString &name) const;

    // The icon last chosen for the code of cachedPixmapKey(); callers that
    // change what the icon depends on empty it with clearCachedPixmap().
    QPixmap *cachedPixmap() const { return m_cachedPixmap; }
    int cachedPixmapKey() const { return m_cachedPixmapKey; }
    void setCachedPixmap(QPixmap *pixmap, int key);
    void clearCachedPixmap() { setCachedPixmap(nullptr, 0); }

private:
    // Keeps the fields a diagnostic fills and makes the record again.
    friend class CompactBookmark;
    // A record that is given its serial after construction and takes none.
    struct KeptSerial
    {
        int serial;
    };
    explicit Bookmark(KeptSerial kept) : m_serial(kept.serial) {}

    QString site();

    QString m_url;
    QString m_title;
    int m_line = -1;
    int m_column = -1;
    int m_hits = 0;
    int m_rating = 0;
    int m_serial;
    int m_length = 0;
    bool m_pinned = false;
    int m_severity = 0;
    QString m_category;
    QString m_channel;
    QString m_content;
    QString m_contentType;
    QDateTime m_published;
    QDateTime m_lastVisited;
    QDateTime m_lastClosed;
    QStringList m_texts;
    QString m_origin;
    bool m_uuidSet = false;
    QUuid m_uuid;
    bool m_createdSet = false;
    QDateTime m_created;
    bool m_siteCached = false;
    QString m_site;
    int m_fill = 0;
    QPixmap *m_cachedPixmap = nullptr;
    int m_cachedPixmapKey = 0;
};
