#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <functional>

// The one depth-first walk over a directory tree. Every walk states how it
// treats symbolic links to directories, and no walk runs round a cycle of
// links: a directory whose real path is being listed (an ancestor) is never
// entered again, and with `Revisit::Never` no real directory is entered
// twice in one walk.
//
// The walker lists each directory once (never "." and ".."), hands every
// entry to `visit` and descends into the entries with `isDirectory` set that
// `visit` answers `Enter` for. `leave` follows each such entry once, after
// its contents (also when the walker did not list it, being a revisit).
class DirectoryWalker
{
public:
    enum class LinkPolicy {
        // A link to a directory is walked like the directory.
        FollowLinks,
        // A link is an entry of its own (`isDirectory` false) and never walked.
        SkipLinks,
        // A directory is walked only when its real path lies inside the
        // root's real path (the root itself included); a link out of the
        // root is an entry of its own like under SkipLinks.
        StayInsideRoot,
    };
    enum class Revisit {
        Never,       // each real directory is entered once per walk
        UnlessOpen,  // entered again unless it is one being listed
    };
    enum class Action { Enter, Skip, Stop };

    struct Entry
    {
        QString name;         // the file name
        QString path;         // the listed directory's path, '/' and the name
        QString relativePath; // the path below the walk's start, '/'-separated
        QFileInfo info;       // as listed (links followed where Qt does)
        int depth = 0;        // 0 for entries of the start directory
        // A directory the walk may enter under its link policy.
        bool isDirectory = false;
        // A directory the walk will not list because of its revisit rule.
        bool isRevisit = false;
    };

    using Visitor = std::function<Action(const Entry &)>;
    using Leaver = std::function<void(const Entry &)>;

    explicit DirectoryWalker(LinkPolicy policy, Revisit revisit = Revisit::Never);

    // The listing of every directory: the kinds of entry and their order
    // (QDir's filter and sort flags; "." and ".." are always left out).
    // Default: all entries but hidden ones, by name ignoring case.
    void setListing(QDir::Filters filters, QDir::SortFlags sorting);
    // The directory StayInsideRoot keeps to; by default the start directory.
    void setRoot(const QString &root);

    // Walks the directory `start`; false when `visit` answered Stop. A start
    // that is no directory lists nothing.
    bool walk(const QString &start, const Visitor &visit, const Leaver &leave = Leaver());

private:
    struct Level;
    bool mayEnterDirectory(const QFileInfo &info, const QString &realPath) const;
    bool isInsideRoot(const QString &realPath) const;

    LinkPolicy m_policy;
    Revisit m_revisit;
    QDir::Filters m_filters = QDir::AllEntries;
    QDir::SortFlags m_sorting = QDir::Name | QDir::IgnoreCase;
    QString m_root;
    QString m_realRoot;
};
