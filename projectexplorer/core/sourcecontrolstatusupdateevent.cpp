/*
 * Copies the provider's four texts into byte arrays owned by the event, then builds an answer
 * whose pointers lead into those copies. The initializer list makes the copies before the body
 * takes their addresses, and nothing changes them afterwards, so the pointers hold.
 */
#include "projectexplorer/core/sourcecontrolstatusupdateevent.h"

namespace {

// A deep copy of a provider text; null stays null.
QByteArray copied(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

// The null test is needed because constData() of a null array points to an empty string, which
// would hide that the provider gave no text.
const char *textOf(const QByteArray &copy)
{
    return copy.isNull() ? nullptr : copy.constData();
}

} // namespace

SourceControlStatusUpdateEvent::SourceControlStatusUpdateEvent(const SourceControlFileStatus &answer,
                                                               const QString &path, const QString &output)
        : QEvent(eventType),
          m_providerStatus(copied(answer.providerStatus)),
          m_localRevision(copied(answer.localRevision)),
          m_remoteRevision(copied(answer.remoteRevision)),
          m_lastAuthor(copied(answer.lastAuthor)),
          m_path(path),
          m_output(output)
{
    m_answer.flags = answer.flags;
    m_answer.providerStatus = textOf(m_providerStatus);
    m_answer.localRevision = textOf(m_localRevision);
    m_answer.remoteRevision = textOf(m_remoteRevision);
    m_answer.lastAuthor = textOf(m_lastAuthor);
}
