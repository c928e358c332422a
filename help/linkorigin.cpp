#include "help/linkorigin.h"

#include "settings/macros/studiomacros.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// `path` with the symbolic links of the part that exists resolved: the
// deepest existing folder (or the file itself) by its canonical path, then
// the components below it that do not exist yet, as written.
QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!existing.isEmpty()) {
        const QFileInfo info(existing);
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            return rest.isEmpty() ? canonical : canonical + rest;
        }
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            break;
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
    return path;
}

// Inside the installation both as written and once its links are resolved:
// a link inside the installation that points out of it does not count.
bool isInstallationFile(const QString &path)
{
    return !path.isEmpty() && isInsideInstallDirectory(path) && isInsideInstallDirectory(resolvedPath(path));
}

} // namespace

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
        // Pages the IDE builds or carries in itself.
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("dynamic") || scheme == QLatin1String("qrc")
            || scheme == QLatin1String(staticContentScheme))
            return LinkOrigin::Trusted;
        if (!url.isLocalFile())
            return LinkOrigin::Untrusted;
        localFile = url.toLocalFile();
    }
    return isInstallationFile(localFile) ? LinkOrigin::Trusted : LinkOrigin::Untrusted;
}

bool pageMayUseStudioObject(const QUrl &url)
{
    const QString scheme = url.scheme();
    // Package documentation pages carry the packages' own texts.
    if (scheme == QLatin1String("dynamic") && url.host() == QLatin1String("packages")
        && url.path().startsWith(QLatin1String("/docs/")))
        return false;
    if (scheme != QLatin1String("dynamic") && scheme != QLatin1String("file") && scheme != QLatin1String("qrc")
        && scheme != QLatin1String(staticContentScheme))
        return false;
    return pageLinkOrigin(url.toString()) == LinkOrigin::Trusted;
}
