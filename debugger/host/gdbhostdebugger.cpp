#include "debugger/host/gdbhostdebugger.h"

#include "debugger/host/gdbbreakpoint.h"
#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbframe.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbnumber.h"
#include "debugger/host/gdbregister.h"
#include "debugger/host/gdbthread.h"
#include "support/path.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

GDBHostDebugger::GDBHostDebugger() = default;

// The process goes first (it is killed, never waited for), then the
// records.
GDBHostDebugger::~GDBHostDebugger()
{
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
    m_process.reset();
    if (m_terminalProcess) {
        m_terminalProcess->kill();
        m_terminalProcess->waitForFinished(1000);
    }
    m_terminalProcess.reset();
    clearFrames();
    clearThreads();
}

int GDBHostDebugger::frameCount()
{
    return int(m_frames.size());
}

Frame *GDBHostDebugger::frame(int index)
{
    if (index < 0 || index >= frameCount())
        return nullptr;
    return m_frames[std::size_t(index)].get();
}

QStringList GDBHostDebugger::breakpointColumns()
{
    return {QStringLiteral("ID"), QStringLiteral("Location"), QStringLiteral("Address"), QStringLiteral("State")};
}

// The texts of GDBThread's columns.
QStringList GDBHostDebugger::threadColumns()
{
    return breakpointColumns();
}

int GDBHostDebugger::threadCount()
{
    return int(m_threads.size());
}

DebuggerThread *GDBHostDebugger::thread(int index)
{
    if (index < 0 || index >= threadCount())
        return nullptr;
    return m_threads[std::size_t(index)].get();
}

void GDBHostDebugger::selectThread(DebuggerThread *thread)
{
    // Only threads of this debugger are offered by the Threads window.
    selectThread(dynamic_cast<GDBThread *>(thread), false);
}

bool GDBHostDebugger::holdsDisplayDuringStartup()
{
    return false;
}

bool GDBHostDebugger::frameLocation(Frame *frame, QString &, Path &file, QString &function, int &line,
                                    quint64 &programCounter, quint64 &secondAddress)
{
    const auto *gdbFrame = dynamic_cast<const GDBFrame *>(frame);
    if (!gdbFrame)
        return false;
    file = Path(gdbFrame->file());
    function = gdbFrame->function();
    line = gdbFrame->line();
    programCounter = gdbFrame->address();
    secondAddress = gdbFrame->stackPointer();
    return true;
}

// A temporary breakpoint at the line tells where its code is; the jump
// goes to that address, so the file name is never parsed as a location.
// Where gdb found several places, the location is passed as file:line.
bool GDBHostDebugger::setNextStatement(const QString &, const Path &file, int line)
{
    const std::optional<QString> quotedFile = gdbcommandtext::miQuoted(file.toString());
    if (!quotedFile)
        return false;
    // A jump and its stop, waited for in full: gdb's late answer to either
    // would move the program after the window gave up on it.
    GDBMIResult results;
    if (executeWaited(QStringLiteral("-break-insert -t --source %1 --line %2").arg(*quotedFile).arg(line),
                      &results)
        != QLatin1String("done"))
        return false;
    QString location;
    if (const std::optional<quint64> address = gdbUnsignedNumber(results.stringValue(u"bkpt.addr")))
        location = QStringLiteral("*0x") + QString::number(*address, 16);
    else
        location = *gdbcommandtext::miQuoted(file.toString() + QLatin1Char(':') + QString::number(line));
    if (executeWaited(QStringLiteral("-exec-jump ") + location, &results) != QLatin1String("running"))
        return false;
    return waitForStop(10000);
}

std::set<DebuggerBreakpoint *> GDBHostDebugger::hitBreakpoints()
{
    return m_hitBreakpoints;
}

void GDBHostDebugger::selectThread(GDBThread *thread, bool force)
{
    if (thread == m_currentThread && !force)
        return;
    m_currentThread = thread;
    if (thread)
        executeCommand(QStringLiteral("-thread-select ") + thread->id());
    refreshFrames();
}

GDBBreakpoint *GDBHostDebugger::findBreakpoint(const QString &number) const
{
    for (const auto &breakpoint : m_breakpoints) {
        if (breakpoint->number() == number)
            return breakpoint.get();
    }
    return nullptr;
}

GDBThread *GDBHostDebugger::findThread(const QString &id) const
{
    for (const auto &thread : m_threads) {
        if (thread->id() == id)
            return thread.get();
    }
    return nullptr;
}

void GDBHostDebugger::removeThread(GDBThread *thread)
{
    const auto found = std::find_if(m_threads.begin(), m_threads.end(),
                                    [thread](const std::unique_ptr<GDBThread> &entry) { return entry.get() == thread; });
    if (found == m_threads.end())
        return;
    if (m_currentThread == thread)
        m_currentThread = nullptr;
    m_threads.erase(found);
}

void GDBHostDebugger::clearFrames()
{
    m_currentFrame = nullptr;
    m_frames.clear();
}

void GDBHostDebugger::clearThreads()
{
    m_currentThread = nullptr;
    m_threads.clear();
}

// Frames and their arguments come in two ranged commands, at most the
// backtrace limit deep (its largest setting, 1024, without a setting): a
// deep recursion costs no command per frame.
void GDBHostDebugger::refreshFrames()
{
    clearFrames();
    const int setting = maximumBacktraceCalls();
    const int limit = setting > 0 ? setting : 1024;
    const QString range = QStringLiteral("0 %1").arg(limit - 1);
    GDBMIResult results;
    if (executeCommand(QStringLiteral("-stack-list-frames ") + range, &results) != QLatin1String("done"))
        return;
    for (const GDBMIResult *tuple : results.findAll(u"stack.frame"))
        m_frames.push_back(GDBFrame::fromTuple(*tuple));
    if (m_frames.empty())
        return;
    if (executeCommand(QStringLiteral("-stack-list-arguments --all-values ") + range, &results)
        != QLatin1String("done"))
        return;
    for (const GDBMIResult *entry : results.findAll(u"stack-args.frame")) {
        const QString level = entry->stringValue(u"level");
        for (const auto &frame : m_frames) {
            if (frame->level() != level)
                continue;
            for (const GDBMIResult *argument : entry->findAll(u"args.*"))
                frame->addArgument(argument->stringValue(u"name"), argument->stringValue(u"value"));
            break;
        }
    }
    readStackPointers();
}

// gdb's frame tuples carry no stack pointer: each frame is selected and its
// $sp asked for, and the innermost frame is selected again, as gdb had it.
// The Call Stack's frame sizes are the differences of these.
void GDBHostDebugger::readStackPointers()
{
    const QString stackPointer = QStringLiteral("-data-evaluate-expression \"(unsigned long long)$sp\"");
    GDBMIResult results;
    for (const auto &frame : m_frames) {
        if (executeCommand(QStringLiteral("-stack-select-frame ") + frame->level()) != QLatin1String("done"))
            break;
        if (executeCommand(stackPointer, &results) != QLatin1String("done"))
            continue;
        frame->setStackPointer(gdbUnsignedNumber(results.stringValue(u"value")).value_or(0));
    }
    if (m_frames.size() > 1)
        executeCommand(QStringLiteral("-stack-select-frame ") + m_frames.front()->level());
}

GDBBreakpoint *GDBHostDebugger::addBreakpoint(std::unique_ptr<GDBBreakpoint> breakpoint)
{
    m_breakpoints.push_back(std::move(breakpoint));
    return m_breakpoints.back().get();
}
