#pragma once

#include "debugger/symbolic/databreakpointcondition.h"
#include "debugger/symbolic/disassemblyblock.h"
#include "debugger/symbolic/symbolicdebuggeraddress.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <vector>

class DebuggerBreakpoint;
class DebuggerRegister;
class DebuggerThread;
class DebugValue;
class Expression;
class Frame;
class MemoryDump;
class MemoryMap;
class MemoryRangeList;
class Path;
class RegisterGroupTable;
class StudioWindowDebuggerHelperFunctions;
class VariableListBuilder;
class XMLDocument;
struct DebugContext;

// The options of the breakpoint dialogs with which a breakpoint is set.
struct BreakpointOptions
{
    QString triggerType;
    unsigned ignoreCount = 0;
    bool useHardware = false;
    bool temporary = false;
    QString action;
    QString actionArgument;
};

// The abstract debugger that every debug window drives: call stack, threads,
// breakpoints, run control, variables, registers, memory, trace, execution
// counts and disassembly. The windows call it on the user-interface thread
// and never know which debugger stands behind it.
//
// Operations a debugger does not support keep their default bodies (0,
// false, an empty text or list, nothing); the pure ones every debugger
// implements. Shared by all debuggers, with full bodies here: the
// disassembly cache and listing, the register groups of the CPU register
// file and of the device's memory map, the start-up breakpoints, the
// analysis of data-breakpoint conditions, the end-of-session reset and the
// address arithmetic.
//
// Addresses are 64-bit target addresses; an address result of ~0 means
// none. A load file is named by the path text under which the debugger lists
// a loaded program image; an empty name means any load file.
class SymbolicDebuggerInterface
{
public:
    // The largest disassembly range listed; a longer one (or one whose end
    // lies below its start, which the saturating address arithmetic can make
    // near the top of the address space) lists nothing.
    static constexpr quint32 maximumDisassemblyRange = 0x100000;

    explicit SymbolicDebuggerInterface(StudioWindowDebuggerHelperFunctions *owner);
    SymbolicDebuggerInterface(const SymbolicDebuggerInterface &) = delete;
    SymbolicDebuggerInterface &operator=(const SymbolicDebuggerInterface &) = delete;
    virtual ~SymbolicDebuggerInterface();

    // ---- frames and threads
    virtual int frameCount() = 0;
    // Null for a negative or too large index.
    virtual Frame *frame(int index) = 0;
    // False when the stop's frames could not be listed (the debugger did
    // not answer): none listed does not mean the program has none.
    virtual bool framesKnown() { return true; }
    virtual QStringList threadColumns();
    virtual int threadCount();
    virtual DebuggerThread *thread(int index);
    virtual void selectThread(DebuggerThread *thread);
    // The register values a threads script gave for a thread of its own
    // (the debug windows then show that thread), and back to the
    // processor's own registers. Both do nothing here.
    virtual void setThreadRegisters(const std::vector<quint64> &values);
    virtual void selectNoThread();
    // While true and a start-up completion breakpoint is pending, the Threads
    // window keeps its display.
    virtual bool holdsDisplayDuringStartup();

    // ---- disassembly
    virtual QStringList disassemblyModes();
    virtual void setDisassemblyMode(const QString &mode);
    virtual QString disassemblyMode();
    virtual void clearDisassembly();
    // The block of the current range, listed when not cached; its lines go to
    // `lines`. Null when no block could be made.
    virtual DisassemblyBlock *disassembly(QStringList &lines);
    virtual void extendDisassembly(bool upwards);
    // The 1-based line of the instruction at the address in the most recent
    // block whose range holds it; -1 when none.
    virtual int disassemblyLineOfAddress(quint64 address);
    // The 1-based line of the instruction at the address among the lines of
    // the current range's block (those shown); -1 when they do not hold it.
    int disassemblyLineInRange(quint64 address) const;
    // The address of the instruction on a line of the current range's block; ~0
    // when there is none.
    virtual quint64 disassemblyAddressOfLine(int line);

    // ---- symbols and source lines
    virtual bool lineAt(quint64 address, QString &loadFile, Path &file, int &line, quint64 &spanStart,
                        quint64 &spanEnd);
    // Outputs untouched when no function holds the address.
    virtual void functionAt(quint64 address, QString &name, quint64 &start) = 0;
    virtual void dataSymbolAt(quint64 address, QString &name, quint64 &value) = 0;
    virtual bool functionDeclarationAt(quint64 address, Path &file, int &line);
    // Where the variable at the address is declared (not the function
    // holding it); false when the debugger cannot tell, the default.
    virtual bool declarationLocation(quint64 address, Path &file, int &line);
    virtual void setDisassemblyAddress(quint64 address);
    virtual bool setNextInstruction(quint64 address) = 0;
    // False for a null frame.
    virtual bool frameLocation(Frame *frame, QString &loadFile, Path &file, QString &function, int &line,
                               quint64 &programCounter, quint64 &secondAddress) = 0;
    virtual bool setNextStatement(const QString &loadFile, const Path &file, int line) = 0;
    virtual QStringList loadFileNames() = 0;
    virtual QStringList sourceFiles() = 0;
    // Appends the load files whose line information names the file; true when
    // the list is not empty.
    virtual bool loadFilesOfSource(const Path &file, QStringList &loadFiles);
    virtual void linesWithCode(const QString &loadFile, const Path &file, QList<int> &lines) = 0;
    virtual QStringList symbolNames(const QString &loadFile, bool functionsOnly) = 0;

    // End of a debug session: frees the register and peripheral groups, gives
    // their documents back to the owner, forgets the start-up completion
    // breakpoint (the initial one stays until hit or replaced) and drops the
    // disassembly cache.
    virtual void reset();

    // ---- breakpoints
    virtual QString defaultTriggerType();
    virtual QStringList triggerTypes();
    virtual QStringList breakpointActions();
    virtual QStringList breakpointActionArguments(const QString &action);
    // Extra columns of the Breakpoints window this debugger fills; none by
    // default.
    virtual QStringList breakpointColumns();
    // Both throw DebuggerBreakpointFailure when the breakpoint cannot be set.
    virtual DebuggerBreakpoint *setSourceBreakpoint(const QString &loadFile, const Path &file, int line,
                                                    const BreakpointOptions &options) = 0;
    virtual DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *context, const QString &expression,
                                                        const BreakpointOptions &options) = 0;
    // Removes and frees the breakpoint; nothing for null.
    virtual void deleteBreakpoint(DebuggerBreakpoint *breakpoint) = 0;

    // ---- addresses
    virtual int addressSize() = 0;
    virtual int wordSize();
    virtual QString programCounterName();
    virtual QString stackPointerName();
    virtual QString codeAddressText(quint64 address) = 0;
    virtual QString dataAddressText(quint64 address) = 0;
    // The program files whose debug information is loaded (none for the
    // host debuggers).
    virtual QStringList loadedFiles() { return {}; }
    // The lowest address of the line's code; ~0 when it has none.
    virtual quint64 addressOfLine(const QString &loadFile, const Path &file, int line) = 0;
    // Whether addressOfLine answers at once also while the program runs
    // (true here); a debugger that then asks a process of its own may wait,
    // so the editors' painting asks it only while the program is stopped.
    virtual bool answersLinesWhileRunning() { return true; }
    // -1 when no line holds the address.
    virtual int lineOfAddress(quint64 address, QString &loadFile, Path &file) = 0;
    virtual std::set<DebuggerBreakpoint *> hitBreakpoints() = 0;
    // For a stop hitBreakpoints does not report: the name of the breakpoint
    // item the Breakpoints window marks, and its group's name.
    virtual QString hitBreakpointName(QString &groupName) = 0;

    // ---- trace and execution counts
    virtual QStringList traceSources();
    virtual void selectTraceSource(const QString &source);
    virtual QString traceOption();
    virtual void setTraceFilter(bool enabled, const QStringList &words);
    virtual void clearExecutionCounts();
    virtual void traceNotice();
    virtual int traceValue();
    virtual int executionCountTotal();
    virtual void beginExecutionCounts();
    virtual bool nextExecutionCount(quint64 &address, bool &flag, quint64 &count);
    virtual void resetTrace();
    virtual void setTraceEnabled(bool enabled);
    virtual bool isTraceEnabled();
    // `source` is the mask of the entry kinds read. A record's fields, in
    // order: address ("0x" + hex, empty for none), timestamp (decimal, "0"
    // for none), description, kind (decimal), entry number (decimal);
    // readTraceRecord (debugwindows/model/tracemodel.h) reads them.
    virtual int traceRecordCount(int source);
    virtual void seekTrace(int source, int position);
    virtual bool nextTraceRecord(int source, QStringList &fields);

    // ---- run control
    virtual void go(int options) = 0;
    virtual void attach();
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void stepInto(bool byInstruction) = 0;
    virtual void stepOver(bool byInstruction) = 0;
    virtual void stepOut() = 0;
    // Collects the state changes of the running target (debug poll timer).
    virtual void poll() = 0;
    // Starts the program and runs it to the location (an empty text: no
    // stop); stepInto stops at its first statement instead. Default: go(0).
    virtual void start(const QString &location, bool stepInto);
    // Polls, then tells whether the program is stopped. Default: poll(),
    // then true (a debugger that only runs when asked is always stopped).
    virtual bool isStopped();
    // Ends the debug session; a debugger that can leave the program running
    // reads the flag. Default: reset(), the flag unread.
    virtual void endSession(bool leaveRunning);

    // ---- variables and expressions
    virtual bool canChangeDisplayFormat();
    // Re-reads the context of the selected frame after it changed under
    // the windows (a register written, a frame chosen); does nothing by
    // default.
    virtual void refreshContext();
    // Whether pointers may be walked as linked lists by a display template;
    // true by default.
    virtual bool canDisplayLists();
    // These may throw ParserException.
    virtual void globals(Frame *frame, VariableListBuilder *builder) = 0;
    virtual void locals(Frame *frame, VariableListBuilder *builder) = 0;
    virtual void arguments(Frame *frame, VariableListBuilder *builder) = 0;

    // ---- registers
    virtual unsigned registerIndex(const QString &name) = 0;
    virtual QString registerName(unsigned index) = 0;
    // After a register was written: true when every window must refresh.
    virtual bool registerWriteLeavesContext(const DebuggerRegister *reg) = 0;
    virtual bool readRegister(DebugContext *context, unsigned number, int size, bool isCPURegister,
                              quint64 &value) = 0;
    virtual bool writeRegister(DebugContext *context, unsigned number, int size, quint64 value,
                               bool isCPURegister) = 0;
    virtual bool readMappedRegister(quint64 address, int size, quint64 &value);
    virtual bool writeMappedRegister(quint64 address, int size, quint64 value);

    virtual bool evaluateInto(DebugContext *context, const QString &name, const QString &expression,
                              VariableListBuilder *builder) = 0;
    // An object is replaced by its value.
    virtual bool evaluate(DebugContext *context, const QString &expression, DebugValue &value) = 0;
    virtual void assign(DebugContext *context, const QString &expression, const DebugValue &value) = 0;

    // ---- memory
    virtual QStringList memorySpaces() = 0;
    // Bytes readable from the address to the end of its memory range; 0 when
    // the address is in no range.
    virtual quint32 accessibleBytes(const QString &space, quint64 address) = 0;
    // Reads units of 1, 2, 4 or 8 bytes and hands each to the receiver.
    virtual void dumpMemory(const QString &space, quint64 address, quint32 byteCount, int unitSize, bool aligned,
                            MemoryDump *dump) = 0;
    // With a sized access one access of 1, 2, 4 or 8 bytes (other sizes write
    // nothing), else the value's bytes in the memory's byte order.
    virtual void writeMemoryValue(const QString &space, quint64 address, quint64 value, int size,
                                  bool sizedAccess) = 0;
    virtual quint32 readMemory(const QString &space, quint64 address, quint32 count, unsigned char *buffer) = 0;
    virtual quint32 writeMemory(const QString &space, quint64 address, quint32 count,
                                const unsigned char *buffer) = 0;

    // ---- program images
    virtual void loadSymbols(const Path &image, quint64 loadOffset, quint64 addressLimit) = 0;
    // An empty path unloads all.
    virtual void unloadSymbols(const Path &image) = 0;

    // ---- debugger-defined breakpoints and the Debug Locate dialog
    virtual QString specialBreakpoints(QStringList &names) = 0;
    virtual bool isSpecialBreakpointEnabled(const QString &name) = 0;
    virtual void setSpecialBreakpointEnabled(const QString &name, bool enabled) = 0;
    virtual QStringList locateRegisterNames() = 0;
    virtual void leaveLocate() = 0;
    virtual void locate(const QList<quint64> &registerValues) = 0;
    virtual void locateAddress(quint64 address) = 0;

    virtual bool readCode(quint64 address, bool halfword, unsigned &value);
    virtual void loadedRanges(MemoryRangeList &ranges);

    // ---- register groups (CPU register file and device memory map)
    // Read from the owner's documents on the first call of a debug session.
    virtual QStringList registerGroupNames();
    // Both false for an unknown group.
    virtual void registerGroupDisplay(const QString &name, bool &visible, bool &open);
    // Null for an unknown group; made on first request and kept until reset.
    virtual const QList<DebuggerRegister *> *registersOfGroup(const QString &name);
    virtual QStringList peripheralGroupNames();
    // The outputs stay untouched for an unknown group.
    virtual void peripheralGroupDisplay(const QString &name, bool &visible, bool &open);
    virtual const QList<DebuggerRegister *> *registersOfPeripheralGroup(const QString &name, quint64 &start);

    // ---- instructions and listing
    // The text of one instruction; a null text when it cannot be disassembled.
    virtual QString disassembleInstruction(quint64 address, int &length, bool &hasTarget, quint64 &target) = 0;
    virtual bool isReadableAddress(quint64 address);
    // address - count, 0 below 0.
    virtual quint64 addressBefore(quint64 address, quint32 count);
    // address + count; 0xFFFFFFFF when the sum wraps past the top.
    virtual quint64 addressAfter(quint64 address, quint32 count);
    virtual DisassemblyBlock *disassembleRange();
    // The range becomes [address - 256, address + 256).
    virtual void setDisassemblyRangeAround(quint64 address);
    virtual void readMemoryForDisassembly(quint64 address, quint32 count, unsigned char *buffer) = 0;
    // True only when a source line's code starts exactly at the address.
    virtual bool lineStartingAt(quint64 address, Path &file, int &line) = 0;
    // The symbol whose value is exactly the address.
    virtual bool labelAt(quint64 address, QString &name) = 0;
    // Told when the start-up completion breakpoint was hit and removed.
    virtual void startupCompleted();

    // ---- start-up breakpoints
    // Remembers the breakpoint that marks the end of program start-up (null
    // forgets it) and clears its user flag.
    void setStartupCompletionBreakpoint(DebuggerBreakpoint *breakpoint);
    // Remembers the breakpoint of the first stop the user asked for.
    void setInitialBreakpoint(DebuggerBreakpoint *breakpoint);
    DebuggerBreakpoint *startupCompletionBreakpoint() const { return m_startupCompletionBreakpoint; }
    DebuggerBreakpoint *initialBreakpoint() const { return m_initialBreakpoint; }
    // After a stop: deletes the start-up breakpoints that were hit; true when
    // the program should run on (only the start-up completion breakpoint
    // stopped it, and the user asked to stop elsewhere).
    bool handleStartupBreakpoints();

    // ---- data-breakpoint conditions (both throw DebuggerBreakpointFailure)
    // The terms of a condition, && and || split, left to right.
    static void analyseBreakpointConditions(const Expression *expression, QList<DataBreakpointCondition> &terms);
    static DataBreakpointCondition analyseBreakpointCondition(const Expression *expression);

    // The current disassembly range and the cached blocks, most recent first.
    quint64 disassemblyStart() const { return m_rangeStart; }
    quint64 disassemblyEnd() const { return m_rangeEnd; }
    const std::vector<std::unique_ptr<DisassemblyBlock>> &disassemblyBlocks() const { return m_blocks; }

protected:
    StudioWindowDebuggerHelperFunctions *owner() const { return m_owner; }
    void setDisassemblyRange(quint64 start, quint64 end);
    // A new empty block of the current range at the front of the cache; an
    // older block covering the range is dropped.
    DisassemblyBlock &newDisassemblyBlock();

    // The target memory copied for listing: kept while it covers a range.
    void ensureDisassemblyMemory(quint64 address, quint32 length);
    bool coversDisassemblyMemory(quint64 address, quint32 length) const;
    void setDisassemblyMemory(quint64 address, quint32 length, const unsigned char *bytes);
    // The buffered bytes from the address, with `length` of them available;
    // null when the buffer does not hold the address.
    const unsigned char *disassemblyMemoryAt(quint64 address, quint32 &length) const;

private:
    struct ListingState;

    DisassemblyBlock *blockHolding(quint64 address) const;
    DisassemblyBlock *blockOfRange(quint64 start, quint64 end) const;
    void discardBlockCovering(quint64 start, quint64 end);
    void listSourceLines(DisassemblyBlock &block, const Path &file, int line, ListingState &state);

    void readRegisterDescription();
    void readMemoryMap();
    void releaseRegisterGroups();

    StudioWindowDebuggerHelperFunctions *m_owner;

    std::unique_ptr<unsigned char[]> m_disassemblyMemory;
    quint32 m_disassemblyMemoryLength = 0;
    quint64 m_disassemblyMemoryStart = 0;
    quint64 m_rangeStart = 0;
    quint64 m_rangeEnd = 0;
    std::vector<std::unique_ptr<DisassemblyBlock>> m_blocks;

    DebuggerBreakpoint *m_startupCompletionBreakpoint = nullptr;
    DebuggerBreakpoint *m_initialBreakpoint = nullptr;

    XMLDocument *m_registerDescription = nullptr;
    std::unique_ptr<RegisterGroupTable> m_registerGroups;
    MemoryMap *m_memoryMap = nullptr;
    std::unique_ptr<RegisterGroupTable> m_peripheralGroups;
};
