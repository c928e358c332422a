#include "mainwindow/studiowindow/studiowindowevents.h"

#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/editorpopup.h"
#include "editor/core/codeedit.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/edit.h"
#include "help/historywindow.h"
#include "framework/documents/locateinterface.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "widgets/actions/commandavailability.h"
#include "mainwindow/studiowindow/deferredaction.h"
#include "mainwindow/studiowindow/outsidewaits.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "target/studiocancelexception.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/keyboardmapdialog.h"
#include "widgets/menus/disabledentryreasons.h"
#include "icons/iconregistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTimer>
#include <QTimerEvent>

namespace {

// Nesting of activation changes: work is scheduled by the outermost only.
int activationDepth = 0;

// The modifier key that the first combination of the EditorNext shortcut
// holds down (Alt, then Control, then Meta); 0 when none.
int editorCycleModifierKey()
{
    QAction *next = tableCommand("EditorNext");
    if (!next || next->shortcut().isEmpty())
        return 0;
    const Qt::KeyboardModifiers held = next->shortcut()[0].keyboardModifiers();
    if (held & Qt::AltModifier)
        return Qt::Key_Alt;
    if (held & Qt::ControlModifier)
        return Qt::Key_Control;
    if (held & Qt::MetaModifier)
        return Qt::Key_Meta;
    return 0;
}

// The code editor of a focused editor widget or of one of its views.
CodeEdit *codeEditOf(QWidget *widget)
{
    if (auto *editor = qobject_cast<CodeEdit *>(widget))
        return editor;
    if (auto *view = qobject_cast<CodeEditView *>(widget))
        return view->editor();
    return nullptr;
}

} // namespace

// --- The window's overridable operations.

StudioWindowEventOperations::~StudioWindowEventOperations()
{
    delete m_events;
}

void StudioWindowEventOperations::installWindowEvents(StudioWindow *window)
{
    m_events = new StudioWindowEvents(window);
    // A child of the window: the menus' disabled rows tell why in its
    // status bar.
    new DisabledEntryReasons(window);
}

void StudioWindowEventOperations::targetStopped()
{
    m_events->stopTarget();
}

void StudioWindowEventOperations::clearClipboard()
{
    QApplication::clipboard()->clear();
}

void StudioWindowEventOperations::exit()
{
    m_events->exitWindow();
}

bool StudioWindowEventOperations::tryCloseSolution(const QString &operation)
{
    // The window's solution layer asks its questions; without one there is
    // nothing to close.
    auto *window = m_events ? qobject_cast<StudioWindow *>(m_events->parent()) : nullptr;
    StudioSolution *solution = window ? window->solution() : nullptr;
    return !solution || solution->tryCloseSolution(operation);
}

bool StudioWindowEventOperations::isControlKeyDown() const
{
    return m_events && m_events->controlHeld();
}

bool StudioWindowEventOperations::isMetaKeyDown() const
{
    return m_events && m_events->metaHeld();
}

// --- The event handling.

StudioWindowEvents::StudioWindowEvents(StudioWindow *window)
    : QObject(window), m_window(window), m_outsideWaits(new OutsideWaits(this))
{
    setObjectName(QStringLiteral("WindowEvents"));
    m_clockTimer = startTimer(clockPeriodMs);
    qApp->installEventFilter(this);
}

StudioWindowEvents::~StudioWindowEvents()
{
    qApp->removeEventFilter(this);
}

CodeEdit *StudioWindowEvents::lastFocusedCodeEdit() const
{
    return m_lastFocusedCodeEdit.data();
}

void StudioWindowEvents::editorGone(QObject *editor)
{
    m_recentlyFocused.removeIf([editor](const QPointer<QWidget> &widget) {
        return !widget || static_cast<QObject *>(widget.data()) == editor;
    });
    if (editor && editor == m_lastFocusedAddress) {
        m_lastFocusedCodeEdit = nullptr;
        m_lastFocusedAddress = nullptr;
        Q_EMIT currentCodeEditChanged(nullptr);
    }
    // The commands named and acted on the editor; the last one gone leaves
    // the focus nowhere (or on the menu bar), so no focus change brings
    // that refresh.
    refreshSoon();
}

QList<Edit *> StudioWindowEvents::recentlyFocused() const
{
    QList<Edit *> editors;
    for (const QPointer<QWidget> &widget : m_recentlyFocused) {
        if (auto *edit = dynamic_cast<Edit *>(widget.data()))
            editors.append(edit);
    }
    return editors;
}

bool StudioWindowEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (m_window->isDestroying())
        return false;
    if (filterInput(watched, event))
        return true;
    return watched == m_window && windowEvent(event);
}

bool StudioWindowEvents::filterInput(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    QWidget *widget = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
    const bool noPopup = !QApplication::activePopupWidget();
    if (widget && noPopup && (type == QEvent::MouseButtonPress || type == QEvent::FocusIn)) {
        QWidget *active = QApplication::activeWindow();
        if ((int(widget->windowFlags()) & 0x9) == 0 && active && active != widget->window())
            widget->window()->activateWindow();
        for (QWidget *each = widget; each; each = each->parentWidget()) {
            if (auto *locate = dynamic_cast<LocateInterface *>(each)) {
                m_window->setLocateTarget(locate);
                break;
            }
        }
    }
    if (type == QEvent::FocusIn && widget && noPopup)
        followEditorLocation(widget);
    // The data tip belongs to the spot it was asked for: moving or resizing
    // the window or clicking anywhere leaves that spot.
    if (((type == QEvent::Move || type == QEvent::Resize) && watched == m_window)
        || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        closeDataTip();
    if ((type == QEvent::KeyPress || type == QEvent::Shortcut || type == QEvent::ShortcutOverride)
        && filterKey(event))
        return true;
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
        trackModifierKeys(static_cast<QKeyEvent *>(event));
    if (type == QEvent::KeyPress && environmentSettingOn("Text Editor/Numeric Keypad Enabled")
        && runKeypadCommand(static_cast<QKeyEvent *>(event)))
        return true;
    if (type == QEvent::FocusIn && widget && noPopup && !qobject_cast<QMenuBar *>(widget)
        && !widget->window()->inherits("QDialog"))
        followFocus(widget);
    return false;
}

// The waypoint window keeps its current waypoint at the focused editor's
// place. A disassembly view's place names no file to go back to.
void StudioWindowEvents::followEditorLocation(QWidget *widget)
{
    CodeEdit *editor = codeEditOf(widget);
    StudioBrowsing *browsing = editor && editor->kind() != 2 ? studioBrowsing(m_window) : nullptr;
    if (HistoryWindow *waypoints = browsing ? browsing->waypointWindow() : nullptr)
        waypoints->trackWaypoint(editor->currentBookmark());
}

// Every key and shortcut clears the status bar's message; a shortcut closes
// the data tip. Escape closes the data tip, else the signature pop-up, and
// goes no further; true when it did.
bool StudioWindowEvents::filterKey(QEvent *event)
{
    if (StudioStatusBar *bar = m_window->studioStatusBar()) {
        bar->clearMessage();
        bar->removeMessage();
    }
    if (event->type() == QEvent::Shortcut)
        closeDataTip();
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return false;
    if (isDataTipVisible()) {
        closeDataTip();
        event->accept();
        return true;
    }
    CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::instance();
    if (popup && popup->isVisible()) {
        popup->dismiss();
        event->accept();
        return true;
    }
    return false;
}

void StudioWindowEvents::trackModifierKeys(QKeyEvent *event)
{
    const bool pressed = event->type() == QEvent::KeyPress;
    if (event->key() == Qt::Key_Control)
        m_controlHeld = pressed;
    if (event->key() == Qt::Key_Meta)
        m_metaHeld = pressed;
    const int cycleKey = editorCycleModifierKey();
    if (cycleKey && event->key() == cycleKey)
        m_editorCycling = pressed;
}

// Keypad + and - copy and cut lines (Shift: appending to the clipboard).
bool StudioWindowEvents::runKeypadCommand(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers == (Qt::KeypadModifier | Qt::ShiftModifier);
    if (!shift && modifiers != Qt::KeypadModifier)
        return false;
    const char *name = nullptr;
    if (event->key() == Qt::Key_Plus)
        name = shift ? "EditCopyLinesAppend" : "EditCopyLines";
    else if (event->key() == Qt::Key_Minus)
        name = shift ? "EditCutLinesAppend" : "EditCutLines";
    QAction *command = name ? tableCommand(name) : nullptr;
    if (!command)
        return false;
    DeferredAction(command).activate();
    event->accept();
    return true;
}

void StudioWindowEvents::followFocus(QWidget *widget)
{
    if (CodeEdit *editor = codeEditOf(widget); editor && editor != m_lastFocusedCodeEdit) {
        m_lastFocusedCodeEdit = editor;
        m_lastFocusedAddress = editor;
        Q_EMIT currentCodeEditChanged(editor);
    }
    QWidget *editWidget = codeEditOf(widget) ? codeEditOf(widget) : widget;
    if (dynamic_cast<Edit *>(editWidget)) {
        m_recentlyFocused.removeAll(editWidget);
        m_recentlyFocused.removeAll(nullptr);
        m_recentlyFocused.prepend(editWidget);
    }
    refreshSoon();
}

void StudioWindowEvents::refreshSoon()
{
    if (QTimer *timer = m_window->updateTimer()) {
        timer->stop();
        timer->setSingleShot(true);
        timer->start(updateDelayMs);
    }
}

// The window's own events; true when one is finished with here.
bool StudioWindowEvents::windowEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // Moves and resizes of the user (through the window system); the
        // window's own placement leaves the remembered geometry alone.
        if (event->spontaneous())
            keepNormalGeometry();
        return false;
    case QEvent::Show:
        Q_EMIT onShow();
        return false;
    case QEvent::Close:
        return closeWindow(event);
    case QEvent::KeyPress:
        return windowKeyPress(static_cast<QKeyEvent *>(event));
    case QEvent::ActivationChange:
        activationChanged();
        return false;
    case QEvent::WindowStateChange: {
        const bool minimised = m_window->windowState() & Qt::WindowMinimized;
        enableCommand("MinimizeStudio", !minimised);
        enableCommand("ZoomStudio", !minimised);
        return false;
    }
    default:
        return false;
    }
}

void StudioWindowEvents::keepNormalGeometry()
{
    if (m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen) || !commandTable)
        return;
    QAction *fullScreen = tableCommand("ViewFullScreen");
    if (!fullScreen || !fullScreen->isChecked())
        m_window->setNormalGeometry(m_window->geometry());
}

// The solution closes first ("Exit"); only then are the settings saved and
// the window closed. A refusal, a cancellation or any other error keeps the
// window open: closing without having saved or asked would lose work.
bool StudioWindowEvents::closeWindow(QEvent *event)
{
    try {
        m_window->saveSplitterSizes(m_window);
        if (m_window->tryCloseSolution(QStringLiteral("Exit"))) {
            m_closing = true;
            m_window->saveSettings();
            event->accept();
            return false;
        }
    } catch (const StudioCancelException &) {
    } catch (const HException &error) {
        const QString text = QString::fromUtf8(error.what());
        if (m_window->metaObject()->indexOfMethod("displayError(QString,bool)") >= 0)
            QMetaObject::invokeMethod(m_window, "displayError", Qt::DirectConnection, Q_ARG(QString, text),
                                      Q_ARG(bool, false));
        else
            runGuardedCommand(m_window, [&error]() { throw error; });
    }
    event->ignore();
    return true;
}

bool StudioWindowEvents::windowKeyPress(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    QSplitter *bottom = m_window->findChild<QSplitter *>(QStringLiteral("Bottom Splitter"));
    if (event->key() == Qt::Key_0 && modifiers == Qt::AltModifier) {
        if (bottom)
            bottom->setVisible(bottom->isHidden());
        event->accept();
        return true;
    }
    if (event->key() != Qt::Key_Escape || modifiers != Qt::NoModifier)
        return false;
    if (CodeEdit *editor = m_window->activeCodeEdit(1); editor && editor->searchOperations().hasHighlightPattern()) {
        editor->searchOperations().clearHighlightPattern();
        editor->update();
        return false;
    }
    if (dynamic_cast<Edit *>(QApplication::focusWidget()) || codeEditOf(QApplication::focusWidget())) {
        event->accept();
        if (bottom)
            bottom->hide();
        return true;
    }
    if (!QApplication::activePopupWidget()) {
        event->accept();
        doubleEsc();
        return true;
    }
    return false;
}

// Back in the window: files may have changed meanwhile. The solution is
// offered for reloading only when the Project window reports that its file
// (or a CMake list file of it) changed on disk, while idle and when the
// window may check it; in every other case the editors are checked, so an
// open file changed by another program is never overwritten unnoticed.
void StudioWindowEvents::activationChanged()
{
    const bool outermost = activationDepth == 0;
    ++activationDepth;
    if (outermost && m_window->isActiveWindow()) {
        bool checkSolution = false;
        ProjectWindowInterface *projects = m_window->projectWindow();
        ProjectSystem *system = m_window->projectSystem();
        if (system && projects && m_window->state() == StudioWindow::Idle && projects->solutionChangedOnDisk(system)) {
            if (QObject *offering = objectOffering(m_window, "canCheckProjectChanged()"))
                QMetaObject::invokeMethod(offering, "canCheckProjectChanged", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, checkSolution));
        }
        // The check asks questions and may load the solution again or
        // reload editors: it never runs inside another's wait (a zero
        // timer fires in whatever loop runs next, also a nested one).
        QPointer<StudioWindow> window(m_window);
        QPointer<OutsideWaits> outside(m_outsideWaits);
        QTimer::singleShot(0, m_window, [window, outside, checkSolution]() {
            if (!window || !outside)
                return;
            // Coming back more than once while a box is up checks once.
            outside->run(
                [window, checkSolution] {
                    if (!window)
                        return;
                    if (checkSolution)
                        callOfferedSlot(window, "checkProjectChanged");
                    else
                        window->refreshEditors();
                },
                checkSolution ? QStringLiteral("check the solution") : QStringLiteral("check the editors"));
        });
    }
    --activationDepth;
}

void StudioWindowEvents::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_clockTimer)
        tickClock();
    else
        QObject::timerEvent(event);
}

void StudioWindowEvents::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    tickClock();
}

void StudioWindowEvents::tickClock()
{
    auto *field = m_window->findChild<QLabel *>(QStringLiteral("Clock"));
    if (!field)
        return;
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    field->setText(QStringLiteral("%1:%2")
                       .arg(now.time().hour(), 2, 10, QLatin1Char('0'))
                       .arg(now.time().minute(), 2, 10, QLatin1Char('0')));
    if (now.date() != m_clockDate) {
        m_clockDate = now.date();
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        field->setToolTip(QStringLiteral("%1 %2 %3 %4")
                              .arg(english.dayName(m_clockDate.dayOfWeek(), QLocale::LongFormat))
                              .arg(m_clockDate.day())
                              .arg(english.monthName(m_clockDate.month(), QLocale::LongFormat))
                              .arg(m_clockDate.year()));
    }
}

// --- Slots.

void StudioWindowEvents::doubleEsc()
{
    if (WindowGroup *main = m_window->mainWindowGroup()) {
        if (QWidget *page = main->activeWidget())
            m_window->focusWindow(page);
    }
}

void StudioWindowEvents::clearClipboard()
{
    m_window->clearClipboard();
}

void StudioWindowEvents::exit()
{
    m_window->exit();
}

void StudioWindowEvents::exitWindow()
{
    if (m_window->state() != StudioWindow::Building) {
        m_window->close();
        return;
    }
    if (ProjectSystem *system = m_window->projectSystem())
        system->cancelBuild();
    QPointer<StudioWindowEvents> self(this);
    QTimer::singleShot(0, this, [self]() {
        if (self)
            self->exit();
    });
}

void StudioWindowEvents::targetStopped()
{
    m_window->targetStopped();
}

void StudioWindowEvents::stopTarget()
{
    const int state = m_window->state();
    if (state != StudioWindow::DebugRunning && state != StudioWindow::DebugStopped && !m_window->isTargetBusy())
        m_window->setPerspective(QStringLiteral("Debug"));
    m_window->setState(StudioWindow::DebugStopped);
    if (environmentSettingOn("Environment/Debugger/Focus On Breakpoint")) {
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->raise();
        m_window->activateWindow();
    }
}

void StudioWindowEvents::viewFullScreenToggled(bool on)
{
    if (QAction *command = tableCommand("ViewFullScreen"))
        command->setChecked(on);
    // Full screen hides the status bar and keeps its setting for later:
    // showing, hiding or toggling it there would change the setting only,
    // nothing the user sees.
    for (const char *name : {"ToggleStatusBar", "ShowStatusBar", "HideStatusBar"}) {
        if (QAction *command = tableCommand(name))
            setCommandAvailable(command, !on, QStringLiteral("Full screen hides the status bar: leave full screen first."));
    }
    QMenuBar *bar = studioMenuBar(m_window);
    if (m_fullScreenItem) {
        bar->removeAction(m_fullScreenItem);
        delete m_fullScreenItem;
        m_fullScreenItem = nullptr;
    }
    if (on) {
        const QIcon *icon = iconForName(QStringLiteral("fullScreenPixmap"));
        m_fullScreenItem = new QAction(icon ? *icon : QIcon(), QString(), this);
        connect(m_fullScreenItem, &QAction::triggered, this, &StudioWindowEvents::exitFullScreenMode);
        bar->addAction(m_fullScreenItem);
        if (QStatusBar *status = m_window->statusBar())
            status->hide();
        m_window->showFullScreen();
        return;
    }
    if (environmentSettingOn("Environment/Status Bar")) {
        if (QStatusBar *status = m_window->statusBar())
            status->show();
    }
    m_window->showNormal();
}

void StudioWindowEvents::exitFullScreenMode()
{
    viewFullScreenToggled(false);
}

void StudioWindowEvents::keyboardMapClicked()
{
    KeyboardMapDialog dialog(m_window);
    dialog.exec();
}

void StudioWindowEvents::closeActiveMenu()
{
    if (QAction *active = studioMenuBar(m_window)->activeAction()) {
        if (QMenu *menu = active->menu())
            menu->hide();
    }
}

QString StudioWindowEvents::fileDialogInitialDirectory() const
{
    return m_window->fileDialog()->directory();
}

void StudioWindowEvents::setFileDialogInitialDirectory(const QString &directory)
{
    m_window->fileDialog()->setDirectory(directory);
}

QString StudioWindowEvents::fileDialogDefaultFilter() const
{
    return m_window->fileDialog()->defaultFilter();
}

void StudioWindowEvents::setFileDialogDefaultFilter(const QString &filter)
{
    m_window->fileDialog()->setDefaultFilter(filter);
}
