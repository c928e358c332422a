#pragma once

// The texts of the package information pane: one package's information,
// the totals of the list and of a selection, and the warning shown when no
// package list could be had. Every text that comes from a package list is
// escaped except the description, which may hold markup: it keeps only the
// markup the package pages allow (sanitizePackageHtml).

#include "packages/model/packagetable.h"

#include <QList>
#include <QString>
#include <QUrl>

class PackageManagerPackagesHtml
{
public:
    explicit PackageManagerPackagesHtml(const PackageTable &table) : m_table(table) {}

    // One package's table, its supported targets and release notes; or,
    // for none or several, the totals.
    QString selectionHtml(const PackageSet &selected) const;
    QString packageHtml(const PackageSystemPackageInfo &package) const;
    QString totalsHtml(const PackageSet &selected) const;

    // The warning for an empty list: why nothing is visible, with the
    // download locations of the remote sources.
    static QString emptyListWarning(bool checkPackages, const QList<QUrl> &sources);
    static QString locations(const QList<QUrl> &sources);

private:
    static QString row(const QString &label, const QString &value);
    static QString versionText(const PackageVersionEntry *entry);
    QString requiredPackages(PackageSystemPackageInfo *package) const;
    static QString relatedPackages(const QList<PackageSystemPackageInfo *> &packages);
    static QString releaseNotes(const PackageSystemPackageInfo &package);
    static int installedCount(const PackageSet &set);

    const PackageTable &m_table;
};
