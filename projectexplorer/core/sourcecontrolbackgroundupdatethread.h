#pragma once

// The one thread that asks the current provider for the status of a file
// while the user interface goes on. Started once per query; each run locks
// the source-control mutex (waiting while the user-interface thread holds
// it), asks getStatus and lastOutput, copies the provider's texts while the
// mutex is still held (they are the provider's only until its next call),
// unlocks and posts a SourceControlStatusUpdateEvent to the receiver. The
// thread writes only its own members; nothing of the Project window is
// touched here.

#include "projectexplorer/core/sourcecontrolinterface.h"

#include <QByteArray>
#include <QString>
#include <QThread>

class QRecursiveMutex;

class SourceControlBackgroundUpdateThread : public QThread
{
    Q_OBJECT

public:
    explicit SourceControlBackgroundUpdateThread(QRecursiveMutex &mutex, QObject *parent = nullptr);
    ~SourceControlBackgroundUpdateThread() override;

    // Starts a run for the path with the inherited priority: `provider` is
    // asked and the answer posted to `receiver`. Only called while no run
    // is going on.
    void startQuery(const QString &path, SourceCodeControlSystemInterface *provider, QObject *receiver);

    // The flags and output of the last run; read them only after it ended
    // (the answer's texts travel in the event only).
    int lastFlags() const { return m_answer.flags; }
    const QString &lastOutput() const { return m_output; }
    QString queriedPath() const { return QString::fromLatin1(m_path); }

protected:
    void run() override;

private:
    QRecursiveMutex &m_mutex;
    QByteArray m_path;
    SourceCodeControlSystemInterface *m_provider = nullptr;
    QObject *m_receiver = nullptr; // set before each start, read by the run
    SourceControlFileStatus m_answer;
    QString m_output;
};
