#pragma once

#include "net/downloadtask.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QObject>
#include <QPointer>

class DownloadsListView;

// One row of the Downloads window: it paints its download (the task, owned
// by the queue) in two text lines with the progress bar between them while
// a total is known, 48 pixels high, 64 with the bar.
class DownloadsListViewItem : public QObject, public StudioListViewItem
{
    Q_OBJECT
public:
    DownloadsListViewItem(DownloadsListView *view, QTreeWidgetItem *after, DownloadTask *task);
    ~DownloadsListViewItem() override;

    DownloadTask *task() const { return m_task.data(); }

    void setup() override;
    int width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

private:
    void taskChanged();
    void paintRow(QPainter *painter, const QPalette &palette, int width, int height);

    DownloadsListView *m_view;
    QPointer<DownloadTask> m_task;
};
