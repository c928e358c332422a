// Starting and stopping a debug session: gdb, the remote connection, the
// program and its terminal.

#include "debugger/host/gdbbreakpoint.h"
#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdbpipeprogram.h"
#include "debugger/host/gdboutputpanes.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbregister.h"
#include "debugger/host/gdbsessionsettings.h"
#include "debugger/host/gdbthread.h"
#include "debugger/host/hostdebuggerhost.h"
#include "debugger/host/hostdebuggerprompts.h"
#include "project/projectsystem.h"
#include "project/solutionfile.h"
#include "settings/macros/macrotable.h"
#include "support/hexception.h"
#include "support/oshelpers.h"
#include "support/toolpackages.h"
#include "target/studiocancelexception.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcessEnvironment>
#include <QFileInfo>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <utility>

using gdbcommandtext::miQuoted;
using gdbcommandtext::shellCommandLine;

namespace {

// How long gdb and the external terminal may take to start.
constexpr int processWait = 30000;

// How long gdb may take to exit, and what it started to end, before they
// are killed: the window has left the session already.
constexpr int exitGrace = 1000;

// The process id typed last at the remote attach prompt, offered again.
QString &lastRemoteProcessId()
{
    static QString id;
    return id;
}

// "cannot start gdb", the program and why, and the Debian package that
// brings it: the installation's gdb is a link to gdb-multiarch.
QString cannotStartGdb(const QString &program, const QString &reason)
{
    QString package = toolPackageOf(program);
    if (package.isEmpty()) {
        const QString name = QFileInfo(program).fileName();
        if (name == QLatin1String("gdb") || name == QLatin1String("gdb-multiarch"))
            package = name;
    }
    QString text = QStringLiteral("cannot start gdb ") + program + QStringLiteral(": ") + reason;
    if (!package.isEmpty())
        text += QStringLiteral(" (install ") + package + QLatin1Char(')');
    return text;
}

} // namespace

void GDBHostDebugger::startDebugger(ProjectElement *element, const QString &configuration, bool attach)
{
    if (m_waits.isWaiting())
        throw HException("cannot start gdb: the last session is still ending");
    // Its failure tells the user what gdb did not answer.
    const QScopedValueRollback starting(m_wait.starting, true);
    ProjectSystem *system = m_host ? m_host->projectSystem() : nullptr;
    if (!system)
        throw HException("cannot start gdb: no project system");
    const GDBSessionSettings settings = GDBSessionSettings::read(*system, element, configuration);
    m_consoleOutput = settings.consoleOutput;
    m_debugOutput = settings.debugOutput;
    if (GDBOutputPanes *panes = panesOf(m_host))
        panes->clear();
    m_programName = QFileInfo(settings.programPath).fileName();
    // gdb holds the program's debug information from here on: the program
    // counts as loaded (the editors' debug marks, the Symbols window), as
    // gdb finds it: a relative path from gdb's working directory (startGdb).
    const QString gdbDirectory = QFileInfo(settings.workingDirectory).isDir() ? settings.workingDirectory : QString();
    setLoadedProgram(settings.programPath.isEmpty() ? QString()
                                                    : QDir(gdbDirectory).absoluteFilePath(settings.programPath));
    m_attach = attach;
    startGdb(settings);
    requireDone(QStringLiteral("set target-async on"), QStringLiteral("cannot enable asynchronous execution"));
    m_remote = !settings.remoteTarget.isEmpty();
    if (m_remote)
        connectRemote(settings);

    const QString cannotSetExecutable = QStringLiteral("cannot set executable ") + settings.programPath;
    const std::optional<QString> program = miQuoted(settings.programPath);
    if (!program)
        throw HException(cannotSetExecutable);
    requireDone(QStringLiteral("-file-exec-and-symbols ") + *program, cannotSetExecutable);
    executeCommand(QStringLiteral("set print object on"));
    if (settings.prettyPrinting)
        executeCommand(QStringLiteral("-enable-pretty-printing"));
    if (!m_attach && !m_remote) {
        // gdb starts the program through the shell, which takes the quoted
        // words apart again: each argument arrives as it was given. (Without
        // the shell gdb splits the text at blanks and knows no quotes.)
        executeCommand(QStringLiteral("set startup-with-shell on"));
        if (!settings.programArguments.isEmpty())
            requireDone(QStringLiteral("-exec-arguments ") + shellCommandLine(settings.programArguments),
                        QStringLiteral("cannot set arguments"));
        setUpTerminal(element, configuration, settings);
    }
    // gdb may have ended on a command whose answer is not examined.
    requireGdbRunning();
}

void GDBHostDebugger::startGdb(const GDBSessionSettings &settings)
{
    m_process = std::make_unique<QProcess>();
    watchOutput();
    m_process->setReadChannel(QProcess::StandardOutput);
    // Read as it comes, so that it fills neither the pipe nor the memory:
    // gdb's console shows it, and its last lines tell why a gdb ended.
    m_errorTail.begin(m_consoleOutput ? panesOf(m_host) : nullptr);
    QObject::connect(m_process.get(), &QProcess::readyReadStandardError, m_process.get(),
                     [this] { m_errorTail.read(*m_process); });
    // gdb's end is noticed from the event loop too: a window polls only
    // while the program runs. Each poll reads for one slice, until gdb's
    // last line is read and its end told; a wait under way sees it itself.
    auto *endWatch = new QTimer(m_process.get());
    QObject::connect(m_process.get(), &QProcess::finished, endWatch, qOverload<>(&QTimer::start));
    QObject::connect(endWatch, &QTimer::timeout, endWatch, [this, endWatch, gdb = m_process.get()] {
        if (m_process.get() == gdb && !m_gdbExitNoticed && !m_wait.commandWaiting && !m_waits.inEvents())
            poll();
        if (m_process.get() != gdb || m_gdbExitNoticed || m_wait.commandWaiting || m_waits.inEvents())
            endWatch->stop();
    });
    QStringList arguments{QStringLiteral("--interpreter=mi")
                          + (m_miVersion > 0 ? QString::number(m_miVersion) : QString())};
    if (!settings.loadGdbinit)
        arguments.append(QStringLiteral("-n"));
    arguments += settings.gdbOptions;

    m_stopped = true;
    m_gdbExitNoticed = false;
    m_wait.startGoesOn = m_wait.exitHeld = false;
    m_wait.lossHeld.clear();
    m_remoteLossTold = false;
    m_unresponsive = false;
    m_ownBoard = false;
    m_wait.awaited.clear();
    m_wait.late.clear();
    m_wait.beforeFirstRun = true;
    m_wait.programEnded = false;
    m_accessDepth = 0;
    m_pid = 0;
    m_librariesLoaded = false;
    m_hitBreakpoints.clear();
    m_output.clear();
    m_flood.reset();
    clearFrames();
    clearThreads();
    // Given explicitly: the process's current directory is anybody's.
    if (!settings.workingDirectory.isEmpty() && QFileInfo(settings.workingDirectory).isDir())
        m_process->setWorkingDirectory(settings.workingDirectory);
    m_process->start(settings.gdbExecutable, arguments, QIODevice::ReadWrite);
    if (!m_process->waitForStarted(processWait))
        throw HException(cannotStartGdb(settings.gdbExecutable, m_process->errorString()));
}

void GDBHostDebugger::connectRemote(const GDBSessionSettings &settings)
{
    if (!settings.remoteSysroot.isEmpty())
        requireDone(QStringLiteral("set sysroot remote:") + settings.remoteSysroot,
                    QStringLiteral("cannot set remote sysroot"));
    if (!settings.localSysroot.isEmpty())
        requireDone(QStringLiteral("set sysroot ") + settings.localSysroot, QStringLiteral("cannot set local sysroot"));
    QString command = QStringLiteral("target remote ");
    if (settings.remoteProtocol == QLatin1String("SSH + GDB Server"))
        command += QStringLiteral("| ") + sshConnectionCommand(settings);
    else
        command += settings.remoteTarget;
    // A board gdb starts behind a pipe (not ssh, which reaches a program
    // that may be left running) ends with the session.
    m_ownBoard = settings.remoteProtocol != QLatin1String("SSH + GDB Server")
                 && settings.remoteTarget.trimmed().startsWith(QLatin1Char('|'));
    GDBMIResult results;
    // A connection that fails is told by the start's failure, not as a
    // lost board as well.
    m_remoteLossTold = true;
    GDBErrorTail log;
    QString answer;
    {
        const QScopedValueRollback logging(m_connectionLog, &log);
        answer = executeShowingWait(command, QStringLiteral("Connecting to %1...").arg(settings.remoteTarget), &results);
    }
    // A board behind a pipe runs in a session of its own: it is ended with
    // the session should gdb leave it (it may have left gdb's tree by then).
    if (m_process)
        m_children.note(pid_t(m_process->processId()));
    if (answer == QLatin1String("done")) {
        m_remoteLossTold = false;
        return;
    }
    if (answer == QLatin1String("cancelled"))
        throw StudioCancelException(QStringLiteral("Connection to gdbserver cancelled.\n\n") + command);
    requireGdbRunning();
    const QString message = results.stringValue(u"msg");
    QString text = QStringLiteral("Connection to gdbserver failed");
    text += message.isEmpty() ? QStringLiteral(".") : QStringLiteral(": \"") + message + QLatin1Char('"');
    // What gdb logged meanwhile but its echo of the command and the error
    // itself: the board's or the shell's reason.
    QStringList logged = log.lines();
    logged.removeIf([&](const QString &line) {
        const QString said = line.trimmed();
        return said == command.trimmed() || said == message.trimmed();
    });
    // gdb loses the shell's word when the shell ended before gdb wrote to
    // it (a broken pipe): a board program that is not there is named here.
    if (logged.isEmpty() && m_ownBoard) {
        const QString why = gdbPipeProgramFailure(settings.remoteTarget,
                                                  QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH")));
        if (!why.isEmpty()) {
            logged << why;
            if (GDBOutputPanes *panes = m_consoleOutput ? panesOf(m_host) : nullptr)
                panes->appendConsole(why);
        }
    }
    if (!logged.isEmpty())
        text += QStringLiteral("\n\n") + logged.join(u'\n');
    // A board or server named by the user's own medium (a port, or a
    // command that starts the board) is shown as gdb was given it.
    if (settings.remoteProtocol != QLatin1String("SSH + GDB Server"))
        text += QStringLiteral("\n\n") + command;
    throw HException(text + QStringLiteral("\n\nSee GDB console output window for more information."));
}

// gdb runs the command through /bin/sh, and ssh hands the remote command to
// the remote shell: every word is quoted for the local shell, and the
// words of the remote command once more for the remote one.
QString GDBHostDebugger::sshConnectionCommand(const GDBSessionSettings &settings)
{
    QStringList remote{settings.gdbserverExecutable, QStringLiteral("-")};
    if (m_attach) {
        HostDebuggerPrompts *prompts = m_host ? m_host->prompts() : nullptr;
        const std::optional<QString> id = prompts ? prompts->askRemoteProcessId(lastRemoteProcessId())
                                                  : std::nullopt;
        if (!id)
            throw StudioCancelException(QStringLiteral("attach cancelled"));
        if (!gdbcommandtext::isDecimalNumber(*id))
            throw HException("invalid process id");
        lastRemoteProcessId() = *id;
        remote << QStringLiteral("--attach") << *id;
    } else {
        remote << settings.remoteExecutable << settings.programArguments;
    }
    QStringList local{settings.sshExecutable};
    local << settings.sshOptions << QStringLiteral("-T") << settings.remoteTarget << shellCommandLine(remote);
    return shellCommandLine(local);
}

void GDBHostDebugger::setUpTerminal(ProjectElement *element, const QString &configuration,
                                    const GDBSessionSettings &settings)
{
    QString tty = terminalTTY();
    // Split before the macros are expanded: a value cannot add a word.
    const QStringList terminalWords = m_host->projectSystem()->expandBuildMacrosInList(
        element, splitCommandLine(terminalCommandLine().trimmed()), configuration);
    const bool ownTerminal = tty.isEmpty();
    if (ownTerminal) {
        if (!m_inferiorPty.open())
            throw HException("cannot get inferior terminal pty name");
        tty = m_inferiorPty.slaveName();
    }
    const QString cannotSetTty = QStringLiteral("cannot set tty ") + settings.programPath;
    const std::optional<QString> quotedTty = miQuoted(tty);
    if (!quotedTty)
        throw HException(cannotSetTty);
    requireDone(QStringLiteral("-inferior-tty-set ") + *quotedTty, cannotSetTty);
    if (!settings.runInTerminal || !ownTerminal || terminalWords.isEmpty())
        return;
    // Raw from the start: an echo of the program's output, before ptycom
    // has the terminal, would come back to the program as input.
    if (!m_terminalPty.open() || !m_terminalPty.makeRaw()) {
        m_terminalPty.close();
        throw HException("cannot get external terminal pty name");
    }
    startExternalTerminal(terminalWords);
}

// The terminal runs the installation's ptycom, which joins the terminal to
// the second pseudo-terminal. Its path and the slave's name are words of
// their own, added to the terminal's words.
void GDBHostDebugger::startExternalTerminal(QStringList words)
{
    MacroTable *macros = m_host->macroTable();
    const QString ptycom = QStringLiteral("$(StudioDir)/bin/ptycom");
    words << (macros ? macros->expandMacros(ptycom) : ptycom) << m_terminalPty.slaveName();
    const QString program = words.takeFirst();
    m_terminalProcess = std::make_unique<QProcess>();
    m_terminalProcess->start(program, words, QIODevice::ReadWrite);
    if (!m_terminalProcess->waitForStarted(processWait))
        throw HException(QStringLiteral("Cannot start terminal '") + program
                         + QStringLiteral("'. Check 'Debug > Debug Terminal Command Line' environment option."));
}

// A step of the start that gdb did not answer in time, or whose wait the
// user cancelled, says so.
void GDBHostDebugger::requireDone(const QString &command, const QString &failure, GDBMIResult *results)
{
    const QString answer = executeCommand(command, results);
    if (answer == QLatin1String("done"))
        return;
    requireGdbRunning();
    if (answer == QLatin1String("cancelled"))
        throw StudioCancelException(failure + QStringLiteral(" (cancelled)"));
    if (answer == QLatin1String("timeout") && !m_wait.unansweredCommand.isEmpty()) {
        const QString seconds = GDBWaitDisplay::secondsText(m_commandTimeout);
        throw HException(failure
                         + QStringLiteral(": gdb did not answer %1 within %2 s").arg(m_wait.unansweredCommand, seconds));
    }
    throw HException(failure);
}

// A gdb that ended is the start's failure, whichever step met its end:
// the one message says how it ended and what it said last.
void GDBHostDebugger::requireGdbRunning()
{
    if ((m_wait.starting || m_wait.startGoesOn) && m_process && m_process->state() == QProcess::NotRunning)
        throw HException(QStringLiteral("gdb exited during the start ") + m_errorTail.endOf(*m_process));
}

// Released, the start ended well: a gdb or a board that ended after its
// last answer is told now, as in the session.
void GDBHostDebugger::holdStartFailures(bool held)
{
    m_wait.startGoesOn = held;
    if (held)
        return;
    const QString loss = std::exchange(m_wait.lossHeld, QString());
    if (std::exchange(m_wait.exitHeld, false) && m_process) {
        reportError(QStringLiteral("gdb exited unexpectedly ") + m_errorTail.endOf(*m_process));
        notifyProgramExited();
    } else if (!loss.isEmpty()) {
        reportError(loss);
    }
}

void GDBHostDebugger::targetInput(const QString &text)
{
    if (m_inferiorPty.isOpen() && !m_terminalPty.isOpen())
        PseudoTerminal::writeAll(m_inferiorPty.fd(), text.toUtf8());
}

// A board gdb started itself ends with the session: there is nothing to
// leave running (and gdb would wait for the board to leave its pipe).
void GDBHostDebugger::detachRemote()
{
    if (!m_remote || !m_process || m_ownBoard || m_waits.inEvents())
        return;
    m_gdbExitNoticed = true;
    executeWaited(QStringLiteral("-target-detach"));
}

void GDBHostDebugger::stopDebugger()
{
    // The frames of the wait go on once the window's events return: the
    // session ends after them.
    if (m_waits.inEvents()) {
        m_waits.requestEnd();
        return;
    }
    // An end asked for inside the end's own waits is this one.
    if (m_wait.ending)
        return;
    const QScopedValueRollback ending(m_wait.ending, true);
    // A start that failed is told by its failure.
    m_wait.startGoesOn = m_wait.exitHeld = false;
    m_wait.lossHeld.clear();
    // What the program wrote last, often after its exit was told, is
    // shown before its terminal closes.
    carryTerminal();
    // gdb's end is asked for now: it is no news.
    m_gdbExitNoticed = true;
    m_wait.awaited.clear();
    m_hitBreakpoints.clear(); // may name a breakpoint the late changes keep
    m_wait.late.clear();
    // A command gdb never answered: gdb is not waited for.
    for (GDBRunWait *unanswered : {&m_wait.run, &m_wait.read}) {
        if (unanswered->pending()) {
            unanswered->end();
            m_unresponsive = true;
        }
    }
    m_wait.breaking.invalidate();
    if (m_process)
        endGdb();
    releaseSession();
}

// gdb and what it started share one grace, however gdb answers (or does
// not): the board behind a pipe is ended first (gdb would give it five
// seconds to leave its pipe), a running remote program is interrupted,
// then gdb is asked to exit and its input closed. It is killed once the
// grace has passed, and what it left is ended after it, without holding
// the window (GDBProcessEnding).
void GDBHostDebugger::endGdb()
{
    QDeadlineTimer grace(exitGrace);
    const auto remaining = [&grace] { return int(std::max<qint64>(0, grace.remainingTime())); };
    m_children.note(pid_t(m_process->processId()));
    if (m_ownBoard) {
        m_children.endAll(remaining());
    } else if (m_remote && !m_stopped && !m_unresponsive && !sendCommand(QStringLiteral("-exec-interrupt --all")).isEmpty()) {
        // Only the records are read (the refresh after a stop is of no use now).
        while (!m_stopped && remaining() > 0 && m_process->state() == QProcess::Running) {
            poll();
            if (!m_stopped)
                m_process->waitForReadyRead(std::min(remaining(), 10));
        }
    }
    if (!m_remote && m_pid != 0)
        interruptProcess(pid_t(m_pid));
    sendCommand(QStringLiteral("-gdb-exit"));
    // gdb also ends when its input does.
    m_process->closeWriteChannel();
    // Its output is no longer looked at.
    QObject::disconnect(m_process.get(), nullptr, nullptr, nullptr);
    m_process->closeReadChannel(QProcess::StandardError);
    // A gdb that stopped answering is not waited for.
    m_endings.push_back(std::make_unique<GDBProcessEnding>(std::move(m_process), std::exchange(m_children, {}),
                                                           m_unresponsive ? 0 : remaining()));
}

void GDBHostDebugger::releaseSession()
{
    // What gdb left when it was gone already; the endings that are done.
    m_children.endAll(exitGrace);
    std::erase_if(m_endings, [](const auto &ending) { return ending->isDone(); });
    m_ownBoard = false;
    m_programName.clear();
    setLoadedProgram(QString());
    m_output.clear();
    m_flood.reset();
    m_registers.clear();
    m_registerGroup.clear();
    m_pointerSize = 0;
    m_currentFrame = nullptr;
    m_typeCache.clear();
    m_sourceAddressMap.clear();
    for (auto &breakpoint : m_breakpoints)
        m_endedBreakpoints.push_back(std::move(breakpoint));
    m_breakpoints.clear();
    m_hitBreakpoints.clear();
    m_inferiorPty.close();
    m_terminalPty.close();
    if (m_terminalProcess) {
        m_terminalProcess->kill();
        m_terminalProcess->waitForFinished(1000);
    }
    m_terminalProcess.reset();
    m_terminalDecoder.resetState();
}
