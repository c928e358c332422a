/*
 * Turns the documentation parts of a package description into HTML. collectPackageDocumentation()
 * walks the element tree and adds link rows to named groups, whole pages to a page list and
 * lower-case device names to a list, while the source object supplies macros, directories and
 * callbacks. File and link targets are checked against the allowed directories and URL schemes
 * before they get a row. readDocumentationSections() makes pages from "section" elements: it
 * expands macros in a copy's links first and then has packageMarkup() prune the copy, so the
 * pruning judges the final targets.
 */
#include "packages/model/packagedocumentation.h"

#include "settings/macros/macrotable.h"
#include "support/diagnosticlog.h"
#include "support/htmldocument.h"
#include "support/texthelpers.h"
#include "support/wildcard.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QSet>
#include <QTextStream>
#include <QFileInfo>
#include <QUrl>

#include <vector>

namespace {

// Nested elements deeper than this are not walked: a description is a few
// levels deep, a hostile one could be thousands.
constexpr int maxDepth = 64;

// Shared by fileGroup() and the "history" branch of walk(), so that release notes land in the same
// group as HTML files without a group of their own.
const QString packageDocumentation = QStringLiteral("Package Documentation");

QString attribute(const QDomElement &element, const char *name)
{
    return element.attribute(QString::fromLatin1(name));
}

QString expanded(const PackageDocumentationSource &info, const QString &text)
{
    return info.macros ? info.macros->expandMacros(text) : text;
}

// The path with ".." folded and links resolved as far as it exists.
QString resolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // Climbs to the nearest existing ancestor, since canonicalFilePath() gives an empty string for
    // a path that does not exist, and collects the missing tail in rest. If /opt/docs is a link to
    // /srv/docs and /opt/docs/new/a.htm does not exist, the climb stops at /opt/docs with rest
    // "new/a.htm", and the result is /srv/docs/new/a.htm.
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        const QFileInfo info(existing);
        const QString parent = info.absolutePath();
        // A path that does not get shorter ends the climb.
        if (parent.size() >= existing.size())
            break;
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString base = canonical.isEmpty() ? existing : canonical;
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest);
}

// Tells whether a path lies in one of the allowed directories or in the installation directory, or
// is one of them. A relative path is taken from the installation directory or, without one, from
// the process's current directory. When neither list nor installation directory names a directory,
// nothing is allowed.
bool isAllowedFile(const PackageDocumentationSource &info, const QString &path)
{
    // Qt reads names beginning with ':' from its resources, not from disk.
    if (path.startsWith(QLatin1Char(':')))
        return false;
    QString absolute = path;
    if (QDir::isRelativePath(absolute) && !info.installationDirectory.isEmpty())
        absolute = info.installationDirectory + QLatin1Char('/') + absolute;
    // Both sides of the comparison go through resolvedPath(), so ".." and links are worked out
    // before the prefixes are compared.
    const QString resolved = resolvedPath(absolute);
    QStringList allowed = info.allowedDirectories;
    if (!info.installationDirectory.isEmpty())
        allowed.append(info.installationDirectory);
    for (const QString &directory : std::as_const(allowed)) {
        if (directory.isEmpty())
            continue;
        const QString root = resolvedPath(directory);
        // The slash closes the directory name: with root /pkg/a the file /pkg/a/x.htm matches, but
        // /pkg/ab/x.htm does not. A root that already ends in a slash, such as "/", gets no second
        // one.
        if (resolved == root || resolved.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')))
            return true;
    }
    return false;
}

// A relative address has an empty scheme and is refused.
bool isAllowedUrl(const QString &url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")
           || scheme == QLatin1String("ftp");
}

void logLeftOut(const char *what, const QString &target)
{
    if (logMask & LogWarnings)
        logMessage("warning", LogNewline, "package documentation: %s %s left out", what, qPrintable(target));
}

void announce(PackageDocumentationSource &info, const QString &link, const QString &title, const QString &group)
{
    if (info.announce)
        info.announce(link, title, group);
}

// The element's own group wins over the running one, and the suffix decides only when both are
// empty. Without either, "a/demo.KWP" goes to "Solution Files", "a/guide.html" to "Package
// Documentation" and "a/readme" to "ZZ". With no dot in the path, lastIndexOf gives -1 and the
// whole path stands as the suffix.
QString fileGroup(const QString &group, const QString &current, const QString &path)
{
    if (!group.isEmpty())
        return group;
    if (!current.isEmpty())
        return current;
    const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
    if (suffix.compare(QLatin1String("kwp"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("qxProject"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Solution Files");
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return packageDocumentation;
    return QStringLiteral("ZZ");
}

QString prefixOf(const QDomElement &element)
{
    // Presence of the attribute is enough; its value is not read.
    return element.hasAttribute(QStringLiteral("external-viewer")) ? QStringLiteral("external-file:")
                                                                    : QStringLiteral("file://");
}

void addFile(const QDomElement &element, PackageDocumentationGroups &groups, const QString &current,
             PackageDocumentationSource &info)
{
    const QString versions = attribute(element, "lumora_versions");
    if (!versions.isEmpty() && !VersionRange::fromText(versions).contains(info.runningVersion))
        return;
    QString path = attribute(element, "file_name");
    // Backslashes are turned before macros are expanded, so those inside a macro's value stay as
    // they are.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path = expanded(info, path);
    const QString text = attribute(element, "title");
    const QString group = fileGroup(attribute(element, "group"), current, path);
    // Internal files get neither a row nor an announcement, whether the group is their own or the
    // running one.
    if (group == QLatin1String("(Internal)"))
        return;
    // Checked on the expanded path, because that is what the link will open, and before the prefix
    // and the query are added, because those are not part of the file name.
    if (!isAllowedFile(info, path)) {
        logLeftOut("file", path);
        return;
    }
    QString target = prefixOf(element) + path;
    const QString dependencies = attribute(element, "dependencies");
    if (!dependencies.isEmpty())
        target += QStringLiteral("?package_dependencies=") + dependencies;
    groups[group] += packageDocumentationRow(target, text);
    announce(info, target, text, group);
}

void addLink(const QDomElement &element, PackageDocumentationGroups &groups, const QString &current)
{
    const QString url = attribute(element, "url");
    QString group = attribute(element, "group");
    // The element's own group comes first, then the running group, then "Links". Unlike files,
    // links are not announced.
    if (group.isEmpty())
        group = current.isEmpty() ? QStringLiteral("Links") : current;
    if (!isAllowedUrl(url)) {
        logLeftOut("link", url);
        return;
    }
    groups[group] += packageDocumentationRow(url, attribute(element, "title"));
}

// Adds a row for each installed file that matches the wildcard. The group is taken from this
// element alone; the running group of the walk is not passed in, and a missing attribute gives the
// group with the empty name.
void addFiles(const QDomElement &element, PackageDocumentationGroups &groups, PackageDocumentationSource &info)
{
    QString pattern = attribute(element, "wildcard");
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");
    const QRegularExpression expression = wildcardExpression(pattern);
    // A pattern that makes no expression (a reversed range) matches nothing.
    if (!expression.isValid())
        return;
    const QString group = attribute(element, "group");
    const QString prefix = prefixOf(element);
    const QString base = expanded(info, info.installationDirectory.isEmpty() ? QStringLiteral("$(PackagesDir)")
                                                                             : info.installationDirectory);
    // std::as_const keeps the loop from detaching, and so copying, the shared list.
    for (const QString &name : std::as_const(info.installedFiles)) {
        if (!expression.match(name).hasMatch())
            continue;
        const QString full = base + QLatin1Char('/') + name;
        if (!isAllowedFile(info, full)) {
            logLeftOut("file", full);
            continue;
        }
        QString text = QFileInfo(name).fileName();
        if (full.endsWith(QLatin1String(".htm")) || full.endsWith(QLatin1String(".html"))) {
            QDomDocument page;
            // An HTML page is listed under its own title; if it does not load or has no title, the
            // file name stays.
            if (loadHtmlDocument(page, full)) {
                const QString title = htmlPageTitle(page);
                if (!title.isEmpty())
                    text = title;
            }
        }
        // A row needs an existing file that is not a package description, but the announcement
        // below goes out for every allowed match. It carries the plain path without the prefix.
        if (!full.endsWith(QLatin1String("_package.xml")) && QFileInfo::exists(full))
            groups[group] += packageDocumentationRow(prefix + full, text);
        announce(info, full, text, group);
    }
}

void addTargets(const QDomElement &element, PackageDocumentationPages &pages, QStringList &deviceNames)
{
    QString html = QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td "
                                  "colspan=\"2\"><h3>Supported Targets</h3></td></tr>");
    supportedTargetsRows(element.firstChild(), html, deviceNames);
    html += QStringLiteral("</table>");
    pages.append({QStringLiteral("Supported Targets"), html});
}

// Handles a node and its following siblings, then descends into their children. Nodes that are not
// elements have an empty tag name and match no branch. Branches ending in "continue" keep the walk
// out of content they have dealt with themselves or leave to a callback.
void walk(const QDomNode &first, PackageDocumentationGroups &groups, QString current, PackageDocumentationPages &pages,
          QStringList &deviceNames, PackageDocumentationSource &info, int depth)
{
    if (depth > maxDepth)
        return;
    for (QDomNode node = first; !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        const QString tag = element.tagName();
        if (tag == QLatin1String("file")) {
            addFile(element, groups, current, info);
        } else if (tag == QLatin1String("link")) {
            addLink(element, groups, current);
        } else if (tag == QLatin1String("files")) {
            addFiles(element, groups, info);
        } else if (tag == QLatin1String("group")) {
            // Sets the group for this element's children and also for the siblings that follow it,
            // until another "group" element on this level replaces it.
            current = attribute(element, "title");
        } else if (tag == QLatin1String("documentation")) {
            // The callback receives the first child element and makes the pages; without a
            // callback the content is skipped.
            if (info.documentationSections)
                info.documentationSections(element.firstChildElement(), pages, info);
            continue;
        } else if (tag == QLatin1String("history")) {
            const QString link = packageDocumentationLink(info.name, QStringLiteral("history"));
            groups[packageDocumentation] += packageDocumentationRow(link, QStringLiteral("Release Notes"));
            announce(info, link, QStringLiteral("Release Notes"), packageDocumentation);
            continue;
        } else if (tag == QLatin1String("targets")) {
            addTargets(element, pages, deviceNames);
            continue;
        } else if (tag == QLatin1String("trademark")) {
            // Takes the text of the first child node; an empty element adds an empty string to the
            // list.
            info.trademarks.append(element.firstChild().nodeValue());
        }
        // A copy of the group: one set inside does not change it outside.
        walk(node.firstChild(), groups, current, pages, deviceNames, info, depth + 1);
    }
}

// Writes the devices of one sibling level as a comma-separated row and recurses into children for
// further levels. The vocabulary supplies the tag and attribute names, so the same code serves
// differently named target lists.
void targetRowsAt(const QDomNode &first, QString &html, QStringList &deviceNames,
                  const TargetVocabulary &vocabulary, int depth)
{
    if (depth > maxDepth)
        return;
    // Local to each call, so each level opens and closes its own row. Devices "A" and "B" give
    // "<tr><td><p>A", then ", B", then ".</p></td></tr>"; a level without devices writes no
    // closing text.
    bool firstOnLine = true;
    for (QDomNode node = first; !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull())
            continue;
        if (element.tagName() == QLatin1String(vocabulary.device)) {
            const QString name = attribute(element, "name");
            const QString alternative = attribute(element, vocabulary.alternative);
            // Both names go into the list in lower case, so lookups in it must use lower case too.
            // Repeated names are not filtered out, and the alternative name does not appear in the
            // HTML.
            if (!name.isEmpty())
                deviceNames.append(name.toLower());
            if (!alternative.isEmpty())
                deviceNames.append(alternative.toLower());
            html += (firstOnLine ? QStringLiteral("<tr><td><p>") : QStringLiteral(", ")) + htmlEscape(name);
            firstOnLine = false;
        } else if (element.tagName() == QLatin1String(vocabulary.group)) {
            html += QStringLiteral("<tr bgcolor=\"#dedede\"><td><h4>") + htmlEscape(attribute(element, "name"))
                    + QStringLiteral("</h4></td></tr>");
        }
        targetRowsAt(element.firstChild(), html, deviceNames, vocabulary, depth + 1);
    }
    if (!firstOnLine)
        html += QStringLiteral(".</p></td></tr>");
}

} // namespace

QString packageDocumentationRow(const QString &target, const QString &text)
{
    // Both strings go in through one arg() call, which fills the template in a single pass. With
    // chained calls, a percent sign followed by digits in the target, as in an encoded link, could
    // be taken for a place marker.
    return QStringLiteral("<tr><td><p><a href=\"%1\">%2</a></p></td></tr>").arg(htmlEscape(target), htmlEscape(text));
}

void collectPackageDocumentation(const QDomNode &node, PackageDocumentationGroups &groups, const QString &currentGroup,
                                 PackageDocumentationPages &pages, QStringList &deviceNames,
                                 PackageDocumentationSource &info)
{
    // The walk covers the given node and its following siblings, not just its children, so callers
    // pass the first child of the element to be read.
    walk(node, groups, currentGroup, pages, deviceNames, info, 0);
}

void supportedTargetsRows(const QDomNode &node, QString &html, QStringList &deviceNames)
{
    // Here devices are "cpu" elements, their second name is in "alt_name", and headings come from
    // "category" elements.
    targetRows(node, html, deviceNames, {"cpu", "alt_name", "category"});
}

void targetRows(const QDomNode &first, QString &html, QStringList &deviceNames, const TargetVocabulary &vocabulary)
{
    targetRowsAt(first, html, deviceNames, vocabulary, 0);
}

QString packageDocumentationLink(const QString &name, const QString &page)
{
    return QStringLiteral("dynamic://packages/docs/") + QString::fromLatin1(QUrl::toPercentEncoding(name))
           + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(page));
}

namespace {

// A tag found neither here nor in isDroppedElement() is unwrapped by pruneChildren(): the tag goes
// and its content stays.
bool isAllowedElement(const QString &tag)
{
    static const QSet<QString> allowed = {
        "a",  "abbr", "b",  "big", "blockquote", "br", "caption", "center", "cite", "code", "dd", "div",
        "dl", "dt",   "em", "font", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "i", "li", "ol", "p", "pre",
        "s",  "small", "span", "strike", "strong", "sub", "sup", "table", "tbody", "td", "tfoot", "th",
        "thead", "tr", "tt", "u", "ul"};
    return allowed.contains(tag.toLower());
}

// Elements whose content is no text to show, or that act.
bool isDroppedElement(const QString &tag)
{
    // "img" is listed here, yet pruneChildren() asks isKeptImage() as well and keeps an image
    // whose source is an allowed local file.
    static const QSet<QString> dropped = {"script", "style", "iframe", "frame", "frameset", "object", "embed",
                                          "applet", "form", "input", "button", "select", "textarea", "link",
                                          "meta", "base", "head", "title", "noscript", "svg", "math", "img"};
    return dropped.contains(tag.toLower());
}

// A page of the package documentation, which only shows text.
bool isDocumentationPage(const QString &url)
{
    return url.startsWith(QLatin1String("dynamic://packages/docs/"));
}

// The local file a link or image source names ("file:" URL or an absolute
// path, as the macros expand); empty for anything else.
QString localFileOf(const QString &target)
{
    const QUrl url(target);
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return url.toLocalFile();
    return QDir::isAbsolutePath(target) ? target : QString();
}

bool isAllowedLocalFile(const PackageDocumentationSource *files, const QString &target)
{
    // Without a source object there are no directories to check against, so no local file is
    // allowed. An empty path means that the target names no local file.
    const QString path = files ? localFileOf(target) : QString();
    return !path.isEmpty() && isAllowedFile(*files, path);
}

bool isAllowedAttribute(const QString &name)
{
    static const QSet<QString> allowed = {"align", "valign", "width", "height", "colspan", "rowspan", "bgcolor",
                                          "color", "size", "face", "border", "cellpadding", "cellspacing", "title",
                                          "name", "start", "type", "nowrap"};
    return allowed.contains(name.toLower());
}

// Removes attributes that are not on the list, which includes styles and event handlers. The
// element is passed by value, but the handle shares its node, so the change reaches the tree.
void pruneAttributes(QDomElement element, const PackageDocumentationSource *files)
{
    const QDomNamedNodeMap attributes = element.attributes();
    // Names are gathered first and removed afterwards, because the attribute map is live and
    // removing during the loop would shift the indexes and skip entries.
    QStringList removed;
    const bool anchor = element.tagName().compare(QLatin1String("a"), Qt::CaseInsensitive) == 0;
    const bool image = element.tagName().compare(QLatin1String("img"), Qt::CaseInsensitive) == 0;
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        const bool link = anchor && name.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0;
        const bool source = image && name.compare(QLatin1String("src"), Qt::CaseInsensitive) == 0;
        const QString value = attributes.item(i).nodeValue();
        bool kept = isAllowedAttribute(name);
        // "href" on an anchor is judged by its value: an allowed scheme, a "#" jump within the
        // page, a documentation page or an allowed local file. On other elements it is not on the
        // list and goes.
        if (link)
            kept = isAllowedUrl(value) || value.startsWith(QLatin1Char('#')) || isDocumentationPage(value)
                   || isAllowedLocalFile(files, value);
        else if (source)
            kept = isAllowedLocalFile(files, value);
        if (!kept)
            removed.append(name);
    }
    for (const QString &name : std::as_const(removed))
        element.removeAttribute(name);
}

// An image is kept only with a source it may show.
bool isKeptImage(const QDomElement &element, const PackageDocumentationSource *files)
{
    return element.tagName().compare(QLatin1String("img"), Qt::CaseInsensitive) == 0
           && isAllowedLocalFile(files, element.attribute(QStringLiteral("src")));
}

// Prunes the children of `parent` in place; deeper than maxDepth goes.
void pruneChildren(QDomNode parent, int depth, const PackageDocumentationSource *files)
{
    QDomNode node = parent.firstChild();
    while (!node.isNull()) {
        // Taken before the node may be removed, since a removed node no longer has siblings to go
        // on from.
        QDomNode next = node.nextSibling();
        if (node.isElement()) {
            QDomElement element = node.toElement();
            // Tested before the unwrapping branch: dropped tags are not on the allowed list
            // either, and unwrapping a "script" would leave its code behind as visible text.
            if (depth > maxDepth || (isDroppedElement(element.tagName()) && !isKeptImage(element, files))) {
                parent.removeChild(node);
            } else if (!isAllowedElement(element.tagName()) && !isKeptImage(element, files)) {
                // The children are pruned while still inside the element. Once moved in front of
                // it they lie before "next", so this loop does not visit them again. "<x>one
                // <b>two</b></x>" becomes "one <b>two</b>".
                pruneChildren(element, depth + 1, files);
                // insertBefore() moves a child out of its old parent, so each round shortens the
                // list and the loop ends when it is empty.
                while (!element.firstChild().isNull())
                    parent.insertBefore(element.firstChild(), node);
                parent.removeChild(node);
            } else {
                pruneAttributes(element, files);
                pruneChildren(element, depth + 1, files);
            }
        } else if (!node.isText() && !node.isCDATASection() && !node.isEntityReference()) {
            parent.removeChild(node); // comments, processing instructions
        }
        node = next;
    }
}

} // namespace

void expandLinkMacros(QDomNode node, const MacroTable &macros)
{
    // Iterative over depth-first positions: the depth is bounded as the
    // pruning's is.
    std::vector<std::pair<QDomNode, int>> pending{{node, 0}};
    // Each entry is the first node of a sibling run with its depth, and the inner loop goes
    // through the whole run. The given node's own following siblings are therefore included.
    while (!pending.empty()) {
        // Copied rather than bound by reference, because pop_back() destroys the entry.
        auto [current, depth] = pending.back();
        pending.pop_back();
        for (; !current.isNull(); current = current.nextSibling()) {
            if (!current.isElement())
                continue;
            QDomElement element = current.toElement();
            if (depth < maxDepth && !element.firstChild().isNull())
                pending.push_back({element.firstChild(), depth + 1});
            const QString href = element.attribute(QStringLiteral("href"));
            // Only lower-case "a" elements with a "$" in the address are expanded, and the
            // attribute is written only if the text changes.
            if (element.tagName() == QLatin1String("a") && href.contains(QLatin1Char('$'))) {
                const QString expanded = macros.expandMacros(href);
                if (expanded != href)
                    element.setAttribute(QStringLiteral("href"), expanded);
            }
        }
    }
}

QString packageMarkup(const QDomElement &element, const PackageDocumentationSource *files)
{
    // Works on a deep copy, so the caller's element keeps its full content.
    QDomNode copy = element.cloneNode(true);
    pruneChildren(copy, 0, files);
    QString text;
    QTextStream stream(&text);
    // Saves the children only, so the element's own tag is not part of the result. An indent of -1
    // adds no white space, which would otherwise show up between inline elements.
    for (QDomNode node = copy.firstChild(); !node.isNull(); node = node.nextSibling())
        node.save(stream, -1);
    stream.flush();
    return text;
}

// Makes one page for each named "section" among the siblings; other elements and sections without
// a name are passed over.
void readDocumentationSections(const QDomElement &firstChild, PackageDocumentationPages &pages,
                               const PackageDocumentationSource &source)
{
    for (QDomElement section = firstChild; !section.isNull(); section = section.nextSiblingElement()) {
        const QString name = section.attribute(QStringLiteral("name"));
        if (section.tagName() != QLatin1String("section") || name.isEmpty())
            continue;
        // expandLinkMacros() edits in place, so it gets a copy and the description keeps its
        // macros unexpanded.
        QDomElement copy = section.cloneNode(true).toElement();
        if (source.macros)
            expandLinkMacros(copy.firstChild(), *source.macros);
        // The name is plain text and is escaped for the heading, while the body is already markup
        // and goes in as packageMarkup() returns it.
        pages.append({name, QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td><h3>")
                                + htmlEscape(name) + QStringLiteral("</h3></td></tr><tr><td>")
                                + packageMarkup(copy, &source) + QStringLiteral("</td></tr></table>")});
    }
}
