#pragma once

// The one object through which the IDE knows its packages: the packages
// (destination) directory with the macros that name it, the repositories
// whose package lists fill the table, and the table of records rebuilt from
// the kept descriptions of the installed packages and those lists. The main
// window and the package records reach it through a process-wide reference,
// null while none exists (headless tools, most tests).
//
// Every rebuild destroys the records, so holders look them up by name again
// after packageListChanged. A refresh asked for while the system is busy
// (a directory copy that lets events run, a rebuild) runs once afterwards
// instead of rebuilding under the caller's feet.

#include "packages/model/packageinstall.h"
#include "packages/model/packagetable.h"
#include "packages/model/packageui.h"
#include "project/packagelookup.h"
#include "support/bookmark.h"

#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class MacroTable;
class ProjectElement;
class QDir;
class QTimer;

class PackageSystem : public QObject, public PackageLookup
{
    Q_OBJECT

public:
    struct Repository {
        QUrl url;
        QString name;
    };

    // The daily list refresh.
    static constexpr int refreshInterval = 86400000;

    // Becomes the process-wide package system and gives the table to the
    // package code's macro expansion; reads no files.
    PackageSystem(QObject *parent, MacroTable &macros);
    ~PackageSystem() override;

    static PackageSystem *instance();

    MacroTable &macros() const { return m_macros; }
    PackageTable &table() { return m_table; }
    const PackageTable &table() const { return m_table; }
    PackageSystemPackageInfo *packageByName(const QString &name) const { return m_table.find(name); }
    Answer findPackage(const QString &name) const override;
    const QList<Repository> &repositories() const { return m_repositories; }
    QTimer *refreshTimer() const { return m_timer; }

    // Where the questions of a directory move go (none: never asked, as
    // quiet), who downloads lists (none: remote lists are read from their
    // caches), and whether a refresh may download ("Environment/Internet/
    // Check Packages"; none: no).
    void setUi(PackageUi *ui) { m_ui = ui; }
    PackageUi *ui() const { return m_ui; }
    void setDownloader(PackageDownloader *downloader) { m_downloader = downloader; }
    void setDownloadsAllowed(std::function<bool()> allowed) { m_downloadsAllowed = std::move(allowed); }

    // The expanded packages directory; null until the first switch.
    QString destinationDirectory() const { return m_destination; }
    // Switches the packages directory (macros expanded); false when it is
    // the current one. Unless quiet, offers to copy the old directory when
    // the new one does not exist yet; a failure is reported and the system
    // stays on a working directory.
    bool setDestinationDirectory(const QString &directory, bool quiet);
    void setDownloadsDirectory(const QString &directory) { m_downloads = directory; }
    // The override or the packages directory's "downloads", then "/" and the
    // repository name when one is given; empty while neither is set (never a
    // folder at the root).
    QString downloadsDirectory(const QString &name) const;

    // Empties the table and reads every "packages/*_package.xml" of the
    // packages directory; true when one was read.
    bool loadInstalledPackages();
    // A description that cannot be read, parsed (elements nested deeper
    // than maximumXmlDepth included) or preprocessed within its budget is
    // left out: false, and `descriptionRefused` names the file and says why
    // (with the line of a parse failure).
    bool loadInstalledDescription(const QString &file);
    // What the last loadInstalledPackages refused, one text a description.
    const QStringList &refusedDescriptions() const { return m_refused; }
    void addPackageList(const QUrl &source, const QDomNode &list, bool compatibleOnly, bool supportedTargets);
    void chooseVersions(bool reset) { m_table.chooseVersions(reset); }

    // The maker's repository, over https.
    void addDefaultRepository();
    // Each text a URL or "URL|name"; a second unnamed remote repository
    // throws HException "only one anonymous remote repository permitted".
    void addRepositories(const QStringList &texts);
    // Forgets every repository (their cached lists stay on disk).
    void clearRepositories() { m_repositories.clear(); }
    void loadPackageLists();
    // False, with "cannot load packages list: <message>" in the diagnostic
    // log, when the list cannot be read.
    bool readPackageList(const QUrl &url, const QString &file);
    static void readPackageListFile(QDomDocument &document, const QString &path);
    // Rebuilds from the installed descriptions, then reads or downloads the
    // lists; a failed download is also delivered to the receiver's slot
    // (taking a PackageDownload) when both are given.
    void downloadPackageLists(bool force, QObject *receiver = nullptr, const char *slot = nullptr);
    // The earliest time of the repositories' list files; invalid when one is
    // missing or there are none.
    QDateTime packageListsDate() const;

    // Installs the archive (packageinstall.h); true on success, false when
    // cancelled or failed (reported through the PackageUi or, in console
    // mode, on the options' streams).
    bool install(PackageInstallOptions &options);
    // Deletes the installed files the record lists (names that could not
    // have been installed passed over), the folders that leaves empty below
    // the installation and packages directories, and the record when no
    // version of it remains. Nothing for none or a package not installed.
    void removePackage(PackageSystemPackageInfo *record);
    void removePackage(const QString &name);
    // The files the user chooses installed one after the other, then the
    // open solution reopened and the package pages shown.
    void manualInstallPackages(QStringList *missingDependencies);

    // The "dynamic://packages" page of the URL appended to `html`, its
    // title into `title` (packagepages.h).
    void packagesPage(const QUrl &url, QString &html, QString &title) const;
    // The packages matching the text, in name order, as links to their
    // documentation pages (category "Packages").
    QList<Bookmark> spotlightFind(const QString &text) const;
    // The solution file under its bare name and the files below its
    // directory (solutionPackageFiles) with the extra file when it lies
    // there, written as one archive; HException on failure.
    void packageSolution(ProjectElement *solution, const QString &fileName, const QString &extraFile);

public Q_SLOTS:
    void refreshPackageList();
    void downloadFinished(const PackageDownload &info);

Q_SIGNALS:
    void packageListChanged();
    void packageInstalled(PackageSystemPackageInfo *package);
    void packageRemoved(PackageSystemPackageInfo *package);
    // A documented file or page of a package: its link, title and section.
    void documentedFileInstalled(PackageSystemPackageInfo *package, const QString &link, const QString &title,
                                 const QString &section);
    void progress(int total, int done);
    // An installed description left out (loadInstalledDescription).
    void descriptionRefused(const QString &text);

private:
    // Holds back refreshes while the system must not rebuild; the last one
    // to end runs a refresh asked for meanwhile, once.
    class Busy
    {
    public:
        explicit Busy(PackageSystem &system) : m_system(system) { ++m_system.m_busy; }
        ~Busy()
        {
            if (--m_system.m_busy == 0 && m_system.m_refreshPending) {
                m_system.m_refreshPending = false;
                m_system.refreshPackageList();
            }
        }
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        PackageSystem &m_system;
    };

    QString listFile(const Repository &repository) const;
    // What a directory move carries over; true when the lists must be
    // downloaded anew.
    bool carryOver(const QString &newDirectory);
    void reportFailure(const QString &message, bool quiet);
    void reload(bool downloadLists);

    QString m_destination;
    QString m_downloads;
    QList<Repository> m_repositories;
    PackageTable m_table;
    QStringList m_refused;
    MacroTable &m_macros;
    QTimer *m_timer = nullptr;
    PackageUi *m_ui = nullptr;
    PackageDownloader *m_downloader = nullptr;
    std::function<bool()> m_downloadsAllowed;
    int m_busy = 0;
    bool m_refreshPending = false;
    // One installation at a time (a progress receiver or a nested event
    // loop must not start another).
    bool m_installing = false;
};

// Copies the tree below `source` (hidden entries left out, a directory
// before its contents) into `target` with a cancellable progress. The
// number of entries copied; -1 when a directory cannot be made, -2 when a
// file cannot be copied (`error` says which); 0 when cancelled, after
// everything copied was removed again.
int copyPackageDirectory(const QDir &source, const QDir &target, QString &error, PackageUi &ui);
