#pragma once

// A provider in the test process for the source-control operations, and a
// Project window connected to it. The provider answers the status of each
// file from its script, records every operation call ("commit src/a.c
// fix", "beginMultiple", "exportFile a.c 7 <destination>", "merged a.c 7")
// and fails the calls the script names; exportFile writes the scripted
// text of the file at the revision.

#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolbackgroundupdatethread.h"
#include "projectexplorer/core/sourcecontrolnullprovider.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/window/projectwindow.h"
#include "tests/projectexplorer/projectwindowfixture.h"
#include "widgets/actions/studioaction.h"
#include "mainwindow/framework/guibuilder/actions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <mutex>
#include <string>

namespace scoperationstest {

class OperationProvider final : public NullSourceControlProvider
{
public:
    // ---- the script
    QByteArray root = "/w";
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

    QStringList calls() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_calls;
    }
    // The operation calls only (no status queries), in order.
    QStringList operations() const
    {
        QStringList result;
        for (const QString &call : calls())
            if (!call.startsWith(QLatin1String("getStatus")) && !call.startsWith(QLatin1String("supportsLocking")))
                result.append(call);
        return result;
    }
    void forgetCalls()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.clear();
    }

    bool isWorkingCopy(const char *directory, SourceControlConnectionInfo &info) override
    {
        if (!QByteArray(directory).startsWith(root))
            return false;
        info.workingCopyRoot = root.constData();
        info.repositoryRoot = "svn://host/repo";
        info.repositoryPath = "trunk";
        return true;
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
    void record(const QString &text)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.append(text);
    }

    mutable std::mutex m_mutex;
    QStringList m_calls;
    QByteArray m_local;
    QByteArray m_remote;
};

// Every library of the provider list is the one provider.
class OperationOpener : public ProviderLibraryOpener
{
public:
    static inline OperationProvider *provider = nullptr;

    LibraryHandle open(const QString &) override { return this; }
    void *symbol(LibraryHandle, const char *name) override
    {
        if (qstrcmp(name, SOURCE_CONTROL_ALLOCATE_FUNCTION) == 0)
            return reinterpret_cast<void *>(&allocate);
        if (qstrcmp(name, SOURCE_CONTROL_RELEASE_FUNCTION) == 0)
            return reinterpret_cast<void *>(&release);
        return nullptr;
    }
    void close(LibraryHandle) override {}

private:
    static SourceCodeControlSystemInterface *allocate() { return provider; }
    static void release(SourceCodeControlSystemInterface *) {}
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

// The Project window over a solution in /w, connected to the provider.
struct OperationsFixture
{
    projectwindowtest::WindowFixture window;
    OperationProvider provider;
    QTemporaryDir installation;
    std::unique_ptr<SourceCodeControlSystem> system;
    AnsweringUi ui;

    explicit OperationsFixture(projecttreetest::EnvironmentFixture *environment, const QString &root = QStringLiteral("/w"))
        : window(environment)
    {
        provider.root = root.toLatin1();
        QDir(installation.path()).mkpath(QStringLiteral("bin"));
        QFile list(installation.path() + QLatin1String("/bin/scproviders.xml"));
        if (list.open(QIODevice::WriteOnly))
            list.write("<list><p name='Operations' dll='operations.so'/></list>");
        list.close();
        OperationOpener::provider = &provider;
        system = std::make_unique<SourceCodeControlSystem>(installation.path(), nullptr);
        system->setLibraryOpener(std::make_unique<OperationOpener>());
        sourceCodeControlSystem = system.get();
        system->readProviders();
        system->loadProviders();
        SourceControl::instance().setUi(&ui);
        window.tree.set(window.tree.solution, QStringLiteral("Common"), QStringLiteral("source_code_control_directory"),
                        root);
        addOperationCommands(window.host);
    }
    ~OperationsFixture()
    {
        if (window.window && window.window->statusThread())
            window.window->statusThread()->wait();
        window.window.reset();
        SourceControl::instance().setUi(nullptr);
        system->setCurrentProvider(nullptr);
        sourceCodeControlSystem = nullptr;
        system.reset();
        OperationOpener::provider = nullptr;
    }

    ProjectWindow *w() const { return window.window.get(); }
    ProjectElement *addFile(ProjectElement *parent, const QString &path)
    {
        ProjectElement *file = window.tree.add(parent, QStringLiteral("file"));
        file->setFileName(path);
        return file;
    }
    ProjectItem *row(ProjectElement *element) const { return w()->itemOf(element); }
    // Makes the window and its rows, connects it and lets every status arrive.
    bool connect()
    {
        window.make();
        window.build();
        w()->connectSourceControl();
        return settle() && w()->sourceControlConnected;
    }
    bool settle(int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            w()->refreshNext();
            QCoreApplication::processEvents();
            if (w()->refreshQueues().isEmpty() && !w()->statusQueryBusy && !w()->statusThread()->isRunning()
                && !w()->statusRefreshPending)
                return true;
        }
        return false;
    }
    QAction *command(int code) const { return window.host.commands.value(sourceControlActionName(code)); }
    QString argument(int code) const
    {
        auto *action = qobject_cast<CommandAction *>(command(code));
        return action ? action->menuTextArgument() : QStringLiteral("(none)");
    }
};

} // namespace scoperationstest
