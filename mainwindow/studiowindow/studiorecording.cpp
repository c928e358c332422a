/*
 * Ties the window's commands to the keystroke recorder, the perspectives and the studio search.
 * Starting a recording disables Start and Play, enables Pause, Stop and Cancel and moves the start
 * shortcut to Stop; stopping and cancelling share one step that reverses this before the recorder
 * itself is told. No recording state is kept in this object: it lives in the recorder and in the
 * commands' enabled states and shortcuts. The window's entries at the end find this object and
 * forward to it.
 */
#include "mainwindow/studiowindow/studiorecording.h"

#include "editor/commands/keystrokerecorder.h"
#include "editor/core/codeedit.h"
#include "help/historylistview.h"
#include "help/historymanager.h"
#include "framework/documents/spotlightinterface.h"
#include "framework/documents/windowswindow.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/statereasons.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Climbs from the focus widget through its parents, because the focus may sit on a child inside
// the editor. Null when nothing has the focus or no ancestor is a code editor.
CodeEdit *focusedCodeEdit()
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto *editor = qobject_cast<CodeEdit *>(widget))
            return editor;
    }
    return nullptr;
}

// False for a name the command table lacks as well as for a disabled command, so callers need no
// null check.
bool commandEnabled(const char *name)
{
    QAction *command = tableCommand(name);
    return command && command->isEnabled();
}

} // namespace

StudioRecording::StudioRecording(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioRecording"));
}

// Searches direct children only, so an object of the same name deeper in the tree is not taken; a
// null window gives null.
StudioRecording *StudioRecording::of(const QObject *window)
{
    return window ? window->findChild<StudioRecording *>(QStringLiteral("StudioRecording"),
                                                         Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// ---- keystroke recording

void StudioRecording::startRecording()
{
    // The recorder hears only a code editor's keys; the status bar says
    // either way what happened (the menu is all the recording shows).
    if (!focusedCodeEdit()) {
        m_window->showMessage(QStringLiteral("Put the keyboard focus in a code editor to record its keystrokes."));
        return;
    }
    m_window->showMessage(QStringLiteral("Recording keystrokes: Stop Recording ends the recording."));
    const QString recording = QLatin1String(statereason::recording);
    enableCommand("MacroStartRecording", false, recording);
    enableCommand("MacroPlayRecording", false, recording);
    enableCommand("MacroPauseRecording", true);
    enableCommand("MacroStopRecording", true);
    enableCommand("MacroCancelRecording", true);
    // The keys that started the recording stop it.
    QAction *start = tableCommand("MacroStartRecording");
    QAction *stop = tableCommand("MacroStopRecording");
    if (start && stop) {
        // Stop must copy the shortcut before Start loses it. Clearing Start afterwards keeps the
        // two commands from holding the same keys, which Qt would treat as ambiguous.
        stop->setShortcut(start->shortcut());
        start->setShortcut(QKeySequence());
    }
    if (keystrokeRecorder().state() == KeystrokeRecorder::Idle)
        keystrokeRecorder().start();
}

void StudioRecording::pauseRecording(bool paused)
{
    if (!focusedCodeEdit())
        return;
    if (paused)
        keystrokeRecorder().pause();
    else
        keystrokeRecorder().resume();
}

// The common first half of stopping and cancelling: it resets the commands only, and the caller
// then ends the recorder.
void StudioRecording::endRecording()
{
    // A recording can end while it is paused, so the check mark is taken off before the next one.
    if (QAction *pause = tableCommand("MacroPauseRecording"))
        pause->setChecked(false);
    const QString noRecording = QLatin1String(statereason::noRecording);
    enableCommand("MacroStartRecording", true);
    enableCommand("MacroPlayRecording", true);
    enableCommand("MacroPauseRecording", false, noRecording);
    enableCommand("MacroStopRecording", false, noRecording);
    enableCommand("MacroCancelRecording", false, noRecording);
    QAction *start = tableCommand("MacroStartRecording");
    QAction *stop = tableCommand("MacroStopRecording");
    if (start && stop) {
        // The keys are remembered nowhere but on Stop, so they are read back before Stop is
        // cleared.
        start->setShortcut(stop->shortcut());
        stop->setShortcut(QKeySequence());
    }
}

void StudioRecording::stopRecording()
{
    endRecording();
    keystrokeRecorder().stop();
}

void StudioRecording::cancelRecording()
{
    endRecording();
    keystrokeRecorder().cancel();
}

void StudioRecording::playRecording()
{
    if (CodeEdit *editor = focusedCodeEdit())
        editor->playMacro();
}

// ---- perspectives

QToolButton *StudioRecording::createPerspectiveButton(QWidget *parent, const QIcon &icon, const QString &name)
{
    auto *button = new QToolButton(parent);
    // The label doubles as the key: setPerspective reads it back on a click, so changing the text
    // changes which perspective is asked for.
    button->setText(name);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(64, 56);
    button->setAutoRaise(true);
    button->setToolTip(QString());
    m_window->addPerspectiveButton(name, button);
    connect(button, &QToolButton::clicked, this, &StudioRecording::setPerspective);
    return button;
}

void StudioRecording::setPerspective()
{
    // The clicked signal brings no name, so the button is found through sender(); a direct call
    // has no sender and does nothing.
    if (auto *button = qobject_cast<QAbstractButton *>(sender()))
        perspectiveButtonClicked(button->text());
}

void StudioRecording::perspectiveButtonClicked(const QString &name)
{
    // Read before the switch, which would otherwise hide where the user came from.
    const QString previous = m_window->perspective();
    m_window->setPerspective(name);
    if (name == QLatin1String("Welcome")) {
        if (StudioPackageCommands *packages = studioPackageCommands(m_window))
            packages->showDashboard();
    } else if (name == QLatin1String("Debug")) {
        // Going from "Standard" to "Debug" calls the slot if stepping is enabled; a second click
        // finds "Debug" as the previous name and calls nothing. The slot is called by name and not
        // through its action, so the enabled state has to be checked here.
        if (previous != QLatin1String("Debug") && commandEnabled("Debug.StepOver"))
            callOfferedSlot(m_window, "debugStepOverClicked");
    } else if (name == QLatin1String("Standard")) {
        if (commandEnabled("Debug.Stop"))
            callOfferedSlot(m_window, "debugStopClicked");
    }
}

void StudioRecording::focusWindowsWindow()
{
    if (auto *windows = m_window->findChild<WindowsWindow *>())
        m_window->showWindow(windows, true);
}

// ---- the studio search

void StudioRecording::searchStudio()
{
    auto *box = qobject_cast<QComboBox *>(GUIBuilder::lookupWidget(QStringLiteral("SearchStudio")));
    if (!box)
        return;
    // Trims the ends and collapses inner white space: "  main   loop " is searched as "main loop".
    // Blank input opens no list, but the box is still cleared below.
    const QString text = box->currentText().simplified();
    if (!text.isEmpty()) {
        auto *results = new HistoryManager(QString(), 0);
        for (QObject *object : m_window->findChildren<QObject *>()) {
            if (auto *searcher = dynamic_cast<SpotlightInterface *>(object))
                searcher->spotlightFind(text, results);
        }
        auto *view = new HistoryListView(results, m_window, "Search");
        // The results are made without a parent; from here the view owns them, and they are
        // deleted with it.
        results->setParent(view);
        view->setWindowTitle(QStringLiteral("Search"));
        view->showResultDisplay();
        m_window->addEditor(view, nullptr);
    }
    if (QLineEdit *edit = box->lineEdit()) {
        // Clearing the text would make the combo box announce a change; its signals are held back
        // until the block ends.
        const QSignalBlocker quiet(box);
        edit->clear();
    }
}

// ---- the window's own entries

void StudioWindow::searchStudio()
{
    if (StudioRecording *recording = StudioRecording::of(this))
        recording->searchStudio();
}

void StudioWindow::focusWindowsWindow()
{
    if (StudioRecording *recording = StudioRecording::of(this))
        recording->focusWindowsWindow();
}
