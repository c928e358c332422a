/*
 * Keeps the rows of the Breakpoints window in step with the debuggers of the session. A change
 * enters through setState, which during debugging places the breakpoint, removes it or switches an
 * exception catch, then stores the resulting state and shows it. Each row remembers its
 * breakpoints as placements; those of debuggers that have left the session are dropped before
 * their breakpoints are used. Debugger errors end up as the record's message, which the status
 * text shows while no breakpoint is set in the current debugger. A deleted row is taken out of its
 * group and handed to the window.
 */
#include "debugwindows/breakpointitems.h"

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/debugwindowhost.h"
#include "icons/images.h"
#include "widgets/itemviews/studiolistview.h"

namespace {

// The null pixmap for other states tells updatePixmap to keep the mark the row already has.
QPixmap stateMark(BreakpointState state, bool trace)
{
    switch (state) {
    case BreakpointEnabled:
        return trace ? *tracepointMarkPixmap() : *breakpointMarkPixmap();
    case BreakpointDisabled:
        return trace ? *tracepointRingPixmap() : *breakpointRingPixmap();
    case BreakpointNotSet:
        return trace ? *tracepointQueryPixmap() : *breakpointQueryPixmap();
    default:
        return QPixmap();
    }
}

} // namespace

// The group must not be null, as the window is taken from it.
BreakpointListItem::BreakpointListItem(BreakpointGroupItem *group, bool isBreakpoint)
    : StudioListViewItem(group, lastChildItem(group)), m_window(group->window())
{
    m_record.isBreakpoint = isBreakpoint;
}

// The fields are copied singly so that what belongs to the session stays behind. Copied placements
// would let two rows delete the same debugger breakpoint.
BreakpointListItem::BreakpointListItem(const BreakpointListItem &source)
    : StudioListViewItem(source.QTreeWidgetItem::parent(), const_cast<BreakpointListItem *>(&source)),
      m_window(source.m_window)
{
    m_record.ignoreCount = source.m_record.ignoreCount;
    m_record.file = source.m_record.file;
    m_record.line = source.m_record.line;
    m_record.useHardware = source.m_record.useHardware;
    m_record.stopAll = source.m_record.stopAll;
    m_record.isFunctionBreakpoint = source.m_record.isFunctionBreakpoint;
    m_record.expression = source.m_record.expression;
    m_record.action = source.m_record.action;
    m_record.trigger = source.m_record.trigger;
    m_record.hardware = source.m_record.hardware;
}

// The window may still hold this row, since leaveWindow hands deleted rows to it, so it must learn
// that the pointer is about to die.
BreakpointListItem::~BreakpointListItem()
{
    if (m_window)
        m_window->forgetDeleted(this);
}

void BreakpointListItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    // record() gives out a writable record, so the hit flag can change without setHit. The font is
    // brought into line here, and only when it differs.
    if (bold() != m_record.hit)
        setBold(m_record.hit);
    StudioListViewItem::paintCell(painter, palette, column, width, alignment);
}

// Null once the row has been taken out of its group, so callers have to check.
BreakpointGroupItem *BreakpointListItem::group() const
{
    return dynamic_cast<BreakpointGroupItem *>(QTreeWidgetItem::parent());
}

QString BreakpointListItem::groupName() const
{
    const BreakpointGroupItem *owner = group();
    return owner ? owner->name() : QString();
}

void BreakpointListItem::setHit(bool hit)
{
    m_record.hit = hit;
    setBold(hit);
}

void BreakpointListItem::updateText()
{
    setText(0, displayText());
}

void BreakpointListItem::updatePixmap(BreakpointState state)
{
    const QPixmap mark = stateMark(state, isTrace());
    if (!mark.isNull())
        setPixmap(0, mark);
}

// Compares debugger addresses only and never follows them, as a departed debugger may already be
// destroyed. With placements in A and B and only B still in the session, B's placement remains.
void BreakpointListItem::dropDeadPlacements() const
{
    if (m_placements.isEmpty())
        return;
    const QList<SymbolicDebuggerInterface *> alive = debugWindowHost()->debuggers();
    m_placements.erase(std::remove_if(m_placements.begin(), m_placements.end(),
                                      [&](const BreakpointPlacement &p) { return !alive.contains(p.debugger); }),
                       m_placements.end());
}

// The pointer leads into m_placements and is good only until that list changes.
BreakpointPlacement *BreakpointListItem::placementOf(SymbolicDebuggerInterface *debugger) const
{
    for (BreakpointPlacement &placement : m_placements)
        if (placement.debugger == debugger)
            return &placement;
    return nullptr;
}

DebuggerBreakpoint *BreakpointListItem::currentDebuggerBreakpoint() const
{
    SymbolicDebuggerInterface *current = debugWindowHost()->debugger();
    if (!current)
        return nullptr;
    dropDeadPlacements();
    const BreakpointPlacement *placement = placementOf(current);
    return placement ? placement->breakpoint : nullptr;
}

QString BreakpointListItem::statusText() const
{
    const DebuggerBreakpoint *breakpoint = currentDebuggerBreakpoint();
    if (breakpoint && breakpoint->isSet)
        return breakpoint->description();
    return m_record.message;
}

// Nothing is deleted through the debuggers here, because their breakpoints end with the session.
void BreakpointListItem::forgetPlacements()
{
    setHit(false);
    m_placements.clear();
    updateText();
}

// Outside debugging the requested state is simply stored and shown. While debugging, the stored
// state can differ from the request, because placing may fail.
void BreakpointListItem::setState(BreakpointState requested)
{
    dropDeadPlacements();
    BreakpointState state = requested;
    // The unsigned comparison also keeps negative values out; a state outside the known range is
    // stored without any debugger call.
    if (BreakpointWindow::isDebugging() && quint32(requested) <= BreakpointNotSet) {
        if (!m_record.isBreakpoint) {
            if (requested == BreakpointDeleted)
                return; // an exception row cannot be deleted while debugging
            switchException(requested);
        } else if (requested == BreakpointDeleted || requested == BreakpointDisabled) {
            removeFromDebuggers();
        } else {
            placeInDebuggers();
            // The current debugger alone decides the outcome. If two debuggers are running and
            // only the other one took the breakpoint, the row becomes BreakpointNotSet. A request
            // for BreakpointNotSet tries to place as well, and can end as enabled.
            state = currentDebuggerBreakpoint() ? BreakpointEnabled : BreakpointNotSet;
        }
    }
    // Stored first, because showState reads the state from the record.
    m_record.state = state;
    if (state != BreakpointDeleted)
        showState();
    else
        leaveWindow();
}

// Each deletion has its own try block, so a failure in one debugger does not keep the breakpoint
// in the others. The placements are forgotten even where deletion failed; the error remains as the
// message.
void BreakpointListItem::removeFromDebuggers()
{
    const QList<SymbolicDebuggerInterface *> debuggers = debugWindowHost()->debuggers();
    for (const BreakpointPlacement &placement : std::as_const(m_placements)) {
        for (SymbolicDebuggerInterface *debugger : debuggers) {
            if (debugger != placement.debugger)
                continue;
            try {
                debugger->deleteBreakpoint(placement.breakpoint);
            } catch (const HException &e) {
                m_record.message = e.text();
            }
        }
    }
    m_placements.clear();
}

void BreakpointListItem::placeInDebuggers()
{
    for (SymbolicDebuggerInterface *debugger : debugWindowHost()->debuggers())
        if (debugger)
            placeIn(debugger);
}

// Makes the breakpoint in one debugger unless it already has one. An existing breakpoint is not
// altered, so changed options reach the debugger only after the old placement has been removed.
// Errors are caught here, which lets placeInDebuggers go on to the next debugger.
void BreakpointListItem::placeIn(SymbolicDebuggerInterface *debugger)
{
    try {
        BreakpointPlacement *placement = placementOf(debugger);
        DebuggerBreakpoint *breakpoint = placement ? placement->breakpoint : nullptr;
        if (!breakpoint) {
            QString loadFile;
            const Path path = debugWindowHost()->debugSourcePath(m_record.file, &loadFile);
            // Without a source path only an expression can be placed. The row then gets no
            // placement, and setState may report it as not set.
            if (path.isEmpty() && m_record.expression.isEmpty())
                return;
            BreakpointOptions options;
            options.triggerType = m_record.trigger;
            options.ignoreCount = m_record.ignoreCount;
            options.useHardware = m_record.useHardware;
            options.action = m_record.action;
            options.actionArgument = m_record.hardware;
            if (m_record.expression.isEmpty())
                breakpoint = debugger->setSourceBreakpoint(loadFile, path, m_record.line, options);
            else
                breakpoint = debugger->setExpressionBreakpoint(debugWindowHost()->currentDebugContext(),
                                                               m_record.expression, options);
            if (!breakpoint)
                return;
            m_record.permanent = breakpoint->isPermanent();
            if (placement)
                placement->breakpoint = breakpoint;
            else
                m_placements.append({debugger, breakpoint});
        }
        // A breakpoint object can exist without being set; its own message then explains why.
        m_record.message = breakpoint->isSet ? QString() : breakpoint->message;
    } catch (const DebuggerBreakpointFailure &e) {
        m_record.message = e.message();
    } catch (const HException &e) {
        m_record.message = e.text();
    }
}

// Any request other than BreakpointDisabled switches the catch on. The window's set for this group
// is updated too, even if the debugger reported an error, and the contains check keeps an
// exception from being listed twice.
void BreakpointListItem::switchException(BreakpointState requested)
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    const bool enable = requested != BreakpointDisabled;
    try {
        debugger->setSpecialBreakpointEnabled(m_record.expression, enable);
    } catch (const HException &e) {
        m_record.message = e.text();
    }
    if (!m_window)
        return;
    auto set = m_window->exceptionSets().find(groupName());
    if (set == m_window->exceptionSets().end())
        return;
    if (!enable)
        set->removeAll(m_record.expression);
    else if (!set->contains(m_record.expression))
        set->append(m_record.expression);
}

void BreakpointListItem::refresh()
{
    dropDeadPlacements();
    updatePixmap(m_record.state);
    updateText();
}

void BreakpointListItem::showState()
{
    // The default group may have been hidden when its last row left.
    if (BreakpointGroupItem *owner = group())
        owner->setHidden(false);
    updatePixmap(m_record.state);
    updateText();
}

// Detaches the row without destroying it: takeChild gives up ownership, and keepDeleted passes the
// row to the window. A row without a group has nothing to leave.
void BreakpointListItem::leaveWindow()
{
    BreakpointGroupItem *owner = group();
    if (!owner)
        return;
    // Tested while the row is still a child, so a count of 1 means the group is about to become
    // empty. Other groups stay visible.
    if (owner->name() == QLatin1String("Breakpoints") && owner->childCount() == 1)
        owner->setHidden(true);
    owner->takeChild(owner->indexOfChild(this));
    if (m_window)
        m_window->keepDeleted(this);
}

BreakpointGroupItem::BreakpointGroupItem(BreakpointWindow *window, const QString &name)
    : StudioListViewItem(window->list(), lastTopLevelItem(window->list()), name), m_window(window)
{
}

BreakpointGroupItem::~BreakpointGroupItem() = default;

// A pixmap set on the item wins; the group picture stands in for column 0 only.
QPixmap BreakpointGroupItem::pixmap(int column) const
{
    const QPixmap own = StudioListViewItem::pixmap(column);
    if (!own.isNull() || column != 0)
        return own;
    return *breakpointGroupPixmap();
}

// The order between exception and ordinary groups ignores column and direction; two groups of the
// same kind are left to the base class.
int BreakpointGroupItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    if (const auto *group = dynamic_cast<const BreakpointGroupItem *>(other)) {
        if (m_isExceptionGroup && !group->m_isExceptionGroup)
            return 1;
        if (!m_isExceptionGroup && group->m_isExceptionGroup)
            return -1;
    }
    return StudioListViewItem::compare(other, column, ascending);
}

// The list is a copy, so a caller can take rows out of the group while going through it.
QList<BreakpointListItem *> BreakpointGroupItem::rows() const
{
    QList<BreakpointListItem *> found;
    for (int i = 0; i < childCount(); ++i)
        if (auto *row = dynamic_cast<BreakpointListItem *>(child(i)))
            found.append(row);
    return found;
}

// A null item gives null too, so the result of a lookup can be passed in unchecked.
BreakpointListItem *asBreakpointRow(QTreeWidgetItem *item)
{
    return dynamic_cast<BreakpointListItem *>(item);
}

BreakpointGroupItem *asGroupRow(QTreeWidgetItem *item)
{
    return dynamic_cast<BreakpointGroupItem *>(item);
}
