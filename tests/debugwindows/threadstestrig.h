/*
 * Builds a complete Threads window around a scripted debugger and takes it down again in the
 * reverse order. A test fills the debugger's threads and columns, calls load to run a fixture
 * script, and then reads the resulting rows or the recorded switches. Display settings, queued
 * message box answers and the current host are shared beyond the rig, so it resets them itself and
 * only one rig should live at a time.
 */
#pragma once

// A Threads window over a stopped debugger with a debug context, running
// the fixture scripts of data/threads/. The debugger records the thread
// switches it is asked for.

#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/debuggerthread.h"
#include "debugwindows/threadswindow.h"
#include "debugwindows/threadswindowitems.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/symbolic/testdebugger.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/itemviews/studiolistview.h"

#include <memory>

class ThreadsTestDebugger : public TestDebugger
{
public:
    // A thread given as one text per column plus a state code. A column beyond the list gives an
    // empty text, so a short list is allowed.
    class Thread : public DebuggerThread
    {
    public:
        Thread(QStringList texts, int state) : texts(std::move(texts)), code(state) {}
        QString text(int column) const override { return texts.value(column); }
        int state() const override { return code; }
        QStringList texts;
        int code;
    };

    ThreadsTestDebugger() : TestDebugger(nullptr) {}

    QStringList columns;
    std::vector<std::unique_ptr<Thread>> threads;
    QStringList switches;

    QStringList threadColumns() override { return columns; }
    int threadCount() override { return int(threads.size()); }
    DebuggerThread *thread(int index) override
    {
        // An index out of range, negative ones included, gives null.
        return index >= 0 && index < int(threads.size()) ? threads[std::size_t(index)].get() : nullptr;
    }
    void selectThread(DebuggerThread *thread) override
    {
        // The cast holds because the threads this debugger hands out are of this class. The first
        // column's text names the thread in the log.
        switches << QStringLiteral("thread ") + static_cast<Thread *>(thread)->texts.value(0);
    }
    void setThreadRegisters(const std::vector<quint64> &values) override
    {
        // The values 16 and 32 are recorded as "registers 0x10,0x20".
        QStringList texts;
        for (quint64 value : values)
            texts << QStringLiteral("0x%1").arg(value, 0, 16);
        switches << QStringLiteral("registers ") + texts.join(QLatin1Char(','));
    }
    void selectNoThread() override { switches << QStringLiteral("no thread"); }
};

struct ThreadsRig
{
    ThreadsRig()
    {
        // These settings outlive a rig, so columns or queues chosen in an earlier test would
        // otherwise show here.
        ThreadsDisplaySettings::instance().resetColumns();
        ThreadsDisplaySettings::instance().shownQueues.clear();
        MessageBoxAnswerQueue::clear();
        host.currentDebugger = &debugger;
        host.targetConnected = true;
        host.state = 3;
        host.context = &context;
        // Must come before the window is created, so that the window has a host from its
        // constructor on.
        setDebugWindowHost(&host);
        window = std::make_unique<ThreadsWindow>(QStringLiteral("Threads"), QIcon(), "ThreadsWindow", nullptr);
    }
    ~ThreadsRig()
    {
        // Destroyed by hand, because members go only after this body has run and the window would
        // then outlive its host's registration.
        window.reset();
        setDebugWindowHost(nullptr);
        // Answers that a test queued but did not use must not reach the next one.
        MessageBoxAnswerQueue::clear();
    }

    static Path fixture(const QString &name)
    {
        return Path(QStringLiteral(TESSARY_SOURCE_DIR "/tests/debugwindows/data/threads/") + name);
    }
    // Loads the fixture (reload runs init) and updates.
    void load(const QString &name, int maximum = 25)
    {
        window->setScript(fixture(name), maximum);
        window->reload();
    }
    QList<ThreadsWindowListViewItem *> rows() const
    {
        QList<ThreadsWindowListViewItem *> found;
        // Visits the tree's items at every depth; items that are not thread rows are left out.
        for (QTreeWidgetItemIterator it(window->threadList()); *it; ++it)
            if (ThreadsWindowListViewItem *row = asThreadRow(*it))
                found << row;
        return found;
    }
    QStringList columnTitles(const StudioListView *list) const
    {
        QStringList titles;
        for (int i = 0; i < list->columnCount(); ++i)
            titles << list->headerItem()->text(i);
        return titles;
    }

    ThreadsTestDebugger debugger;
    DebugContext context;
    TestDebugWindowHost host;
    // Declared last, after the objects it works with.
    std::unique_ptr<ThreadsWindow> window;
};
