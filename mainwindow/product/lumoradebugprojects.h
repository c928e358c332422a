#pragma once

#include <QList>
#include <QString>

class LumoraWindow;
class ProjectElement;
class QMenu;
class SymbolicDebuggerInterface;
struct DebugProject;

// The debug projects of a target connection: one entry per project and
// configuration debugged through it, the active one (the entry the debug
// windows show) and a walk over all of them that moves the target's project
// context along. Selecting an entry during a session switches the debug
// windows to its debugger. The window owns this list; the entries' debuggers
// are made and given back through the window.
class LumoraDebugProjects
{
public:
    explicit LumoraDebugProjects(LumoraWindow &window);
    // Deletes the entries; their debuggers are the concrete window's, which
    // gives them back before this runs (release()).
    ~LumoraDebugProjects();
    LumoraDebugProjects(const LumoraDebugProjects &) = delete;
    LumoraDebugProjects &operator=(const LumoraDebugProjects &) = delete;

    const QList<DebugProject *> &entries() const { return m_entries; }
    DebugProject *active() const { return m_active; }
    // A new entry with the debugger the window makes for the connected
    // target, appended; the first one becomes active.
    DebugProject *append(ProjectElement *project, const QString &configuration);
    void setActive(DebugProject *entry) { m_active = entry; }
    // Every debugger given back to the window, every entry deleted.
    void release();

    // ---- the queries of the main window
    int count() const { return int(m_entries.size()); }
    // 0: the active entry; n >= 1: the n-th entry that is not the active one.
    ProjectElement *projectAt(int n, QString &configuration) const;
    SymbolicDebuggerInterface *firstDebugger();
    SymbolicDebuggerInterface *nextDebugger();
    QString activeProjectName() const;
    SymbolicDebuggerInterface *debuggerFor(ProjectElement *project, const QString &configuration) const;
    ProjectElement *activeProject() const;
    QString activeConfiguration() const;

    // ---- switching
    // Makes the entry at the index active (a failed entry is ignored);
    // during a session the debug windows follow it.
    void select(int index);
    // One checkable item per entry that has not failed, its data the
    // entry's index; "(Not connected)" without entries; empty with one.
    void fillSwitchMenu(QMenu *menu);
    // With two or more entries: the first other entry of that project and
    // configuration becomes active.
    void showDebugProject(ProjectElement *project, const QString &configuration);

private:
    SymbolicDebuggerInterface *debuggerAtIterator();
    void followSelection(DebugProject *entry);

    LumoraWindow &m_window;
    QList<DebugProject *> m_entries;
    DebugProject *m_active = nullptr;
    int m_iterator = -1;
};
