#include "mainwindow/studiowindow/studiopackagesystem.h"

#include "help/historymanager.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiopackagedialogs.h"
#include "mainwindow/studiowindow/studiolocationlists.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "packages/download/queuepackagedownloader.h"
#include "packages/model/packagesystem.h"
#include "project/buildlogmodel.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/diagnosticlog.h"
#include "support/hexception.h"

#include <QDir>

namespace {

const QString destinationKey = QStringLiteral("Environment/Package/Destination Directory");
const QString sourcesKey = QStringLiteral("Environment/Package/Package Sources");

QString settingText(const QString &key)
{
    const EnvironmentPropertyValue *value = environmentSetting(key);
    return value ? value->propertyValue() : QString();
}

// A source as the package system takes it: a URL, or a URL, "|" and a
// name. The setting may name a folder by its path (macros allowed), which
// becomes a file URL; a bare path would otherwise count as a web address.
QString sourceText(const QString &entry, const MacroTable &macros)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    const QString address = macros.expandMacros(entry.left(bar < 0 ? entry.size() : bar).trimmed());
    const QString name = bar < 0 ? QString() : entry.mid(bar);
    if (address.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(address).toString() + name;
    return address + name;
}

} // namespace

StudioPackageSystem::StudioPackageSystem(StudioWindow *window, MacroTable &macros)
    : QObject(window), m_window(window), m_dialogs(std::make_unique<StudioPackageDialogs>(window)),
      m_downloader(std::make_unique<QueuePackageDownloader>()),
      m_system(std::make_unique<PackageSystem>(nullptr, macros))
{
    setObjectName(QStringLiteral("StudioPackageSystem"));
    m_system->setUi(m_dialogs.get());
    m_system->setDownloader(m_downloader.get());
    m_system->setDownloadsAllowed(
        [] { return settingText(QStringLiteral("Environment/Internet/Check Packages")) == QLatin1String("Yes"); });
    // The lists are made after the package commands: looked up when needed.
    connect(m_system.get(), &PackageSystem::documentedFileInstalled, this,
            [this](PackageSystemPackageInfo *package, const QString &link, const QString &title, const QString &group) {
                if (StudioLocationLists *lists = StudioLocationLists::of(m_window))
                    lists->packageFileInstalled(package, link, title, group);
            });
    connect(m_system.get(), &PackageSystem::packageRemoved, this, [this](PackageSystemPackageInfo *package) {
        if (StudioLocationLists *lists = StudioLocationLists::of(m_window))
            lists->packageRemoved(package);
    });
    connect(m_system.get(), &PackageSystem::descriptionRefused, this, &StudioPackageSystem::reportRefusal);
    if (BuildLogModel *log = registeredBuildLogModel())
        connect(log, &BuildLogModel::cleared, this, &StudioPackageSystem::reportRefusalsAfterClear);
    if (!LaterObjects::instance().object(QStringLiteral("PackageSystem")))
        LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), this);
    applySources();
    ensureDestination();
}

void StudioPackageSystem::reportRefusal(const QString &text)
{
    BuildLogModel *log = registeredBuildLogModel();
    if (!log || m_shownRefusals.contains(text))
        return;
    m_shownRefusals.append(text);
    log->addWarning(QStringLiteral("Installed package description not read: ")
                    + logRowText(text, m_system->destinationDirectory()));
}

void StudioPackageSystem::reportRefusalsAfterClear()
{
    m_shownRefusals.clear();
    for (const QString &text : m_system->refusedDescriptions())
        reportRefusal(text);
}

bool StudioPackageSystem::applySources()
{
    const EnvironmentPropertyValue *value = environmentSetting(sourcesKey);
    const QStringList entries = value ? value->listValue() : QStringList();
    if (entries == m_sources)
        return false;
    m_sources = entries;
    m_system->clearRepositories();
    // One at a time: an entry the system refuses (a second unnamed web
    // source) is reported and leaves the others in place.
    for (const QString &entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        try {
            m_system->addRepositories({sourceText(entry, m_system->macros())});
        } catch (const HException &error) {
            if (logMask & LogErrors)
                logMessage("error", LogNewline, "package source %s: %s", entry.toUtf8().constData(), error.what());
        }
    }
    return true;
}

QString StudioPackageSystem::settingDestination() const
{
    // Without the user's directories (a window without the studio macros)
    // the setting names no real folder (one at the root, or a relative one
    // named after the macro): no directory then. The settings may come
    // after the window: asked again on first use.
    // (An undefined macro expands to its own name.)
    const MacroTable &macros = m_system->macros();
    const QString directory = settingText(destinationKey);
    if (QDir::isAbsolutePath(macros.expandMacros(QStringLiteral("$(StudioUserDir)")))
        && QDir::isAbsolutePath(macros.expandMacros(directory)))
        return directory;
    return QString();
}

void StudioPackageSystem::ensureDestination()
{
    if (!m_system->destinationDirectory().isEmpty())
        return;
    applySources();
    const QString directory = settingDestination();
    if (!directory.isEmpty())
        m_system->setDestinationDirectory(directory, true);
}

StudioPackageSystem::~StudioPackageSystem() = default;

PackageSystem &StudioPackageSystem::readySystem()
{
    if (applySources() && !m_system->destinationDirectory().isEmpty())
        m_system->refreshPackageList();
    ensureDestination();
    return *m_system;
}

void StudioPackageSystem::setUi(PackageUi *ui)
{
    m_system->setUi(ui);
}

PackageLookup::Answer StudioPackageSystem::findPackage(const QString &name) const
{
    return m_system->findPackage(name);
}

QStringList StudioPackageSystem::manualInstallPackages()
{
    ensureDestination();
    QStringList missing;
    m_system->manualInstallPackages(&missing);
    return missing;
}

QList<PackageCommandService::Package> StudioPackageSystem::missingDependencies() const
{
    QList<Package> missing;
    for (const PackageSystemPackageInfo *record : m_system->table().missingDependencies())
        missing.append({record->name, record->title});
    return missing;
}

bool StudioPackageSystem::setPackageDirectory(const QString &directory, int flags)
{
    // A solution whose project names no package directory (and no default
    // one stands in) keeps the user's directory of the setting: switching
    // to none would forget every installed package while it is open, and
    // its dependency check would find them all missing.
    const QString target = directory.isEmpty() ? settingDestination() : directory;
    if (target.isEmpty())
        return false;
    // Only a move the user made asks whether the old directory goes along:
    // a project's own package directory, applied whenever a solution opens,
    // is switched to without a question.
    return m_system->setDestinationDirectory(target, !(flags & StudioPackageList::MovedByUser));
}

void StudioPackageSystem::packagesPage(const QString &url, QString &body, QString &title)
{
    ensureDestination();
    m_system->packagesPage(QUrl(url), body, title);
}

void StudioPackageSystem::installPackageFile(const QString &path, const QString &baseName, bool interactive)
{
    Q_UNUSED(interactive);
    ensureDestination();
    PackageInstallOptions options;
    options.fileName = path;
    options.packageName = baseName;
    options.showNote = true;
    options.removeInstalled = true;
    m_system->install(options);
}

void StudioPackageSystem::spotlightFind(const QString &text, HistoryManager *results)
{
    if (!results)
        return;
    ensureDestination();
    for (Bookmark place : m_system->spotlightFind(text))
        results->add(place);
}

void StudioPackageSystem::refreshPackageList()
{
    applySources();
    ensureDestination();
    m_system->refreshPackageList();
}

QList<SupportReportPackage> StudioPackageSystem::supportReportPackages() const
{
    QList<SupportReportPackage> packages;
    for (const PackageSystemPackageInfo *record : m_system->table().byTitle()) {
        SupportReportPackage package;
        package.title = record->title;
        if (record->installed)
            package.installedVersion = versionToString(record->installed->version, true, false, false);
        package.updateAvailable = record->isUpdateAvailable();
        package.directory = record->installationDirectory;
        for (auto it = record->installedFiles.cbegin(); it != record->installedFiles.cend(); ++it)
            package.files.append({it.key(), it.value()});
        packages.append(package);
    }
    return packages;
}

void StudioPackageSystem::setDestinationDirectory(const QString &directory)
{
    m_system->setDestinationDirectory(directory, false);
}

StudioPackageSystem *studioPackageSystem(const StudioWindow *window)
{
    return window ? window->findChild<StudioPackageSystem *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
