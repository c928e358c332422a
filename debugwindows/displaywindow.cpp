/*
 * Gives debugger windows their common behaviour: following the host's signals, refilling, status
 * texts, a context menu and saving as text. A host signal runs a virtual slot inside
 * runWindowAction(), and the slot changes the status text, refills the window through
 * updateDisplay(), or both. m_upToDate links refilling with visibility: a hidden window is just
 * marked stale, and showEvent() catches up later. Saving and exporting both take their content
 * from textLines(), which derived windows override along with canSaveToFile().
 */
#include "debugwindows/displaywindow.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/model/debugstatus.h"
#include "editor/core/codeedit.h"
#include "project/projectelement.h"
#include "support/gui/checkedfile.h"
#include "support/hexception.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>
#include <QShowEvent>

#include <exception>

DisplayWindow::DisplayWindow(const QString &title, const QPixmap &icon, const char *windowName, QWidget *parent,
                             const char *objectName, Qt::WindowFlags flags, bool followInvalidate)
    : StudioDockWindow(title, icon, windowName, parent, objectName, flags)
{
    connectDebuggerSignals(followInvalidate);
}

DisplayWindow::DisplayWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                             const char *objectName, Qt::WindowFlags flags, bool followInvalidate)
    : StudioDockWindow(title, icon, windowName, parent, objectName, flags)
{
    connectDebuggerSignals(followInvalidate);
}

DisplayWindow::~DisplayWindow() = default;

void DisplayWindow::connectDebuggerSignals(bool followInvalidate)
{
    // The lambdas make their virtual calls when a signal arrives, not during construction, so
    // connecting from the base constructor still reaches the overrides.
    DebugWindowHost *host = debugWindowHost();
    // Through the virtual slots, so that a window's override gets the
    // signal, and guarded: an override's exception ends as an error text.
    connect(host, &DebugWindowHost::onConnect, this, [this] { runWindowAction([this] { onConnect(); }); });
    connect(host, &DebugWindowHost::onDisconnect, this, [this] { runWindowAction([this] { onDisconnect(); }); });
    connect(host, &DebugWindowHost::startingDebugger, this,
            [this](ProjectElement *project, const QString &configuration) {
                runWindowAction([&] { start(project, configuration); });
            });
    connect(host, &DebugWindowHost::switchingDebugger, this,
            [this](ProjectElement *project, const QString &configuration) {
                runWindowAction([&] { switched(project, configuration); });
            });
    connect(host, &DebugWindowHost::stoppingDebugger, this, [this] { runWindowAction([this] { reset(); }); });
    connect(host, &DebugWindowHost::startingExecution, this,
            [this] { runWindowAction([this] { targetExecuting(); }); });
    // Needs no guard here, since invalidate() ends in refill(), which guards updateDisplay()
    // itself.
    if (followInvalidate)
        connect(host, &DebugWindowHost::invalidateDisplayWindows, this, &DisplayWindow::invalidate);
}

// Returns true when the action ran to its end, and false once an HException or std::exception has
// been shown as an error text. Exceptions of other types pass through to the caller.
bool runDebugWindowAction(const std::function<void()> &action)
{
    QString error;
    try {
        action();
        return true;
    } catch (const HException &e) {
        // ParserException is an HException and ends here too.
        error = e.text();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    debugWindowHost()->showError(error);
    return false;
}

bool DisplayWindow::runWindowAction(const std::function<void()> &action)
{
    return runDebugWindowAction(action);
}

void DisplayWindow::refill()
{
    runWindowAction([this] { updateDisplay(); });
}

void DisplayWindow::refillIfVisible()
{
    // Cleared before the visibility test, so that a hidden window is refilled by showEvent() when
    // it next appears.
    m_upToDate = false;
    if (!isVisible())
        return;
    refill();
    // Set even when updateDisplay() failed, because refill() swallows the exception: the failed
    // fill is not repeated at the next show, but waits for another refillIfVisible() or a refresh.
    m_upToDate = true;
}

void DisplayWindow::invalidate()
{
    refillIfVisible();
}

// Replays for a window made in mid-session what it would have received as signals. The connection
// comes before the start, so the running status replaces the one onConnect() sets, and the refill
// comes last. Each step has its own guard, so a failure in one does not stop the next.
void DisplayWindow::joinRunningSession()
{
    DebugWindowHost *host = debugWindowHost();
    if (host->isTargetConnected())
        runWindowAction([this] { onConnect(); });
    QString configuration;
    if (ProjectElement *project = host->debugSession(configuration))
        runWindowAction([&] { start(project, configuration); });
    refillIfVisible();
}

void DisplayWindow::onConnect()
{
    // The status goes first, so that a status text set by updateDisplay() during the refill is the
    // one that remains.
    showStatus(DebugStatus::notAttached());
    refillIfVisible();
}

void DisplayWindow::onDisconnect()
{
    showStatus(DebugStatus::noConnection());
    refillIfVisible();
}

void DisplayWindow::start(ProjectElement *, const QString &)
{
    showStatus(DebugStatus::running());
}

void DisplayWindow::switched(ProjectElement *, const QString &)
{
}

// Runs when the debugger is stopping. The target may still be connected then, and the status text
// depends on that.
void DisplayWindow::reset()
{
    showStatus(DebugStatus::afterReset(debugWindowHost()->isTargetConnected()));
}

void DisplayWindow::targetExecuting()
{
    showStatus(DebugStatus::running());
}

bool DisplayWindow::canSaveToFile()
{
    return false;
}

QStringList DisplayWindow::textLines()
{
    return QStringList();
}

void DisplayWindow::addContextMenuItems(QMenu *)
{
}

void DisplayWindow::showStatusText(const QString &)
{
}

// Turns the status texts on: until this is called, showStatus() drops what it is given. The text
// itself is kept for showDebugStatus(), which passes it to DebugStatus::forState().
void DisplayWindow::setEmptyText(const QString &text)
{
    m_statusTextsOn = true;
    m_emptyText = text;
    showStatusText(DebugStatus::noTargetConnection());
}

void DisplayWindow::showStatus(const QString &text)
{
    if (m_statusTextsOn)
        showStatusText(text);
}

void DisplayWindow::showDebugStatus()
{
    const DebugWindowHost *host = debugWindowHost();
    // A stop the debugger could not be asked about (it does not answer):
    // an empty window does not mean there is nothing to show.
    const bool stopped = host->mainWindowState() == DebugStatus::Stopped;
    // The debugger is fetched just for a stopped program, so in any other state the pointer is
    // null and the choice falls to forState() below. Stopped and connected with framesKnown()
    // false gives the not-answering text.
    if (SymbolicDebuggerInterface *debugger = stopped ? host->debugger() : nullptr;
        host->isTargetConnected() && debugger && !debugger->framesKnown()) {
        showStatus(DebugStatus::notAnswering());
        return;
    }
    showStatus(DebugStatus::forState(host->isTargetConnected(), host->mainWindowState(), m_emptyText));
}

// A null result means either no debugger or tracing disabled; a text is shown for the second case
// alone. It goes straight to showStatusText(), so it appears even in windows that never called
// setEmptyText().
SymbolicDebuggerInterface *DisplayWindow::tracingDebugger()
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    if (debugger && !debugger->isTraceEnabled()) {
        showStatusText(QStringLiteral("Trace disabled"));
        return nullptr;
    }
    return debugger;
}

void DisplayWindow::showEvent(QShowEvent *event)
{
    StudioDockWindow::showEvent(event);
    // The window system uncovering the window does not refill it; the
    // program showing it does, when it is stale.
    if (event->spontaneous() || m_upToDate)
        return;
    refill();
    m_upToDate = true;
}

// Refills whatever m_upToDate says, and leaves that flag as it was.
void DisplayWindow::refresh()
{
    refill();
}

void DisplayWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // Owned by the window while it runs, and guarded: a command chosen from
    // it may delete the window, and the menu with it.
    QPointer<StudioPopupMenu> menu = new StudioPopupMenu(this, "display-popup");
    // Stays false if addContextMenuItems() or canSaveToFile() throws; the menu then still opens,
    // with Refresh but without the save entries.
    bool saveable = false;
    runWindowAction([&] {
        addContextMenuItems(menu);
        saveable = canSaveToFile();
    });
    menu->addAction(QStringLiteral("&Refresh"), this, &DisplayWindow::refresh);
    if (saveable) {
        menu->addAction(QStringLiteral("&Save To File"), this, &DisplayWindow::saveToFile);
        menu->addAction(QStringLiteral("&Export To Studio"), this, &DisplayWindow::exportToStudio);
    }
    menu->exec(event->globalPos());
    // If the menu went away with its window, the QPointer is null and the delete does nothing. No
    // member may be touched from here on.
    delete menu.data();
    event->accept();
}

void DisplayWindow::saveToFile()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Display As"));
    if (!path.isEmpty())
        saveToPath(path);
}

// Returns true only when the whole text has been committed to the path. A declined confirmation or
// a failing textLines() returns before the file is opened.
bool DisplayWindow::saveToPath(const QString &path)
{
    if (!QTx::QCheckedFile(path).confirmWriting())
        return false;
    QStringList lines;
    if (!runWindowAction([&] { lines = textLines(); }))
        return false;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    for (qsizetype i = 0; written && i < lines.size(); ++i) {
        // The written count is compared with the UTF-8 size, not the character count: "é" and its
        // newline are 2 characters but 3 bytes. A short write ends the loop.
        const QByteArray bytes = (lines.at(i) + QLatin1Char('\n')).toUtf8();
        written = file.write(bytes) == bytes.size();
    }
    // An unfinished file is dropped with its temporary file; the old file
    // stays as it was.
    if (written)
        written = file.commit();
    else
        file.cancelWriting();
    // One message serves a failed open, write or commit, with the reason taken from the file.
    if (!written)
        StudioMessageBox::message(StudioMessageBox::Critical, this, QStringLiteral("Error"),
                                  QStringLiteral("Can't write file"),
                                  QStringLiteral("Cannot write '%1': %2").arg(path, file.errorString()),
                                  StudioDialog::Ok);
    return written;
}

void DisplayWindow::exportToStudio()
{
    QStringList lines;
    // With no lines, or after a failure in textLines(), no editor is opened.
    if (!runWindowAction([&] { lines = textLines(); }) || lines.isEmpty())
        return;
    if (CodeEdit *editor = debugWindowHost()->newTextEditor(QStringLiteral("File%1.txt")))
        editor->setLines(lines);
}
