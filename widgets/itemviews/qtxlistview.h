#pragma once

// The list view of the Qt 3 interface on a QTreeWidget: rows that size and
// paint themselves cell by cell, rows of different heights, and rows that
// may refuse to open or close on a double click.
//
// One delegate asks each row for its height and its cell widths and calls
// its `paintCell` with the painter translated to the cell and clipped to it
// (column 0 may also reach left into the row's indentation). The view
// paints no selection, alternate or focus background of its own: the cell
// painter does. Sorting asks the rows' `compare`.

#include <QList>
#include <QPersistentModelIndex>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QTreeWidget>

#include <functional>

class QFontMetrics;
class QPainter;

namespace QTx {

class ListView;
class ListViewRowDelegate;

// The side of a check box in a list row (the Qt 3 check-list button size:
// 12 pixels at 96 dpi).
int checkListButtonSize(const QWidget *widget);

// One row. A row is inserted after `after` among its siblings, or first
// when `after` is null. The view or the parent row owns it.
class ListViewItem : public QTreeWidgetItem
{
public:
    // Told apart from other items of the tree widget by its type.
    static constexpr int Type = QTreeWidgetItem::UserType + 0x3C;

    ListViewItem(ListView *view, QTreeWidgetItem *after);
    ListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after);
    // Up to eight column texts; texts not given stay null.
    ListViewItem(ListView *view, QTreeWidgetItem *after, const QString &text0, const QString &text1 = QString(),
                 const QString &text2 = QString(), const QString &text3 = QString(),
                 const QString &text4 = QString(), const QString &text5 = QString(),
                 const QString &text6 = QString(), const QString &text7 = QString());
    ListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text0,
                 const QString &text1 = QString(), const QString &text2 = QString(),
                 const QString &text3 = QString(), const QString &text4 = QString(),
                 const QString &text5 = QString(), const QString &text6 = QString(),
                 const QString &text7 = QString());
    ~ListViewItem() override;

    // The row's run-time kind, by which lists tell their row classes apart
    // (QTreeWidgetItem::type() is the same for every row): 0 here.
    virtual int rtti() const { return 0; }

    // The view that holds the row (null while it is held by none).
    ListView *listView() const;
    // 0 for a top-level row, one more per level below.
    int depth() const;
    // The visible row above this one in the view, or null.
    ListViewItem *itemAbove() const;

    // Whether a double click may open or close the row (true at first).
    bool openOnDoubleClick() const { return m_openOnDoubleClick; }
    void setOpenOnDoubleClick(bool allowed) { m_openOnDoubleClick = allowed; }
    // Whether the user may open or close the row in a view that restricts
    // toggling (true at first); code opens and closes it regardless.
    bool userToggle() const { return m_userToggle; }
    void setUserToggle(bool allowed) { m_userToggle = allowed; }

    // The row's height in pixels, as `setup` or the row itself set it.
    int height() const { return m_height; }
    void setHeight(int height);

    virtual QPixmap pixmap(int column) const;
    void setPixmap(int column, const QPixmap &pixmap);

    bool isOpen() const { return isExpanded(); }
    // Opens or closes the row through its view's `setOpen`.
    void setOpen(bool open);
    bool isExpandable() const;
    void setExpandable(bool expandable);
    bool isSelectable() const { return flags() & Qt::ItemIsSelectable; }
    void setSelectable(bool selectable);
    bool isEnabled() const { return !isDisabled(); }
    void setEnabled(bool enabled) { setDisabled(!enabled); }
    // Lets the user edit the column's text in place (or not).
    void setRenameEnabled(bool enabled);
    // Opens the in-place editor on the column. Accepting the edit stores
    // the text and emits the view's `itemRenamed`; abandoning it (Escape)
    // calls `cancelRename`.
    virtual void startRename(int column);
    virtual void cancelRename(int column);

    // Removes a child row without deleting it.
    void takeItem(QTreeWidgetItem *child);
    // Lays the view out again after the row's size changed.
    void widthChanged(int column = -1);
    // The height is measured again (by `setup`) before the row is next laid
    // out.
    virtual void invalidateHeight();
    // Whether the row has been measured since it was made or last
    // invalidated: one that has not is measured before it is laid out.
    bool isMeasured() const { return !m_needsSetup; }
    // Measures the row's height: the taller of the font and the pixmaps,
    // plus the item margin above and below, made even.
    virtual void setup();
    // Repaints the row (the viewport of a visible view).
    void repaint();

    // The width a column's cell wants: the text and the margins, plus the
    // pixmap. `view` may be null.
    virtual int width(const QFontMetrics &metrics, const ListView *view, int column) const;
    // Sorting: negative when this row comes before `other` in ascending
    // order of the column, positive after it, 0 when equal. Qt asks
    // `*right < *left` when it sorts in descending order.
    virtual int compare(const ListViewItem *other, int column, bool ascending) const;
    // The text sorting compares (the column's text).
    virtual QString key(int column, bool ascending) const;

    // Paints one cell: the painter's origin is the cell's top-left corner,
    // `palette` is the view's with its current colour group.
    virtual void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment);
    // Paints the focus mark of the current row over the row's rectangle.
    virtual void paintFocus(QPainter *painter, const QPalette &palette, const QRect &rect);
    // Whether the row paints its own open/closed mark, so that the view
    // leaves out the style's: a row shows one disclosure mark.
    virtual bool paintsOwnBranchMark() const { return false; }

    bool operator<(const QTreeWidgetItem &other) const override;

private:
    friend class ListView;
    friend class ListViewRowDelegate;
    void placeIn(ListView *view, QTreeWidgetItem *parent, QTreeWidgetItem *after);
    void setTexts(const QString *texts, int count);
    void ensureSetUp();

    QList<QPixmap> m_pixmaps;
    int m_height = 0;
    bool m_openOnDoubleClick = true;
    bool m_userToggle = true;
    bool m_needsSetup = true;
    bool m_settingUp = false;
};

class ListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ListView(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~ListView() override;

    // Appends a column; a width below 0 keeps the header's default.
    int addColumn(const QString &label, int width = -1);
    int columns() const { return columnCount(); }
    void setColumnAlignment(int column, int alignment);
    int columnAlignment(int column) const;

    // The space around each cell's content (1 at first).
    int itemMargin() const { return m_itemMargin; }
    void setItemMargin(int margin);
    int treeStepSize() const { return indentation(); }
    // The full-row layout of the rows (the view's own focus mark stays off).
    bool allColumnsShowFocus() const { return m_allColumnsShowFocus; }
    void setAllColumnsShowFocus(bool enabled);

    // Opens or closes a row. During a double click a row that does not
    // allow it keeps its state, and so does, in a view that restricts
    // toggling, a row whose user-toggle flag is cleared.
    virtual void setOpen(QTreeWidgetItem *item, bool open);
    // Restricting mode (off at first): the user's clicks and keys open or
    // close only rows whose user-toggle flag is set.
    bool restrictsToggle() const { return m_restrictToggle; }
    void setRestrictToggle(bool restrict) { m_restrictToggle = restrict; }
    bool isOpen(const QTreeWidgetItem *item) const { return item && item->isExpanded(); }
    // Removes a top-level row or any row from its parent, without deleting it.
    virtual void takeItem(QTreeWidgetItem *item);
    // Deletes a row of this view. Its siblings are searched from the last
    // one: deleting one of the last rows costs no walk over a long list
    // (QTreeWidgetItem's destructor searches from the first).
    void deleteItem(QTreeWidgetItem *item);
    // A column below 0 turns sorting off; otherwise sorts by the column and
    // keeps the rows sorted.
    virtual void setSorting(int column, bool ascending = true);
    // Deletes every row.
    virtual void clear();

    // The first top-level row, or null.
    ListViewItem *firstChild() const;
    // The row at a viewport point, or null (also for other items).
    ListViewItem *rowAt(const QPoint &viewportPos) const;
    ListViewItem *rowOf(const QModelIndex &index) const;
    // Every row measures its height again.
    void invalidateRowHeights();
    // The rows that `picks` chooses measure their heights again, and the
    // rows are laid out again once when it chose any. No row announces its
    // change on its own: the tree view would look for each among all the
    // shown rows.
    void invalidateRowHeights(const std::function<bool(const ListViewItem &)> &picks);
    // Lays the rows out again.
    void triggerUpdate();
    // The view's palette in the colour group that the rows paint with now.
    QPalette currentPalette() const;

Q_SIGNALS:
    // An in-place edit of the column's text was accepted (never sent for an
    // abandoned edit).
    void itemRenamed(QTreeWidgetItem *item, int column);

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &options, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void changeEvent(QEvent *event) override;

private:
    friend class ListViewRowDelegate;
    friend class ListViewItem;

    // Whether the row may not be opened or closed by the user now.
    bool refusesUserToggle(const QTreeWidgetItem *item) const;
    // Undoes an open or close the user asked for on a row that refuses it.
    void keepRowState(QTreeWidgetItem *item, bool wasOpen);

    bool m_doubleClickInProgress = false;
    bool m_restrictToggle = false;
    // Depth of the user's mouse and key handling under way.
    int m_userRequests = 0;
    bool m_allColumnsShowFocus = false;
    // The cell whose in-place editor is open.
    QPersistentModelIndex m_renameIndex;
    int m_itemMargin = 1;
    QList<int> m_alignments;
};

} // namespace QTx
