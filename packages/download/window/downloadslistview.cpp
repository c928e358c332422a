/*
 * Shows the tasks of a download queue as rows of a single column and keeps them in the queue's
 * order. The queue's signals drive it: m_rows maps each task to its row, and placeRows brings
 * order and visibility in line. A context menu opens the directory of the selected download or
 * clears the history.
 */
#include "packages/download/window/downloadslistview.h"

#include "build/contextmenurun.h"
#include "icons/images.h"
#include "net/downloadqueue.h"
#include "packages/download/window/downloadslistviewitem.h"
#include "support/path.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMouseEvent>
#include <QUrl>

DownloadsListView::DownloadsListView(DownloadQueue &queue, QWidget *parent)
    : StudioListView(parent, "downloads-list-view"), m_queue(queue), m_icon(*downloadPixmap())
{
    addColumn(QStringLiteral("File"));
    header()->hide();
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(true);
    setIndentation(0);
    setRootIsDecorated(false);
    setSorting(-1);
    // Connected before loadHistory is called below, otherwise the rows it announces would be
    // missed.
    connect(&m_queue, &DownloadQueue::taskAdded, this, [this](DownloadTask *task) {
        addRow(task);
        placeRows();
    });
    connect(&m_queue, &DownloadQueue::taskRemoved, this, &DownloadsListView::removeRow);
    connect(&m_queue, &DownloadQueue::taskMoved, this, &DownloadsListView::placeRows);
    for (DownloadTask *task : m_queue.tasks())
        addRow(task);
    m_queue.loadHistory(); // its rows come through taskAdded
    placeRows();
}

DownloadsListView::~DownloadsListView() = default;

void DownloadsListView::addRow(DownloadTask *task)
{
    if (m_rows.contains(task))
        return;
    auto *row = new DownloadsListViewItem(this, lastTopLevelItem(this), task);
    m_rows.insert(task, row);
    // By the time destroyed is emitted the task is only a QObject, so the pointer serves as a key
    // and is not followed.
    connect(task, &QObject::destroyed, this, [this, task] { removeRow(task); });
}

void DownloadsListView::removeRow(DownloadTask *task)
{
    // An unknown task yields null, and deleting null does nothing, so taskRemoved and destroyed
    // may both arrive for one task.
    delete m_rows.take(task);
}

// Walks the queue and moves a row only if it is out of place. For tasks A, B, C shown as C, A, B,
// A moves to 0 and B to 1, which leaves C at 2.
void DownloadsListView::placeRows()
{
    int index = 0;
    for (const DownloadTask *task : m_queue.tasks()) {
        DownloadsListViewItem *row = m_rows.value(task);
        if (!row)
            continue;
        const int at = indexOfTopLevelItem(row);
        if (at != index) {
            // Taking an item out of the tree loses its selection, so it is saved and restored.
            const bool selected = row->isSelected();
            takeTopLevelItem(at);
            insertTopLevelItem(index, row);
            row->setSelected(selected);
        }
        // Set after the insertion, because an item outside a tree cannot be hidden. Hidden rows
        // still take up an index.
        row->setHidden(task->isHidden() || task->isQueued());
        ++index;
    }
}

void DownloadsListView::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so a selection it changes is settled before the menu's commands
    // read it.
    StudioListView::mousePressEvent(event);
    // The menu comes with the press.
    if (event->button() == Qt::RightButton) {
        const QPoint at = event->position().toPoint();
        contextMenuRequested(itemAt(at), event->globalPosition().toPoint(), columnAt(at.x()));
    }
}

void DownloadsListView::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepted in both cases, so the event does not travel on to the parent widget.
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse)
        return; // the press brought the menu already
    // Sent to the view or its viewport: the global position places both alike.
    const QPoint inViewport = viewport()->mapFromGlobal(event->globalPos());
    contextMenuRequested(itemAt(inViewport), event->globalPos(), columnAt(inViewport.x()));
}

// The same two entries wherever the click was.
void DownloadsListView::contextMenuRequested(QTreeWidgetItem *, const QPoint &position, int)
{
    StudioPopupMenu menu(this, "downloads-context-menu");
    menu.addAction(QStringLiteral("&View Containing Directory"), this, &DownloadsListView::viewContainingDirectory);
    menu.addAction(QStringLiteral("&Clear History"), this, &DownloadsListView::clearHistory);
    contextmenurun::run(&menu, position);
}

void DownloadsListView::clearHistory()
{
    m_queue.clearHistory();
}

void DownloadsListView::viewContainingDirectory()
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    // The first selected row counts; without a selection, or with an item of another type, nothing
    // is opened.
    auto *row = selected.isEmpty() ? nullptr : dynamic_cast<DownloadsListViewItem *>(selected.first());
    if (!row || !row->task())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(Path(row->task()->destination()).dirPath()));
}

void DownloadsListView::viewportResizeEvent(QResizeEvent *event)
{
    StudioListView::viewportResizeEvent(event);
    // The single column follows the viewport, so rows span its full width.
    setColumnWidth(0, viewport()->width());
}
