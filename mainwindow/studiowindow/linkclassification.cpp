/*
 * Turns the text of a link into a LinkAction in two stages. The text is first parsed into an
 * address and matched against the link forms one after another, where the first match decides,
 * without regard to where the link came from. The link's origin then narrows the result: a trusted
 * link keeps it, a package page's link may be marked refused, and a link of another origin may
 * also change its kind. Nothing is opened or run here; the caller gets a description and must look
 * at its refused flag.
 */
#include "mainwindow/studiowindow/linkclassification.h"

#include "settings/macros/macrotable.h"
#include "support/installation.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// A link read as an address: an absolute path is a local file (the text
// after its first '#' a place in the page), any other text a URL.
struct LinkAddress
{
    QUrl url;
    QString scheme;
    QString suffix; // after the first '.' of the last path segment
    bool fileAddress = false;

    explicit LinkAddress(const QString &text)
    {
        QString path;
        // An absolute path is tested first, since a drive letter such as "C:" would otherwise
        // parse as a URL scheme.
        if (!QDir::isRelativePath(text)) {
            fileAddress = true;
            const qsizetype hash = text.indexOf(QLatin1Char('#'));
            path = hash < 0 ? text : text.left(hash);
            url = QUrl::fromLocalFile(path);
            if (hash >= 0)
                url.setFragment(text.mid(hash + 1), QUrl::DecodedMode);
            scheme = QStringLiteral("file");
        } else {
            url.setUrl(text);
            scheme = url.scheme();
            path = url.path();
        }
        // completeSuffix starts at the first dot of the file name, so "notes.v2.htm" has the
        // suffix "v2.htm" and does not count as an "htm" file.
        suffix = QFileInfo(path).completeSuffix();
    }

    bool isLocalFile() const { return fileAddress || url.isLocalFile(); }
    // The file the link names: the local file of a file address, else the
    // URL's path.
    QString path() const { return url.scheme() == QLatin1String("file") ? url.toLocalFile() : url.path(); }
    QString lastSegment() const { return url.path().section(QLatin1Char('/'), -1); }
    // Case matters here, unlike in isSolution(): "PDF" does not match "pdf".
    bool hasSuffix(const char *name) const { return suffix == QLatin1String(name); }
    bool isSolution() const
    {
        return suffix.compare(QLatin1String("kwp"), Qt::CaseInsensitive) == 0
               || suffix.compare(QLatin1String("qxProject"), Qt::CaseInsensitive) == 0;
    }
};

// An absolute path stays as it is; a relative one is put below the installation directory.
QString belowInstallation(const QString &path)
{
    if (!QDir::isRelativePath(path))
        return path;
    return installDirectory().toString() + QLatin1Char('/') + path;
}

LinkAction linkAction(LinkAction::Kind kind, const QString &target = QString(), const QStringList &packages = {})
{
    LinkAction made;
    made.kind = kind;
    made.target = target;
    made.packages = packages;
    return made;
}

LinkAction packageLink(const QString &text, const LinkAddress &address)
{
    const QString host = address.url.host();
    if (host == QLatin1String("install-package"))
        return linkAction(LinkAction::InstallPackage, QString(), {address.lastSegment()});
    if (host == QLatin1String("manage-packages"))
        return linkAction(LinkAction::ManagePackages);
    if (host == QLatin1String("update-packages"))
        return linkAction(LinkAction::UpdateAllPackages);
    if (host == QLatin1String("update-package"))
        return linkAction(LinkAction::UpdatePackage, QString(), {address.lastSegment()});
    return linkAction(LinkAction::OpenFileByType, text.mid(5));
}

QString linkCommandName(const QString &text)
{
    QString name = text.mid(9);
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    return name;
}

// Skips the fourteen characters of "external-file:". For
// "external-file:/a/b.c?package_dependencies=x;y" the target is the file URL of /a/b.c and the
// packages are x and y.
LinkAction externalFileLink(const QString &text)
{
    const QString rest = text.mid(14);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    const QString path = question < 0 ? rest : rest.left(question);
    const QStringList pieces = rest.split(QLatin1Char('?'), Qt::SkipEmptyParts);
    QStringList required;
    if (pieces.size() > 1) {
        const QLatin1String key("package_dependencies=");
        // Only the text between the first and the second '?' is searched; fields with another key
        // are ignored, and a repeated key adds to the list.
        for (const QString &field : pieces.at(1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            if (field.startsWith(key))
                required += field.mid(key.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    return linkAction(LinkAction::OpenExternalFile, QUrl::fromLocalFile(path).toString(), required);
}

LinkAction pageLink(const QString &text, const LinkAddress &address)
{
    if (address.scheme == QLatin1String("dynamic"))
        return linkAction(LinkAction::DynamicPage, address.url.host());
    const bool helpScheme = address.scheme == QLatin1String("help") || address.scheme == QLatin1String("search");
    if (!address.isLocalFile() && !helpScheme)
        return linkAction(LinkAction::RemotePage, text);
    return linkAction(LinkAction::HelpPage, text);
}

// Every form, as a trusted link gives it.
LinkAction readLink(const QString &text, const MacroTable *macros)
{
    const LinkAddress address(text);
    const QString &scheme = address.scheme;
    // Without a macro table the path passes through unchanged.
    const auto expanded = [macros](const QString &path) { return macros ? macros->expandMacros(path) : path; };
    if (scheme == QLatin1String("sw"))
        return packageLink(text, address);
    if (scheme == QLatin1String("action"))
        return linkAction(LinkAction::ActivateCommand, linkCommandName(text));
    if (scheme == QLatin1String("project")) {
        const QString path = text.mid(10);
        return linkAction(LinkAction::LoadProject, belowInstallation(macros ? macros->expandSystemMacros(path) : path));
    }
    if (scheme == QLatin1String("external-redirect")) {
        QString name = text.mid(20);
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        return linkAction(LinkAction::ShowRedirect, name);
    }
    if (scheme == QLatin1String("external-file"))
        return externalFileLink(text);
    // Must come before the page test below: a web address ending in ".htm" goes to the external
    // browser, not to pageLink().
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || address.hasSuffix("pdf"))
        return linkAction(LinkAction::ExternalBrowser, text);
    if (scheme == QLatin1String("dynamic") || scheme == QLatin1String("help") || scheme == QLatin1String("search")
        || address.hasSuffix("htm") || address.hasSuffix("html") || address.hasSuffix("txt"))
        return pageLink(text, address);
    if (address.isLocalFile() && address.hasSuffix("md"))
        return linkAction(LinkAction::MarkdownPage, address.url.toLocalFile());
    if (address.isSolution())
        return linkAction(LinkAction::LoadSolution, belowInstallation(expanded(address.path())));
    // An empty text has no scheme and no suffix, so it falls through the tests above to here.
    if (text.isEmpty())
        return linkAction(LinkAction::Nothing);
    return linkAction(LinkAction::OpenFileByType, expanded(address.path()));
}

} // namespace

// The kinds listed here are the ones an untrusted link is refused for. A kind added to the enum
// falls into the default branch and is let through, so one that runs something must be listed.
bool runsCommands(LinkAction::Kind kind)
{
    switch (kind) {
    case LinkAction::InstallPackage:
    case LinkAction::ManagePackages:
    case LinkAction::UpdateAllPackages:
    case LinkAction::UpdatePackage:
    case LinkAction::OpenFileByType:
    case LinkAction::ActivateCommand:
    case LinkAction::LoadProject:
    case LinkAction::LoadSolution:
    case LinkAction::OpenExternalFile:
        return true;
    default:
        return false;
    }
}

namespace {

// What a package page's links never do: run a command of the IDE, load a
// project link's solution or open an "sw:" file by its type. Its own links
// (the package commands, the package's files) act as trusted ones.
bool packagePageRefuses(const LinkAction &action, const QString &url)
{
    switch (action.kind) {
    case LinkAction::ActivateCommand:
    case LinkAction::LoadProject:
        return true;
    case LinkAction::OpenFileByType:
        // The kind alone does not tell an "sw:" file from a plain file link, so the scheme is read
        // again from the link's text.
        return LinkAddress(url).scheme == QLatin1String("sw");
    default:
        return false;
    }
}

} // namespace

LinkAction classifyLink(const QString &url, LinkOrigin origin, const MacroTable *macros)
{
    LinkAction read = readLink(url, macros);
    if (origin == LinkOrigin::Trusted)
        return read;
    if (origin == LinkOrigin::PackagePage) {
        // Only the flag changes; kind and target still say what the link asked for.
        read.refused = packagePageRefuses(read, url);
        return read;
    }
    // A file of any other kind still opens, as text or bytes to look at;
    // a "sw:" file is a command of the package pages and stays refused.
    if (read.kind == LinkAction::OpenFileByType && LinkAddress(url).scheme != QLatin1String("sw"))
        read.kind = LinkAction::OpenInEditor;
    // Tested after the kind may have become OpenInEditor, which is not among the command kinds: a
    // plain file link is let through, while an "sw:" file kept its kind and is refused.
    read.refused = runsCommands(read.kind);
    return read;
}

QString linkProtocol(const QString &url)
{
    // Tested before the URL is parsed, for the same reason as in LinkAddress, so both agree on
    // what is a file.
    if (!QDir::isRelativePath(url))
        return QStringLiteral("file");
    return QUrl(url).scheme();
}
