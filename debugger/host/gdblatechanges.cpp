/*
 * Keeps two independent lists: answers still owed, looked up by token, and breakpoints set late,
 * looked up by location or number. Entries go in at the back and searches start at the front, so
 * of two with the same key the older is found first. Taking an entry removes it and hands it to
 * the caller.
 */
#include "debugger/host/gdblatechanges.h"

#include <algorithm>

void GDBLateChanges::await(const QString &token, GDBLateAnswer answer)
{
    Change change{token, QElapsedTimer(), std::move(answer)};
    // A timer that was never started has no meaningful elapsed time, and awaitsWithin reads it for
    // each stored change.
    change.since.start();
    m_changes.push_back(std::move(change));
}

bool GDBLateChanges::awaits(const QString &token) const
{
    return std::any_of(m_changes.begin(), m_changes.end(), [&](const Change &c) { return c.token == token; });
}

bool GDBLateChanges::awaitsWithin(qint64 ms) const
{
    return std::any_of(m_changes.begin(), m_changes.end(), [&](const Change &c) { return c.since.elapsed() < ms; });
}

GDBLateAnswer GDBLateChanges::take(const QString &token)
{
    const auto found =
        std::find_if(m_changes.begin(), m_changes.end(), [&](const Change &c) { return c.token == token; });
    if (found == m_changes.end())
        return GDBLateAnswer();
    // Moved out before the erase, which destroys the element that `found` points to.
    GDBLateAnswer answer = std::move(found->answer);
    m_changes.erase(found);
    return answer;
}

void GDBLateChanges::keepBreakpoint(const QString &location, std::unique_ptr<GDBBreakpoint> breakpoint)
{
    m_breakpoints.emplace_back(location, std::move(breakpoint));
}

std::unique_ptr<GDBBreakpoint> GDBLateChanges::takeBreakpoint(const QString &location)
{
    const auto found = std::find_if(m_breakpoints.begin(), m_breakpoints.end(),
                                    [&](const auto &kept) { return kept.first == location; });
    if (found == m_breakpoints.end())
        return nullptr;
    std::unique_ptr<GDBBreakpoint> taken = std::move(found->second);
    m_breakpoints.erase(found);
    return taken;
}

GDBBreakpoint *GDBLateChanges::keptBreakpoint(const QString &number) const
{
    for (const auto &kept : m_breakpoints) {
        // The list accepts a null breakpoint, so the pointer is tested first. The result stays
        // owned by the list and dies with its entry.
        if (kept.second && kept.second->number() == number)
            return kept.second.get();
    }
    return nullptr;
}

std::vector<std::unique_ptr<GDBBreakpoint>> GDBLateChanges::takeBreakpoints()
{
    std::vector<std::unique_ptr<GDBBreakpoint>> taken;
    for (auto &kept : m_breakpoints)
        taken.push_back(std::move(kept.second));
    m_breakpoints.clear();
    return taken;
}

void GDBLateChanges::clear()
{
    m_changes.clear();
    m_breakpoints.clear();
}
