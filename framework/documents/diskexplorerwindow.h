#pragma once

// The disk explorer: a dock window that browses the file system. A combo box
// of the folders visited sits above a splitter with the folder tree and the
// list of the current folder's entries. Back and Forward (with menus of
// their histories), Up, a Filter menu made from the file-dialog filter table
// and a toggle for the folder tree fill its tool bar. A double-clicked
// folder is entered, a double-clicked file opened through the host.
//
// The folder "//" stands for the whole computer; its entries are the
// volumes.

#include "framework/docking/studiodockwindow.h"

#include <QString>
#include <QStringList>

class DropdownAction;
class FileSystemItem;
class QTreeWidgetItem;
class StudioAction;
class StudioComboBox;
class StudioListView;
class StudioPopupMenu;
class StudioSplitter;

class DiskExplorerWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    DiskExplorerWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                       const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~DiskExplorerWindow() override;

    QString dockSite(const QString &perspective) const override;

    // Goes to a folder and records the one left in the back history; the
    // folder shown already changes nothing.
    void navigateTo(const QString &path);

    // The current folder's absolute path ("//" for the computer).
    QString currentPath() const { return m_currentPath; }
    // The most recent first.
    QStringList backHistory() const { return m_backHistory; }
    // The most recent last.
    QStringList forwardHistory() const { return m_forwardHistory; }
    QStringList volumePaths() const { return m_volumePaths; }
    QStringList chosenExtensions() const { return m_filterExtensions; }

    StudioListView *folderTree() const { return m_folderTree; }
    StudioListView *fileList() const { return m_fileList; }
    StudioComboBox *volumeCombo() const { return m_volumeCombo; }
    StudioSplitter *splitter() const { return m_splitter; }
    StudioPopupMenu *filterMenu() const { return m_filterMenu; }
    StudioPopupMenu *backMenu() const { return m_backMenu; }
    StudioPopupMenu *forwardMenu() const { return m_forwardMenu; }
    DropdownAction *backAction() const { return m_backAction; }
    DropdownAction *forwardAction() const { return m_forwardAction; }
    DropdownAction *filterAction() const { return m_filterAction; }
    StudioAction *upAction() const { return m_upAction; }
    StudioAction *foldersAction() const { return m_foldersAction; }
    FileSystemItem *rootItem() const { return m_rootItem; }

public Q_SLOTS:
    void refresh();
    void directorySelected(QTreeWidgetItem *item);
    void doubleClicked(QTreeWidgetItem *item);
    void volumeActivated(int index);
    void up();
    void showFolders(bool show);
    void filterSelected(int id);
    void forward();
    void back();
    void forwardMenuAboutToShow();
    void backMenuAboutToShow();
    void forwardMultiple(int index);
    void backMultiple(int index);

private:
    void createActions(QWidget *actionParent);
    void createFilterMenu();
    void createViews();
    void connectParts();
    void createFolderTree();
    // Shows a folder without touching the histories.
    void setDirectory(const QString &path);
    // Selects the current folder's entry of the combo box, adding it when new.
    void showInVolumeCombo();
    void syncFolderTree();
    void folderExpanded(QTreeWidgetItem *item);
    static void fillHistoryMenu(StudioPopupMenu *menu, const QStringList &paths);

    StudioListView *m_folderTree = nullptr;
    StudioListView *m_fileList = nullptr;
    StudioComboBox *m_volumeCombo = nullptr;
    QString m_currentPath;
    QStringList m_volumePaths;
    StudioPopupMenu *m_filterMenu = nullptr;
    StudioPopupMenu *m_forwardMenu = nullptr;
    StudioPopupMenu *m_backMenu = nullptr;
    DropdownAction *m_filterAction = nullptr;
    QStringList m_filterExtensions;
    QStringList m_forwardHistory;
    QStringList m_backHistory;
    DropdownAction *m_forwardAction = nullptr;
    DropdownAction *m_backAction = nullptr;
    StudioAction *m_upAction = nullptr;
    FileSystemItem *m_rootItem = nullptr;
    StudioSplitter *m_splitter = nullptr;
    StudioAction *m_foldersAction = nullptr;
};
