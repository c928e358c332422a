#pragma once

// The repository explorer: a dialog that browses the repository of a
// provider. The directory tree on the left is listed lazily, a row's
// subdirectories when it is first opened; the right-hand list shows the
// files of the selected directory, asked for once per directory and kept.
// A row's context menu makes a new directory below it ("New") or asks the
// provider to refresh it ("Refresh").
//
// Every provider call holds the source-control mutex (recursive) from
// before the call until its answers are copied; the Project window's
// command runs the whole dialog under its source-control lock, which the
// dialog's own locking nests inside. A failed call shows the Project
// window's failure box with the provider's last command and output.
//
// The browse form (a Cancel button, the results selectedDirectory and
// selectedFile) is the one to use where a repository location is picked.

#include "widgets/dialogs/studiodialog.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QString>
#include <QStringList>

class QPoint;
class QTreeWidgetItem;
class SourceCodeControlExplorer;
class SourceCodeControlSystemInterface;
class StudioListView;
class StudioPopupMenu;

// One directory of the repository, a row of the directory tree.
class SourceCodeControlExplorerDirectoryItem : public StudioListViewItem
{
public:
    // The root row: its path and its text are the provider's root.
    SourceCodeControlExplorerDirectoryItem(SourceCodeControlExplorer *explorer, StudioListView *view,
                                           const QString &root);
    // A child named `name`, after `after` among the row's children.
    SourceCodeControlExplorerDirectoryItem(SourceCodeControlExplorerDirectoryItem *parent, QTreeWidgetItem *after,
                                           const QString &name);

    int rtti() const override { return RTTI; }
    static constexpr int RTTI = 0x5C3E;

    // The server picture for the root, the open or closed folder otherwise.
    QPixmap pixmap(int column) const override;
    // Opening lists the subdirectories first when the row has none yet; a
    // row that then still has none becomes not expandable and stays closed.
    void setOpen(bool open);

    QString path;           // in the repository
    bool filesLoaded = false;
    QStringList fileNames;  // in the order the provider listed them
    SourceCodeControlExplorer *explorer;
};

// One file of the selected directory.
class SourceCodeControlExplorerFileItem : public StudioListViewItem
{
public:
    SourceCodeControlExplorerFileItem(StudioListView *view, QTreeWidgetItem *after, const QString &name);

    QPixmap pixmap(int column) const override;
};

class SourceCodeControlExplorer : public StudioDialog
{
    Q_OBJECT

public:
    // Not modal (the command runs it modally) and without a geometry
    // setting. An empty title adds no title band; `browse` adds Cancel.
    SourceCodeControlExplorer(QWidget *parent, const QString &title, SourceCodeControlSystemInterface *provider,
                              bool browse);
    ~SourceCodeControlExplorer() override;

    SourceCodeControlSystemInterface *provider() const { return m_provider; }
    StudioListView *directoryView() const { return m_directoryView; }
    StudioListView *fileView() const { return m_fileView; }
    // The current directory row's path, or an empty text.
    QString selectedDirectory() const;
    // The current file row's text, or an empty text.
    QString selectedFile() const;

    // Makes a child row for each subdirectory the provider lists.
    void populateDirectory(SourceCodeControlExplorerDirectoryItem *item);

    // The context menu's choices, by their ids.
    enum MenuChoice { NewChoice = 0, RefreshChoice = 1 };
    // Carries out a choice for a row ("New" asks for the name first).
    void runMenuChoice(SourceCodeControlExplorerDirectoryItem *item, int choice);
    // The context menu while it is open; null otherwise.
    StudioPopupMenu *contextMenu() const { return m_menu; }

public Q_SLOTS:
    // Shows the directory's files, asking the provider the first time.
    void directorySelected(QTreeWidgetItem *item);
    // The row's menu at a global point; nothing off a row.
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);

private:
    // listDirectory of `kind` (1 directories, 0 files) with the names in
    // order; a failure is reported and lists nothing.
    bool listNames(const QString &path, int kind, QStringList &names);
    void makeDirectory(SourceCodeControlExplorerDirectoryItem *item);
    void refreshDirectory(SourceCodeControlExplorerDirectoryItem *item);
    static void reportFailure();

    SourceCodeControlSystemInterface *m_provider;
    StudioListView *m_directoryView = nullptr;
    StudioListView *m_fileView = nullptr;
    StudioPopupMenu *m_menu = nullptr;
};
