#include "help/historylistview.h"

#include "help/historymanager.h"
#include "widgets/itemviews/studiolistviewitem.h"

HistoryListView::HistoryListView(HistoryManager *manager, QWidget *parent, const char *name)
        : StudioListView(parent, name), m_manager(manager)
{
    setSortingEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void HistoryListView::showResultDisplay()
{
    m_mode = 1;
    m_fields = {1};
    m_order = {26, 1, 0};
    if (columns() == 0)
        addColumn(QStringLiteral("Title"));
    populate();
}

void HistoryListView::populate()
{
    clear();
    if (!m_manager)
        return;
    QTreeWidgetItem *after = nullptr;
    for (const Bookmark &record : m_manager->items(m_order, 9999))
        after = new StudioListViewItem(this, after, record.title());
}

void HistoryListView::step(int delta)
{
    const int count = topLevelItemCount();
    if (count == 0)
        return;
    const int current = currentItem() ? indexOfTopLevelItem(currentItem()) : (delta > 0 ? -1 : count);
    const int next = current + delta;
    if (next >= 0 && next < count)
        setCurrentItem(topLevelItem(next));
}

void HistoryListView::locateNext()
{
    step(1);
}

void HistoryListView::locatePrevious()
{
    step(-1);
}
