// Debug sessions with real gdb on a program compiled at test time: the
// program's terminal in both directions, its arguments, its exit, awkward
// file names, a gdbserver on the loopback address, gdbserver reached
// through a fake ssh (the only remote: it runs the remote command locally),
// and ptycom joining a terminal to a pseudo-terminal.

#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbpipeprogram.h"
#include "debugger/host/pseudoterminal.h"
#include "support/processtable.h"
#include "tests/freeport.h"
#include "tests/hostdebugger/gdbsessionfixture.h"
#include "tests/hostdebugger/testgdb.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace gdbsession;

namespace {

class StopCounter : public QObject
{
    Q_OBJECT
public:
    int stops = 0;
public Q_SLOTS:
    void debugStopClicked() { ++stops; }
};

// The fake ssh: logs its arguments, one a line, then runs the command
// after "-T" and the destination with sh -c, here.
const char fakeSsh[] = R"(#!/bin/sh
for word in "$@"; do printf '%s\n' "$word" >> "$FAKE_SSH_LOG"; done
while [ $# -gt 0 ] && [ "$1" != "-T" ]; do shift; done
shift 2
exec sh -c "$*"
)";

// The ids of the living processes whose command line is exactly `words`.
QList<qint64> processesRunning(const QStringList &words)
{
    QList<qint64> found;
    const QByteArray wanted = words.join(QChar(0)).toUtf8() + '\0';
    for (const ProcessStat &stat : ProcessStat::all()) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(stat.pid()));
        if (stat.living() && commandLine.open(QIODevice::ReadOnly) && commandLine.readAll() == wanted)
            found << stat.pid();
    }
    return found;
}

} // namespace

class TestGdbSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void programTalksThroughItsTerminal();
    void argumentsArriveAsGiven();
    void programFileNames_data();
    void programFileNames();
    void loadedProgram_data();
    void loadedProgram();
    void gdbServer();
    void sshGdbServer();
    void sshAttach();
    void boardBehindAPipeEndsWithTheSession_data();
    void boardBehindAPipeEndsWithTheSession();
    void pipeProgramThatCannotStart_data();
    void pipeProgramThatCannotStart();
    void externalTerminal();
    void terminalThatCannotStart();
    void ptycomJoinsATerminal();

private:
    void useGdb(TestHost &host, const QString &program);

    QTemporaryDir m_dir;
    QString m_gdb;
    QString m_gdbserver;
    QString m_program;
    QString m_source;
};

void TestGdbSession::initTestCase()
{
    const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
    m_gdb = gdbsession::requireGdb();
    m_gdbserver = testrequire::requireProgram(QStringLiteral("gdbserver"), QStringLiteral("gdbserver"));
    if (gcc.isEmpty() || m_gdb.isEmpty() || m_gdbserver.isEmpty())
        return;
    QVERIFY(m_dir.isValid());
    const QString error = buildSessionProgram(gcc, QFINDTESTDATA("data/session.c"), m_dir.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_source = m_dir.filePath(QStringLiteral("session.c"));
    m_program = m_dir.filePath(QStringLiteral("session"));
}

void TestGdbSession::useGdb(TestHost &host, const QString &program)
{
    host.system.programPath = program;
    host.set("gdb_executable", m_gdb);
    host.set("load_gdbinit", QStringLiteral("No"));
}

void TestGdbSession::programTalksThroughItsTerminal()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    useGdb(host, m_program);
    TestDebugger debugger(&host);
    QCOMPARE(debugger.startFor(host), QString());
    QCOMPARE(debugger.programName(), QStringLiteral("session"));
    debugger.start(QString(), false);
    QVERIFY2(pollUntil(debugger, [&] { return debugger.output.contains(QLatin1String("abc")); }),
             qPrintable(debugger.output));
    debugger.targetInput(QStringLiteral("typed line\n"));
    // The program's last output may come after its exit was told.
    // The default arguments name the program only: it gets none.
    QVERIFY2(pollUntil(debugger,
                       [&] { return window.stops == 1 && debugger.output.contains(QLatin1String("argc=1 total=3")); }),
             qPrintable(debugger.output));
    QVERIFY2(debugger.output.contains(QLatin1String("got:typed line")), qPrintable(debugger.output));
    QVERIFY(debugger.programProcessId() != 0);
    debugger.stopDebugger();
    QVERIFY(!debugger.isRunning());
    QCOMPARE(debugger.inferiorPtyFd(), -1);
}

void TestGdbSession::argumentsArriveAsGiven()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    useGdb(host, m_program);
    const QString pwned = m_dir.filePath(QStringLiteral("pwned"));
    host.set("debug_command_arguments",
             QStringLiteral("session \"a b\" it's $HOME \"x;touch %1\" * \"\\\"q\\\"\"").arg(pwned));
    TestDebugger debugger(&host);
    QCOMPARE(debugger.startFor(host), QString());
    debugger.start(QString(), false);
    QVERIFY(pollUntil(debugger, [&] { return debugger.output.contains(QLatin1String("abc")); }));
    debugger.targetInput(QStringLiteral("\n"));
    const QString expected = QStringLiteral("argc=7 total=3\r\n[a b]\r\n[it's]\r\n[$HOME]\r\n[x;touch %1]\r\n[*]\r\n[\"q\"]\r\n")
                                 .arg(pwned);
    QVERIFY2(pollUntil(debugger, [&] { return window.stops == 1 && debugger.output.contains(expected); }),
             qPrintable(debugger.output));
    QVERIFY(!QFileInfo::exists(pwned));
}

// What the shell would say of a pipe target's program that is not there,
// for a start whose gdb lost the shell's word (it ended before gdb wrote to
// it); nothing for a program that is there or a command the shell decides.
void TestGdbSession::pipeProgramThatCannotStart_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("failure");
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QTest::newRow("on the PATH") << "| board -M x -gdb stdio" << QString();
    QTest::newRow("not on the PATH") << "| qemu-system-arm -M x" << "qemu-system-arm: command not found";
    QTest::newRow("no pipe sign, blanks first") << "  qemu-system-arm" << "qemu-system-arm: command not found";
    QTest::newRow("a folder's name, not a program") << "| sub -M x" << "sub: command not found";
    QTest::newRow("a path that is there") << "| " + bin + "/board -M x" << QString();
    QTest::newRow("a path that names no file") << "| /nonexistent/qemu -M x" << "/nonexistent/qemu: No such file or directory";
    QTest::newRow("a variable") << "| $BOARD -M x" << QString();
    QTest::newRow("an assignment first") << "| QEMU_AUDIO_DRV=none qemu-system-arm" << QString();
    QTest::newRow("a builtin") << "| exec qemu-system-arm" << QString();
    QTest::newRow("quoted") << "| 'qemu-system-arm' -M x" << QString();
    QTest::newRow("a subshell") << "| (qemu-system-arm)" << QString();
    QTest::newRow("nothing") << "|  " << QString();
}

void TestGdbSession::pipeProgramThatCannotStart()
{
    QFETCH(QString, command);
    QFETCH(QString, failure);
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin + QStringLiteral("/sub")));
    QFile board(bin + QStringLiteral("/board"));
    QVERIFY(board.open(QIODevice::WriteOnly));
    board.write("#!/bin/sh\n");
    board.close();
    QVERIFY(board.setPermissions(board.permissions() | QFileDevice::ExeOwner));
    QCOMPARE(gdbPipeProgramFailure(command, QStringLiteral("/nonexistent/bin:") + bin), failure);
}

void TestGdbSession::programFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("debugged");
    QTest::newRow("blanks, quotes and a dollar") << QStringLiteral("we ird \"q' $x") << true;
    QTest::newRow("line feed") << QStringLiteral("line\nfeed") << false;
}

void TestGdbSession::programFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, debugged);
    const QString program = m_dir.filePath(name);
    QFile::remove(program);
    QVERIFY(QFile::copy(m_program, program));
    TestHost host;
    StopCounter window;
    host.window = &window;
    useGdb(host, program);
    TestDebugger debugger(&host);
    const QString failure = debugger.startFor(host);
    if (!debugged) {
        QCOMPARE(failure, QStringLiteral("cannot set executable ") + program);
        return;
    }
    QCOMPARE(failure, QString());
    debugger.start(QString(), false);
    QVERIFY(pollUntil(debugger, [&] { return debugger.output.contains(QLatin1String("abc")); }));
    debugger.targetInput(QStringLiteral("\n"));
    QVERIFY(pollUntil(debugger, [&] { return window.stops == 1; }));
}

// The session's program counts as loaded while gdb runs, named as gdb
// found it: a relative program path from gdb's working directory.
void TestGdbSession::loadedProgram_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute path") << false;
    QTest::newRow("relative to the working directory") << true;
}

void TestGdbSession::loadedProgram()
{
    QFETCH(bool, relative);
    TestHost host;
    useGdb(host, relative ? QFileInfo(m_program).fileName() : m_program);
    if (relative)
        host.set("debug_working_directory", m_dir.path());
    TestDebugger debugger(&host);
    QVERIFY(debugger.loadedFiles().isEmpty());
    QCOMPARE(debugger.startFor(host), QString());
    QCOMPARE(debugger.loadedFiles(), QStringList{m_program});
    QVERIFY(debugger.loadFileNames().isEmpty());
    debugger.stopDebugger();
    QVERIFY(debugger.loadedFiles().isEmpty());
}

void TestGdbSession::gdbServer()
{
    const int port = testports::freeLoopbackPort();
    QVERIFY(port > 0);
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(m_gdbserver, {QStringLiteral("127.0.0.1:%1").arg(port), m_program});
    QVERIFY(server.waitForStarted(30000));
    server.closeWriteChannel();
    // gdbserver says so once it listens.
    QDeadlineTimer listening(30000);
    QByteArray said;
    while (!said.contains("Listening") && !listening.hasExpired() && server.waitForReadyRead(1000))
        said += server.readAll();
    QVERIFY2(said.contains("Listening"), said.constData());

    TestHost host;
    StopCounter window;
    host.window = &window;
    useGdb(host, m_program);
    host.set("remote_target", QStringLiteral("127.0.0.1:%1").arg(port));
    host.set("remote_protocol", QStringLiteral("GDB Server"));
    host.set("gdb_debug_output", QStringLiteral("Yes"));
    TestDebugger debugger(&host);
    QCOMPARE(debugger.startFor(host), QString());
    QVERIFY(debugger.isRemote());
    QVERIFY(host.panes.debug().contains(QStringLiteral("target remote 127.0.0.1:%1\n").arg(port)));
    QVERIFY(!host.panes.debug().contains(QLatin1String("-exec-arguments")));
    debugger.start(QString(), false);
    QVERIFY(host.panes.debug().contains(QLatin1String("-exec-continue\n")));
    QVERIFY2(pollUntil(debugger, [&] { return window.stops == 1; }), qPrintable(host.panes.debug().right(2000)));
    debugger.stopDebugger();
    // It may have ended already, seen by the event loop of the polls.
    const bool finished = server.state() == QProcess::NotRunning || server.waitForFinished(30000);
    said += server.readAll();
    QVERIFY2(finished, said.constData());
    QVERIFY2(said.contains("abc"), said.constData());
}

void TestGdbSession::sshGdbServer()
{
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    QFile ssh(bin + QStringLiteral("/ssh"));
    QVERIFY(ssh.open(QIODevice::WriteOnly));
    ssh.write(fakeSsh);
    ssh.close();
    QVERIFY(ssh.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString log = m_dir.filePath(QStringLiteral("ssh.log"));
    QFile::remove(log);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + path);
    qputenv("FAKE_SSH_LOG", log.toUtf8());
    const auto restore = qScopeGuard([path] { qputenv("PATH", path); });

    TestHost host;
    useGdb(host, m_program);
    const QString pwned = m_dir.filePath(QStringLiteral("pwned-remote"));
    host.set("remote_target", QStringLiteral("devbox"));
    host.set("remote_ssh_executable", QStringLiteral("ssh"));
    host.set("remote_ssh_additional_options", QStringLiteral("-o;Opt=a b"));
    host.set("debug_command_arguments", QStringLiteral("session a'b \"x;touch %1\" \"c d\"").arg(pwned));
    host.set("gdb_debug_output", QStringLiteral("Yes"));
    TestDebugger debugger(&host);
    QCOMPARE(debugger.startFor(host), QString());
    // Each word quoted for the local shell, the remote command's words once
    // more for the remote one.
    const QString remote = QStringLiteral("gdbserver - %1 'a'\\''b' 'x;touch %2' 'c d'").arg(m_program, pwned);
    const QString command = QStringLiteral("target remote | ssh -o 'Opt=a b' -T devbox ")
                            + gdbcommandtext::shellQuoted(remote);
    QVERIFY2(host.panes.debug().contains(command + QLatin1Char('\n')), qPrintable(host.panes.debug().left(3000)));
    QFile logged(log);
    QVERIFY(logged.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(logged.readAll()),
             QStringLiteral("-o\nOpt=a b\n-T\ndevbox\n") + remote + QLatin1Char('\n'));
    debugger.start(QString(), false);
    QVERIFY2(pollUntil(debugger, [&] { return debugger.output.contains(QLatin1String("[c d]")); }),
             qPrintable(debugger.output));
    QVERIFY2(debugger.output.contains(QStringLiteral("[a'b]\n[x;touch %1]\n[c d]").arg(pwned)),
             qPrintable(debugger.output));
    debugger.stopDebugger();
    QVERIFY(!QFileInfo::exists(pwned));
}

void TestGdbSession::sshAttach()
{
    TestHost host;
    useGdb(host, m_program);
    host.set("remote_target", QStringLiteral("devbox"));
    host.set("remote_ssh_executable", QStringLiteral("/nonexistent/ssh"));
    host.questions.remoteId = std::nullopt;
    TestDebugger cancelled(&host);
    QCOMPARE(cancelled.startFor(host, true), QStringLiteral("attach cancelled"));
    cancelled.stopDebugger();

    host.questions.remoteId = QStringLiteral("12; touch x");
    TestDebugger hostile(&host);
    QCOMPARE(hostile.startFor(host, true), QStringLiteral("invalid process id"));
    hostile.stopDebugger();

    host.set("gdb_debug_output", QStringLiteral("Yes"));
    host.questions.remoteId = QStringLiteral("4321");
    TestDebugger given(&host);
    given.setCommandTimeout(5000);
    // The ssh named cannot start: the connection fails, after the command
    // was formed with the id.
    QVERIFY(given.startFor(host, true).startsWith(QLatin1String("Connection to gdbserver failed")));
    QVERIFY(host.panes.debug().contains(QLatin1String("'gdbserver - --attach 4321'")));
    given.stopDebugger();
    host.questions.remoteId = std::nullopt;
    TestDebugger again(&host);
    QCOMPARE(again.startFor(host, true), QStringLiteral("attach cancelled"));
    QCOMPARE(host.questions.offered.last(), QStringLiteral("4321"));
}

void TestGdbSession::boardBehindAPipeEndsWithTheSession_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<QString>("failure");
    QTest::newRow("a board that answers") << true << 0 << QString();
    QTest::newRow("a board that never answers, timed out") << false << 0 << "Connection to gdbserver failed.";
    QTest::newRow("a board that never answers, cancelled") << false << 3 << "Connection to gdbserver cancelled.";
}

// gdb starts the board itself behind a pipe (gdbserver on its standard
// input and output, or a program that never answers): whether the start
// works, times out or is cancelled, the session's end leaves no process
// gdb started, and ends a board that answers at once (gdb alone would give
// it five seconds to leave the pipe).
void TestGdbSession::boardBehindAPipeEndsWithTheSession()
{
    QFETCH(bool, answers);
    QFETCH(int, cancelAfter);
    QFETCH(QString, failure);
    // A command line no other process has (the program is in this run's
    // directory, the number is this test's own).
    const QString seconds = QStringLiteral("%1.%2").arg(7000 + cancelAfter).arg(QCoreApplication::applicationPid());
    const QStringList board = answers ? QStringList{m_gdbserver, QStringLiteral("-"), m_program}
                                      : QStringList{QStringLiteral("sleep"), seconds};
    TestHost host;
    useGdb(host, m_program);
    host.set("remote_target", QStringLiteral("| ") + board.join(u' '));
    host.set("remote_protocol", QStringLiteral("GDB Server"));
    host.questions.watched = QStringLiteral("Connecting to");
    // The user cancels once gdb has started the board (on a loaded machine
    // that may take longer than the slices asked for).
    host.questions.duringWait = [&] {
        if (cancelAfter && !host.questions.cancelAfter && !processesRunning(board).isEmpty())
            host.questions.cancelAfter = std::max(cancelAfter, host.questions.waitSlices);
    };
    TestDebugger debugger(&host);
    debugger.setCommandTimeout(answers ? 30000 : 2000);
    const QString started = debugger.startFor(host);
    QVERIFY2(started.startsWith(failure), qPrintable(started));
    QVERIFY2(!processesRunning(board).isEmpty(), "gdb did not start the board");
    QElapsedTimer timer;
    timer.start();
    debugger.stopDebugger();
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!debugger.process());
    QVERIFY2(processesRunning(board).isEmpty(), qPrintable(board.join(u' ')));
}

// The external terminal is "env", which runs the installation's ptycom:
// its standard input and output are the terminal the user types into.
void TestGdbSession::externalTerminal()
{
    TestHost host;
    StopCounter window;
    host.window = &window;
    useGdb(host, m_program);
    host.macros.setSystemMacro(QStringLiteral("StudioDir"),
                               QFileInfo(QStringLiteral(PTYCOM_PATH)).absolutePath() + QStringLiteral("/.."));
    TestDebugger debugger(&host);
    debugger.terminalCommand = QStringLiteral("  env  ");
    QCOMPARE(debugger.startFor(host), QString());
    QVERIFY(debugger.terminalPtyFd() >= 0);
    QProcess *terminal = debugger.terminalProcess();
    QVERIFY(terminal);
    debugger.start(QString(), false);
    QByteArray shown;
    QVERIFY(pollUntil(debugger, [&] {
        terminal->waitForReadyRead(0);
        shown += terminal->readAllStandardOutput();
        return shown.contains("abc");
    }));
    // Typed text goes through the terminal only.
    debugger.targetInput(QStringLiteral("ignored\n"));
    terminal->write("from the terminal\n");
    terminal->waitForBytesWritten(5000);
    QVERIFY2(pollUntil(debugger, [&] {
        terminal->waitForReadyRead(0);
        shown += terminal->readAllStandardOutput();
        return window.stops == 1 && shown.contains("got:from the terminal");
    }),
             shown.toPercentEncoding().constData());
    QVERIFY(!shown.contains("ignored"));
    QCOMPARE(debugger.output, QString());
}

void TestGdbSession::terminalThatCannotStart()
{
    TestHost host;
    useGdb(host, m_program);
    TestDebugger debugger(&host);
    debugger.terminalCommand = QStringLiteral("/nonexistent/terminal -e");
    QCOMPARE(debugger.startFor(host),
             QStringLiteral("Cannot start terminal '/nonexistent/terminal'. Check 'Debug > Debug Terminal Command "
                            "Line' environment option."));
    debugger.stopDebugger();
    QCOMPARE(debugger.terminalPtyFd(), -1);

    // A terminal device of the user's: no pseudo-terminal, no external terminal.
    TestDebugger ownDevice(&host);
    ownDevice.terminalCommand = QStringLiteral("/nonexistent/terminal");
    ownDevice.tty = QStringLiteral("/dev/null");
    QCOMPARE(ownDevice.startFor(host), QString());
    QCOMPARE(ownDevice.inferiorPtyFd(), -1);
    QCOMPARE(ownDevice.terminalProcess(), nullptr);
}

// A socket pair stands in for the terminal ptycom runs in.
void TestGdbSession::ptycomJoinsATerminal()
{
    // ptycom makes the pseudo-terminal carry plain bytes both ways: no
    // echo, no line editing, no line-end mapping.
    PseudoTerminal pty;
    QVERIFY(pty.open());
    int sides[2];
    QCOMPARE(socketpair(AF_UNIX, SOCK_STREAM, 0, sides), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sides[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, sides[1], STDOUT_FILENO);
    const QByteArray program = PTYCOM_PATH;
    const QByteArray slaveName = pty.slaveName().toLocal8Bit();
    char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(slaveName.constData()),
                         nullptr};
    pid_t child = 0;
    QCOMPARE(posix_spawn(&child, program.constData(), &actions, nullptr, arguments, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sides[1]);
    const auto reap = qScopeGuard([&] {
        ::close(sides[0]);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    });

    const auto readUntil = [](int fd, const QByteArray &wanted) {
        QByteArray got;
        QDeadlineTimer deadline(10000);
        while (!got.contains(wanted) && !deadline.hasExpired()) {
            if (PseudoTerminal::bytesWaiting(fd) > 0)
                got += PseudoTerminal::readWaiting(fd);
            else
                QThread::msleep(10);
        }
        return got;
    };
    QVERIFY(PseudoTerminal::writeAll(sides[0], "typed\n"));
    QCOMPARE(readUntil(pty.fd(), "typed\n"), QByteArray("typed\n"));
    QVERIFY(PseudoTerminal::writeAll(pty.fd(), "shown"));
    QCOMPARE(readUntil(sides[0], "shown"), QByteArray("shown"));
}

QTEST_GUILESS_MAIN(TestGdbSession)
#include "tst_gdbsession.moc"
