#pragma once

// The row of every studio list and tree: a row style (normal, title,
// subtitle band, link), bold, underlined and monospace text, a check box, a
// leading pixmap, per-column text colours, fills and text highlights, a
// highlighted match range in the first column, word wrapping of the first
// column and a sort priority. One `paintCell` turns all of it into pixels.

#include "widgets/itemviews/qtxlistview.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPixmap>
#include <QPointer>

#include <memory>

class QRegion;
class StudioListView;

class StudioListViewItem : public QTx::ListViewItem
{
public:
    enum Style {
        NormalStyle = 0,
        // Tall: expander, pixmap, bold title at the bottom, first badge.
        TitleStyle = 1,
        // A grey band with embossed bold text.
        SubtitleStyle = 2,
        SelectableSubtitleStyle = 3,
        // Never stored: resolved by depth when set.
        AutomaticStyle = 4,
        // The first column acts as a link.
        LinkStyle = 5,
    };

    StudioListViewItem(QTx::ListView *view, QTreeWidgetItem *after);
    StudioListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after);
    StudioListViewItem(QTx::ListView *view, QTreeWidgetItem *after, const QString &text0,
                       const QString &text1 = QString(), const QString &text2 = QString(),
                       const QString &text3 = QString(), const QString &text4 = QString(),
                       const QString &text5 = QString(), const QString &text6 = QString(),
                       const QString &text7 = QString());
    StudioListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text0,
                       const QString &text1 = QString(), const QString &text2 = QString(),
                       const QString &text3 = QString(), const QString &text4 = QString(),
                       const QString &text5 = QString(), const QString &text6 = QString(),
                       const QString &text7 = QString());
    // A row of `view` not in it yet: the caller adds it below one of the
    // view's rows. Until then what is set on it is not announced to the
    // view (rows made by the thousand are added with one insertion).
    explicit StudioListViewItem(StudioListView *view);
    // Clears its view's hover row when it is this row.
    ~StudioListViewItem() override;

    virtual void removeItem(QTreeWidgetItem *child);
    void invalidateHeight() override;
    int width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const override;
    // Rows of different sort priorities keep ascending priority order (the
    // lower first) in both directions of sorting, before their texts are
    // compared; otherwise the base comparison.
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;
    void setup() override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    // Rows show no focus mark.
    void paintFocus(QPainter *painter, const QPalette &palette, const QRect &rect) override;
    bool paintsOwnBranchMark() const override { return m_style == TitleStyle; }

    virtual void setLeadingPixmap(const QPixmap &pixmap);
    virtual const QPixmap *leadingPixmap() const;
    // The column's own text colour, else the view palette's text colour.
    virtual QColor textColor(int column) const;
    // The column's fill code, 0 for none.
    virtual int columnFill(int column) const;
    virtual void setBold(bool bold);
    virtual void setUnderline(bool underline);
    virtual void setMonospace(bool monospace);
    virtual void setStyle(int style);
    // Sets the row's height from its style, fonts, pixmap and wrapping.
    virtual void updateHeight();
    // The text of a badge shown after the column's text (none here).
    virtual QString badgeText(int column, int index) const;
    // A small note drawn after the first column's text in a smaller font
    // (none here).
    virtual QString annotation(int column, int line) const;
    // A picture drawn after the first column's text and its note: the one
    // given to `setBadge` here.
    virtual QPixmap badge() const;
    void setBadge(const QPixmap &pixmap);
    // Whether a viewport point falls on an active part of the row; the part
    // is then passed to `partClicked`.
    virtual bool hitTest(const QPoint &viewportPos, int *part);
    // The user clicked the row's check box (before the view's
    // `checkboxClicked`); a row that switches itself overrides it.
    virtual void checkBoxClicked() {}
    virtual void partClicked(int part);

    // An invalid colour removes the column's entry.
    void setColumnTextColor(int column, const QColor &color);
    // A negative column sets every column.
    void setColumnHighlight(int column, int fill);
    int columnHighlight(int column) const;
    void setColumnFill(int column, int fill);
    void setMatchHighlight(int start, int length, const QColor &color);
    // Brings `rowColor` up to date while the view shows alternating rows.
    void updateRowColor();
    // The colour that fills the row's background.
    QColor backgroundColor() const;
    // The selected-row background: the one selection look of every list
    // (widgets/kernel/selectionlook.h), focused while the view has the focus.
    void paintSelection(QPainter *painter, const QPalette &palette, const QRect &rect) const;
    // The band behind subtitle rows: a grey gradient, a dark line at the
    // bottom and a white one at the top.
    static void paintBandBackground(QPainter *painter, const QRect &rect);

    // Out of line: the view's class is only declared here.
    StudioListView *studioListView() const;
    int style() const { return m_style; }
    bool bold() const { return m_bold; }
    bool underline() const { return m_underline; }
    bool monospace() const { return m_monospace; }
    QFont itemFont() const { return m_itemFont; }
    void setItemFont(const QFont &font) { m_itemFont = font; }
    QColor itemColor() const { return m_itemColor; }
    void setItemColor(const QColor &color) { m_itemColor = color; }
    // Compact layout: the column drawn in the palette's text colour (-1 all).
    int plainTextColumn() const { return m_plainTextColumn; }
    void setPlainTextColumn(int column);
    int sortPriority() const { return m_sortPriority; }
    // A new priority re-sorts the row's siblings (the whole list for a
    // top-level row) when the view sorts; the same one again does nothing.
    void setSortPriority(int priority);
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    bool checkable() const { return m_checkable; }
    // The style's check-box side, but no more than the row's height.
    int checkBoxSize() const;
    void setCheckable(bool checkable);
    bool heightDirty() const { return m_heightDirty; }
    int matchStart() const { return m_matchStart; }
    int matchLength() const { return m_matchLength; }
    QColor matchColor() const { return m_matchColor; }
    bool wrapText() const { return m_wrapText; }
    void setWrapText(bool wrap);
    QColor rowColor() const { return m_rowColor; }

protected:
    // The view's font at nine tenths of its size: the font of row badges.
    QFont badgeFont() const;

private:
    void init();
    QFont rowFont() const;
    int wrappedTextHeight(const QFontMetrics &metrics, int pixmapHeight) const;
    // The first column's text broken into lines for word wrapping: one rule
    // for the row's height and for its painting, so every line stays inside
    // the cell (column 0 less the row's indentation) and gets its height.
    QStringList wrappedLines(const QFontMetrics &metrics) const;
    void paintBand(QPainter *painter, int column, int width);
    void paintTitle(QPainter *painter, const QPalette &palette, int column, int width);
    void paintCompact(QPainter *painter, const QPalette &palette, int column, int width, int alignment,
                      const QRegion *outerClip);
    void paintFullRow(QPainter *painter, const QPalette &palette, int column, int width, int alignment);
    void paintRoundCheckBox(QPainter *painter, const QColor &color, int x, int h) const;
    void paintColumnText(QPainter *painter, int column, int x, int available, int width, int h, int alignment);
    bool viewHasFocus() const;
    bool isHovered() const;
    // Draws the annotation and the badge after a first column text that
    // ends at `x`.
    void paintTrailers(QPainter *painter, int x, int right, int h, const QColor &textColor);

    // Fixed at construction; cleared if the view goes first (a row taken out
    // of its view may outlive it).
    QPointer<StudioListView> m_studioListView;
    int m_style = NormalStyle;
    bool m_bold = false;
    bool m_underline = false;
    bool m_monospace = false;
    QFont m_itemFont;
    QColor m_itemColor;
    int m_plainTextColumn = -1;
    int m_sortPriority = 0;
    bool m_checked = false;
    bool m_checkable = false;
    bool m_heightDirty = false;
    int m_matchStart = -1;
    int m_matchLength = 0;
    bool m_wrapText = false;
    std::unique_ptr<QPixmap> m_leadingPixmap;
    std::unique_ptr<QPixmap> m_badge;
    std::unique_ptr<QMap<int, int>> m_columnFills;
    std::unique_ptr<QMap<int, int>> m_columnHighlights;
    QMap<int, QColor> m_columnTextColors;
    QColor m_matchColor;
    QColor m_rowColor;
};

// The last top-level row of the view, or null when it has none or the last
// one is not a StudioListViewItem: the row to insert after when appending.
StudioListViewItem *lastTopLevelItem(const QTreeWidget *view);
// The same among the children of a row.
StudioListViewItem *lastChildItem(const QTreeWidgetItem *item);
