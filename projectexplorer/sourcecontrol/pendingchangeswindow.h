#pragma once

// The Pending Changes window: a dock window listing every file of the open
// solution with a pending source-control change (modified, added, removed,
// in conflict, or with an update available). The status updates of the
// Project window's rows add and remove its rows (updateStatus); a row keeps
// the copy of the status it was made from while it exists. From it the
// user runs the source-control operations on the selected files (copies
// of the main window's 36 operation commands, named "PendingChanges..."
// for "SourceControl..."), compares a file with the repository (double
// click) and opens the "Version Control" log.
//
// One window per process (instance()); the main window makes it.

#include "framework/docking/studiodockwindow.h"
#include "projectexplorer/core/sourcecontrolstatus.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class ProjectItem;
class QSignalMapper;
class QTreeWidgetItem;
class StudioAction;
class StudioPopupMenu;

// The list: four columns ("Name", "Status", "Author", "Path"), several whole
// rows selectable, not sorted, "No Changes" while empty.
class PendingChangesListView : public StudioTreeWidget
{
    Q_OBJECT

public:
    explicit PendingChangesListView(QWidget *parent);
};

// One file with a pending change, made from (and keeping) a copy of its
// row's status record.
class PendingChangesItem : public StudioTreeWidgetItem
{
public:
    // Appended to the list; the path column shows `repositoryPath`.
    PendingChangesItem(QTreeWidget *view, const SourceControlStatus &status, const QString &repositoryPath);

    const SourceControlStatus &status() const { return m_status; }
    QString relativePath() const { return m_status.relativePath; }

private:
    SourceControlStatus m_status;
};

class PendingChangesWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    // The command table's source-control command of an operation code
    // (0 to 56), or null when the table has none.
    using CommandLookup = std::function<StudioAction *(int code)>;
    // Where an operation on rows goes (the Project window's runOperation).
    using OperationRunner = std::function<void(int operation, const QList<ProjectItem *> &items)>;
    // Where a comparison with the repository goes (the Project window's
    // compareWithRepository); an empty revision means the row's latest.
    using Comparer = std::function<void(ProjectItem *item, const QString &revision)>;

    static constexpr int OperationSlots = 57;

    // A null lookup reads the main window's command table.
    PendingChangesWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                         const char *objectName = nullptr, Qt::WindowFlags flags = {},
                         CommandLookup commands = CommandLookup());
    ~PendingChangesWindow() override;

    // The window of the process, or null.
    static PendingChangesWindow *instance();

    QString dockSite(const QString &perspective) const override;

    PendingChangesListView *listView() const { return m_listView; }
    StudioAction *showLogAction() const { return m_showLogAction; }
    // The window's copy of the command of an operation code; null when the
    // command table has none or the code is out of range.
    StudioAction *operationAction(int code) const;
    QSignalMapper *operationMapper() const { return m_operationMapper; }
    // The row of a relative path, or null.
    PendingChangesItem *row(const QString &relativePath) const { return m_rows.value(relativePath); }

    // A status of a Project window row changed: a Controlled record with a
    // pending change adds a row for its path unless one exists; any other
    // record removes the path's row. An existing row is not updated.
    void updateStatus(const SourceControlStatus &status);
    // Empties the list (the solution closed).
    void clear();
    // The Project window's rows of the selected rows, in row order; rows
    // whose files are no longer in the tree are left out.
    QList<ProjectItem *> selectedItems() const;
    // The row menu: Commit, Update, Revert; Resolved; Lock, Unlock; Add,
    // Remove (codes the table lacks left out), without key texts. The
    // caller owns it.
    StudioPopupMenu *createContextMenu();

    // Seams of the two Project window calls (tests record them).
    void setOperationRunner(OperationRunner runner) { m_runner = std::move(runner); }
    void setComparer(Comparer comparer) { m_comparer = std::move(comparer); }

public Q_SLOTS:
    // Enables each operation command that some selected row admits.
    void itemSelectionChanged();
    // Compares the row's file: the working revision for a modified file,
    // "HEAD" for any other.
    void itemDoubleClicked(QTreeWidgetItem *item, int column);
    void customContextMenuRequested(const QPoint &point);
    void showLog();
    // The operation of the code on the selected rows.
    void runVCS(int operation);

private:
    void createOperationActions(const CommandLookup &commands);

    PendingChangesListView *m_listView = nullptr;
    StudioAction *m_showLogAction = nullptr;
    std::array<QPointer<StudioAction>, OperationSlots> m_operationActions{};
    QSignalMapper *m_operationMapper = nullptr;
    QMap<QString, PendingChangesItem *> m_rows;
    OperationRunner m_runner;
    Comparer m_comparer;
};
