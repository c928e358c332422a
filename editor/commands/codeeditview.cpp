/*
 * Shows a CodeEdit in one scrollable area and keeps that area's own scroll position, as a top row
 * and a left column. The scroll bars and the position drive each other, with signals blocked on
 * the way back to the bars so that a change does not return as a new one. A resize measures how
 * many rows and columns fit, and the bar ranges follow from these counts. Keys, focus, pointer
 * moves and painting are handed to the editor set by attach(); for painting, wheel and tool tips
 * this view is made the active one just for the call.
 */
#include "editor/commands/codeeditview.h"

#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditviewsplitter.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <cmath>

CodeEditView::CodeEditView(QWidget *parent) : QWidget(parent)
{
    const int extent = scrollBarExtent();
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background before paintEvent, so old pixels stay wherever nothing is
    // painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_vScrollBar = new CodeEditVerticalScrollBar(this);
    // Child widgets without a cursor of their own would take over the view's I-beam.
    m_vScrollBar->setCursor(Qt::ArrowCursor);
    m_vScrollBar->setFixedWidth(extent);
    m_vScrollBar->setMinimum(0);
    connect(m_vScrollBar, &QScrollBar::valueChanged, this, &CodeEditView::setTopLine);
    m_hScrollBar = new CodeEditHorizontalScrollBar(this);
    m_hScrollBar->setCursor(Qt::ArrowCursor);
    m_hScrollBar->setFixedHeight(extent);
    m_hScrollBar->setMinimum(0);
    m_hScrollBar->setPageStep(50);
    connect(m_hScrollBar, &QScrollBar::valueChanged, this, &CodeEditView::setLeftColumn);
    m_splitHandle = new CodeEditViewSplitterHandle(this);
    m_splitHandle->setCursor(Qt::ArrowCursor);
    m_splitHandle->setFixedSize(extent, extent);
    // Without tracking, Qt sends move events only while a button is down, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
}

int CodeEditView::scrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// Measures nothing itself: row and column counts and bar ranges are brought up to date by
// updateVisibleArea().
void CodeEditView::attach(CodeEdit *editor)
{
    m_editor = editor;
    m_hScrollBar->setEditor(editor);
    m_vScrollBar->setEditor(editor);
}

void CodeEditView::setTopLine(int row)
{
    const int rows = m_editor ? m_editor->buffer.visibleLineCount(m_viewIndex) : 0;
    // The last row may be scrolled up to the top, further than the bar reaches: with 100 rows and
    // 30 visible the bar ends at 70, while the view accepts up to 99. Without an editor the result
    // is 0.
    row = std::clamp(row, 0, std::max(0, rows - 1));
    if (row == m_topLine)
        return;
    m_topLine = row;
    // The bar's own range may be smaller: its answer must not move the view.
    const QSignalBlocker blocker(m_vScrollBar);
    m_vScrollBar->setValue(row);
    update();
}

void CodeEditView::setLeftColumn(int column)
{
    column = std::max(0, column);
    if (column == m_leftColumn)
        return;
    m_leftColumn = column;
    // Must come before setValue: the range takes in the new left column, and with the old maximum
    // the bar would cut the value down.
    updateHorizontalRange();
    const QSignalBlocker blocker(m_hScrollBar);
    m_hScrollBar->setValue(column);
    update();
}

void CodeEditView::updateHorizontalRange()
{
    if (!m_editor)
        return;
    const CodeEditOptions &options = m_editor->fields.options;
    // With a longest line of 120, a right margin of 10 and 80 visible columns the maximum is 50.
    // The left column is the lower bound, so the range never ends before the present position and
    // is never negative.
    int maximum = std::max(m_editor->buffer.maxLineLength() + codeEditShared().rightMargin - m_visibleColumns,
                           m_leftColumn);
    // In virtual space the caret can stand beyond the longest line, so the range has to reach it
    // as well.
    if (options.virtualSpace)
        maximum = std::max(maximum, m_editor->caret.position().column - m_visibleColumns);
    // A width of 0 turns this minimum off.
    const int minimumWidth = options.minimumScrollWidth;
    if (minimumWidth != 0 && maximum < minimumWidth - m_visibleColumns)
        maximum = minimumWidth - m_visibleColumns;
    if (maximum != m_hScrollBar->maximum()) {
        const QSignalBlocker blocker(m_hScrollBar);
        m_hScrollBar->setMaximum(maximum);
    }
}

void CodeEditView::updateVerticalRange()
{
    if (!m_editor)
        return;
    const int maximum = std::max(0, m_editor->buffer.visibleLineCount(m_viewIndex) - m_visibleRows);
    if (maximum != m_vScrollBar->maximum()) {
        // A smaller maximum can pull the bar's value down; unblocked, that would reach setTopLine
        // and scroll the view.
        const QSignalBlocker blocker(m_vScrollBar);
        m_vScrollBar->setMaximum(maximum);
    }
}

void CodeEditView::updateVisibleArea()
{
    if (!m_editor) {
        m_visibleRows = 0;
        m_visibleColumns = 0;
        return;
    }
    // Only whole rows count: a height of 500 with lines of 16 gives 31. Zero metrics give 0
    // instead of a division by zero. Both counts must be set before layoutScrollBars(), which
    // derives the page step and the ranges from them.
    m_visibleRows = m_editor->fields.lineHeight > 0 ? textAreaHeight() / m_editor->fields.lineHeight : 0;
    m_visibleColumns = m_editor->fields.spaceWidth > 0 ? int(textAreaWidth() / m_editor->fields.spaceWidth) : 0;
    layoutScrollBars();
}

void CodeEditView::layoutScrollBars()
{
    const bool horizontal = m_editor ? m_editor->fields.options.horizontalScrollBar : true;
    const bool vertical = m_editor ? m_editor->fields.options.verticalScrollBar : true;
    const int extent = scrollBarExtent();
    if (horizontal) {
        // Each bar stops short by the other's thickness, which leaves the corner free for the
        // split handle; with just one bar it runs the full length and the handle is hidden.
        m_hScrollBar->setFixedWidth(std::max(0, width() - (vertical ? extent : 0)));
        m_hScrollBar->move(0, height() - m_hScrollBar->height());
        updateHorizontalRange();
    }
    if (vertical) {
        m_vScrollBar->setFixedHeight(std::max(0, height() - (horizontal ? extent : 0)));
        m_vScrollBar->move(width() - m_vScrollBar->width(), 0);
        // At least 1, so that paging still moves when not even one row fits.
        m_vScrollBar->setPageStep(std::max(1, m_visibleRows));
        updateVerticalRange();
    }
    if (horizontal && vertical) {
        m_splitHandle->move(width() - extent, height() - extent);
        m_splitHandle->show();
    } else {
        m_splitHandle->hide();
    }
    m_hScrollBar->setVisible(horizontal);
    m_vScrollBar->setVisible(vertical);
}

// The bars' settings decide, not whether a bar shows yet: the visible area
// is measured before layoutScrollBars shows or hides the bars.
int CodeEditView::textAreaWidth() const
{
    const int margin = m_editor ? m_editor->metrics.marginWidth() : 0;
    const bool vertical = m_editor ? m_editor->fields.options.verticalScrollBar : m_vScrollBar->isVisibleTo(this);
    return width() - margin - (vertical ? m_vScrollBar->width() : 0);
}

int CodeEditView::textAreaHeight() const
{
    const bool horizontal = m_editor ? m_editor->fields.options.horizontalScrollBar : m_hScrollBar->isVisibleTo(this);
    return height() - (horizontal ? m_hScrollBar->height() : 0);
}

void CodeEditView::repaintLine(int line)
{
    if (!m_editor || m_editor->fields.lineHeight <= 0)
        return;
    // Rows are counted from the top of the view: a line in visible row 12 with top row 10 is row
    // 2.
    const int row = m_editor->coordinates.lineToVisibleLine(line) - m_topLine;
    if (row >= 0 && row < m_visibleRows)
        repaintRows(row, row);
}

void CodeEditView::repaintCell(int line, int displayColumn)
{
    if (!m_editor || m_editor->fields.lineHeight <= 0)
        return;
    const int lineHeight = m_editor->fields.lineHeight;
    const int row = m_editor->coordinates.lineToVisibleLine(line) - m_topLine;
    if (row < 0 || row >= m_visibleRows)
        return;
    // textWidth fills in the width of the cell as well as returning its x position, which does not
    // include the margin.
    double cell = 0;
    const double x =
        m_editor->metrics.textWidth(m_editor->buffer.lineAt(line), displayColumn, &cell, m_leftColumn);
    const int margin = m_editor->metrics.marginWidth();
    // The widest caret (a block over the character) with a pixel either
    // side.
    const int width = int(std::ceil(std::max({cell, m_editor->fields.spaceWidth, 2.0}))) + 4;
    // Starts two pixels early but never inside the margin. With margin 40, x 16.5 and a cell 8.4
    // wide (and no wider space), this gives 54 and a width of 9 + 4 = 13.
    const int left = std::max(margin, margin + int(std::floor(x)) - 2);
    update(left, row * lineHeight, width, lineHeight);
}

void CodeEditView::repaintRows(int first, int last)
{
    const int lineHeight = m_editor ? m_editor->fields.lineHeight : 0;
    first = std::max(0, first);
    // The upper bound is one past the last whole row on purpose: with 31 whole rows, numbered 0 to
    // 30, row 31 is the one cut off at the bottom edge.
    last = std::min(m_visibleRows, last);
    if (lineHeight <= 0 || last < first)
        return;
    // In a view narrower than margin and bar the text area comes out negative; it counts as 0 so
    // the margin is still repainted in full.
    const int width = m_editor->metrics.marginWidth() + std::max(0, textAreaWidth());
    update(0, first * lineHeight, width, (last - first + 1) * lineHeight);
}

void CodeEditView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The view passes the focus on at once, so the editor is the widget that holds it.
    if (m_editor)
        m_editor->setFocus(Qt::OtherFocusReason);
}

bool CodeEditView::event(QEvent *event)
{
    if (m_editor && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        QCoreApplication::sendEvent(m_editor, event);
        // Reported as handled whatever the editor did with the key, so QWidget does not process it
        // a second time.
        return true;
    }
    if (event->type() == QEvent::ToolTip && m_editor) {
        // Active only while the tip is looked up; the previous view is put back before either way
        // out.
        CodeEditView *previous = m_editor->setActiveView(this);
        const bool handled = m_editor->languageServer.toolTipEvent(static_cast<QHelpEvent *>(event), this);
        m_editor->setActiveView(previous);
        if (handled)
            return true;
    }
    return QWidget::event(event);
}

void CodeEditView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_editor)
        m_editor->pointer.viewMouseMoveEvent(event, this);
    else
        QWidget::mouseMoveEvent(event);
}

void CodeEditView::wheelEvent(QWheelEvent *event)
{
    if (!m_editor) {
        QWidget::wheelEvent(event);
        return;
    }
    // Turning the wheel over a view scrolls it without leaving it active, unlike a mouse press.
    CodeEditView *previous = m_editor->setActiveView(this);
    m_editor->pointer.viewWheelEvent(event);
    m_editor->setActiveView(previous);
}

void CodeEditView::mousePressEvent(QMouseEvent *event)
{
    if (m_editor)
        m_editor->setActiveView(this);
    // QWidget ignores the press, so it travels on to the parent widget, by which time this view is
    // already active.
    QWidget::mousePressEvent(event);
}

void CodeEditView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_editor)
        m_editor->setActiveView(this);
    QWidget::mouseDoubleClickEvent(event);
}

void CodeEditView::paintEvent(QPaintEvent *event)
{
    if (!m_editor)
        return;
    QPainter painter(this);
    // Has to be read before setActiveView, after which this view would count as active in any
    // case.
    const bool wasActive = m_editor->fields.currentView == this;
    CodeEditView *previous = m_editor->setActiveView(this);
    m_editor->paintView(painter, QRect(0, 0, width(), height()), event, m_viewIndex, wasActive, m_leftColumn,
                        m_topLine, m_visibleRows);
    m_editor->setActiveView(previous);
    // Drawn last, so the band lies over what the editor has painted.
    paintFoldHover(painter);
}

// The fold range under the pointer in the folding margin: a band in the
// highlight colour over its rows.
void CodeEditView::paintFoldHover(QPainter &painter)
{
    // The hover state is shared by the editor's views, so only the view under the pointer draws
    // it; a negative first line means no range.
    if (m_editor->pointer.hoverFoldView != m_viewIndex || m_editor->pointer.hoverFoldFirst < 0 || m_editor->fields.lineHeight <= 0)
        return;
    const int band = std::max(0, m_editor->fields.foldGutterWidth);
    if (band == 0)
        return;
    const int first = m_editor->coordinates.lineToVisibleLine(m_editor->pointer.hoverFoldFirst, m_viewIndex) - m_topLine;
    const int last = m_editor->coordinates.lineToVisibleLine(m_editor->pointer.hoverFoldLast, m_viewIndex) - m_topLine;
    // The fold gutter is the rightmost strip of the margin, directly before the text.
    const int left = m_editor->metrics.marginWidth() - band;
    QColor color = palette().color(QPalette::Highlight);
    // Translucent, so that the margin underneath still shows through.
    color.setAlpha(80);
    // With top row 10, a range in rows 12 to 15 gives `first` 2 and `last` 5, a band four lines
    // high. Rows scrolled out at the top give a negative start, which the painter clips.
    painter.fillRect(QRect(left, first * m_editor->fields.lineHeight, band, (last - first + 1) * m_editor->fields.lineHeight),
                     color);
}

void CodeEditView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Leads to the new counts, the places of the bars and their ranges in one go.
    updateVisibleArea();
}
