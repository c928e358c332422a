#pragma once

// The Threads dock window: the threads of the program being debugged, from
// the debugger or from the project's threads script (threadsscript.h),
// with sixteen queue lists the script fills and the user shows on demand
// (Show Lists). Double-click or Return on a thread row makes it the thread
// the other debug windows show. The main window calls `clear` at a debug
// stop and `invalidate` on a state change; the debugger asks it for the
// selected thread's local storage and for thread names.

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/threadsscript.h"
#include "framework/documents/sessionobject.h"
#include "support/path.h"
#include "widgets/printing/listviewprinter.h"

#include <array>
#include <functional>
#include <memory>

class DropdownAction;
class StudioAction;
class StudioListView;
class StudioPopupMenu;
class QSplitter;
class ThreadsWindowListViewItem;
class ThreadsWindowLists;

class ThreadsWindow : public DefaultSitedDockWindow<ThreadsWindow, DisplayWindow>, public ListViewPrinter, public SessionObject
{
    Q_OBJECT

public:
    using QueueLists = std::array<StudioListView *, ThreadsDisplaySettings::queueListCount>;

    ThreadsWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                  const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~ThreadsWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    void updateDisplay() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void switched(ProjectElement *project, const QString &configuration) override;
    void reset() override;
    void addContextMenuItems(QMenu *menu) override;
    void showStatusText(const QString &text) override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

    // The script and the thread maximum (a switch finds them in the project).
    void setScript(const Path &path, int threadMaximum);

    // Runs the script with the call text in the context (made with
    // ESContext::create) and shows the run's report.
    ESCompletion runScript(ThreadsWindowESContext &context, const QString &callText);

    // The selected thread's local storage address (0 without a debug
    // context, a script or a number result).
    quint32 threadLocalStorage();
    // The name of the thread at the address; empty without a script or a
    // debug context (nothing runs then).
    QString threadName(quint64 address);
    // Updates, then the first-argument texts of every `add`.
    QStringList threadNames();
    QString currentThreadName() const;
    void selectThread(const QString &name);
    void clearLists();
    void resetColumns();

    StudioListView *threadList() const { return m_threadList; }
    const QueueLists &queueLists() const { return m_queueLists; }
    StudioPopupMenu *queueMenu() const { return m_queueMenu; }
    QSplitter *splitter() const { return m_splitter; }
    StudioAction *reloadScriptAction() const { return m_reloadScriptAction; }
    StudioAction *refreshAction() const { return m_refreshAction; }
    StudioAction *editScriptAction() const { return m_editScriptAction; }
    DropdownAction *showListsAction() const { return m_showListsAction; }
    const Path &scriptPath() const { return m_scriptPath; }
    int threadMaximum() const { return m_threadMaximum; }
    bool isActive() const { return m_active; }
    ThreadsWindowListViewItem *selectedRow() const { return m_selectedRow; }

public Q_SLOTS:
    // Empties the lists (a debug stop with no frame to show).
    void clear();
    void update();
    void reload();
    void switchToThread();
    void editScript();
    // Flips a queue of the Show Lists menu (its entry's index) and reloads
    // once control is back in the event loop.
    void activated(int entry);

private:
    void buildActions();
    void buildLists();
    StudioAction *makeAction(const char *text, const QIcon &icon, const char *menuText, const char *name,
                             const char *tip, void (ThreadsWindow::*slot)());
    void findScript(ProjectElement *project, const QString &configuration);
    void rebuildQueueMenu();
    void showDebuggerThreads();
    void switchToRow(ThreadsWindowListViewItem *row);
    // A run in a context of its own; `read` gets the value of a run that
    // threw nothing.
    using ResultReader = std::function<void(ESContext &, const ESValue &)>;
    void runOnce(const QString &callText, const ResultReader &read);
    void showReport(const ThreadsScriptReport &report);
    bool hasScript() const { return !m_scriptPath.isEmpty(); }

    StudioAction *m_reloadScriptAction = nullptr;
    StudioAction *m_editScriptAction = nullptr;
    StudioAction *m_refreshAction = nullptr;
    StudioPopupMenu *m_queueMenu = nullptr;
    DropdownAction *m_showListsAction = nullptr;
    QSplitter *m_splitter = nullptr;
    StudioListView *m_threadList = nullptr;
    QueueLists m_queueLists{};
    std::unique_ptr<ThreadsWindowLists> m_lists;
    bool m_active = false;
    ThreadsWindowListViewItem *m_selectedRow = nullptr;
    Path m_scriptPath;
    int m_threadMaximum = 25;
    bool m_maximumMessageShown = false;
};

QWidget *makeThreadsWindow(QWidget *parent, const QString &title, const char *windowName);
