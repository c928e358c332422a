/*
 * Builds the HTML of a help contents page and converts between a help name and that page's
 * address. The two address functions are inverses: one percent-encodes the name into the path, the
 * other decodes it. The body turns a flat, depth-marked topic list into nested HTML lists.
 */
#include "mainwindow/studiowindow/helpcontentspage.h"

#include "support/texthelpers.h"

#include <QUrl>

#include <algorithm>

namespace {

const char *const pageHost = "helpcontents";

// A link the help browser takes as a local page: an absolute path becomes a
// file URL (its '#' part the place in the page); any other address stays.
QString linkTarget(const QString &url)
{
    if (!url.startsWith(QLatin1Char('/')))
        return url;
    // Split before the conversion, because fromLocalFile would take '#' as part of the file name:
    // "/a/b.htm#c" gives file b.htm with fragment "c".
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    QUrl file = QUrl::fromLocalFile(hash < 0 ? url : url.left(hash));
    if (hash >= 0)
        file.setFragment(url.mid(hash + 1));
    return file.toString();
}

} // namespace

QString helpContentsPageUrl(const QString &helpName)
{
    return QStringLiteral("dynamic://") + QLatin1String(pageHost) + QLatin1Char('/')
           + QString::fromLatin1(QUrl::toPercentEncoding(helpName));
}

QString helpNameOfContentsPage(const QString &url)
{
    // The path is read still encoded and decoded once, so a name holding '%' or '/' survives;
    // mid(1) drops the leading slash.
    return QUrl::fromPercentEncoding(QUrl(url).path(QUrl::FullyEncoded).mid(1).toLatin1());
}

void helpContentsPage(const QString &helpName, const QList<HelpContentsEntry> &topics, QString &body,
                      QString &title)
{
    title = QStringLiteral("Help Contents");
    const QString name = htmlEscape(helpName);
    body = QStringLiteral("<h1>Help Contents</h1><p>");
    if (!name.isEmpty())
        body += QStringLiteral("There is no help page for <b>") + name + QStringLiteral("</b> (<code>html/") + name
                + QStringLiteral(".htm</code> is not installed). ");
    if (topics.isEmpty()) {
        body += QStringLiteral("The help contents are empty.</p>");
        return;
    }
    body += QStringLiteral("These are the help topics:</p>");
    // One list a level; a deeper entry opens a list inside the entry before.
    int open = 0;
    for (const HelpContentsEntry &topic : topics) {
        const int level = std::max(0, topic.depth) + 1;
        // Depths 0, 1, 0 open a list, open a second inside the first item, then close that one and
        // start a sibling item. The entry's own item stays open, so a deeper entry can nest in it.
        if (level > open) {
            for (; open < level; ++open)
                body += QStringLiteral("<ul><li>");
        } else {
            for (; open > level; --open)
                body += QStringLiteral("</li></ul>");
            body += QStringLiteral("</li><li>");
        }
        const QString text = htmlEscape(topic.text);
        body += topic.url.isEmpty() ? text
                                    : QStringLiteral("<a href=\"") + htmlEscape(linkTarget(topic.url))
                                          + QStringLiteral("\">") + text + QStringLiteral("</a>");
    }
    for (; open > 0; --open)
        body += QStringLiteral("</li></ul>");
}
