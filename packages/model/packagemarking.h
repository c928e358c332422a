#pragma once

// The rules by which the package list marks packages for an action: the
// click cycle, install, remove, update, reinstall, download only, cancel,
// the reaction to a version choice and the missing dependencies. The marks
// are the records' action codes; the rules see the list only through
// PackageMarkingRows (which packages have a row, a row's sub-package rows,
// how a row shows its code and version) and ask their questions through
// PackageMarkingQuestions, so that they run without a display. Besides the
// marking, the list's filter match and its column texts live here.

#include "packages/model/packagetable.h"

#include <QList>
#include <QString>
#include <QStringList>

enum PackageActionCode { NoAction = 0, InstallAction = 1, RemoveAction = 2, UpdateAction = 3,
                         DownloadOnlyAction = 4, ReinstallAction = 5 };

class PackageMarkingRows
{
public:
    virtual ~PackageMarkingRows();
    // Packages without a row are skipped wherever the rules look for rows.
    virtual bool hasRow(const PackageSystemPackageInfo *package) const = 0;
    // Stores the code in the record and shows it in the row.
    virtual void setAction(PackageSystemPackageInfo *package, int code) = 0;
    // The packages of the row's sub-package rows, in child order.
    virtual QList<PackageSystemPackageInfo *> subPackages(const PackageSystemPackageInfo *package) const = 0;
    // Makes the row's chooser entry of exactly that text current (none: no
    // change); emits nothing.
    virtual void showVersionText(PackageSystemPackageInfo *package, const QString &text) = 0;
    // The row keeps the code that cancelActions cleared.
    virtual void saveAction(PackageSystemPackageInfo *package, int code);
};

class PackageMarkingQuestions
{
public:
    enum Kind { RemoveDependents = 0, CancelDependentInstalls = 1, CancelDependencyRemovals = 2 };

    virtual ~PackageMarkingQuestions();
    // "Removing required package" about the package of that raw title and
    // the listed titles; true for Yes.
    virtual bool ask(int kind, const QString &title, const QStringList &titles) = 0;
};

// The text of a question, with each listed title on its own line.
QString packageMarkingQuestionText(int kind, const QString &title, const QStringList &titles);

class PackageMarking
{
public:
    using Rows = QList<PackageSystemPackageInfo *>;

    PackageMarking(const PackageTable &table, PackageMarkingRows &rows, PackageMarkingQuestions &questions);

    // The action a click toggles; 0 is the ordinary cycle.
    int clickAction() const { return m_clickAction; }
    void setClickAction(int action) { m_clickAction = action; }
    // The code a click gives the package.
    static int nextClickCode(const PackageSystemPackageInfo &package, int clickAction);

    void toggleAction(PackageSystemPackageInfo *package);
    // The operation that marks the rows with the code: 0 cancels, 3
    // updates without force; any other code does nothing.
    void applyAction(int code, const Rows &rows);
    void markInstall(const Rows &rows);
    void markRemove(const Rows &rows);
    void markUpdate(const Rows &rows, bool force);
    void markReinstall(const Rows &rows);
    void markDownloadOnly(const Rows &rows);
    void cancelActions(const Rows &rows);
    // After the row's chooser changed its package's selected version to the
    // entry of text `text`.
    void versionChosen(PackageSystemPackageInfo *package, const QString &text);
    // Marks Install what installed packages need directly and is not
    // installed; whether a code changed.
    bool markMissingDependencies();

private:
    void setCode(PackageSystemPackageInfo *package, int code) { m_rows.setAction(package, code); }
    PackageSet rowsOf(const PackageSet &packages) const;
    void askAbout(PackageSystemPackageInfo *package, int kind, const PackageSet &related, int yesCode,
                  int noCode);
    void updateRelated(const PackageSet &related);
    // The newest offered version becomes the selected one, shown in the row.
    void selectNewest(PackageSystemPackageInfo *package);

    const PackageTable &m_table;
    PackageMarkingRows &m_rows;
    PackageMarkingQuestions &m_questions;
    int m_clickAction = 0;
};

// The first offered version (newest first) that the chooser text names: its
// major alone, major and minor, or more; the suffix plays no part. None
// when no version matches.
PackageVersionEntry *matchingVersion(const PackageSystemPackageInfo &package, const QString &text);
// Selects the version the text names; whether the selection changed.
bool selectVersionText(PackageSystemPackageInfo &package, const QString &text);
// Two versions are the same when major, minor, revision and build agree, a
// missing part matching anything.
bool versionsDiffer(const Version &a, const Version &b);

// The filter words: the text split at single blanks, empty words dropped.
QStringList packageFilterWords(const QString &text);
// Whether the package passes the filter text with its prefixes "Status:",
// "Type:", "Action:", "Title:" and "Depends:", or else its words.
bool packageMatchesFilter(const PackageTable &table, const PackageSystemPackageInfo &package,
                          const QString &filter);
// Whether the status filter keeps the package (installed keeps updates
// too), hiding those the click action cannot mark.
bool packageKeptByStatus(const PackageSystemPackageInfo &package, int status, int clickAction);
// Not installed and deprecated or replaced.
bool packageHiddenAsLegacy(const PackageSystemPackageInfo &package);
// The "Type" column: the kind's full name without " Package".
QString packageTypeColumnText(int kind);
// The group of a package: its company, board maker, CPU maker or "Generic".
QString packageGroupVendor(const PackageSystemPackageInfo &package);
