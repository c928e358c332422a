#pragma once

#include "support/cancellation.h"
#include "support/linediff.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

// One comparison of two line lists on a thread of its own, so that a large
// or adversarial pair leaves the window responsive. The comparison runs
// under the default token of outside input; cancel() stops it early (the
// unsearched rest becomes one change, as under any stop). Progress is read
// with percent(); finished() comes on the owner's thread. Destroying the
// job cancels it and waits for its thread.
class DiffComparison : public QObject
{
    Q_OBJECT

public:
    DiffComparison(const QStringList &left, const QStringList &right, QObject *parent = nullptr);
    ~DiffComparison() override;

    void start();
    // Waits up to `milliseconds` for the end; true once finished.
    bool wait(int milliseconds);
    bool isFinished() const { return m_finished.load(); }
    // The changes, once finished.
    const QList<DiffChange> &changes() const { return m_changes; }
    int percent() const { return m_percent.load(); }
    const QStringList &left() const { return m_left; }
    const QStringList &right() const { return m_right; }
    // The stop message of the token ("... was cancelled"), empty while none.
    QString stopMessage() const { return m_token.message(); }

public Q_SLOTS:
    void cancel();

Q_SIGNALS:
    void finished();

private:
    QStringList m_left;
    QStringList m_right;
    Cancellation m_token;
    QList<DiffChange> m_changes;
    std::atomic<int> m_percent{0};
    std::atomic<bool> m_finished{false};
    std::unique_ptr<QThread> m_thread;
};
