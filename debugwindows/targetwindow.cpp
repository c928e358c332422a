/*
 * Runs the list of targets and the commands on them. The selected target comes from the list's
 * current row, the connected one from the debug window host, and connecting goes through the host.
 * Selection changes, connection attempts and refreshes all end in targetSelectionChanged, which
 * recomputes the commands, fills the Properties window and updates the rows. Work that may throw
 * runs inside guarded(), which turns an exception into a message box. A timer meanwhile polls the
 * presence of one row per tick, and a shared pointer names the current window for the static
 * callers.
 */
#include "debugwindows/targetwindow.h"

#include "debugwindows/debugwindowhost.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/targetcommandreasons.h"
#include "debugwindows/targetconnectionchooser.h"
#include "debugwindows/targetwindowitems.h"
#include "icons/images.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/objectnames.h"
#include "properties/propertieswindow.h"
#include "properties/simplepropertiesdialog.h"
#include "project/propertyclass.h"
#include "support/hexception.h"
#include "target/jtaginterface.h"
#include "target/targetdefinitionlist.h"
#include "target/targetinterface.h"
#include "target/targetinterfacefactories.h"
#include "target/targetswindowlink.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QCursor>
#include <QDomElement>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimerEvent>
#include <QToolButton>

namespace {

const QString noTargetSelected = QLatin1String(targetreason::noTargetSelected);

// The QPointer becomes null by itself when the window is deleted, so instance() gives either a
// living window or null. Callers must expect null.
QPointer<TargetWindow> &currentTargetWindow()
{
    static QPointer<TargetWindow> window;
    return window;
}

TargetWindow::FileQuestion defaultFileQuestion()
{
    return [](QWidget *parent, bool save, const QString &caption, const QString &name, const QString &filter) {
        return save ? QFileDialog::getSaveFileName(parent, caption, name, filter)
                    : QFileDialog::getOpenFileName(parent, caption, name, filter);
    };
}

// Shared by all target windows and created on first use; setFileQuestion can put another function
// in its place, so a file name can be supplied without a dialog.
TargetWindow::FileQuestion &fileQuestion()
{
    static TargetWindow::FileQuestion question = defaultFileQuestion();
    return question;
}

// The seventeen commands: name, picture (none: null), slot.
struct TargetCommand
{
    // Becomes the object name of the action, by which action() finds it again. The same spelling
    // must be used in memoryCommandBits, the offers and the tool bar list.
    const char *name;
    // A function and not a pixmap, because this table is initialized before the application object
    // exists and a QPixmap cannot be made that early.
    QPixmap *(*icon)();
    // A SLOT() string is resolved when connect() runs, so a misspelled slot still compiles and
    // leaves its command without effect.
    const char *slot;
};

const TargetCommand targetCommands[] = {
    {"TargetProperties", propertiesPixmap, SLOT(targetProperties())},
    {"TargetConnectSelected", connectTargetPixmap, SLOT(connectSelectedTargetInterface())},
    {"TargetDisconnectSelected", disconnectTargetPixmap, SLOT(disconnectSelectedTargetInterface())},
    {"TargetDisconnectConnected", disconnectTargetPixmap, SLOT(disconnectConnectedTargetInterface())},
    {"TargetReconnectSelected", reconnectTargetPixmap, SLOT(reconnectSelectedTargetInterface())},
    {"TargetReconnectConnected", reconnectTargetPixmap, SLOT(reconnectConnectedTargetInterface())},
    {"TargetResetSelected", resetTargetPixmap, SLOT(resetSelectedTargetInterface())},
    {"TargetResetConnected", resetTargetPixmap, SLOT(resetConnectedTargetInterface())},
    {"BlankCheckAllConnected", nullptr, SLOT(blankCheckAllConnectedTargetInterface())},
    {"EraseAllConnected", nullptr, SLOT(eraseAllConnectedTargetInterface())},
    {"EraseMemoryRangeConnected", nullptr, SLOT(eraseRangeConnectedTargetInterface())},
    {"LockAllConnected", nullptr, SLOT(lockAllConnectedTargetInterface())},
    {"LockMemoryRangeConnected", nullptr, SLOT(lockRangeConnectedTargetInterface())},
    {"UnlockAllConnected", nullptr, SLOT(unlockAllConnectedTargetInterface())},
    {"UnlockMemoryRangeConnected", nullptr, SLOT(unlockRangeConnectedTargetInterface())},
    {"ExploreSelectedTarget", nullptr, SLOT(exploreSelectedTargetInterface())},
    {"ProgramConnectedTarget", nullptr, SLOT(showProgrammingDialog())},
};

// The memory commands and the capability bit each needs.
const std::pair<const char *, uint32_t> memoryCommandBits[] = {
    {"BlankCheckAllConnected", 0x80000}, {"EraseAllConnected", 0x800},     {"EraseMemoryRangeConnected", 0x100},
    {"LockAllConnected", 0x4000},        {"LockMemoryRangeConnected", 0x2000},
    {"UnlockAllConnected", 0x10000},     {"UnlockMemoryRangeConnected", 0x8000},
};

// The position in this array is the index into m_programmingChoices, and setProgrammingChoices
// takes its list in the same order. Reordering the names would assign choices to the wrong
// attributes, and renaming one would lose its value from sessions already saved.
const char *const sessionAttributes[] = {"programMemoryInterface", "programFileName", "programFileType",
                                         "programLoadAddress",     "programSize",     "programAction"};

} // namespace

// The order matters: the actions must exist before buildToolBar() puts them on buttons, and the
// list before it is laid out and used as focus proxy. targetSelectionChanged() needs both, so it
// runs near the end and sets the first real state of the commands.
TargetWindow::TargetWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                           const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, windowName, parent, objectName, flags),
      m_programmingChoices(int(std::size(sessionAttributes)))
{
    createActions();
    toolBar();
    createList();
    buildToolBar();
    boxLayout()->addWidget(m_list, 100);
    setFocusProxy(m_list);
    toolBar()->setFocusProxy(m_list);
    m_connectMenu = new StudioPopupMenu(this, "ConnectMenu");
    m_connectMenu->setObjectName(QStringLiteral("ConnectMenu"));
    registerObjectName(m_connectMenu, QStringLiteral("ConnectMenu"));
    connect(m_connectMenu, &QMenu::aboutToShow, this, &TargetWindow::targetMenuAboutToShow);
    if (const Actions *table = Actions::current())
        if (QAction *find = table->findCommand(QStringLiteral("TargetFindConnection")))
            connect(find, SIGNAL(activated()), this, SLOT(findTargetConnection()));
    TargetsWindowLink::setWindow(this);
    targetSelectionChanged();
    m_scanIndex = 0;
    m_timer = startTimer(200);
}

// The list is disconnected first because clearing it changes the current item, which would
// otherwise run targetSelectionChanged() on a window being torn down. The interfaces in m_targets
// are still alive in this body, so the host can be told to forget them; they are destroyed with
// the members afterwards.
TargetWindow::~TargetWindow()
{
    // The rows go first; the interfaces they refer to after them.
    disconnect(m_list, nullptr, this, nullptr);
    m_list->clear();
    // The host must not call a connected target of the window after it.
    for (const std::unique_ptr<TargetInterface> &target : m_targets)
        debugWindowHost()->forgetTargetInterface(target.get());
    // Only the window that is the current one clears the pointer; destroying another leaves the
    // current one in place.
    if (currentTargetWindow() == this)
        currentTargetWindow() = nullptr;
}

TargetWindow *TargetWindow::instance()
{
    return currentTargetWindow();
}

void TargetWindow::setInstance(TargetWindow *window)
{
    currentTargetWindow() = window;
}

void TargetWindow::setFileQuestion(FileQuestion question)
{
    // An empty function restores the file dialogs, so the stored question can be called without a
    // test.
    fileQuestion() = question ? std::move(question) : defaultFileQuestion();
}

QString TargetWindow::dockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Standard") ? QStringLiteral("*DockRightMiddle")
                                                     : QStringLiteral("DockRightMiddle");
}

void TargetWindow::saveSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    for (int i = 0; i < int(std::size(sessionAttributes)); ++i)
        element.setAttribute(QLatin1String(sessionAttributes[i]), m_programmingChoices.value(i));
}

void TargetWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    // An attribute missing from the element reads as an empty string, so restoring replaces all
    // the choices and keeps none from before. The list got its full length in the constructor,
    // which is what makes writing by index valid.
    for (int i = 0; i < int(std::size(sessionAttributes)); ++i)
        m_programmingChoices[i] = element.attribute(QLatin1String(sessionAttributes[i]));
}

void TargetWindow::setProgrammingChoices(const QStringList &choices)
{
    // A list that is too short clears the rest: four choices leave entries 4 and 5 empty. Extra
    // entries are ignored.
    for (int i = 0; i < int(std::size(sessionAttributes)); ++i)
        m_programmingChoices[i] = choices.value(i);
}

// Does nothing for a null or unconnected target. It does not catch what reset() throws, so the
// slots here call it through guarded().
void TargetWindow::resetTargetInterface(TargetInterface *target)
{
    if (target && target->isConnected())
        target->reset(false, false);
}

// --- Construction

void TargetWindow::createActions()
{
    // The actions belong to the parent when there is one, not to this window. That is why
    // m_actionOwner is remembered for action() to search, and why they are deleted explicitly when
    // the window goes.
    QWidget *owner = parentWidget() ? parentWidget() : this;
    m_actionOwner = owner;
    for (const TargetCommand &command : targetCommands) {
        StudioAction *made = command.icon ? new StudioAction(*command.icon(), owner, command.name)
                                          : new StudioAction(owner, command.name);
        connect(made, SIGNAL(activated()), this, command.slot);
        // The commands outlive nothing of the window's: they go with it.
        connect(this, &QObject::destroyed, made, &QObject::deleteLater);
        made->setEnabled(false);
    }
    for (const char *name : {"TargetConnectSelected", "TargetDisconnectSelected"})
        action(name)->setEnabled(true);
    setCommandAvailable(action("TargetProperties"), false, noTargetSelected);
}

// Looks among the owner's direct children only, so an action of the same name deeper in the tree
// is not picked up. The result is null for an unknown name, and callers that use it directly rely
// on createActions() having made it.
StudioAction *TargetWindow::action(const char *name) const
{
    return m_actionOwner ? m_actionOwner->findChild<StudioAction *>(QLatin1String(name), Qt::FindDirectChildrenOnly)
                         : nullptr;
}

void TargetWindow::createList()
{
    m_list = new StudioListView(this);
    m_list->setObjectName(QStringLiteral("TargetList"));
    m_list->addColumn(QString());
    m_list->header()->hide();
    m_list->header()->setStretchLastSection(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemMargin(1);
    m_list->setSorting(0, true);
    // Renaming starts from the edit key alone, which leaves the double click free to connect the
    // target.
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TargetWindow::targetSelectionChanged);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &TargetWindow::targetSelectionChanged);
    // The position arrives in viewport coordinates, which itemAt() expects too; it is mapped
    // through the viewport, not the list, to place the menu on the screen.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        contextMenuRequested(m_list->itemAt(position), m_list->viewport()->mapToGlobal(position), 0);
    });
    connect(m_list, &QTx::ListView::itemRenamed, this, &TargetWindow::itemRenamed);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { connectSelectedTargetInterface(); });
    m_list->installEventFilter(this);
}

void TargetWindow::buildToolBar()
{
    // The IDE's GUI definition fills the strip; without one (tests, the
    // screenshots) the same commands get buttons here.
    if (GUIBuilder *builder = GUIBuilder::instance())
        if (builder->populate(toolBar(), QStringLiteral("TargetWindowStrip")))
            return;
    WidgetStrip *strip = toolBar();
    for (const char *name : {"TargetConnectSelected", "TargetDisconnectSelected", "TargetReconnectSelected",
                             "TargetResetSelected", "TargetProperties"}) {
        auto *button = new QToolButton(strip);
        // The button mirrors its action, so updateTargetActions() enables and disables it without
        // knowing of the button.
        button->setDefaultAction(action(name));
        button->setAutoRaise(true);
        strip->rowLayout()->addWidget(button);
    }
    strip->rowLayout()->addStretch(1);
}

bool TargetWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
            connectSelectedTargetInterface();
            // Returning true consumes the key, so the list does not also act on it.
            return true;
        }
    }
    return StudioDockWindow::eventFilter(watched, event);
}

// --- Errors

void TargetWindow::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const HException &error) {
        // A cancellation (StudioCancelException) is an HException as well.
        showError(error.text());
    } catch (const std::exception &error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
}

void TargetWindow::showError(const QString &text)
{
    StudioMessageBox::message(StudioMessageBox::Critical, this, QStringLiteral("Target System"),
                              QStringLiteral("Target System"), text,
                              StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
}

bool TargetWindow::ask(const QString &title, const QString &text)
{
    // Yes is the default button and Escape means No, so Return confirms the question.
    return StudioMessageBox::message(StudioMessageBox::Warning, this, QString(), title, text,
                                     StudioDialog::Yes | StudioDialog::DefaultButton,
                                     StudioDialog::No | StudioDialog::EscapeButton) == StudioDialog::Yes;
}

QString TargetWindow::askFileName(bool save, const QString &caption, const QString &name)
{
    // With the standard dialogs an empty result means that the user cancelled.
    return fileQuestion()(this, save, caption, name, QStringLiteral("XML Files (*.xml);;All Files (*)"));
}

// --- Rows

TargetInterfaceListViewItem *TargetWindow::currentRow() const
{
    return TargetInterfaceListViewItem::of(m_list->currentItem());
}

TargetInterface *TargetWindow::connectedTarget() const
{
    return debugWindowHost()->connectedTargetInterface();
}

// Items that are not target rows are skipped, so an index into this list may differ from the
// item's top-level position. The pointers belong to the list widget and must not be kept beyond a
// change to it.
QList<TargetInterfaceListViewItem *> TargetWindow::rows() const
{
    QList<TargetInterfaceListViewItem *> found;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (TargetInterfaceListViewItem *row = TargetInterfaceListViewItem::of(m_list->topLevelItem(i)))
            found.append(row);
    return found;
}

QList<TargetInterface *> TargetWindow::targetInterfaces() const
{
    QList<TargetInterface *> targets;
    for (TargetInterfaceListViewItem *row : rows())
        targets.append(row->target());
    return targets;
}

TargetInterfaceListViewItem *TargetWindow::listViewItemFor(TargetInterface *target) const
{
    for (TargetInterfaceListViewItem *row : rows())
        if (row->target() == target)
            return row;
    return nullptr;
}

TargetInterface *TargetWindow::selectedTargetInterface()
{
    TargetWindow *window = instance();
    TargetInterfaceListViewItem *row = window ? window->currentRow() : nullptr;
    return row ? row->target() : nullptr;
}

void TargetWindow::ensureTargetInterfaceVisible(TargetInterface *target)
{
    if (TargetInterfaceListViewItem *row = target ? listViewItemFor(target) : nullptr) {
        // Making another row current emits currentItemChanged, so this also updates the commands
        // and the Properties window.
        m_list->setCurrentItem(row);
        m_list->scrollToItem(row);
    }
}

// --- Enable rules

void TargetWindow::updateTargetActions()
{
    const DebugWindowHost *host = debugWindowHost();
    TargetInterface *selected = currentRow() ? currentRow()->target() : nullptr;
    TargetInterface *connected = connectedTarget();
    const bool busy = host->isTargetBusy();
    const int state = host->mainWindowState();
    // Main window states 2 and 3 count as a running debug session.
    const bool debugging = state == 2 || state == 3;
    const bool selectedConnected = selected && selected->isConnected();
    const bool connectedConnected = connected && connected->isConnected();
    const uint32_t selectedBits = selected ? selected->capabilities() : 0;
    const uint32_t connectedBits = connected ? connected->capabilities() : 0;
    const QString connectedName = connected ? connected->name() : QString();

    setCommandAvailable(action("TargetProperties"), selected, noTargetSelected);
    // Each command on the selected or the connected target, disabled
    // saying what it lacks.
    const auto offer = [&](const char *name, bool on, const TargetCommandNeeds &needs) {
        setCommandAvailable(action(name), on,
                            targetCommandWhyNot(needs.selected ? selected : connected, busy, debugging, needs));
    };
    const char *cannotReset = "The target cannot be reset.";
    // Connecting is offered even while a target is busy, hence idle is false. With connected set
    // to false, a selected target that is already connected gets the "connected already" reason.
    offer("TargetConnectSelected", selected && !selectedConnected, {.selected = true, .connected = false, .idle = false});
    action("TargetConnectSelected")->setMenuTextArgument(selected ? selected->name() : QString());
    offer("TargetDisconnectSelected", selectedConnected && !busy, {.selected = true});
    offer("TargetDisconnectConnected", connectedConnected && !busy, {});
    action("TargetDisconnectConnected")->setMenuTextArgument(connectedName);
    offer("TargetReconnectSelected", selectedConnected && !busy, {.selected = true});
    offer("TargetReconnectConnected", connectedConnected && !busy, {});
    action("TargetReconnectConnected")->setMenuTextArgument(connectedName);
    // Unlike the reset of the connected target below, this one stays available while the target is
    // busy or a session runs, so neither is among its needs.
    offer("TargetResetSelected", selectedConnected && (selectedBits & 0x10),
          {.selected = true, .idle = false, .incapable = (selectedBits & 0x10) ? nullptr : cannotReset});
    offer("TargetResetConnected", connectedConnected && !busy && !debugging && (connectedBits & 0x10),
          {.noSession = true, .incapable = (connectedBits & 0x10) ? nullptr : cannotReset});
    action("TargetResetConnected")->setMenuTextArgument(connectedName);
    const bool memoryCommands = selectedConnected && !busy && !debugging;
    for (const auto &[name, bit] : memoryCommandBits) {
        // With selectedBits 0x900, bits 0x800 and 0x100 are present: the two erase commands are
        // enabled, and the other memory commands give the missing operation as their reason.
        offer(name, memoryCommands && (selectedBits & bit),
              {.selected = true,
               .noSession = true,
               .incapable = (selectedBits & bit) ? nullptr : "The selected target has no such memory operation."});
    }
    // The cast yields null both for no selection and for a target of another kind, so explores is
    // false in either case. The reason stays right, since a missing selection is tested before the
    // incapable text.
    auto *jtag = dynamic_cast<TargetJTAGInterface *>(selected);
    const bool explores = jtag && jtag->canExploreScanChain();
    offer("ExploreSelectedTarget", selected && !selectedConnected && !busy && !debugging && explores,
          {.selected = true,
           .connected = false,
           .noSession = true,
           .incapable = explores ? nullptr : "The selected target has no scan chain to explore."});
    // The incapable text can be given unconditionally: it is reached only for a connected, idle
    // target without a session, and then the memory names are the one condition left to fail.
    offer("ProgramConnectedTarget", canProgram(selected, busy, debugging),
          {.selected = true, .noSession = true, .incapable = "The selected target has no memory to program."});
}

bool TargetWindow::canProgram(TargetInterface *target, bool busy, bool debugging)
{
    // These tests come first so that the memory names are asked only of a connected target that is
    // not busy. A list holding nothing but empty names counts as no memory.
    if (!target || !target->isConnected() || busy || debugging)
        return false;
    const QStringList memories = target->memoryNames();
    return std::any_of(memories.begin(), memories.end(), [](const QString &name) { return !name.isEmpty(); });
}

// Both list signals lead here, so one click can run this twice; it must stay harmless to repeat.
// An exception from an early step skips the later ones, leaving the row updates to the next call
// or the timer.
void TargetWindow::targetSelectionChanged()
{
    guarded([this] {
        updateTargetActions();
        showTargetProperties();
        for (TargetInterfaceListViewItem *row : rows()) {
            row->repaint();
            updatePresentCount(row);
        }
    });
}

void TargetWindow::showTargetProperties()
{
    PropertiesWindow *properties = PropertiesWindow::instance();
    if (!properties)
        return;
    TargetInterfaceListViewItem *row = currentRow();
    if (!row) {
        // Forgetting the target makes the next selection show its properties anew, even if it is
        // the same target.
        m_shownTarget = nullptr;
        properties->clearProperties(QStringLiteral("target-properties"));
        return;
    }
    PropertyValueList live;
    row->target()->propertyValues(live);
    auto shown = std::make_unique<PropertyValueList>(true);
    for (PropertyValue *value : std::as_const(live))
        if (!value->isOwnedByList())
            shown->append(std::make_unique<TargetWindowPropertyValue>(value));
    // The same target again (a refresh after an edit) keeps the Properties
    // window's rows and place; another target is shown anew.
    if (row->target() == m_shownTarget && properties->context() == QLatin1String("target-properties")) {
        properties->replaceProperties(QStringLiteral("target-properties"), shown.release());
        return;
    }
    m_shownTarget = row->target();
    properties->showProperties(QStringLiteral("target-properties"), this, QStringLiteral("Target Properties"),
                               shown.release(), false);
}

void TargetWindow::updatePresentCount(TargetInterfaceListViewItem *row)
{
    // With the background scan off the count falls to 0, which also clears a count shown earlier.
    const int count = TargetDefinitionList::backgroundScan() ? row->target()->presenceState() : 0;
    if (count != row->presentCount()) {
        row->setPresentCount(count);
        row->repaint();
    }
}

void TargetWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer) {
        StudioDockWindow::timerEvent(event);
        return;
    }
    const QList<TargetInterfaceListViewItem *> all = rows();
    if (all.isEmpty())
        return;
    // One row per tick spreads the polling: three rows are visited as 1, 2, 0 and take 600 ms for
    // a round at 200 ms each. Testing with >= also covers a list that has shrunk since the last
    // tick.
    if (++m_scanIndex >= int(all.size()))
        m_scanIndex = 0;
    guarded([&] { updatePresentCount(all.at(m_scanIndex)); });
}

void TargetWindow::refresh()
{
    targetSelectionChanged();
    if (m_propertiesDialog)
        m_propertiesDialog->updatePages();
}

// --- Connecting

void TargetWindow::connectSelectedTargetInterface()
{
    if (TargetInterfaceListViewItem *row = currentRow()) {
        debugWindowHost()->showTargetOutput(true);
        connectTarget(row->target());
    }
}

void TargetWindow::connectTarget(TargetInterface *target)
{
    // A null target passed to the host means disconnect, as disconnectConnectedTargetInterface()
    // uses it. Without this return, reconnecting while nothing is connected would become a
    // disconnect request.
    if (!target)
        return;
    guarded([&] {
        DebugWindowHost *host = debugWindowHost();
        host->connectTargetInterface(target, true, host->activeProject(), host->buildConfiguration());
    });
    // Outside guarded(), so the commands and rows are updated after a failed attempt too.
    targetSelectionChanged();
}

void TargetWindow::reconnectSelectedTargetInterface()
{
    if (TargetInterfaceListViewItem *row = currentRow())
        connectTarget(row->target());
}

void TargetWindow::reconnectConnectedTargetInterface()
{
    connectTarget(connectedTarget());
}

void TargetWindow::disconnectSelectedTargetInterface()
{
    TargetInterfaceListViewItem *row = currentRow();
    // The disconnect call names no target, so this test keeps the command from cutting off a
    // connection when the selected row is not connected.
    if (row && row->target()->isConnected())
        disconnectConnectedTargetInterface();
}

void TargetWindow::disconnectConnectedTargetInterface()
{
    guarded([] { debugWindowHost()->connectTargetInterface(nullptr, true, nullptr, QString()); });
    targetSelectionChanged();
}

bool TargetWindow::disconnectForReload()
{
    disconnectConnectedTargetInterface();
    // A failed disconnect has only shown its message by now, so the host is asked whether a target
    // is still connected; false tells the caller that one is.
    return connectedTarget() == nullptr;
}

void TargetWindow::resetSelectedTargetInterface()
{
    guarded([this] { resetTargetInterface(connectedTarget()); });
}

void TargetWindow::resetConnectedTargetInterface()
{
    guarded([this] { resetTargetInterface(connectedTarget()); });
}

void TargetWindow::connectTargetInterfaceByIndex(int index)
{
    // The index counts target rows in list order; one out of range is ignored.
    const QList<TargetInterfaceListViewItem *> all = rows();
    if (index >= 0 && index < all.size())
        connectTarget(all.at(index)->target());
}

// The chooser of a target to connect, over the lower left of the main
// window; it deletes itself when closed.
void TargetWindow::findTargetConnection()
{
    QWidget *anchor = m_actionOwner ? m_actionOwner->window() : window();
    auto *chooser = new ConnectionSelector(nullptr, "ConnectionSelector", ConnectionSelector::popupFlags());
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // The chooser's top edge lies 400 pixels above the last pixel row of the main window, at its
    // left edge: for a height of 800 that is 799 - 400 = 399 pixels below the top.
    chooser->move(anchor->mapToGlobal(QPoint(0, anchor->height() - 1)) - QPoint(0, 400));
    chooser->setFixedWidth(370);
    chooser->show();
    chooser->activateWindow();
    chooser->setFocus();
}

QWidget *makeTargetWindow(QWidget *parent, const QString &title, const char *windowName)
{
    auto *window = new TargetWindow(title, QIcon(*connectTargetPixmap()), windowName, parent, windowName);
    // The window is registered before load(), so code that runs during loading already finds it
    // through instance().
    TargetWindow::setInstance(window);
    window->load();
    return window;
}
