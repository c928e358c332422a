#pragma once

// The Windows window: a dock window listing every open editor of the main
// window (the host's editors()), flat or grouped under the kind of file the
// file-dialog filters give its suffix ("(Other Files)" for none), with the
// line count and size while "Environment/Windows/Show Sizes" is on. Its
// commands activate, save or close the selected editors; a tool tip shows
// an editor's full path while "Environment/Windows/Show Filename Tooltips"
// is on. The rows follow the editors when refresh() (the main window calls
// it when its editors change), a setting change or print() rebuilds them.
//
// A row keeps its editor guarded: once the editor is destroyed the row
// counts as absent everywhere (selection, commands, tool tip, sorting) and
// goes at the next rebuild.

#include "framework/docking/studiodockwindow.h"
#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/menus/qtxtooltip.h"

#include <QList>
#include <QPointer>

class Edit;
class StudioAction;
class StudioListView;

// One editor's row.
class WindowListViewItem : public StudioListViewItem
{
public:
    WindowListViewItem(QTx::ListView *view, QTreeWidgetItem *after, Edit *edit);
    WindowListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, Edit *edit);

    // Null once the editor is gone.
    Edit *edit() const;

    // "Lines" and "Size" compare the numbers, not the texts.
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;

private:
    Edit *m_edit;
    // The editor's widget: tells whether m_edit still lives.
    QPointer<QWidget> m_widget;
};

// The full path of the editor under the pointer.
class WindowListToolTip : public QTx::ToolTip
{
public:
    using QTx::ToolTip::ToolTip;

protected:
    void maybeTip(const QPoint &position) override;
};

class WindowsWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    WindowsWindow(const QString &caption, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                  const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~WindowsWindow() override;

    QString dockSite(const QString &perspective) const override;

    // The editors of the selected rows: per top-level row its selected
    // editor rows, then the row itself.
    QList<Edit *> selectedEdits() const;
    // Brings the rows in line with the host's open editors.
    void rebuildList(QTx::ListView *list, bool grouped);
    // Depth first from `first` through its following siblings; null when
    // no row shows `edit`.
    static WindowListViewItem *findItem(QTreeWidgetItem *first, Edit *edit);

    bool isGrouped() const { return m_grouped; }
    StudioListView *list() const { return m_list; }
    StudioAction *activateAction() const { return m_activateAction; }
    StudioAction *saveAction() const { return m_saveAction; }
    StudioAction *closeAction() const { return m_closeAction; }
    StudioAction *groupByTypeAction() const { return m_groupByTypeAction; }
    StudioAction *alphabeticalAction() const { return m_alphabeticalAction; }

public Q_SLOTS:
    void refresh();
    void sortAlphabetically(bool on);
    void groupByType(bool on);
    void close();
    void save();
    void print();
    void activate();
    void selectionChanged();
    void settingChanged(const QString &key);

private:
    void createList();
    void createActions();
    void buildToolBar();
    void connectSignals();
    void showSizes(bool shown);
    void applyGrouping(int index);
    void dropStaleRows(QTx::ListView *list, const QList<Edit *> &editors);
    void addMissingRows(QTx::ListView *list, bool grouped, const QList<Edit *> &editors);
    void updateRows(QTx::ListView *list, const QList<Edit *> &editors);

    bool m_grouped = false;
    StudioListView *m_list = nullptr;
    StudioAction *m_activateAction = nullptr;
    StudioAction *m_saveAction = nullptr;
    StudioAction *m_closeAction = nullptr;
    StudioAction *m_groupByTypeAction = nullptr;
    StudioAction *m_alphabeticalAction = nullptr;
    WindowListToolTip *m_toolTip = nullptr;
};
