#pragma once

#include "debugger/host/gdberrortail.h"
#include "debugger/host/gdboutputbuffer.h"
#include "debugger/host/gdboutputflood.h"
#include "debugger/host/gdbprocessending.h"
#include "debugger/host/gdbwaitdisplay.h"
#include "debugger/host/hostdebugger.h"
#include "debugger/host/hostdebuggertypecache.h"
#include "debugger/host/processdescendants.h"
#include "debugger/host/pseudoterminal.h"
#include "objectfile/sourceaddressmap.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringDecoder>

#include <memory>
#include <functional>
#include <set>
#include <vector>

class GDBBreakpoint;
class GDBFrame;
class GDBMIRecord;
class GDBMIResult;
class GDBOutputPanes;
class GDBRegister;
class GDBThread;
class HostDebuggerHost;
class HostDebuggerPrompts;
class QProcess;
struct GDBSessionSettings;

// The debugger of host programs: it drives a gdb child process through its
// machine interface (GDB/MI), locally, through a gdbserver, or through ssh
// that runs gdbserver on another machine.
//
// Every command goes through executeCommand, which sends it with a token of
// its own and takes only the result record with that token as its answer:
// the result class ("done", "running", "error", ...) or the channel's own
// "timeout", "gdb-stopped", "write-failed", "busy", "cancelled",
// "deferred", "program-ended" (nothing is sent once the program ended),
// "invalid-command" (a text holding a line feed, carriage return or NUL is
// never sent) and "record-too-large" (an answer of more nodes than
// GDBMIResult's budget, refused whole). Asynchronous records met on the way
// are handled at once: they change the run state, the threads and the
// process id, carry the program's output, and fill gdb's panes.
//
// Each command has a limit (10 s), however much gdb writes meanwhile; a
// session's own step that lasts is shown (GDBWaitDisplay: the window
// repaints, Cancel); a window's command, a run command and the refresh
// after a stop wait for a slow answer in later polls, beside the window;
// nothing is kept of a read gdb did not answer. A command that gets no
// answer within its limit marks gdb as not answering: the user is told
// once ("gdb did not answer CMD within N s") and offered to end the
// session, and every later command answers "timeout" at once, unsent,
// until a result record arrives. A gdb that ends in the middle of a
// session is told once ("gdb exited unexpectedly (exit status N)" and its
// last lines on standard error, "debugStopClicked" queued); one that ends
// during the start is that start's failure alone. debugger/host/README.md
// lists what the window does with each command's late or refused answer.
class GDBHostDebugger : public HostDebugger
{
public:
    // The cap on one line of gdb's output: more ends the session ("gdb output line too long").
    static constexpr qsizetype maximumLineLength = 64 * 1024 * 1024;
    // The cap on gdb's output unhandled (the process's buffer and ours) or behind.
    static constexpr qsizetype maximumHeldOutput = 64 * 1024 * 1024;

    GDBHostDebugger();
    ~GDBHostDebugger() override;

    // The window that runs the debugger; not owned, null for none.
    void setHost(HostDebuggerHost *host) { m_host = host; }
    HostDebuggerHost *host() const { return m_host; }
    // Appended to "--interpreter=mi" when greater than 0.
    void setMIVersion(int version) { m_miVersion = version; }
    // How long a command waits for its answer, and a stop for the program
    // to stop (10001 ms unless changed).
    void setCommandTimeout(int milliseconds) { m_commandTimeout = milliseconds; }
    int commandTimeout() const { return m_commandTimeout; }
    // Leaves a remote program running ("-target-detach") before the session ends.
    void detachRemote();

    // The terminal device the program's input and output go to (empty: a
    // pseudo-terminal of the debugger's own).
    virtual QString terminalTTY() = 0;
    // The command line of the external terminal the program runs in.
    virtual QString terminalCommandLine() = 0;

    // ---- the debug session (gdbhostdebuggersession.cpp)
    // Starts gdb for the element's program; throws HException. A start that
    // throws leaves what it made for stopDebugger to release.
    void startDebugger(ProjectElement *element, const QString &configuration, bool attach) override;
    // Ends the program, the board gdb started and gdb, and releases the
    // session; never throws. Asked from the window's events during a wait,
    // it is done once the wait has returned.
    void stopDebugger() override;
    // Typed text for the program, through its pseudo-terminal when no
    // external terminal shows it.
    void targetInput(const QString &text) override;

    // ---- the command channel (gdbhostdebuggerchannel.cpp)
    // The host's object, on which "debugStopClicked" is queued when the
    // program has exited.
    QObject *callbackObject() override;
    // A command that changes gdb's state (a breakpoint, a write) brings `late`:
    // it goes behind what gdb owes, and an answer that comes after it returned
    // ("deferred", "timeout") is given to `late` when it comes.
    QString executeCommand(const QString &command, GDBMIResult *results = nullptr, GDBLateAnswer late = {});
    // executeCommand shown as a wait at once (`text`). Any wait: a command
    // asked from the window's events meanwhile answers "busy"; a cancel
    // "cancelled" (gdb interrupted, counted as not answering).
    QString executeShowingWait(const QString &command, const QString &text, GDBMIResult *results = nullptr);
    // executeCommand for a step of the session's own (a download, a reset):
    // it may hold the window for its whole time-out. A command of the
    // window's own is awaited beside it past GDBWaitDisplay::shownAfter.
    QString executeWaited(const QString &command, GDBMIResult *results = nullptr);
    // A wait on gdb is on the stack (the window's events may run inside it).
    bool isWaiting() const { return m_waits.isWaiting(); }
    // Writes the text and a line feed; false when not all of it was written.
    bool writeLine(const QString &text);
    // Moves what gdb wrote into the input buffer; true when it is not empty.
    bool readOutput();
    // Takes one complete line off the input buffer and handles it; true
    // with its parts when it is a record.
    bool readRecord(GDBMIRecord &record);
    // The class of a record; what follows its first ',' is parsed into
    // `results` (cleared without one).
    static QString splitResultRecord(const GDBMIRecord &record, GDBMIResult &results);
    // The bracket of an operation that needs the program stopped: the
    // outermost begin stops a running program, the outermost end lets it
    // run again. Both throw HException; the depth is right either way.
    void beginDebugAccess();
    void endDebugAccess();
    // withDebugAccess (gdbdebugaccess.h) runs an operation inside the bracket.
    // False once a command got no answer in time, until gdb answers again.
    bool isAnswering() const { return !m_unresponsive; }
    // Poll isStopped until it answers true (false); false after `ms`, and
    // at once while gdb is not answering.
    bool waitForStop(int ms);
    bool waitForRun(int ms);

    // ---- frames, threads and the execution point (gdbhostdebugger.cpp)
    int frameCount() override;
    Frame *frame(int index) override;
    bool framesKnown() override { return !m_unresponsive || !m_frames.empty(); }
    // "ID", "Location", "Address", "State": the Breakpoints' and the Threads window's columns.
    QStringList breakpointColumns() override;
    QStringList threadColumns() override;
    int threadCount() override;
    DebuggerThread *thread(int index) override;
    void selectThread(DebuggerThread *thread) override;
    // gdb selects a thread without a question to answer: the Threads window
    // need not hold its display during start-up.
    bool holdsDisplayDuringStartup() override;
    bool frameLocation(Frame *frame, QString &loadFile, Path &file, QString &function, int &line,
                       quint64 &programCounter, quint64 &secondAddress) override;
    // Moves the stopped program's execution point to the line.
    bool setNextStatement(const QString &loadFile, const Path &file, int line) override;
    std::set<DebuggerBreakpoint *> hitBreakpoints() override;

    // Makes the thread current and lists its frames again (also when it is
    // current already, with `force`).
    void selectThread(GDBThread *thread, bool force);
    GDBBreakpoint *findBreakpoint(const QString &number) const;
    GDBThread *findThread(const QString &id) const;
    void removeThread(GDBThread *thread);
    void clearFrames();
    void clearThreads();
    // Lists the frames of gdb's selected thread, at most the backtrace limit,
    // with their arguments and stack pointers.
    void refreshFrames();
    // Keeps a breakpoint this debugger set; the pointer stays valid until
    // deleteBreakpoint or the debugger's end.
    GDBBreakpoint *addBreakpoint(std::unique_ptr<GDBBreakpoint> breakpoint);

    // ---- memory and registers (gdbhostdebuggermemory.cpp)
    // The most bytes one "-data-read-memory-bytes" or
    // "-data-write-memory-bytes" carries; longer transfers are split.
    static constexpr quint32 memoryRequestSize = 1024;
    // The most bytes one memory dump reads, whatever count its receiver asks.
    static constexpr quint32 maximumDumpBytes = 1024 * 1024;
    using HostDebugger::readMemory;
    using HostDebugger::writeMemory;
    // False when gdb refused a request, or answered a block that is not
    // exactly the one asked for (short or elsewhere): its bytes are then 0.
    bool readMemory(quint64 address, quint32 length, unsigned char *buffer);
    bool writeMemory(quint64 address, quint32 length, const unsigned char *data);
    quint32 readMemory(const QString &space, quint64 address, quint32 count, unsigned char *buffer) override;
    quint32 writeMemory(const QString &space, quint64 address, quint32 count, const unsigned char *buffer) override;
    quint32 accessibleBytes(const QString &space, quint64 address) override;
    // Units of 1, 2, 4 or 8 bytes, little-endian; other sizes report nothing.
    void dumpMemory(const QString &space, quint64 address, quint32 byteCount, int unitSize, bool aligned,
                    MemoryDump *dump) override;
    void writeMemoryValue(const QString &space, quint64 address, quint64 value, int size,
                          bool sizedAccess) override;
    // One group, "CPU", of the registers gdb names (listed on first use).
    QStringList registerGroupNames() override;
    void registerGroupDisplay(const QString &name, bool &visible, bool &open) override;
    const QList<DebuggerRegister *> *registersOfGroup(const QString &name) override;
    bool readRegister(DebugContext *context, unsigned number, int size, bool isCPURegister,
                      quint64 &value) override;
    bool writeRegister(DebugContext *context, unsigned number, int size, quint64 value,
                       bool isCPURegister) override;
    GDBRegister *findRegister(unsigned number) const;
    // The cached register values are read again (the target was reset, a register
    // written), all of them after the next stop, whatever gdb names as changed.
    void forgetRegisterValues();

    // ---- variables and expressions (gdbhostdebuggervalues.cpp)
    // The global and static variables gdb has debug information of, by file.
    void globals(Frame *frame, VariableListBuilder *builder) override;
    void locals(Frame *frame, VariableListBuilder *builder) override;
    void arguments(Frame *frame, VariableListBuilder *builder) override;
    bool evaluateInto(DebugContext *context, const QString &name, const QString &expression,
                      VariableListBuilder *builder) override;
    bool evaluate(DebugContext *context, const QString &expression, DebugValue &value) override;
    void assign(DebugContext *context, const QString &expression, const DebugValue &value) override;
    // The program's pointer size, once per session: 8 or 4 from the class of
    // its ELF load file, else gdb's sizeof(void*); without either, half the
    // product's address digits. Memory dumps give the views twice as many
    // address digits.
    int addressSize() override;
    // "0x" and the address in as many hex digits as the program's pointers have.
    QString codeAddressText(quint64 address) override;
    QString dataAddressText(quint64 address) override;
    // Throws HException "cannot select frame" when gdb refuses the frame.
    void selectFrame(GDBFrame *frame);
    // gdb's value up to its first blank, empty when unknown (`answered` false without gdb's answer).
    QString evaluateExpression(const QString &expression, bool *answered = nullptr);
    QString addressOf(const QString &expression);
    // Reports the expression's value tree; false, with a "symbol not found" leaf, when gdb knows none.
    bool reportExpression(const DebugContext &scope, const QString &expression, VariableListBuilder *builder);

    // ---- breakpoints, line table and disassembly (gdbhostdebuggerbreakpoints.cpp)
    DebuggerBreakpoint *setSourceBreakpoint(const QString &loadFile, const Path &file, int line,
                                            const BreakpointOptions &options) override;
    DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *context, const QString &expression,
                                                const BreakpointOptions &options) override;
    // Only breakpoints of this debugger; others are left alone.
    void deleteBreakpoint(DebuggerBreakpoint *breakpoint) override;
    quint64 addressOfLine(const QString &loadFile, const Path &file, int line) override;
    // The current range in requests of disassemblyRequestSize bytes.
    DisassemblyBlock *disassembleRange() override;
    static constexpr quint32 disassemblyRequestSize = 64;
    // Null when gdb refuses the location.
    GDBBreakpoint *insertBreakpoint(const QString &location);

    // ---- run control (gdbhostdebuggerruncontrol.cpp)
    // Runs the program (a local one from its start); a non-empty location
    // gets a temporary breakpoint first.
    void start(const QString &location, bool stepInto) override;
    void attach() override;
    void go(int options) override;
    void resume() override;
    void stop() override;
    void stepInto(bool byInstruction) override;
    void stepOver(bool byInstruction) override;
    void stepOut() override;
    // Reads gdb's records and carries the program's terminal.
    void poll() override;
    // Polls; after a stop also lists the threads and frames again.
    bool isStopped() override;

    // ---- the session's state, as gdb reported it
    bool isRunning() const { return m_process != nullptr; }
    bool isRemote() const { return m_remote; }
    bool isAttach() const { return m_attach; }
    bool stoppedFlag() const { return m_stopped; }
    quint64 programProcessId() const { return m_pid; }
    const QString &programName() const { return m_programName; }
    bool librariesLoaded() const { return m_librariesLoaded; }
    GDBThread *currentThread() const { return m_currentThread; }
    GDBFrame *currentFrame() const { return m_currentFrame; }
    int accessDepth() const { return m_accessDepth; }
    QProcess *process() const { return m_process.get(); }
    // The session's terminals; -1 when closed.
    int inferiorPtyFd() const { return m_inferiorPty.fd(); }
    int terminalPtyFd() const { return m_terminalPty.fd(); }
    // The external terminal program; null without one.
    QProcess *terminalProcess() const { return m_terminalProcess.get(); }
    HostDebuggerTypeCache &typeCache() { return m_typeCache; }

protected:
    std::vector<std::unique_ptr<GDBRegister>> &registerList() { return m_registers; }
    // A start that goes on past startDebugger (a board's reset, the download,
    // the first run) holds gdb's end as its own failure until released:
    // requireGdbRunning then throws it; an end the release finds is told.
    void holdStartFailures(bool held);
    void requireGdbRunning(); // throws when gdb ended during the start

private:
    // gdbhostdebuggersession.cpp
    void startGdb(const GDBSessionSettings &settings);
    void connectRemote(const GDBSessionSettings &settings);
    QString sshConnectionCommand(const GDBSessionSettings &settings);
    void setUpTerminal(ProjectElement *element, const QString &configuration, const GDBSessionSettings &settings);
    void startExternalTerminal(QStringList words);
    void requireDone(const QString &command, const QString &failure, GDBMIResult *results = nullptr);
    void endGdb();
    void releaseSession();
    // gdbhostdebuggerchannel.cpp
    QString sendCommand(const QString &command); // its token; empty when not written
    QString takeAnswer(const GDBMIRecord &record, GDBMIResult *results);
    void noteStaleAnswer(const GDBMIRecord &record);
    void watchOutput(); // what the event loop looks for in gdb's output
    void handleRecord(const GDBMIRecord &record);
    void handleExecRecord(const GDBMIRecord &record);
    void handleNotification(const GDBMIRecord &record);
    void endSessionForOutput(const QString &reason);
    QString noticeUnanswered(const QString &command, const QString &failure = QString());
    void offerEnd(const QString &message);
    // What the window shows again, from its event loop: the stop, or its breakpoints and code marks.
    enum class ShownAgain { Stop, Marks };
    void showAgainLater(ShownAgain what);
    void cancelCommand();
    bool settleWait(GDBRunWait &wait); // false while gdb's answer is awaited
    bool awaitOwedRead(); // in full, shown: false when it did not come
    void reportLater(const QString &text); // from the window's event loop (at once without a window)
    bool waitForState(bool stopped, int ms);
    QString waitForAnswer(const QString &token, const QString &command, GDBMIResult *results);
    bool waitSliceCancelled(const QElapsedTimer &timer);
    void noticeGdbExit();
    void noticeRemoteLoss(const QString &text);
    void notifyProgramExited();
    void postToWindow(std::function<void(QObject *window)> call); // once no wait is on the stack
    // gdbhostdebugger.cpp
    void readStackPointers();
    // gdbhostdebuggerruncontrol.cpp
    void runCommand(const QString &command, const char *expected, const char *failure, bool mayDefer = false);
    bool boardLost(const QString &message);
    void carryTerminal();
    bool refreshAfterStop(); // false when a command was left to later polls
    void refreshThreads();
    void markChangedRegisters();
    // gdbhostdebuggermemory.cpp
    bool readMemoryBlocks(quint64 address, quint32 length, unsigned char *buffer);
    bool writeMemoryBlocks(quint64 address, quint32 length, const unsigned char *data);
    // gdbhostdebuggervalues.cpp
    bool reportVariableCreate(const QString &createArgument, const QString &expression, VariableListBuilder *builder);
    // "-var-create - * EXPRESSION" of an expression quoted as one argument.
    QString createVariable(const QString &expression, GDBMIResult &results);
    void deleteVariable(const QString &name);

    HostDebuggerHost *m_host = nullptr;
    std::unique_ptr<QProcess> m_process;
    std::vector<std::unique_ptr<GDBProcessEnding>> m_endings; // gdbs of ended sessions on their way out
    QString m_programName;
    int m_miVersion = 0;
    int m_commandTimeout = 10001;
    GDBOutputBuffer m_output;
    GDBErrorTail m_errorTail; // gdb's standard error: to its console, the last lines kept
    GDBErrorTail *m_connectionLog = nullptr; // gdb's log while it connects to a remote target
    GDBOutputFlood m_flood{maximumHeldOutput};
    bool m_heldOutputCheckQueued = false;
    // A command got no answer in time and none has arrived since.
    bool m_unresponsive = false;
    GDBWaitState m_wait;
    GDBWaitDisplay m_waits;
    QObject m_callContext; // the queued calls to the window die with the debugger
    quint64 m_lastToken = 0;
    bool m_gdbExitNoticed = false; // gdb's end was told, or the session ends by request
    bool m_remoteLossTold = false;
    DescendantsRecord m_children; // what gdb started (a board behind a pipe, the program)
    bool m_ownBoard = false; // the target is a board gdb started behind a pipe
    bool m_consoleOutput = true;
    bool m_debugOutput = false;
    bool m_stopped = true;
    bool m_stoppedBeforeAccess = true;
    int m_accessDepth = 0;
    HostDebuggerTypeCache m_typeCache;
    // The breakpoints of the session, and those of sessions that ended:
    // the Breakpoints window forgets its placements at a session's end
    // without deleting them, and a placement still read then reads a live
    // object, so they are freed by deleteBreakpoint or with the debugger.
    std::vector<std::unique_ptr<GDBBreakpoint>> m_breakpoints;
    std::vector<std::unique_ptr<GDBBreakpoint>> m_endedBreakpoints;
    std::set<DebuggerBreakpoint *> m_hitBreakpoints;
    std::vector<std::unique_ptr<GDBFrame>> m_frames;
    GDBFrame *m_currentFrame = nullptr;
    std::vector<std::unique_ptr<GDBThread>> m_threads;
    GDBThread *m_currentThread = nullptr;
    std::vector<std::unique_ptr<GDBRegister>> m_registers;
    QList<DebuggerRegister *> m_registerGroup;
    int m_pointerSize = 0;
    bool m_registersForgotten = false; // the cached values differ from gdb's point of comparison
    quint64 m_pid = 0;
    SourceAddressMap m_sourceAddressMap;
    bool m_librariesLoaded = false;
    bool m_attach = false;
    bool m_remote = false;
    PseudoTerminal m_inferiorPty;
    PseudoTerminal m_terminalPty;
    std::unique_ptr<QProcess> m_terminalProcess;
    // The program's output is UTF-8 that may be cut anywhere between reads.
    QStringDecoder m_terminalDecoder{QStringDecoder::Utf8};
};
