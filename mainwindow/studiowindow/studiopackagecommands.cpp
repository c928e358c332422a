/*
 * Carries out the package commands by creating a package manager dialog for each use, setting its
 * action, filter and selection, and running it through runDialog. When packages may have changed
 * it emits the window's installedPackagesChanged signal, which here makes the help contents refill
 * their package list. The package system is reached through the later-object registry and cast to
 * the interface a command needs, so commands do nothing or use defaults without it. The object
 * also owns the archive service shared with the solution code and keeps the package directory in
 * step with the active project.
 */
#include "mainwindow/studiowindow/studiopackagecommands.h"

#include "help/webpages.h"
#include "mainwindow/studiowindow/studiowebwindows.h"

#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "mainwindow/studiowindow/studiopackagesystem.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "packages/archive/packagearchiveservice.h"
#include "project/packagelookup.h"
#include "project/projectsystem.h"
#include "settings/macros/macrotable.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDialog>
#include <QMetaObject>

#include <memory>

namespace {

// Plain numbers handed to the dialog, so they must agree with its own numbering; the actions are
// not consecutive.
constexpr int installAction = 1, removeAction = 2, updateAction = 3, reinstallAction = 5;
constexpr int showNotInstalled = 0, showInstalled = 1, showUpdates = 2;

// Fetched anew for each use, since the registered object can change; callers cast it and must
// expect null.
QObject *packageSystemObject()
{
    return LaterObjects::instance().object(QStringLiteral("PackageSystem"));
}

PackageLookup::Answer lookUpPackage(const QString &name)
{
    const auto *packages = dynamic_cast<const PackageLookup *>(packageSystemObject());
    // Without a package system the caller gets a default-constructed answer instead of an error.
    return packages ? packages->findPackage(name) : PackageLookup::Answer();
}

// A package the list has an entry of for this product.
bool isListedPackage(const PackageLookup::Answer &answer)
{
    return answer.known && answer.applicable;
}

void packageBox(QWidget *parent, const QString &caption, const QString &heading, const QString &text)
{
    StudioMessageBox::message(StudioMessageBox::Information, parent, caption, heading, text, int(StudioDialog::Ok));
}

} // namespace

StudioPackageCommands::StudioPackageCommands(StudioWindow *window)
    : QObject(window), m_window(window), m_archives(std::make_unique<PackageArchiveService>())
{
    setObjectName(QStringLiteral("StudioPackageCommands"));
    // Only a raw pointer is shared; m_archives keeps ownership, which is why the destructor has to
    // withdraw it.
    setSolutionPackageArchives(m_archives.get());
    // The one package system, while the window names its directories.
    if (MacroTable *macros = window->macroTable())
        new StudioPackageSystem(window, *macros);
    // The help contents list the documentation of what is installed.
    connect(window, &StudioWindow::installedPackagesChanged, this, [] {
        // Looked up when the signal arrives, so help contents registered after this object are
        // still refreshed.
        if (auto *contents =
                dynamic_cast<HelpContentsLookup *>(LaterObjects::instance().object(QStringLiteral("HelpContentsWindow"))))
            contents->populatePackages();
    });
}

// The body runs before the members are destroyed, so the shared pointer is withdrawn while the
// service still exists.
StudioPackageCommands::~StudioPackageCommands()
{
    // Another window may have installed its own since.
    if (&solutionPackageArchives() == m_archives.get())
        setSolutionPackageArchives(nullptr);
}

StudioPackageCommands *studioPackageCommands(const StudioWindow *window)
{
    return window ? window->findChild<StudioPackageCommands *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Creates the dialog, lets setUp prepare it and runs it unless setUp returns false. The result
// says whether the user accepted; `ran` says whether the dialog was shown at all. Callers that use
// `ran` announce a change even after a cancelled dialog, while installMissingPackages relies on
// acceptance.
bool StudioPackageCommands::runDialog(const std::function<bool(PackageManagerDialogInterface &)> &setUp, bool *ran)
{
    // Cleared before the first possible return, so callers can read it whichever way the function
    // ends.
    if (ran)
        *ran = false;
    // Owned here and deleted on return; setUp must not keep the reference it is given.
    std::unique_ptr<QObject> made(LaterObjects::instance().create(QStringLiteral("PackageManagerDialog"), m_window));
    auto *dialog = dynamic_cast<PackageManagerDialogInterface *>(made.get());
    if (!dialog || !setUp(*dialog))
        return false;
    if (ran)
        *ran = true;
    return dialog->run() == QDialog::Accepted;
}

void StudioPackageCommands::managePackages()
{
    bool ran = false;
    runDialog([](PackageManagerDialogInterface &) { return true; }, &ran);
    if (ran)
        Q_EMIT m_window->installedPackagesChanged();
}

void StudioPackageCommands::installPackages()
{
    bool ran = false;
    runDialog(
        [](PackageManagerDialogInterface &dialog) {
            dialog.setAction(installAction);
            dialog.setDisplayOption(showNotInstalled);
            return true;
        },
        &ran);
    if (!ran)
        return;
    // The signal goes out before the dashboard is shown. Both happen whenever the dialog ran,
    // accepted or not.
    Q_EMIT m_window->installedPackagesChanged();
    showDashboard();
}

void StudioPackageCommands::installPackages(const QStringList &names)
{
    bool ran = false;
    runDialog(
        [&names](PackageManagerDialogInterface &dialog) {
            // Only the selection is set, and unlike the overload without names this one leaves the
            // dashboard alone.
            dialog.selectPackages(names);
            return true;
        },
        &ran);
    if (ran)
        Q_EMIT m_window->installedPackagesChanged();
}

// True means the caller can go on: nothing was missing, or the user accepted the dialog. False
// means it was cancelled or could not be made.
bool StudioPackageCommands::installMissingPackages(const QStringList &names)
{
    QStringList missing;
    for (const QString &name : names) {
        const PackageLookup::Answer answer = lookUpPackage(name);
        // Names the list does not know, or that do not apply to this product, are skipped since
        // the dialog could not offer them. For a, a, b with a listed but not installed and b
        // installed, the dialog gets a once; with unknown names alone no dialog opens and the
        // result is true.
        if (isListedPackage(answer) && !answer.installed && !missing.contains(name))
            missing.append(name);
    }
    if (missing.isEmpty())
        return true;
    const bool accepted = runDialog([&missing](PackageManagerDialogInterface &dialog) {
        dialog.selectPackageInfos(missing);
        return true;
    });
    if (accepted)
        Q_EMIT m_window->installedPackagesChanged();
    return accepted;
}

void StudioPackageCommands::manualInstallPackages()
{
    auto *packages = dynamic_cast<PackageCommandService *>(packageSystemObject());
    if (!packages)
        return;
    QStringList missingNames;
    for (const QString &name : packages->manualInstallPackages()) {
        const PackageLookup::Answer answer = lookUpPackage(name);
        // Stricter than installMissingPackages: a name the list does not know counts as missing
        // here, so the user is told about it.
        if (!isListedPackage(answer) || !answer.installed)
            missingNames.append(name);
    }
    const QList<PackageCommandService::Package> missingPackages = packages->missingDependencies();
    if (!missingNames.isEmpty() || !missingPackages.isEmpty()) {
        QString text = QStringLiteral("The packages you have just installed require the following additional\n"
                                      "packages to also be installed before they will function correctly:\n\n");
        for (const QString &name : std::as_const(missingNames))
            text += QStringLiteral("  \"") + name + QStringLiteral("\"\n");
        for (const PackageCommandService::Package &package : missingPackages) {
            text += QStringLiteral("  \"") + package.title + QStringLiteral("\"\n");
            // The message shows the title but the dialog works with names, so the name joins the
            // list only after the first loop has printed the others.
            missingNames.append(package.name);
        }
        text += QStringLiteral("\nDo you want to install the missing packages now?");
        // Button numbers, joined below with flags for the default and escape buttons. The answer
        // is compared with the plain 3, without the flag.
        constexpr int yes = 3, no = 4;
        const int answer = StudioMessageBox::message(StudioMessageBox::Warning, m_window, QString(),
                                                     QStringLiteral("Package dependency warning"), text,
                                                     yes | int(StudioDialog::DefaultButton),
                                                     no | int(StudioDialog::EscapeButton));
        if (answer == yes) {
            runDialog([&missingNames](PackageManagerDialogInterface &dialog) {
                dialog.markPackages(installAction, missingNames);
                return true;
            });
        }
    }
    // Sent whatever the user answered, and also when nothing was missing, because the manual
    // installation itself may have changed what is installed.
    Q_EMIT m_window->installedPackagesChanged();
}

void StudioPackageCommands::updatePackages()
{
    bool ran = false;
    runDialog(
        [this](PackageManagerDialogInterface &dialog) {
            dialog.setAction(updateAction);
            dialog.setDisplayOption(showUpdates);
            // Asked after the action and filter are set, because it must tell whether any updates
            // are left to show. Returning false keeps the dialog closed and, through `ran`,
            // suppresses the signal.
            if (!dialog.hasPackages()) {
                packageBox(m_window, QStringLiteral("Package Manager"), QStringLiteral("No package updates available"),
                           QStringLiteral("There are no package updates available at this time."));
                return false;
            }
            dialog.selectAllUpdates();
            return true;
        },
        &ran);
    if (ran)
        Q_EMIT m_window->installedPackagesChanged();
}

void StudioPackageCommands::updatePackages(const QStringList &names)
{
    bool ran = false;
    runDialog(
        [&names](PackageManagerDialogInterface &dialog) {
            dialog.setAction(updateAction);
            dialog.setDisplayOption(showUpdates);
            // The named updates are marked one by one, with no test for an empty list, so the
            // dialog opens even when names is empty.
            for (const QString &name : names)
                dialog.selectUpdate(name);
            return true;
        },
        &ran);
    if (ran)
        Q_EMIT m_window->installedPackagesChanged();
}

void StudioPackageCommands::removePackages()
{
    bool ran = false;
    runDialog(
        [this](PackageManagerDialogInterface &dialog) {
            dialog.setAction(removeAction);
            dialog.setDisplayOption(showInstalled);
            // Same order as for updates: filter to installed packages first, then ask whether any
            // remain. The message replaces the dialog.
            if (dialog.hasPackages())
                return true;
            // The text as users have always seen it.
            packageBox(m_window, QString(), QStringLiteral("No packages installed"),
                       QStringLiteral("You do not have an packages installed that can be removed."));
            return false;
        },
        &ran);
    if (ran)
        Q_EMIT m_window->installedPackagesChanged();
}

void StudioPackageCommands::reinstallPackages()
{
    bool ran = false;
    runDialog(
        [this](PackageManagerDialogInterface &dialog) {
            dialog.setAction(reinstallAction);
            dialog.setDisplayOption(showInstalled);
            // Reinstalling works on installed packages too, so it shares the removal filter and
            // differs in its action number.
            if (dialog.hasPackages())
                return true;
            packageBox(m_window, QStringLiteral("Package Manager"), QStringLiteral("No packages installed"),
                       QStringLiteral("No packages were installed."));
            return false;
        },
        &ran);
    if (ran)
        Q_EMIT m_window->installedPackagesChanged();
}

void StudioPackageCommands::viewPackages()
{
    StudioLinks *links = studioLinks(m_window);
    if (!links)
        return;
    // The package page follows no page in the back list.
    links->forgetCurrentPage();
    // The current page is forgotten before this navigation, and the browse actions are updated
    // after it so that they reflect the new page.
    links->focusURL(QStringLiteral("dynamic://packages"));
    links->updateBrowseActions();
}

void StudioPackageCommands::downloadPackages()
{
    if (StudioLinks *links = studioLinks(m_window))
        links->externalBrowserShowRedirect(QStringLiteral("packages"));
}

void StudioPackageCommands::showDashboard()
{
    // A registered dashboard takes precedence; only without one is this window's web part asked
    // for its own.
    QObject *registered = LaterObjects::instance().object(QStringLiteral("DashboardWindow"));
    if (!registered)
        if (StudioWebWindows *web = StudioWebWindows::of(m_window))
            registered = web->dashboard();
    // The page loads when the dashboard is first shown.
    if (auto *dashboard = qobject_cast<QWidget *>(registered)) {
        // Loading is ensured before the window is shown. The cast above has already ruled out null
        // and objects that are not widgets.
        webPages().ensureDashboardLoaded(dashboard);
        m_window->showWindow(dashboard);
    }
}

void StudioPackageCommands::invalidatePackageDependencies()
{
    if (StudioBuildCommands *builds = m_window->builds())
        builds->invalidatePackageDependencies();
}

// Works out the package directory for the active project and build configuration, and lets
// dependents catch up only if the package system accepts it.
void StudioPackageCommands::updatePackageDirectory()
{
    ProjectSystem *system = m_window->projectSystem();
    QString directory;
    if (ProjectWindowInterface *projects = m_window->projectWindow(); projects && system) {
        ProjectElement *project = projects->activeProject();
        const PropertyClass *definition = system->findPropertyClass(QStringLiteral("package_directory"));
        if (project && definition)
            directory = system->resolvedPropertyValue(project, definition, m_window->buildConfiguration());
    }
    // Covers a missing project, project system or property as well as a property that resolves to
    // nothing.
    if (directory.isEmpty())
        directory = m_defaultPackageDirectory;
    auto *packages = dynamic_cast<PackageCommandService *>(packageSystemObject());
    if (!packages || !packages->setPackageDirectory(directory, 0))
        return;
    // Dependencies are invalidated before the check is requested, so the check does not start from
    // those of the previous directory. The library groups follow last and need a project system.
    invalidatePackageDependencies();
    callOfferedSlot(m_window, "checkPackageDependencies");
    if (system)
        system->invalidatePackageLibraryGroups();
}

// The build's question about missing packages ends here: the window's
// package commands install them (a child of the window offers the slot).
void StudioWindow::installPackages(const QStringList &names)
{
    // The signature picks the overload that takes names, not the one without arguments, and must
    // match the slot's spelling exactly. The direct connection runs the command before this
    // returns, so the build's caller waits until the dialog is closed.
    if (QObject *commands = objectOffering(this, "installPackages(QStringList)"))
        QMetaObject::invokeMethod(commands, "installPackages", Qt::DirectConnection, Q_ARG(QStringList, names));
}
