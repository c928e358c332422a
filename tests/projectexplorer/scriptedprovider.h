#pragma once

// A scripted source-control provider living in the test process, and a
// Project window fixture connected to it.
//
// The provider answers by relative path from its script, records every
// call ("getStatus src/a.c record", "fileSaved src/a.c", ...) and can make
// its background getStatus (the one made off the user-interface thread)
// take a while or hang until the test releases it.

#include "project/buildlogmodel.h"
#include "tests/projectexplorer/connectedwindowfixture.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace scstatustest {

struct ScriptedAnswer
{
    ScriptedAnswer(int answerFlags = 0, QByteArray status = {}, QByteArray local = {}, QByteArray remote = {},
                   QByteArray author = {})
        : flags(answerFlags), providerStatus(std::move(status)), localRevision(std::move(local)),
          remoteRevision(std::move(remote)), lastAuthor(std::move(author))
    {
    }
    int flags;
    QByteArray providerStatus;
    QByteArray localRevision;
    QByteArray remoteRevision;
    QByteArray lastAuthor;
};

class ScriptedProvider final : public connectedwindowtest::RecordingProvider
{
public:
    // ---- the script (set before the window asks)
    QHash<QByteArray, ScriptedAnswer> answers; // absent: flags 0
    QSet<QByteArray> known;                    // the probe answers true
    int backgroundDelayMs = 0;                 // the thread's getStatus sleeps this long
    bool checkLoginAnswer = true;
    bool connectAnswer = true;
    QByteArray acceptedPassword;               // when set, connect needs it
    bool fileSavedAnswer = true;
    bool locking = false;                      // supportsLocking answers it
    QByteArray threadOutput;                   // lastOutput after a background getStatus
    // lastCommand and lastOutput tell the password of the last connect, as
    // a careless provider would.
    bool echoPassword = false;
    std::function<void()> onSynchronousStatus;  // runs in each getStatus on the UI thread

    // ---- what happened (besides calls())
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &call : calls())
            n += call.startsWith(prefix);
        return n;
    }
    // Ends every sleep now (and all later ones).
    void wake()
    {
        std::lock_guard<std::mutex> guard(m_sleepMutex);
        m_awake = true;
        m_sleep.notify_all();
    }

    void initialise(SourceCodeControlSystemProviderInterfaceHelpers *given) override { m_helpers = given; }
    bool supportsLocking() override { return locking; }
    bool isWorkingCopy(const char *directory, SourceControlConnectionInfo &info) override
    {
        record("isWorkingCopy " + QString::fromLatin1(directory));
        return RecordingProvider::isWorkingCopy(directory, info);
    }
    bool checkLogin(const SourceControlLogin &login) override
    {
        record("checkLogin " + text(login.userName) + " " + text(login.password));
        return checkLoginAnswer;
    }
    bool connect(const SourceControlLogin &login, const SourceControlConnectionInfo &) override
    {
        record("connect " + text(login.userName) + " " + text(login.password));
        m_lastPassword = login.password ? login.password : "";
        m_command = "svn info --username " + std::string(login.userName ? login.userName : "") + " --password "
                    + m_lastPassword;
        m_output = "svn: E170001: Authentication failed for " + m_lastPassword;
        return connectAnswer && (acceptedPassword.isEmpty() || acceptedPassword == login.password);
    }
    void disconnect() override { record(QStringLiteral("disconnect")); }
    void refresh() override { record(QStringLiteral("refresh")); }
    bool getStatus(const char *file, SourceControlFileStatus *status) override
    {
        const bool background = QThread::currentThread() != QCoreApplication::instance()->thread();
        record(QStringLiteral("getStatus ") + QString::fromLatin1(file) + (status ? " record" : " null")
               + (background ? " thread" : ""));
        if (!status)
            return known.contains(file);
        if (background && backgroundDelayMs > 0) {
            std::unique_lock<std::mutex> lock(m_sleepMutex);
            m_sleep.wait_for(lock, std::chrono::milliseconds(backgroundDelayMs), [this] { return m_awake; });
        }
        if (!background && onSynchronousStatus)
            onSynchronousStatus();
        // The texts are the provider's until its next call.
        m_answer = answers.value(file);
        *status = {m_answer.flags, m_answer.providerStatus.constData(), m_answer.localRevision.constData(),
                   m_answer.remoteRevision.constData(), m_answer.lastAuthor.constData()};
        if (background) {
            m_output = threadOutput.toStdString();
            // A careless provider tells its log the password it works with.
            if (echoPassword && m_helpers)
                m_helpers->log(("status with --password " + m_lastPassword).c_str());
        }
        return true;
    }
    bool fileSaved(const char *file) override
    {
        record(QStringLiteral("fileSaved ") + QString::fromLatin1(file));
        m_command = "svn status " + std::string(file) + (echoPassword ? " --password " + m_lastPassword : "");
        m_output = "svn: E155007: not a working copy" + (echoPassword ? " for " + m_lastPassword : "");
        return fileSavedAnswer;
    }
    const char *lastCommand() override
    {
        m_commandCopy = echoPassword || m_command.rfind("svn status", 0) == 0 ? m_command : std::string("svn info");
        return m_commandCopy.c_str();
    }
    const char *lastOutput() override
    {
        m_outputCopy = echoPassword || !m_output.empty() ? m_output : std::string();
        return m_outputCopy.c_str();
    }

private:
    static QString text(const char *value) { return value ? QString::fromLatin1(value) : QStringLiteral("(null)"); }

    SourceCodeControlSystemProviderInterfaceHelpers *m_helpers = nullptr;
    std::mutex m_sleepMutex;
    std::condition_variable m_sleep;
    bool m_awake = false;
    ScriptedAnswer m_answer;
    std::string m_lastPassword;
    std::string m_command;
    std::string m_output;
    std::string m_commandCopy;
    std::string m_outputCopy;
};

// The Project window over a solution in /w with a source-control system
// holding one provider, "Scripted". Boxes are recorded, not shown.
struct ConnectedFixture : connectedwindowtest::ConnectedWindowFixture<ScriptedProvider>
{
    explicit ConnectedFixture(projecttreetest::EnvironmentFixture *environment)
        : ConnectedWindowFixture(environment, QStringLiteral("Scripted"), QStringLiteral("/w"))
    {
    }
    // A sleeping background status must not hold up the window's end.
    ~ConnectedFixture() { provider.wake(); }
};

// Every entry of the log: "<kind> <text>" with two blanks per level.
inline QStringList logLines(const BuildLogModel &log)
{
    QStringList lines;
    std::function<void(const BuildLogEntry &, int)> walk = [&](const BuildLogEntry &entry, int depth) {
        lines.append(QString(depth * 2, QLatin1Char(' ')) + QString::number(entry.kind()) + QLatin1Char(' ')
                     + entry.messageText());
        for (const auto &child : entry.children())
            walk(*child, depth + 1);
    };
    for (const auto &entry : log.topLevel())
        walk(*entry, 0);
    return lines;
}

// The first entry whose text starts with the prefix, or null.
inline const BuildLogEntry *findEntry(const BuildLogModel &log, const QString &prefix)
{
    const BuildLogEntry *found = nullptr;
    std::function<void(const BuildLogEntry &)> walk = [&](const BuildLogEntry &entry) {
        if (!found && entry.messageText().startsWith(prefix))
            found = &entry;
        for (const auto &child : entry.children())
            walk(*child);
    };
    for (const auto &entry : log.topLevel())
        walk(*entry);
    return found;
}

inline BuildLogModel &versionControlLog()
{
    return *SourceControl::instance().buildLog();
}

} // namespace scstatustest
