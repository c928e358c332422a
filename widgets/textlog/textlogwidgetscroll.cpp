// Scrolling by whole rows and columns: the log's own scroll bars, the
// wheel, paging, following the output and the geometry of its parts.

#include "widgets/textlog/textlogwidget.h"

#include "widgets/textlog/textlogwidgetscrollbar.h"

#include <QFrame>
#include <QResizeEvent>
#include <QWheelEvent>

// Highest row that can be on top. 100 lines with 20 hidden and 30 visible give 50; a log that fits
// gives 0.
int TextLogWidget::verticalMaximum() const
{
    return qMax(lineCount() - m_hiddenLineCount - m_visibleLines, 0);
}

int TextLogWidget::clampLeftColumn(int column) const
{
    column = qMax(column, 0);
    const int maximum = horizontalMaximum();
    if (column <= maximum)
        return column;
    // The left column may go one past the maximum: with a maximum of 40, both 41 and 60 give 41. A
    // negative maximum means column 0.
    return maximum < 0 ? 0 : maximum + 1;
}

// Moves without repainting, which is left to the callers. Until a row fits in the widget it does
// nothing.
void TextLogWidget::moveTopLine(int row)
{
    if (m_visibleLines <= 0)
        return;
    const int maximum = verticalMaximum();
    row = qBound(0, row, maximum);
    if (row != m_topLine) {
        // Emitted before the member changes, so receivers still find the old position in the log.
        Q_EMIT contentsMoving(m_leftColumn, row);
        m_topLine = row;
        // Keeps the bar's valueChanged signal from coming back as another scroll request.
        const QSignalBlocker block(m_verticalScrollBar);
        m_verticalScrollBar->setValue(row);
    }
    // Updated even if the row stays the same, since the maximum may have changed with the number
    // of lines.
    m_atBottom = m_topLine >= maximum;
}

void TextLogWidget::moveLeftColumn(int column)
{
    column = clampLeftColumn(column);
    if (column == m_leftColumn)
        return;
    Q_EMIT contentsMoving(column, m_topLine);
    m_leftColumn = column;
    const QSignalBlocker block(m_horizontalScrollBar);
    m_horizontalScrollBar->setValue(column);
}

void TextLogWidget::setTopLine(int row)
{
    moveTopLine(row);
    update();
}

void TextLogWidget::setLeftColumn(int column)
{
    moveLeftColumn(column);
    update();
}

void TextLogWidget::verticalScrollBarValueChanged(int value)
{
    beginUpdate();
    moveTopLine(value);
    endUpdate(0);
}

void TextLogWidget::horizontalScrollBarValueChanged(int value)
{
    beginUpdate();
    moveLeftColumn(value);
    endUpdate(0);
}

void TextLogWidget::setContentsCenterLine(int line)
{
    if (m_visibleLines <= 0)
        return;
    beginUpdate();
    // With 21 visible rows, 50 puts row 40 on top. moveTopLine limits the result near both ends.
    moveTopLine(line - m_visibleLines / 2);
    endUpdate(0);
}

void TextLogWidget::setContentsPos(int column, int row)
{
    beginUpdate();
    moveLeftColumn(column);
    moveTopLine(row);
    endUpdate(0);
}

void TextLogWidget::pageUp()
{
    if (m_visibleLines <= 0)
        return;
    beginUpdate();
    moveTopLine(m_topLine - m_visibleLines);
    endUpdate(0);
}

void TextLogWidget::pageDown()
{
    if (m_visibleLines <= 0)
        return;
    beginUpdate();
    moveTopLine(m_topLine + m_visibleLines);
    endUpdate(0);
}

// Scrolls no further than needed to bring the position into view. Does nothing before the first
// paint, which makes up for it when following the output.
void TextLogWidget::ensureVisible(const QPoint &position, int margin)
{
    if (!m_painted)
        return;
    const int index = position.x();
    if (index < m_leftColumn)
        moveLeftColumn(index);
    else if (index >= m_leftColumn + m_visibleColumns)
        moveLeftColumn(index - m_visibleColumns + margin);
    const int row = rowForLine(position.y());
    if (m_visibleLines <= 0 || (row >= m_topLine && row < m_topLine + m_visibleLines))
        return;
    // A row above the view becomes the top one, a row below it the bottom one: with 24 visible
    // rows, row 50 puts 27 on top.
    moveTopLine(row < m_topLine ? row : row - m_visibleLines + 1);
    update();
}

void TextLogWidget::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const QPoint delta = event->angleDelta();
    beginUpdate();
    if (delta.x() != 0 && delta.y() == 0) {
        moveLeftColumn(m_leftColumn - delta.x() / 120);
    } else if (event->modifiers() & Qt::ControlModifier) {
        // The page functions open an update of their own, so this one is closed first. The return
        // avoids closing it twice.
        endUpdate(0);
        if (delta.y() < 0)
            pageDown();
        else
            pageUp();
        return;
    } else {
        // A usual wheel notch is 120, so it scrolls four rows.
        moveTopLine(m_topLine - delta.y() / 30);
    }
    endUpdate(0);
}

// Reserves room for the top bar and the scroll bars; layoutScrollBars places them into these
// margins.
void TextLogWidget::updateContentsMargins()
{
    const int top = m_topBar && !m_topBar->isHidden() ? m_topBar->sizeHint().height() : 0;
    setContentsMargins(0, top, m_verticalScrollBar->width(), m_horizontalScrollBar->height());
}

void TextLogWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect contents = contentsRect();
    // Both counts must be renewed before endUpdate, because the scroll range depends on them.
    m_visibleLines = contents.height() / m_lineHeight;
    m_visibleColumns = int((contents.width() - m_gutterWidth + 1) / m_characterWidth);
    layoutScrollBars();
    beginUpdate();
    endUpdate(UpdateRanges);
}

void TextLogWidget::layoutScrollBars()
{
    const QRect contents = contentsRect();
    // QRect's right() and bottom() are the last pixels inside, so + 1 puts the bars directly
    // beside the contents.
    m_horizontalScrollBar->setGeometry(contents.left(), contents.bottom() + 1, contents.width(),
                                       m_horizontalScrollBar->height());
    m_verticalScrollBar->setGeometry(contents.right() + 1, contents.top(), m_verticalScrollBar->width(),
                                     contents.height());
    m_cornerFrame->move(contents.right() + 1, contents.bottom() + 1);
    if (m_topBar)
        m_topBar->setGeometry(0, 0, width(), m_topBar->sizeHint().height());
}
