#pragma once

#include "support/path.h"
#include "support/texthash.h"

#include <QObject>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// The lines of one file that the build log handed out, as the tools
// reported them, with where they are now that the file has been edited.
// Inserted lines move the lines at and below the insertion point down;
// deleted lines become -1 for good.
class LineTracker : public QObject
{
    Q_OBJECT

public:
    LineTracker(const Path &path, bool keepHistory, QObject *parent = nullptr);

    const Path &path() const { return m_path; }
    // The current line of a reported line: -1 when it was deleted, or when
    // it was never tracked and no history is kept; with history an
    // untracked line is replayed through every edit since the start.
    int line(int reported) const;

public Q_SLOTS:
    void clear();
    // Starts (or restarts) following the reported line where it is now.
    void track(int line);
    // `delta` lines were inserted at `line` (delta > 0) or deleted from it
    // on (delta < 0).
    void changed(int line, int delta);

private:
    struct Change
    {
        int line;
        int delta;
    };

    // Reported line -> current line, ordered by the reported line.
    using Lines = std::vector<std::pair<int, int>>;

    static int moved(int current, const Change &change);
    Lines::const_iterator lineOf(int reported) const;

    Path m_path;
    // Present when history is kept; most trackers keep none and carry only
    // the pointer.
    std::unique_ptr<std::vector<Change>> m_history;
    // A sorted array rather than a tree: a build log makes a tracker for
    // every file a diagnostic names, most of them with one or two lines,
    // and a tree node a line cost more than the lines themselves.
    Lines m_lines;
};

// One LineTracker per file, found by bisection over the files ordered by
// their normalised paths (so "a/./b.c" and "a/b.c" share one).
class FileLineTracker : public QObject
{
    Q_OBJECT

public:
    FileLineTracker(bool keepHistory, QObject *parent = nullptr, const QString &name = QString());
    ~FileLineTracker() override;

    // The current line of a reported line of the file; -1 for a file that
    // was never tracked.
    int line(const Path &path, int reported) const;
    bool keepsHistory() const { return m_keepHistory; }

public Q_SLOTS:
    void clear();
    void track(const Path &path, int line);
    // An edit of a file nothing is tracked in is ignored.
    void changed(const Path &path, int line, int delta);

private:
    LineTracker *find(const Path &path) const;

    bool m_keepHistory;
    // Children of this object, by path: a new file goes in without moving
    // the others (a sorted array made a build of 100,000 files quadratic).
    // By the paths' normalised texts, which is how paths compare: a build
    // log of many files looks one up per diagnostic.
    std::unordered_map<QString, LineTracker *, TextHash> m_trackers;
};
