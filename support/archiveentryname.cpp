#include "support/archiveentryname.h"

#include <QStringList>

namespace {

// The components that name something: empty and "." ones dropped.
QStringList namingComponents(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    parts.removeAll(QString());
    parts.removeAll(QStringLiteral("."));
    return parts;
}

bool isPlainRelative(const QString &path)
{
    return !path.isEmpty() && !path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0));
}

} // namespace

QString checkArchiveEntryName(const QString &name, const QString &linkTarget)
{
    const QStringList parts = namingComponents(name);
    if (!isPlainRelative(name) || parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return QStringLiteral("unsafe file name ") + name;
    if (linkTarget.isNull())
        return QString();
    const QString refused = QStringLiteral("unsafe symbolic link ") + name;
    if (!isPlainRelative(linkTarget))
        return refused;
    // The link's folder lies this deep below the directory.
    qsizetype depth = parts.size() - 1;
    bool stepsBackAllowed = true;
    for (const QString &part : namingComponents(linkTarget)) {
        if (part == QLatin1String("..")) {
            if (!stepsBackAllowed || --depth < 0)
                return refused;
        } else {
            stepsBackAllowed = false;
            ++depth;
        }
    }
    return QString();
}
