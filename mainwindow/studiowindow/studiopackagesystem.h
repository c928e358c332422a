#pragma once

// The main window's one package system, offered to the window's package
// services under "PackageSystem": the packages it knows (the solution
// check's look-up, the missing dependencies, the support report), the list
// refresh and the packages directory ("Environment/Package/Destination
// Directory", and the slot setDestinationDirectory that the options dialog
// invokes by name). Its announcements reach the window's location lists.
// It installs package files (opened, handed over or chosen by the manual
// installation), answers the "dynamic://packages" pages and the studio
// search's package matches. Its package sources are those of the setting
// "Environment/Package/Package Sources", taken up again on each refresh.
//
// Made by the package commands while the window has a macro table; it
// registers itself unless another object already stands for
// "PackageSystem". The questions go to the window's dialogs unless another
// PackageUi is given (none: they are not asked, and only the cached lists
// move).
//
// An installed description the system refuses (damaged, hostile, too
// deeply nested) is named in the Output window's build log once, and again
// after each clear of that log (a solution load clears it), as long as the
// system still refuses it.

#include "framework/documents/spotlightinterface.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "mainwindow/studiowindow/studioreportpackages.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "mainwindow/studiowindow/studiosettingservices.h"
#include "project/packagelookup.h"

#include <QObject>

#include <memory>

class MacroTable;
class PackageSystem;
class PackageUi;
class PackageDownloader;
class StudioPackageDialogs;
class StudioWindow;

class StudioPackageSystem : public QObject,
                            public PackageLookup,
                            public PackageCommandService,
                            public StudioPackageList,
                            public SupportReportPackageSource,
                            public PackageInstallService,
                            public SpotlightInterface
{
    Q_OBJECT
public:
    StudioPackageSystem(StudioWindow *window, MacroTable &macros);
    ~StudioPackageSystem() override;

    PackageSystem &system() { return *m_system; }
    // The system with the sources and the packages directory of the
    // settings taken up (the settings and the user's directories may come
    // after the window): what the package manager and the badges work on.
    PackageSystem &readySystem();
    void setUi(PackageUi *ui);

    Answer findPackage(const QString &name) const override;
    QStringList manualInstallPackages() override;
    QList<Package> missingDependencies() const override;
    bool setPackageDirectory(const QString &directory, int flags) override;
    void packagesPage(const QString &url, QString &body, QString &title) override;
    void refreshPackageList() override;
    QList<SupportReportPackage> supportReportPackages() const override;
    void installPackageFile(const QString &path, const QString &baseName, bool interactive) override;
    void spotlightFind(const QString &text, HistoryManager *results) override;

public Q_SLOTS:
    void setDestinationDirectory(const QString &directory);

private:
    // The packages directory of the setting, once the settings and the
    // user's directories exist.
    void ensureDestination();
    // The setting's directory (unexpanded) where it names a real folder;
    // empty while the user's directories are missing.
    QString settingDestination() const;
    // Makes the setting's package sources the system's; whether they
    // changed since the last time.
    bool applySources();
    // A refused installed description into the build log, unless shown
    // there since its last clear.
    void reportRefusal(const QString &text);
    void reportRefusalsAfterClear();

    StudioWindow *m_window;
    std::unique_ptr<StudioPackageDialogs> m_dialogs;
    // The package lists' downloads through the process-wide download
    // queue; made before the system, so it outlives it.
    std::unique_ptr<PackageDownloader> m_downloader;
    // Owned; no parent, so that it goes with this adapter.
    std::unique_ptr<PackageSystem> m_system;
    // The setting's entries the system's sources were made from.
    QStringList m_sources;
    // Refusals the build log shows since its last clear.
    QStringList m_shownRefusals;
};

// The window's package system; null before the package commands made it.
StudioPackageSystem *studioPackageSystem(const StudioWindow *window);
