#include "help/linkorigin.h"

#include "settings/macros/studiomacros.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// `path` (absolute, clean) with the symbolic links of the part that exists
// resolved: the deepest existing folder (or the file itself) by its
// canonical path, then the components below it that do not exist yet.
QString resolvedPath(const QString &path)
{
    QString existing = path;
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash < 0)
            return path;
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
        if (existing.isEmpty())
            existing = QStringLiteral("/");
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical == QLatin1String("/") ? rest : canonical + rest;
}

// Inside the installation both as written and once its links are resolved:
// a link inside the installation that points out of it does not count. The
// path is read as the system reads it ('/' alone separates); the
// installation test folds a '\' too, so a path holding one (a name such as
// "x\..\..") is never trusted, and neither is one holding a NUL.
bool isInstallationFile(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)) || path.contains(u'\\') || QDir::isRelativePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    return isInsideInstallDirectory(clean) && isInsideInstallDirectory(resolvedPath(clean));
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
        // The package pages show texts from package lists and packages.
        if (scheme == QLatin1String("dynamic") && url.host() == QLatin1String("packages"))
            return LinkOrigin::PackagePage;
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
    if (scheme != QLatin1String("dynamic") && scheme != QLatin1String("file") && scheme != QLatin1String("qrc")
        && scheme != QLatin1String(staticContentScheme))
        return false;
    return pageLinkOrigin(url.toString()) == LinkOrigin::Trusted;
}
