// The history lists' feed reader and the records installed packages add.

#include "help/historymanager.h"

#include "support/diagnosticlog.h"
#include "support/domreader.h"
#include "support/texthelpers.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// The first element of the tag among the descendants of `parent`.
QDomElement firstInside(const QDomElement &parent, const QString &tag)
{
    return parent.elementsByTagName(tag).item(0).toElement();
}

QString textInside(const QDomElement &parent, const char *tag)
{
    return firstInside(parent, QString::fromLatin1(tag)).text();
}

QString channelTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("(No channel)") : title;
}

// Feeds come from the network: a document adds at most this many records,
// and a downloaded feed larger than this is not parsed.
constexpr int mostFeedRecords = 1000;
constexpr qsizetype largestFeed = 16 * 1024 * 1024;

// The offset from UTC in seconds of an RFC 822 zone: "GMT", "UT", "UTC",
// "Z", the US zones and +hhmm/-hhmm. A missing or unknown zone is taken as
// UTC (as RFC 2822 reads an unknown one); false for a malformed offset.
bool zoneOffset(const QString &zone, int &seconds)
{
    static const QHash<QString, int> named{
        {QStringLiteral("GMT"), 0},   {QStringLiteral("UT"), 0},    {QStringLiteral("UTC"), 0},
        {QStringLiteral("Z"), 0},     {QStringLiteral("EST"), -5},  {QStringLiteral("EDT"), -4},
        {QStringLiteral("CST"), -6},  {QStringLiteral("CDT"), -5},  {QStringLiteral("MST"), -7},
        {QStringLiteral("MDT"), -6},  {QStringLiteral("PST"), -8},  {QStringLiteral("PDT"), -7},
    };
    seconds = 0;
    if (zone.startsWith(QLatin1Char('+')) || zone.startsWith(QLatin1Char('-'))) {
        static const QRegularExpression offset(QStringLiteral("^[+-](\\d\\d)(\\d\\d)$"));
        const QRegularExpressionMatch match = offset.match(zone);
        if (!match.hasMatch())
            return false;
        seconds = (match.captured(1).toInt() * 60 + match.captured(2).toInt()) * 60;
        if (zone.startsWith(QLatin1Char('-')))
            seconds = -seconds;
        return true;
    }
    seconds = named.value(zone.toUpper(), 0) * 3600;
    return true;
}

// An RFC 822 date: optional weekday, day, month name, year (two digits
// count from 1969 to 2068), hh:mm[:ss] and the zone; the instant it names,
// in UTC. Invalid when a part is missing or wrong.
QDateTime rssDate(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]"));
    static const QStringList months{QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                    QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                    QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                    QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    if (!parts.isEmpty() && !parts.first().isEmpty() && parts.first().at(0).isLetter())
        parts.removeFirst(); // the weekday says nothing the date does not
    if (parts.size() < 4)
        return QDateTime();
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts[0].toInt(&dayOk);
    const int month = int(months.indexOf(parts[1].left(3).toLower())) + 1;
    int year = parts[2].toInt(&yearOk);
    if (!dayOk || !yearOk || month == 0 || parts[1].size() < 3 || year < 0)
        return QDateTime();
    if (parts[2].size() <= 2)
        year += year > 68 ? 1900 : 2000;
    const QTime time = QTime::fromString(parts[3], parts[3].count(QLatin1Char(':')) == 1 ? QStringLiteral("H:mm")
                                                                                           : QStringLiteral("H:mm:ss"));
    int offset = 0;
    const QDate date(year, month, day);
    if (!date.isValid() || !time.isValid() || !zoneOffset(parts.value(4), offset))
        return QDateTime();
    return QDateTime(date, time, QTimeZone(offset)).toUTC();
}

// A feed's link as a record keeps it: only http and https addresses, which
// the IDE opens as web pages; any other (an IDE link, a file, a script) is
// dropped and the record is a note without address.
QString feedLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) ? text : QString();
}

const QString emptyParagraph = QStringLiteral("<p>&nbsp;</p>");

Bookmark atomRecord(const QDomElement &entry, const QString &feedTitle)
{
    Bookmark record;
    record.setChannel(feedTitle);
    record.setUrl(feedLink(firstInside(entry, QStringLiteral("link")).attribute(QStringLiteral("href"))));
    record.setTitle(htmlUnescape(textInside(entry, "title").simplified()).simplified());
    record.setCategory(feedTitle);
    record.setPublished(QDateTime::fromString(textInside(entry, "published"), Qt::ISODate));
    const QDomElement content = firstInside(entry, QStringLiteral("content"));
    const QDomNode first = content.firstChild();
    QString text = first.isText() || first.isCDATASection() ? first.nodeValue() : QString();
    record.setContentType(content.attribute(QStringLiteral("type")));
    if (record.contentType() == QLatin1String("html"))
        text.remove(emptyParagraph);
    record.setContent(text);
    return record;
}

Bookmark rssRecord(const QDomElement &item, const QString &channel)
{
    Bookmark record;
    record.setChannel(channel);
    record.setUrl(feedLink(textInside(item, "link")));
    record.setTitle(textInside(item, "title").simplified());
    const QString category = textInside(item, "category");
    record.setCategory(category.isEmpty() ? channel : category);
    record.setPublished(rssDate(textInside(item, "pubDate")));
    QString content = QStringLiteral("<p>") + textInside(item, "description") + QStringLiteral("</p>");
    record.setContent(content.remove(emptyParagraph));
    return record;
}

bool holdsPackage(const Bookmark &record, const QString &name)
{
    return record.origin().split(QLatin1Char(';'), Qt::SkipEmptyParts).contains(name);
}

} // namespace

void HistoryManager::readFeed(QDomDocument &document)
{
    const bool atom = !document.elementsByTagName(QStringLiteral("feed")).isEmpty();
    const QDomElement head = document.elementsByTagName(atom ? QStringLiteral("feed") : QStringLiteral("channel"))
                                 .item(0)
                                 .toElement();
    const QString title = channelTitle(head.isNull() ? QString() : textInside(head, "title"));
    const QDomNodeList entries = document.elementsByTagName(atom ? QStringLiteral("entry") : QStringLiteral("item"));
    int added = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QDomElement entry = entries.item(i).toElement();
        Bookmark record = atom ? atomRecord(entry, title) : rssRecord(entry, title);
        if (record.title().isEmpty())
            continue;
        if (added == mostFeedRecords) {
            if (logMask & LogWarnings)
                logMessage("warning", LogNewline, "Feed \"%s\": only the first %d items are kept",
                           qPrintable(title), mostFeedRecords);
            break;
        }
        ++added;
        m_records.removeIf([&record](const auto &kept) {
            return kept.value().url() == record.url() && kept.value().title() == record.title();
        });
        m_records.insert(record.uuid(), record);
    }
    Q_EMIT changed();
}

void HistoryManager::addPackageFile(const QString &title, const QString &url, const QString &category, int rating,
                                    bool pinned, const QString &packages)
{
    if (!m_enabled)
        return;
    // The last record of this link and title, in UUID order, is the one
    // brought up to date.
    QUuid key;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        if (it.value().url() == url && it.value().title() == title)
            key = it.key();
    }
    Bookmark record(url, -1, -1, title, 0, 0, 0, QString(), 0);
    // A record of the link under another title only counts the visit: the
    // updates address a key that the list does not hold.
    record.uuid();
    Bookmark target = record;
    if (!key.isNull())
        target = m_records.value(key);
    add(record);
    setCategory(target, category);
    setRating(target, rating);
    setPinned(target, pinned);
    setPackages(target, packages);
}

void HistoryManager::removePackage(const QString &name)
{
    const qsizetype removed =
        m_records.removeIf([&name](const auto &entry) { return holdsPackage(entry.value(), name); });
    if (removed)
        Q_EMIT changed();
}

bool HistoryManager::parseFeed(const QByteArray &data, QDomDocument &document, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (data.size() > largestFeed)
        return refuse(QStringLiteral("The feed is larger than 16 MiB"));
    // Entities declared by a downloaded document are refused before any is
    // expanded: a few lines of them can grow to gigabytes.
    QXmlStreamReader scan(data);
    while (!scan.atEnd() && scan.readNext() != QXmlStreamReader::StartElement) {
        if (scan.tokenType() == QXmlStreamReader::DTD
            && (!scan.entityDeclarations().isEmpty() || scan.text().contains(QLatin1String("<!ENTITY"))))
            return refuse(QStringLiteral("The feed declares entities"));
    }
    if (scan.hasError() && scan.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return refuse(scan.errorString());
    QString message;
    int line = 0;
    int column = 0;
    if (!setBoundedXmlContent(document, data, &message, &line, &column))
        return refuse(QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column));
    return true;
}
