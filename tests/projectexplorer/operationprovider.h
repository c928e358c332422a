#pragma once

// A provider in the test process for the source-control operations, and a
// Project window connected to it. The provider answers the status of each
// file from its script, records every operation call ("commit src/a.c
// fix", "beginMultiple", "exportFile a.c 7 <destination>", "merged a.c 7")
// and fails the calls the script names; exportFile writes the scripted
// text of the file at the revision.

#include "tests/projectexplorer/connectedwindowfixture.h"
#include "widgets/actions/studioaction.h"
#include "framework/guibuilder/actions.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <mutex>
#include <string>

namespace scoperationstest {

class OperationProvider final : public connectedwindowtest::RecordingProvider
{
public:
    // ---- the script
    QHash<QByteArray, int> flags;            // status flags by relative path
    QHash<QByteArray, QByteArray> remote;    // remote revision by relative path
    QHash<QByteArray, QByteArray> local;     // local revision by relative path
    QHash<QByteArray, QByteArray> exports;   // "<file>@<revision>" -> contents
    QSet<QString> failing;                   // calls that answer false ("commit b.c")
    bool locking = false;
    bool endMultipleAnswer = true;
    std::string command = "svn commit";
    std::string output;
    // Runs in each operation call with the call's text (UI thread).
    std::function<void(const QString &)> onCall;

    // The operation calls only (no status queries), in order.
    QStringList operations() const
    {
        QStringList result;
        for (const QString &call : calls())
            if (!call.startsWith(QLatin1String("getStatus")) && !call.startsWith(QLatin1String("supportsLocking")))
                result.append(call);
        return result;
    }
    bool checkLogin(const SourceControlLogin &) override { return true; }
    bool connect(const SourceControlLogin &, const SourceControlConnectionInfo &) override { return true; }
    bool supportsLocking() override
    {
        record(QStringLiteral("supportsLocking"));
        return locking;
    }
    bool getStatus(const char *file, SourceControlFileStatus *status) override
    {
        record(QStringLiteral("getStatus ") + QString::fromLatin1(file));
        if (!status)
            return true;
        std::lock_guard<std::mutex> guard(m_mutex);
        m_local = local.value(file, "1");
        m_remote = remote.value(file, "1");
        *status = {flags.value(file, SourceControlFileStatus::controlled), "", m_local.constData(),
                   m_remote.constData(), "bob"};
        return true;
    }
    bool add(const char *file) override { return call("add", file); }
    bool update(const char *file) override { return call("update", file); }
    bool revert(const char *file) override { return call("revert", file); }
    bool lock(const char *file, const char *comment) override { return call("lock", file, comment); }
    bool unlock(const char *file) override { return call("unlock", file); }
    bool resolved(const char *file) override { return call("resolved", file); }
    bool commit(const char *file, const char *comment) override { return call("commit", file, comment); }
    bool remove(const char *file) override { return call("remove", file); }
    bool beginMultiple() override { return call("beginMultiple", nullptr); }
    bool endMultiple() override { return call("endMultiple", nullptr) && endMultipleAnswer; }
    void merged(const char *file, const char *revision) override { call("merged", file, revision); }
    bool exportFile(const char *file, const char *revision, const char *destination) override
    {
        const QByteArray key = QByteArray(file) + '@' + revision;
        const bool known = exports.contains(key);
        const QByteArray argument = QByteArray(revision) + ' ' + QByteArray(destination);
        call("exportFile", file, argument.constData());
        if (!known)
            return false;
        QFile out(QFile::decodeName(destination));
        return out.open(QIODevice::WriteOnly) && out.write(exports.value(key)) == exports.value(key).size();
    }
    const char *lastCommand() override { return command.c_str(); }
    const char *lastOutput() override { return output.c_str(); }

private:
    bool call(const char *name, const char *file, const char *argument = nullptr)
    {
        QString text = QString::fromLatin1(name);
        if (file)
            text += QLatin1Char(' ') + QString::fromLatin1(file);
        if (argument)
            text += QLatin1Char(' ') + QString::fromLatin1(argument);
        record(text);
        if (onCall)
            onCall(text);
        const QString key = QString::fromLatin1(name) + (file ? QLatin1Char(' ') + QString::fromLatin1(file) : QString());
        return !failing.contains(key);
    }
    std::mutex m_mutex; // the revision texts handed out by getStatus
    QByteArray m_local;
    QByteArray m_remote;
};

// The failure boxes answered from a queue (then the default button).
class AnsweringUi : public RecordingSourceControlUi
{
public:
    QList<int> answers;
    std::function<void()> onBox; // runs while each box is up
    int critical(const QString &caption, const QString &text, const QString &detail, const QList<Button> &buttons,
                 int defaultCode, int escapeCode) override
    {
        if (onBox)
            onBox();
        const int pressed = RecordingSourceControlUi::critical(caption, text, detail, buttons, defaultCode, escapeCode);
        return answers.isEmpty() ? pressed : answers.takeFirst();
    }
};

// The 36 operation commands, Compare, Merge and Show History as real
// commands of the host, so that their menu-text arguments can be read.
inline void addOperationCommands(projectwindowtest::TestProjectExplorerHost &host)
{
    QStringList names;
    for (int operation = 0; operation < 9; ++operation)
        for (int variant : {0, 0x10, 0x20, 0x30})
            names.append(sourceControlActionName(operation | variant));
    names << QStringLiteral("SourceControlCompare") << QStringLiteral("SourceControlMerge")
          << QStringLiteral("SourceControlShowHistory");
    for (const QString &name : std::as_const(names)) {
        const QByteArray key = name.toLatin1();
        auto *action = new StudioAction(name, name + QStringLiteral(" %1"), QKeySequence(), &host.owner,
                                        key.constData());
        action->setObjectName(name);
        host.commands.insert(name, action);
    }
}

// The Project window over a solution in /w (or the given root), connected
// to the provider, with the operation commands in its host.
struct OperationsFixture : connectedwindowtest::ConnectedWindowFixture<OperationProvider, AnsweringUi>
{
    explicit OperationsFixture(projecttreetest::EnvironmentFixture *environment, const QString &root = QStringLiteral("/w"))
        : ConnectedWindowFixture(environment, QStringLiteral("Operations"), root)
    {
        addOperationCommands(window.host);
    }

    // Makes the window and its rows, connects it and lets every status arrive.
    bool connect()
    {
        ConnectedWindowFixture::connect();
        return settle() && w()->state().sourceControlConnected;
    }
    QAction *command(int code) const { return window.host.commands.value(sourceControlActionName(code)); }
    QString argument(int code) const
    {
        auto *action = qobject_cast<CommandAction *>(command(code));
        return action ? action->menuTextArgument() : QStringLiteral("(none)");
    }
};

} // namespace scoperationstest
