#pragma once

// Every package the package system knows, in two orders: by name (exact
// text order, looked up by binary search) and by title (the titles' 8-bit
// forms compared case-insensitively, a record inserted before the records of
// an equal title). The table owns its records: clearing it destroys them,
// also those taken out of the orders by remove, which windows may still
// hold until then. Package sets are name-sorted lists without repeated
// names; the questions fill them and never own their records.

#include "packages/model/packagerecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

using PackageSet = QList<PackageSystemPackageInfo *>;

class PackageTable
{
public:
    PackageTable();
    ~PackageTable();
    PackageTable(const PackageTable &) = delete;
    PackageTable &operator=(const PackageTable &) = delete;

    const PackageSet &byName() const { return m_byName; }
    const PackageSet &byTitle() const { return m_byTitle; }
    PackageSystemPackageInfo *find(const QString &name) const { return findByName(m_byName, name); }
    // Takes the record (its name and title set) into both orders, in front
    // of the titles equal to its own up to case; when a record of exactly
    // the same title is held, neither title is unique any more. A record of
    // a name already held is not taken (null).
    PackageSystemPackageInfo *insert(std::unique_ptr<PackageSystemPackageInfo> record);
    // Out of both orders, not destroyed; an unknown name changes nothing.
    void remove(const QString &name);
    void clear();

    // The record of that name replaces the existing ones of the list: each
    // side lists the other once, in name order. Unknown names are passed
    // over.
    void linkReplacements(const QString &name, const QStringList &replaced);

    // At its name place in the set unless that name is there; whether it
    // was inserted.
    static bool insertByName(PackageSet &set, PackageSystemPackageInfo *record) { return insertSorted(set, record); }

    // Selects versions: with reset every record afresh, without it only the
    // records that have none (a sub-package follows its base package).
    void chooseVersions(bool reset);

    // What the record's version (by mode) needs, and the packages whose
    // dependents patterns name it; recursive follows what was added.
    void dependencies(PackageSystemPackageInfo *record, int mode, bool recursive, PackageSet &set) const;
    // The packages whose version (by mode) needs the record, and those its
    // own dependents patterns name.
    void dependents(PackageSystemPackageInfo *record, int mode, bool recursive, PackageSet &set) const;
    // What installed packages need directly and is not installed.
    PackageSet missingDependencies() const;
    void packagesNamed(PackageSet &set, const QStringList &names) const;

    static bool anyUpdateAvailable(const PackageSet &set);
    static int updateCount(const PackageSet &set);
    static bool anyInstalled(const PackageSet &set);
    static PackageSet packagesOfKind(const PackageSet &set, int kind);
    static bool anyOfKind(const PackageSet &set, int kind);
    static int countOfKind(const PackageSet &set, int kind);
    static int count(const PackageSet &set) { return int(set.size()); }
    static void sortByTitle(PackageSet &set);

private:
    void dependenciesAt(PackageSystemPackageInfo *record, int mode, bool recursive, PackageSet &set,
                        int depth) const;
    void dependentsAt(PackageSystemPackageInfo *record, int mode, bool recursive, PackageSet &set, int depth) const;
    bool addDependent(PackageSystemPackageInfo *candidate, int mode, bool recursive, PackageSet &set,
                      int depth) const;

    std::vector<std::unique_ptr<PackageSystemPackageInfo>> m_records;
    PackageSet m_byName;
    PackageSet m_byTitle;
};
