#pragma once

#include "help/historysortkeys.h"
#include "help/rsstip.h"
#include "framework/documents/locateinterface.h"
#include "support/bookmark.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QList>

class HistoryManager;
class QDropEvent;
class QMimeData;

// The row of one record in a history list: a copy of the record, its texts
// and icons chosen by the field of each column of its list. Dragging is on
// for a record with an address; the row is a link row (style 5).
class HyperlinkListViewItem : public StudioListViewItem
{
public:
    // The list's type number of these rows (QTreeWidgetItem::type).
    static constexpr int RowType = QTreeWidgetItem::UserType + 34;

    HyperlinkListViewItem(QTx::ListView *view, QTreeWidgetItem *after, const Bookmark &record);
    HyperlinkListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const Bookmark &record);

    Bookmark &bookmark() { return m_bookmark; }
    const Bookmark &bookmark() const { return m_bookmark; }

    // Refreshes the cells from the record and the list's fields.
    void updateCells();

private:
    void setUpRow();

    Bookmark m_bookmark;
};

// The list of one history list's records, in one of two forms: the group
// view (a column per field, the records under group rows of the primary
// key's text) and the flat view (one column, a heading row where the
// primary key's text changes). Rows come in the order of the manager's
// items; the view's own sorting stays off. Digits 0 to 5 rate the selected
// record through the History window that owns the list; drops and pastes of
// bookmarks, URI lists and text add records.
class HistoryListView : public StudioListView, public LocateInterface, public FeedTipSource
{
    Q_OBJECT
public:
    // The records a fill takes from the manager, at most.
    static constexpr int rowLimit = 9999;

    HistoryListView(HistoryManager *manager, QWidget *parent, const char *name);

    HistoryManager *manager() const { return m_manager; }
    // 2 not yet set up, 1 group view, 0 flat view.
    int mode() const { return m_mode; }
    HistorySortKeys order() const { return m_order; }
    const QList<int> &fields() const { return m_fields; }

    // The result display: one "Title" column, by relevance and then title.
    void showResultDisplay();

    void setGroupView(const HistorySortKeys &order, const QList<int> &fields);
    void setFlatView(const HistorySortKeys &order);
    // A new order refills the list in its current form; the same one
    // changes nothing.
    void setOrder(const HistorySortKeys &order);
    void addFieldColumn(int field);
    // The field of a column; 0 out of range.
    int columnField(int column) const;

    void populateGroups();
    void populateFlat();
    // A record just added to the manager, listed without a refill: true
    // when the list shows what a fill would (a new last row, or none past
    // the row limit), false when it must be filled again (the flat view,
    // group rows, or a record that sorts before the last row).
    bool appendRecord(Bookmark &record);
    // How many times the list was filled (populateGroups, populateFlat).
    int fillCount() const { return m_fills; }
    // The flat view's rows measure themselves for the viewport's width.
    void layoutRows();

    // Whether dropped or pasted data can become a record: a bookmark, a URI
    // list or plain text.
    static bool canDecode(const QMimeData *data);
    // Adds the dropped or pasted record (while the manager records) in the
    // category "Inbox" and refills the list.
    void dropData(const QMimeData *data);
    // The record of a row; null for group and heading rows.
    static HyperlinkListViewItem *linkRow(QTreeWidgetItem *row);

    // What the list's tool tip reads (RSSTip).
    RowKind rowKindAt(const QPoint &position) const override;
    QRect rowRect(const QPoint &position) const override;
    QString anchorAt(const QPoint &position, const QPoint &textPoint) const override;
    QString locationUrl(const QPoint &position) const override;
    QList<int> columnKinds() const override;
    int columnAt(int x) const override { return StudioListView::columnAt(x); }
    int columnPosition(int column) const override;
    int columnWidth(int column) const override { return StudioListView::columnWidth(column); }

    // The row below the selected one (or the first) becomes selected and
    // is opened; the previous row the same way upwards.
    void locateNext() override;
    void locatePrevious() override;

public Q_SLOTS:
    void populate();
    void paste();
    // Opens a link row's record with recording of the list off.
    void openRSSItem(QTreeWidgetItem *row);

Q_SIGNALS:
    // A record to open (the window's owner locates it).
    void locateBookmark(const Bookmark &record);
    void dropped(QDropEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions actions) override;
    void viewportResizeEvent(QResizeEvent *event) override;

private:
    void step(int delta);
    void resetColumns();
    void endFill();

    HistoryManager *m_manager;
    int m_mode = 2;
    QList<int> m_fields;
    HistorySortKeys m_order;
    int m_fills = 0;
};
