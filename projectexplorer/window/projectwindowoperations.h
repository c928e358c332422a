#pragma once

// The Project window's source-control operations, a part the window owns
// (ProjectWindow::operations()): which operation a row admits and the commands that follow the
// current row, gathering the rows below an item, running an operation over
// rows through the multi-file dialog and the provider, comparing a file
// with a repository revision and merging it. The window's slots
// (runSourceControlOperation, runOperation, vcsCompare, vcsMerge,
// vcsSwitchBranch) are built on it.
//
// Every provider call is made under the window's source-control lock, held
// from the file dialog to the end of the run (failure boxes included). The
// revisions that compare and merge export live in a private directory of
// the session (SourceControlScratch), cleared when the solution closes.

#include "projectexplorer/core/sourcecontroloperation.h"
#include "projectexplorer/core/sourcecontrolscratch.h"

#include <QList>
#include <QMap>
#include <QString>

class EnvironmentPropertyValue;
class ProjectItem;
class ProjectWindowInterface;
class ProjectWindowSourceControl;
struct ProjectWindowState;
class QWidget;
class QTreeWidgetItem;

class ProjectWindowOperations
{
public:
    // Rows by their path below the working-copy root (in that order).
    using StatusItems = QMap<QString, ProjectItem *>;

    // What the operations need of the window: the widget their boxes and
    // dialogs belong to, its interface (to save the solution), the state
    // its commands share (the connection, the revisions' files) and its
    // source-control part, whose lock and provider they use and which
    // queues the status of the rows they changed.
    ProjectWindowOperations(QWidget &widget, ProjectWindowInterface &window, ProjectWindowState &state,
                            ProjectWindowSourceControl &sourceControl);
    ~ProjectWindowOperations();
    ProjectWindowOperations(const ProjectWindowOperations &) = delete;
    ProjectWindowOperations &operator=(const ProjectWindowOperations &) = delete;

    // Whether the row admits the operation (sourceControlOperation's rules,
    // with the window's connection and the provider's locking support).
    bool canPerform(int operation, const ProjectItem *item) const;
    // Disables the 36 operation commands, saying why, and empties their
    // badges; with `clearArguments` also the file counts of the Recursive
    // ones.
    static void clearOperationCommands(bool clearArguments, const QString &whyNot);
    // Enables and labels the 36 operation commands, Compare, Merge and Show
    // History for the current row (connected, with a row).
    void updateOperationCommands(ProjectItem *item);
    // Adds `first`, its later siblings and all their descendants that have
    // a status; a later row of the same path replaces an earlier one.
    static void collectStatusItems(QTreeWidgetItem *first, StatusItems &items);
    // The row itself when it has a status, then everything below it.
    static void collectStatusItemsOf(ProjectItem *item, StatusItems &items);
    PerformableCounts countPerformable(const QList<ProjectItem *> &items) const;
    // Runs the operation over the rows that admit it; true when the provider
    // work ended as complete. `setting` is the operation's Immediate
    // setting (null: none, so no show-again box).
    bool performOperation(int operation, const QList<ProjectItem *> &items, EnvironmentPropertyValue *setting);

    // Compares the row's file with a revision (empty: the row's remote
    // revision): the built-in comparison, or the DiffCommand tool.
    void compareWithRepository(ProjectItem *item, QString revision);
    // Saves what the row's file or solution has unsaved; false when a save
    // failed (the command then does nothing).
    bool saveBeforeSourceControl(ProjectItem *item);

    // Where compare and merge export revisions; cleared with the solution.
    SourceControlScratch &sourceControlScratch() { return m_scratch; }

    // The window's source-control lock for a scope: taken (or reported as
    // not answering) when made, released when the scope ends, also by an
    // exception.
    class LockScope
    {
    public:
        explicit LockScope(ProjectWindowSourceControl &sourceControl);
        ~LockScope();
        LockScope(const LockScope &) = delete;
        LockScope &operator=(const LockScope &) = delete;
        bool taken() const { return m_taken; }

    private:
        ProjectWindowSourceControl &m_sourceControl;
        bool m_taken;
    };

    // vcsMerge's work, under the lock the slot took.
    void mergeWithRepository(ProjectItem *item);

private:
    SourceControlOperationContext operationContext(bool askLocking) const;
    // One file handed to the provider; the answer of the call.
    bool performOnFile(int operation, ProjectItem *item, const QByteArray &comment);
    // The working file replaced by the merged one, or a box naming why not.
    bool replaceWorkingFile(ProjectItem *item, const QString &merged);

    QWidget &m_widget;
    ProjectWindowInterface &m_window;
    ProjectWindowState &m_state;
    ProjectWindowSourceControl &m_sourceControl;
    SourceControlScratch m_scratch;
};
