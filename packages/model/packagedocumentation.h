#pragma once

// The documentation of an installed package, walked from the children of
// its description's "package" element into page rows: groups of links
// (group name to HTML table rows, sorted by name), extra pages (title and
// HTML), device names and trademark lines. The rows are shown in pages the
// IDE generates and trusts, but their texts come from a downloaded package:
// every text and attribute put into a row is escaped, a "link" whose scheme
// is not http, https, mailto or ftp adds nothing, and "file"/"files"
// targets outside the allowed directories (the package's installation
// directory, the packages directory, the installation) add nothing.

#include "settings/macros/version.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class MacroTable;
class QDomElement;
class QDomNode;

// What the walk reads of a package and where it reports.
struct PackageDocumentationSource {
    QString name;
    // Empty when the package has none: "$(PackagesDir)" then stands in.
    QString installationDirectory;
    // Names relative to the installation directory, in stored order.
    QStringList installedFiles;
    // Directories a documented file may lie in (whole components, links
    // resolved); the installation directory counts too.
    QStringList allowedDirectories;
    // Expands "$(...)" in file names; none leaves them as written.
    const MacroTable *macros = nullptr;
    // The running product's version, for "lumora_versions" ranges.
    Version runningVersion;
    // Appended to by the walk.
    QStringList trademarks;
    // Each documented file and page: link, title and group.
    std::function<void(const QString &link, const QString &title, const QString &group)> announce;
    // The "documentation" element's first child into extra pages; the
    // package model's section reader (none: no pages).
    std::function<void(const QDomElement &firstChild, QList<QPair<QString, QString>> &pages,
                       const PackageDocumentationSource &source)>
        documentationSections;
};

using PackageDocumentationGroups = QMap<QString, QString>;
using PackageDocumentationPages = QList<QPair<QString, QString>>;

// Walks the node and its following siblings.
void collectPackageDocumentation(const QDomNode &node, PackageDocumentationGroups &groups, const QString &currentGroup,
                                 PackageDocumentationPages &pages, QStringList &deviceNames,
                                 PackageDocumentationSource &info);
// The rows of a "targets" element's children; device names lower-cased.
void supportedTargetsRows(const QDomNode &node, QString &html, QStringList &deviceNames);
// The element names of a device tree: a device (with its "name" and an
// alternative name attribute) and a group (with its "name").
struct TargetVocabulary {
    const char *device;
    const char *alternative;
    const char *group;
};
// The rows of a device tree from `first` and its siblings: the devices of a
// level as one comma-separated paragraph row closed by ".", each group a
// heading row, names escaped; device and alternative names lower-cased into
// `deviceNames`. The tree is walked at most 64 levels deep.
void targetRows(const QDomNode &first, QString &html, QStringList &deviceNames, const TargetVocabulary &vocabulary);
// One link row of the pages' template, target and text escaped.
QString packageDocumentationRow(const QString &target, const QString &text);

// "dynamic://packages/docs/<name>/<page>", each part percent-encoded.
QString packageDocumentationLink(const QString &name, const QString &page);
// The element's content as XML text (its children serialised without
// indentation), reduced to an allow-list of inline and table markup: scripts,
// styles, frames, forms and their content go, other unknown elements leave
// their content, attributes outside the list go, and a link keeps its target
// only for http, https, mailto, ftp, a fragment or a documentation page
// ("dynamic://packages/docs/..."). With `files`, a link to a local file and
// an image ("img" with its "src") are kept when the file lies in one of its
// allowed directories; without, they go. Text stays as it is.
QString packageMarkup(const QDomElement &element, const PackageDocumentationSource *files = nullptr);
// Expands the macros of every "a" element's "href" that holds a "$", in the
// node, its following siblings and their children (at most 64 levels).
void expandLinkMacros(QDomNode node, const MacroTable &macros);
// For each "section" element from `firstChild` on with a "name", the page of
// that name: a table headed by the (escaped) name around the section's
// markup, its links' macros expanded with the source's macros and local
// files kept as `packageMarkup` keeps them for the source.
void readDocumentationSections(const QDomElement &firstChild, PackageDocumentationPages &pages,
                               const PackageDocumentationSource &source);
