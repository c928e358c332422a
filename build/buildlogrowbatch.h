#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>

#include <vector>

class QTreeWidgetItem;

// When the build log's tree catches up with its model. Rows below the top
// level, and repaints for changed counters, wait here for a batch: Qt's
// tree view lays every shown row out again for a row added below an opened
// row (it has no incremental layout for appended rows), and a counter
// repaints every shown row of the list, so in a build that reports
// thousands of diagnostics each turn of the event loop would spend that on
// all the rows so far. The rows that parents lack (the last children of
// their entries, in order) are made at once when `due` says: 100 ms after
// the first change, and after a batch no sooner than 100 times as long as
// its layout took (which grows with the shown rows), at most a second. The
// layouts then take at most a hundredth of the time until one takes 10 ms
// (about 100,000 shown rows), and one a second beyond.
class BuildLogRowBatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int shortestInterval = 100;
    static constexpr int longestInterval = 1000;
    static constexpr int layoutsApart = 100;

    explicit BuildLogRowBatch(QObject *parent = nullptr);

    // The row lacks rows for the last children of its entry.
    void addParent(QTreeWidgetItem *row);
    bool lacksRows(const QTreeWidgetItem *row) const { return m_lacking.contains(row); }
    // The row is going: its children are no longer waited for.
    void forget(const QTreeWidgetItem *row);
    // The list shows a change that Qt does not see (a counter): it is
    // repainted with the next batch.
    void requestRepaint();
    bool isEmpty() const { return m_parents.empty() && !m_repaint; }

    // What the next batch makes: the rows lacking children, in the order
    // they first lacked one. The batch is empty afterwards.
    std::vector<QTreeWidgetItem *> takeParents();
    // The rows of the batch just made were laid out in `nanoseconds`: the
    // next batch waits that many times `layoutsApart`.
    void laidOut(qint64 nanoseconds);
    // Every row goes: nothing waits, and the next batch is due soon.
    void clear();

Q_SIGNALS:
    void due();

private:
    void schedule();

    QTimer m_timer;
    std::vector<QTreeWidgetItem *> m_parents;
    QSet<const QTreeWidgetItem *> m_lacking;
    int m_interval = shortestInterval;
    bool m_repaint = false;
};
