/*
 * Keeps breakpoints and exceptions as rows under group items in a tree, and turns commands, editor
 * requests and debugger stops into state changes on those rows. A request looks for an existing
 * row by source line, expression or address before it makes a new one. State changes go to the row
 * itself, while applyBreakpoints goes over all rows again in an order that shares out hardware
 * units. Rows in m_deleted are outside the tree but are still reapplied until freeDeleted destroys
 * them. The default and active groups are plain pointers into the tree, so they must be cleared
 * before the items they point to are destroyed.
 */
#include "debugwindows/breakpointwindow.h"

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointproperties.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/displaywindow.h"
#include "editor/core/codeedit.h"
#include "icons/images.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QToolButton>

namespace {

// The QPointer turns null by itself when the window is destroyed, so instance() then answers null
// and not a dangling pointer. A window made later replaces the earlier one.
QPointer<BreakpointWindow> &currentBreakpointWindow()
{
    static QPointer<BreakpointWindow> window;
    return window;
}

// The window's commands: the command table's when it has them (forwarded
// ones reach the focused window's slot of the same name through the main
// window's proxies), else the window's own actions with these texts.
struct BreakpointCommand
{
    // Serves both as the key into the command table and as the object name of the window's own
    // action, which is how command() finds either.
    const char *name;
    const char *text;
    // A function and not a pixmap, so this static table builds no QPixmap before the application
    // object exists.
    QPixmap *(*icon)();
    // A signature string that Qt resolves at run time: renaming a slot without changing its row
    // compiles but leaves the command unconnected.
    const char *slot;
    // Reaches the window through the main window's forwarding proxy.
    bool forwarded;
};

const BreakpointCommand breakpointCommands[] = {
    {"BreakpointToggleEnable", "&Toggle Breakpoint Enable", toggleBreakpointEnablePixmap,
     SLOT(toggleBreakpointEnable()), true},
    {"BreakpointDelete", "&Delete Breakpoint", deleteBreakpointPixmap, SLOT(deleteBreakpoint()), true},
    {"EditDelete", "&Delete", deleteBreakpointPixmap, SLOT(del()), true},
    {"BreakpointDeleteAll", "Delete &All Breakpoints", deleteAllBreakpointsPixmap, SLOT(deleteAllBreakpoints()),
     false},
    {"BreakpointEnableAll", "&Enable All Breakpoints", enableAllBreakpointsPixmap, SLOT(enableAllBreakpoints()),
     false},
    {"BreakpointDisableAll", "D&isable All Breakpoints", disableAllBreakpointsPixmap,
     SLOT(disableAllBreakpoints()), false},
    {"BreakpointEnableGroup", "&Enable Breakpoint Group", enableAllBreakpointsPixmap,
     SLOT(enableBreakpointGroup()), false},
    {"BreakpointDisableGroup", "D&isable Breakpoint Group", disableAllBreakpointsPixmap,
     SLOT(disableBreakpointGroup()), false},
    {"BreakpointGoToNext", "Go To &Next Breakpoint", nextBreakpointPixmap, SLOT(nextBreakpoint()), false},
    {"BreakpointGoToPrev", "Go To &Previous Breakpoint", previousBreakpointPixmap, SLOT(previousBreakpoint()),
     false},
    {"BreakpointNewSourceCodeBreakpoint", "New &Source Code Breakpoint...", newBreakpointPixmap,
     SLOT(newSourceCodeBreakpoint()), true},
    {"BreakpointNewFunctionBreakpoint", "New &Function Breakpoint...", newBreakpointPixmap,
     SLOT(newFunctionBreakpoint()), true},
    {"BreakpointNewDataBreakpoint", "New &Data Breakpoint...", newBreakpointPixmap, SLOT(newDataBreakpoint()),
     true},
    {"BreakpointNewGroup", "New Breakpoint &Group...", newBreakpointGroupPixmap, SLOT(newBreakpointGroup()),
     false},
    {"BreakpointDeleteGroup", "Delete Breakpoint Gr&oup", deleteBreakpointPixmap, SLOT(deleteBreakpointGroup()),
     false},
    {"BreakpointProperties", "Breakpoint P&roperties", propertiesPixmap, SLOT(breakpointProperties()), false},
};

void addToolButton(WidgetStrip *strip, QAction *action)
{
    // command() answers null for a name it cannot find; such a button is left out.
    if (!action)
        return;
    auto *button = new QToolButton(strip);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    strip->rowLayout()->addWidget(button);
}

// Every row below `item`, depth first.
void collectRows(QTreeWidgetItem *item, QList<BreakpointListItem *> &rows)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        // Group items are not collected themselves, but the walk still goes through them to reach
        // their rows.
        if (BreakpointListItem *row = asBreakpointRow(child))
            rows.append(row);
        collectRows(child, rows);
    }
}

} // namespace

BreakpointWindow::BreakpointWindow(const QString &title, const QIcon &icon, const char *windowName,
                                   QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, windowName, parent, objectName, flags),
      m_definitions(std::make_unique<BreakpointPropertyDefinitions>())
{
    // The steps below depend on each other: the actions must exist before buildToolBar looks them
    // up, and the list must exist before defaultGroup searches it for a group.
    currentBreakpointWindow() = this;
    m_goToSource = new QAction(QIcon(*goToSourceCodePixmap()), QStringLiteral("Go To Source Code"), this);
    m_goToSource->setObjectName(QStringLiteral("breakpoint-go-to-source"));
    connect(m_goToSource, &QAction::triggered, this, &BreakpointWindow::goToSource);
    createActions();
    // The strip comes first in the layout, the list below it.
    toolBar();
    createList();
    buildToolBar();
    boxLayout()->addWidget(m_list, 100);
    defaultGroup();
    setFocusProxy(m_list);
    toolBar()->setFocusProxy(m_list);
    // Lines inserted or deleted in an editor move or drop the rows there.
    connect(debugWindowHost(), &DebugWindowHost::fileLinesChanged, this, &BreakpointWindow::editorLinesChanged);
}

BreakpointWindow::~BreakpointWindow()
{
    // The rows go before the debuggers do, and without calling them.
    disconnect(m_list, nullptr, this, nullptr);
    // Clearing the list destroys the groups, so both pointers are dropped first. Rows in m_deleted
    // are no longer in the list and need the separate call at the end.
    m_defaultGroup = nullptr;
    m_activeGroup = nullptr;
    m_list->clear();
    freeDeleted();
}

BreakpointWindow *BreakpointWindow::instance()
{
    return currentBreakpointWindow();
}

QString BreakpointWindow::dockSite(const QString &) const
{
    return QStringLiteral("DockRightMiddle");
}

bool BreakpointWindow::isDebugging()
{
    const DebugWindowHost *host = debugWindowHost();
    const int state = host->mainWindowState();
    // A true result also guarantees a debugger. Callers rely on this and use the debugger without
    // testing it again.
    return (host->isTargetBusy() || state == 2 || state == 3) && host->debugger();
}

void BreakpointWindow::createList()
{
    m_list = new StudioListView(this);
    m_list->addColumn(QString());
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->hide();
    m_list->header()->setStretchLastSection(true);
    m_list->setRootIsDecorated(false);
    m_list->setSorting(-1);
    m_list->setEmptyMessage(QStringLiteral("No breakpoints"), 3873, -1);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        QTreeWidgetItem *row = m_list->itemAt(position);
        // The position is in viewport coordinates, so it must be mapped through the viewport;
        // mapping through the list would be off by the frame.
        contextMenuRequested(row, m_list->viewport()->mapToGlobal(position), m_list->columnAt(position.x()));
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { doubleClicked(); });
    // Return on a row goes to its source.
    m_list->installEventFilter(this);
}

bool BreakpointWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key needs a current item, but goToSource works from the selected row. The event
        // still goes on to the base class afterwards.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentItem())
            goToSource();
    }
    return StudioDockWindow::eventFilter(watched, event);
}

QAction *BreakpointWindow::ownAction(const char *name, const QString &text, const QIcon &icon, const char *slot)
{
    // Being a direct child of the window matters: command() searches direct children only.
    auto *action = new QAction(icon, text, this);
    action->setObjectName(QLatin1String(name));
    connect(action, SIGNAL(triggered()), this, slot);
    return action;
}

void BreakpointWindow::createActions()
{
    // There are three cases. A command missing from the table gets an own action; one in the table
    // that is not forwarded is connected here; a forwarded one is left alone, because the main
    // window's proxy already calls the slot and a second connection would run it twice.
    const Actions *table = Actions::current();
    for (const BreakpointCommand &row : breakpointCommands) {
        QAction *tableCommand = table ? table->findCommand(QLatin1String(row.name)) : nullptr;
        if (!tableCommand)
            ownAction(row.name, QLatin1String(row.text), QIcon(*row.icon()), row.slot);
        else if (!row.forwarded)
            connect(tableCommand, SIGNAL(triggered()), this, row.slot);
    }
}

QAction *BreakpointWindow::command(const char *name) const
{
    // The table is asked first, as in createActions, so the toolbar shows the same action that was
    // wired up there.
    if (const Actions *table = Actions::current())
        if (QAction *tableCommand = table->findCommand(QLatin1String(name)))
            return tableCommand;
    return findChild<QAction *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void BreakpointWindow::buildToolBar()
{
    // The names used below must have rows in breakpointCommands. That is what makes command()
    // answer an action for them, and the menu entries are added without a null test.
    WidgetStrip *strip = toolBar();
    auto *newButton = new StudioToolButton(strip, "newbreakpoint");
    newButton->setAutoRaise(true);
    newButton->setIcon(QIcon(*newBreakpointPixmap()));
    newButton->setToolTip(QStringLiteral("New Breakpoint"));
    auto *newMenu = new StudioPopupMenu(newButton);
    for (const char *name :
         {"BreakpointNewSourceCodeBreakpoint", "BreakpointNewFunctionBreakpoint", "BreakpointNewDataBreakpoint"})
        newMenu->addAction(command(name));
    newButton->setMenu(newMenu);
    // The menu opens at once, on the press.
    newButton->setPopupMode(QToolButton::InstantPopup);
    strip->rowLayout()->addWidget(newButton);
    strip->addSeparator();
    addToolButton(strip, command("BreakpointToggleEnable"));
    addToolButton(strip, command("BreakpointDelete"));
    strip->addSeparator();
    addToolButton(strip, m_goToSource);
    strip->addSeparator();
    addToolButton(strip, command("BreakpointDeleteAll"));
    addToolButton(strip, command("BreakpointDisableAll"));
    addToolButton(strip, command("BreakpointEnableAll"));
    strip->addSeparator();
    addToolButton(strip, command("BreakpointNewGroup"));
    strip->addSeparator();
    addToolButton(strip, command("BreakpointProperties"));
    strip->rowLayout()->addStretch(1);
}

void BreakpointWindow::guarded(const std::function<void()> &operation)
{
    // Callers capture locals by reference and read results right after the call, so the operation
    // must finish before this returns. A return inside such a lambda leaves only the lambda. Calls
    // can nest, as when toggleBreakpoint calls setBreakpoint.
    runDebugWindowAction(operation);
}

int BreakpointWindow::runDialog(QDialog *dialog) const
{
    // When m_runDialog is set it stands in for exec(), and its result is used just as exec()'s
    // would be.
    if (m_runDialog)
        return m_runDialog(dialog);
    return dialog->exec();
}

// --- Groups

BreakpointGroupItem *BreakpointWindow::defaultGroup()
{
    if (m_defaultGroup)
        return m_defaultGroup;
    m_defaultGroup = createGroup(QStringLiteral("Breakpoints"));
    // An empty default group stays out of sight. createGroup may have found an existing group that
    // already has rows, and that one stays visible.
    m_defaultGroup->setHidden(m_defaultGroup->childCount() == 0);
    // Making the default group also makes it active, replacing whichever group was active before.
    setActiveGroup(m_defaultGroup);
    return m_defaultGroup;
}

BreakpointGroupItem *BreakpointWindow::activeGroup()
{
    // Callers can use the result without a null test: after forgetGroup has dropped the active
    // group, the next call falls back to the default one.
    if (!m_activeGroup)
        setActiveGroup(defaultGroup());
    return m_activeGroup;
}

void BreakpointWindow::setActiveGroup(BreakpointGroupItem *group)
{
    // The old group is used here to remove its bold text, so m_activeGroup must never point to a
    // destroyed item. A null argument is accepted and leaves no group active.
    if (m_activeGroup && m_activeGroup != group) {
        m_activeGroup->setBold(false);
        m_activeGroup->repaint();
    }
    m_activeGroup = group;
    if (group) {
        group->setBold(true);
        group->repaint();
    }
}

void BreakpointWindow::setActiveGroup()
{
    // When the current row is not a group, the active group stays as it is.
    if (BreakpointGroupItem *group = asGroupRow(m_list->currentItem()))
        setActiveGroup(group);
}

BreakpointGroupItem *BreakpointWindow::findGroup(const QString &name) const
{
    for (BreakpointGroupItem *group : groups())
        if (group->name() == name)
            return group;
    return nullptr;
}

QList<BreakpointGroupItem *> BreakpointWindow::groups() const
{
    QList<BreakpointGroupItem *> found;
    // Only top-level items are looked at, so a group has to sit at the top of the tree to be
    // found.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (BreakpointGroupItem *group = asGroupRow(m_list->topLevelItem(i)))
            found.append(group);
    return found;
}

BreakpointGroupItem *BreakpointWindow::createGroup(const QString &name)
{
    // The name identifies a group. Asking for a known name answers the existing group, which lets
    // restored sessions and reloaded exceptions join it.
    if (BreakpointGroupItem *group = findGroup(name))
        return group;
    auto *group = new BreakpointGroupItem(this, name);
    group->setOpen(true);
    return group;
}

void BreakpointWindow::forgetGroup(BreakpointGroupItem *group)
{
    // One group can be both active and default, so both pointers are checked. This has to run
    // while a group is being removed; otherwise setActiveGroup would later touch a destroyed item.
    if (m_activeGroup == group)
        m_activeGroup = nullptr;
    if (m_defaultGroup == group)
        m_defaultGroup = nullptr;
}

BreakpointListItem *BreakpointWindow::newBreakpointRow()
{
    return new BreakpointListItem(activeGroup(), true);
}

void BreakpointWindow::showRow(QTreeWidgetItem *row)
{
    // Null is allowed, so callers can pass a search result straight in.
    if (!row)
        return;
    // The old selection goes first because selectedRow answers the first selected row, which would
    // otherwise not have to be this one.
    m_list->clearSelection();
    m_list->setCurrentItem(row);
    row->setSelected(true);
    m_list->scrollToItem(row);
}

// --- Rows

QList<BreakpointListItem *> BreakpointWindow::allRows() const
{
    QList<BreakpointListItem *> rows;
    collectRows(m_list->invisibleRootItem(), rows);
    return rows;
}

BreakpointListItem *BreakpointWindow::asBreakpointItem(QTreeWidgetItem *row)
{
    BreakpointListItem *item = asBreakpointRow(row);
    // Exception rows are of the same class; the record's flag tells them apart. Commands that must
    // not touch exceptions go through this filter.
    return item && item->record().isBreakpoint ? item : nullptr;
}

BreakpointListItem *BreakpointWindow::selectedRow() const
{
    // With several rows selected, only the first one found counts.
    for (QTreeWidgetItem *item : m_list->selectedItems())
        if (BreakpointListItem *row = asBreakpointRow(item))
            return row;
    return nullptr;
}

BreakpointGroupItem *BreakpointWindow::selectedGroup() const
{
    for (QTreeWidgetItem *item : m_list->selectedItems())
        if (BreakpointGroupItem *group = asGroupRow(item))
            return group;
    return nullptr;
}

void BreakpointWindow::announce(const BreakpointListItem *row)
{
    Q_EMIT sourceBreakpointStateChanged(row->record().file, row->record().line);
}

void BreakpointWindow::changeState(BreakpointListItem *row, BreakpointState state)
{
    // The signal goes out before the state changes, so a directly connected listener that asks for
    // the state still gets the old one.
    announce(row);
    row->setState(state);
}

void BreakpointWindow::setAllStates(BreakpointState state)
{
    // allRows answers a separate list, so the loop is not disturbed when a state change alters the
    // tree.
    for (BreakpointListItem *row : allRows())
        changeState(row, state);
}

void BreakpointWindow::setGroupItemsState(BreakpointGroupItem *group, BreakpointState state)
{
    if (!group)
        return;
    for (BreakpointListItem *row : group->rows())
        changeState(row, state);
}

// The Call Stack window's rows carry breakpoint marks.
void BreakpointWindow::repaintCallStack()
{
    // The set of windows or the Call Stack window may not exist, and then there is nothing to
    // repaint. The viewport is updated because that is the widget on which a tree draws its rows.
    if (DebugWindowSet *set = DebugWindowSet::instance())
        if (QWidget *callStack = set->madeWindow(QStringLiteral("CallStackWindow")))
            for (QTreeWidget *list : callStack->findChildren<QTreeWidget *>())
                list->viewport()->update();
}

void BreakpointWindow::repaintAndRefresh()
{
    repaintCallStack();
    debugWindowHost()->updateEditor(false);
}

void BreakpointWindow::freeDeleted()
{
    // The member is emptied before the rows are destroyed, so a row's destructor that reaches
    // m_deleted finds an empty list and not the one being walked.
    const QList<BreakpointListItem *> rows = std::exchange(m_deleted, {});
    qDeleteAll(rows);
}

// --- Finding

BreakpointListItem *BreakpointWindow::findSourceBreakpoint(const Path &file, int line) const
{
    // Stored positions are compared first. The debugger is asked for an address only when none of
    // them matches.
    const QList<BreakpointListItem *> rows = allRows();
    for (BreakpointListItem *row : rows)
        if (row->matches(file, line))
            return row;
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    // The order of the two tests matters: isDebugging() being true is what proves that the
    // debugger pointer can be used.
    if (!isDebugging() || debugger->loadFileNames().isEmpty())
        return nullptr;
    QString loadFile;
    const Path path = debugWindowHost()->debugSourcePath(file, &loadFile);
    if (path.isEmpty())
        return nullptr;
    const quint64 address = debugger->addressOfLine(loadFile, path, line);
    // An address with all bits set is taken to mean that the line has no address.
    if (address == ~quint64(0))
        return nullptr;
    // An address breakpoint also counts as the breakpoint of the line whose
    // code it marks.
    for (BreakpointListItem *row : rows) {
        const DebuggerBreakpoint *breakpoint = row->currentDebuggerBreakpoint();
        if (breakpoint && row->text(0).startsWith(QLatin1String("0x")) && breakpoint->startAddress() == address)
            return row;
    }
    return nullptr;
}

BreakpointListItem *BreakpointWindow::findExpressionBreakpoint(const QString &text) const
{
    // The comparison is with the text shown in the row, not with the record, so a row must have
    // its text up to date to be found.
    for (BreakpointListItem *row : allRows())
        if (row->text(0) == text)
            return row;
    return nullptr;
}

BreakpointListItem *BreakpointWindow::findAddressBreakpoint(SymbolicDebuggerAddress address) const
{
    if (!isDebugging())
        return nullptr;
    for (BreakpointListItem *row : allRows()) {
        // Only placed breakpoints have a start address to compare, so a row without a current
        // debugger breakpoint cannot match.
        const DebuggerBreakpoint *breakpoint = row->currentDebuggerBreakpoint();
        if (breakpoint && breakpoint->startAddress() == address)
            return row;
    }
    return nullptr;
}

// --- Setting

void BreakpointWindow::setBreakpoint(const Path &file, int line, BreakpointState state)
{
    guarded([&] {
        // There are three outcomes: a known row takes the new state, an unknown position gets a
        // new row only when enabling, and disabling or deleting an unknown position changes no
        // row.
        if (BreakpointListItem *row = findSourceBreakpoint(file, line)) {
            changeState(row, state);
            applyBreakpoints();
        } else if (state == BreakpointEnabled) {
            BreakpointListItem *row = newBreakpointRow();
            // File and line must be set before changeState, which announces them in its signal.
            row->record().file = file;
            row->record().line = line;
            changeState(row, BreakpointEnabled);
            showRow(row);
        }
        repaintAndRefresh();
    });
}

void BreakpointWindow::setBreakpoint(const Path &file, int line, const QString &expression, BreakpointState state)
{
    guarded([&] {
        // Only the expression is searched for, so the same expression given with another file or
        // line reuses the existing row, and that row keeps its own position.
        if (BreakpointListItem *row = findExpressionBreakpoint(expression)) {
            changeState(row, state);
            applyBreakpoints();
        } else if (state == BreakpointEnabled) {
            BreakpointListItem *row = newBreakpointRow();
            row->record().file = file;
            row->record().line = line;
            row->record().expression = expression;
            changeState(row, BreakpointEnabled);
            showRow(row);
        }
        repaintAndRefresh();
    });
}

void BreakpointWindow::setBreakpoint(SymbolicDebuggerAddress address, BreakpointState state)
{
    guarded([&] {
        if (BreakpointListItem *row = findAddressBreakpoint(address)) {
            changeState(row, state);
            applyBreakpoints();
        } else if (state == BreakpointEnabled) {
            BreakpointListItem *row = newBreakpointRow();
            // Address 4096 becomes "0x1000". The "0x" prefix is what other methods look for in the
            // row's text to recognise an address breakpoint, so the format must stay the same.
            row->record().expression = QStringLiteral("0x") + QString::number(address, 16);
            row->record().trigger = QStringLiteral("Execute");
            changeState(row, BreakpointEnabled);
            showRow(row);
        }
        repaintAndRefresh();
    });
}

void BreakpointWindow::setBreakpoint(const Path &file, int line, const QString &expression)
{
    guarded([&] {
        // There is no search here, unlike in the other overloads: calling twice with the same
        // arguments makes two rows.
        BreakpointListItem *row = newBreakpointRow();
        row->record().file = file;
        row->record().line = line;
        row->record().expression = expression;
        changeState(row, BreakpointEnabled);
        showRow(row);
    });
}

void BreakpointWindow::toggleBreakpoint(const Path &file, int line)
{
    guarded([&] {
        if (BreakpointListItem *row = findSourceBreakpoint(file, line)) {
            // An existing row is deleted whatever its state, so toggling a disabled breakpoint
            // removes it and does not enable it.
            changeState(row, BreakpointDeleted);
            repaintAndRefresh();
        } else {
            setBreakpoint(file, line, BreakpointEnabled);
        }
    });
}

void BreakpointWindow::toggleBreakpointEnable()
{
    guarded([&] {
        // Exception rows are accepted here, since selectedRow does not filter them.
        BreakpointListItem *row = selectedRow();
        if (!row)
            return;
        const BreakpointState state = row->state();
        // BreakpointNotSet is handled like enabled, so toggling it disables the row. A row in any
        // state not named here keeps its state.
        if (state == BreakpointEnabled || state == BreakpointNotSet)
            changeState(row, BreakpointDisabled);
        else if (state == BreakpointDisabled)
            changeState(row, BreakpointEnabled);
        applyBreakpoints();
        repaintAndRefresh();
    });
}

void BreakpointWindow::deleteBreakpoint()
{
    guarded([&] {
        // The filter makes this command do nothing while an exception row is selected.
        BreakpointListItem *row = asBreakpointItem(selectedRow());
        if (!row)
            return;
        changeState(row, BreakpointDeleted);
        applyBreakpoints();
        repaintAndRefresh();
    });
}

void BreakpointWindow::del()
{
    deleteBreakpoint();
}

void BreakpointWindow::deleteAllBreakpoints()
{
    guarded([&] {
        // All the rows change first and a single repaint follows, which saves a repaint for each
        // row.
        setAllStates(BreakpointDeleted);
        repaintAndRefresh();
    });
}

void BreakpointWindow::enableAllBreakpoints()
{
    guarded([&] {
        setAllStates(BreakpointEnabled);
        repaintAndRefresh();
    });
}

void BreakpointWindow::disableAllBreakpoints()
{
    guarded([&] {
        setAllStates(BreakpointDisabled);
        repaintAndRefresh();
    });
}

void BreakpointWindow::enableBreakpointGroup()
{
    guarded([&] {
        // The group item itself must be selected; a selected row inside the group is not enough.
        if (BreakpointGroupItem *group = selectedGroup()) {
            setGroupItemsState(group, BreakpointEnabled);
            repaintAndRefresh();
        }
    });
}

void BreakpointWindow::disableBreakpointGroup()
{
    guarded([&] {
        if (BreakpointGroupItem *group = selectedGroup()) {
            setGroupItemsState(group, BreakpointDisabled);
            repaintAndRefresh();
        }
    });
}

// --- Placing

int BreakpointWindow::applyBreakpoints()
{
    int placed = 0;
    guarded([&] {
        // The list is fixed before the passes, so all three work on the same rows even if placing
        // one changes the tree.
        const QList<BreakpointListItem *> rows = allRows();
        const auto pass = [&](const std::function<bool(const BreakpointRecord &)> &takes) {
            for (BreakpointListItem *row : rows)
                if (takes(row->record()))
                    row->reapplyState();
        };
        // Rows that ask for a particular unit have the first claim on it,
        // then those that need any unit, then software breakpoints.
        pass([](const BreakpointRecord &s) { return s.useHardware && !s.hardware.isEmpty(); });
        // The three conditions exclude each other, so a row is reapplied once. For a software row
        // A, a row B that names a unit and a row C that takes any unit, the order is B, C, A. With
        // C ahead of B, C could take the unit that B names.
        pass([](const BreakpointRecord &s) { return s.useHardware && s.hardware.isEmpty(); });
        pass([](const BreakpointRecord &s) { return !s.useHardware; });
        // The loop runs over a copy because reapplying a row may change m_deleted.
        for (BreakpointListItem *row : QList<BreakpointListItem *>(m_deleted))
            row->reapplyState();
        repaintCallStack();
        debugWindowHost()->updateEditor(true);
        // Counting waits until after the passes, so a row that did not stay enabled is left out.
        // Exception rows are not counted.
        for (BreakpointListItem *row : rows)
            if (row->record().isBreakpoint && row->state() == BreakpointEnabled)
                ++placed;
    });
    return placed;
}

void BreakpointWindow::resetBreakpoints(bool deleteAddressBreakpoints)
{
    for (BreakpointListItem *row : allRows()) {
        // Deleting an item also takes it out of the tree; that is harmless to the loop, which
        // walks a separate list. With a false argument, address rows stay and only forget their
        // placements, like the others.
        if (deleteAddressBreakpoints && row->text(0).startsWith(QLatin1String("0x")))
            delete row;
        else
            row->forgetPlacements();
    }
    freeDeleted();
}

void BreakpointWindow::clearBreakpoints()
{
    // Both pointers must be dropped before clear() destroys the groups. The next call of
    // activeGroup() makes a default group again.
    m_defaultGroup = nullptr;
    m_activeGroup = nullptr;
    m_list->clear();
    freeDeleted();
}

void BreakpointWindow::disableAddressBreakpoints()
{
    guarded([&] {
        // setState is called directly, so no signal announces these changes.
        for (BreakpointListItem *row : allRows())
            if (row->text(0).startsWith(QLatin1String("0x")))
                row->setState(BreakpointDisabled);
    });
}

void BreakpointWindow::markHitBreakpoint()
{
    guarded([&] {
        m_list->clearSelection();
        const QList<BreakpointListItem *> rows = allRows();
        for (BreakpointListItem *row : rows) {
            // The old mark is removed from all rows first, even when nothing is being debugged, so
            // at most one row is marked afterwards.
            row->setHit(false);
            row->updateText();
        }
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        if (isDebugging()) {
            BreakpointListItem *found = nullptr;
            const std::set<DebuggerBreakpoint *> hits = debugger->hitBreakpoints();
            if (!hits.empty()) {
                // Several breakpoints can be hit at once, but only one is shown. The set is
                // ordered by pointer, so "first" does not mean hit earliest.
                DebuggerBreakpoint *first = *hits.begin();
                for (BreakpointListItem *row : rows) {
                    if (row->currentDebuggerBreakpoint() == first) {
                        found = row;
                        break;
                    }
                }
            } else {
                // With no breakpoint hit, the stop may come from an exception. The debugger then
                // gives a group and a name, and both must match, since the same name could occur
                // in two groups.
                QString groupName;
                const QString name = debugger->hitBreakpointName(groupName);
                if (!name.isEmpty())
                    for (BreakpointGroupItem *group : groups())
                        if (group->isExceptionGroup() && group->name() == groupName)
                            for (BreakpointListItem *row : group->rows())
                                if (row->record().expression == name)
                                    found = row;
            }
            if (found) {
                found->setHit(true);
                found->updateText();
                // Selecting the row also lets commands that work on the selection act on the
                // breakpoint that was hit.
                showRow(found);
                if (found->record().stopAll)
                    debugWindowHost()->stopAll(true);
            }
        }
        m_list->triggerUpdate();
    });
}

void BreakpointWindow::loadExceptions()
{
    guarded([&] {
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        if (!debugger)
            return;
        QStringList names;
        const QString groupName = debugger->specialBreakpoints(names);
        BreakpointGroupItem *group = createGroup(groupName);
        group->setPixmap(0, *exceptionGroupPixmap());
        // The session code relies on this mark: it saves marked groups as sets of enabled
        // exceptions and the others as ordinary groups.
        group->setExceptionGroup(true);
        // The rows are rebuilt from the debugger's list on each load; keeping the old ones would
        // double every exception.
        qDeleteAll(group->rows());
        const QStringList saved = m_exceptionSets.value(groupName);
        for (const QString &name : names) {
            auto *row = new BreakpointListItem(group, false);
            row->record().expression = name;
            // A saved set, when not empty, decides alone. With "A" saved and the names "A" and
            // "B", A is enabled and B disabled, even if the debugger has B enabled. An empty set
            // counts as nothing saved, and the debugger's own settings apply.
            const bool enabled = saved.isEmpty() ? debugger->isSpecialBreakpointEnabled(name) : saved.contains(name);
            row->setState(enabled ? BreakpointEnabled : BreakpointDisabled);
            row->updateText();
        }
    });
}

void BreakpointWindow::reapplyBreakpoint(BreakpointListItem *row)
{
    if (!row)
        return;
    guarded([&] {
        // Both conditions are needed: without a running session or a placement there is nothing to
        // replace, and the row itself can be enabled.
        if (isDebugging() && row->currentDebuggerBreakpoint()) {
            // A placed breakpoint cannot change in place: a copy takes over.
            auto *copy = new BreakpointListItem(*row);
            showRow(copy);
            changeState(copy, BreakpointEnabled);
            // Only the copy is announced, because both rows have the same file and line. The copy
            // is selected before this, so the selection does not rest on the row that goes away.
            row->setState(BreakpointDeleted);
        } else {
            changeState(row, BreakpointEnabled);
        }
        applyBreakpoints();
    });
}

void BreakpointWindow::editorLinesChanged(const Path &file, int line, int delta)
{
    guarded([&] {
        const QList<BreakpointListItem *> rows = allRows();
        if (delta > 0) {
            for (BreakpointListItem *row : rows) {
                if (row->record().file == file && row->record().line >= line) {
                    row->record().line += delta;
                    row->updateText();
                }
            }
            return;
        }
        const int count = -delta;
        for (BreakpointListItem *row : rows) {
            if (!(row->record().file == file))
                continue;
            // The upper bound is exclusive, since line + count is the first line that survives.
            if (row->record().line >= line && row->record().line < line + count) {
                changeState(row, BreakpointDeleted);
            } else if (row->record().line >= line + count) {
                row->record().line -= count;
                row->updateText();
            }
        }
        // Needed here because deleted rows may still have a placement; an insertion only renumbers
        // rows and returns earlier.
        applyBreakpoints();
    });
}

// --- Queries of the editors

BreakpointState BreakpointWindow::breakpointState(const Path &file, int line, bool *trace) const
{
    const BreakpointListItem *row = findSourceBreakpoint(file, line);
    if (trace)
        *trace = row && row->isTrace();
    // No row reads as BreakpointDeleted, so an editor needs no separate answer for a line without
    // a breakpoint. The trace flag is optional and is set to false in that case.
    return row ? row->state() : BreakpointDeleted;
}

BreakpointState BreakpointWindow::breakpointState(SymbolicDebuggerAddress address, bool *trace) const
{
    const BreakpointListItem *row = findAddressBreakpoint(address);
    if (trace)
        *trace = row && row->isTrace();
    return row ? row->state() : BreakpointDeleted;
}

bool BreakpointWindow::breakpointTip(const Path &file, int line, QString *text) const
{
    const BreakpointListItem *row = findSourceBreakpoint(file, line);
    // The text is left untouched when there is no row, so the return value has to be checked
    // before using it.
    if (!row)
        return false;
    if (text)
        *text = row->statusText();
    return true;
}

QString BreakpointWindow::breakpointTip(const Path &file, int line) const
{
    QString text;
    // An empty result can mean no breakpoint or an empty status text; the other overload tells the
    // two apart.
    return breakpointTip(file, line, &text) ? text : QString();
}

void BreakpointWindow::selectBreakpoint(const Path &file, int line)
{
    // When there is no breakpoint on the line, the selection stays as it was.
    showRow(findSourceBreakpoint(file, line));
}

void BreakpointWindow::selectBreakpoint(const QString &file, int line)
{
    selectBreakpoint(Path(file), line);
}

void BreakpointWindow::refreshItems()
{
    for (BreakpointListItem *row : allRows())
        row->refresh();
    m_list->viewport()->update();
}

// --- Navigation

void BreakpointWindow::goToSource()
{
    guarded([&] {
        const BreakpointListItem *row = selectedRow();
        if (!row || !row->record().expression.isEmpty() || row->record().file.isEmpty() || row->record().line == 0)
            return;
        // Filled by debugSourcePath together with the path it returns; the host needs both to
        // locate the file.
        QString text;
        const Path path = debugWindowHost()->debugSourcePath(row->record().file, &text);
        // The host opens the editor at the line.
        if (CodeEdit *editor = debugWindowHost()->locateSourceFile(text, path, row->record().line))
            debugWindowHost()->focusEditor(editor);
    });
}

void BreakpointWindow::doubleClicked()
{
    BreakpointListItem *row = selectedRow();
    if (!row)
        return;
    // Exception rows have no source position, so a double click switches them on or off.
    if (!row->record().isBreakpoint)
        toggleBreakpointEnable();
    else
        goToSource();
}

void BreakpointWindow::nextBreakpoint()
{
    QTreeWidgetItem *selected = m_list->selectedItems().value(0);
    QTreeWidgetItem *next = nullptr;
    if (selected) {
        // A top-level item has no parent item, so the invisible root stands in and siblings are
        // found the same way at both levels.
        QTreeWidgetItem *parent = selected->parent() ? selected->parent() : m_list->invisibleRootItem();
        // Past the last sibling child() answers null, which leads to the restart at the top of the
        // list below.
        next = parent->child(parent->indexOfChild(selected) + 1);
    }
    if (!next)
        next = m_list->topLevelItem(0);
    showRow(next);
    goToSource();
}

void BreakpointWindow::previousBreakpoint()
{
    QTreeWidgetItem *selected = m_list->selectedItems().value(0);
    // itemAbove follows the display order, so it can step from the first row of one group into the
    // group above.
    QTreeWidgetItem *previous = selected ? m_list->itemAbove(selected) : nullptr;
    if (!previous) {
        // The last row of the list in display order.
        QTreeWidgetItem *last = m_list->topLevelItem(m_list->topLevelItemCount() - 1);
        // The walk goes down through last children only while they are expanded, so a collapsed
        // group is itself the last visible row. An empty list gives null, which showRow ignores.
        while (last && last->childCount() > 0 && last->isExpanded())
            last = last->child(last->childCount() - 1);
        previous = last;
    }
    showRow(previous);
    goToSource();
}

QWidget *makeBreakpointWindow(QWidget *parent, const QString &title, const char *windowName)
{
    // The window name is used twice, as the window's name and as its object name. The constructor
    // also registers the new window as the one instance() answers.
    return new BreakpointWindow(title, QIcon(*debugBreakpointsPixmap()), windowName, parent, windowName);
}
