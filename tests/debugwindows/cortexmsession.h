#pragma once

// A real Cortex-M debug session for the debug windows: the program of
// data/cortexm built for the mps2-an385 board, an emulated board halted
// at reset with its debugger stub on a free port, and gdb-multiarch started
// over MI by the GDB debugger of a project whose properties name the stub.
// The host plays the main window: state 3, the debugger, the selected
// frame's context. Shared by the session test and the debug windows'
// screenshot program.

#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/freeport.h"
#include "tests/hostdebugger/gdbsessionfixture.h"

#include "debugger/host/gdbframe.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/debuggerbreakpoint.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace cortexm {

// A port nobody listens on now (the system's choice of a free one).
inline int freePort()
{
    return testports::freeLoopbackPort();
}

// The board, halted at reset; killed with the object.
class Board
{
public:
    ~Board() { stop(); }
    bool start(const QString &image, int port)
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("qemu-system-arm"),
                      {QStringLiteral("-M"), QStringLiteral("mps2-an385"), QStringLiteral("-kernel"), image,
                       QStringLiteral("-S"), QStringLiteral("-gdb"), QStringLiteral("tcp:127.0.0.1:%1").arg(port),
                       QStringLiteral("-nographic"), QStringLiteral("-monitor"), QStringLiteral("none"),
                       QStringLiteral("-serial"), QStringLiteral("none")});
        return process.waitForStarted(10000);
    }
    bool isRunning() const { return process.state() == QProcess::Running; }
    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
};

// The sources copied into `directory` and built there to prog.elf; the
// error, or an empty text.
inline QString buildProgram(const QString &dataDirectory, const QString &directory)
{
    QStringList arguments{QStringLiteral("-mcpu=cortex-m3"), QStringLiteral("-mthumb"), QStringLiteral("-g"),
                          QStringLiteral("-O0"),           QStringLiteral("-nostdlib"), QStringLiteral("-T"),
                          directory + QStringLiteral("/board.ld"), QStringLiteral("-o"),
                          directory + QStringLiteral("/prog.elf")};
    for (const char *name : {"board.ld", "vectors.c", "main.c", "leaf.c"}) {
        const QString target = directory + QLatin1Char('/') + QLatin1String(name);
        if (!QFile::copy(dataDirectory + QLatin1Char('/') + QLatin1String(name), target))
            return QStringLiteral("cannot copy ") + QLatin1String(name);
        if (QByteArray(name).endsWith(".c"))
            arguments << target;
    }
    QProcess compile;
    compile.setProcessChannelMode(QProcess::MergedChannels);
    compile.start(QStringLiteral("arm-none-eabi-gcc"), arguments);
    if (!compile.waitForFinished(60000))
        return QStringLiteral("arm-none-eabi-gcc did not finish");
    if (compile.exitStatus() != QProcess::NormalExit || compile.exitCode() != 0)
        return QString::fromLocal8Bit(compile.readAll());
    return QString();
}

// The debug windows' host over the session's debugger: stopped (state 3),
// the context of the selected frame.
class SessionHost : public TestDebugWindowHost
{
public:
    QList<SymbolicDebuggerInterface *> debuggers() const override
    {
        return currentDebugger ? QList<SymbolicDebuggerInterface *>{currentDebugger} : QList<SymbolicDebuggerInterface *>{};
    }
    DebugContext *currentDebugContext() const override
    {
        if (!currentDebugger)
            return nullptr;
        m_context.frame = currentDebugger->frame(selectedFrame);
        return m_context.frame ? &m_context : nullptr;
    }
    int currentFrame() const override { return selectedFrame; }
    void setCurrentFrame(int index) override
    {
        TestDebugWindowHost::setCurrentFrame(index);
        selectedFrame = index;
        // As the main window does: the windows show the frame's state anew.
        Q_EMIT invalidateDisplayWindows();
    }
    Path debugSourcePath(const Path &path, QString *scopeText) const override
    {
        if (scopeText)
            scopeText->clear();
        return path;
    }

    int selectedFrame = 0;

private:
    mutable DebugContext m_context;
};

// gdb over the board: the project's properties name gdb-multiarch, the GDB
// Server protocol and the stub's address.
struct Session
{
    gdbsession::TestHost projectHost;
    QObject callbacks;
    std::unique_ptr<gdbsession::TestDebugger> debugger;

    QString start(const QString &image, int port)
    {
        qunsetenv("DEBUGINFOD_URLS");
        projectHost.window = &callbacks;
        projectHost.system.programPath = image;
        projectHost.set("gdb_executable", QStringLiteral("gdb-multiarch"));
        projectHost.set("remote_protocol", QStringLiteral("GDB Server"));
        projectHost.set("remote_target", QStringLiteral("127.0.0.1:%1").arg(port));
        debugger = std::make_unique<gdbsession::TestDebugger>(&projectHost);
        return debugger->startFor(projectHost);
    }
    // Runs until the program stops (at most `ms`); false when it did not.
    bool runToStop(int ms)
    {
        debugger->go(0);
        return gdbsession::pollUntil(*debugger, [this] { return debugger->isStopped(); }, ms);
    }
};

} // namespace cortexm
