#include "framework/documents/bookmarkpictures.h"
#include "framework/documents/bookmarkhelper.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "widgets/kernel/bookmarkfill.h"

#include <QFileInfo>

#include <iterator>

namespace {

// A choice list: the record's texts paired with their pictures.
QList<BookmarkChoice> choicesWith(int code, const QList<QPixmap> &pixmaps)
{
    QList<BookmarkChoice> list;
    const QStringList texts = Bookmark::choiceTexts(code);
    for (qsizetype i = 0; i < texts.size(); ++i)
        list.append({pixmaps.value(i), texts.at(i)});
    return list;
}

const QList<BookmarkChoice> &importanceChoices()
{
    static const QList<BookmarkChoice> list = choicesWith(2, {});
    return list;
}

const QList<BookmarkChoice> &ratingChoices()
{
    static const QList<BookmarkChoice> list =
        choicesWith(3, {*unratedPixmap(), *rating1StarPixmap(), *rating2StarsPixmap(), *rating3StarsPixmap(),
                        *rating4StarsPixmap(), *rating5StarsPixmap()});
    return list;
}

bool urlNamesHost(const QString &url, ProductSite site)
{
    const QString host = productSiteHost(site);
    return !host.isEmpty() && url.contains(host);
}

QPixmap *severityPixmap(int severity)
{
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

// The rules in order; the first that applies chooses the icon.
QPixmap *itemPixmap(const Bookmark &bookmark, BookmarkHelper *fileIcons)
{
    const QString title = bookmark.title();
    const QString url = bookmark.url();
    if (QPixmap *icon = severityPixmap(bookmark.severity()))
        return icon;
    if (bookmark.fill() != 0)
        return bookmarkFillPixmap(bookmark.fill());
    for (const QString &name : productStaffNames()) {
        if (!name.isEmpty() && bookmark.mentions(name))
            return staffPixmap();
    }
    if (title.contains(QLatin1String(" - comment added by")) || urlNamesHost(url, ProductSite::Support))
        return commentPixmap();
    if (QPixmap *icon = ideaStatePixmap(title))
        return icon;
    if (urlNamesHost(url, ProductSite::Feedback))
        return ideaPixmap();
    const QString lowerTitle = title.toLower();
    if (lowerTitle.contains(QLatin1String(" package")) || lowerTitle.contains(QLatin1String(" library")))
        return packagePixmap();
    if (lowerTitle.contains(QLatin1String("screencast")) || lowerTitle.contains(QLatin1String(" video")))
        return toggleDocksPixmap();
    if (title.contains(QLatin1String("Tessary for ")) && title.contains(QLatin1String("Released")))
        return favoritesPixmap();
    if (urlNamesHost(url, ProductSite::Main) || urlNamesHost(url, ProductSite::Download))
        return favoritesPixmap();
    if (url.endsWith(QLatin1String(".rss")) || url.endsWith(QLatin1String(".xml"))
        || url.endsWith(QLatin1String(".atom")))
        return newsItemPixmap();
    if (fileIcons && !QFileInfo(url).completeSuffix().isEmpty())
        return fileIcons->pixmapForFile(Path(url));
    return documentPixmap();
}

} // namespace

QList<BookmarkChoice> bookmarkChoices(int code)
{
    if (code == 2)
        return importanceChoices();
    if (code == 3)
        return ratingChoices();
    return {};
}

QPixmap bookmarkAttributePixmap(Bookmark &bookmark, int code, BookmarkHelper *fileIcons)
{
    switch (code) {
    case 2:
        return *exclamationPixmap();
    case 3:
        return *favoritesPixmap();
    case 5:
    case 19: {
        QPixmap *icon = bookmarkPixmap(bookmark, code, fileIcons);
        bookmark.setCachedPixmap(icon, code);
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

QPixmap *bookmarkPixmap(Bookmark &bookmark, int code, BookmarkHelper *fileIcons)
{
    if (code == 21 && bookmark.severity() == 0)
        return bookmark.pinned() ? pinnedMarkerPixmap() : blankPixmap();
    if (code == bookmark.cachedPixmapKey() && bookmark.cachedPixmap())
        return bookmark.cachedPixmap();
    if (code != bookmark.cachedPixmapKey())
        bookmark.clearCachedPixmap();
    return itemPixmap(bookmark, fileIcons);
}
