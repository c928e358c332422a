#pragma once

// The two queues of pending refresh work of the Project window's rows and
// the pass that works them off. The rows are opaque here: the host says
// what a row's pending flags are and does its work; the queues only decide
// the order and how much of it one pass does.
//
// A row is in at most one queue at a time. The urgent queue holds the rows
// the user looks at (painted or current) and is always worked before the
// background queue. A pass takes at most as many rows from each queue as it
// held when the pass began, and starts no new row once its time budget is
// spent, so the event loop stays responsive and work that queues more work
// cannot keep a pass going for ever.

#include <QHash>
#include <QtGlobal>

#include <functional>
#include <list>

// Bits of a row's pending refresh work.
enum RefreshFlag {
    RefreshOutputs = 1,
    RefreshProperties = 2,
    RefreshSourceControl = 4,
};

class RefreshQueueHost
{
public:
    virtual ~RefreshQueueHost() = default;
    // The row's pending refresh flags.
    virtual int refreshFlags(void *item) const = 0;
    // Does the row's pending work (which clears flags; a row whose flags
    // all become 0 should be unscheduled by the host).
    virtual void processRefreshItem(void *item) = 0;
    // (Re)starts the zero-delay single-shot timer whose timeout runs the
    // next pass.
    virtual void startRefreshTimer() = 0;
    // A refresh of the whole solution's source-control status is running.
    virtual bool statusRefreshRunning() const { return false; }
    // The background status thread is busy with a query.
    virtual bool statusThreadBusy() const { return false; }
    // The queues ran dry while a status refresh was running and the status
    // thread was idle: the status refresh is over.
    virtual void statusRefreshFinished() {}
};

class RefreshQueues
{
public:
    // Milliseconds since an arbitrary start; the pass measures its budget
    // with it.
    using Clock = std::function<qint64()>;

    // No new row is started once this much of a pass has gone.
    static constexpr qint64 passBudgetMs = 499;

    // A null clock uses a monotonic clock.
    explicit RefreshQueues(RefreshQueueHost *host, Clock clock = Clock());

    // Moves the row to the urgent queue (out of the background queue), unless
    // it has no pending flags or is urgent already.
    void scheduleUrgent(void *item);
    // Appends the row to the background queue unless it is queued already.
    void scheduleBackground(void *item);
    // Takes the row out of both queues.
    void unschedule(void *item);
    // A row's flags went from `before` to `after`: a row that gained a flag
    // is queued, in the background when it waits for a source-control
    // query (slow, worked behind everything else), urgently otherwise.
    void flagsAdded(void *item, int before, int after);
    // Empties both queues (the solution closed).
    void clear();

    // One pass of work (the refresh timer's timeout).
    void runPass();

    bool isUrgent(void *item) const;
    bool isInBackground(void *item) const;
    bool isQueued(void *item) const { return m_entries.contains(item); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The queues' rows in order, urgent or background (for tests and the
    // window's own look-ups).
    QList<void *> urgentItems() const;
    QList<void *> backgroundItems() const;

private:
    enum Which { Urgent, Background };
    struct Entry {
        Which which;
        std::list<void *>::iterator position;
    };
    std::list<void *> &queue(Which which) { return which == Urgent ? m_urgent : m_background; }
    void append(void *item, Which which);
    // Moves the first row of the queue to its end and answers it.
    void *rotate(Which which);
    qint64 now() const;

    RefreshQueueHost *m_host;
    Clock m_clock;
    std::list<void *> m_urgent;
    std::list<void *> m_background;
    QHash<void *, Entry> m_entries;
};
