#include "framework/choosers/filematcher.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The name filter of a typed file name: its base name (up to the first
// '.') and anything after. A hidden name's leading '.' belongs to its base
// name, so ".ba" looks for ".ba*", not for everything.
QString basePattern(const QString &fileName)
{
    const bool hidden = fileName.startsWith(QLatin1Char('.'));
    const QString base = fileName.mid(hidden ? 1 : 0).section(QLatin1Char('.'), 0, 0);
    return (hidden ? QStringLiteral(".") : QString()) + base + QLatin1Char('*');
}

} // namespace

QList<MatchIterator::Match> FileMatcher::matches(const QString &text)
{
    QString folder;
    QString pattern = QStringLiteral("*");
    if (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))) {
        folder = text;
    } else {
        const QFileInfo info(text);
        folder = info.path();
        pattern = basePattern(info.fileName());
    }
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    QString prefix = dir.canonicalPath();
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');

    QDir::Filters filters = (m_mode == 1 ? QDir::Dirs : QDir::Dirs | QDir::Files);
    // Hidden entries only for a name that begins like one: a plain prefix
    // should not offer every dot file of a home folder.
    if (pattern.startsWith(QLatin1Char('.')))
        filters |= QDir::Hidden;
    QDir listing(dir);
    listing.setNameFilters({pattern});
    listing.setFilter(filters);
    listing.setSorting(QDir::Unsorted);
    QList<Match> result;
    for (const QString &name : listing.entryList()) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        Match match;
        match.text = prefix + name;
        result.append(match);
    }
    return result;
}
