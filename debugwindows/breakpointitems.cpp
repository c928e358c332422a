#include "debugwindows/breakpointitems.h"

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/debugwindowhost.h"
#include "icons/images.h"
#include "widgets/itemviews/studiolistview.h"

namespace {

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

BreakpointListItem::BreakpointListItem(BreakpointGroupItem *group, bool isBreakpoint)
    : StudioListViewItem(group, lastChildItem(group)), m_window(group->window())
{
    m_spec.isBreakpoint = isBreakpoint;
}

BreakpointListItem::BreakpointListItem(const BreakpointListItem &source)
    : StudioListViewItem(source.QTreeWidgetItem::parent(), const_cast<BreakpointListItem *>(&source)),
      m_window(source.m_window)
{
    m_spec.ignoreCount = source.m_spec.ignoreCount;
    m_spec.file = source.m_spec.file;
    m_spec.line = source.m_spec.line;
    m_spec.useHardware = source.m_spec.useHardware;
    m_spec.stopAll = source.m_spec.stopAll;
    m_spec.isFunctionBreakpoint = source.m_spec.isFunctionBreakpoint;
    m_spec.expression = source.m_spec.expression;
    m_spec.action = source.m_spec.action;
    m_spec.trigger = source.m_spec.trigger;
    m_spec.hardware = source.m_spec.hardware;
}

BreakpointListItem::~BreakpointListItem()
{
    if (m_window)
        m_window->forgetDeleted(this);
}

void BreakpointListItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    if (bold() != m_spec.hit)
        setBold(m_spec.hit);
    StudioListViewItem::paintCell(painter, palette, column, width, alignment);
}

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
    m_spec.hit = hit;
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

void BreakpointListItem::dropDeadPlacements() const
{
    if (m_placements.isEmpty())
        return;
    const QList<SymbolicDebuggerInterface *> alive = debugWindowHost()->debuggers();
    m_placements.erase(std::remove_if(m_placements.begin(), m_placements.end(),
                                      [&](const BreakpointPlacement &p) { return !alive.contains(p.debugger); }),
                       m_placements.end());
}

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
    return m_spec.message;
}

void BreakpointListItem::forgetPlacements()
{
    setHit(false);
    m_placements.clear();
    updateText();
}

void BreakpointListItem::setState(BreakpointState requested)
{
    dropDeadPlacements();
    BreakpointState state = requested;
    if (BreakpointWindow::isDebugging() && quint32(requested) <= BreakpointNotSet) {
        if (!m_spec.isBreakpoint) {
            if (requested == BreakpointDeleted)
                return; // an exception row cannot be deleted while debugging
            switchException(requested);
        } else if (requested == BreakpointDeleted || requested == BreakpointDisabled) {
            removeFromDebuggers();
        } else {
            placeInDebuggers();
            state = currentDebuggerBreakpoint() ? BreakpointEnabled : BreakpointNotSet;
        }
    }
    m_spec.state = state;
    if (state != BreakpointDeleted)
        showState();
    else
        leaveWindow();
}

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
                m_spec.message = e.text();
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

void BreakpointListItem::placeIn(SymbolicDebuggerInterface *debugger)
{
    try {
        BreakpointPlacement *placement = placementOf(debugger);
        DebuggerBreakpoint *breakpoint = placement ? placement->breakpoint : nullptr;
        if (!breakpoint) {
            QString loadFile;
            const Path path = debugWindowHost()->debugSourcePath(m_spec.file, &loadFile);
            if (path.isEmpty() && m_spec.expression.isEmpty())
                return;
            BreakpointOptions options;
            options.triggerType = m_spec.trigger;
            options.ignoreCount = m_spec.ignoreCount;
            options.useHardware = m_spec.useHardware;
            options.action = m_spec.action;
            options.actionArgument = m_spec.hardware;
            if (m_spec.expression.isEmpty())
                breakpoint = debugger->setSourceBreakpoint(loadFile, path, m_spec.line, options);
            else
                breakpoint = debugger->setExpressionBreakpoint(debugWindowHost()->currentDebugContext(),
                                                               m_spec.expression, options);
            if (!breakpoint)
                return;
            m_spec.permanent = breakpoint->isPermanent();
            if (placement)
                placement->breakpoint = breakpoint;
            else
                m_placements.append({debugger, breakpoint});
        }
        m_spec.message = breakpoint->isSet ? QString() : breakpoint->message;
    } catch (const DebuggerBreakpointFailure &e) {
        m_spec.message = e.message();
    } catch (const HException &e) {
        m_spec.message = e.text();
    }
}

void BreakpointListItem::switchException(BreakpointState requested)
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    const bool enable = requested != BreakpointDisabled;
    try {
        debugger->setSpecialBreakpointEnabled(m_spec.expression, enable);
    } catch (const HException &e) {
        m_spec.message = e.text();
    }
    if (!m_window)
        return;
    auto set = m_window->exceptionSets().find(groupName());
    if (set == m_window->exceptionSets().end())
        return;
    if (!enable)
        set->removeAll(m_spec.expression);
    else if (!set->contains(m_spec.expression))
        set->append(m_spec.expression);
}

void BreakpointListItem::showState()
{
    if (BreakpointGroupItem *owner = group())
        owner->setHidden(false);
    updatePixmap(m_spec.state);
    updateText();
}

void BreakpointListItem::leaveWindow()
{
    BreakpointGroupItem *owner = group();
    if (!owner)
        return;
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

QPixmap BreakpointGroupItem::pixmap(int column) const
{
    const QPixmap own = StudioListViewItem::pixmap(column);
    if (!own.isNull() || column != 0)
        return own;
    return *breakpointGroupPixmap();
}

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

QList<BreakpointListItem *> BreakpointGroupItem::rows() const
{
    QList<BreakpointListItem *> found;
    for (int i = 0; i < childCount(); ++i)
        if (auto *row = dynamic_cast<BreakpointListItem *>(child(i)))
            found.append(row);
    return found;
}

BreakpointListItem *asBreakpointRow(QTreeWidgetItem *item)
{
    return dynamic_cast<BreakpointListItem *>(item);
}

BreakpointGroupItem *asGroupRow(QTreeWidgetItem *item)
{
    return dynamic_cast<BreakpointGroupItem *>(item);
}
