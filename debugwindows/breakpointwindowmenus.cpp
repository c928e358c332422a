// The Breakpoints window's context menus and its group questions.

#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/debugwindowhost.h"
#include "icons/images.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

namespace {

constexpr int questionIcon = 3;
constexpr int yesButton = 3;
// No, default and escape button.
constexpr int noDefaultButton = 772;

} // namespace

// The menu is built for this one request and freed on return. exec blocks until the menu closes,
// so both the menu and the proxy target scope outlast the chosen command.
void BreakpointWindow::contextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int column)
{
    Q_UNUSED(column);
    auto menu = std::make_unique<StudioPopupMenu>(this);
    fillRowMenu(menu.get(), row);
    if (menu->actions().isEmpty())
        return;
    menu->removeShortcuts();
    // Forwarded commands reach this window while its menu runs.
    ProxyTargetScope target(m_list);
    menu->exec(point);
}

// The kind of row picks the menu: no row, a group, or a breakpoint or exception row. Any other row
// leaves the menu empty, and the caller then shows nothing. The row shapes the menu, while the
// group commands act on the list's selection.
void BreakpointWindow::fillRowMenu(QMenu *menu, QTreeWidgetItem *row)
{
    // A name that command() cannot resolve is skipped silently.
    const auto add = [&](const char *name) {
        if (QAction *action = command(name))
            menu->addAction(action);
    };
    const auto addNewBreakpoints = [&] {
        add("BreakpointNewSourceCodeBreakpoint");
        add("BreakpointNewFunctionBreakpoint");
        add("BreakpointNewDataBreakpoint");
    };
    if (!row) {
        add("BreakpointNewGroup");
        menu->addSeparator();
        addNewBreakpoints();
        return;
    }
    if (BreakpointGroupItem *group = asGroupRow(row)) {
        add("BreakpointEnableGroup");
        add("BreakpointDisableGroup");
        // The exception group can be enabled and disabled, but not made active or deleted, and its
        // menu offers no new breakpoints.
        if (group->isExceptionGroup())
            return;
        menu->addSeparator();
        menu->addAction(QStringLiteral("Set as &Active Group"), this, qOverload<>(&BreakpointWindow::setActiveGroup));
        menu->addSeparator();
        add("BreakpointNewGroup");
        add("BreakpointDeleteGroup");
        menu->addSeparator();
        addNewBreakpoints();
        return;
    }
    BreakpointListItem *item = asBreakpointRow(row);
    if (!item)
        return;
    add("BreakpointToggleEnable");
    // A row that is no breakpoint, such as an exception, can just be switched on and off.
    if (!item->record().isBreakpoint)
        return;
    menu->addSeparator();
    add("EditDelete");
    menu->addSeparator();
    // A breakpoint set by expression gets no jump to source code.
    if (item->record().expression.isEmpty()) {
        menu->addAction(QIcon(*goToSourceCodePixmap()), QStringLiteral("Go To Source Code"), this,
                        &BreakpointWindow::goToSource);
        menu->addSeparator();
    }
    add("BreakpointNewGroup");
    menu->addSeparator();
    add("BreakpointDeleteAll");
    add("BreakpointEnableAll");
    add("BreakpointDisableAll");
    menu->addSeparator();
    QAction *edit = menu->addAction(QStringLiteral("Edit Breakpoint"), this,
                                    qOverload<>(&BreakpointWindow::editBreakpoint));
    // Editing needs a current debugger, so without one the entry stays visible but greyed.
    edit->setEnabled(debugWindowHost()->debugger() != nullptr);
    menu->addAction(QStringLiteral("Set Ignore Count"), this, &BreakpointWindow::setIgnoreCount);
    // With a count of 5 the reset entry appears; with 0 there is nothing to reset.
    if (item->record().ignoreCount != 0)
        menu->addAction(QStringLiteral("Reset Ignore Count"), this, &BreakpointWindow::resetIgnoreCount);
    menu->addSeparator();
    menu->addAction(QIcon(*propertiesPixmap()), QStringLiteral("Pr&operties"), this,
                    &BreakpointWindow::breakpointProperties);
}

// A return inside the lambda leaves the guarded operation early, so a cancelled dialog changes
// nothing. The new group becomes the active one, which is where newBreakpointRow puts later
// breakpoints.
void BreakpointWindow::newBreakpointGroup()
{
    guarded([&] {
        QInputDialog dialog;
        dialog.setWindowTitle(QStringLiteral("New Breakpoint Group"));
        dialog.setLabelText(QStringLiteral("Group name:"));
        dialog.setTextEchoMode(QLineEdit::Normal);
        dialog.setTextValue(QString());
        if (runDialog(&dialog) != QDialog::Accepted)
            return;
        // An empty name is a name too.
        BreakpointGroupItem *group = createGroup(dialog.textValue());
        setActiveGroup(group);
        showRow(group);
    });
}

void BreakpointWindow::deleteBreakpointGroup()
{
    guarded([&] {
        BreakpointGroupItem *group = selectedGroup();
        if (!group)
            return;
        const int answer = StudioMessageBox::message(
            questionIcon, this, QString(), QStringLiteral("Confirm delete"),
            QStringLiteral("Delete breakpoint group '") + group->name() + QStringLiteral("'?"), yesButton,
            noDefaultButton);
        // Escape answers No as well, so the group goes just on an explicit Yes.
        if (answer != yesButton)
            return;
        // The order matters: deleting a tree item also deletes its children, so the rows are first
        // set to the deleted state, which keeps them for the next applyBreakpoints. The window
        // then forgets the group while its pointer is still valid, and the group is freed last.
        setGroupItemsState(group, BreakpointDeleted);
        forgetGroup(group);
        delete group;
    });
}
