/*
 * Holds the state of one row of the log: counters, flag word, icon, timing and steps. The counters
 * and the flag word together choose the icon. An entry ends once: complete(), terminate(), fail()
 * and cancel() do nothing after the first of them has set m_finished. Texts, times and steps that
 * few rows need live in a separate block, made by the first write.
 */
#include "project/buildlogentry.h"

#include "project/buildlogsink.h"

void BuildLogEntry::count(int kind)
{
    // For a group this is the kind counted last, not the worst one: after an error and then a
    // note, locationKind() gives the note.
    m_location.setSeverity(kind);
    switch (kind) {
    case Bookmark::Remark: ++m_remarkCount; break;
    case Bookmark::Note: ++m_noteCount; break;
    case Bookmark::Warning: ++m_warningCount; break;
    case Bookmark::Error: ++m_errorCount; break;
    case Bookmark::Fatal:
        ++m_fatalCount;
        ++m_errorCount;
        break;
    default: break;
    }
    updateIcon();
}

void BuildLogEntry::setCounts(int errors, int warnings, int notes)
{
    m_errorCount = errors;
    m_warningCount = warnings;
    m_noteCount = notes;
}

void BuildLogEntry::setFlags(unsigned flags)
{
    m_flags = flags;
    m_wrap = flags & BuildLogFlag::Wrap;
    // The bit can only open the entry; a word without it leaves an open entry open.
    if (flags & BuildLogFlag::Open)
        m_open = true;
    if (flags & BuildLogFlag::Timed) {
        details().startTime = QDateTime::currentDateTime();
        m_runningFrame = 0;
    }
}

void BuildLogEntry::setText(const QString &text)
{
    m_messageText = text;
    updateIcon();
}

void BuildLogEntry::updateIcon()
{
    // Tested through m_details, so that a plain diagnostic gets no block just for being asked.
    if (m_details && !m_details->ownIcon.isEmpty())
        return;
    // The first match wins: one warning and three notes give the warning icon. Without a match the
    // icon set before stays.
    if (m_fatalCount > 0 || m_errorCount > 0)
        m_icon = BuildLogIcon::Error;
    else if (m_warningCount > 0)
        m_icon = BuildLogIcon::Warning;
    else if (m_flags & BuildLogFlag::Terminated)
        m_icon = BuildLogIcon::Stopped;
    else if (m_remarkCount > 0)
        m_icon = BuildLogIcon::Empty;
    else if (m_noteCount > 0)
        m_icon = BuildLogIcon::Note;
}

// Differs from updateIcon() in that it ignores an own icon, which the caller must check first, and
// takes no account of remarks.
void BuildLogEntry::chooseGroupIcon()
{
    if (m_fatalCount > 0 || m_errorCount > 0)
        m_icon = BuildLogIcon::Error;
    else if (m_warningCount > 0)
        m_icon = BuildLogIcon::Warning;
    else if (m_flags & BuildLogFlag::Terminated)
        m_icon = BuildLogIcon::Stopped;
    else if (m_noteCount > 0)
        m_icon = BuildLogIcon::Note;
    else
        m_icon = BuildLogIcon::GreenDot;
}

void BuildLogEntry::setFill(int fill)
{
    // Zero is what an entry without the block reports already, so storing it would only cost
    // memory.
    if (fill != 0 || m_details)
        details().fill = fill;
}

void BuildLogEntry::setHighlight(int start, int length, unsigned rgb)
{
    m_highlightStart = start;
    m_highlightLength = length;
    m_highlightColor = rgb;
}

void BuildLogEntry::complete()
{
    if (m_finished)
        return;
    m_finished = true;
    updateTiming();
    details().statusText = completedText();
}

bool BuildLogEntry::isDiagnostic() const
{
    return BuildLogFlag::isDiagnostic(int(m_flags));
}

bool BuildLogEntry::isTopLevelDiagnostic() const
{
    return !m_parent && isDiagnostic();
}

QString BuildLogEntry::completedText() const
{
    if (!isDiagnostic())
        return QStringLiteral("Completed");
    return kind() == BuildLogFlag::Warning ? QStringLiteral("Warning") : QStringLiteral("Error");
}

void BuildLogEntry::terminate()
{
    if (m_finished)
        return;
    m_flags |= BuildLogFlag::Terminated;
    m_finished = true;
    updateTiming();
    details().statusText = QStringLiteral("Terminated");
}

void BuildLogEntry::fail()
{
    if (m_finished)
        return;
    // terminate() has to come first, because it writes its own status, which is replaced below. A
    // failed entry therefore carries the Terminated bit too.
    terminate();
    m_failed = true;
    details().statusText = QStringLiteral("Failed");
}

void BuildLogEntry::cancel()
{
    if (m_finished)
        return;
    terminate();
    details().statusText = QStringLiteral("Cancelled");
}

void BuildLogEntry::updateTiming()
{
    details().timingUpdated = QDateTime::currentDateTime();
}

bool BuildLogEntry::setTotalSteps(int total)
{
    // Without the block the getter answers 0, so setting 0 on such an entry allocates nothing.
    if (totalSteps() == total)
        return false;
    details().totalSteps = total;
    return true;
}

void BuildLogEntry::resetSteps(int total)
{
    details().totalSteps = total;
    details().doneSteps = 0;
}

bool BuildLogEntry::setDoneSteps(int done)
{
    if (doneSteps() == done)
        return false;
    details().doneSteps = done;
    updateTiming();
    return true;
}

bool BuildLogEntry::stepDone()
{
    // The count stops at the total: at 3 of 3, or with no total set, nothing changes.
    if (doneSteps() >= totalSteps())
        return false;
    ++details().doneSteps;
    updateTiming();
    return true;
}

BuildLogEntry::Details &BuildLogEntry::details()
{
    if (!m_details)
        m_details = std::make_unique<Details>();
    return *m_details;
}

void BuildLogEntry::animate()
{
    // Goes 0, 1, 2, 3 and back to 0; an entry never timed stays at -1, and a finished one keeps
    // its last frame.
    if (m_runningFrame >= 0 && !m_finished)
        m_runningFrame = (m_runningFrame + 1) % 4;
}

void BuildLogEntry::setLocation(const Bookmark &location)
{
    m_location = CompactBookmark(location);
    // Set even for an empty location, which marks a row as located although it leads nowhere.
    m_located = true;
    m_dragEnabled = !location.url().isEmpty();
}

int BuildLogEntry::depth() const
{
    int levels = 0;
    for (const BuildLogEntry *up = m_parent; up; up = up->m_parent)
        ++levels;
    return levels;
}

// A build log holds one entry per diagnostic: each byte counts a hundred
// thousand times, and past this size each takes the heap's next size of
// block (240 bytes with its header, then 256).
static_assert(sizeof(BuildLogEntry) <= 232, "BuildLogEntry grew past its heap block");
