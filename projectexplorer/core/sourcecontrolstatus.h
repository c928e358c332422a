#pragma once

#include "projectexplorer/core/sourcecontrolinterface.h"

#include <QList>
#include <QString>

#include <utility>

// The connection of the Project window to a provider, copied from the
// provider's texts when it connected.
struct SourceControlConnection
{
    QString workingCopyRoot;
    QString repositoryRoot;
    QString repositoryPath; // inside the repository; may be empty

    static SourceControlConnection fromInfo(const SourceControlConnectionInfo &info);
};

// The source-control record of one project item: the state of its file in
// the working copy, what the provider reported, and which icons it shows.
// Icons are roles here; the GUI library maps each role to a pixmap of the
// icon store, so this record needs no GUI module.
struct SourceControlStatus
{
    enum State : int { NotControllable = 0, UnknownAtPresent = 1, Controlled = 2, NotControlled = 3 };

    enum class Icon {
        None,
        PlainFile,
        Unknown,
        NotControlled,
        Conflict,
        Modified,
        Added,
        Removed,
        Clean,
        UpdateAvailableColumn,
        ModifiedColumn,
        CleanColumn,
        UnknownColumn,
    };

    int state = NotControllable;
    int flags = 0; // SourceControlFileStatus::Flag bits
    QString statusText;
    QString localRevision;
    QString remoteRevision;
    QString lastAuthor;
    QString relativePath; // below the working-copy root, '/'-separated
    QString providerStatus;
    Icon basePixmap = Icon::PlainFile;

    // Forgets what the provider reported: flags, revisions, author and its
    // status text; the state, status text, path and icon stay.
    void clear();

    // The status icon (the row badge) and the status column's icon.
    Icon pixmap() const;
    Icon columnPixmap() const;

    // Takes a provider's answer and tells which state the item takes: an
    // answer without `controlled` gives NotControlled and nothing of it is
    // used; otherwise the flags and the four texts (Latin-1) are copied and
    // the process-wide count of applied answers grows by one. The caller
    // sets the state, which derives the status text.
    State takeProviderAnswer(const SourceControlFileStatus &answer);
};

// "//a///b/" -> "a/b": doubled slashes folded, then one leading and one
// trailing slash removed.
void normaliseSlashes(QString &text);

// Normalises both texts in place; true with the path below the root in
// `result` (empty for the root itself). Otherwise false, and `result` is
// untouched. Case-sensitive.
bool relativePathBelow(QString &root, QString &path, QString &result);

// The record's location in the repository: the repository root, the
// repository path when there is one, then the item's relative path.
QString repositoryLocation(const SourceControlStatus &record, const SourceControlConnection &connection);

// The path below the repository root: the repository path (when there is
// one), then the relative path.
QString pathFromRepositoryRoot(const SourceControlConnection &connection, const QString &relativePath);

// What the properties window lists for a Controlled item, as (property key,
// text) pairs in their fixed order. An empty provider name lists "None".
// Holds the source-control mutex while the values are assembled.
struct SourceControlStatusContext
{
    bool connected = false; // rows are not controllable otherwise
    QString providerName;
    SourceControlConnection connection;
    QString workingFilePath;
};
QList<std::pair<QString, QString>> sourceControlStatusValues(const SourceControlStatus &record,
                                                             const SourceControlStatusContext &context);
