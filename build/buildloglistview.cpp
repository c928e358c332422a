/*
 * Turns presses, double clicks, keys and context-menu requests on the tree into signals that carry
 * the row under the pointer or the current row. Mouse events go through StudioListView first,
 * while a key is announced before anything handles it. A half-second timer moves the running rows'
 * frames on. The layout override counts and times each layout, and layOutRows compares that count
 * to tell whether one really ran.
 */
#include "build/buildloglistview.h"

#include "build/buildlogitem.h"
#include "framework/documents/bookmarkdragobject.h"
#include "project/buildlogentry.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

} // namespace

BuildLogListView::BuildLogListView(QWidget *parent, const char *name) : StudioListView(parent, name)
{
    m_animation.setInterval(500);
    connect(&m_animation, &QTimer::timeout, this, &BuildLogListView::updateAnimation);
    m_animation.start();
    // A double click locates the row; it does not open or close it.
    setExpandsOnDoubleClick(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void BuildLogListView::updateAnimation()
{
    // The timer runs on while the view is hidden; the frames just stand still until the first tick
    // after it is shown.
    if (!isVisible())
        return;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto *row = dynamic_cast<BuildLogItem *>(topLevelItem(i));
        BuildLogEntry *entry = row ? row->entry() : nullptr;
        if (!entry || entry->isFinished() || entry->runningFrame() < 0)
            continue;
        entry->animate();
        row->repaint();
    }
}

QMimeData *BuildLogListView::dragObject() const
{
    auto *row = dynamic_cast<BuildLogItem *>(currentItem());
    // A row can stay current after losing its selection, so both are checked. The null returned
    // here passes through mimeData, and Qt then starts no drag.
    if (!row || !row->isSelected() || !row->entry() || row->entry()->locationKind() <= 0)
        return nullptr;
    return new BookmarkDragObject(const_cast<BuildLogListView *>(this), nullptr, row->entry()->location());
}

QMimeData *BuildLogListView::mimeData(const QList<QTreeWidgetItem *> &) const
{
    return dragObject();
}

QStringList BuildLogListView::mimeTypes() const
{
    return {BookmarkDragObject::mimeType(), QStringLiteral("text/uri-list")};
}

void BuildLogListView::mousePressEvent(QMouseEvent *event)
{
    StudioListView::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    // Looked up after the base class has handled the press, so this is the row at that point once
    // any opening or closing is done. A press below the last row sends a null item and column -1.
    QTreeWidgetItem *item = itemAt(at);
    const int column = item ? header()->logicalIndexAt(at.x()) : -1;
    Q_EMIT mouseButtonPressed(buttonCode(event->button()), item, event->globalPosition().toPoint(), column);
    // The menu comes with the press, as the rows' menus always did.
    if (event->button() == Qt::RightButton)
        Q_EMIT contextMenuRequested(item, event->globalPosition().toPoint(), column);
}

void BuildLogListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    StudioListView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (QTreeWidgetItem *item = itemAt(event->position().toPoint()))
        Q_EMIT doubleClicked(item);
}

bool BuildLogListView::layOutRows()
{
    if (!isVisible())
        return false;
    // Qt runs doItemsLayout from here only when a layout is pending, so an unchanged count means
    // nothing was due.
    const int before = m_layouts;
    executeDelayedItemsLayout();
    return m_layouts > before;
}

void BuildLogListView::doItemsLayout()
{
    QElapsedTimer clock;
    clock.start();
    StudioListView::doItemsLayout();
    ++m_layouts;
    m_lastLayoutNs = clock.nsecsElapsed();
    m_layoutNs += m_lastLayoutNs;
}

void BuildLogListView::keyPressEvent(QKeyEvent *event)
{
    Q_EMIT keyArrived();
    // Return without a current row falls through to the base class like other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        Q_EMIT returnPressed(currentItem());
        event->accept();
        return;
    }
    StudioListView::keyPressEvent(event);
}

void BuildLogListView::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepted for every reason, so that the event does not travel on to the parent widget and ask
    // for a second menu there.
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse)
        return; // the press brought the menu already
    const QPoint at = event->pos(); // viewport coordinates, as the viewport sent it
    QTreeWidgetItem *item = itemAt(at);
    Q_EMIT contextMenuRequested(item, event->globalPos(), item ? header()->logicalIndexAt(at.x()) : -1);
}
