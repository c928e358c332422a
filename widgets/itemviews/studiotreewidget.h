#pragma once

// The base of the IDE's item-view trees (find results, outline, symbols,
// registers, packages and others): no frame, a style sheet giving selected
// rows the one selection look of every list and the header sections the
// palette's button colour, rebuilt whenever the colour scheme changes, an optional column that takes
// the free width until the first paint, optional lines at the columns' right
// edges, branch markers of the image store, a message shown while no row is
// visible, and copying of rows as text.

#include <QColor>
#include <QString>
#include <QTreeWidget>

#include "widgets/controls/emptymessage.h"

class StudioTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    // Listens to `colorSchemeUpdated()` of the GUI host installed now (the
    // main window installs itself before it builds its trees).
    explicit StudioTreeWidget(QWidget *parent = nullptr);

    // The message shown as a badge in the viewport while no row is visible,
    // the badge's fill code, and a progress fraction (none outside 0 to 1).
    QString emptyMessage() const { return m_emptyMessage.text(); }
    int emptyMessageFill() const { return m_emptyMessage.fill(); }
    double emptyMessageProgress() const { return m_emptyMessage.progress(); }
    // As the list view's: the viewport repaints at once for a progress in
    // 0 to 1, else it is scheduled; nothing happens when nothing changed.
    void setEmptyMessage(const QString &text, int fill, double progress);
    // Whether a vertical line is drawn at the right edge of every column.
    bool columnLines() const { return m_columnLines; }
    void setColumnLines(bool lines) { m_columnLines = lines; }
    // The column that stretches until the next paint, -1 for none.
    int stretchColumn() const { return m_stretchColumn; }
    // setStretchColumn(column), then every other column fits its contents.
    void fitColumnsAndStretch(int column);
    // Whether any row, at any level, is shown.
    bool hasVisibleRow() const;

    // The grid line colour the style gives item views.
    QColor gridLineColor() const;

public Q_SLOTS:
    // Rebuilds the tree's style sheet (the one selection look of every list,
    // see widgets/kernel/selectionlook.h) and its header's from the palette's
    // button colour.
    void updateStyleSheet();
    // The last section no longer stretches; `column` does (when the header
    // has it) and is remembered.
    void setStretchColumn(int column);
    // The current row's copy text on the clipboard (rows of other types
    // copy nothing).
    void copy();
    // Every row's copy text, two blanks of indent per level, one per line.
    void copyAllText();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Only the image store's expanded and collapsed markers, centred in the
    // row-high square at the right end of the branch area; no lines.
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

    // The palette of the colour group the tree shows now.
    QPalette currentPalette() const;

    EmptyMessage m_emptyMessage;
    bool m_columnLines = false;
    int m_stretchColumn = -1;

private:
    void paintEmptyMessage();
    void paintColumnLines();
};
