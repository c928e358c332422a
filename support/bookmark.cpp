/*
 * Gives a bookmark its behaviour beyond plain field access: numbering, identity made on demand,
 * access by attribute code, display texts and a binary form. value() and setValue() map a code to
 * a field, and text() falls back on value() for codes that need no wording of their own. save()
 * writes the items in a fixed order; load() reads them in that same order and stops where the
 * given version ends. The site is derived from the URL and cached, so later URL changes have to go
 * through setUrl().
 */
#include "support/bookmark.h"

#include "support/datetext.h"
#include "support/filedialogfilters.h"
#include "support/path.h"

#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QUrl>

#include <atomic>
#include <iterator>

namespace {

// Atomic, so records built on several threads at once still draw different numbers. The first one
// drawn is 1.
std::atomic<int> nextBookmarkSerial{1};

// category() returns this for an empty field and save() writes category(), so a record stored
// without a category comes back with this text in m_category.
const QString uncategorized = QStringLiteral("Uncategorized");

// The position is the attribute code, so entries cannot be moved or dropped; codes without a title
// hold an empty text. Index 9 is "Category", index 25 "File Type".
const char *const bookmarkAttributeTitles[27] = {
    "Title", "Title", "Importance", "Rating", "", "File", "", "Last Visited", "Last Closed",
    "Category", "Pin", "Site", "Published", "", "", "Project", "Channel", "", "",
    "Severity", "Line", "", "", "", "", "File Type", "Relevance",
};

// Indexed by the stored severity, in the order of the Severity enum.
const char *const bookmarkSeverityTexts[6] = {"(None)", "Find", "Note", "Warning", "Error", "Fatal"};

// Reads one item; the field changes only when the read succeeded, so a
// record loaded from a damaged stream keeps what it had.
template <typename T>
bool readBookmarkItem(QDataStream &stream, T &field)
{
    T value{};
    stream >> value;
    // A QDataStream keeps its first error until it is reset, so a stream that arrives already
    // failed changes no field at all.
    if (stream.status() != QDataStream::Ok)
        return false;
    field = value;
    return true;
}

// Goes through qint32 so that the item takes four bytes in the stream, matching the casts in
// save().
bool readBookmarkInt(QDataStream &stream, int &field)
{
    qint32 value = 0;
    if (!readBookmarkItem(stream, value))
        return false;
    field = value;
    return true;
}

// Bytes the stream can still deliver (as far as its device knows).
qint64 bookmarkBytesLeft(QDataStream &stream)
{
    QIODevice *device = stream.device();
    // Without a device the answer is 0, which makes load() refuse any text count above zero.
    return device ? device->bytesAvailable() : 0;
}

// A local file's URL becomes its plain path (without fragment); a plain path
// stays as written; any other URL keeps protocol and fragment.
QString storedUrlText(const QString &text)
{
    const QUrl url(text);
    if (url.isLocalFile())
        return url.toLocalFile();
    // No scheme means a path such as src/a.cpp, which is returned untouched rather than in QUrl's
    // rewritten form.
    if (url.scheme().isEmpty())
        return text;
    return url.toString();
}

// The host as written (QUrl lower-cases it, and the site keeps the case).
QString writtenHost(const QString &text)
{
    // Cuts the authority out by hand, then strips user part and port: "user@Host:8080" becomes
    // "Host". Text without "://" has no authority to cut, so QUrl decides.
    const qsizetype marker = text.indexOf(QStringLiteral("://"));
    if (marker < 0)
        return QUrl(text).host();
    qsizetype start = marker + 3;
    qsizetype end = start;
    while (end < text.size() && text.at(end) != QLatin1Char('/') && text.at(end) != QLatin1Char('?')
           && text.at(end) != QLatin1Char('#'))
        ++end;
    QString authority = text.mid(start, end - start);
    // The last '@' ends the user part, so an earlier '@' inside it is removed along with it.
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        authority.remove(0, at + 1);
    // A bracketed host contains colons itself, so it must be cut at the closing bracket before the
    // port search below could split it.
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        return close < 0 ? authority : authority.left(close + 1);
    }
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    return colon < 0 ? authority : authority.left(colon);
}

// Keeps the caller's stream version and pins the record's own layout.
class PinnedStreamVersion
{
public:
    explicit PinnedStreamVersion(QDataStream &stream) : m_stream(stream), m_saved(stream.version())
    {
        m_stream.setVersion(QDataStream::Qt_4_8);
    }
    // Restoring in the destructor covers each early return in load(); the stream has to outlive
    // this object.
    ~PinnedStreamVersion() { m_stream.setVersion(m_saved); }

private:
    QDataStream &m_stream;
    int m_saved;
};

} // namespace

Bookmark::Bookmark() : m_serial(nextBookmarkSerial++) {}

// The last parameters are mostly plain ints, so a swapped severity, fill or rating compiles
// silently. With an empty title, "/src/a.cpp" is titled "a.cpp".
Bookmark::Bookmark(const QString &url, int line, int column, const QString &title, int severity, int fill,
                   int rating, const QString &channel, int length)
    : m_url(url),
      m_title(title.isEmpty() ? QFileInfo(url).fileName() : title),
      m_line(line),
      m_column(column),
      m_rating(rating),
      m_serial(nextBookmarkSerial++),
      m_length(length),
      m_severity(severity),
      m_channel(channel),
      m_fill(fill)
{
}

// Delegates, so that one serial is drawn per record and the title default works on the path's
// text.
Bookmark::Bookmark(const Path &path, int line, int column, const QString &title, int severity, int fill,
                   int rating, const QString &channel, int length)
    : Bookmark(path.toString(), line, column, title, severity, fill, rating, channel, length)
{
}

int Bookmark::importance() const
{
    // An unrated record therefore shows "Normal" as importance but "Unrated" as rating, although
    // both come from m_rating.
    return m_rating == 0 ? 3 : m_rating;
}

QString Bookmark::category() const
{
    return m_category.isEmpty() ? uncategorized : m_category;
}

// Not const because the first call creates the UUID. value(22) reads the field directly and
// creates nothing, so it shows the null UUID until this has been called.
QUuid Bookmark::uuid()
{
    if (!m_uuidSet) {
        m_uuid = QUuid::createUuid();
        m_uuidSet = true;
    }
    return m_uuid;
}

QDateTime Bookmark::created()
{
    // The flag decides, not the validity of the time, so even an invalid time given to
    // setCreated() is kept and not replaced by the current one.
    if (!m_createdSet) {
        m_created = QDateTime::currentDateTime();
        m_createdSet = true;
    }
    return m_created;
}

void Bookmark::setUrl(const QString &url)
{
    m_url = url;
    // Without this, site() would go on returning the directory or host of the previous URL.
    m_siteCached = false;
}

void Bookmark::setCachedPixmap(QPixmap *pixmap, int key)
{
    // The record does not delete the pixmap, and copies of the record hold the same pointer, so it
    // must stay alive as long as one of them may use it.
    m_cachedPixmap = pixmap;
    m_cachedPixmapKey = key;
}

QString Bookmark::fileTypeGroup(const FileDialogFilterTable &table) const
{
    // suffix() is the part after the last dot, so "a.tar.gz" is looked up as "gz". Only a null
    // result counts as not found; an empty but non-null group name is passed on.
    const QString group = filterNameForExtension(table, QFileInfo(m_url).suffix());
    return group.isNull() ? QStringLiteral("(Other Files)") : group;
}

QString Bookmark::site()
{
    if (m_siteCached)
        return m_site;
    const QUrl url(m_url);
    const QString scheme = url.scheme();
    // Files are sited by their directory, "/src/a/b.cpp" giving "/src/a". A relative path is
    // resolved against the current directory at the first call, and that result stays cached.
    if (scheme.isEmpty() || scheme == QLatin1String("file")) {
        m_site = QFileInfo(scheme.isEmpty() ? m_url : url.toLocalFile()).absolutePath();
    } else {
        m_site = writtenHost(m_url);
        if (m_site.startsWith(QLatin1String("www.")))
            m_site.remove(0, 4);
    }
    m_siteCached = true;
    return m_site;
}

// Cannot be const, since code 11 may fill the site cache.
QVariant Bookmark::value(int code)
{
    switch (code) {
    case 0:
        return QString(QLatin1String(""));
    case 1:
        return m_title;
    case 2:
        return importance();
    case 3:
        return m_rating;
    case 4:
        return m_url;
    case 5:
        // Works on the URL's path, so a query or fragment does not end up in the file name.
        return QUrl(m_url).path().section(QLatin1Char('/'), -1);
    case 6:
    case 26:
        return m_hits;
    case 7:
        return m_lastVisited;
    case 8:
        return m_lastClosed;
    case 9:
        return category();
    case 10:
    case 21:
        return m_pinned;
    case 11:
        return site();
    case 12:
        return m_published;
    // Both codes read the channel, but setValue() accepts just 16.
    case 15:
    case 16:
        return m_channel;
    case 17:
        return m_origin;
    case 19:
        return m_severity;
    case 20:
        return m_line;
    case 22:
        return m_uuid.toString();
    case 23:
        return m_created;
    case 24:
        return m_serial;
    case 25:
        return fileTypeGroup(fileDialogFilters());
    default:
        return QVariant();
    }
}

void Bookmark::setValue(int code, const QVariant &value)
{
    switch (code) {
    case 1:
        m_title = value.toString();
        break;
    // Importance and rating share one field: storing 0 under either code makes importance() answer
    // 3.
    case 2:
    case 3:
        m_rating = value.toInt();
        break;
    case 4:
        // Uses the setter rather than the field so that the cached site is dropped too.
        setUrl(value.toString());
        break;
    case 7:
        m_lastVisited = value.toDateTime();
        break;
    case 8:
        m_lastClosed = value.toDateTime();
        break;
    case 9:
        m_category = value.toString();
        break;
    case 12:
        m_published = value.toDateTime();
        break;
    case 13:
        m_content = value.toString();
        break;
    case 16:
        m_channel = value.toString();
        break;
    case 23:
        setCreated(value.toDateTime());
        break;
    default:
        break;
    }
    clearCachedPixmap();
}

namespace {

// The stored layout keeps local time and UTC only: a time with an offset or
// a zone would be read back as its wall-clock time at another instant, so
// it is written as its instant in UTC.
QDateTime storedDateTime(const QDateTime &when)
{
    const Qt::TimeSpec spec = when.timeSpec();
    // Noon at two hours ahead of UTC is written as 10:00 UTC. QDateTime compares instants, so the
    // converted time still equals the original. An invalid time has no instant and passes
    // unchanged.
    return spec == Qt::LocalTime || spec == Qt::UTC || !when.isValid() ? when : when.toUTC();
}

} // namespace

// The item order is the format, and load() depends on it. No version number is written, so the
// reader must know it: reading at a lower version leaves the tail of this record in the stream,
// where the next record would be expected.
void Bookmark::save(QDataStream &stream) const
{
    PinnedStreamVersion pinned(stream);
    stream << m_url << m_title << qint32(m_hits) << storedDateTime(m_lastVisited) << storedDateTime(m_lastClosed)
           << qint32(m_rating)
           << category() << qint32(m_pinned ? 1 : 0) << qint32(m_texts.size());
    for (const QString &text : m_texts)
        stream << text;
    // The constant -1 fills the slot that load() reads and discards from version 8 on; the line
    // has to follow it.
    stream << m_origin << m_channel << m_content << m_contentType << storedDateTime(m_published) << qint32(m_severity)
           << qint32(m_fill) << qint32(-1) << qint32(m_line);
}

// Each version test guards the items that version added, so a new item belongs at the end behind a
// higher number. Version 10 adds none. The function returns nothing; a caller learns of a failure
// from the stream's status.
void Bookmark::load(QDataStream &stream, int version)
{
    PinnedStreamVersion pinned(stream);
    QString url;
    if (!readBookmarkItem(stream, url))
        return;
    setUrl(storedUrlText(url));
    if (!readBookmarkItem(stream, m_title) || !readBookmarkInt(stream, m_hits)
        || !readBookmarkItem(stream, m_lastVisited) || !readBookmarkItem(stream, m_lastClosed))
        return;
    if (version >= 2 && (!readBookmarkInt(stream, m_rating) || !readBookmarkItem(stream, m_category)))
        return;
    if (version >= 3) {
        int pinnedValue = 0;
        if (!readBookmarkInt(stream, pinnedValue))
            return;
        m_pinned = pinnedValue != 0;
    }
    if (version >= 4) {
        int count = 0;
        if (!readBookmarkInt(stream, count))
            return;
        // Every text takes at least its 4-byte length: a larger count is
        // damage, and reading on would only allocate and loop.
        if (count < 0 || count > bookmarkBytesLeft(stream) / 4) {
            stream.setStatus(QDataStream::ReadCorruptData);
            return;
        }
        // Collected aside, so a failure halfway leaves the old m_texts whole instead of mixing old
        // and new entries.
        QStringList texts;
        for (int i = 0; i < count; ++i) {
            QString text;
            if (!readBookmarkItem(stream, text))
                return;
            texts.append(text);
        }
        m_texts = texts;
        if (!readBookmarkItem(stream, m_origin))
            return;
    }
    if (version >= 5
        && (!readBookmarkItem(stream, m_channel) || !readBookmarkItem(stream, m_content)
            || !readBookmarkItem(stream, m_contentType) || !readBookmarkItem(stream, m_published)))
        return;
    if (version >= 6 && !readBookmarkInt(stream, m_severity))
        return;
    if (version >= 7 && !readBookmarkInt(stream, m_fill))
        return;
    if (version >= 8) {
        // Read to move past its four bytes; the value itself is not used.
        int placeholder = 0;
        if (!readBookmarkInt(stream, placeholder))
            return;
    }
    if (version >= 9)
        readBookmarkInt(stream, m_line);
}

// Categories are compared as stored, so an empty one differs from a literal "Uncategorized" even
// though category() returns the same text for both.
bool Bookmark::operator==(const Bookmark &other) const
{
    return m_url == other.m_url && m_title == other.m_title && m_line == other.m_line && m_column == other.m_column
           && m_hits == other.m_hits && m_rating == other.m_rating && m_length == other.m_length
           && m_pinned == other.m_pinned && m_severity == other.m_severity && m_category == other.m_category
           && m_channel == other.m_channel && m_content == other.m_content && m_contentType == other.m_contentType
           && m_published == other.m_published && m_lastVisited == other.m_lastVisited
           && m_lastClosed == other.m_lastClosed && m_texts == other.m_texts && m_origin == other.m_origin
           && m_fill == other.m_fill;
}

QString Bookmark::attributeTitle(int code)
{
    if (code < 0 || code >= int(std::size(bookmarkAttributeTitles)))
        return QString(QLatin1String(""));
    return QString::fromLatin1(bookmarkAttributeTitles[code]);
}

QStringList Bookmark::choiceTexts(int code)
{
    // Both lists have six entries for the values 0 to 5, and text() uses the value directly as
    // index.
    if (code == 2)
        return {QStringLiteral("Unrated"), QStringLiteral("Lowest"), QStringLiteral("Low"),
                QStringLiteral("Normal"),  QStringLiteral("High"),   QStringLiteral("Highest")};
    if (code == 3)
        return {QStringLiteral("Unrated"), QStringLiteral("1 Star"),  QStringLiteral("2 Stars"),
                QStringLiteral("3 Stars"), QStringLiteral("4 Stars"), QStringLiteral("5 Stars")};
    return {};
}

QString Bookmark::text(int code)
{
    switch (code) {
    case 2:
    case 3: {
        // A value outside the list (a damaged or foreign record) has no text.
        const QStringList texts = choiceTexts(code);
        const int index = code == 2 ? importance() : m_rating;
        return index >= 0 && index < texts.size() ? texts.at(index) : QString(QLatin1String(""));
    }
    case 10:
        return m_pinned ? QStringLiteral("Pinned") : QStringLiteral("Unpinned");
    case 19:
        return m_severity >= 0 && m_severity < int(std::size(bookmarkSeverityTexts))
                   ? QString::fromLatin1(bookmarkSeverityTexts[m_severity])
                   : QString(QLatin1String(""));
    case 7:
    case 8:
    case 12:
        // Only the date is passed on, so times of the same day share one group name.
        return dateGroupName(value(code).toDateTime().date());
    case 26:
        return QStringLiteral("%1 hits").arg(m_hits);
    default:
        return value(code).toString();
    }
}

// A case-sensitive substring search: the title "Build - docs" mentions "docs" and also "doc", and
// an empty name matches any title containing " - ".
bool Bookmark::mentions(const QString &name) const
{
    return m_title.contains(QStringLiteral(" - ") + name)
        || m_title.contains(QStringLiteral("- comment added by ") + name);
}
