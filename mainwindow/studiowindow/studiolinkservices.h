#pragma once

// What the main window's links, locating and package commands ask of
// windows and services that later libraries make. Each is found among the
// objects of later libraries (laterobjects.h) under the name given, as an
// object that also derives from the interface; dialogs are made by their
// factory for each use and deleted afterwards. Without one the step is
// skipped.

#include "support/bookmark.h"

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

// "HelpContentsWindow": the entries of the help contents.
struct HelpContentsEntry
{
    QString text;
    QString url;
    // How far below the top of the contents (in `topics`).
    int depth = 0;
};

class HelpContentsLookup
{
public:
    virtual ~HelpContentsLookup() = default;
    // The entry whose URL matches `url`, then its ancestors up to the top;
    // empty when no entry matches.
    virtual QList<HelpContentsEntry> itemForUrl(const QString &url) const = 0;
    // Lists the installed packages' documentation again.
    virtual void populatePackages() = 0;
    // Every entry of the contents, depth first.
    virtual QList<HelpContentsEntry> topics() const { return {}; }
};

// "PackageSystem" (beside PackageLookup and PackageInstallService): what
// the package commands ask of it.
class PackageCommandService
{
public:
    struct Package
    {
        QString name;
        QString title;
    };

    virtual ~PackageCommandService() = default;
    // Asks for package files and installs them; the names of the packages
    // the installed ones require.
    virtual QStringList manualInstallPackages() = 0;
    // The packages installed ones depend on that are not installed, each once.
    virtual QList<Package> missingDependencies() const = 0;
    // Switches the package directory; true when it changed. Flag 1: the
    // user moved it (offered to copy the old one there). An empty one
    // stands for the directory of the setting.
    virtual bool setPackageDirectory(const QString &directory, int flags) = 0;
    // The body and title of a "dynamic://packages" page.
    virtual void packagesPage(const QString &url, QString &body, QString &title) = 0;
};

// "PackageManagerDialog": the package manager, made with the main window as
// parent for each command. Action codes: 1 install, 2 remove, 3 update, 5
// reinstall; display options: 0 not installed, 1 installed, 2 updates, 10 all.
class PackageManagerDialogInterface
{
public:
    virtual ~PackageManagerDialogInterface() = default;
    virtual void setAction(int action) = 0;
    virtual void setDisplayOption(int option) = 0;
    // Whether its list shows any package.
    virtual bool hasPackages() const = 0;
    virtual void selectPackages(const QStringList &names) = 0;
    // Marks the packages of these list entries (found and not installed).
    virtual void selectPackageInfos(const QStringList &names) = 0;
    // Marks one package for its newest version.
    virtual void selectUpdate(const QString &name) = 0;
    virtual void selectAllUpdates() = 0;
    // Marks the packages for the action, then refreshes the list.
    virtual void markPackages(int action, const QStringList &names) = 0;
    // Runs modally: QDialog's result code.
    virtual int run() = 0;
};

// "OutputWindow": the views of the Output window.
class OutputViews
{
public:
    virtual ~OutputViews() = default;
    virtual void addView(QObject *view, const QString &title) = 0;
    virtual void raiseView(const QString &title) = 0;
};

// "WaypointList": the list that shows the waypoint history and knows the
// waypoint the user stands on.
class WaypointListInterface
{
public:
    virtual ~WaypointListInterface() = default;
    virtual Bookmark currentWaypoint() const = 0;
    virtual void setCurrentWaypoint(const Bookmark &waypoint) = 0;
};
