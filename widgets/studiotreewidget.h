#pragma once

// The base of the IDE's item-view trees (find results, outline, symbols,
// registers, packages and others): no frame, a style sheet made from the
// palette for the selected and hovered rows and the header sections, rebuilt
// whenever the colour scheme changes, an optional column that takes the
// free width, and a message shown while the tree is empty.

#include <QString>
#include <QTreeWidget>

class StudioTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    // Listens to `colorSchemeUpdated()` of the GUI host installed now (the
    // main window installs itself before it builds its trees).
    explicit StudioTreeWidget(QWidget *parent = nullptr);

    // The message shown as a badge in the viewport while the tree is empty,
    // the badge's fill code, and a progress fraction (none outside 0 to 1).
    QString emptyMessage() const { return m_emptyMessage; }
    int emptyMessageFill() const { return m_emptyMessageFill; }
    double emptyMessageProgress() const { return m_emptyMessageProgress; }
    // Whether a vertical line is drawn at the right edge of every column.
    bool columnLines() const { return m_columnLines; }
    // The column that stretches with the view, -1 for none.
    int stretchColumn() const { return m_stretchColumn; }

public Q_SLOTS:
    // Rebuilds the tree's and its header's style sheets from the palette's
    // text, highlight and button colours of the current colour group.
    void updateStyleSheet();
    // The last section no longer stretches; `column` does (when the header
    // has it) and is remembered.
    void setStretchColumn(int column);

protected:
    // The palette of the colour group the tree shows now.
    QPalette currentPalette() const;

    QString m_emptyMessage;
    int m_emptyMessageFill = 0;
    double m_emptyMessageProgress = -1.0;
    bool m_columnLines = false;
    int m_stretchColumn = -1;
};
