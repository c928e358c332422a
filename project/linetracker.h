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

public:
    // The entries moved to make room for a line tracked between others, by
    // every tracker of the process so far: lines tracked in either order
    // move none.
    static quint64 entriesMoved();

private:
    struct Change
    {
        int line;
        int delta;
    };

    // Reported line -> current line, ordered by the reported line, rising
    // or (m_falling) falling.
    using Lines = std::vector<std::pair<int, int>>;

    static int moved(int current, const Change &change);
    Lines::const_iterator lineOf(int reported) const;
    Lines::iterator firstNotBefore(int reported);
    // Whether `reported` comes after every line held, in the array's order.
    bool goesLast(int reported) const;

    Path m_path;
    // Present when history is kept; most trackers keep none and carry only
    // the pointer.
    std::unique_ptr<std::vector<Change>> m_history;
    // A sorted array rather than a tree: a build log makes a tracker for
    // every file a diagnostic names, most of them with one or two lines,
    // and a tree node a line cost more than the lines themselves. Tools
    // report a file's lines in order, some from its end: the array takes
    // the order of the first two lines, so that either order only appends.
    Lines m_lines;
    bool m_falling = false;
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
