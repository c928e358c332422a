#pragma once

// The rows of the Threads window and the window's lists as a threads
// script fills them.

#include "debugwindows/model/threadsscript.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <array>
#include <vector>

class DebuggerThread;
class StudioListView;

// One thread row: made by a script (an id, or register values whose count
// is the id) or from one of the debugger's own threads.
class ThreadsWindowListViewItem : public StudioListViewItem
{
public:
    static constexpr int Rtti = 0x7468;

    ThreadsWindowListViewItem(QTx::ListView *view, QTreeWidgetItem *after);
    ThreadsWindowListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after);

    int rtti() const override { return Rtti; }
    // The state mark in column 0.
    QPixmap pixmap(int column) const override;
    // Column 0 by position, columns of the numeric-sort mask by number,
    // others by sort rank, then by text.
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;

    ThreadStateMark stateMark() const;

    quint32 threadId = 0;
    std::vector<quint64> registers;
    quint32 position = 0;
    DebuggerThread *debuggerThread = nullptr;
};

ThreadsWindowListViewItem *asThreadRow(QTreeWidgetItem *item);

// The pixmap of a state mark.
QPixmap threadStateMarkPixmap(ThreadStateMark mark);

// The thread list and the sixteen queue lists as the "Threads" object
// fills them, with the rows of the current run and the thread names.
class ThreadsWindowLists : public ThreadsScriptLists
{
public:
    ThreadsWindowLists(StudioListView *threadList,
                       const std::array<StudioListView *, ThreadsDisplaySettings::queueListCount> &queueLists);

    void beginRun() override;
    void clearAll() override;
    void addHeading(const QString &name) override;
    int lastThreadPosition() const override;
    void addThread(const QStringList &texts, quint32 id, std::vector<quint64> registers) override;
    void addThreadName(const QString &name) override { m_threadNames.append(name); }
    void addColumns(const QStringList &titles) override;
    QStringList columnTitles() const override;
    void addQueueColumns(int queue, const QStringList &titles, bool show) override;
    void addQueueHeading(int queue, const QString &name) override;
    void addQueueRow(int queue, const QStringList &texts) override;

    // Counts the times the lists were emptied: rows from before a change
    // are gone.
    quint64 clearCount() const { return m_clears; }
    const QStringList &threadNames() const { return m_threadNames; }
    void clearThreadNames() { m_threadNames.clear(); }

private:
    StudioListView *m_threadList;
    std::array<StudioListView *, ThreadsDisplaySettings::queueListCount> m_queueLists;
    ThreadsWindowListViewItem *m_lastThreadRow = nullptr;
    StudioListViewItem *m_currentHeading = nullptr;
    std::array<StudioListViewItem *, ThreadsDisplaySettings::queueListCount> m_lastQueueRow{};
    std::array<StudioListViewItem *, ThreadsDisplaySettings::queueListCount> m_currentQueueHeading{};
    QStringList m_threadNames;
    quint64 m_clears = 0;
};
