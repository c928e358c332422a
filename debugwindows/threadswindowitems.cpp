/*
 * Fills the thread list and the queue lists as a threads script reports its rows, and decides how
 * thread rows are marked and sorted. ThreadsWindowLists remembers the last row and the current
 * heading of every list and uses them as insertion points, so rows appear in the order they are
 * added. beginRun() drops these pointers, which has to happen before the rows they point to are
 * deleted. Each added thread row gets a position, which later gives the order for column 0.
 */
#include "debugwindows/threadswindowitems.h"

#include "debugger/symbolic/debuggerthread.h"
#include "icons/images.h"
#include "widgets/itemviews/studiolistview.h"

#include <QHeaderView>

namespace {

// Headings only group rows: they cannot be selected, and they start open so that the rows added
// beneath them are visible.
StudioListViewItem *addHeadingRow(StudioListView *list, StudioListViewItem *after, const QString &name)
{
    auto *heading = new StudioListViewItem(list, after, name);
    heading->setStyle(StudioListViewItem::TitleStyle);
    heading->setSelectable(false);
    heading->setOpen(true);
    return heading;
}

void fillColumns(QTreeWidgetItem *row, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        row->setText(i, texts.at(i));
}

} // namespace

ThreadsWindowListViewItem::ThreadsWindowListViewItem(QTx::ListView *view, QTreeWidgetItem *after)
    : StudioListViewItem(view, after)
{
}

ThreadsWindowListViewItem::ThreadsWindowListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after)
    : StudioListViewItem(parent, after)
{
}

// A row with a debugger thread asks that thread for its state. A script row has none, so its mark
// is read from the text in the state column of the settings and depends on which column that is.
ThreadStateMark ThreadsWindowListViewItem::stateMark() const
{
    if (debuggerThread)
        return debuggerThreadMark(debuggerThread->state());
    const ThreadsDisplaySettings &settings = ThreadsDisplaySettings::instance();
    return scriptThreadMark(text(settings.stateColumn), settings);
}

QPixmap threadStateMarkPixmap(ThreadStateMark mark)
{
    switch (mark) {
    case ThreadStateMark::Runnable:
        return *threadRunnablePixmap();
    case ThreadStateMark::Executing:
        return *threadExecutingPixmap();
    case ThreadStateMark::Waiting:
        return *threadWaitingPixmap();
    case ThreadStateMark::Other:
        break;
    }
    return *blueSquarePixmap();
}

QPixmap ThreadsWindowListViewItem::pixmap(int column) const
{
    if (column != 0)
        return QPixmap();
    return threadStateMarkPixmap(stateMark());
}

// The rules are tried in turn: position, number, sort priority, then the base class comparison.
// Headings are not thread rows, so in column 0 a thread row compares as smaller than a heading.
int ThreadsWindowListViewItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    const auto *thread = dynamic_cast<const ThreadsWindowListViewItem *>(other);
    if (column == 0) {
        if (!thread)
            return -1;
        // Positions are unsigned, so they are compared and not subtracted: 1 - 3 would wrap to a
        // huge positive number.
        return position < thread->position ? -1 : (position > thread->position ? 1 : 0);
    }
    // One mask bit stands for a column: bit 2 makes column 2 numeric. The remainder keeps the
    // shift below 32, so column 34 shares bit 2.
    if (column >= 0 && (ThreadsDisplaySettings::instance().numericSortMask & (1u << (column % 32))))
        return compareThreadNumbers(text(column), other->text(column));
    if (const auto *row = dynamic_cast<const StudioListViewItem *>(other))
        if (row->sortPriority() != sortPriority())
            return sortPriority() < row->sortPriority() ? -1 : 1;
    return QTx::ListViewItem::compare(other, column, ascending);
}

ThreadsWindowListViewItem *asThreadRow(QTreeWidgetItem *item)
{
    return dynamic_cast<ThreadsWindowListViewItem *>(item);
}

// The array is copied, so it has to hold the final list pointers by now. The lists themselves are
// not owned.
ThreadsWindowLists::ThreadsWindowLists(
    StudioListView *threadList,
    const std::array<StudioListView *, ThreadsDisplaySettings::queueListCount> &queueLists)
    : m_threadList(threadList), m_queueLists(queueLists)
{
}

void ThreadsWindowLists::beginRun()
{
    m_lastThreadRow = nullptr;
    m_currentHeading = nullptr;
    m_lastQueueRow.fill(nullptr);
    m_currentQueueHeading.fill(nullptr);
}

// The counter lets a holder of row pointers notice that they are gone. The insertion points are
// dropped before clear() deletes the rows behind them.
void ThreadsWindowLists::clearAll()
{
    ++m_clears;
    beginRun();
    m_threadList->clear();
    for (StudioListView *list : m_queueLists)
        list->clear();
}

void ThreadsWindowLists::addHeading(const QString &name)
{
    m_currentHeading = addHeadingRow(m_threadList, m_currentHeading, name);
}

// Gives -1 until the current run has added a thread.
int ThreadsWindowLists::lastThreadPosition() const
{
    return m_lastThreadRow ? int(m_lastThreadRow->position) : -1;
}

void ThreadsWindowLists::addThread(const QStringList &texts, quint32 id, std::vector<quint64> registers)
{
    // The last row may belong to an earlier heading: the new one goes first
    // under the current heading then.
    QTreeWidgetItem *after = m_lastThreadRow;
    ThreadsWindowListViewItem *row = nullptr;
    if (m_currentHeading) {
        if (after && after->parent() != m_currentHeading)
            after = lastChildItem(m_currentHeading);
        row = new ThreadsWindowListViewItem(m_currentHeading, after);
        // The new row is already among the children, so the first one gets 1. Counting starts
        // again under each heading.
        row->position = quint32(m_currentHeading->childCount());
    } else {
        if (after && after->parent())
            after = lastTopLevelItem(m_threadList);
        row = new ThreadsWindowListViewItem(m_threadList, after);
        row->position = quint32(m_threadList->topLevelItemCount());
    }
    row->threadId = id;
    row->registers = std::move(registers);
    fillColumns(row, texts);
    m_lastThreadRow = row;
}

void ThreadsWindowLists::addColumns(const QStringList &titles)
{
    for (const QString &title : titles)
        m_threadList->addColumn(title);
    m_threadList->setHeaderHidden(false);
}

QStringList ThreadsWindowLists::columnTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_threadList->columnCount(); ++i)
        titles << m_threadList->headerItem()->text(i);
    return titles;
}

// A queue number outside the array makes at() throw; a negative one becomes a huge index and
// throws too. Columns are added even when the list is not to be shown.
void ThreadsWindowLists::addQueueColumns(int queue, const QStringList &titles, bool show)
{
    StudioListView *list = m_queueLists.at(std::size_t(queue));
    for (const QString &title : titles)
        list->addColumn(title);
    if (show) {
        list->setHeaderHidden(false);
        list->show();
    }
}

// Forgetting the last row makes the next one start under this heading, so addQueueRow() needs no
// check of the parent as addThread() does.
void ThreadsWindowLists::addQueueHeading(int queue, const QString &name)
{
    auto &heading = m_currentQueueHeading.at(std::size_t(queue));
    heading = addHeadingRow(m_queueLists.at(std::size_t(queue)), heading, name);
    m_lastQueueRow.at(std::size_t(queue)) = nullptr;
}

void ThreadsWindowLists::addQueueRow(int queue, const QStringList &texts)
{
    const auto index = std::size_t(queue);
    StudioListViewItem *heading = m_currentQueueHeading.at(index);
    StudioListViewItem *after = m_lastQueueRow.at(index);
    StudioListViewItem *row = heading ? new StudioListViewItem(heading, after)
                                      : new StudioListViewItem(m_queueLists.at(index), after);
    fillColumns(row, texts);
    m_lastQueueRow.at(index) = row;
}
