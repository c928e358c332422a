/*
 * Asks a provider for one path's status on a thread of its own and posts the answer to a receiver.
 * startQuery stores the request before starting the thread; run() makes the provider calls under
 * the shared lock and posts after unlocking.
 */
#include "projectexplorer/core/sourcecontrolbackgroundupdatethread.h"

#include "projectexplorer/core/sourcecontrolhandoff.h"
#include "projectexplorer/core/sourcecontrolstatusupdateevent.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QRecursiveMutex>

#include <memory>

SourceControlBackgroundUpdateThread::SourceControlBackgroundUpdateThread(QRecursiveMutex &mutex, QObject *parent)
    : QThread(parent), m_mutex(mutex)
{
    setObjectName(QStringLiteral("SourceControlBackgroundUpdateThread"));
}

SourceControlBackgroundUpdateThread::~SourceControlBackgroundUpdateThread()
{
    // Waiting comes first: run() uses the members until its last line, the handoffRelease(this)
    // paired with the acquire here.
    wait();
    handoffAcquire(this);
}

void SourceControlBackgroundUpdateThread::startQuery(const QString &path, SourceCodeControlSystemInterface *provider,
                                                     QObject *receiver)
{
    // Kept in a member, since run() passes the provider a pointer into these bytes.
    m_path = path.toLatin1();
    m_provider = provider;
    m_receiver = receiver;
    start(QThread::InheritPriority);
}

void SourceControlBackgroundUpdateThread::run()
{
    std::unique_ptr<SourceControlStatusUpdateEvent> event;
    {
        QMutexLocker locker(&m_mutex);
        handoffAcquire(&m_mutex);
        m_answer = SourceControlFileStatus();
        m_output.clear();
        if (m_provider) {
            m_provider->getStatus(m_path.constData(), &m_answer);
            const char *output = m_provider->lastOutput();
            m_output = output ? QString::fromLatin1(output) : QString();
        }
        // The event keeps its own copies of the provider's texts.
        event = std::make_unique<SourceControlStatusUpdateEvent>(m_answer, QString::fromLatin1(m_path), m_output);
        handoffRelease(&m_mutex);
    }
    // m_answer's texts are the provider's and no longer valid once it is
    // called again: only the flags are kept.
    m_answer = SourceControlFileStatus{m_answer.flags, nullptr, nullptr, nullptr, nullptr};
    handoffRelease(statusEventHandoff());
    // The event queue owns a posted event, hence release(); without a receiver the unique_ptr
    // deletes it.
    if (m_receiver)
        QCoreApplication::postEvent(m_receiver, event.release());
    handoffRelease(this);
}
