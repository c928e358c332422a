#pragma once

#include "support/compactbookmark.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

// The icon an entry of the build log shows in its first column; the view
// maps each to an image of the icon registry.
enum class BuildLogIcon : quint8 {
    Blank,     // the transparent spacer of a new entry
    Empty,     // no image (an entry that counted only remarks)
    GreenDot,
    AlignLeft, // a message in the application's font
    Note,
    Warning,
    Error,
    Stopped,   // a step that did not succeed and counted no error or warning
};

// One entry of the build log's tree: a group (a project, a build step), a
// message or a diagnostic. It carries its texts, the flag word (bits in
// BuildLogFlag), the counters of the diagnostics counted in it, a step count
// with start time, and an optional location. The model (BuildLogModel)
// creates, moves and deletes entries and tells its views; an entry's own
// operations change only the entry.
class BuildLogEntry
{
public:
    explicit BuildLogEntry(BuildLogEntry *parent = nullptr) : m_parent(parent) {}
    BuildLogEntry(const BuildLogEntry &) = delete;
    BuildLogEntry &operator=(const BuildLogEntry &) = delete;

    // ---- counters
    int fatalCount() const { return m_fatalCount; }
    int errorCount() const { return m_errorCount; }
    int warningCount() const { return m_warningCount; }
    int noteCount() const { return m_noteCount; }
    int remarkCount() const { return m_remarkCount; }
    // Takes the kind as the location's kind and counts it: a fatal error
    // raises the fatal and the error count; kinds 0 and above 5 raise
    // nothing. The icon follows the counters.
    void count(int kind);
    // Sets three counters without touching the icon (summary rows).
    void setCounts(int errors, int warnings, int notes);

    // ---- flags and style
    unsigned flags() const { return m_flags; }
    // Stores the word and applies its style: wrap state, opened when the
    // open bit is set, and for a timed entry the start time (now) and the
    // running indicator's first frame.
    void setFlags(unsigned flags);
    int kind() const { return int(m_flags & 0xFF); }
    bool isBold() const { return m_flags & 0x100; }
    bool isUnderlined() const { return m_flags & 0x200; }
    bool usesApplicationFont() const { return m_flags & 0x400; }
    bool wraps() const { return m_wrap; }
    void setWrap(bool wrap) { m_wrap = wrap; }
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }

    // ---- texts and icon
    QString messageText() const { return m_messageText; }
    // Stores the message and refreshes the icon from the counters.
    void setText(const QString &text);
    QString statusText() const { return m_details ? m_details->statusText : QString(); }
    void setStatusText(const QString &text) { details().statusText = text; }
    QString badgeText() const { return m_details ? m_details->badgeText : QString(); }
    void setBadgeText(const QString &text) { details().badgeText = text; }
    // What the group builds (a project's output file); empty for none.
    QString targetText() const { return m_details ? m_details->targetText : QString(); }
    void setTargetText(const QString &text) { details().targetText = text; }
    QString timingText() const { return m_details ? m_details->timingText : QString(); }
    void setTimingText(const QString &text) { details().timingText = text; }
    QString rateText() const { return m_details ? m_details->rateText : QString(); }
    void setRateText(const QString &text) { details().rateText = text; }
    // The icon key the owner set; while it is not empty it is the icon and
    // the counters no longer choose one.
    QString ownIcon() const { return m_details ? m_details->ownIcon : QString(); }
    void setOwnIcon(const QString &key) { details().ownIcon = key; }
    BuildLogIcon icon() const { return m_icon; }
    void setIcon(BuildLogIcon icon) { m_icon = icon; }
    // The icon the counters give (an own icon wins): error, warning, the
    // stopped mark for a stopped or failed entry, empty for remarks only,
    // note; unchanged when nothing was counted and nothing stopped.
    void updateIcon();
    // The icon of an ended group: error, warning, the stopped mark, note or
    // the green dot.
    void chooseGroupIcon();
    // The fill of the entry's gradient; 0 for none.
    int fill() const { return m_details ? m_details->fill : 0; }
    void setFill(int fill);
    // The marked range of the message text (results); length 0 for none.
    int highlightStart() const { return m_highlightStart; }
    int highlightLength() const { return m_highlightLength; }
    unsigned highlightColor() const { return m_highlightColor; }
    void setHighlight(int start, int length, unsigned rgb);

    // ---- state and steps
    bool isFinished() const { return m_finished; }
    // Unless finished: finished, timing updated, and the status
    // `completedText`.
    void complete();
    // What a finished row says it came to: "Completed" for a task, while a
    // warning or an error, which is no task, names its kind ("Warning",
    // "Error"), at the top of the log and in a group alike.
    QString completedText() const;
    // A warning or an error row (its kind; a fatal error counts): a row of
    // its own kind, not a task that runs or ends.
    bool isDiagnostic() const;
    // Such a row at the top of the log, with no group to count it or to
    // show it in: it counts itself and shows its kind's mark as a card.
    bool isTopLevelDiagnostic() const;
    // Unless finished: the terminated bit, finished, timing updated,
    // status "Terminated".
    void terminate();
    // The same for a step whose command failed: status "Failed".
    void fail();
    // Whether fail() ended the entry.
    bool isFailed() const { return m_failed; }
    // The same for a task the user stopped: status "Cancelled".
    void cancel();
    QDateTime startTime() const { return m_details ? m_details->startTime : QDateTime(); }
    void setStartTime(const QDateTime &time) { details().startTime = time; }
    // When the timing was last brought up to date; the view derives the
    // elapsed time, the estimate and the rate from it.
    QDateTime timingUpdated() const { return m_details ? m_details->timingUpdated : QDateTime(); }
    void updateTiming();
    int totalSteps() const { return m_details ? m_details->totalSteps : 0; }
    int doneSteps() const { return m_details ? m_details->doneSteps : 0; }
    // Each answers whether anything changed.
    bool setTotalSteps(int total);
    void resetSteps(int total);
    bool setDoneSteps(int done);
    bool stepDone();
    // The running indicator's frame (0 to 3); -1 before the timed bit.
    int runningFrame() const { return m_runningFrame; }
    void animate();

    // ---- location and navigation
    bool isLocated() const { return m_located; }
    // The location as it was stored, made again from its compact form, with
    // its identity: made the first time it is asked for and kept, so that
    // every record made of it (as the diagnostic comes, when it joins the
    // navigation list, a remark's copy) is the same one.
    Bookmark location() const { return m_location.identifiedBookmark(); }
    // The location's kind and url, read without making it.
    int locationKind() const { return m_location.severity(); }
    QString locationUrl() const { return m_location.url(); }
    // Stores the location and sets the located flag; dragging is possible
    // for a location with a url.
    void setLocation(const Bookmark &location);
    bool isDragEnabled() const { return m_dragEnabled; }
    int navigationIndex() const { return m_navigationIndex; }
    void setNavigationIndex(int index) { m_navigationIndex = index; }

    // ---- tree
    BuildLogEntry *parent() const { return m_parent; }
    const std::vector<std::unique_ptr<BuildLogEntry>> &children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }
    BuildLogEntry *lastChild() const { return m_children.empty() ? nullptr : m_children.back().get(); }
    int depth() const;

private:
    friend class BuildLogModel;

    // What groups and timed steps show beside their text; a diagnostic, of
    // which a build log holds many, has none and keeps no room for it.
    struct Details
    {
        QString statusText;
        QString badgeText;
        QString timingText;
        QString targetText;
        QString rateText;
        QString ownIcon;
        QDateTime startTime;
        QDateTime timingUpdated;
        int totalSteps = 0;
        int doneSteps = 0;
        // The row's gradient (groups and steps that ended).
        int fill = 0;
    };
    Details &details();
    std::unique_ptr<Details> m_details;

    QString m_messageText;
    CompactBookmark m_location;
    BuildLogEntry *m_parent;
    std::vector<std::unique_ptr<BuildLogEntry>> m_children;

    // The numbers, then the small fields packed together: one between
    // larger fields would leave padding, and a build log holds many entries.
    int m_fatalCount = 0;
    int m_errorCount = 0;
    int m_warningCount = 0;
    int m_noteCount = 0;
    int m_remarkCount = 0;
    unsigned m_flags = 0;
    int m_navigationIndex = -1;
    int m_highlightStart = -1;
    int m_highlightLength = 0;
    unsigned m_highlightColor = 0;

    qint8 m_runningFrame = -1;
    BuildLogIcon m_icon = BuildLogIcon::Blank;
    // One bit each: with them an entry fits the heap's block of 240 bytes
    // (buildlogentry.cpp checks it).
    bool m_finished : 1 = false;
    bool m_failed : 1 = false;
    bool m_located : 1 = false;
    bool m_wrap : 1 = false;
    bool m_open : 1 = false;
    bool m_dragEnabled : 1 = false;
    // Every located entry below has been registered for navigation; cleared
    // when an entry is added below.
    bool m_subtreeRegistered : 1 = false;
};
