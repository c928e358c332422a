#pragma once

// A memory map's registers drawn as a datasheet: a title box for each
// register (with its access as a badge unless it is read/write) over a row
// of bit cells from the most significant bit on the left, each field one
// cell with its name (turned on its side when it does not fit) and its bit
// numbers, unnamed bits joined into reserved cells. It only draws.

#include "debugwindows/model/registerdiagram.h"
#include "editor/companions/outlinedatasheet.h"

#include <QAbstractScrollArea>
#include <QFont>

class XMLNode;

class DatasheetPane : public QAbstractScrollArea, public OutlineDatasheet
{
    Q_OBJECT

public:
    explicit DatasheetPane(QWidget *parent = nullptr);

    // Lays out the registers of the element and its following siblings.
    void addRegisters(const XMLNode *element, int &y);
    // Empties the pane.
    void clear() override;
    // Shows the registers below the element, in the order of their lines.
    void showElement(const XMLNode *element) override;
    // Scrolls to the register of the source line (zero-based), or the last
    // one before it.
    void scrollToLine(int line) override;
    QWidget *datasheetWidget() override { return this; }

    const std::vector<RegisterDiagram> &diagrams() const { return m_diagrams; }
    QSize contentsSize() const { return m_contentsSize; }
    const QFont &titleFont() const { return m_titleFont; }
    const QFont &fieldFont() const { return m_fieldFont; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawContents(QPainter *painter, int clipX, int clipY, int clipWidth, int clipHeight);
    void drawDiagram(QPainter *painter, const RegisterDiagram &diagram);
    void setContentsSize(const QSize &size);
    void updateScrollBars();

    std::vector<RegisterDiagram> m_diagrams;
    QFont m_smallFont;
    QFont m_fieldFont;
    QFont m_titleFont;
    QSize m_contentsSize;
};
