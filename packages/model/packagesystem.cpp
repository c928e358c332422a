#include "packages/model/packagesystem.h"

#include "packages/archive/packagearchiveservice.h"
#include "packages/model/installedpackages.h"
#include "packages/model/packagepages.h"
#include "packages/model/packagelist.h"
#include "packages/model/packagerecord.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "settings/macros/xmlpp.h"
#include "projectexplorer/core/solutionpackages.h"
#include "support/diagnosticlog.h"
#include "support/domreader.h"
#include "support/filesystem.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "support/productidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

PackageSystem *theInstance = nullptr;

// Directory trees deeper than this are not copied further.
constexpr int maxCopyDepth = 64;

bool isLocal(const QUrl &url)
{
    return url.isLocalFile();
}

// Entries below the directory as "/relative" paths, each directory before
// its contents, by name ignoring case, hidden ones left out; directories
// reached through a link are not entered (a link may lead back up).
void listTree(const QString &root, const QString &relative, QStringList &entries, int depth)
{
    if (depth > maxCopyDepth)
        return;
    const QDir directory(root + relative);
    const QFileInfoList infos =
        directory.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : infos) {
        const QString entry = relative + QLatin1Char('/') + info.fileName();
        entries.append(entry);
        if (info.isDir() && !info.isSymLink())
            listTree(root, entry, entries, depth + 1);
    }
}

void undoCopy(const QString &target, const QStringList &done, PackageUi &ui)
{
    int value = int(done.size());
    for (auto it = done.crbegin(); it != done.crend(); ++it) {
        const QString path = target + *it;
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir().rmdir(path);
        else
            QFile::remove(path);
        ui.setCopyProgress(--value);
    }
}

} // namespace

PackageSystem::PackageSystem(QObject *parent, MacroTable &macros) : QObject(parent), m_macros(macros)
{
    setObjectName(QStringLiteral("package-system"));
    // Signals carry records to queued receivers and spies too.
    qRegisterMetaType<PackageSystemPackageInfo *>();
    qRegisterMetaType<PackageDownload>();
    setPackageMacroTable(&macros);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &PackageSystem::refreshPackageList);
    m_timer->start(refreshInterval);
    theInstance = this;
}

PackageSystem::~PackageSystem()
{
    if (theInstance == this)
        theInstance = nullptr;
}

PackageSystem *PackageSystem::instance()
{
    return theInstance;
}

PackageLookup::Answer PackageSystem::findPackage(const QString &name) const
{
    Answer answer;
    const PackageSystemPackageInfo *record = m_table.find(name);
    if (!record)
        return answer;
    answer.known = true;
    // The lists keep only versions this IDE may install; an installed one
    // applies as it is.
    answer.applicable = record->installed || !record->versions.empty();
    answer.installed = bool(record->installed);
    answer.title = record->title;
    return answer;
}

QString PackageSystem::downloadsDirectory(const QString &name) const
{
    if (m_downloads.isEmpty() && m_destination.isEmpty())
        return QString();
    QString directory = m_downloads.isEmpty() ? m_destination + QStringLiteral("/downloads") : m_downloads;
    if (!name.isEmpty())
        directory += QLatin1Char('/') + name;
    return directory;
}

bool PackageSystem::loadInstalledPackages()
{
    Busy busy(*this);
    m_table.clear();
    m_refused.clear();
    // Before the first switch there is no directory to read (not "/packages").
    if (m_destination.isEmpty())
        return false;
    const QDir packages(m_destination + QStringLiteral("/packages"));
    const QStringList files = packages.entryList({QStringLiteral("*_package.xml")}, QDir::Files, QDir::Name);
    bool read = false;
    for (const QString &file : files)
        read = loadInstalledDescription(packages.filePath(file)) || read;
    return read;
}

bool PackageSystem::loadInstalledDescription(const QString &file)
{
    // Another package's description may be broken or hostile: it is left
    // out, and said so, while the others load.
    const auto refuse = [this](const QString &text) {
        m_refused.append(text);
        Q_EMIT descriptionRefused(text);
        return false;
    };
    QByteArray bytes;
    const QString refused = readRegularFile(file, bytes);
    if (!refused.isEmpty())
        return refuse(QStringLiteral("Cannot open %1 for reading: %2").arg(file, refused));
    XmlPP preprocessor(m_macros);
    QString message;
    int line = 0;
    int column = 0;
    // Blank text stays: a blank between two inline elements of a release
    // note is content.
    if (!XmlPP::setContent(preprocessor.document(), QString::fromUtf8(bytes), &message, &line, &column,
                           true))
        return refuse(xmlReadErrorText(file, message, line, column));
    MacroMap variables = preprocessor.variables();
    preprocessor.processConditionals(preprocessor.document(), file, variables, false);
    if (preprocessor.outputBudgetExceeded())
        return refuse(file + QStringLiteral(": ") + preprocessor.outputBudget().diagnostic());
    addInstalledPackage(m_table, preprocessor.document(), true, true);
    return true;
}

void PackageSystem::addPackageList(const QUrl &source, const QDomNode &list, bool compatibleOnly,
                                   bool supportedTargets)
{
    ::addPackageList(m_table, source, list, compatibleOnly, supportedTargets);
}

void PackageSystem::addDefaultRepository()
{
    // Plain "http://" would let anyone on the way change the list.
    const QString host = productSiteHost(ProductSite::Download);
    m_repositories.append({QUrl(QStringLiteral("https://") + host + QLatin1Char('/')
                                + QString::fromLatin1(productTargetName()).toLower() + QStringLiteral("/packages")),
                           QString()});
}

void PackageSystem::addRepositories(const QStringList &texts)
{
    bool unnamedRemote = std::any_of(m_repositories.cbegin(), m_repositories.cend(), [](const Repository &r) {
        return r.name.isEmpty() && !isLocal(r.url);
    });
    for (const QString &text : texts) {
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        const QString address = bar < 0 ? text : text.left(bar);
        const QString name = bar < 0 ? QString() : text.mid(bar + 1);
        const QUrl url(QUrl(address).toString());
        if (bar < 0 && !isLocal(url)) {
            if (unnamedRemote)
                throw HException("only one anonymous remote repository permitted");
            unnamedRemote = true;
        }
        m_repositories.append({url, name});
    }
}

QString PackageSystem::listFile(const Repository &repository) const
{
    const QString directory = isLocal(repository.url) ? repository.url.toLocalFile() : downloadsDirectory(repository.name);
    return directory.isEmpty() ? QString() : directory + QStringLiteral("/package.lst");
}

void PackageSystem::loadPackageLists()
{
    for (const Repository &repository : std::as_const(m_repositories))
        readPackageList(repository.url, listFile(repository));
}

bool PackageSystem::readPackageList(const QUrl &url, const QString &file)
{
    try {
        QDomDocument document;
        readPackageListFile(document, file);
        addPackageList(url, document.documentElement(), true, true);
    } catch (const HException &error) {
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "cannot load packages list: %s", error.what());
        return false;
    }
    return true;
}

void PackageSystem::readPackageListFile(QDomDocument &document, const QString &path)
{
    document = ::readPackageListFile(path);
}

void PackageSystem::downloadPackageLists(bool force, QObject *receiver, const char *slot)
{
    Busy busy(*this);
    bool changed = loadInstalledPackages();
    const bool allowed = force || (m_downloadsAllowed && m_downloadsAllowed());
    for (const Repository &repository : std::as_const(m_repositories)) {
        if (!allowed || isLocal(repository.url) || !m_downloader || downloadsDirectory(QString()).isEmpty()) {
            changed = readPackageList(repository.url, listFile(repository)) || changed;
            continue;
        }
        const QString directory = downloadsDirectory(repository.name);
        makeDirectoryPath(directory);
        QPointer<QObject> errorReceiver(receiver);
        const QByteArray errorSlot = slot ? QByteArray(slot) : QByteArray();
        m_downloader->download(
            QUrl(repository.url.toString() + QStringLiteral("/package.lst")), directory, true,
            [this](const PackageDownload &info) { downloadFinished(info); },
            [errorReceiver, errorSlot](const PackageDownload &info) {
                if (errorReceiver && !errorSlot.isEmpty())
                    QMetaObject::invokeMethod(errorReceiver, errorSlot.constData(), Q_ARG(PackageDownload, info));
            });
    }
    if (changed)
        Q_EMIT packageListChanged();
}

void PackageSystem::refreshPackageList()
{
    if (m_busy > 0) {
        m_refreshPending = true;
        return;
    }
    downloadPackageLists(false);
}

void PackageSystem::downloadFinished(const PackageDownload &info)
{
    QUrl directory = info.url;
    const QString path = directory.path();
    directory.setPath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    readPackageList(directory, info.file);
    Q_EMIT packageListChanged();
}

QDateTime PackageSystem::packageListsDate() const
{
    QDateTime earliest;
    for (const Repository &repository : m_repositories) {
        const QFileInfo info(listFile(repository));
        if (!info.exists())
            return QDateTime();
        if (!earliest.isValid() || info.lastModified() < earliest)
            earliest = info.lastModified();
    }
    return earliest;
}

bool PackageSystem::setDestinationDirectory(const QString &directory, bool quiet)
{
    const QString expanded = m_macros.expandMacros(directory);
    if (expanded == m_destination)
        return false;
    Busy busy(*this);
    bool downloadLists = false;
    try {
        if (!quiet && !m_destination.isNull())
            downloadLists = carryOver(expanded);
        m_destination = expanded;
        setPackagesDirectory(m_macros, directory);
    } catch (const HException &error) {
        reportFailure(error.text(), quiet);
    }
    reload(downloadLists);
    return true;
}

bool PackageSystem::carryOver(const QString &newDirectory)
{
    if (QFileInfo::exists(newDirectory) || !QFileInfo::exists(m_destination))
        return false;
    if (m_ui && m_ui->askCopyPackageDirectory()) {
        if (!makeDirectoryPath(newDirectory))
            throw HException("Cannot create package directory");
        QString error;
        if (copyPackageDirectory(QDir(m_destination), QDir(newDirectory), error, *m_ui) < 0)
            throw HException(error);
        return false;
    }
    bool downloadLists = false;
    for (const Repository &repository : std::as_const(m_repositories)) {
        QString subpath = QStringLiteral("/downloads");
        if (!repository.name.isEmpty())
            subpath += QLatin1Char('/') + repository.name;
        if (!makeDirectoryPath(newDirectory + subpath))
            throw HException("Cannot create package directory");
        const QString cached = m_destination + subpath + QStringLiteral("/package.lst");
        if (!QFileInfo::exists(cached) || !copyFile(cached, newDirectory + subpath + QStringLiteral("/package.lst"), false))
            downloadLists = true;
    }
    return downloadLists;
}

void PackageSystem::reportFailure(const QString &message, bool quiet)
{
    if (quiet || !m_ui)
        std::fprintf(stderr, "error: %s", message.toLocal8Bit().constData());
    else
        m_ui->showPackageFailure(message);
}

void PackageSystem::reload(bool downloadLists)
{
    if (downloadLists) {
        downloadPackageLists(false);
        return;
    }
    loadInstalledPackages();
    loadPackageLists();
}

int copyPackageDirectory(const QDir &source, const QDir &target, QString &error, PackageUi &ui)
{
    const QString from = source.absolutePath();
    const QString to = target.absolutePath();
    QStringList entries;
    listTree(from, QString(), entries, 0);
    ui.startCopyProgress(int(entries.size()));
    QStringList done;
    for (const QString &entry : std::as_const(entries)) {
        const QFileInfo info(from + entry);
        if (info.isDir()) {
            if (!makeDirectoryPath(to + entry)) {
                error = QStringLiteral("Cannot make directory ") + to + entry;
                ui.endCopyProgress();
                return -1;
            }
        } else if (QFileInfo(to + entry).isDir() || !copyFile(from + entry, to + entry, false)) {
            // A directory in the file's place would receive the file inside it.
            error = QStringLiteral("Cannot copy '") + from + entry + QStringLiteral("' to '") + to + entry
                    + QLatin1Char('\'');
            ui.endCopyProgress();
            return -2;
        }
        done.append(entry);
        ui.setCopyProgress(int(done.size()));
        if (ui.copyCancelled()) {
            undoCopy(to, done, ui);
            ui.endCopyProgress();
            return 0;
        }
    }
    ui.endCopyProgress();
    return int(entries.size());
}

void PackageSystem::packagesPage(const QUrl &url, QString &html, QString &title) const
{
    ::packagesPage(m_table, m_macros, url, html, title);
}

QList<Bookmark> PackageSystem::spotlightFind(const QString &text) const
{
    QList<Bookmark> found;
    for (const PackageSystemPackageInfo *record : m_table.byName()) {
        if (!record->matches(text))
            continue;
        Bookmark place(QStringLiteral("dynamic://packages/docs/") + QString::fromLatin1(QUrl::toPercentEncoding(record->name)),
                       -1, -1, record->title, 1, 0, 0, QString(), 0);
        place.setCategory(QStringLiteral("Packages"));
        found.append(place);
    }
    return found;
}

void PackageSystem::packageSolution(ProjectElement *solution, const QString &fileName, const QString &extraFile)
{
    QStringList outside;
    QList<QPair<QString, QString>> files = solutionPackageFiles(solution, &outside);
    if (!extraFile.isNull() && !files.isEmpty()) {
        // The solution's directory is the folder of its file, the first entry.
        const QDir directory = QFileInfo(files.first().second).absoluteDir();
        const QString relative = directory.relativeFilePath(QFileInfo(extraFile).absoluteFilePath());
        const bool taken = std::any_of(files.cbegin(), files.cend(), [&](const auto &file) { return file.first == relative; });
        if (!relative.startsWith(QLatin1String("../")) && relative != QLatin1String("..") && !QDir::isAbsolutePath(relative) && !taken)
            files.append({relative, QFileInfo(extraFile).absoluteFilePath()});
    }
    PackageArchiveService().write(fileName, files);
}
