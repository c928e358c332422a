#pragma once

// The model behind quick open and the project-open dialog: a browser over
// places, each listing entries as match records. A place is a virtual folder
// gathered from the IDE (macro folders, open editors, recent files, places
// and projects, the files of the active project or the solution, the
// computer's roots) or a directory of the file system. Back and forward
// histories work like a web browser's; every listing ends with
// refreshVisuals().

#include "framework/choosers/matchiterator.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

class Bookmark;
class BookmarkHistory;

class VirtualStore : public QObject
{
    Q_OBJECT

public:
    // Place kinds; below Virtual the place has no directory of its own.
    enum Kind : int {
        Macros = 0,
        Computer = 1,
        OpenFiles = 2,
        RecentFiles = 3,
        RecentPlaces = 4,
        RecentProjects = 5,
        ProjectFiles = 6,
        SolutionFiles = 7,
        ProjectFolder = 8,
        SolutionFolder = 9,
        Studio = 10,
        Home = 11,
        Desktop = 12,
        Documents = 13,
        Packages = 14,
        Samples = 15,
        Projects = 16,
        Folder = 17,
        None = 18,
        FirstDirectoryKind = ProjectFolder,
    };

    // A place: its kind and, for the directory kinds, its directory. An
    // empty directory path means "no directory": such a place lists nothing.
    struct Location
    {
        Location() = default;
        // The place of that kind with the directory the IDE gives it now.
        explicit Location(int kind);
        Location(int kind, const QString &directory) : kind(kind), directoryPath(directory) {}

        // The first known place whose directory is `directory` (Samples,
        // Studio, Home, Desktop, Documents, Projects), else a Folder.
        static Location forFolder(const QString &directory);

        QString title() const;
        bool isVirtual() const { return kind < FirstDirectoryKind; }
        QDir dir() const { return QDir(directoryPath); }
        // Same kind and the same directory (by canonical path).
        bool sameAs(const Location &other) const;

        int kind = None;
        QString directoryPath;
    };

    explicit VirtualStore(QObject *parent = nullptr);
    ~VirtualStore() override;

    void goTo(const Location &location);
    void goToFolder(const QString &directory) { goTo(Location::forFolder(directory)); }
    // Makes the place current and lists it; the histories stay as they are.
    void setLocation(const Location &location);

    Location location() const { return m_current; }
    const QList<MatchIterator::Match> &entries() const { return m_entries; }
    bool canGoBack() const { return !m_backHistory.isEmpty(); }
    bool canGoForward() const { return !m_forwardHistory.isEmpty(); }
    // The most recent first.
    const QList<Location> &backHistory() const { return m_backHistory; }
    // The most recent last.
    const QList<Location> &forwardHistory() const { return m_forwardHistory; }

    // The text and icon shown for a file or directory. Flags: 1 the file
    // name instead of the absolute path, 2 shortened to about 40 characters,
    // 4 the icon of the file's registered type, 8 the platform's icon of the
    // file. A null default icon stands for the plain-file icon.
    struct DisplayNameAndIcon
    {
        QString text;
        QPixmap icon;
    };
    static DisplayNameAndIcon fileDisplayNameAndIcon(const QFileInfo &info, int flags,
                                                     const QPixmap &defaultIcon = QPixmap());
    static QPixmap fileIcon(const QFileInfo &info, int flags, const QPixmap &defaultIcon = QPixmap());
    // The bookmarks of a history ordered by one attribute code, at most
    // `maxCount`; nothing without a history.
    static QList<Bookmark> historyItems(const BookmarkHistory *history, int key, int maxCount);

    // Lower rank first, then the lower-cased texts; equal entries keep their
    // order.
    static void sortEntries(QList<MatchIterator::Match> &entries);

public Q_SLOTS:
    void forward();
    void back();
    void forwardToPackages();
    void forwardToSamples();
    void forwardToDocuments();
    void forwardToStudio();
    void forwardToRecentFiles();
    void forwardToRecentProjects();
    void forwardToComputer();
    void forwardToDesktop();
    void forwardToHome();

Q_SIGNALS:
    void refreshVisuals();

private:
    void list();

    Location m_current;
    QList<MatchIterator::Match> m_entries;
    QList<Location> m_backHistory;
    QList<Location> m_forwardHistory;
};
