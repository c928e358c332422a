/*
 * Lists the directory entries that complete a partly typed path. The text is split into a folder
 * and the start of a name, and each match is the folder's canonical path plus the entry's name; an
 * unknown folder gives no matches.
 */
#include "mainwindow/framework/filematcher.h"

#include <QDir>
#include <QFileInfo>

QList<MatchIterator::Match> FileMatcher::matches(const QString &text)
{
    QString folder;
    QString pattern = QStringLiteral("*");
    if (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))) {
        folder = text;
    } else {
        const QFileInfo info(text);
        folder = info.path();
        // Only the part before the first dot counts: "src/main.cp" looks in "src" for "main*", so
        // main.h is offered too.
        pattern = info.fileName().section(QLatin1Char('.'), 0, 0) + QLatin1Char('*');
    }
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    QString prefix = dir.canonicalPath();
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');

    const QDir::Filters filters = (m_mode == 1 ? QDir::Dirs : QDir::Dirs | QDir::Files);
    QDir listing(dir);
    listing.setNameFilters({pattern});
    listing.setFilter(filters);
    listing.setSorting(QDir::Unsorted);
    QList<Match> result;
    for (const QString &name : listing.entryList()) {
        // QDir::Dirs also lists these two entries.
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        Match match;
        match.text = prefix + name;
        result.append(match);
    }
    return result;
}
