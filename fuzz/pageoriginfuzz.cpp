/*
 * Asks about each input twice, as a complete address and as a path below the installation, and
 * whenever access is granted it checks the grounds for itself. For files, below() compares cleaned
 * paths and resolved() follows links first. Web, data and about addresses must be refused
 * outright. The installation directory is set on first use, before any question is asked.
 */
#include "fuzz/pageoriginfuzz.h"

#include "help/linkorigin.h"
#include "support/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// <temporary>/ide is the installation; ide/html/out links to a folder
// beside it.
const QString &installation()
{
    static const QString root = [] {
        static QTemporaryDir directory; // lives for the process, as libFuzzer runs
        QDir(directory.path()).mkpath(QStringLiteral("ide/bin"));
        QDir(directory.path()).mkpath(QStringLiteral("ide/html"));
        QDir(directory.path()).mkpath(QStringLiteral("outside"));
        QFile::link(directory.filePath(QStringLiteral("outside")), directory.filePath(QStringLiteral("ide/html/out")));
        setInstallDirectory(directory.filePath(QStringLiteral("ide/bin/studio")), 1);
        // Read back rather than rebuilt, so the checks compare with the same spelling that the
        // tested code sees.
        return installDirectory().toString();
    }();
    return root;
}

// The path with the links of its existing part resolved, for the check.
QString resolved(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    // Moves missing parts from the end of the path to rest until something exists, since only an
    // existing path has a canonical form. For ide/html/out/new/x, rest becomes "/new/x" and the
    // link resolves to the outside folder.
    while (!existing.isEmpty() && existing != QLatin1String("/") && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
    const QString canonical = existing.isEmpty() ? QString() : QFileInfo(existing).canonicalFilePath();
    // A root of "/" is dropped because rest already begins with a slash.
    return (canonical == QLatin1String("/") ? QString() : canonical) + rest;
}

// The added slash keeps a neighbour such as "ide2" from counting as inside "ide".
bool below(const QString &path, const QString &root)
{
    const QString clean = QDir::cleanPath(path);
    return clean == root || clean.startsWith(root + u'/');
}

} // namespace

int fuzzPageOrigin(const std::uint8_t *data, std::size_t size)
{
    const QString &root = installation();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QUrl &url : {QUrl(text), QUrl(QStringLiteral("file://") + root + u'/' + text)}) {
        // A refusal passes here; the loop looks only for access granted wrongly.
        if (!pageMayUseStudioObject(url))
            continue;
        check(pageLinkOrigin(url.toString()) == LinkOrigin::Trusted);
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("file")) {
            const QString path = url.toLocalFile();
            // Both tests are needed: html/out/x lies below the root as text, but its link leads
            // outside.
            check(below(path, root) && below(resolved(path), root));
        } else if (scheme == QLatin1String("dynamic")) {
            check(url.host() != QLatin1String("packages"));
        } else {
            check(scheme == QLatin1String("qrc") || scheme == QLatin1String(staticContentScheme));
        }
    }
    // QUrl lowers the scheme's case, so "HTTP:" is compared as "http".
    const QString scheme = QUrl(text).scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("data")
        || scheme == QLatin1String("about"))
        check(!pageMayUseStudioObject(QUrl(text)) && pageLinkOrigin(text) == LinkOrigin::Untrusted);
    return 0;
}
