// Run control: running, stopping and stepping the program, and the poll
// that reads what gdb and the program wrote and lists the threads and
// frames again after a stop.

#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdbmirecord.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbregister.h"
#include "debugger/host/gdbthread.h"
#include "debugger/host/hostdebuggerhost.h"
#include "debugger/host/hostdebuggerprompts.h"
#include "debugger/host/tools/hostprocesschooser.h"
#include "support/hexception.h"
#include "target/studiocancelexception.h"
#include "support/oshelpers.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <utility>

namespace {

// How long one poll reads gdb's records at most.
constexpr int pollSlice = 10;

// How long Break waits for the stop before it interrupts again.
constexpr int interruptRepeat = 50;

} // namespace

// A board that went away fails the command: the user hears once of the
// lost connection (not of a failed step), and the session ends from the
// window's event loop as after the program's end. A command not sent (gdb
// not answering, or busy) is named in the failure. A run command (`mayDefer`)
// that gdb has not acknowledged within the shown-wait threshold is left to
// the window's polls (settleWait): the window runs on meanwhile.
// Refused later, it leaves the program as it was before the command.
void GDBHostDebugger::runCommand(const QString &command, const char *expected, const char *failure, bool mayDefer)
{
    GDBMIResult results;
    m_wait.lastRefusal.clear();
    const bool wasStopped = m_stopped;
    QString answer;
    {
        // A run command not left to the polls is waited for in full.
        const QScopedValueRollback waited(m_wait.waited, m_wait.waited + (mayDefer ? 0 : 1));
        // Only a window polls for the answer.
        const QScopedValueRollback defer(m_wait.deferInto,
                                         mayDefer && callbackObject() ? &m_wait.run.answer : m_wait.deferInto);
        answer = executeCommand(command, &results);
    }
    // The program's end (the session ends from the window's event loop) is
    // all there is to say.
    if (answer == QLatin1String(expected) || m_wait.programEnded)
        return;
    if (mayDefer && answer == QLatin1String("deferred")) {
        // The program counts as running while gdb has not said otherwise.
        m_stopped = false;
        m_wait.run.begin(m_host ? m_host->prompts() : nullptr, QLatin1String(expected), QLatin1String(failure),
                         wasStopped);
        return;
    }
    if (boardLost(results.stringValue(u"msg")))
        return;
    // gdb's end (told once, or the session's end) is all there is to say.
    if (m_gdbExitNoticed && !m_wait.starting && !m_wait.startGoesOn
        && (!m_process || m_process->state() != QProcess::Running))
        return;
    if (!m_wait.lastRefusal.isEmpty())
        throw HException(QStringLiteral("%1 (%2)").arg(QLatin1String(failure), m_wait.lastRefusal));
    throw HException(failure);
}

// A remote command failed: true when the board went away (told once, and
// the session ends from the window's event loop).
bool GDBHostDebugger::boardLost(const QString &message)
{
    if (m_remote && !m_remoteLossTold) {
        noticeRemoteLoss(message);
        if (m_remoteLossTold)
            notifyProgramExited();
    }
    return m_remoteLossTold;
}

void GDBHostDebugger::start(const QString &location, bool stepInto)
{
    // What the window asks from now on is its own, not the start's.
    const auto started = qScopeGuard([this] { m_wait.beforeFirstRun = false; });
    if (m_remote && m_attach)
        return;
    if (!location.isEmpty()) {
        const std::optional<QString> quoted = gdbcommandtext::miQuoted(location);
        if (!quoted || executeWaited(QStringLiteral("-break-insert -t ") + *quoted) != QLatin1String("done"))
            throw HException(QStringLiteral("cannot set a breakpoint at ") + location);
    }
    if (m_remote) {
        // gdbserver has made the process already.
        runCommand(QStringLiteral("-exec-continue"), "running", "-exec-continue failed");
        return;
    }
    runCommand(stepInto ? QStringLiteral("-exec-run --start") : QStringLiteral("-exec-run"), "running",
               "-exec-run failed");
}

void GDBHostDebugger::attach()
{
    const auto started = qScopeGuard([this] { m_wait.beforeFirstRun = false; });
    if (m_remote)
        return;
    HostProcessChooser *chooser = m_host ? m_host->processChooser() : nullptr;
    const std::optional<qint64> id = chooser ? chooser->choose(m_programName) : std::nullopt;
    if (!id)
        throw StudioCancelException(QStringLiteral("attach cancelled"));
    if (*id <= 0)
        throw HException("invalid process id");
    const QString text = QString::number(*id);
    if (executeWaited(QStringLiteral("-target-attach ") + text) != QLatin1String("done"))
        throw HException(QStringLiteral("cannot attach to process ") + text);
    go(0);
}

void GDBHostDebugger::go(int)
{
    runCommand(QStringLiteral("-exec-continue"), "running", "cannot continue", true);
}

void GDBHostDebugger::resume()
{
    go(0);
}

// A local program whose process gdb named is interrupted directly; else
// gdb is asked to. Break from the window does not wait for gdb's
// acknowledgement longer than the shown-wait threshold: the later polls
// look for it, as for a step's, and for the stop. An access waits for the
// stop itself, right after. gdb may drop an interrupt it acknowledged
// (one that comes between the single steps of a step on an emulated
// board): while the program has not stopped, the polls break again, and
// the interrupt goes again every interruptRepeat ms (its answer not
// waited for: it comes as a late one), at most for the command's time-out
// (then the user hears that the program did not stop).
void GDBHostDebugger::stop()
{
    if (m_wait.programEnded)
        return;
    // Break while gdb has not acknowledged a run command: the program is
    // interrupted once gdb has (settleWait); a gdb that does not answer
    // within the shown-wait threshold counts as cancelled.
    if (m_wait.run.pending()) {
        if (!m_wait.run.breakAsked.isValid())
            m_wait.run.breakAsked.start();
        return;
    }
    if (!m_remote && m_pid != 0) {
        interruptProcess(pid_t(m_pid));
        return;
    }
    if (QElapsedTimer &breaking = m_wait.breaking; breaking.isValid() && !m_stopped) {
        if (breaking.elapsed() >= m_commandTimeout) {
            breaking.invalidate();
            // A wait for the stop tells its own failure.
            if (m_waits.isWaiting())
                return;
            const QString text = QStringLiteral("cannot break: the program did not stop within %1 s")
                                     .arg(GDBWaitDisplay::secondsText(m_commandTimeout));
            reportLater(text);
        } else if (m_wait.lastInterrupt.elapsed() >= interruptRepeat) {
            m_wait.lastInterrupt.start();
            sendCommand(QStringLiteral("-exec-interrupt --all"));
        }
        return;
    }
    runCommand(QStringLiteral("-exec-interrupt --all"), "done", "cannot break", m_accessDepth == 0);
    if (!m_stopped) {
        m_wait.breaking.start();
        m_wait.lastInterrupt.start();
    }
}

void GDBHostDebugger::stepInto(bool byInstruction)
{
    runCommand(byInstruction ? QStringLiteral("-exec-step-instruction") : QStringLiteral("-exec-step"), "running",
               "cannot step into", true);
}

void GDBHostDebugger::stepOver(bool byInstruction)
{
    runCommand(byInstruction ? QStringLiteral("-exec-next-instruction") : QStringLiteral("-exec-next"), "running",
               "cannot step over", true);
}

// gdb finishes its selected frame, which must be the innermost: an outer
// frame selected (the Call Stack's) is left in the finish itself, so that
// one answer is awaited (in the later polls when it is slow), never a
// select first. gdb selects the innermost frame at every stop.
void GDBHostDebugger::stepOut()
{
    QString finish = QStringLiteral("-exec-finish");
    if (m_currentFrame && !m_frames.empty() && m_currentFrame != m_frames.front().get()) {
        if (m_currentThread)
            finish += QStringLiteral(" --thread %1 --frame 0").arg(m_currentThread->id());
        else
            runCommand(QStringLiteral("-stack-select-frame 0"), "done", "cannot select frame");
    }
    runCommand(finish, "running", "cannot step out", true);
}

// One poll reads for at most one wait slice, however much gdb writes: the
// window's timer gets its turn again. gdb's end is noticed once its last
// complete line is read. Polls that stay behind gdb without a break add up
// what they took for the flood rule of the backlog.
void GDBHostDebugger::poll()
{
    // A wait reads the records itself.
    if (!m_process || m_wait.commandWaiting || m_waits.inEvents())
        return;
    QElapsedTimer timer;
    timer.start();
    const qint64 takenBefore = m_output.bytesAppended();
    GDBMIRecord record;
    bool drained = true;
    while (readRecord(record)) {
        // A result record here answers a command that timed out.
        if (record.kind() == u'^')
            noteStaleAnswer(record);
        if (timer.elapsed() >= pollSlice) {
            drained = false;
            break;
        }
    }
    if (drained) {
        m_flood.caughtUp();
    } else if (m_process) {
        m_flood.fellBehind(m_output.bytesAppended() - takenBefore);
        if (m_flood.exceeded()) {
            endSessionForOutput(GDBOutputFlood::exceededText(maximumHeldOutput));
            return;
        }
    }
    carryTerminal();
    if (drained && m_process && m_process->state() != QProcess::Running)
        noticeGdbExit();
}

// The refresh after a stop runs while gdb answers at once; with a window, a
// command that gdb does not answer within the shown-wait threshold is left
// to the later polls (the window runs meanwhile, the program counts as not
// yet stopped) and the refresh is made again once its answer has come.
// Without one in the command's time-out, gdb is not answering: the stop is
// told with what is known. A run command gdb has not acknowledged is
// looked for first.
bool GDBHostDebugger::isStopped()
{
    // Asked from the window's events inside a wait: not known until that
    // wait has returned.
    if (m_waits.inEvents())
        return false;
    if (!m_process)
        return m_stopped;
    poll();
    if (!settleWait(m_wait.run) || !settleWait(m_wait.read))
        return false;
    // An interrupt gdb dropped: Break again (not while gdb has not
    // acknowledged the interrupt, which is no Break of the user's).
    if (m_wait.breaking.isValid() && !m_stopped && !m_unresponsive && !m_wait.run.pending())
        stop();
    if (!m_stopped || m_gdbExitNoticed || !m_process) {
        m_wait.awaited.clear();
        return m_stopped;
    }
    // An ended program has no frames to list, and gdb is asked nothing more.
    if (m_wait.programEnded) {
        clearFrames();
        return true;
    }
    if (m_wait.awaited.pending()) {
        if (!m_wait.awaited.answered() && m_wait.awaited.since.elapsed() < m_commandTimeout)
            return false;
        const GDBAwaitedAnswer awaited = std::exchange(m_wait.awaited, GDBAwaitedAnswer());
        if (awaited.answered()) {
            // Made again in full, with waits shown as any other (a gdb
            // slow each time would otherwise never show this stop).
            const QScopedValueRollback waited(m_wait.waited, m_wait.waited + 1);
            refreshAfterStop();
            return m_stopped;
        }
        noticeUnanswered(awaited.command);
    }
    // gdb tells nothing of this stop: nothing of the last one stays shown
    // (no frames, so framesKnown is false; the registers are read again
    // when asked, which they cannot be now).
    if (m_unresponsive) {
        clearFrames();
        forgetRegisterValues();
        return true;
    }
    // Only a window has events to run meanwhile.
    const QScopedValueRollback mayDefer(m_wait.deferInto, callbackObject() ? &m_wait.awaited : nullptr);
    return refreshAfterStop() ? m_stopped : false;
}

void GDBHostDebugger::carryTerminal()
{
    if (!m_inferiorPty.isOpen())
        return;
    if (m_terminalPty.isOpen()) {
        PseudoTerminal::relayTerminal(m_inferiorPty.fd(), m_terminalPty.fd());
        PseudoTerminal::relayTerminal(m_terminalPty.fd(), m_inferiorPty.fd());
        return;
    }
    QByteArray bytes = PseudoTerminal::readWaiting(m_inferiorPty.fd());
    bytes.removeIf([](char c) { return c == '\0'; });
    if (!bytes.isEmpty())
        targetOutput(m_terminalDecoder.decode(bytes));
}

bool GDBHostDebugger::refreshAfterStop()
{
    if (!m_registers.empty())
        markChangedRegisters();
    if (!m_currentThread && !m_threads.empty())
        m_currentThread = m_threads.front().get();
    selectThread(m_currentThread, true);
    refreshThreads();
    return !m_wait.awaited.pending();
}

// A changed register is read from gdb again the next time it is asked for.
void GDBHostDebugger::markChangedRegisters()
{
    // gdb names what changed since its own last answer to this command, not
    // since the values cached here were read. After a reset, a write or an
    // answer that did not come, the two differ: every register is read
    // again, and the command is still sent, so that gdb compares the next
    // stop with this one.
    GDBMIResult results;
    const bool answered =
        executeCommand(QStringLiteral("-data-list-changed-registers"), &results) == QLatin1String("done");
    if (!answered || m_registersForgotten) {
        forgetRegisterValues();
        m_registersForgotten = !answered;
        return;
    }
    for (const QString &text : results.stringValues(u"changed-registers.*")) {
        bool number = false;
        const unsigned index = text.toUInt(&number, 10);
        if (!number)
            continue;
        for (const auto &reg : m_registers) {
            if (reg->value == index)
                reg->valueCached = false;
        }
    }
}

void GDBHostDebugger::refreshThreads()
{
    GDBMIResult results;
    if (executeCommand(QStringLiteral("-thread-info"), &results) != QLatin1String("done"))
        return;
    for (const GDBMIResult *tuple : results.findAll(u"threads.*")) {
        GDBThread *thread = findThread(tuple->stringValue(u"id"));
        if (!thread)
            continue;
        thread->setTargetId(tuple->stringValue(u"target-id"));
        thread->setFunction(tuple->stringValue(u"frame.func"));
        thread->setAddress(tuple->stringValue(u"frame.addr"));
        thread->setState(tuple->stringValue(u"state"));
    }
}
