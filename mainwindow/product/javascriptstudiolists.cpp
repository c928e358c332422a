// The studio object's lists: recent solutions and files, news, the release
// update, packages and network interfaces (the records are built in
// javascriptstudiorecords.cpp).

#include "mainwindow/product/javascriptstudioobject.h"

#include "mainwindow/product/javascriptstudiorecords.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "packages/manager/studioupdateicon.h"
#include "packages/model/packagerecord.h"
#include "packages/model/packagesystem.h"
#include "support/installation.h"

using studiorecords::HistoryKind;

namespace {

// The downloadable package list: the package system's table by name.
QList<PackageSystemPackageInfo *> packageList()
{
    PackageSystem *system = PackageSystem::instance();
    return system ? system->table().byName() : QList<PackageSystemPackageInfo *>();
}

// The main window's release badge, which holds the newest release it read.
const ReleaseUpdateIcon *releaseUpdateIcon()
{
    return mainWindow ? mainWindow->findChild<ReleaseUpdateIcon *>() : nullptr;
}

} // namespace

QVariantList JavaScriptStudioObject::getRecentSolutions(int maximumItems)
{
    return studiorecords::historyRecords(projectHistory, HistoryKind::RecentSolutions, maximumItems);
}

QVariantList JavaScriptStudioObject::getRecentFiles(int maximumItems)
{
    return studiorecords::historyRecords(fileHistory, HistoryKind::RecentFiles, maximumItems);
}

QVariantList JavaScriptStudioObject::getNewsFeed(int maximumItems)
{
    return studiorecords::historyRecords(rssHistory, HistoryKind::News, maximumItems);
}

QString JavaScriptStudioObject::getReleaseUpdateURL()
{
    const ReleaseUpdateIcon *icon = releaseUpdateIcon();
    return icon ? icon->updateUrl() : QString();
}

// Major, minor and revision, each only when it is set.
QString JavaScriptStudioObject::getReleaseUpdateVersion()
{
    const ReleaseUpdateIcon *icon = releaseUpdateIcon();
    if (!icon || icon->updateUrl().isEmpty())
        return QString();
    return versionToString(icon->updateVersion(), true, false, false);
}

uint JavaScriptStudioObject::getNumberOfPackagesInstalled()
{
    uint count = 0;
    for (const PackageSystemPackageInfo *package : packageList())
        count += package && package->installed ? 1 : 0;
    return count;
}

QVariantList JavaScriptStudioObject::getPackageUpdates(int maximumItems)
{
    return studiorecords::packageUpdateRecords(packageList(), maximumItems);
}

QVariantList JavaScriptStudioObject::getPackageFiles(int maximumItems, const QString &groupFilter,
                                                     const QString &urlFilter, const QString &titleFilter)
{
    return studiorecords::packageFileRecords(packageList(), maximumItems, groupFilter, urlFilter, titleFilter);
}

QVariantMap JavaScriptStudioObject::getPackageDetails(const QString &name)
{
    PackageSystem *system = PackageSystem::instance();
    return studiorecords::packageDetails(system ? system->packageByName(name) : nullptr);
}

void JavaScriptStudioObject::installPackages(const QStringList &packageNames)
{
    if (StudioPackageCommands *commands = mainWindow ? studioPackageCommands(mainWindow) : nullptr)
        commands->installPackages(packageNames);
}

void JavaScriptStudioObject::updatePackages(const QStringList &packageNames)
{
    if (StudioPackageCommands *commands = mainWindow ? studioPackageCommands(mainWindow) : nullptr)
        commands->updatePackages(packageNames);
}

QVariantList JavaScriptStudioObject::getMACAddresses(bool globallyUnique)
{
    QList<EthernetInterface> interfaces;
    ethernetInterfaces(interfaces, false);
    return studiorecords::macAddressRecords(interfaces, globallyUnique);
}
