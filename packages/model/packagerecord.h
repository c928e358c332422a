#pragma once

// One package as the package system knows it: offered by package lists,
// installed, or both. The record holds its descriptive data, the versions
// offered for download (newest first), the installed version, the version
// chosen in the package manager, links to related records, the installed
// files with their CRC-32 and the ready HTML of its release notes and
// documentation. The package table owns the records; related-record links
// do not own. No operation fails: absent attributes read as empty texts.

#include "settings/macros/version.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

class QDomElement;
class QDomNode;

// One version of one package. An installed version carries the first six
// fields; an available one, read from a package list, all ten.
struct PackageVersionEntry {
    Version version;
    ProductRequirement requirement;
    QStringList dependencies;
    QStringList dependents; // names or wildcard patterns
    QStringList dependentTypes;
    QStringList uninstalls;
    QStringList notes;
    QUrl url;
    QString md5;
    QDateTime date;
};

struct PackageSystemPackageInfo {
    enum PackageStatus { NotInstalled = 0, Installed = 1, UpdateAvailable = 2 };
    enum Kind { CpuSupport = 0, BoardSupport = 1, Library = 2, CoreSupport = 3, Staging = 4, OperatingSystem = 5,
                Other = 6 };

    QString name;
    std::vector<std::unique_ptr<PackageVersionEntry>> versions; // newest first
    std::unique_ptr<PackageVersionEntry> installed;
    PackageVersionEntry *selected = nullptr; // one of versions, or none
    qint32 packagedSolution = false;
    QString installationDirectory;
    QString title;
    QString description; // may hold HTML
    QString companyName;
    QString cpuManufacturer;
    QString cpuName;
    QString cpuFamily;
    QString boardManufacturer;
    QString boardName;
    QString badge;
    QString releaseNotes;
    QString author;
    QStringList keywords;
    QStringList trademarks;
    QMap<QString, QString> documentation; // section title to table rows
    QList<QPair<QString, QString>> pages; // title and HTML
    int kind = CpuSupport;
    QList<PackageSystemPackageInfo *> replaces; // sorted by name
    QList<PackageSystemPackageInfo *> replacedBy;
    bool deprecated = false;
    PackageSystemPackageInfo *base = nullptr;
    bool titleUnique = true;
    QMap<QString, quint32> installedFiles; // relative path to CRC-32
    int chosenAction = 0;

    PackageSystemPackageInfo();
    virtual ~PackageSystemPackageInfo();
    PackageSystemPackageInfo(const PackageSystemPackageInfo &) = delete;
    PackageSystemPackageInfo &operator=(const PackageSystemPackageInfo &) = delete;

    // The descriptive attributes of a "package" element; an empty title or
    // description of a CPU or board package is formed from its CPU or board
    // data.
    void fillFromElement(const QDomElement &package);
    // The release notes from the first "history" element below the
    // package, newest version first; left as they were without one.
    void readHistory(const QDomElement &package);
    // The documentation rows and pages from the package's children, with a
    // row in "Package Documentation" per page, each announced through the
    // package system when one exists.
    void readDocumentation(const QDomNode &package);
    void addPage(const QString &title, const QString &html);
    // The first page of exactly that title; empty when there is none.
    QString page(const QString &title) const;
    // Every "installed_file" below the element ("0x" hexadecimal CRC, an
    // unparsable one 0); a later element of a name wins, other names stay.
    void readInstalledFiles(const QDomElement &package);
    void clearInstalledFiles() { installedFiles.clear(); }

    // Inserted newest first, in front of versions equal to it.
    PackageVersionEntry *addAvailableVersion(const Version &version, const ProductRequirement &requirement,
                                             const QStringList &dependencies, const QStringList &dependents,
                                             const QStringList &dependentTypes, const QStringList &uninstalls,
                                             const QStringList &notes, const QUrl &url, const QString &md5,
                                             const QDateTime &date);
    PackageVersionEntry *setInstalledVersion(const Version &version, const ProductRequirement &requirement,
                                             const QStringList &dependencies, const QStringList &dependents,
                                             const QStringList &dependentTypes, const QStringList &uninstalls);
    void clearInstalledVersion();
    // The first offered version that matches; false leaves the choice.
    bool selectVersion(const Version &version);
    // Mode 0: installed, else selected, else newest; 1: selected, else
    // newest, else installed; 2: newest, else installed; others none.
    PackageVersionEntry *versionEntry(int mode) const;
    // Installed and older than the newest offered version.
    bool isUpdateAvailable() const;

    // The title with " v" and the major number of versionEntry(0), unless
    // only asked for when ambiguous and the title is unique. Every record of
    // the table has some version; a bare record must not be asked.
    QString titleWithVersion(bool onlyWhenAmbiguous) const;
    // The title with " (Legacy Package)" when deprecated or replaced and the
    // title is shared.
    QString titleWithLegacyNote() const;

    PackageStatus status() const;
    // "Update Available", "Installed", "Not Installed".
    QString statusText() const;
    // "cpu", "board", ..., "other"; "CPU Support Package", ..., "Package".
    QString kindKey() const;
    QString kindTitle() const { return kindTitleOf(kind); }
    static QString kindTitleOf(int kind);
    int action() const { return chosenAction; }
    void setAction(int value) { chosenAction = value; }
    // "No Action", "Install", ..., "Unknown".
    QString actionText() const { return actionTextOf(chosenAction); }
    static QString actionTextOf(int code);
    // With an update available the selected version (major.minor.revision);
    // else empty.
    QString updateVersionText() const;
    // The company, else the board maker, else the CPU maker.
    QString vendor() const;
    // The word in the title or name, equal (lower-cased) to a keyword, in
    // the release notes, in the CPU or board texts of such packages, or in a
    // page; ignoring case but for the keywords.
    bool matches(const QString &word) const;
    // Any word (false for none) or every word (true for none).
    bool matchesWords(const QStringList &words, bool any) const;
    // The installed files whose CRC-32 changed since the installation (the
    // description itself and missing files not counted), below the
    // installation directory or "$(PackagesDir)", expanded with the package
    // code's macro table.
    QStringList modifiedFiles() const;
};

Q_DECLARE_METATYPE(PackageSystemPackageInfo *)

// The kind of a description's "type" key, compared exactly; an empty key
// is a board package when a board is named, else a CPU package.
int packageKindOfType(const QString &type, bool boardNamed);

// Records by name: plain, case-sensitive text order.
bool nameLess(const PackageSystemPackageInfo *record, const QString &name);
bool nameLess(const PackageSystemPackageInfo *a, const PackageSystemPackageInfo *b);
// Records by title: the titles' 8-bit forms compared case-insensitively as
// the C library does in the C locale (ASCII letters only).
bool titleLess(const PackageSystemPackageInfo *record, const QString &title);
bool titleLess(const PackageSystemPackageInfo *a, const PackageSystemPackageInfo *b);
// At its place in a name-sorted list; nothing (false) when that name is
// there.
bool insertSorted(QList<PackageSystemPackageInfo *> &list, PackageSystemPackageInfo *record);
// The record of that name in a name-sorted list; none when absent.
PackageSystemPackageInfo *findByName(const QList<PackageSystemPackageInfo *> &list, const QString &name);
