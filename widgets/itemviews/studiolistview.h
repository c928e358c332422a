#pragma once

// The list and tree view of the studio's tool windows: a header as high as
// the font plus 8, column widths kept in the user's settings, a hover row
// that rows paint differently, grid lines and alternating row colours chosen
// by decoration flags, a check-box click signal, a signal for column resizes
// made by the user, and a message shown while no row is visible. Its rows
// are StudioListViewItems.

#include "widgets/controls/emptymessage.h"
#include "widgets/itemviews/qtxlistview.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <memory>

class EnvironmentPropertyValue;
class PropertyClass;
class StudioListViewItem;

class StudioListView : public QTx::ListView
{
    Q_OBJECT

public:
    enum Option {
        // Keep the column widths in the user's settings (needs a name and a
        // parent widget).
        KeepColumnWidths = 0x1,
        // A one-pixel box frame (else none).
        DrawFrame = 0x2,
    };
    enum Decoration {
        HorizontalGrid = 0x400,
        // On the left edge of every column but the first.
        VerticalGrid = 0x800,
        AlternatingRows = 0x1000,
    };

    explicit StudioListView(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {},
                            int options = 0);
    // Saves the column widths.
    ~StudioListView() override;

    // The font of a cell: column 0 and monospace cells take the shared
    // monospace font (monospace) or the view's font, bold and underlined as
    // asked; other cells the view's font.
    static QFont cellFont(const StudioListView *view, int column, bool bold, bool underline, bool monospace);
    // The alternating row colours, white and (240, 240, 240).
    static QColor firstRowColor();
    static QColor secondRowColor();

    int decorations() const { return m_decorations; }
    void setDecorations(int decorations);

    // The row under the mouse pointer, or null.
    StudioListViewItem *hyperlinkItem() const { return m_hyperlinkItem; }
    // "Environment/<anchor>/Headers/<name>" when the widths are kept, else
    // a null text.
    QString headerKey() const { return m_headerKey; }
    bool savesHeader() const { return m_saveHeader; }

    // The message shown as a badge in the middle of the viewport while no
    // top-level row is visible; a progress from 0 to 1 fills that part of
    // the badge with `fill` over the plain badge.
    void setEmptyMessage(const QString &text, int fill, double progress);
    QString emptyMessage() const { return m_emptyMessage.text(); }
    int emptyMessageFill() const { return m_emptyMessage.fill(); }
    double emptyMessageProgress() const { return m_emptyMessage.progress(); }

    void setSorting(int column, bool ascending = true) override;

    // Whether any top-level row is not hidden.
    bool hasVisibleTopLevelItem() const;
    // Opens or closes the row and then, depth first, every row below it.
    void setOpenRecursive(QTreeWidgetItem *item, bool open);
    // Sorting switched off for a while (while a view fills itself): the
    // suspensions nest; the first switches sorting off, the last resumption
    // restores the column and order last given to setSorting.
    void suspendSorting();
    void resumeSorting();
    bool sortingSuspended() const { return m_sortSuspensions > 0; }
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    void clear() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool eventFilter(QObject *object, QEvent *event) override;
    // Whether a viewport point falls on the check box of a checkable row.
    bool isOnCheckBox(const StudioListViewItem *row, const QPoint &viewportPos) const;

public Q_SLOTS:
    void expandAll();
    void collapseAll();
    void hyperlinkOnItem(QTreeWidgetItem *item);
    void hyperlinkOnViewport();
    void updateAdornments(QTreeWidgetItem *item);
    void headerSizeChange(int section, int oldSize, int newSize);

Q_SIGNALS:
    void checkboxClicked(QTreeWidgetItem *item);
    // A column width changed by the user (never by code).
    void userHeaderSizeChange(int section, int oldSize, int newSize);

protected:
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

    virtual void viewportPaintEvent(QPaintEvent *event);
    virtual void viewportResizeEvent(QResizeEvent *event);
    // Writes the widths of every column but the last to the setting.
    void saveHeaderSettings();
    // The width the user, or the setting that keeps them, gave a column;
    // -1 while neither did.
    int keptColumnWidth(int section) const;

private:
    friend class StudioListViewItem;
    // A row going away: it is no longer the hover row.
    void forgetRow(const StudioListViewItem *row);
    StudioListViewItem *studioRowAt(const QPoint &viewportPos) const;
    bool showsEmptyMessage() const;
    void setUpColumnWidthSetting(QWidget *parent, const char *name);
    void restoreColumnWidths();

    int m_sortColumn = 0;
    bool m_sortAscending = true;
    int m_sortSuspensions = 0;
    int m_decorations = 1;
    bool m_inResize = false;
    bool m_saveHeader = false;
    std::unique_ptr<PropertyClass> m_headerProperty;
    std::unique_ptr<EnvironmentPropertyValue> m_headerValue;
    QString m_headerKey;
    // The widths to restore: read from the setting, then as the user last
    // set them (-1: leave the column alone).
    QList<int> m_columnWidths;
    EmptyMessage m_emptyMessage;
    bool m_headerPressed = false;
    StudioListViewItem *m_hyperlinkItem = nullptr;
};
