#include "framework/documents/abbreviatepath.h"

#include <QDir>

namespace {

const QString ellipsis = QStringLiteral("...");

QString fileNameOf(const QString &path, QChar separator)
{
    return path.mid(path.lastIndexOf(separator) + 1);
}

QString abbreviatedPathForm(const QString &path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const QChar separator = QDir::separator();
    const QString name = fileNameOf(path, separator);
    if (name.size() > maxLength)
        return name;

    QString head;
    QString rest;
    if (path.startsWith(QStringLiteral("\\\\"))) {
        const int end = path.indexOf(QLatin1Char('\\'), 2);
        head = end < 0 ? QString() : path.left(end + 1);
        rest = path.mid(head.size());
    } else {
        head = path.left(3);
        rest = path.mid(3);
    }
    if (head.size() + ellipsis.size() + 1 + name.size() > maxLength)
        return name;

    for (;;) {
        const QString candidate = head + ellipsis + separator + rest;
        if (candidate.size() <= maxLength)
            return candidate;
        const int cut = rest.indexOf(separator);
        if (cut < 0)
            return candidate;
        rest = rest.mid(cut + 1);
    }
}

} // namespace

QString abbreviatePath(const QString &path, int form, int maxLength)
{
    if (form != 1)
        return abbreviatedPathForm(path, maxLength);
    const QChar separator = QDir::separator();
    const int last = path.lastIndexOf(separator);
    const QString name = path.mid(last + 1);
    const QString directory = last < 0 ? QStringLiteral(".") : path.left(last);
    return name + QStringLiteral(" - ") + abbreviatedPathForm(directory, maxLength - name.size());
}
