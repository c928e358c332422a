/*
 * Draws one download as a list row and keeps its height and picture in step with the task. The
 * task's change signal reaches taskChanged(), which invalidates a height that no longer fits and
 * repaints. paintCell() has paintRow() draw into a buffer and then copies it to the view. The task
 * pointer turns null when the task is destroyed, so paintCell() tests it and paintRow() relies on
 * that test.
 */
#include "packages/download/window/downloadslistviewitem.h"

#include "icons/images.h"
#include "net/downloadtask.h"
#include "packages/download/window/downloadslistview.h"
#include "widgets/kernel/progresspaint.h"

#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

DownloadsListViewItem::DownloadsListViewItem(DownloadsListView *view, QTreeWidgetItem *after, DownloadTask *task)
    : StudioListViewItem(view, after, displayUrl(task->info().url)), m_view(view), m_task(task)
{
    connect(task, &DownloadTask::changed, this, &DownloadsListViewItem::taskChanged);
}

DownloadsListViewItem::~DownloadsListViewItem() = default;

void DownloadsListViewItem::taskChanged()
{
    // The wanted height changes when the bar comes or goes (48 or 64 pixels); plain progress
    // leaves it alone and costs only a repaint.
    if (m_task && height() != m_task->rowHeight())
        invalidateHeight();
    repaint();
}

void DownloadsListViewItem::setup()
{
    StudioListViewItem::setup();
    // Set after the base setup so that this height is the one that stays; a row whose task is gone
    // falls back to 48.
    setHeight(m_task ? m_task->rowHeight() : 48);
}

// The one column follows the viewport.
int DownloadsListViewItem::width(const QFontMetrics &, const QTx::ListView *view, int) const
{
    return view->viewport()->width() + 1;
}

void DownloadsListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    if (column != 0 || !m_task) {
        StudioListViewItem::paintCell(painter, palette, column, width, alignment);
        return;
    }
    const int h = m_task->rowHeight();
    // A pixmap of width 0 is null and cannot be painted on, hence at least 1.
    QPixmap buffer(qMax(1, width), h);
    QPainter bufferPainter(&buffer);
    paintRow(&bufferPainter, palette, width, h);
    bufferPainter.end();
    painter->drawPixmap(0, 0, buffer);
}

void DownloadsListViewItem::paintRow(QPainter *painter, const QPalette &palette, int w, int h)
{
    const QPixmap &icon = m_view->downloadsIcon();
    const int iw = icon.width();
    const int ih = icon.height();
    const QRect all(0, 0, w, h);
    if (isSelected())
        paintSelection(painter, palette, all);
    else
        painter->fillRect(all, palette.color(QPalette::Base));
    painter->setPen(QColor(204, 204, 204));
    painter->drawLine(0, 0, w, 0);
    painter->drawPixmap(8, (h - 16 - ih) / 2 + 8, icon);
    painter->setFont(m_view->font());
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(QRect(QPoint(iw + 16, 8), QPoint(w + iw - 1, h - 9)), Qt::AlignLeft | Qt::AlignTop,
                      text(0));
    const DownloadInfo &info = m_task->info();
    if (info.total != -1) {
        const int sw = stopPixmap()->width();
        // The bar ends 16 pixels plus the stop pixmap's width before the right edge: w 400, iw 32
        // and sw 16 give x 48 and width 320, so it ends at 368.
        drawProgressBar(painter, iw + 16, h / 2 - 8, w - iw - 32 - sw, 16, info.total, info.done);
    }
    const int f = painter->fontMetrics().height();
    painter->setPen(palette.color(QPalette::Dark));
    painter->drawText(QRect(iw + 16, h - 8 - f, qMax(0, w - iw - 16), f + 8), Qt::AlignLeft | Qt::AlignTop,
                      m_task->statusText());
}
