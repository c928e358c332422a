// The command channel to gdb: commands out with their tokens, gdb's output
// read into a buffer and cut into lines, and what every record changes.

#include "debugger/host/gdbbreakpoint.h"
#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdbmirecord.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbnumber.h"
#include "debugger/host/gdboutputpanes.h"
#include "debugger/host/gdbthread.h"
#include "debugger/host/hostdebuggerhost.h"
#include "debugger/host/hostdebuggerprompts.h"
#include "support/diagnosticlog.h"
#include "support/hexception.h"
#include "support/oshelpers.h"
#include "support/scopedcount.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The line goes to the "GDB Debug" pane, when there is one.
void appendDebug(GDBOutputPanes *panes, const QString &text)
{
    if (panes)
        panes->appendDebug(text);
}

// What gdb wrote that was not handled yet: read, and still in the pipe.
qsizetype heldOutput(const GDBOutputBuffer &output, const QProcess *gdb)
{
    return output.size() + (gdb ? gdb->bytesAvailable() : 0);
}

// The host's questions to the user (waits, offers); null without a host.
HostDebuggerPrompts *promptsOf(HostDebuggerHost *host)
{
    return host ? host->prompts() : nullptr;
}

void logError(const char *text)
{
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "%s", text);
}

// The clock of the flood rule's window.
const QElapsedTimer floodClock = [] {
    QElapsedTimer clock;
    clock.start();
    return clock;
}();

// How long a wait blocks on gdb's output at a time before it looks at its
// clock and gdb's state again.
constexpr int waitSlice = 10;

// How often the event loop looks for the answer to a window's command
// that gdb did not answer at once.
constexpr int readWatchInterval = 20;

// How often a wait of a remote session looks for what gdb started (a board
// behind a pipe), which must not outlive the session.
constexpr int childNoteInterval = 250;

// The most bytes taken from the process at a time.
constexpr qint64 readChunk = 1024 * 1024;

// The class a refused record answers its command with.
constexpr char refusedRecordClass[] = "record-too-large";

// A change gdb refused, as it is told ("cannot write memory at 0x1000"
// and gdb's message); empty for a change that tells none.
QString refusalText(const QString &failure, const GDBMIResult &results)
{
    if (failure.isEmpty())
        return QString();
    const QString message = results.stringValue(u"msg");
    return message.isEmpty() ? failure : failure + QStringLiteral(": ") + message;
}

// The signal that ended the program, as it is told; empty for another end.
QString signalEndText(const GDBMIResult &stop)
{
    if (stop.stringValue(u"reason") != QLatin1String("exited-signalled"))
        return QString();
    const QString meaning = stop.stringValue(u"signal-meaning");
    const QString text = QStringLiteral("The program was ended by signal ") + stop.stringValue(u"signal-name");
    return meaning.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(meaning);
}

QString commandTimedOut()
{
    logError("GDB command timed out");
    return QStringLiteral("timeout");
}

} // namespace

QObject *GDBHostDebugger::callbackObject()
{
    return m_host ? m_host->callbackObject() : HostDebugger::callbackObject();
}

QString GDBHostDebugger::executeCommand(const QString &command, GDBMIResult *results, GDBLateAnswer late)
{
    if (command.contains(QLatin1Char('\n')) || command.contains(QLatin1Char('\r')) || command.contains(QChar(0))) {
        logError("GDB command refused: it holds a line end or NUL");
        if (m_debugOutput)
            appendDebug(panesOf(m_host), QStringLiteral("refused: a command holding a line end or NUL\n"));
        return QStringLiteral("invalid-command");
    }
    // The program has ended: nothing more goes to gdb (the session ends
    // from the window's event loop).
    if (m_wait.programEnded && !m_wait.ending) {
        if (m_debugOutput)
            appendDebug(panesOf(m_host), QStringLiteral("not sent (the program has ended): %1\n").arg(command));
        return QStringLiteral("program-ended");
    }
    // A command not sent: the debug pane and the window's status line name
    // it (not those of a session being ended). One not sent for an answer
    // gdb owes (`behind`) has the stop shown again once that has come, and
    // the status line taken away then.
    const auto refuseUnsent = [&](const QString &reason, const char *answer, GDBRunWait *behind = nullptr) {
        if (m_debugOutput)
            appendDebug(panesOf(m_host), QStringLiteral("not sent (%1): %2\n").arg(reason, command));
        m_wait.lastRefusal = QStringLiteral("%1: %2 was not sent").arg(reason, command);
        const bool shown = m_host && !m_gdbExitNoticed;
        if (shown)
            m_host->showStatus(m_wait.lastRefusal);
        if (behind) {
            behind->refusedBehind = true;
            if (shown)
                behind->refusalShown = m_wait.lastRefusal;
        }
        return QLatin1String(answer);
    };
    // A change of gdb's state asked while gdb owes another answer (or is
    // not answering) goes to gdb at once, behind what it owes: gdb carries
    // out its commands in order, and the change's answer is applied as it
    // comes.
    const bool owing = m_wait.commandWaiting || m_waits.inEvents() || m_wait.run.pending() || m_wait.read.pending()
                       || (m_wait.deferInto && m_wait.deferInto->pending());
    if (late && (owing || m_unresponsive) && !m_wait.beforeFirstRun && m_process
        && m_process->state() == QProcess::Running) {
        const QString token = sendCommand(command);
        if (token.isEmpty()) {
            noticeGdbExit();
            return QStringLiteral("write-failed");
        }
        m_wait.late.await(token, std::move(late));
        m_wait.watchAnswers();
        return QStringLiteral("deferred");
    }
    // A wait runs the window's events, and with them whatever asks gdb
    // something: it waits for its turn elsewhere.
    if (m_wait.commandWaiting || m_waits.inEvents()) {
        logError("GDB command refused: another command is waiting for its answer");
        return refuseUnsent(QStringLiteral("gdb is busy"), "busy");
    }
    // gdb answers in order: nothing is sent behind a run command it has
    // not acknowledged, nor behind the refresh's slow command.
    if (m_wait.run.pending())
        return refuseUnsent(QStringLiteral("gdb has not answered %1 yet").arg(m_wait.run.answer.command), "busy",
                            &m_wait.run);
    // A run command, or a step of the session's own, goes behind a change
    // of gdb's state at once: gdb carries out the change first.
    const bool waits = m_wait.waited > 0 || m_wait.deferInto == &m_wait.run.answer;
    if (m_wait.read.pending() && !(waits && m_wait.late.awaits(m_wait.read.answer.token))) {
        // Its answer may have come meanwhile. A run command, or a step of
        // the session's own, waits for it in full (shown once it lasts, as
        // the start's steps are; the window repaints, Cancel): the user's
        // F10 or F9 is carried out once gdb has answered. A window's command
        // is refused at once.
        if (waits) {
            awaitOwedRead();
        } else {
            poll();
            settleWait(m_wait.read);
        }
        if (m_wait.read.pending() || !m_process)
            return refuseUnsent(QStringLiteral("gdb has not answered %1 yet").arg(m_wait.read.answer.command), "busy",
                                &m_wait.read);
    }
    if (m_wait.deferInto && m_wait.deferInto->pending())
        return QStringLiteral("deferred");
    if (m_unresponsive) {
        // A late answer may have come meanwhile: what gdb wrote is read
        // without waiting before the command is refused.
        poll();
        if (m_unresponsive) {
            logError("GDB command not sent: gdb is not answering");
            return refuseUnsent(QStringLiteral("gdb is not answering"), "timeout");
        }
    }
    const QString token = sendCommand(command);
    if (token.isEmpty()) {
        logError("GDB command write failed");
        noticeGdbExit();
        return QStringLiteral("write-failed");
    }
    // A command of the window's own holds the window no longer than a
    // moment: its answer is then awaited beside it (settleWait). Not
    // inside an access that stopped the program, which must let it run on.
    // Before the program first ran, the window's commands are the start's
    // own (its breakpoints among them), waited for in full.
    const bool windowCommand = !m_wait.deferInto && callbackObject() && !m_wait.starting && !m_wait.ending
                               && m_wait.waited == 0 && !m_wait.beforeFirstRun && !m_waits.isWaiting()
                               && (m_accessDepth == 0 || m_stoppedBeforeAccess);
    // A change's refusal is told with gdb's message, which needs the results.
    GDBMIResult refusal;
    GDBMIResult *answerResults = results || late.failure().isEmpty() ? results : &refusal;
    QString answer;
    {
        const QScopedValueRollback waiting(m_wait.commandWaiting, true);
        const QScopedValueRollback deferral(m_wait.deferInto, windowCommand ? &m_wait.read.answer : m_wait.deferInto);
        answer = waitForAnswer(token, command, answerResults);
    }
    const bool change = bool(late);
    if (change && answer == QLatin1String("error") && answerResults && !late.failure().isEmpty())
        reportLater(refusalText(late.failure(), *answerResults));
    // gdb may still carry out a change it did not answer in time.
    if (change && (answer == QLatin1String("deferred") || answer == QLatin1String("timeout")
                   || answer == QLatin1String("cancelled")))
        m_wait.late.await(token, late);
    if (windowCommand && answer == QLatin1String("deferred")) {
        m_wait.read.begin(promptsOf(m_host), QString(), QString(), m_stopped);
        m_wait.read.change = change;
        if (late.keeps())
            m_wait.read.keep = late;
        m_wait.watchAnswers();
    }
    // The end of the session asked from the window's events during a wait
    // is made once the last wait has returned.
    if (m_waits.takeEndRequest())
        stopDebugger();
    return answer;
}

// Writes the command with a token of its own (traced in "GDB Debug");
// the token, empty when the write failed.
QString GDBHostDebugger::sendCommand(const QString &command)
{
    const QString token = QString::number(++m_lastToken);
    const QString line = token + command;
    if (m_debugOutput)
        appendDebug(panesOf(m_host), QStringLiteral("> ") + line + QLatin1Char('\n'));
    return writeLine(line) ? token : QString();
}

QString GDBHostDebugger::waitForAnswer(const QString &token, const QString &command, GDBMIResult *results)
{
    QElapsedTimer timer;
    timer.start();
    // A wait the later polls take over is never shown here.
    const GDBWaitDisplay::Scope shown(m_waits, m_wait.deferInto ? nullptr : promptsOf(m_host),
                                      QStringLiteral("Waiting for gdb to answer %1...").arg(command));
    for (;;) {
        GDBMIRecord record;
        const qint64 sliceStart = timer.elapsed();
        while (readRecord(record)) {
            if (record.kind() == u'^' && record.token() == token)
                return takeAnswer(record, results);
            if (record.kind() == u'^')
                noteStaleAnswer(record);
            // A gdb that keeps talking but never answers must not hold the
            // caller longer than a silent one, nor the window's events.
            if (timer.elapsed() >= m_commandTimeout)
                return noticeUnanswered(command);
            if (timer.elapsed() - sliceStart >= waitSlice)
                break;
        }
        if (!m_process || m_process->state() != QProcess::Running) {
            logError("GDB process stopped");
            noticeGdbExit();
            return QStringLiteral("gdb-stopped");
        }
        if (timer.elapsed() >= m_commandTimeout)
            return noticeUnanswered(command);
        // The refresh after a stop, a run command and a window's command
        // do not hold the window for a slow answer: the later polls look
        // for it.
        if (m_wait.deferInto && timer.elapsed() >= GDBWaitDisplay::shownAfter) {
            m_wait.deferInto->clear();
            m_wait.deferInto->token = token;
            m_wait.deferInto->command = command;
            m_wait.deferInto->since = timer;
            return QStringLiteral("deferred");
        }
        if (waitSliceCancelled(timer)) {
            // gdb did not answer the command: the session's end, asked
            // meanwhile, does not wait for it either.
            m_unresponsive = true;
            if (!m_waits.cancelled())
                return QStringLiteral("cancelled"); // the session ends once the wait has returned
            cancelCommand();
            if (m_host && !m_wait.starting)
                m_host->showStatus(QStringLiteral("The wait for gdb was cancelled: %1").arg(command));
            return QStringLiteral("cancelled");
        }
    }
}

// gdb gives up the command on an interrupt; its answer is not waited for.
void GDBHostDebugger::cancelCommand()
{
    m_unresponsive = true;
    if (callbackObject())
        m_wait.watchAnswers();
    if (m_process)
        interruptProcess(pid_t(m_process->processId()));
    logError("GDB command cancelled");
}

// One slice of a wait: gdb's output is waited for (not when some is there
// already), a board gdb starts is noted, and once the wait lasts the
// window's events run and the user may cancel. What the events ask is the
// window's own, never a step of the command that waits (a paint inside
// F9's wait for a line table is a paint): it begins no wait of its own.
bool GDBHostDebugger::waitSliceCancelled(const QElapsedTimer &timer)
{
    if (m_process && !m_output.hasLine() && m_process->bytesAvailable() == 0)
        m_process->waitForReadyRead(waitSlice);
    if (m_process && m_remote)
        m_children.note(pid_t(m_process->processId()), childNoteInterval);
    const QScopedValueRollback ownSteps(m_wait.waited, 0);
    return m_waits.slice(timer.elapsed());
}

QString GDBHostDebugger::executeWaited(const QString &command, GDBMIResult *results)
{
    const ScopedCount waited(m_wait.waited);
    return executeCommand(command, results);
}

QString GDBHostDebugger::executeShowingWait(const QString &command, const QString &text, GDBMIResult *results)
{
    QString answer;
    {
        const GDBWaitDisplay::Scope shown(m_waits, promptsOf(m_host), text, true);
        answer = executeCommand(command, results);
    }
    if (m_waits.takeEndRequest())
        stopDebugger();
    return answer;
}

// The window is called from its event loop once no wait is on the stack: a
// call made inside a wait's events (whose frames go on afterwards) is
// posted again.
void GDBHostDebugger::postToWindow(std::function<void(QObject *window)> call)
{
    QObject *window = callbackObject();
    if (!window)
        return;
    QPointer<QObject> target(window);
    QMetaObject::invokeMethod(
        &m_callContext,
        [this, target, call = std::move(call)]() mutable {
            if (!target)
                return;
            if (m_waits.isWaiting())
                postToWindow(std::move(call));
            else
                call(target);
        },
        Qt::QueuedConnection);
}

// What the window knows of the stop changed after it showed it: it shows
// the stop again, from its event loop. Its reads then wait for their
// answers in full, shown as the start's steps are: a gdb slow to answer
// each of them would otherwise have the stop shown again without end.
// After gdb was not answering (its frames and register values dropped),
// the refresh after the stop is made again first, in full too. Or a
// line table came (or a paint inside a wait could not have it): the
// window places its breakpoints and draws its code marks again.
void GDBHostDebugger::showAgainLater(ShownAgain what)
{
    bool &asked = what == ShownAgain::Stop ? m_wait.showingStopAgain : m_wait.placingAgain;
    // Asked again before the window did so, it is done once.
    if (!callbackObject() || std::exchange(asked, true))
        return;
    postToWindow([this, what](QObject *) {
        if (what == ShownAgain::Marks) {
            m_wait.placingAgain = false;
            if (m_host && m_process)
                m_host->breakpointsSetLate();
            return;
        }
        m_wait.showingStopAgain = false;
        const bool refresh = std::exchange(m_wait.refreshAgain, false);
        // A program that runs again has no stop to show.
        if (!m_host || !m_process || m_wait.programEnded || !m_stopped)
            return;
        const ScopedCount waited(m_wait.waited);
        if (refresh && !m_unresponsive)
            refreshAfterStop();
        m_host->debuggerStateChanged();
    });
}

// A step of the session's own (the line table a breakpoint's line needs)
// waits in full for the answer a window's read owes, shown as any wait
// (the window repaints, Cancel): false when it did not come. Asked from
// another wait's events it does not wait: that wait reads the answer.
bool GDBHostDebugger::awaitOwedRead()
{
    if (m_waits.inEvents())
        return false;
    QElapsedTimer timer;
    timer.start();
    {
        const GDBWaitDisplay::Scope shown(
            m_waits, promptsOf(m_host), QStringLiteral("Waiting for gdb to answer %1...").arg(m_wait.read.answer.command));
        for (;;) {
            poll();
            if (!m_process || settleWait(m_wait.read))
                break;
            if (!waitSliceCancelled(timer))
                continue;
            // The user's cancel ends the wait as its own box would; the
            // session's end, asked meanwhile, is made below.
            m_wait.read.cancelAsked = m_waits.cancelled();
            if (m_wait.read.cancelAsked)
                settleWait(m_wait.read);
            break;
        }
    }
    if (m_waits.takeEndRequest())
        stopDebugger();
    return m_process && !m_wait.read.pending();
}

// Told from the window's event loop, once the action that met it has
// returned (at once without a window).
void GDBHostDebugger::reportLater(const QString &text)
{
    if (callbackObject())
        postToWindow([this, text](QObject *) { reportError(text); });
    else
        reportError(text);
}

// A command gdb did not answer within the shown-wait threshold: a run
// command (its acknowledgement `expected`) or a window's own (any answer
// will do). Its answer, its time-out or its cancel (the box's, or Break's)
// ends the wait: false while it goes on, nothing being sent behind it.
// An acknowledged run leaves the program as gdb's records tell (an
// interrupt's stop comes later, as any stop); a refused one as it was,
// told with gdb's reason. A window's command answered, however late, has
// the window show the stop again, reading what it could not. A time-out
// or a cancel leaves gdb not answering: the offer to end the session
// names the command, and the stop shows nothing gdb could not be asked
// about.
bool GDBHostDebugger::settleWait(GDBRunWait &wait)
{
    if (!wait.pending())
        return true;
    const bool answered = wait.answer.answered();
    const bool cancelled = !answered && wait.cancelledByUser();
    if (!answered && !cancelled && wait.answer.since.elapsed() < m_commandTimeout)
        return false;
    const GDBRunWait ended = wait;
    wait.end();
    // What the status line said of the commands not sent behind it goes.
    if (m_host && !ended.refusalShown.isEmpty())
        m_host->clearStatus(ended.refusalShown);
    const bool windowCommand = ended.expected.isEmpty();
    const auto showStopAgain = [this, windowCommand] {
        if (windowCommand)
            showAgainLater(ShownAgain::Stop);
    };
    if (answered && (windowCommand || ended.answer.resultClass == ended.expected)) {
        // The stop that follows an interrupt is awaited from its answer on.
        m_wait.lastInterrupt.start();
        // Break asked meanwhile: the program gdb runs now is interrupted.
        if (ended.breakAsked.isValid() && !m_stopped)
            stop();
        // A change's own answer tells the window what it changed; the
        // reads it held back are made once it has come.
        if (!ended.change || ended.refusedBehind)
            showStopAgain();
        return true;
    }
    const QString &command = ended.answer.command;
    // A refused interrupt leaves the program running, and nothing is
    // interrupted again; after a time-out or a cancel nothing is asked.
    m_wait.breaking.invalidate();
    if (answered) {
        m_stopped = ended.stoppedBefore;
        if (boardLost(ended.answer.message))
            return true;
        // Told from the event loop, after the poll has returned.
        const QString &message = ended.answer.message;
        reportLater(message.isEmpty() ? ended.failure : ended.failure + QStringLiteral(": ") + message);
        return true;
    }
    if (!windowCommand)
        m_stopped = true;
    if (cancelled) {
        cancelCommand();
        const QString message = QStringLiteral("the wait for gdb to answer %1 was cancelled").arg(command);
        offerEnd(windowCommand ? message : ended.failure + QStringLiteral(": ") + message);
    } else {
        noticeUnanswered(command, ended.failure);
    }
    clearFrames();
    forgetRegisterValues();
    showStopAgain();
    return true;
}

// The first command without an answer in time: the user hears of it once
// (after what could not be done, `failure`, when given) and may end the
// session; later commands are not sent (each would wait its full time
// again) until gdb answers something.
QString GDBHostDebugger::noticeUnanswered(const QString &command, const QString &failure)
{
    m_unresponsive = true;
    m_wait.unansweredCommand = command;
    // The window hears of gdb's first answer again.
    if (callbackObject())
        m_wait.watchAnswers();
    const QString message = QStringLiteral("gdb did not answer %1 within %2 s")
                                .arg(command, GDBWaitDisplay::secondsText(m_commandTimeout));
    offerEnd(failure.isEmpty() ? message : failure + QStringLiteral(": ") + message);
    return commandTimedOut();
}

// Tells what gdb did not answer, once, and offers to end the session.
void GDBHostDebugger::offerEnd(const QString &message)
{
    // The start tells its own failure; a session that ended (being ended,
    // gdb gone, the board lost) asks nothing more about gdb.
    if (m_wait.starting || m_gdbExitNoticed || m_remoteLossTold)
        return;
    HostDebuggerPrompts *prompts = promptsOf(m_host);
    if (!prompts || !callbackObject()) {
        reportError(message);
        return;
    }
    // Asked from the event loop once the waiting action has returned; the
    // window's end of the session runs after the answer, never inside it.
    postToWindow([this, prompts, message](QObject *window) {
        if (m_gdbExitNoticed || m_remoteLossTold)
            return;
        if (prompts->offerEndingSession(message))
            QMetaObject::invokeMethod(window, "debugStopClicked", Qt::QueuedConnection);
    });
}

// The result class of a command's answer, its results parsed into
// `results`; results over the node budget answer refusedRecordClass.
QString GDBHostDebugger::takeAnswer(const GDBMIRecord &record, GDBMIResult *results)
{
    const QString resultClass = record.resultClass();
    if (results) {
        const qsizetype start = record.resultsStart();
        if (start >= record.line().size())
            results->clear();
        else if (results->parseResults(record.line(), start) == GDBMIResult::TooLarge)
            return QLatin1String(refusedRecordClass);
    }
    // gdb tells the program runs before its "*running" record arrives: a
    // poll right now must not see the last stop.
    if (resultClass == QLatin1String("running"))
        m_stopped = false;
    return resultClass;
}

// The late answer of a command that timed out, or of one left to the
// later polls (the refresh's, a run command's).
void GDBHostDebugger::noteStaleAnswer(const GDBMIRecord &record)
{
    const QString token = record.token();
    // A change of gdb's state is applied as its answer comes (a write's has
    // the window show the stop again).
    const GDBLateAnswer change = m_wait.late.take(token);
    if (change) {
        GDBMIResult results;
        splitResultRecord(record, results);
        change(record.resultClass(), results);
        // Refused: told once, as a refusal in time is.
        if (record.resultClass() == QLatin1String("error") && !change.failure().isEmpty())
            reportLater(refusalText(change.failure(), results));
        if (change.showsStop())
            showAgainLater(ShownAgain::Stop);
    }
    for (GDBAwaitedAnswer *awaited : {&m_wait.awaited, &m_wait.run.answer, &m_wait.read.answer}) {
        if (token != awaited->token)
            continue;
        // A bare "^" is an answer too.
        awaited->resultClass = record.resultClass().isEmpty() ? QStringLiteral("?") : record.resultClass();
        GDBMIResult results;
        splitResultRecord(record, results);
        awaited->message = results.stringValue(u"msg");
        // A read keeps what its answer brings (a file's line table).
        if (awaited == &m_wait.read.answer && m_wait.read.keep.keeps())
            std::exchange(m_wait.read.keep, GDBLateAnswer())(record.resultClass(), results);
        // In order with the records after it, as takeAnswer does.
        if (awaited->resultClass == QLatin1String("running"))
            m_stopped = false;
        return;
    }
    if (m_debugOutput && !change)
        appendDebug(panesOf(m_host), QStringLiteral("dropped the stale answer ") + token + QLatin1Char('\n'));
}

bool GDBHostDebugger::writeLine(const QString &text)
{
    if (!m_process || m_process->state() != QProcess::Running)
        return false;
    const QByteArray bytes = text.toUtf8() + '\n';
    if (m_process->write(bytes) != bytes.size())
        return false;
    // Nothing else carries the bytes to the pipe outside an event loop.
    m_process->waitForBytesWritten(m_commandTimeout);
    return true;
}

bool GDBHostDebugger::readOutput()
{
    // Only what the next record needs is taken: the rest stays in the pipe,
    // where it holds gdb back, or in the process's buffer, which the cap
    // counts.
    while (m_process && !m_output.hasLine()) {
        if (m_process->bytesAvailable() == 0)
            m_process->waitForReadyRead(0);
        const QByteArray bytes = m_process->read(readChunk);
        if (bytes.isEmpty())
            break;
        m_output.append(bytes);
        m_flood.taken(bytes.size(), floodClock.elapsed());
        if (m_output.size() > maximumLineLength && !m_output.hasLine()) {
            endSessionForOutput(QStringLiteral("gdb output line too long"));
            return false;
        }
    }
    if (heldOutput(m_output, m_process.get()) > maximumHeldOutput || m_flood.exceeded()) {
        endSessionForOutput(GDBOutputFlood::exceededText(maximumHeldOutput));
        return false;
    }
    return !m_output.isEmpty();
}

// Between the debugger's reads the event loop moves whatever gdb writes
// into the process's buffer: its size is looked at after each arrival,
// from the event loop (never inside a wait of the process itself). The
// event loop also looks for the answers gdb owes the window, every 20 ms
// while it owes them (the window runs no polls while the program is
// stopped), and, while gdb is not answering, for the first answer it gives
// again, which has the stop shown again (started by watchAnswers).
void GDBHostDebugger::watchOutput()
{
    QProcess *process = m_process.get();
    auto *watch = new QTimer(process);
    watch->setInterval(readWatchInterval);
    m_wait.answerWatch = watch;
    QObject::connect(watch, &QTimer::timeout, watch, [this, watch] {
        if (m_wait.read.pending() && (m_waits.isWaiting() || m_wait.commandWaiting))
            return;
        poll();
        if (!m_process
            || (settleWait(m_wait.read) && !m_wait.late.awaitsWithin(m_commandTimeout) && !m_unresponsive))
            watch->stop();
    });
    m_heldOutputCheckQueued = false;
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this, process]() {
        if (m_heldOutputCheckQueued)
            return;
        m_heldOutputCheckQueued = true;
        QMetaObject::invokeMethod(
            process,
            [this]() {
                m_heldOutputCheckQueued = false;
                if (m_process && !m_gdbExitNoticed && heldOutput(m_output, m_process.get()) > maximumHeldOutput)
                    readOutput();
            },
            Qt::QueuedConnection);
    });
}

bool GDBHostDebugger::readRecord(GDBMIRecord &record)
{
    readOutput();
    QByteArray bytes;
    while (m_output.takeLine(bytes)) {
        const QString line = QString::fromUtf8(bytes);
        if (m_debugOutput)
            appendDebug(panesOf(m_host), QStringLiteral("< ") + line + QLatin1Char('\n'));
        if (!GDBMIRecord::split(line, record))
            continue;
        // Any answer, late or not, shows gdb listens again: the stop shown
        // as one gdb could not be asked about is shown again in full.
        if (record.kind() == u'^' && std::exchange(m_unresponsive, false)) {
            m_wait.refreshAgain = true;
            showAgainLater(ShownAgain::Stop);
        }
        handleRecord(record);
        return true;
    }
    return false;
}

QString GDBHostDebugger::splitResultRecord(const GDBMIRecord &record, GDBMIResult &results)
{
    const qsizetype start = record.resultsStart();
    if (start >= record.line().size())
        results.clear();
    else
        results.parse(record.line(), start);
    return record.resultClass();
}

void GDBHostDebugger::handleRecord(const GDBMIRecord &record)
{
    // A stream record's C string without its quotes.
    const auto streamText = [&record]() {
        const QStringView rest = QStringView(record.line()).mid(record.restStart());
        return gdbcommandtext::unescapeStreamText(rest.mid(1, rest.size() - 2).toString());
    };
    switch (record.kind().unicode()) {
    case '&':
        // While gdb connects, its log says why a board or server did not
        // come (what the program behind the pipe printed): kept for the
        // failure and shown in gdb's console.
        if (m_connectionLog) {
            const QString text = streamText();
            m_connectionLog->append(text.toUtf8());
            if (m_consoleOutput)
                if (GDBOutputPanes *panes = panesOf(m_host))
                    panes->appendConsole(text);
        }
        // A remote program's output comes through gdbserver's log.
        if (m_remote) {
            const QString text = streamText();
            noticeRemoteLoss(text);
            targetOutput(text);
        }
        break;
    case '*':
        handleExecRecord(record);
        break;
    case '=':
        handleNotification(record);
        break;
    case '@':
        targetOutput(streamText());
        break;
    case '~':
        if (m_consoleOutput)
            if (GDBOutputPanes *panes = panesOf(m_host))
                panes->appendConsole(streamText());
        break;
    default:
        break;
    }
}

void GDBHostDebugger::handleExecRecord(const GDBMIRecord &record)
{
    GDBMIResult results;
    const QString resultClass = splitResultRecord(record, results);
    // The program ran: the start is over (not a connection's stop, which
    // is one of the start's steps).
    if (!m_wait.starting && (resultClass == QLatin1String("running") || resultClass == QLatin1String("stopped")))
        m_wait.beforeFirstRun = false;
    if (resultClass == QLatin1String("running")) {
        m_stopped = false;
    } else if (resultClass == QLatin1String("stopped")) {
        m_hitBreakpoints.clear();
        const QString reason = results.stringValue(u"reason");
        if (reason == QLatin1String("breakpoint-hit")) {
            // A breakpoint gdb set late is hit as it stands, taken by the
            // window or not yet (one no one takes leaves the set again
            // with its deletion).
            const QString number = results.stringValue(u"bkptno");
            GDBBreakpoint *hit = findBreakpoint(number);
            if (!hit)
                hit = m_wait.late.keptBreakpoint(number);
            if (hit)
                m_hitBreakpoints.insert(hit);
        } else if (reason.startsWith(QLatin1String("exited"))) {
            // Nothing more goes to gdb; the session ends from the window's
            // event loop ("thread-group-exited" has it ended). A signal's end
            // is told once, in the GDB Console and, behind the session's end
            // (which clears the status line, and may be queued after this
            // record), on the status line.
            m_wait.programEnded = true;
            const QString told = signalEndText(results);
            if (!told.isEmpty() && m_host) {
                HostDebuggerHost *host = m_host;
                if (GDBOutputPanes *panes = host->outputPanes())
                    panes->appendConsole(told + QLatin1Char('\n'));
                if (callbackObject())
                    postToWindow([this, host, told](QObject *) {
                        postToWindow([host, told](QObject *) { host->showStatus(told); });
                    });
                else
                    host->showStatus(told);
            }
        } else if (reason == QLatin1String("signal-received")
                   && results.stringValue(u"signal-name") == QLatin1String("SIGINT")) {
            // The interrupt and a breakpoint met: the program stands on the
            // breakpoint, which gdb would step over unseen when it resumes.
            // The stop is that breakpoint's (a debug access then leaves the
            // program stopped there, as if the breakpoint had come first).
            const std::optional<quint64> at = gdbUnsignedNumber(results.stringValue(u"frame.addr"));
            for (const auto &breakpoint : m_breakpoints) {
                if (at && *at != 0 && breakpoint->address() == *at)
                    m_hitBreakpoints.insert(breakpoint.get());
            }
        }
        m_currentThread = findThread(results.stringValue(u"thread-id"));
        m_stopped = true;
        m_wait.breaking.invalidate();
    }
}

void GDBHostDebugger::handleNotification(const GDBMIRecord &record)
{
    GDBMIResult results;
    const QString resultClass = splitResultRecord(record, results);
    if (resultClass == QLatin1String("thread-group-started")) {
        bool number = false;
        const quint64 pid = results.stringValue(u"pid").toULongLong(&number, 10);
        m_pid = number ? pid : 0;
    } else if (resultClass == QLatin1String("thread-group-exited")) {
        // A remote program that ends has an exit code; a board that went
        // away (even while stopped, when no command was waiting) has none.
        if (m_remote && results.stringValue(u"exit-code").isEmpty())
            noticeRemoteLoss(QStringLiteral("Remote connection closed"));
        m_wait.programEnded = true;
        notifyProgramExited();
    } else if (resultClass == QLatin1String("thread-created")) {
        m_threads.push_back(std::make_unique<GDBThread>(results.stringValue(u"id")));
    } else if (resultClass == QLatin1String("thread-exited")) {
        if (GDBThread *thread = findThread(results.stringValue(u"id")))
            removeThread(thread);
    } else if (resultClass == QLatin1String("library-loaded")) {
        m_librariesLoaded = true;
    }
}

// The window stops the session from its event loop, after the operation
// that read the record has returned.
void GDBHostDebugger::notifyProgramExited()
{
    postToWindow([](QObject *window) { QMetaObject::invokeMethod(window, "debugStopClicked"); });
}

// gdb that writes faster than its records are handled, or without end
// and no line feed, would fill the memory: past the caps the session ends
// as if the program had exited, and nothing more is read.
void GDBHostDebugger::endSessionForOutput(const QString &reason)
{
    logError(reason.toUtf8().constData());
    // The end is told here: gdb's death that follows is no news.
    m_gdbExitNoticed = true;
    m_stopped = true;
    m_output.clear();
    m_flood.reset();
    if (m_process) {
        m_process->closeReadChannel(QProcess::StandardOutput);
        m_process->kill();
        m_process->waitForFinished(1000);
        m_process->skip(m_process->bytesAvailable());
    }
    reportError(reason);
    notifyProgramExited();
}

// A board or gdbserver that goes away is told by gdb as the program's end
// (the thread group exits) and then this log line: the user hears of the
// lost connection once, unless the session is being ended anyway.
void GDBHostDebugger::noticeRemoteLoss(const QString &text)
{
    if (m_gdbExitNoticed || m_remoteLossTold)
        return;
    for (const char *lost : {"Remote connection closed", "Remote communication error"}) {
        if (text.startsWith(QLatin1String(lost))) {
            m_remoteLossTold = true;
            if (m_wait.startGoesOn)
                m_wait.lossHeld = text.trimmed();
            else
                reportError(text.trimmed());
            return;
        }
    }
}

// gdb gone in the middle of a session (never while the session is being
// ended): the program counts as stopped, and the user is told once. A
// window ends the session first and then shows the message, both from its
// event loop: the box does not hold the stopped session on the screen.
void GDBHostDebugger::noticeGdbExit()
{
    if (!m_process || m_gdbExitNoticed || m_process->state() == QProcess::Running)
        return;
    m_gdbExitNoticed = true;
    m_stopped = true;
    logError("gdb exited unexpectedly");
    // The start's failure tells it (and the window ends what was started).
    if (m_wait.starting)
        return;
    if (m_wait.startGoesOn) {
        m_wait.exitHeld = true;
        return;
    }
    notifyProgramExited();
    reportLater(QStringLiteral("gdb exited unexpectedly ") + m_errorTail.endOf(*m_process));
}

void GDBHostDebugger::beginDebugAccess()
{
    // The level stays counted once the access has begun; a failure to stop
    // takes it back.
    ScopedCount depth(m_accessDepth);
    if (depth.value() > 1) {
        depth.keep();
        return;
    }
    m_stoppedBeforeAccess = m_stopped;
    if (!m_stopped) {
        // gdb takes nothing behind a run command it has not acknowledged.
        if (m_wait.run.pending())
            throw HException(QStringLiteral("cannot stop for debug access: gdb has not answered %1")
                                 .arg(m_wait.run.answer.command));
        stop();
        if (!waitForStop(m_commandTimeout))
            throw HException("cannot stop for debug access");
        // The program reached a breakpoint before the interrupt did: that
        // stop is the program's own, and the access must not resume past it.
        if (!m_hitBreakpoints.empty())
            m_stoppedBeforeAccess = true;
    }
    depth.keep();
}

void GDBHostDebugger::endDebugAccess()
{
    if (m_accessDepth <= 0)
        return;
    // A program that ended meanwhile is not run again.
    if (--m_accessDepth > 0 || m_stoppedBeforeAccess || m_wait.programEnded)
        return;
    go(0);
    if (!waitForRun(m_commandTimeout))
        throw HException("cannot continue after debug access");
}

bool GDBHostDebugger::waitForStop(int ms)
{
    return waitForState(true, ms);
}

bool GDBHostDebugger::waitForRun(int ms)
{
    return waitForState(false, ms);
}

// Waiting for a stop polls as the window does (the lists are made again
// after the stop); waiting for the program to run only reads the records,
// so the lists of a stopped program are not made again on every pass.
bool GDBHostDebugger::waitForState(bool stopped, int ms)
{
    // Asked from the window's events inside a wait: the program's state is
    // not known until that wait has returned.
    if (m_waits.inEvents())
        return false;
    bool reached = false;
    {
        QElapsedTimer timer;
        timer.start();
        const GDBWaitDisplay::Scope shown(m_waits, promptsOf(m_host),
                                          stopped ? QStringLiteral("Waiting for the program to stop...")
                                                  : QStringLiteral("Waiting for the program to run..."));
        for (;;) {
            if (stopped) {
                reached = isStopped();
            } else {
                poll();
                reached = !m_stopped;
            }
            if (reached || m_unresponsive || timer.elapsed() > ms || !m_process
                || m_process->state() != QProcess::Running || waitSliceCancelled(timer))
                break;
        }
    }
    // A stop waited for in vain is told by the waiting caller: the Break
    // it asked for ends here.
    if (stopped && !reached)
        m_wait.breaking.invalidate();
    if (m_waits.takeEndRequest())
        stopDebugger();
    return reached;
}
