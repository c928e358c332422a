#pragma once

#include "widgets/itemviews/studiolistview.h"

#include <QHash>
#include <QPixmap>

class DownloadQueue;
class DownloadTask;
class DownloadsListViewItem;
class QContextMenuEvent;
class QMouseEvent;
class QResizeEvent;

// The list of the Downloads window ("downloads-list-view"): one row per
// download of the queue, in its order, hidden while queued or for hidden
// downloads. Its context menu opens the selected download's folder or
// clears the history.
class DownloadsListView : public StudioListView
{
    Q_OBJECT
public:
    DownloadsListView(DownloadQueue &queue, QWidget *parent = nullptr);
    ~DownloadsListView() override;

    DownloadQueue &queue() const { return m_queue; }
    const QPixmap &downloadsIcon() const { return m_icon; }
    DownloadsListViewItem *rowOf(const DownloadTask *task) const { return m_rows.value(task); }

public Q_SLOTS:
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &position, int column);
    void clearHistory();
    void viewContainingDirectory();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void viewportResizeEvent(QResizeEvent *event) override;

private:
    void addRow(DownloadTask *task);
    void removeRow(DownloadTask *task);
    // The rows in the queue's order, each shown or hidden as its task asks.
    void placeRows();

    DownloadQueue &m_queue;
    QHash<const DownloadTask *, DownloadsListViewItem *> m_rows;
    QPixmap m_icon;
};
