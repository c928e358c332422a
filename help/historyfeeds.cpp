// The history lists' feed reader and the records installed packages add.

#include "help/historymanager.h"

#include "support/texthelpers.h"

#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>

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

// An RFC 822 date (weekday, day, month, year, time, zone) rebuilt as the
// text date form (weekday, month, day, time, year); the zone is dropped.
QDateTime rssDate(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]"));
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    if (parts.size() < 5)
        return QDateTime();
    const QString rebuilt = QStringList{parts[0], parts[2], parts[1], parts[4], parts[3]}.join(QLatin1Char(' '));
    return QDateTime::fromString(rebuilt, Qt::TextDate);
}

const QString emptyParagraph = QStringLiteral("<p>&nbsp;</p>");

Bookmark atomRecord(const QDomElement &entry, const QString &feedTitle)
{
    Bookmark record;
    record.setChannel(feedTitle);
    record.setUrl(firstInside(entry, QStringLiteral("link")).attribute(QStringLiteral("href")));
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
    record.setUrl(textInside(item, "link"));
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
    for (int i = 0; i < entries.size(); ++i) {
        const QDomElement entry = entries.item(i).toElement();
        Bookmark record = atom ? atomRecord(entry, title) : rssRecord(entry, title);
        if (record.title().isEmpty())
            continue;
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
    QUuid key;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        if (it.value().url() == url && it.value().title() == title)
            key = it.key();
    }
    Bookmark record(url, -1, -1, title, 0, 0, 0, QString(), 0);
    if (key.isNull())
        key = record.uuid();
    add(record);
    // Only a record of this link and title (found, or just added) takes
    // the package's values.
    auto found = m_records.find(key);
    if (found == m_records.end() || found.value().title() != title)
        return;
    found.value().setCategory(category);
    found.value().setRating(rating);
    found.value().setPinned(pinned);
    found.value().setOrigin(packages);
    Q_EMIT changed();
}

void HistoryManager::removePackage(const QString &name)
{
    const qsizetype removed =
        m_records.removeIf([&name](const auto &entry) { return holdsPackage(entry.value(), name); });
    if (removed)
        Q_EMIT changed();
}
