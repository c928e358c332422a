#pragma once

// The package list's fixture model: a package list and the kept
// descriptions of the installed packages (tests/packages/data/marking), read
// by the package system's own readers, with the versions chosen as the list
// chooses them before it shows its rows.

#include "packages/model/installedpackages.h"
#include "packages/model/packagelist.h"
#include "packages/model/packagetable.h"

#include <QDomDocument>
#include <QFile>
#include <QUrl>

namespace markingfixture {

inline QString fixtureDirectory()
{
    return QStringLiteral(TESSARY_SOURCE_DIR "/tests/packages/data/marking");
}

inline void loadFixture(PackageTable &table)
{
    QFile installed(fixtureDirectory() + QStringLiteral("/installed.xml"));
    if (!installed.open(QIODevice::ReadOnly))
        qFatal("cannot read the marking fixture");
    QDomDocument document;
    document.setContent(installed.readAll());
    addInstalledPackage(table, document, false, false);
    const QDomDocument list = readPackageListFile(fixtureDirectory() + QStringLiteral("/package.lst"));
    addPackageList(table, QUrl(QStringLiteral("https://packages.example.org/repo")), list.documentElement(), false,
                   false);
    table.chooseVersions(true);
}

} // namespace markingfixture
