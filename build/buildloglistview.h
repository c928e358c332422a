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
    // Lays the rows out now, when the view is shown and a layout is due,
    // instead of at its next paint: whether it did (a hidden view lays
    // them out when shown).
    bool layOutRows();
    // How often the rows have been laid out (all the shown rows each time),
    // how long that took in all, and how long the last layout took.
    int layoutCount() const { return m_layouts; }
    qint64 layoutNanoseconds() const { return m_layoutNs; }
    qint64 lastLayoutNanoseconds() const { return m_lastLayoutNs; }
    void doItemsLayout() override;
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
    // A key came to the view; it is handled right after.
    void keyArrived();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;

private:
    QTimer m_animation;
    int m_layouts = 0;
    qint64 m_layoutNs = 0;
    qint64 m_lastLayoutNs = 0;
};
