#include "debugger/host/hostdebugger.h"

#include "support/diagnosticlog.h"
#include "support/path.h"

// The interface is handed the debugger's own callback base: every callback
// arrives here first.
HostDebugger::HostDebugger() : SymbolicDebuggerInterface(static_cast<StudioWindowDebuggerHelperFunctions *>(this)) {}

HostDebugger::~HostDebugger() = default;

void HostDebugger::targetInput(const QString &) {}

void HostDebugger::targetOutput(const QString &) {}

QStringList HostDebugger::loadedFiles()
{
    return m_loadedProgram.isEmpty() ? QStringList() : QStringList{m_loadedProgram};
}

QObject *HostDebugger::callbackObject()
{
    return StudioWindowDebuggerHelperFunctions::callbackObject();
}

bool HostDebugger::disassemblyShowLabels()
{
    return StudioWindowDebuggerHelperFunctions::disassemblyShowLabels();
}

bool HostDebugger::disassemblyShowSource()
{
    return StudioWindowDebuggerHelperFunctions::disassemblyShowSource();
}

bool HostDebugger::stepUsingHardwareStep()
{
    return StudioWindowDebuggerHelperFunctions::stepUsingHardwareStep();
}

void HostDebugger::reportError(const QString &text)
{
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "%s", text.toUtf8().constData());
    StudioWindowDebuggerHelperFunctions::reportError(text);
}

int HostDebugger::maximumBacktraceCalls()
{
    return StudioWindowDebuggerHelperFunctions::maximumBacktraceCalls();
}

int HostDebugger::frameCount()
{
    return 0;
}

Frame *HostDebugger::frame(int)
{
    return nullptr;
}

void HostDebugger::functionAt(quint64, QString &, quint64 &) {}

void HostDebugger::dataSymbolAt(quint64, QString &, quint64 &) {}

bool HostDebugger::setNextInstruction(quint64)
{
    return false;
}

bool HostDebugger::frameLocation(Frame *, QString &, Path &, QString &, int &, quint64 &, quint64 &)
{
    return false;
}

bool HostDebugger::setNextStatement(const QString &, const Path &, int)
{
    return false;
}

QStringList HostDebugger::loadFileNames()
{
    return QStringList();
}

QStringList HostDebugger::sourceFiles()
{
    return QStringList();
}

void HostDebugger::linesWithCode(const QString &, const Path &, QList<int> &) {}

QStringList HostDebugger::symbolNames(const QString &, bool)
{
    return QStringList();
}

DebuggerBreakpoint *HostDebugger::setSourceBreakpoint(const QString &, const Path &, int, const BreakpointOptions &)
{
    return nullptr;
}

DebuggerBreakpoint *HostDebugger::setExpressionBreakpoint(DebugContext *, const QString &, const BreakpointOptions &)
{
    return nullptr;
}

void HostDebugger::deleteBreakpoint(DebuggerBreakpoint *) {}

int HostDebugger::addressSize()
{
    return 0;
}

QString HostDebugger::codeAddressText(quint64)
{
    return QString();
}

QString HostDebugger::dataAddressText(quint64)
{
    return QString();
}

quint64 HostDebugger::addressOfLine(const QString &, const Path &, int)
{
    return ~quint64(0);
}

bool HostDebugger::answersLinesWhileRunning()
{
    return false;
}

int HostDebugger::lineOfAddress(quint64, QString &, Path &)
{
    return -1;
}

std::set<DebuggerBreakpoint *> HostDebugger::hitBreakpoints()
{
    return {};
}

QString HostDebugger::hitBreakpointName(QString &)
{
    return QString();
}

void HostDebugger::go(int) {}

void HostDebugger::resume() {}

void HostDebugger::stop() {}

void HostDebugger::stepInto(bool) {}

void HostDebugger::stepOver(bool) {}

void HostDebugger::stepOut() {}

void HostDebugger::poll() {}

void HostDebugger::globals(Frame *, VariableListBuilder *) {}

void HostDebugger::locals(Frame *, VariableListBuilder *) {}

void HostDebugger::arguments(Frame *, VariableListBuilder *) {}

unsigned HostDebugger::registerIndex(const QString &)
{
    return 0;
}

QString HostDebugger::registerName(unsigned)
{
    return QString();
}

bool HostDebugger::registerWriteLeavesContext(const DebuggerRegister *)
{
    return false;
}

bool HostDebugger::readRegister(DebugContext *, unsigned, int, bool, quint64 &)
{
    return false;
}

bool HostDebugger::writeRegister(DebugContext *, unsigned, int, quint64, bool)
{
    return false;
}

bool HostDebugger::evaluateInto(DebugContext *, const QString &, const QString &, VariableListBuilder *)
{
    return false;
}

bool HostDebugger::evaluate(DebugContext *, const QString &, DebugValue &)
{
    return false;
}

void HostDebugger::assign(DebugContext *, const QString &, const DebugValue &) {}

QStringList HostDebugger::memorySpaces()
{
    return QStringList();
}

quint32 HostDebugger::accessibleBytes(const QString &, quint64)
{
    return 0;
}

void HostDebugger::dumpMemory(const QString &, quint64, quint32, int, bool, MemoryDump *) {}

void HostDebugger::writeMemoryValue(const QString &, quint64, quint64, int, bool) {}

quint32 HostDebugger::readMemory(const QString &, quint64, quint32, unsigned char *)
{
    return 0;
}

quint32 HostDebugger::writeMemory(const QString &, quint64, quint32, const unsigned char *)
{
    return 0;
}

void HostDebugger::loadSymbols(const Path &, quint64, quint64) {}

void HostDebugger::unloadSymbols(const Path &) {}

QString HostDebugger::specialBreakpoints(QStringList &)
{
    return QString();
}

bool HostDebugger::isSpecialBreakpointEnabled(const QString &)
{
    return false;
}

void HostDebugger::setSpecialBreakpointEnabled(const QString &, bool) {}

QStringList HostDebugger::locateRegisterNames()
{
    return QStringList();
}

void HostDebugger::leaveLocate() {}

void HostDebugger::locate(const QList<quint64> &) {}

void HostDebugger::locateAddress(quint64) {}

QString HostDebugger::disassembleInstruction(quint64, int &, bool &, quint64 &)
{
    return QString();
}

void HostDebugger::readMemoryForDisassembly(quint64, quint32, unsigned char *) {}

bool HostDebugger::lineStartingAt(quint64, Path &, int &)
{
    return false;
}

bool HostDebugger::labelAt(quint64, QString &)
{
    return false;
}
