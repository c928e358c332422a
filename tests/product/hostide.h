#pragma once

// The host IDE as the hoststudio program starts it (ProductStartup with the
// host variant), on a GCC host solution made in a temporary directory: one
// executable project "hello" of the C sources given, built by the host's
// gcc through the window's own GCC host project system.

#include "framework/guibuilder/actions.h"
#include "mainwindow/product/gcchoststudiowindow.h"
#include "mainwindow/product/productstartup.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "project/projectelement.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "projectsystems/gcc/gcchostprojectsystem.h"
#include "tests/childprocesses.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

namespace hostide {

inline bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(contents) == contents.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Processes events until the condition holds; false after the time.
inline bool waitFor(const std::function<bool()> &condition, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Fires a command of the window's command table, as a menu entry does;
// false when there is no such command.
inline bool fire(const QString &name)
{
    auto *command = commandTable ? qobject_cast<CommandAction *>(commandTable->findCommand(name)) : nullptr;
    if (!command)
        return false;
    command->activate();
    return true;
}

// Whether the command's menu entry is enabled (false without the command).
inline bool isEnabled(const QString &name)
{
    auto *command = commandTable ? qobject_cast<CommandAction *>(commandTable->findCommand(name)) : nullptr;
    return command && command->isEnabled();
}

// The ids of the running children of this process named `name`.
inline QList<qint64> childrenNamed(const QString &name)
{
    return testprocess::childrenNamed(QCoreApplication::applicationPid(), name);
}

// Closes every modal box that shows while it lives (but the wait for a
// connection to gdbserver, noted apart), keeping the texts of its labels: a box nobody expected then fails the test with its text
// instead of holding it until the time-out.
class BoxWatcher
{
public:
    BoxWatcher()
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *box = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<QDialog *>(box);
            // The processes dialog is answered by its tests.
            if (!dialog || dialog->objectName() == QLatin1String("HostProcessesDialog"))
                return;
            QStringList texts;
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts << label->text();
            // The wait for gdb's connection is no question: it is kept
            // (or cancelled when asked) and noted once.
            if (dialog->objectName() == QLatin1String("GDBWaitDialog")) {
                if (!m_waits.contains(texts.join(u' ')))
                    m_waits << texts.join(u' ');
                if (m_cancelWaits)
                    dialog->reject();
                return;
            }
            // A box is kept open as long as asked (the user reads it).
            if (m_held != dialog) {
                m_held = dialog;
                m_shown.start();
            }
            if (m_shown.elapsed() < m_holdFor)
                return;
            m_texts << texts.join(u' ');
            dialog->reject();
        });
        m_timer.start();
    }
    QStringList texts() const { return m_texts; }
    QStringList waits() const { return m_waits; }
    // Waits shown from now on are cancelled as they show.
    void cancelWaits() { m_cancelWaits = true; }
    // Boxes shown from now on stay open that long before they are closed.
    void holdBoxes(int milliseconds) { m_holdFor = milliseconds; }

private:
    QTimer m_timer;
    QStringList m_texts;
    QStringList m_waits;
    bool m_cancelWaits = false;
    int m_holdFor = 0;
    QPointer<QDialog> m_held;
    QElapsedTimer m_shown;
};

// What the tests' IDEs share: the boxes closed as they show, the work
// directory, the start as the program makes it on a solution, the active
// project, its build through the window's command.
class IdeStart
{
public:
    // Starts the variant's window on the solution `makeSolution` writes
    // (it sets solutionPath); false with `error` set when a step fails.
    bool open(ProductVariant variant, const std::function<bool()> &makeSolution)
    {
        if (!work.isValid())
            return fail(QStringLiteral("no temporary directory"));
        // gdb must not ask a symbol server (it would ask, or fetch).
        qunsetenv("DEBUGINFOD_URLS");
        startup = std::make_unique<ProductStartup>(variant);
        if (!makeSolution())
            return false;
        startup->createWindow();
        if (startup->openSolution(solutionPath, error) != SolutionOpening::Loaded)
            return false;
        startup->finishStartup();
        studio = startup->studioWindow();
        QApplication::processEvents();
        ProjectWindowInterface *projects = studio->projectWindow();
        project = projects ? projects->activeProject() : nullptr;
        return project || fail(QStringLiteral("no active project"));
    }

    // The program the window's project system names for the active project.
    QString programPath() const
    {
        return studio->projectSystem()->outputFilePath(project, studio->buildConfiguration(), 1);
    }

    // Builds the active project with the window's build command and waits
    // for its end and a new program.
    bool build()
    {
        const QDateTime before = QFileInfo(programPath()).lastModified();
        if (!fire(QStringLiteral("BuildBuildProject")))
            return fail(QStringLiteral("no build command"));
        return waitFor([&] {
                   return studio->state() == StudioWindow::Idle && QFileInfo::exists(programPath())
                          && QFileInfo(programPath()).lastModified() != before;
               }, 120000)
               || fail(QStringLiteral("the build did not make ") + programPath());
    }

    bool fail(const QString &text)
    {
        error = text;
        return false;
    }

    // A file element of the name in the project.
    static void addFile(ProjectSystem &system, ProjectElement *project, const QString &name)
    {
        auto file = system.createElement(QStringLiteral("file"));
        file->setFileName(name);
        project->appendChild(std::move(file));
    }
    // Saves the solution for the start to open, and closes it.
    bool saveSolution(ProjectSystem &system, ProjectElement *solution)
    {
        if (!system.saveSolution(solution, false))
            return fail(QStringLiteral("the solution was not saved"));
        solutionPath = system.solutionFileName();
        system.closeSolution();
        return true;
    }

    BoxWatcher boxes;
    QTemporaryDir work;
    QString solutionPath;
    QString error;
    std::unique_ptr<ProductStartup> startup;
    StudioWindow *studio = nullptr;
    ProjectElement *project = nullptr;
};

// The line of the innermost frame of the window's debugger (its function
// in `function`); -1 when there is none.
inline int stoppedLine(StudioWindow *window, QString *function = nullptr)
{
    SymbolicDebuggerInterface *debugger = window->debugger();
    QString loadFile, name;
    Path file;
    int line = 0;
    quint64 pc = 0, extra = 0;
    if (!debugger || !debugger->frameLocation(debugger->frame(0), loadFile, file, name, line, pc, extra))
        return -1;
    if (function)
        *function = name;
    return line;
}

class HostIde : public IdeStart
{
public:
    // The solution's project properties (key, value in "Common") and the
    // sources (name, text) of the project "hello".
    bool start(const QMap<QString, QString> &properties, const QList<std::pair<QString, QByteArray>> &sources)
    {
        if (!open(ProductVariant::Host, [&] { return makeSolution(properties, sources); }))
            return false;
        window = startup->hostWindow();
        return true;
    }

    QString projectDirectory() const { return work.filePath(QStringLiteral("hello")); }

    GCCHostStudioWindow *window = nullptr;

private:
    bool makeSolution(const QMap<QString, QString> &properties, const QList<std::pair<QString, QByteArray>> &sources)
    {
        GCCHostProjectSystem system(startup->macroTable(), QString(), QString(), QStringList(),
                                    QStringLiteral("$(GCCDIR)"), false, false, true, false, false, true);
        ProjectElement *solution = system.newSolution(QStringLiteral("host"), work.path(), 0);
        if (!solution)
            return fail(QStringLiteral("no solution"));
        ProjectElement *made =
            system.newProject(solution, QStringLiteral("hello"), projectDirectory(), QStringLiteral("Executable"));
        if (!made)
            return fail(QStringLiteral("no project"));
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            PropertyClass *definition = system.findPropertyClass(it.key());
            if (!definition)
                return fail(QStringLiteral("no property ") + it.key());
            system.setPropertyValue(made, definition, QStringLiteral("Common"), it.value());
        }
        for (const auto &[name, text] : sources) {
            if (!writeFile(projectDirectory() + QLatin1Char('/') + name, text))
                return fail(QStringLiteral("cannot write ") + name);
            addFile(system, made, name);
        }
        return saveSolution(system, solution);
    }
};

} // namespace hostide
