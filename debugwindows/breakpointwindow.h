#pragma once

#include "debugger/symbolic/symbolicdebuggeraddress.h"
#include "debugwindows/model/breakpointrecord.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/documents/editortipsources.h"
#include "framework/documents/sessionobject.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class BreakpointGroupItem;
class BreakpointListItem;
class ProjectElement;
class ProjectSystem;
class BreakpointPropertyDefinitions;
class PropertyValueList;
class QAction;
class QDialog;
class QMenu;
class QPoint;
class QTreeWidgetItem;
class StudioListView;
class SymbolicDebuggerInterface;

// The Breakpoints dock window, owner of every breakpoint of the IDE: group
// rows and their breakpoint and exception rows in one list, the only way in
// which breakpoints are made, found, enabled, disabled, deleted, placed in
// the debuggers and removed from them. It announces each change at a file
// and line with sourceBreakpointStateChanged (before the change), keeps its
// groups and breakpoints in the session file, and runs the dialogs that
// make and edit breakpoints (breakpointediting.cpp). Rows taken out of the
// list (state 0) stay in deletedBreakpoints() until resetBreakpoints or
// clearBreakpoints, so that the next applyBreakpoints still removes their
// placements. Exceptions escaping an operation end as the host's error text.
class BreakpointWindow : public StudioDockWindow, public SessionObject, public BreakpointTipSource
{
    Q_OBJECT

public:
    // Runs a modal dialog and answers its result; tests replace it.
    using DialogRunner = std::function<int(QDialog *dialog)>;

    BreakpointWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                     const char *objectName = nullptr, Qt::WindowFlags flags = {});
    // Frees every row (and the deleted ones) while the debuggers still live;
    // no debugger is called.
    ~BreakpointWindow() override;

    // The window of the running IDE: the last one made, null once it is gone.
    static BreakpointWindow *instance();

    QString dockSite(const QString &perspective) const override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

    StudioListView *list() const { return m_list; }
    QMap<QString, QStringList> &exceptionSets() { return m_exceptionSets; }
    const QList<BreakpointListItem *> &deletedBreakpoints() const { return m_deleted; }
    // A row that setState took out of the list (state 0).
    void keepDeleted(BreakpointListItem *row) { m_deleted.append(row); }
    // A row freed while it waits in the deleted list.
    void forgetDeleted(BreakpointListItem *row) { m_deleted.removeAll(row); }
    // The program file loaded for a dialog; empty when none is.
    const Path &symbolFile() const { return m_symbolFile; }

    // Debugging holds: the target is busy or the main window's state is 2 or
    // 3, and there is a current debugger.
    static bool isDebugging();

    // --- Placing and session end
    // Places every breakpoint anew in three passes (hardware with a unit,
    // hardware, software), then removes what deleted rows still hold;
    // answers the number of breakpoint rows in state 1.
    Q_INVOKABLE int applyBreakpoints();
    Q_INVOKABLE void resetBreakpoints(bool deleteAddressBreakpoints);
    Q_INVOKABLE void markHitBreakpoint();
    void loadExceptions();
    Q_INVOKABLE void disableAddressBreakpoints();
    Q_INVOKABLE void clearBreakpoints();

    // --- Finding
    // The group row selected in the list, which the group commands act
    // on; null when none is.
    BreakpointGroupItem *selectedGroup() const;
    BreakpointListItem *findSourceBreakpoint(const Path &file, int line) const;
    BreakpointListItem *findExpressionBreakpoint(const QString &text) const;
    BreakpointListItem *findAddressBreakpoint(SymbolicDebuggerAddress address) const;
    BreakpointGroupItem *findGroup(const QString &name) const;
    // Every row of every group, in list order.
    QList<BreakpointListItem *> allRows() const;
    QList<BreakpointGroupItem *> groups() const;

    // --- Queries of the editors (lines from 1)
    BreakpointState breakpointState(const Path &file, int line, bool *trace) const;
    BreakpointState breakpointState(SymbolicDebuggerAddress address, bool *trace) const;
    bool breakpointTip(const Path &file, int line, QString *text) const;
    // The editors' margin tip: the breakpoint's status text, empty without one.
    QString breakpointTip(const Path &file, int line) const override;
    void selectBreakpoint(const Path &file, int line);
    // The main window names the active editor's file by its text.
    Q_INVOKABLE void selectBreakpoint(const QString &file, int line);
    // Redraws every row's text and state mark, as a change of the debug state
    // shows them (a placement of a debugger that has gone is dropped).
    Q_INVOKABLE void refreshItems();

    // --- Changing rows
    void reapplyBreakpoint(BreakpointListItem *row);
    // Announces the row's file and line, then sets its state.
    void changeState(BreakpointListItem *row, BreakpointState state);
    void setAllStates(BreakpointState state);
    void setGroupItemsState(BreakpointGroupItem *group, BreakpointState state);
    static BreakpointListItem *asBreakpointItem(QTreeWidgetItem *row);
    // A new breakpoint row in the active group.
    BreakpointListItem *newBreakpointRow();
    // Selects the row and scrolls it into view.
    void showRow(QTreeWidgetItem *row);
    void repaintAndRefresh();

    // --- Properties (breakpointproperties.cpp)
    std::unique_ptr<PropertyValueList> breakpointPropertyValues(BreakpointListItem *row) const;
    const BreakpointPropertyDefinitions &propertyDefinitions() const { return *m_definitions; }

    // --- Editing commands (breakpointediting.cpp)
    void newSourceCodeBreakpointAt(const Path &file, int line);
    void newExpressionBreakpoint(bool function);
    void editBreakpointItem(BreakpointListItem *row);
    bool loadProjectSymbols();
    void unloadProjectSymbols(bool loaded);

    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    // Where the program file for the dialogs comes from; by default the
    // active project's (breakpointProgramFile).
    void setProgramFileLookup(std::function<Path()> lookup) { m_programFile = std::move(lookup); }
    int runDialog(QDialog *dialog) const;

public Q_SLOTS:
    void setBreakpoint(const Path &file, int line, BreakpointState state);
    void setBreakpoint(const Path &file, int line, const QString &expression, BreakpointState state);
    void setBreakpoint(SymbolicDebuggerAddress address, BreakpointState state);
    void newSourceCodeBreakpoint();
    void newFunctionBreakpoint();
    void newDataBreakpoint();
    void setBreakpoint(const Path &file, int line, const QString &expression);
    void editBreakpoint(const Path &file, int line);
    void toggleBreakpoint(const Path &file, int line);
    void contextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int column);
    void goToSource();
    void doubleClicked();
    void toggleBreakpointEnable();
    void deleteBreakpoint();
    void disableAllBreakpoints();
    void enableAllBreakpoints();
    void deleteAllBreakpoints();
    void disableBreakpointGroup();
    void enableBreakpointGroup();
    void nextBreakpoint();
    void previousBreakpoint();
    void newBreakpointGroup();
    void breakpointProperties();
    void deleteBreakpointGroup();
    void setActiveGroup();
    void setActiveGroup(BreakpointGroupItem *group);
    BreakpointGroupItem *createGroup(const QString &name);
    void editorLinesChanged(const Path &file, int line, int delta);
    void del();
    BreakpointGroupItem *activeGroup();
    BreakpointGroupItem *defaultGroup();
    void editBreakpoint();
    void setIgnoreCount();
    void resetIgnoreCount();

Q_SIGNALS:
    void sourceBreakpointStateChanged(const Path &file, int line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createList();
    void createActions();
    void buildToolBar();
    // The command table's command of that name, or the window's own.
    QAction *command(const char *name) const;
    QAction *ownAction(const char *name, const QString &text, const QIcon &icon, const char *slot);
    void fillRowMenu(QMenu *menu, QTreeWidgetItem *row);
    void announce(const BreakpointListItem *row);
    // Runs an operation so that no exception leaves it.
    void guarded(const std::function<void()> &operation);
    BreakpointListItem *selectedRow() const;
    void forgetGroup(BreakpointGroupItem *group);
    void repaintCallStack();
    void freeDeleted();

    StudioListView *m_list = nullptr;
    QPointer<QAction> m_goToSource;
    BreakpointGroupItem *m_defaultGroup = nullptr;
    BreakpointGroupItem *m_activeGroup = nullptr;
    std::unique_ptr<BreakpointPropertyDefinitions> m_definitions;
    QMap<QString, QStringList> m_exceptionSets;
    QList<BreakpointListItem *> m_deleted;
    Path m_symbolFile;
    DialogRunner m_runDialog;
    std::function<Path()> m_programFile;

};

// The program file whose symbols the breakpoint dialogs list: an
// "Executable" project's output file, an "Externally Built Executable"'s
// "external_debug_symbols_file_name" (macros expanded) or else its output
// file; empty for other projects.
Path breakpointProgramFile(ProjectSystem *system, ProjectElement *project, const QString &configuration);

// Makes the Breakpoints window for the window set.
QWidget *makeBreakpointWindow(QWidget *parent, const QString &title, const char *windowName);
