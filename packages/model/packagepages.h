#pragma once

// The "dynamic://packages" pages the IDE generates from its package table:
// the installed packages, all packages, a package's documentation, status,
// release notes and sub-pages, and the offer to install a package. The
// pages count as the IDE's own, but their texts come from downloaded lists:
// names, titles, versions and authors are escaped, names in links
// percent-encoded (and decoded again when a page is asked for), and the
// markup of descriptions, release notes and documentation sections passes
// through one allow-list.

#include <QString>

class MacroTable;
class PackageTable;
class QUrl;
struct PackageSystemPackageInfo;

// "Update Available" as a "sw://update-package/<name>" link, else
// "Installed" or "Not Installed".
QString packageStatusHtml(const PackageSystemPackageInfo &record);
// The page of the URL appended to `html`, its title (plain text, the
// package's own: the frame escapes it) into `title`; an
// unknown package leaves both as they are.
void packagesPage(const PackageTable &table, const MacroTable &macros, const QUrl &url, QString &html,
                  QString &title);
// Markup of a package reduced to the pages' allow-list: p, br, a (file,
// http, https and dynamic links), ul, ol, li, b, i, em, strong, code, pre,
// table, tr, th, td, h1-h6 and img (file sources); other elements leave
// their text, scripts, styles and frames their content too, and other
// attributes go. Markup that does not parse is shown as text.
QString sanitizePackageHtml(const QString &html);
