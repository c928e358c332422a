#include "project/linetracker.h"

#include <algorithm>
#include <atomic>

LineTracker::LineTracker(const Path &path, bool keepHistory, QObject *parent)
    : QObject(parent), m_path(path), m_history(keepHistory ? std::make_unique<std::vector<Change>>() : nullptr)
{
    setObjectName(QStringLiteral("line-tracker"));
}

// Where a line that is now at `current` is after the change.
int LineTracker::moved(int current, const Change &change)
{
    if (current == -1 || current < change.line)
        return current;
    if (change.delta < 0 && current < change.line - change.delta)
        return -1; // inside the deleted range
    return current + change.delta;
}

namespace {

std::atomic<quint64> movedEntries{0};

// The first entry that does not come before `reported` in the array's order.
template <typename Lines>
auto firstNotBefore(Lines &lines, bool falling, int reported)
{
    if (falling)
        return std::lower_bound(lines.begin(), lines.end(), reported,
                                [](const std::pair<int, int> &entry, int line) { return entry.first > line; });
    return std::lower_bound(lines.begin(), lines.end(), reported,
                            [](const std::pair<int, int> &entry, int line) { return entry.first < line; });
}

} // namespace

quint64 LineTracker::entriesMoved()
{
    return movedEntries.load(std::memory_order_relaxed);
}

LineTracker::Lines::const_iterator LineTracker::lineOf(int reported) const
{
    const auto found = ::firstNotBefore(m_lines, m_falling, reported);
    return found != m_lines.end() && found->first == reported ? found : m_lines.end();
}

LineTracker::Lines::iterator LineTracker::firstNotBefore(int reported)
{
    return ::firstNotBefore(m_lines, m_falling, reported);
}

bool LineTracker::goesLast(int reported) const
{
    return m_lines.empty() || (m_falling ? m_lines.back().first > reported : m_lines.back().first < reported);
}

int LineTracker::line(int reported) const
{
    const auto found = lineOf(reported);
    if (found != m_lines.end())
        return found->second;
    if (!m_history)
        return -1;
    int current = reported;
    for (const Change &change : *m_history) {
        current = moved(current, change);
        if (current == -1)
            break;
    }
    return current;
}

void LineTracker::clear()
{
    if (m_history)
        m_history->clear();
    m_lines.clear();
}

void LineTracker::track(int line)
{
    // The second line sets the order: a file reported from its end keeps
    // its lines falling, and each goes at the end as well.
    if (m_lines.size() == 1 && line < m_lines.front().first)
        m_falling = true;
    else if (m_lines.size() <= 1)
        m_falling = false;
    if (goesLast(line)) {
        m_lines.emplace_back(line, line);
        return;
    }
    const auto at = firstNotBefore(line);
    if (at != m_lines.end() && at->first == line) {
        at->second = line;
        return;
    }
    movedEntries.fetch_add(quint64(m_lines.end() - at), std::memory_order_relaxed);
    m_lines.emplace(at, line, line);
}

void LineTracker::changed(int line, int delta)
{
    const Change change{line, delta};
    if (m_history)
        m_history->push_back(change);
    for (auto &entry : m_lines)
        entry.second = moved(entry.second, change);
}

FileLineTracker::FileLineTracker(bool keepHistory, QObject *parent, const QString &name)
    : QObject(parent), m_keepHistory(keepHistory)
{
    if (!name.isEmpty())
        setObjectName(name);
}

FileLineTracker::~FileLineTracker()
{
    clear();
}

LineTracker *FileLineTracker::find(const Path &path) const
{
    const auto found = m_trackers.find(path.toString());
    return found != m_trackers.end() ? found->second : nullptr;
}

int FileLineTracker::line(const Path &path, int reported) const
{
    const LineTracker *tracker = find(path);
    return tracker ? tracker->line(reported) : -1;
}

void FileLineTracker::clear()
{
    // Deleted in the order they were made, which is the order of the
    // children list: each then leaves from the list's front, at no cost,
    // where deleting them by path would search and shift the list each
    // time (seconds for a build log of 100,000 files).
    m_trackers.clear();
    const QObjectList made = children();
    for (QObject *child : made) {
        if (LineTracker *tracker = qobject_cast<LineTracker *>(child))
            delete tracker;
    }
}

void FileLineTracker::track(const Path &path, int line)
{
    LineTracker *&tracker = m_trackers[path.toString()];
    if (!tracker)
        tracker = new LineTracker(path, m_keepHistory, this); // owned as a child
    tracker->track(line);
}

void FileLineTracker::changed(const Path &path, int line, int delta)
{
    if (LineTracker *tracker = find(path))
        tracker->changed(line, delta);
}
