/*
 * Builds the pane's HTML by joining table fragments. A selection enters through selectionHtml,
 * which gives the details of a single package or else the totals. Package texts are escaped or
 * sanitized where they are read, before they reach the row helper. The warning for an empty list
 * is static and needs no package table. An object holds just a reference to the table, so it must
 * not outlive it; the widget makes a temporary one for each selection.
 */
#include "packages/manager/packagemanagerpackageswidgethtml.h"

#include "packages/model/packagepages.h"
#include "support/productidentity.h"
#include "support/texthelpers.h"

#include <algorithm>

namespace {

// Leaves the table open: the callers append their rows and close it themselves.
const char tableHead[] = "<table width=\"100%\"><thead><tr><td colspan=\"2\"><h3>Package Information</h3></td></tr>"
                         "</thead>";
const char warningHead[] = "<table width=\"100%\"><thead><tr><td><h3>Warning</h3></td></tr></thead>";

} // namespace

// Puts both texts into the markup unchanged, so the caller must pass a value that is already HTML.
// A raw title with a "<" in it would break the table.
QString PackageManagerPackagesHtml::row(const QString &label, const QString &value)
{
    return QStringLiteral("<tr><td><p><b>") + label + QStringLiteral("</b></p></td><td>") + value
        + QStringLiteral("</td></tr>\n");
}

// A null entry gives an empty text, so callers need not check for a missing version.
QString PackageManagerPackagesHtml::versionText(const PackageVersionEntry *entry)
{
    return entry ? htmlEscape(versionToString(entry->version, true, false, false)) : QString();
}

QString PackageManagerPackagesHtml::selectionHtml(const PackageSet &selected) const
{
    if (selected.size() == 1)
        return packageHtml(*selected.first());
    return totalsHtml(selected);
}

QString PackageManagerPackagesHtml::packageHtml(const PackageSystemPackageInfo &package) const
{
    QString html = QLatin1String(tableHead);
    html += row(QStringLiteral("Description"), sanitizePackageHtml(package.description));
    if (package.installed)
        html += row(QStringLiteral("Installed Version"), versionText(package.installed.get()));
    // The front entry is shown as the latest, which relies on the versions being ordered newest
    // first.
    const PackageVersionEntry *latest = package.versions.empty() ? nullptr : package.versions.front().get();
    if (latest)
        html += row(QStringLiteral("Latest Version"), versionText(latest));
    // Compares pointers, not version numbers. With versions 3.0 and 2.0, a selection of the 2.0
    // entry adds this row, while selecting the 3.0 entry adds none because the row above already
    // shows it.
    if (package.selected && package.selected != latest)
        html += row(QStringLiteral("Selected Version"), versionText(package.selected));
    html += row(QStringLiteral("Author"), htmlEscape(package.author));
    // The cast is there because dependencies() takes a non-const package.
    const QString required = requiredPackages(const_cast<PackageSystemPackageInfo *>(&package));
    if (!required.isEmpty())
        html += row(QStringLiteral("Required Additional Packages"), required);
    if (!package.replacedBy.isEmpty())
        html += row(QStringLiteral("Replaced By"), relatedPackages(package.replacedBy));
    if (!package.replaces.isEmpty())
        html += row(QStringLiteral("Replaces"), relatedPackages(package.replaces));
    // The targets page and the release notes follow as blocks of their own, so the table has to
    // end here.
    html += QStringLiteral("</table>");
    html += package.page(QStringLiteral("Supported Targets"));
    html += releaseNotes(package);
    return html;
}

QString PackageManagerPackagesHtml::requiredPackages(PackageSystemPackageInfo *package) const
{
    PackageSet needed;
    // Uses the same arguments as PackageManagerPlainList::markInstall, so the pane lists the
    // packages that marking this one for installation would consider.
    m_table.dependencies(package, 1, true, needed);
    QStringList titles;
    for (const PackageSystemPackageInfo *record : std::as_const(needed))
        titles.append(htmlEscape(record->title));
    return titles.join(QStringLiteral("<br/>"));
}

QString PackageManagerPackagesHtml::relatedPackages(const QList<PackageSystemPackageInfo *> &packages)
{
    QStringList texts;
    for (const PackageSystemPackageInfo *record : packages) {
        // The installed version wins, and otherwise the entry that the plain list shows in its
        // version column is used. With neither, the title stands without a version.
        const PackageVersionEntry *entry = record->installed ? record->installed.get() : record->versionEntry(1);
        texts.append(htmlEscape(record->title) + QLatin1Char(' ') + versionText(entry));
    }
    return texts.join(QStringLiteral("<br/>"));
}

QString PackageManagerPackagesHtml::releaseNotes(const PackageSystemPackageInfo &package)
{
    QString notes;
    for (const auto &version : package.versions) {
        // Versions without notes get no heading. If none has notes, the text stays empty and the
        // whole section is left out below.
        if (version->notes.isEmpty())
            continue;
        const QString date = version->date.isValid()
            ? QStringLiteral("<i>(") + version->date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(")</i>")
            : QString();
        notes += QStringLiteral("<tr bgcolor=\"#dedede\"><td><h4>") + versionText(version.get())
            + QStringLiteral("</h4></td><td align=\"right\">") + date + QStringLiteral("</td></tr>");
        // Each note gets a row with an empty first cell, which sets it in from the version heading
        // above.
        for (const QString &line : version->notes)
            notes += QStringLiteral("<tr><td></td><td>") + htmlEscape(line) + QStringLiteral("</td></tr>");
    }
    if (notes.isEmpty())
        return QString();
    return QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td colspan=\"2\">"
                          "<h3>Release Notes</h3></td></tr>")
        + notes + QStringLiteral("</table>");
}

QString PackageManagerPackagesHtml::totalsHtml(const PackageSet &selected) const
{
    const PackageSet &all = m_table.byName();
    QString html = QLatin1String(tableHead);
    html += row(QStringLiteral("Total Packages"), QString::number(all.size()));
    html += row(QStringLiteral("Total Packages Installed"), QString::number(installedCount(all)));
    html += row(QStringLiteral("Total Packages With Updates Available"),
                QString::number(PackageTable::updateCount(all)));
    // A single package normally goes to packageHtml, and an empty selection would only add zeros.
    // With 120 packages in the list, selecting three gives six rows, while selecting none gives
    // the first three.
    if (selected.size() >= 2) {
        html += row(QStringLiteral("Total Selected Packages"), QString::number(selected.size()));
        html += row(QStringLiteral("Total Selected Packages Installed"), QString::number(installedCount(selected)));
        html += row(QStringLiteral("Total Selected Packages With Updates Available"),
                    QString::number(PackageTable::updateCount(selected)));
    }
    html += QStringLiteral("</table>");
    return html;
}

int PackageManagerPackagesHtml::installedCount(const PackageSet &set)
{
    // A package counts as installed when it has an installed entry, whatever action is marked for
    // it.
    return int(std::count_if(set.begin(), set.end(),
                             [](const PackageSystemPackageInfo *record) { return bool(record->installed); }));
}

QString PackageManagerPackagesHtml::locations(const QList<QUrl> &sources)
{
    QString text;
    int n = 0;
    for (const QUrl &url : sources) {
        // A local folder is no place from which another computer could download. If all sources
        // are local the result is empty, and emptyListWarning then omits the paragraph on manual
        // installation.
        if (url.isLocalFile())
            continue;
        ++n;
        if (!text.isEmpty())
            text += n == int(sources.size()) ? QStringLiteral(" or ") : QStringLiteral(", ");
        // The page name is appended to the source's URL as it stands, and the URL is escaped
        // because it goes into markup.
        text += QStringLiteral("<b>") + htmlEscape(url.toString()) + QStringLiteral("/index.htm</b>");
    }
    return text;
}

QString PackageManagerPackagesHtml::emptyListWarning(bool checkPackages, const QList<QUrl> &sources)
{
    QString html = QLatin1String(warningHead) + QStringLiteral("<tr><td>");
    // The setting picks the explanation: if checking is on, the text points to the connection and
    // proxy settings, and if it is off, to the setting itself and the refresh button.
    if (checkPackages) {
        html += QStringLiteral("<p>") + QLatin1String(ideFamilyName())
            + QStringLiteral(" has been unable to download a list of available packages.</p>"
                             "<p>If you use a proxy server for HTTP communication, please make sure that the "
                             "<b>Environment > Internet Options > HTTP Proxy Host</b> and <b>Environment > "
                             "Internet Options > HTTP Proxy Port</b> environment settings are correctly "
                             "configured.");
        const QString where = locations(sources);
        if (!where.isEmpty())
            html += QStringLiteral("<p>If this computer has no Internet access then you can still install the "
                                   "packages by downloading them from ")
                + where
                + QStringLiteral(" on a machine that does have Internet access, copying them over to this machine "
                                 "and manually installing them using <b>Tools > Packages > Manually Install "
                                 "Packages...</b>.</p>");
    } else {
        html += QStringLiteral("<p>No packages are visible because the <b>Internet Options > Automatically Check "
                               "For Packages</b> environment option is set to <b>No</b></p><p>Click the refresh "
                               "button to download the latest list of packages or set the <b>Internet Option > "
                               "Automatically Check For Packages</b> environment option to <b>Yes</b> in order to "
                               "automatically update the package list.</p>");
    }
    return html + QStringLiteral("</td></tr>");
}
