#include "help/linkorigin.h"

#include "settings/macros/studiomacros.h"

#include <QDir>
#include <QUrl>

LinkOrigin pageLinkOrigin(const QString &address)
{
    if (address.isEmpty())
        return LinkOrigin::Untrusted;
    QString localFile;
    if (!QDir::isRelativePath(address)) {
        // A bare path; what follows a '#' is a place in the page.
        localFile = address.section(QLatin1Char('#'), 0, 0);
    } else {
        const QUrl url(address);
        if (url.scheme() == QLatin1String("dynamic"))
            return LinkOrigin::Trusted;
        if (!url.isLocalFile())
            return LinkOrigin::Untrusted;
        localFile = url.toLocalFile();
    }
    return !localFile.isEmpty() && isInsideInstallDirectory(localFile) ? LinkOrigin::Trusted : LinkOrigin::Untrusted;
}
