#pragma once

// A Project window connected to a source-control provider that lives in
// the test process. The real SourceCodeControlSystem loads the provider
// through a library opener that answers the provider's allocation function
// instead of opening a file; the boxes go to the fixture's ui.

#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolbackgroundupdatethread.h"
#include "projectexplorer/core/sourcecontrolnullprovider.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/window/projectwindow.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace connectedwindowtest {

// The provider side both scripted providers share: the working copy below
// root and the record of the calls, kept under a lock because the status
// thread calls too.
class RecordingProvider : public NullSourceControlProvider
{
public:
    QByteArray root = "/w";

    QStringList calls() const
    {
        std::lock_guard<std::mutex> guard(m_callsMutex);
        return m_calls;
    }
    void forgetCalls()
    {
        std::lock_guard<std::mutex> guard(m_callsMutex);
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

protected:
    void record(const QString &call)
    {
        std::lock_guard<std::mutex> guard(m_callsMutex);
        m_calls.append(call);
    }

private:
    mutable std::mutex m_callsMutex;
    QStringList m_calls;
};

// Every library of the provider list is the one provider.
class InProcessOpener : public ProviderLibraryOpener
{
public:
    static inline SourceCodeControlSystemInterface *provider = nullptr;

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

// The Project window over a solution whose source-control directory is
// root, with a source-control system holding the one provider under the
// given name.
template <class Provider, class Ui = RecordingSourceControlUi>
struct ConnectedWindowFixture
{
    projectwindowtest::WindowFixture window;
    Provider provider;
    QTemporaryDir installation;
    std::unique_ptr<SourceCodeControlSystem> system;
    Ui ui;

    ConnectedWindowFixture(projecttreetest::EnvironmentFixture *environment, const QString &providerName,
                           const QString &root)
        : window(environment)
    {
        provider.root = root.toLatin1();
        writeProviderList(providerName);
        InProcessOpener::provider = &provider;
        system = std::make_unique<SourceCodeControlSystem>(installation.path(), nullptr);
        system->setLibraryOpener(std::make_unique<InProcessOpener>());
        sourceCodeControlSystem = system.get();
        system->readProviders();
        system->loadProviders();
        SourceControl::instance().setUi(&ui);
        window.tree.set(window.tree.solution, QStringLiteral("Common"), QStringLiteral("source_code_control_directory"),
                        root);
    }
    ~ConnectedWindowFixture()
    {
        if (window.window && window.window->sourceControl().statusThread())
            window.window->sourceControl().statusThread()->wait();
        window.window.reset();
        SourceControl::instance().setUi(nullptr);
        system->setCurrentProvider(nullptr);
        sourceCodeControlSystem = nullptr;
        system.reset();
        InProcessOpener::provider = nullptr;
    }
    ConnectedWindowFixture(const ConnectedWindowFixture &) = delete;
    ConnectedWindowFixture &operator=(const ConnectedWindowFixture &) = delete;

    ProjectWindow *w() const { return window.window.get(); }
    ProjectElement *addProject(const QString &name)
    {
        return window.tree.add(window.tree.solution, QStringLiteral("project"), name);
    }
    ProjectElement *addFile(ProjectElement *parent, const QString &path)
    {
        ProjectElement *file = window.tree.add(parent, QStringLiteral("file"));
        file->setFileName(path);
        return file;
    }
    ProjectItem *row(ProjectElement *element) const { return w()->itemOf(element); }
    // Makes the window and its rows and connects it.
    void connect()
    {
        window.make();
        window.build();
        w()->connectSourceControl();
    }
    // Works the refresh queues until they are empty and no query runs.
    bool settle(int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            w()->refreshNext();
            QCoreApplication::processEvents();
            if (w()->refreshQueues().isEmpty() && !w()->sourceControl().statusQueryBusy && !w()->sourceControl().statusThread()->isRunning()
                && !w()->sourceControl().statusRefreshPending)
                return true;
        }
        return false;
    }

private:
    void writeProviderList(const QString &name)
    {
        QDir(installation.path()).mkpath(QStringLiteral("bin"));
        QFile list(installation.path() + QLatin1String("/bin/scproviders.xml"));
        if (list.open(QIODevice::WriteOnly))
            list.write(QStringLiteral("<list><p name='%1' dll='%2.so'/></list>").arg(name, name.toLower()).toUtf8());
    }
};

} // namespace connectedwindowtest
