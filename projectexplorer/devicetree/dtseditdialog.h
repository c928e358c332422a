#pragma once

// The device-tree dialog: the compiled device tree as rows of nodes and
// properties, the properties the overlay sets in bold, values edited in
// place, a search over the names, and the overlay's entries as the result
// (DeviceTreeOverlay; the tree itself is readCompiledDeviceTree).

#include "projectexplorer/core/devicetree.h"
#include "widgets/dialogs/studiodialog.h"

class QCheckBox;
class QTreeWidgetItem;
class SearchBox;
class StudioListView;
class StudioPopupMenu;

class DTSEditDialog : public StudioDialog
{
    Q_OBJECT

public:
    DTSEditDialog(QWidget *parent, const QString &compiledText, const QString &overlayText);
    ~DTSEditDialog() override;

    QString overlayText() const { return m_overlay.overlayText(); }
    void setOverlayEntry(const QString &label, const QString &property, const QString &value)
    {
        m_overlay.setOverlayEntry(label, property, value);
    }
    bool isOverlayed(const QString &label, const QString &property) const
    {
        return m_overlay.isOverlayed(label, property);
    }
    const DeviceTreeOverlay &overlay() const { return m_overlay; }

    StudioListView *listView() const { return m_listView; }
    SearchBox *searchBox() const { return m_searchBox; }
    QCheckBox *overlayedCheckBox() const { return m_showOverlayed; }
    // The row's context menu: "Remove &Overlay" on a bold row, else null.
    StudioPopupMenu *contextMenuFor(QTreeWidgetItem *item);

public Q_SLOTS:
    void itemRenamed(QTreeWidgetItem *item, int column);
    void textChanged(const QString &text);
    void showOverlayedChanged(int state);
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);
    void removeOverlay();

private:
    void buildRows(const QString &compiledText);
    void closeAll();
    void openWithAncestors(QTreeWidgetItem *item);

    DeviceTreeOverlay m_overlay;
    StudioListView *m_listView = nullptr;
    SearchBox *m_searchBox = nullptr;
    QCheckBox *m_showOverlayed = nullptr;
    QTreeWidgetItem *m_root = nullptr;
    StudioPopupMenu *m_menu = nullptr;
};
