// The display side of Bookmark: column titles, texts, choice lists and icons.
#include "mainwindow/framework/documents/bookmark.h"
#include "mainwindow/framework/documents/bookmarkhelper.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "support/datetext.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "widgets/kernel/bookmarkfill.h"

#include <QFileInfo>

#include <iterator>

namespace {

// The position is the attribute code, so an entry can't be inserted or moved without renaming
// other columns: code 19 gives "Severity", code 26 "Relevance". An empty string marks a code
// without a title.
const char *const bookmarkAttributeTitles[27] = {
    "Title", "Title", "Importance", "Rating", "", "File", "", "Last Visited", "Last Closed",
    "Category", "Pin", "Site", "Published", "", "", "Project", "Channel", "", "",
    "Severity", "Line", "", "", "", "", "File Type", "Relevance",
};

// Indexed by the stored severity, on the same scale as severityPixmap(): 0 is "(None)", 5 is
// "Fatal".
const char *const bookmarkSeverityTexts[6] = {"(None)", "Find", "Note", "Warning", "Error", "Fatal"};

// The entry of a six-entry choice list for a stored value; a value outside
// the list (a damaged or foreign record) has no entry.
const Bookmark::Choice *bookmarkChoiceAt(const QList<Bookmark::Choice> &list, int index)
{
    // The answer points into the list's own storage, so it stays valid only while something keeps
    // that storage alive.
    return index >= 0 && index < list.size() ? &list.at(index) : nullptr;
}

const QList<Bookmark::Choice> &importanceChoices()
{
    static const QList<Bookmark::Choice> list = {
        {QPixmap(), QStringLiteral("Unrated")}, {QPixmap(), QStringLiteral("Lowest")},
        {QPixmap(), QStringLiteral("Low")},     {QPixmap(), QStringLiteral("Normal")},
        {QPixmap(), QStringLiteral("High")},    {QPixmap(), QStringLiteral("Highest")},
    };
    return list;
}

const QList<Bookmark::Choice> &ratingChoices()
{
    // Built on the first call, not at program start, because a QPixmap needs a running GUI
    // application. The position is the stored rating, so 0 is "Unrated" and 3 is "3 Stars".
    static const QList<Bookmark::Choice> list = {
        {*unratedPixmap(), QStringLiteral("Unrated")},
        {*rating1StarPixmap(), QStringLiteral("1 Star")},
        {*rating2StarsPixmap(), QStringLiteral("2 Stars")},
        {*rating3StarsPixmap(), QStringLiteral("3 Stars")},
        {*rating4StarsPixmap(), QStringLiteral("4 Stars")},
        {*rating5StarsPixmap(), QStringLiteral("5 Stars")},
    };
    return list;
}

bool urlNamesHost(const QString &url, ProductSite site)
{
    const QString host = productSiteHost(site);
    // Every string contains the empty string, so without the first test a site with no host would
    // match each URL.
    return !host.isEmpty() && url.contains(host);
}

QPixmap *severityPixmap(int severity)
{
    // Errors and fatal errors share an icon. Severity 0 and values outside the scale answer null,
    // which lets itemPixmap() go on to its next rule.
    switch (severity) {
    case 1:
        return findResultPixmap();
    case 2:
        return notePixmap();
    case 3:
        return warningPixmap();
    case 4:
    case 5:
        return errorPixmap();
    default:
        return nullptr;
    }
}

// The icons that feed items of the maker's idea forum carry by their state.
QPixmap *ideaStatePixmap(const QString &title)
{
    // The state counts only at the very end of the title, with its leading space and in this exact
    // case.
    if (title.endsWith(QLatin1String(" [updated]")) || title.endsWith(QLatin1String(" [is now under review]")))
        return ideaPixmap();
    if (title.endsWith(QLatin1String(" [is now completed]")))
        return completedPixmap();
    if (title.endsWith(QLatin1String(" [is now declined]")))
        return declinedPixmap();
    if (title.endsWith(QLatin1String(" [is now planned]")) || title.endsWith(QLatin1String(" [is now started]")))
        return ideaPixmap();
    return nullptr;
}

} // namespace

QString Bookmark::attributeTitle(int code)
{
    if (code < 0 || code >= int(std::size(bookmarkAttributeTitles)))
        return QString(QLatin1String(""));
    return QString::fromLatin1(bookmarkAttributeTitles[code]);
}

QList<Bookmark::Choice> Bookmark::choices(int code)
{
    // Only importance and rating have choice lists; an empty list tells the caller that the
    // attribute has none.
    if (code == 2)
        return importanceChoices();
    if (code == 3)
        return ratingChoices();
    return {};
}

QString Bookmark::text(int code)
{
    switch (code) {
    case 2:
    case 3: {
        // choices() returns a temporary list, but it shares its data with the static list, so the
        // pointer still holds after the temporary is gone. A list built afresh in choices() would
        // leave it dangling.
        const Choice *choice = bookmarkChoiceAt(choices(code), code == 2 ? importance() : m_rating);
        return choice ? choice->text : QString(QLatin1String(""));
    }
    case 10:
        return m_pinned ? QStringLiteral("Pinned") : QStringLiteral("Unpinned");
    case 19:
        // A severity outside 0 to 5 gives an empty text instead of reading past the table.
        return m_severity >= 0 && m_severity < int(std::size(bookmarkSeverityTexts))
                   ? QString::fromLatin1(bookmarkSeverityTexts[m_severity])
                   : QString(QLatin1String(""));
    case 7:
    case 8:
    case 12:
        // Dates are shown as the name of their group, not as the date itself.
        return dateGroupName(value(code).toDateTime().date());
    case 26:
        return QStringLiteral("%1 hits").arg(m_hits);
    default:
        return value(code).toString();
    }
}

QPixmap Bookmark::attributePixmap(int code, BookmarkHelper *fileIcons)
{
    switch (code) {
    case 2:
        return *exclamationPixmap();
    case 3:
        return *favoritesPixmap();
    case 5:
    case 19: {
        // pixmap() reads the cache but doesn't fill it; storing the icon under its code here lets
        // the next call with the same code skip the rules of itemPixmap().
        QPixmap *icon = pixmap(code, fileIcons);
        setCachedPixmap(icon, code);
        return icon ? *icon : QPixmap();
    }
    case 7:
    case 8:
    case 12:
        return *calendarPixmap();
    case 15:
        return *projectPixmap();
    default:
        return *folderPixmap();
    }
}

QPixmap *Bookmark::pixmap(int code, BookmarkHelper *fileIcons)
{
    // Answered before the cache is looked at, so a changed pin shows at once and the icon cached
    // for another code survives.
    if (code == 21 && m_severity == 0)
        return m_pinned ? pinnedMarkerPixmap() : blankPixmap();
    if (code == m_cachedPixmapKey && m_cachedPixmap)
        return m_cachedPixmap;
    // The cache holds one icon. Asking for code 5 after 19 drops the old one; the same code with
    // no icon stored just works it out again.
    if (code != m_cachedPixmapKey)
        clearCachedPixmap();
    return itemPixmap(fileIcons);
}

// The rules in order; the first that applies chooses the icon.
QPixmap *Bookmark::itemPixmap(BookmarkHelper *fileIcons) const
{
    // Severity comes first, so a warning keeps its warning icon whatever its fill, title or URL
    // says.
    if (QPixmap *icon = severityPixmap(m_severity))
        return icon;
    if (m_fill != 0)
        return bookmarkFillPixmap(m_fill);
    for (const QString &name : productStaffNames()) {
        // An empty name would make mentions() accept any title containing " - ".
        if (!name.isEmpty() && mentions(name))
            return staffPixmap();
    }
    if (m_title.contains(QLatin1String(" - comment added by")) || urlNamesHost(m_url, ProductSite::Support))
        return commentPixmap();
    if (QPixmap *icon = ideaStatePixmap(m_title))
        return icon;
    if (urlNamesHost(m_url, ProductSite::Feedback))
        return ideaPixmap();
    // Only the package and video rules ignore case; the other title rules compare the text as
    // stored.
    const QString lowerTitle = m_title.toLower();
    // The leading space asks for text before the word: "Chart Library" matches, a title starting
    // with "Library" doesn't by that word.
    if (lowerTitle.contains(QLatin1String(" package")) || lowerTitle.contains(QLatin1String(" library")))
        return packagePixmap();
    if (lowerTitle.contains(QLatin1String("screencast")) || lowerTitle.contains(QLatin1String(" video")))
        return toggleDocksPixmap();
    if (m_title.contains(QLatin1String("Tessary for ")) && m_title.contains(QLatin1String("Released")))
        return favoritesPixmap();
    if (urlNamesHost(m_url, ProductSite::Main) || urlNamesHost(m_url, ProductSite::Download))
        return favoritesPixmap();
    if (m_url.endsWith(QLatin1String(".rss")) || m_url.endsWith(QLatin1String(".xml"))
        || m_url.endsWith(QLatin1String(".atom")))
        return newsItemPixmap();
    // This comes after the URL rules, so a feed ending in ".xml" gets the news icon and not that
    // of its file type. Without a helper, the plain document icon is used.
    if (fileIcons && !QFileInfo(m_url).completeSuffix().isEmpty())
        return fileIcons->pixmapForFile(Path(m_url));
    return documentPixmap();
}

bool Bookmark::mentions(const QString &name) const
{
    // The name has to follow one of these separators directly; elsewhere in the title it doesn't
    // count.
    return m_title.contains(QStringLiteral(" - ") + name)
        || m_title.contains(QStringLiteral("- comment added by ") + name);
}
