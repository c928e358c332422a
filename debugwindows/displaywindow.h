#pragma once

#include "framework/docking/studiodockwindow.h"

#include <QString>
#include <QStringList>

#include <functional>

class ProjectElement;
class SymbolicDebuggerInterface;
class QMenu;

// Runs a debug window's action so that no exception reaches the event
// loop: an escaping HException (ParserException too) or std::exception
// becomes the main window's error text. False when one escaped.
bool runDebugWindowAction(const std::function<void()> &action);

// The base of the dock windows that show the state of the program under the
// debugger (variables, call stack, memory, registers, ...). It follows the
// debugger signals of the DebugWindowHost, keeps a stale mark so that a
// hidden window refills only when the program shows it again, shows a short
// status text in place of its contents while there is nothing to show (once
// setEmptyText switched the texts on), and offers the context menu
// "display-popup": the window's own entries, "&Refresh" and, for windows
// that render as text, "&Save To File" and "&Export To Studio".
//
// Subclasses fill themselves in updateDisplay, which begins with
// showDebugStatus(). Nothing of a window's may let an exception reach the
// event loop: slots and timers run their work through runWindowAction.
class DisplayWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    // With `followInvalidate` false the window ignores
    // invalidateDisplayWindows() (it refreshes on its own occasions).
    DisplayWindow(const QString &title, const QPixmap &icon, const char *windowName, QWidget *parent,
                  const char *objectName, Qt::WindowFlags flags, bool followInvalidate);
    DisplayWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                  const char *objectName, Qt::WindowFlags flags, bool followInvalidate);
    ~DisplayWindow() override;

    // The contents reflect the current debugger state.
    bool isUpToDate() const { return m_upToDate; }
    bool statusTextsOn() const { return m_statusTextsOn; }
    const QString &emptyText() const { return m_emptyText; }

    // Saves textLines() to the file, each line followed by "\n", written
    // completely to a temporary file and renamed over it. Asks before
    // replacing a file or creating its folder; a failure is reported in a
    // message box naming the file. False when nothing was written.
    bool saveToPath(const QString &path);

    // A window made while a target is connected or a debug session runs
    // missed the signals that told the others: it is told now what they
    // were told (onConnect, start) and refills when it shows, as if it had
    // been there from the start.
    void joinRunningSession();

    // Runs an action of the window; an exception that escapes it becomes
    // an error text of the main window (showError) instead of reaching the
    // event loop. False when one escaped.
    bool runWindowAction(const std::function<void()> &action);

    // --- The window's own operations, in this order (windows override
    // them; the dock site comes first, from the dock-window base).
    // Fills the window from the debugger.
    virtual void updateDisplay() = 0;

public Q_SLOTS:
    // Marks the contents stale; a visible window refills at once.
    void invalidate();
    virtual void onConnect();
    virtual void onDisconnect();
    // A debug session starts ("Running..."), or switches project.
    virtual void start(ProjectElement *project, const QString &configuration);
    virtual void switched(ProjectElement *project, const QString &configuration);
    // The debug session ended.
    virtual void reset();
    virtual void targetExecuting();

public:
    // Whether the window renders as text (then it also gives textLines).
    virtual bool canSaveToFile();
    virtual QStringList textLines();
    // The window's own entries of the context menu, which come first.
    virtual void addContextMenuItems(QMenu *menu);
    // Shows a status text in place of the contents (a list window makes it
    // the empty list's message); the base shows nothing.
    virtual void showStatusText(const QString &text);

public Q_SLOTS:
    // Fills the window again, stale or not.
    void refresh();
    // Asks for a file name ("Save Display As") and saves the text there.
    void saveToFile();
    // Opens the text lines in a new untitled text editor ("File%1.txt").
    void exportToStudio();

protected:
    // Switches the status texts on, with the window's text for a stopped
    // target that has nothing to show, and shows "No target connection".
    void setEmptyText(const QString &text);
    // The status text for the debugger's state (the first step of every
    // updateDisplay); nothing while the status texts are off.
    void showDebugStatus();
    // A status text, shown only while the status texts are on.
    void showStatus(const QString &text);
    // The host's debugger while it has tracing on; null otherwise, with
    // "Trace disabled" shown (showStatusText) when a debugger has it off.
    SymbolicDebuggerInterface *tracingDebugger();

    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void connectDebuggerSignals(bool followInvalidate);
    // updateDisplay when visible, with the stale mark cleared after it.
    void refillIfVisible();
    void refill();

    bool m_upToDate = true;
    bool m_statusTextsOn = false;
    QString m_emptyText;
};
