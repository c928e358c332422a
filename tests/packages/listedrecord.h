#pragma once

// One package record made in code for the package list's tests and
// pictures: title, company, kind, installed version (none when empty) and
// the versions offered, each with a download address.

#include "packages/model/packagetable.h"

#include <QStringList>
#include <QUrl>

#include <memory>

inline PackageSystemPackageInfo *addListedRecord(PackageTable &table, const QString &name, const QString &title,
                                                 const QString &company, int kind, const QString &installed,
                                                 const QStringList &offered)
{
    auto record = std::make_unique<PackageSystemPackageInfo>();
    record->name = name;
    record->title = title;
    record->companyName = company;
    record->kind = kind;
    if (!installed.isEmpty())
        record->setInstalledVersion(Version::fromText(installed), {}, {}, {}, {}, {});
    for (const QString &version : offered)
        record->addAvailableVersion(Version::fromText(version), {}, {}, {}, {}, {}, {},
                                    QUrl(QStringLiteral("https://packages.example.org/repo/") + name
                                         + QLatin1Char('-') + version + QStringLiteral(".kwq")),
                                    {}, {});
    return table.insert(std::move(record));
}
