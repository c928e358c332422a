#pragma once

#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"

class ProjectElement;

// The base of the debuggers of programs that run on the host computer. It
// answers every operation the debugger interface leaves abstract with an
// empty answer (an empty list or text, 0, false, null, nothing), except:
// addressOfLine answers ~0 (no code at any line) and lineOfAddress -1 (no
// line). It adds starting and stopping the debugger and the text passed to
// and from the debugged program. Its loadedFiles are the program a derived
// debugger names for its session (gdb holds the program's symbols itself,
// so loadFileNames stays empty).
//
// The debugger is its own owner: the interface makes its main-window
// callbacks on this object, which answers the callback object, the three
// listing and stepping switches, the error report and the backtrace limit
// with the standard answers. A derived debugger changes any of them in one
// place by overriding it; the source-line look-up and the later callbacks
// keep the standard behaviour.
//
// Names of the interface by role, for readers of the host debugger's
// operations: symbolAt = functionAt, objectSymbolAt = dataSymbolAt,
// sourceFileNames = sourceFiles, setBreakpointAtLine = setSourceBreakpoint,
// setBreakpointAtExpression = setExpressionBreakpoint, lineAddress =
// addressOfLine, sourceLineAt = lineOfAddress, jumpToLine = setNextStatement,
// listFrameVariables / listLocals / listArguments = globals / locals /
// arguments, evaluate = evaluateInto, evaluateToValue = evaluate,
// readableLength = accessibleBytes, readMemoryElements = dumpMemory (receiver
// MemoryDump), writeMemoryElement = writeMemoryValue, readMemoryBlock /
// writeMemoryBlock = readMemory / writeMemory, loadProgramFile /
// unloadProgramFile = loadSymbols / unloadSymbols, registerGroups /
// registerGroupState / registers = registerGroupNames / registerGroupDisplay
// / registersOfGroup, disassemble = disassembleRange, pointerSize =
// addressSize, ExpressionScope = DebugContext. Run control: go(options) is
// continue (GDB reads no options), resume continues the same way, poll reads
// what the debugger and the program wrote; start(location, stepInto),
// isStopped, endSession(leaveRunning) and breakpointColumns are the
// interface's. Starting and stopping the debugger itself (a debug session
// for a project element) are startDebugger and stopDebugger, apart from the
// program's start and stop.
class HostDebugger : public SymbolicDebuggerInterface, public StudioWindowDebuggerHelperFunctions
{
public:
    HostDebugger();
    ~HostDebugger() override;

    // ---- the debugger itself
    // Starts the debugger for the program of a project element in a
    // configuration; with attach it attaches to a running program.
    virtual void startDebugger(ProjectElement *element, const QString &configuration, bool attach) = 0;
    virtual void stopDebugger() = 0;
    // Text typed for the program; nothing here.
    virtual void targetInput(const QString &text);
    // Text the program wrote; nothing here.
    virtual void targetOutput(const QString &text);

    // The program whose debug information the debugger holds while a
    // session runs (setLoadedProgram); none otherwise.
    QStringList loadedFiles() override;

    // ---- callbacks of the interface, answered by the debugger
    QObject *callbackObject() override;
    bool disassemblyShowLabels() override;
    bool disassemblyShowSource() override;
    bool stepUsingHardwareStep() override;
    // Logged as an error; the host window shows it.
    void reportError(const QString &text) override;
    int maximumBacktraceCalls() override;

    // ---- the interface's abstract operations, answered empty
    int frameCount() override;
    Frame *frame(int index) override;
    void functionAt(quint64 address, QString &name, quint64 &start) override;
    void dataSymbolAt(quint64 address, QString &name, quint64 &value) override;
    bool setNextInstruction(quint64 address) override;
    bool frameLocation(Frame *frame, QString &loadFile, Path &file, QString &function, int &line,
                       quint64 &programCounter, quint64 &secondAddress) override;
    bool setNextStatement(const QString &loadFile, const Path &file, int line) override;
    QStringList loadFileNames() override;
    QStringList sourceFiles() override;
    void linesWithCode(const QString &loadFile, const Path &file, QList<int> &lines) override;
    QStringList symbolNames(const QString &loadFile, bool functionsOnly) override;
    DebuggerBreakpoint *setSourceBreakpoint(const QString &loadFile, const Path &file, int line,
                                            const BreakpointOptions &options) override;
    DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *context, const QString &expression,
                                                const BreakpointOptions &options) override;
    void deleteBreakpoint(DebuggerBreakpoint *breakpoint) override;
    int addressSize() override;
    QString codeAddressText(quint64 address) override;
    QString dataAddressText(quint64 address) override;
    quint64 addressOfLine(const QString &loadFile, const Path &file, int line) override;
    // A host debugger asks its debugger process (which may be busy with
    // the running program, or not answering).
    bool answersLinesWhileRunning() override;
    int lineOfAddress(quint64 address, QString &loadFile, Path &file) override;
    std::set<DebuggerBreakpoint *> hitBreakpoints() override;
    QString hitBreakpointName(QString &groupName) override;
    void go(int options) override;
    void resume() override;
    void stop() override;
    void stepInto(bool byInstruction) override;
    void stepOver(bool byInstruction) override;
    void stepOut() override;
    void poll() override;
    void globals(Frame *frame, VariableListBuilder *builder) override;
    void locals(Frame *frame, VariableListBuilder *builder) override;
    void arguments(Frame *frame, VariableListBuilder *builder) override;
    unsigned registerIndex(const QString &name) override;
    QString registerName(unsigned index) override;
    bool registerWriteLeavesContext(const DebuggerRegister *reg) override;
    bool readRegister(DebugContext *context, unsigned number, int size, bool isCPURegister,
                      quint64 &value) override;
    bool writeRegister(DebugContext *context, unsigned number, int size, quint64 value,
                       bool isCPURegister) override;
    bool evaluateInto(DebugContext *context, const QString &name, const QString &expression,
                      VariableListBuilder *builder) override;
    bool evaluate(DebugContext *context, const QString &expression, DebugValue &value) override;
    void assign(DebugContext *context, const QString &expression, const DebugValue &value) override;
    QStringList memorySpaces() override;
    quint32 accessibleBytes(const QString &space, quint64 address) override;
    void dumpMemory(const QString &space, quint64 address, quint32 byteCount, int unitSize, bool aligned,
                    MemoryDump *dump) override;
    void writeMemoryValue(const QString &space, quint64 address, quint64 value, int size,
                          bool sizedAccess) override;
    quint32 readMemory(const QString &space, quint64 address, quint32 count, unsigned char *buffer) override;
    quint32 writeMemory(const QString &space, quint64 address, quint32 count, const unsigned char *buffer) override;
    void loadSymbols(const Path &image, quint64 loadOffset, quint64 addressLimit) override;
    void unloadSymbols(const Path &image) override;
    QString specialBreakpoints(QStringList &names) override;
    bool isSpecialBreakpointEnabled(const QString &name) override;
    void setSpecialBreakpointEnabled(const QString &name, bool enabled) override;
    QStringList locateRegisterNames() override;
    void leaveLocate() override;
    void locate(const QList<quint64> &registerValues) override;
    void locateAddress(quint64 address) override;
    QString disassembleInstruction(quint64 address, int &length, bool &hasTarget, quint64 &target) override;
    void readMemoryForDisassembly(quint64 address, quint32 count, unsigned char *buffer) override;
    bool lineStartingAt(quint64 address, Path &file, int &line) override;
    bool labelAt(quint64 address, QString &name) override;

protected:
    // The session's program, absolute; empty when the session ends.
    void setLoadedProgram(const QString &path) { m_loadedProgram = path; }

private:
    QString m_loadedProgram;
};
