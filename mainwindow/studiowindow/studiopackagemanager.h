#pragma once

// The package manager and the update badges as the main window reaches
// them among its later objects: "PackageManagerDialog" (one dialog per
// package command, answering PackageManagerDialogInterface), and the two
// status-bar badges "ReleaseUpdateIcon" and "PackageUpdateIcon" that the
// setting reactions and location lists refresh. registerStudioPackageManager
// registers the factories before the window builds its status bar; each
// object finds its window through its parent.

#include "mainwindow/studiowindow/studiolinkservices.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "mainwindow/studiowindow/studiosettingservices.h"
#include "packages/manager/packagemanagerdialog.h"
#include "packages/manager/packagemanagerqueuedownloads.h"
#include "packages/manager/packagemanagerhost.h"
#include "packages/manager/studioupdateicon.h"

#include <QPointer>

#include <memory>

class StudioWindow;

void registerStudioPackageManager();

// What the package manager's widgets ask of the window.
class StudioPackageManagerHost : public PackageManagerHost
{
public:
    explicit StudioPackageManagerHost(StudioWindow *window) : m_window(window) {}

    void updatePackages() override;
    void showMessage(const QString &text) override;
    void openLink(const QString &url, bool trusted) override;

private:
    QPointer<StudioWindow> m_window;
};

class StudioPackageManagerDialog : public PackageManagerDialog, public PackageManagerDialogInterface
{
    Q_OBJECT

public:
    StudioPackageManagerDialog(StudioWindow *window, PackageSystem &system);

    void setAction(int action) override;
    void setDisplayOption(int option) override;
    bool hasPackages() const override;
    void selectPackages(const QStringList &names) override;
    void selectPackageInfos(const QStringList &names) override;
    void selectUpdate(const QString &name) override;
    void selectAllUpdates() override;
    void markPackages(int action, const QStringList &names) override;
    int run() override;

private:
    std::unique_ptr<PackageManagerQueueDownloads> m_downloads;
};

class StudioReleaseUpdateBadge : public ReleaseUpdateIcon, public StudioReleaseUpdateIcon
{
    Q_OBJECT

public:
    StudioReleaseUpdateBadge(StudioWindow *window, QWidget *parent);

    void refresh() override { ReleaseUpdateIcon::refresh(); }

private:
    std::unique_ptr<StudioPackageManagerHost> m_host;
    std::unique_ptr<PackageManagerQueueDownloads> m_downloads;
};

class StudioPackageUpdateBadge : public PackageUpdateIcon, public StudioPackageUpdateIcon
{
    Q_OBJECT

public:
    StudioPackageUpdateBadge(StudioWindow *window, QWidget *parent);

    void refresh() override { PackageUpdateIcon::refresh(); }

private:
    std::unique_ptr<StudioPackageManagerHost> m_host;
};
