#pragma once

#include "projectexplorer/core/sourcecontrolstatus.h"
#include "projectexplorer/sourcecontrol/sourcecontroldialog.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QList>

class ProjectItem;
class QPoint;
class QTreeWidgetItem;
class StudioLineEdit;
class StudioTreeWidget;

// One file of a multi-file source-control operation: a checkable row made
// from a project item's source-control record, checked at the start. It
// keeps the item, which must outlive the row.
class SourceCodeControlMultiDialogCheckBoxItem : public StudioTreeWidgetItem
{
public:
    // Column 0: the file name of the relative path with the plain icon;
    // 1: the status text with the status icon; 2: the path below the
    // repository root of `connection`.
    SourceCodeControlMultiDialogCheckBoxItem(QTreeWidget *view, ProjectItem *item,
                                             const SourceControlConnection &connection);

    ProjectItem *projectItem() const { return m_item; }
    bool isChecked() const { return checkState(0) == Qt::Checked; }

private:
    ProjectItem *m_item;
};

// The choice of files for one source-control operation (codes of
// SourceControl::Operation): the rows the caller adds, a comment for
// Commit and Lock, and optionally the "show this dialog next time" box.
// For Commit, Update, Revert and Get a double click on a row asks for the
// row's file to be compared with the repository (compareRequested).
class SourceCodeControlMultiDialog : public SourceControlDialog
{
    Q_OBJECT

public:
    SourceCodeControlMultiDialog(QWidget *parent, int operation, bool showAgain);

    int operation() const { return m_operation; }
    StudioTreeWidget *fileList() const { return m_files; }
    // Adds a row for the item.
    SourceCodeControlMultiDialogCheckBoxItem *addItem(ProjectItem *item, const SourceControlConnection &connection);
    QList<ProjectItem *> checkedItems() const;
    // Null and empty for operations without a comment.
    StudioLineEdit *commentEdit() const { return m_comment; }
    // The field's text with white space simplified.
    QString comment() const;
    // The state of "&Show this dialog next time" (false without the box).
    bool showAgain() const { return isChecked(); }
    // Whether a double click on a row compares its file.
    static bool comparesOnDoubleClick(int operation);
    static bool hasComment(int operation);

public Q_SLOTS:
    void itemDoubleClicked(QTreeWidgetItem *item, int column);
    // The same for a list-view row; not connected.
    void doubleClicked(QTreeWidgetItem *item, const QPoint &point, int column);

Q_SIGNALS:
    // The caller compares the item's file with the repository at the
    // revision (empty: the latest).
    void compareRequested(ProjectItem *item, const QString &revision);

private:
    void requestCompare(QTreeWidgetItem *item);

    int m_operation;
    StudioLineEdit *m_comment = nullptr;
    StudioTreeWidget *m_files = nullptr;
};
