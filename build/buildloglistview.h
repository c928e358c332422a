#pragma once

#include "widgets/itemviews/studiolistview.h"

#include <QTimer>

class BuildLogItem;

// The tree page of the build log. Every 500 ms, while it is shown, the
// running top-level rows advance their clipboard frame. It reports presses,
// context-menu requests, double clicks and Return on rows as the log's
// operations want them, and drags a located row's location as a bookmark.
class BuildLogListView : public StudioListView
{
    Q_OBJECT

public:
    explicit BuildLogListView(QWidget *parent = nullptr, const char *name = nullptr);

    QTimer *animationTimer() { return &m_animation; }
    // The drag data of the selected row: its location as a bookmark when
    // its kind is above 0; null otherwise.
    QMimeData *dragObject() const;

public Q_SLOTS:
    void updateAnimation();

Q_SIGNALS:
    // button 1 left, 2 right, 4 middle; the position is global.
    void mouseButtonPressed(int button, QTreeWidgetItem *item, const QPoint &position, int column);
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &position, int column);
    void doubleClicked(QTreeWidgetItem *item);
    void returnPressed(QTreeWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;

private:
    QTimer m_animation;
};
