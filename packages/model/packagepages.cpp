#include "packages/model/packagepages.h"

#include "packages/model/packagedocumentation.h"
#include "packages/model/packagerecord.h"
#include "packages/model/packagetable.h"
#include "settings/macros/macrotable.h"
#include "support/compressedfile.h"
#include "support/digests.h"
#include "support/domreader.h"
#include "support/texthelpers.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

const QString tableStart = QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\">");
const QString tableEnd = QStringLiteral("</table>");

QString encoded(const QString &name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString linkCellStart(const PackageSystemPackageInfo &record)
{
    return QStringLiteral("<tr><td><p><a href=\"dynamic://packages/docs/") + encoded(record.name)
           + QStringLiteral("\">") + htmlEscape(record.title);
}

QString versionText(const PackageVersionEntry *entry)
{
    return entry ? htmlEscape(versionToString(entry->version, true, false, false)) : QString();
}

bool isInstalled(const PackageSystemPackageInfo *record)
{
    return record->installed != nullptr;
}

void overviewPage(const PackageTable &table, QString &html)
{
    if (PackageTable::anyInstalled(table.byTitle())) {
        html += QStringLiteral("<p>The following support packages have been installed.  Click on the links to get "
                               "more information on each package and its contents:</p>\n")
                + tableStart
                + QStringLiteral("<td><h3>Package</h3></td><td><h3>Version</h3></td><td><h3>Status</h3></td></tr>");
        for (const PackageSystemPackageInfo *record : table.byTitle()) {
            if (isInstalled(record))
                html += linkCellStart(*record) + QStringLiteral("</a></p></td><td><p>")
                        + versionText(record->installed.get()) + QStringLiteral("</p></td><td><p>")
                        + packageStatusHtml(*record) + QStringLiteral("</p></td></tr>\n");
        }
        html += tableEnd;
    } else {
        html += QStringLiteral("<p><br/>No packages are currently installed.</p>");
    }
    html += QStringLiteral("<h5>To install, update and remove packages:</h5><ul><li>Choose <a "
                           "href=\"sw://manage-packages\">Tools > Package Manager</a>.</li></ul>"
                           "<p align=\"right\"><a href=\"dynamic://packages/all\">Show All Packages</a>&nbsp;</p>");
}

void allPackagesPage(const PackageTable &table, QString &html)
{
    html += tableStart
            + QStringLiteral("<td><h3>Package</h3></td><td><h3>Installed Version</h3></td><td><h3>Latest "
                             "Version</h3></td><td><h3>Status</h3></td></tr>");
    for (const PackageSystemPackageInfo *record : table.byTitle())
        html += linkCellStart(*record) + QStringLiteral("</a></p></td><td><p>") + versionText(record->installed.get())
                + QStringLiteral("</p></td><td><p>") + versionText(record->selected)
                + QStringLiteral("</p></td><td><p>") + packageStatusHtml(*record) + QStringLiteral("</p></td></tr>\n");
    html += tableEnd;
}

void documentationPage(const PackageTable &table, PackageSystemPackageInfo *record, QString &html, QString &title)
{
    title = record->titleWithVersion(true);
    if (isInstalled(record)) {
        PackageSet needed;
        table.dependencies(record, 0, true, needed);
        QString items;
        for (const PackageSystemPackageInfo *package : std::as_const(needed))
            if (!isInstalled(package))
                items += QStringLiteral("<li>") + htmlEscape(package->title) + QStringLiteral("</li>");
        if (!items.isEmpty())
            html += QStringLiteral("<p><font color=\"#ff0000\"><b>Warning:</b></font> The following required "
                                   "packages have not been installed:<ul>")
                    + items + QStringLiteral("</ul></p>");
    }
    html += QStringLiteral("<p>") + sanitizePackageHtml(record->description) + QStringLiteral("</p>");
    for (auto it = record->documentation.cbegin(); it != record->documentation.cend(); ++it) {
        const QString heading = it.key() == QLatin1String("ZZ") ? QStringLiteral("Other Files") : htmlEscape(it.key());
        html += tableStart + QStringLiteral("<td><h3>") + heading + QStringLiteral("</h3></td></tr>") + it.value()
                + tableEnd;
    }
    html += QStringLiteral("<p align=\"right\"><a href=\"dynamic://packages/status/") + encoded(record->name)
            + QStringLiteral("\">Show Package Status</a>&nbsp;</p>");
}

void subPage(PackageSystemPackageInfo *record, const QString &page, QString &html, QString &title)
{
    if (page == QLatin1String("history")) {
        title = record->title + QStringLiteral(" - Release Notes");
        html += record->releaseNotes;
    } else {
        title = record->title + QStringLiteral(" - ") + page;
        html += record->page(page);
    }
}

// The installed-files table; whether a file was removed or modified.
bool installedFilesTable(const PackageSystemPackageInfo &record, const QString &base, QString &html)
{
    bool modified = false;
    html += tableStart + QStringLiteral("<td colspan=\"3\"><h3>Installed Files</h3></td></tr>");
    for (auto it = record.installedFiles.cbegin(); it != record.installedFiles.cend(); ++it) {
        if (it.key().endsWith(QLatin1String("_package.xml")))
            continue;
        const QString path = base + QLatin1Char('/') + it.key();
        QString status;
        QString crcText;
        if (!QFileInfo::exists(path)) {
            status = QStringLiteral("<font color=\"#ff0000\">Removed</font>");
            modified = true;
        } else {
            // As it stands, read in pieces; 0 when it cannot be read (only
            // a regular file is).
            uint32_t crc = 0;
            fileCrc32(path, &crc);
            status = crc == it.value() ? QStringLiteral("OK") : QStringLiteral("<font color=\"#ff0000\">Modified</font>");
            modified = modified || crc != it.value();
            crcText = QStringLiteral("0x") + QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
        }
        html += QStringLiteral("<tr><td><p><a href=\"") + htmlEscape(path)
                + QStringLiteral("\">") + htmlEscape(it.key()) + QStringLiteral("</a></p></td><td>") + status
                + QStringLiteral("</td><td>") + crcText + QStringLiteral("</td></tr>\n");
    }
    html += tableEnd;
    return modified;
}

QString informationRow(const QString &label, const QString &value, const QString &after = QString())
{
    return QStringLiteral("<tr><td><p><b>") + label + QStringLiteral("</b></p></td><td>") + value + after
           + QStringLiteral("</td></tr>\n");
}

void packageRows(const PackageSet &set, const QString &heading, const PackageSystemPackageInfo &record,
                 bool required, QString &html)
{
    if (set.isEmpty())
        return;
    html += tableStart + QStringLiteral("<td colspan=\"2\"><h3>") + heading + QStringLiteral("</h3></td></tr>");
    for (const PackageSystemPackageInfo *package : set) {
        QString state = isInstalled(package) ? QStringLiteral("Installed") : QStringLiteral("Not Installed");
        if (required && !isInstalled(package) && isInstalled(&record))
            state = QStringLiteral("<font color=\"#ff0000\">Not Installed</font>");
        html += linkCellStart(*package) + QStringLiteral("</a></p></td><td>") + state + QStringLiteral("</td></tr>\n");
    }
    html += tableEnd;
}

void replacementRows(const QList<PackageSystemPackageInfo *> &list, const QString &heading, QString &html)
{
    if (list.isEmpty())
        return;
    html += tableStart + QStringLiteral("<td><h3>") + heading + QStringLiteral("</h3></td></tr>");
    for (const PackageSystemPackageInfo *package : list) {
        const PackageVersionEntry *entry = package->installed ? package->installed.get() : package->selected;
        if (!entry && !package->versions.empty())
            entry = package->versions.front().get();
        html += linkCellStart(*package) + QStringLiteral(" ") + versionText(entry)
                + QStringLiteral("</a></p></td></tr>\n");
    }
    html += tableEnd;
}

void statusPage(const PackageTable &table, const MacroTable &macros, PackageSystemPackageInfo *record,
                QString &html, QString &title)
{
    title = record->title + QStringLiteral(" - Status");
    const QString base = macros.expandMacros(record->installationDirectory.isEmpty() ? QStringLiteral("$(PackagesDir)")
                                                                                    : record->installationDirectory);
    QString files;
    const bool modified = isInstalled(record) && installedFilesTable(*record, base, files);
    html += tableStart + QStringLiteral("<td colspan=\"2\"><h3>Package Information</h3></td></tr>");
    if (isInstalled(record))
        html += informationRow(QStringLiteral("Installed Version"), versionText(record->installed.get()),
                               modified ? QStringLiteral(" <font color=\"#ff0000\">(modified)</font>") : QString());
    if (record->selected)
        html += informationRow(QStringLiteral("Latest Version"), versionText(record->selected));
    if (!record->author.isEmpty())
        html += informationRow(QStringLiteral("Author"), htmlEscape(record->author));
    html += informationRow(QStringLiteral("Installation Directory"),
                           record->installationDirectory.isEmpty() ? QStringLiteral("$(PackagesDir)")
                                                                   : htmlEscape(record->installationDirectory));
    html += tableEnd + files;
    PackageSet required;
    table.dependencies(record, 1, true, required);
    packageRows(required, QStringLiteral("Required Packages"), *record, true, html);
    PackageSet associated;
    table.dependents(record, 1, false, associated);
    packageRows(associated, QStringLiteral("Associated Packages"), *record, false, html);
    replacementRows(record->replacedBy, QStringLiteral("Replaced By Packages"), html);
    replacementRows(record->replaces, QStringLiteral("Replaces Packages"), html);
}

void preinstallPage(const PackageSystemPackageInfo &record, QString &html, QString &title)
{
    title = record.title;
    html += QStringLiteral("<p>This package needs to be installed</p><p>Click <a href=\"sw://install-package/")
            + encoded(record.name) + QStringLiteral("\">Install ") + htmlEscape(record.title)
            + QStringLiteral("</a> to download and install this package.</p>");
}

} // namespace

QString packageStatusHtml(const PackageSystemPackageInfo &record)
{
    if (record.isUpdateAvailable())
        return QStringLiteral("<a href=\"sw://update-package/") + encoded(record.name)
               + QStringLiteral("\">Update Available</a>");
    return isInstalled(&record) ? QStringLiteral("Installed") : QStringLiteral("Not Installed");
}

void packagesPage(const PackageTable &table, const MacroTable &macros, const QUrl &url, QString &html,
                  QString &title)
{
    // Split before decoding, so that an encoded "/" stays in its name.
    QStringList parts;
    for (const QString &part : url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(QUrl::fromPercentEncoding(part.toLatin1()));
    const QString kind = parts.value(0);
    if (kind == QLatin1String("all")) {
        title = QStringLiteral("All Packages");
        allPackagesPage(table, html);
        return;
    }
    if (kind != QLatin1String("docs") && kind != QLatin1String("status") && kind != QLatin1String("preinstall")) {
        title = QStringLiteral("Installed Packages");
        overviewPage(table, html);
        return;
    }
    PackageSystemPackageInfo *record = parts.size() > 1 ? table.find(parts.at(1)) : nullptr;
    if (!record)
        return;
    if (kind == QLatin1String("docs")) {
        if (parts.size() > 2)
            subPage(record, parts.at(2), html, title);
        else
            documentationPage(table, record, html, title);
    } else if (kind == QLatin1String("status")) {
        if (parts.size() == 2)
            statusPage(table, macros, record, html, title);
    } else {
        preinstallPage(*record, html, title);
    }
}

QString sanitizePackageHtml(const QString &html)
{
    QDomDocument document;
    if (!setBoundedXmlContent(document, QStringLiteral("<r>") + html + QStringLiteral("</r>")))
        return htmlEscape(html);
    return packageMarkup(document.documentElement());
}
