#pragma once

#include "projectexplorer/core/sourcecontrolinterface.h"

#include <QByteArray>
#include <QEvent>
#include <QString>

// The answer of a background status query, posted by the query thread to
// the main window, which hands it to the Project window. The provider's
// texts belong to the provider only until its next call, so the event keeps
// its own copies: `answer()` points into them and stays valid while the
// event lives, however late the event loop delivers it.
class SourceControlStatusUpdateEvent : public QEvent
{
public:
    static constexpr QEvent::Type eventType = QEvent::Type(9002);

    SourceControlStatusUpdateEvent(const SourceControlFileStatus &answer, const QString &path, const QString &output);
    SourceControlStatusUpdateEvent(const SourceControlStatusUpdateEvent &) = delete;
    SourceControlStatusUpdateEvent &operator=(const SourceControlStatusUpdateEvent &) = delete;

    const SourceControlFileStatus &answer() const { return m_answer; }
    // The queried path.
    const QString &path() const { return m_path; }
    // The provider's last output.
    const QString &output() const { return m_output; }

private:
    QByteArray m_providerStatus;
    QByteArray m_localRevision;
    QByteArray m_remoteRevision;
    QByteArray m_lastAuthor;
    SourceControlFileStatus m_answer;
    QString m_path;
    QString m_output;
};
