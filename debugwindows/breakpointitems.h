#pragma once

#include "debugwindows/model/breakpointrecord.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QList>

class BreakpointWindow;
class DebuggerBreakpoint;
class SymbolicDebuggerInterface;

// A breakpoint placed in one debugger of the session. The debugger owns the
// breakpoint (it frees it in deleteBreakpoint); the pair is only valid
// while the debugger is among the host's debuggers.
struct BreakpointPlacement
{
    SymbolicDebuggerInterface *debugger = nullptr;
    DebuggerBreakpoint *breakpoint = nullptr;
};

class BreakpointGroupItem;

// One breakpoint, or one exception the debugger can catch, as a row of the
// Breakpoints window: the stored description (`record`) and its placements in
// the session's debuggers, at most one per debugger in the order made.
// Everything that changes a breakpoint ends in setState, the state machine
// that places it in every debugger, removes it, or switches an exception
// catch, and then shows the outcome in the row's mark and text.
class BreakpointListItem : public StudioListViewItem
{
public:
    static constexpr int RTTI = 0x4000;

    // A new row at the end of the group: enabled (stored, not placed), no
    // ignore count, line -1, every flag off, every text empty.
    BreakpointListItem(BreakpointGroupItem *group, bool isBreakpoint);
    // A breakpoint row after `source` in its group with its description
    // (not its placements, hit mark, message or permanent flag), state 1
    // stored without placing.
    explicit BreakpointListItem(const BreakpointListItem &source);
    ~BreakpointListItem() override;
    BreakpointListItem &operator=(const BreakpointListItem &) = delete;

    int rtti() const override { return RTTI; }
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

    BreakpointRecord &record() { return m_record; }
    const BreakpointRecord &record() const { return m_record; }
    BreakpointWindow *window() const { return m_window; }

    // The state machine (see the class comment). No exception leaves it.
    void setState(BreakpointState requested);
    BreakpointState state() const { return m_record.state; }
    void reapplyState() { setState(m_record.state); }

    void updateText();
    QString displayText() const { return m_record.displayText(); }
    bool isTrace() const { return m_record.isTrace(); }
    // The state's mark in column 0; 0 and unknown states change nothing.
    void updatePixmap(BreakpointState state);
    // The tool tip: the set breakpoint's description in the current
    // debugger, else the message.
    QString statusText() const;
    // The current debugger's breakpoint of this row, or null.
    DebuggerBreakpoint *currentDebuggerBreakpoint() const;
    // The session is over: forgets every placement without a debugger call,
    // clears the hit mark and updates the text.
    void forgetPlacements();
    const QList<BreakpointPlacement> &placements() const { return m_placements; }

    bool matches(const Path &file, int line) const { return m_record.matches(file, line); }
    BreakpointGroupItem *group() const;
    QString groupName() const;
    void setHit(bool hit);
    // Shows the text and mark anew, after dropping the placements of
    // debuggers that have gone.
    void refresh();

private:
    void removeFromDebuggers();
    void placeInDebuggers();
    void placeIn(SymbolicDebuggerInterface *debugger);
    void switchException(BreakpointState requested);
    void showState();
    void leaveWindow();
    // Drops the placements of debuggers that left the session, before
    // anything looks at their breakpoints.
    void dropDeadPlacements() const;
    BreakpointPlacement *placementOf(SymbolicDebuggerInterface *debugger) const;

    BreakpointWindow *m_window;
    BreakpointRecord m_record;
    mutable QList<BreakpointPlacement> m_placements;
};

// A group of breakpoint rows; its name is its column-0 text. The group
// "Breakpoints" is the default group.
class BreakpointGroupItem : public StudioListViewItem
{
public:
    static constexpr int RTTI = 0x4001;

    // A top-level row at the end of the window's list.
    BreakpointGroupItem(BreakpointWindow *window, const QString &name);
    ~BreakpointGroupItem() override;

    int rtti() const override { return RTTI; }
    QPixmap pixmap(int column) const override;
    // An exception group comes after an ordinary group.
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;

    QString name() const { return text(0); }
    bool isExceptionGroup() const { return m_isExceptionGroup; }
    void setExceptionGroup(bool exceptionGroup) { m_isExceptionGroup = exceptionGroup; }
    BreakpointWindow *window() const { return m_window; }
    // The breakpoint rows, in order.
    QList<BreakpointListItem *> rows() const;

private:
    BreakpointWindow *m_window;
    bool m_isExceptionGroup = false;
};

// A list row as a breakpoint row or a group, or null for other rows.
BreakpointListItem *asBreakpointRow(QTreeWidgetItem *item);
BreakpointGroupItem *asGroupRow(QTreeWidgetItem *item);
