/*
 * Keeps a current place, lists its entries and steps back and forward through visited places. A
 * Location built from a kind alone looks up its directory at that moment. Moves that change the
 * place end in setLocation, which replaces it, refills the entries and emits the refresh signal.
 * The listing helpers, chosen by kind, ask guiHost() for projects, histories and macros at each
 * listing, so entries are a snapshot. Names and icons of files come from one shared function.
 */
#include "framework/documents/virtualstore.h"

#include "icons/images.h"
#include "framework/documents/abbreviatepath.h"
#include "support/bookmark.h"
#include "framework/documents/bookmarkhistory.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "support/installation.h"
#include "support/path.h"

#include <QFileIconProvider>

#include <algorithm>
#include <memory>
#include <vector>

namespace virtualstore {

using Match = MatchIterator::Match;

// An absent settings object and an unknown key both give an empty string, so callers test only for
// that.
QString settingText(const char *key)
{
    if (!environmentSettings)
        return QString();
    const EnvironmentPropertyValue *value = environmentSettings->setting(QString::fromLatin1(key));
    return value ? value->propertyValue() : QString();
}

QString packageDirectory()
{
    const QString stored = settingText("Environment/Package/Destination Directory");
    MacroTable *macros = guiHost()->macroTable();
    // Without a macro table the stored text is returned with its macros unexpanded.
    return macros ? macros->expandSystemMacros(stored) : stored;
}

QString projectDirectory(ProjectElement *element)
{
    if (!element)
        return QString();
    // Paths are resolved for the current build configuration before the directory or file path is
    // read below.
    element->resolvePaths(guiHost()->buildConfiguration());
    if (!element->isKind(ProjectElement::Solution))
        return element->baseDirectory();
    // A solution's path is that of its file.
    const QString file = element->resolvedPath().absoluteFilePath();
    // A solution file /work/app/app.sln gives /work/app.
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

// The directory a place of that kind has now; empty for none.
QString directoryOfKind(int kind)
{
    switch (kind) {
    case VirtualStore::ProjectFolder:
        return projectDirectory(guiHost()->activeProject());
    case VirtualStore::SolutionFolder: {
        ProjectElement *project = guiHost()->activeProject();
        // With no active project there is no solution to start from, and the null element yields
        // an empty directory.
        return projectDirectory(project ? solutionElement(project) : nullptr);
    }
    case VirtualStore::Studio: {
        MacroTable *macros = guiHost()->macroTable();
        return macros ? macros->systemMacroValue(QStringLiteral("StudioDir")) : QString();
    }
    case VirtualStore::Home:
        return homeDirectory();
    case VirtualStore::Desktop:
        return homeDirectory() + QStringLiteral("/Desktop");
    case VirtualStore::Documents:
        return homeDirectory() + QStringLiteral("/Documents");
    case VirtualStore::Packages:
        return packageDirectory();
    case VirtualStore::Samples: {
        const QString packages = packageDirectory();
        // Without this test an unset package directory would turn into "/samples" at the file
        // system root.
        return packages.isEmpty() ? QString() : packages + QStringLiteral("/samples");
    }
    case VirtualStore::Projects:
        return settingText("Environment/General/Solution Directory");
    // Kinds that have no directory of their own, such as Macros or OpenFiles, end here.
    default:
        return QString();
    }
}

// Directories compare by their canonical paths; one that does not exist by
// its cleaned absolute path.
QString comparablePath(const QString &directory)
{
    if (directory.isEmpty())
        return QString();
    const QFileInfo info(directory);
    // The canonical path resolves symbolic links, so a link and its target compare equal. It is
    // empty for a missing directory; /x/../y then compares as /y.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isRoot(const QFileInfo &info)
{
    return info.isDir() && QDir(info.absoluteFilePath()).isRoot();
}

Match directoryRecord(const QFileInfo &info)
{
    Match match;
    match.text = info.fileName();
    match.value = info.absoluteFilePath();
    // fileName() is empty for a root such as "/", so its text comes from the display name instead.
    if (isRoot(info)) {
        const VirtualStore::DisplayNameAndIcon shown = VirtualStore::fileDisplayNameAndIcon(info, 0);
        match.text = shown.text;
        match.icon = shown.icon;
    } else {
        match.icon = VirtualStore::fileIcon(info, 4, *filePixmap());
    }
    // Ranks sort in ascending order, which puts directories ahead of entries ranked 0 or higher.
    if (info.isDir())
        match.rank = -1;
    return match;
}

// Roots always; other entries unless hidden or "." or "..".
void applyDirectoryRule(const QFileInfoList &infos, QList<Match> &entries)
{
    for (const QFileInfo &info : infos) {
        if (!isRoot(info)) {
            // A default QDir listing includes "." and "..", so they are dropped by name here.
            const QString name = info.fileName();
            if (info.isHidden() || name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
        }
        entries.append(directoryRecord(info));
    }
    VirtualStore::sortEntries(entries);
}

void listDirectory(const QString &directory, QList<Match> &entries)
{
    // A place without a directory lists nothing (an empty QDir would be the
    // working directory).
    if (directory.isEmpty())
        return;
    applyDirectoryRule(QDir(directory).entryInfoList(), entries);
}

void addMacroFolders(const MacroMap &macros, QList<Match> &entries)
{
    for (auto it = macros.cbegin(); it != macros.cend(); ++it) {
        // The cheap name test runs first, so the file system is asked only about macros whose
        // names end in "dir" in any case. ProjectDir set to an existing folder is shown as
        // $(ProjectDir).
        if (!it.key().toLower().endsWith(QLatin1String("dir")) || it.value().isEmpty()
            || !QFileInfo(it.value()).isDir())
            continue;
        Match match;
        match.text = QStringLiteral("$(%1)").arg(it.key());
        match.value = it.value();
        match.icon = *folderOpenPixmap();
        entries.append(match);
    }
}

void listMacros(QList<Match> &entries)
{
    MacroTable *macros = guiHost()->macroTable();
    if (macros) {
        // The lists are appended one after another and not sorted: system macros, then global,
        // then those of the build. A name present in two of them appears twice.
        addMacroFolders(macros->systemMacros(), entries);
        addMacroFolders(macros->globalMacros(), entries);
    }
    ProjectSystem *system = guiHost()->projectSystem();
    ProjectElement *project = guiHost()->activeProject();
    // Build macros depend on a project, so they are left out when none is active.
    if (system && project)
        addMacroFolders(system->buildMacros(project, guiHost()->buildConfiguration()), entries);
}

void listOpenFiles(QList<Match> &entries)
{
    for (const GuiHost::OpenEditor &editor : guiHost()->openEditors()) {
        Match match;
        match.text = QFileInfo(editor.path).fileName();
        match.value = editor.path;
        match.icon = editor.icon.isNull() ? *filePixmap() : editor.icon.pixmap(16, 16);
        entries.append(match);
    }
    VirtualStore::sortEntries(entries);
}

QList<Bookmark> recentItems(const BookmarkHistory *history)
{
    // Recent files, recent projects and recent places all read their history through this call, so
    // they share the same key and limit.
    return VirtualStore::historyItems(history, 7, 9999);
}

void listRecentFiles(const BookmarkHistory *history, QList<Match> &entries)
{
    for (const Bookmark &bookmark : recentItems(history)) {
        // Only the path is taken apart; a file that has since been deleted is still listed.
        const QFileInfo info(bookmark.url());
        Match match;
        match.text = info.fileName();
        match.value = info.absoluteFilePath();
        entries.append(match);
    }
    VirtualStore::sortEntries(entries);
}

void listRecentPlaces(QList<Match> &entries)
{
    QFileInfoList folders;
    QStringList seen;
    for (const Bookmark &bookmark : recentItems(guiHost()->recentFilesHistory())) {
        const QString folder = QFileInfo(bookmark.url()).absolutePath();
        // Recent files /a/x.c, /a/y.c and /b/z.c give the folders /a and /b once each. The
        // directory rule then drops hidden folders and sorts the rest, so the order of recent use
        // is lost.
        if (seen.contains(folder))
            continue;
        seen.append(folder);
        folders.append(QFileInfo(folder));
    }
    applyDirectoryRule(folders, entries);
}

void listElementFiles(ProjectElement *element, QList<Match> &entries)
{
    ProjectSystem *system = guiHost()->projectSystem();
    // Callers may pass a null element, for instance when no project is active; the list then stays
    // empty.
    if (!system || !element)
        return;
    QStringList paths;
    // With the files the project system adds per file.
    system->collectFilePaths(paths, element->firstChildElement(), guiHost()->buildConfiguration(), true,
                             nullptr);
    // std::unique removes only neighbouring duplicates, so the paths must be sorted first.
    paths.sort();
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        Match match;
        match.text = info.fileName();
        match.value = path;
        // Flag 4 asks for the file type's icon; a file of no known type gets the plain file image.
        match.icon = VirtualStore::fileDisplayNameAndIcon(info, 4, *filePixmap()).icon;
        entries.append(match);
    }
    VirtualStore::sortEntries(entries);
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Match &a, const Match &b) { return a.text == b.text && a.value == b.value; }),
                  entries.end());
}

QPixmap typeIcon(const QFileInfo &info)
{
    FileTypes *types = FileTypes::instance();
    // The content test is off, so listing a folder does not probe each file against the registered
    // types. A null pixmap tells the caller that no type was found.
    FileType *type = types ? types->fileType(Path(info.absoluteFilePath()), false) : nullptr;
    return type ? *type->pixmap() : QPixmap();
}

QFileIconProvider &platformIcons()
{
    // Built at the first call, not at program start, and then shared by later calls.
    static QFileIconProvider provider;
    return provider;
}

} // namespace virtualstore


// ---- Location

VirtualStore::Location::Location(int kind)
    : kind(kind), directoryPath(virtualstore::directoryOfKind(kind))
{
}

// Gives a plain folder its named kind when it is one of the known places, so it gets that place's
// title. The first match in the loop wins when two places share a directory, and the path is kept
// as the caller wrote it.
VirtualStore::Location VirtualStore::Location::forFolder(const QString &directory)
{
    const QString wanted = virtualstore::comparablePath(directory);
    for (int kind : {Samples, Studio, Home, Desktop, Documents, Projects}) {
        const QString known = virtualstore::comparablePath(virtualstore::directoryOfKind(kind));
        // The empty test keeps a place without a directory from matching an empty argument.
        if (!known.isEmpty() && known == wanted)
            return Location(kind, directory);
    }
    return Location(Folder, directory);
}

QString VirtualStore::Location::title() const
{
    // Indexed by kind, so the order must follow the enum's values from 0 up to the one before
    // Folder. A new kind inserted there needs its title at the same position.
    static const char *const titles[] = {
        "Macros", "Computer", "Open Files", "Recent Files", "Recent Places", "Recent Projects",
        "Project Files", "Solution Files", "Project Folder", "Solution Folder", "Studio", "Home",
        "Desktop", "Documents", "Packages", "Samples", "Projects",
    };
    if (kind >= 0 && kind < Folder)
        return QString::fromLatin1(titles[kind]);
    if (kind == Folder)
        return dir().dirName();
    if (kind == None)
        return QString();
    return QStringLiteral("???");
}

// The kind counts too: the home directory as Home and as Folder are different locations. Places
// without a directory have two empty paths and so compare by kind alone.
bool VirtualStore::Location::sameAs(const Location &other) const
{
    return kind == other.kind
           && virtualstore::comparablePath(directoryPath) == virtualstore::comparablePath(other.directoryPath);
}

// ---- the store

VirtualStore::VirtualStore(QObject *parent)
    : QObject(parent)
{
}

VirtualStore::~VirtualStore() = default;

void VirtualStore::goTo(const Location &location)
{
    // Going to the current place changes nothing: no new listing, no signal, and the forward
    // history survives.
    if (location.sameAs(m_current))
        return;
    // The initial empty place is not recorded, so going back cannot lead to it.
    if (m_current.kind != None)
        m_backHistory.prepend(m_current);
    // A new destination starts a new branch, so places left by going back can no longer be reached
    // forward.
    m_forwardHistory.clear();
    setLocation(location);
}

// The listing helpers append, so the entries are cleared first. The signal comes last, when the
// new place and its entries are both in place. History is left to the callers.
void VirtualStore::setLocation(const Location &location)
{
    m_current = location;
    m_entries.clear();
    list();
    Q_EMIT refreshVisuals();
}

void VirtualStore::back()
{
    if (m_backHistory.isEmpty())
        return;
    // The back history holds its newest place first, the forward history its newest last. After
    // visiting A, B and C the back list is B, A; going back makes B current and stores C in the
    // forward list.
    m_forwardHistory.append(m_current);
    setLocation(m_backHistory.takeFirst());
}

void VirtualStore::forward()
{
    if (m_forwardHistory.isEmpty())
        return;
    // The current place must be saved before setLocation overwrites it.
    m_backHistory.prepend(m_current);
    setLocation(m_forwardHistory.takeLast());
}

// These shortcuts build a fresh Location at each call, so a changed setting or macro is picked up
// the next time.
void VirtualStore::forwardToPackages() { goTo(Location(Packages)); }
void VirtualStore::forwardToSamples() { goTo(Location(Samples)); }
void VirtualStore::forwardToDocuments() { goTo(Location(Documents)); }
void VirtualStore::forwardToStudio() { goTo(Location(Studio)); }
void VirtualStore::forwardToRecentFiles() { goTo(Location(RecentFiles)); }
void VirtualStore::forwardToRecentProjects() { goTo(Location(RecentProjects)); }
void VirtualStore::forwardToComputer() { goTo(Location(Computer)); }
void VirtualStore::forwardToDesktop() { goTo(Location(Desktop)); }
void VirtualStore::forwardToHome() { goTo(Location(Home)); }

void VirtualStore::list()
{
    switch (m_current.kind) {
    case Macros:
        virtualstore::listMacros(m_entries);
        break;
    case Computer: {
        // Drives pass through the same rule as folders, which keeps roots even if they are marked
        // hidden.
        virtualstore::applyDirectoryRule(QDir::drives(), m_entries);
        break;
    }
    case OpenFiles:
        virtualstore::listOpenFiles(m_entries);
        break;
    case RecentFiles:
        virtualstore::listRecentFiles(guiHost()->recentFilesHistory(), m_entries);
        break;
    case RecentPlaces:
        virtualstore::listRecentPlaces(m_entries);
        break;
    case RecentProjects:
        virtualstore::listRecentFiles(guiHost()->recentProjectsHistory(), m_entries);
        break;
    case ProjectFiles:
        virtualstore::listElementFiles(guiHost()->activeProject(), m_entries);
        break;
    case SolutionFiles: {
        ProjectSystem *system = guiHost()->projectSystem();
        virtualstore::listElementFiles(system ? system->solution() : nullptr, m_entries);
        break;
    }
    case None:
        break;
    default:
        // Relies on the directory kinds being consecutive in the enum and ending with Folder. A
        // kind outside that range lists nothing.
        if (m_current.kind >= FirstDirectoryKind && m_current.kind <= Folder)
            virtualstore::listDirectory(m_current.directoryPath, m_entries);
        break;
    }
}

// Sorts by rank, then by text without regard to case. With "src" at rank -1 and "b.c" and "A" at
// rank 0, the result is src, A, b.c.
void VirtualStore::sortEntries(QList<MatchIterator::Match> &entries)
{
    // Each text is lower-cased once, not once per comparison.
    struct Key
    {
        int rank;
        QString text;
        // Position of the entry in the unsorted list; only these small keys move during the sort,
        // not the entries with their pixmaps.
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        keys.push_back({entries[i].rank, entries[i].text.toLower(), i});
    // Stable, so entries equal in rank and lower-cased text keep the order in which they were
    // added.
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.text < b.text;
    });
    QList<MatchIterator::Match> sorted;
    sorted.reserve(entries.size());
    // Each index occurs once, so no entry is moved from twice before the list is replaced.
    for (const Key &key : keys)
        sorted.append(std::move(entries[key.index]));
    entries = std::move(sorted);
}

QList<Bookmark> VirtualStore::historyItems(const BookmarkHistory *history, int key, int maxCount)
{
    // A null history counts as an empty one.
    return history ? history->items({key}, maxCount) : QList<Bookmark>();
}

// The flags combine: 1 shows the file name instead of the full path, 2 abbreviates the text, 4
// tries the file type's icon and 8 the platform's. With 12 the type's icon is tried first, then
// the platform's, then the default.
VirtualStore::DisplayNameAndIcon VirtualStore::fileDisplayNameAndIcon(const QFileInfo &info, int flags,
                                                                      const QPixmap &defaultIcon)
{
    DisplayNameAndIcon shown;
    const QString absolute = info.absoluteFilePath();
    // This path stands for the whole computer and returns at once, whatever the flags.
    if (absolute == QLatin1String("//")) {
        shown.text = QStringLiteral("Computer");
        shown.icon = *computerPixmap();
        return shown;
    }
    shown.text = (flags & 1) ? info.fileName() : absolute;
    // Drives ("C:/") are named after their volumes; the roots of this
    // platform have no drive letter, so they take the folder rule.
    if (info.isDir()) {
        // Directories take the folder image regardless of flags and default icon.
        shown.icon = *folderPixmap();
    } else {
        if (flags & 4)
            shown.icon = virtualstore::typeIcon(info);
        // Asked only when the type gave no icon, so a registered type's image takes precedence.
        if (shown.icon.isNull() && (flags & 8))
            shown.icon = virtualstore::platformIcons().icon(info).pixmap(16, 16);
        if (shown.icon.isNull())
            shown.icon = defaultIcon.isNull() ? *filePixmap() : defaultIcon;
    }
    shown.text = QDir::toNativeSeparators(shown.text);
    // Runs after the separators are converted, so the abbreviation works on the text as it will be
    // shown.
    if (flags & 2)
        shown.text = abbreviatePath(shown.text, 0, 40);
    return shown;
}

QPixmap VirtualStore::fileIcon(const QFileInfo &info, int flags, const QPixmap &defaultIcon)
{
    // The display text is worked out as well and dropped, so flags 1 and 2 make no difference
    // here.
    return fileDisplayNameAndIcon(info, flags, defaultIcon).icon;
}
