#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PackageArchiveService;
class PackageManagerDialogInterface;
class StudioWindow;

// The main window's package commands: the package manager dialog opened in
// the mode of each command (install, update, remove, reinstall, manage),
// the link targets of the package pages, the check that packages a page
// needs are installed, installing package files by hand, the package pages
// and downloads, and the package directory of the active project. Every
// command that may have changed the installed packages emits the window's
// installedPackagesChanged().
//
// The dialog is made by the factory registered as "PackageManagerDialog"
// for each command (without one the command does nothing); the package
// system is the object registered as "PackageSystem", the dashboard the one
// registered as "DashboardWindow". While they exist, the packaged solutions
// of the Project window ("Package Solution", opening a ".kwr") go through
// the package library's archives. A child of the window, reached through
// studioPackageCommands(window).
class StudioPackageCommands : public QObject
{
    Q_OBJECT
public:
    explicit StudioPackageCommands(StudioWindow *window);
    ~StudioPackageCommands() override;

    QString defaultPackageDirectory() const { return m_defaultPackageDirectory; }
    void setDefaultPackageDirectory(const QString &directory) { m_defaultPackageDirectory = directory; }

public Q_SLOTS:
    void managePackages();
    void manualInstallPackages();
    void installPackages();
    void installPackages(const QStringList &names);
    // True when nothing was missing or the user installed what was.
    bool installMissingPackages(const QStringList &names);
    void updatePackages();
    void updatePackages(const QStringList &names);
    void removePackages();
    void reinstallPackages();
    void viewPackages();
    void downloadPackages();
    void showDashboard();
    void invalidatePackageDependencies();
    void updatePackageDirectory();

private:
    // Runs a package manager dialog that `setUp` prepared; `setUp` answers
    // false to leave it unshown. Whether it ran and was accepted; false
    // without a dialog factory.
    bool runDialog(const std::function<bool(PackageManagerDialogInterface &)> &setUp, bool *ran = nullptr);

    StudioWindow *m_window;
    QString m_defaultPackageDirectory;
    std::unique_ptr<PackageArchiveService> m_archives;
};

// The window's package commands; null before the window made them.
StudioPackageCommands *studioPackageCommands(const StudioWindow *window);
