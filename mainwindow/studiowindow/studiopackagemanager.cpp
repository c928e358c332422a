/*
 * Joins the package manager's widgets to the main window. Three factories, registered by name,
 * walk up from the parent they are given to find the window and build the dialog or a badge for
 * it. The dialog turns the command interface's calls into marks and filters of its base class. The
 * badges own a host, through which their base class reaches the window's commands, status bar and
 * links.
 */
#include "mainwindow/studiowindow/studiopackagemanager.h"

#include "help/linkorigin.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiopackagesystem.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "packages/manager/packagemanagerdialogrun.h"
#include "packages/manager/packagemanagerpackageswidget.h"
#include "packages/manager/packagemanagergroupedlist.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/startupconfiguration.h"
#include "widgets/controls/studiostatusbar.h"

namespace {

// The installation's download server for the release list (start-up
// configuration; empty: nothing is fetched).
const char releaseServerSetting[] = "Release Download Server";

// The search starts with the object itself, so a window passed directly is found; a null object or
// one outside a studio window gives null.
StudioWindow *windowOf(QObject *object)
{
    for (; object; object = object->parent())
        if (auto *window = qobject_cast<StudioWindow *>(object))
            return window;
    return nullptr;
}

// Goes through readySystem() so that changed package sources and a destination directory not set
// so far are taken up before the system is used.
PackageSystem *packageSystemOf(StudioWindow *window)
{
    StudioPackageSystem *system = studioPackageSystem(window);
    return system ? &system->readySystem() : nullptr;
}

} // namespace

void registerStudioPackageManager()
{
    LaterObjects &registry = LaterObjects::instance();
    registry.registerFactory(QStringLiteral("PackageManagerDialog"), [](QObject *parent) -> QObject * {
        StudioWindow *window = windowOf(parent);
        PackageSystem *system = packageSystemOf(window);
        // A null window also ends here, since studioPackageSystem() answers null for it; the
        // reference passed to the dialog is therefore valid.
        return system ? new StudioPackageManagerDialog(window, *system) : nullptr;
    });
    registry.registerFactory(QStringLiteral("ReleaseUpdateIcon"), [](QObject *parent) -> QObject * {
        return new StudioReleaseUpdateBadge(windowOf(parent), qobject_cast<QWidget *>(parent));
    });
    registry.registerFactory(QStringLiteral("PackageUpdateIcon"), [](QObject *parent) -> QObject * {
        return new StudioPackageUpdateBadge(windowOf(parent), qobject_cast<QWidget *>(parent));
    });
}

void StudioPackageManagerHost::updatePackages()
{
    if (StudioPackageCommands *commands = studioPackageCommands(m_window))
        commands->updatePackages();
}

void StudioPackageManagerHost::showMessage(const QString &text)
{
    if (m_window && m_window->studioStatusBar())
        m_window->studioStatusBar()->note(text);
}

void StudioPackageManagerHost::openLink(const QString &url, bool trusted)
{
    if (StudioLinks *links = studioLinks(m_window))
        links->focusURL(url, trusted ? LinkOrigin::Trusted : LinkOrigin::Untrusted);
}

StudioPackageManagerDialog::StudioPackageManagerDialog(StudioWindow *window, PackageSystem &system)
    : PackageManagerDialog(window, system, new PackageManagerGroupedList(system), nullptr)
{
    setObjectName(QStringLiteral("PackageManagerDialog"));
    // The dialog owns the download service; the run state gets only a raw pointer to it.
    m_downloads = std::make_unique<PackageManagerQueueDownloads>();
    runState().setDownloads(m_downloads.get());
}

void StudioPackageManagerDialog::setAction(int action)
{
    setClickAction(action);
}

void StudioPackageManagerDialog::setDisplayOption(int option)
{
    // DisplayAll stands for no filter, so it clears the current one; another option is passed on
    // as the status to filter by.
    if (option == PackageManagerPackagesWidget::DisplayAll)
        clearStatusFilter();
    else
        setStatusFilter(option);
}

bool StudioPackageManagerDialog::hasPackages() const
{
    return hasVisiblePackages();
}

void StudioPackageManagerDialog::selectPackages(const QStringList &names)
{
    markForInstall(names);
}

// Has the same effect as selectPackages(): both mark the named packages for installation.
void StudioPackageManagerDialog::selectPackageInfos(const QStringList &names)
{
    markForInstall(names);
}

void StudioPackageManagerDialog::selectUpdate(const QString &name)
{
    markForUpdate(name);
}

void StudioPackageManagerDialog::selectAllUpdates()
{
    markAllForUpdate();
}

void StudioPackageManagerDialog::markPackages(int action, const QStringList &names)
{
    presetActions(action, names);
}

int StudioPackageManagerDialog::run()
{
    return exec();
}

// The base class is constructed before the members, so it first gets null services; the body
// passes the real ones once they exist. Without a window or macro table the server setting is
// empty.
StudioReleaseUpdateBadge::StudioReleaseUpdateBadge(StudioWindow *window, QWidget *parent)
    : ReleaseUpdateIcon(nullptr, nullptr,
                        window && window->macroTable()
                            ? StartupConfiguration::instance(window->macroTable()).setting(QLatin1String(releaseServerSetting))
                            : QString(),
                        ReleaseUpdateIcon::productVersion(), parent),
      m_host(std::make_unique<StudioPackageManagerHost>(window)),
      m_downloads(std::make_unique<PackageManagerQueueDownloads>(nullptr, ReleaseUpdateIcon::maximumListBytes))
{
    setServices(m_downloads.get(), m_host.get());
}

// The base class gets a look-up instead of a pointer, so a package system made after the badge is
// still found, and a destroyed window gives null.
StudioPackageUpdateBadge::StudioPackageUpdateBadge(StudioWindow *window, QWidget *parent)
    : PackageUpdateIcon([window = QPointer<StudioWindow>(window)] { return packageSystemOf(window); }, nullptr,
                        parent),
      m_host(std::make_unique<StudioPackageManagerHost>(window))
{
    setHost(m_host.get());
}
