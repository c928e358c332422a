#pragma once

// What the gdb debugger's tests share: a host project whose properties say
// how to start gdb, the window the debugger reports to (its panes, prompts
// and the object of the "debugStopClicked" slot), a debugger that keeps the program's
// output, fixture programs compiled at test time, and a deadline for waits.

#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdboutputpanes.h"
#include "debugger/host/hostdebuggerhost.h"
#include "debugger/host/hostdebuggerprompts.h"
#include "debugger/host/tools/hostprocesschooser.h"
#include "project/projectelement.h"
#include "projectsystems/gcc/gcchostprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "support/path.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

namespace gdbsession {

// The host project system with the program path the test built.
class TestProjectSystem : public GCCHostProjectSystem
{
public:
    explicit TestProjectSystem(MacroTable *macros)
        : GCCHostProjectSystem(macros, QString(), QString(), QStringList(), QStringLiteral("/usr/bin"), false,
                               false, false, false, false, true)
    {
    }

    QString programPath;
    QString outputFilePath(ProjectElement *, const QString &, int) override { return programPath; }
};

class TestPrompts : public HostDebuggerPrompts, public HostProcessChooser
{
public:
    std::optional<QString> remoteId;
    std::optional<qint64> processId;
    QStringList offered;
    // The messages of the offers to end a session, and the answer.
    QStringList endOffers;
    bool endSession = false;

    std::optional<QString> askRemoteProcessId(const QString &lastId) override
    {
        offered << lastId;
        return remoteId;
    }
    bool offerEndingSession(const QString &message) override
    {
        endOffers << message;
        return endSession;
    }
    // The waits shown, and after how many slices the user cancels (0:
    // never); a slice may run `duringWait`. With `watched` set, only the
    // waits whose text starts with it are kept, counted and cancelled: on
    // a loaded machine any other command may last long enough to be shown.
    QString watched;
    QStringList waits;
    int waitSlices = 0;
    int cancelAfter = 0;
    std::function<void()> duringWait;
    void beginWait(const QString &text) override
    {
        m_watching = text.startsWith(watched);
        if (m_watching)
            waits << text;
    }
    bool waitCancelled() override
    {
        if (!m_watching)
            return false;
        ++waitSlices;
        if (duringWait)
            duringWait();
        return cancelAfter > 0 && waitSlices >= cancelAfter;
    }
    void endWait() override
    {
        if (m_watching)
            waits << QStringLiteral("ended");
        m_watching = false;
    }
    // The waits shown beside the window (each followed by "ended" once it
    // ended), and whether the user cancels the one shown.
    QStringList backgroundWaits;
    bool cancelBackgroundWait = false;
    void beginBackgroundWait(const QString &text) override { backgroundWaits << text; }
    bool backgroundWaitCancelled() override { return cancelBackgroundWait; }
    void endBackgroundWait() override { backgroundWaits << QStringLiteral("ended"); }
    std::optional<qint64> choose(const QString &filter) override
    {
        offered << filter;
        return processId;
    }

private:
    bool m_watching = false;
};

// One solution with one project "P", configuration "Debug".
class TestHost : public HostDebuggerHost
{
public:
    TestHost() : system(&macros)
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        auto element = system.createElement(QStringLiteral("project"));
        element->setDisplayName(QStringLiteral("P"));
        project = solution->appendChild(std::move(element));
    }

    void set(const char *key, const QString &value)
    {
        system.setPropertyValue(project, system.findPropertyClass(QLatin1String(key)), QStringLiteral("Debug"),
                                value);
    }

    ProjectSystem *projectSystem() override { return &system; }
    MacroTable *macroTable() override { return &macros; }
    QObject *callbackObject() override { return window; }
    GDBOutputPanes *outputPanes() override { return &panes; }
    HostDebuggerPrompts *prompts() override { return &questions; }
    HostProcessChooser *processChooser() override { return &questions; }
    void showStatus(const QString &text) override { statusLines << text; }
    void clearStatus(const QString &text) override { clearedStatusLines << text; }
    void debuggerStateChanged() override
    {
        ++stateChanges;
        if (showStopAgain)
            showStopAgain();
    }
    void breakpointsSetLate() override
    {
        ++lateBreakpoints;
        if (placeBreakpointsAgain)
            placeBreakpointsAgain();
    }

    MacroTable macros;
    TestProjectSystem system;
    ProjectElement *project = nullptr;
    // The window's object with a "debugStopClicked" slot (moc runs on the
    // test files only, so each test brings its own).
    QObject *window = nullptr;
    GDBOutputTexts panes;
    TestPrompts questions;
    QStringList statusLines;
    QStringList clearedStatusLines; // taken away if still shown
    int stateChanges = 0; // the window asked to show the stop again
    std::function<void()> showStopAgain; // what the window does then
    int lateBreakpoints = 0; // the window asked to place its breakpoints again
    std::function<void()> placeBreakpointsAgain; // what the window does then
};

// The debugger of the tests: the program's output and the errors kept.
class TestDebugger : public GDBHostDebugger
{
public:
    explicit TestDebugger(TestHost *host) { setHost(host); }
    ~TestDebugger() override { stopDebugger(); }

    QString tty;
    QString terminalCommand;
    QString output;
    QStringList errors;

    QString terminalTTY() override { return tty; }
    QString terminalCommandLine() override { return terminalCommand; }
    void targetOutput(const QString &text) override { output += text; }
    void reportError(const QString &text) override { errors << text; }

    // Starts the session for the host's project; the failure's text, or an
    // empty text.
    QString startFor(TestHost &host, bool attach = false)
    {
        try {
            startDebugger(host.project, QStringLiteral("Debug"), attach);
        } catch (const HException &failure) {
            return failure.text();
        }
        return QString();
    }
};

// Polls (isStopped, which reads gdb and the program's terminal, and the
// event loop for queued calls) until the condition holds; false after the
// time.
inline bool pollUntil(GDBHostDebugger &debugger, const std::function<bool()> &condition, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        debugger.poll();
        QCoreApplication::processEvents();
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        if (QProcess *gdb = debugger.process(); gdb && gdb->state() == QProcess::Running)
            gdb->waitForReadyRead(10);
        else
            QThread::msleep(10);
    }
}

// Copies the fixture source into the directory under `sourceName` and
// compiles it there with the compiler (gcc or g++), with debugging
// information, no optimisation and threads, to `programName`; the error,
// or an empty text. gdb is kept from asking for a symbol server (it would
// ask, or fetch) from then on.
inline QString buildFixtureProgram(const QString &compiler, const QString &fixture, const QString &directory,
                                   const QString &sourceName, const QString &programName)
{
    qunsetenv("DEBUGINFOD_URLS");
    const QString source = directory + QLatin1Char('/') + sourceName;
    if (fixture.isEmpty() || !QFile::copy(fixture, source))
        return QStringLiteral("cannot copy the fixture ") + fixture;
    QProcess compile;
    compile.start(compiler, {QStringLiteral("-g"), QStringLiteral("-O0"), QStringLiteral("-pthread"),
                             QStringLiteral("-o"), directory + QLatin1Char('/') + programName, source});
    if (!compile.waitForFinished(60000))
        return compiler + QStringLiteral(" did not finish");
    if (compile.exitCode() != 0)
        return QString::fromLocal8Bit(compile.readAllStandardError());
    return QString();
}

// The session fixture as "session.c", compiled by gcc to "session".
inline QString buildSessionProgram(const QString &gcc, const QString &fixture, const QString &directory)
{
    return buildFixtureProgram(gcc, fixture, directory, QStringLiteral("session.c"), QStringLiteral("session"));
}

// The line numbers of the "marker:NAME" comments of a source.
inline QMap<QString, int> markerLines(const QString &source)
{
    QMap<QString, int> lines;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QStringList text = QString::fromUtf8(file.readAll()).split(u'\n');
    static const QRegularExpression marker(QStringLiteral("marker:(\\w+)"));
    for (int index = 0; index < text.size(); ++index) {
        const QRegularExpressionMatch match = marker.match(text.at(index));
        if (match.hasMatch())
            lines.insert(match.captured(1), index + 1);
    }
    return lines;
}

// Starts a session of the program with the argument (one word), sets a breakpoint at
// the source line and runs the program to it; the failure, or an empty text.
inline QString runToLine(TestHost &host, TestDebugger &debugger, const QString &gdb, const QString &program,
                         const QString &argument, const QString &source, int line)
{
    host.system.programPath = program;
    host.set("gdb_executable", gdb);
    host.set("load_gdbinit", QStringLiteral("No"));
    // The command's first word names the program.
    host.set("debug_command_arguments", QStringLiteral("program ") + argument);
    if (const QString failure = debugger.startFor(host); !failure.isEmpty())
        return failure;
    if (!debugger.setSourceBreakpoint(QString(), Path(source), line, BreakpointOptions()))
        return QStringLiteral("no breakpoint at line %1").arg(line);
    debugger.start(QString(), false);
    if (!debugger.waitForStop(20000) || debugger.frameCount() == 0)
        return QStringLiteral("the program did not stop");
    return QString();
}

// The "NAME VALUE SIZE" lines a fixture program wrote: VALUE and SIZE by
// NAME.
inline QMap<QString, QStringList> expectedValues(const QString &path)
{
    QMap<QString, QStringList> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList words = line.split(u' ');
        const QString name = words.takeFirst();
        values.insert(name, words);
    }
    return values;
}

} // namespace gdbsession
