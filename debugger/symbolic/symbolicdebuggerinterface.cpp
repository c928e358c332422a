#include "debugger/symbolic/symbolicdebuggerinterface.h"

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/debuggerregister.h"
#include "debugger/symbolic/debuggerthread.h"
#include "debugger/symbolic/frame.h"
#include "debugger/symbolic/memorydump.h"
#include "debugger/symbolic/registergrouptable.h"

Frame::~Frame() = default;

DebuggerThread::~DebuggerThread() = default;

QString DebuggerThread::text(int) const
{
    return QString();
}

int DebuggerThread::state() const
{
    return 0;
}

DebuggerBreakpoint::~DebuggerBreakpoint() = default;

MemoryDump::~MemoryDump() = default;

void MemoryDump::dumpStart(quint64, int, int, quint32 &) {}

SymbolicDebuggerInterface::SymbolicDebuggerInterface(StudioWindowDebuggerHelperFunctions *owner)
    : m_owner(owner), m_registerGroups(std::make_unique<RegisterGroupTable>()),
      m_peripheralGroups(std::make_unique<RegisterGroupTable>())
{
}

// The documents are the owner's to give back in reset; a debugger destroyed
// without one leaves them to the owner.
SymbolicDebuggerInterface::~SymbolicDebuggerInterface() = default;

QStringList SymbolicDebuggerInterface::threadColumns()
{
    return QStringList();
}

int SymbolicDebuggerInterface::threadCount()
{
    return 0;
}

DebuggerThread *SymbolicDebuggerInterface::thread(int)
{
    return nullptr;
}

void SymbolicDebuggerInterface::selectThread(DebuggerThread *) {}

void SymbolicDebuggerInterface::setThreadRegisters(const std::vector<quint64> &) {}

void SymbolicDebuggerInterface::selectNoThread() {}

bool SymbolicDebuggerInterface::holdsDisplayDuringStartup()
{
    return true;
}

QStringList SymbolicDebuggerInterface::disassemblyModes()
{
    return QStringList();
}

void SymbolicDebuggerInterface::setDisassemblyMode(const QString &) {}

QString SymbolicDebuggerInterface::disassemblyMode()
{
    return QString();
}

bool SymbolicDebuggerInterface::lineAt(quint64, QString &, Path &, int &, quint64 &, quint64 &)
{
    return false;
}

bool SymbolicDebuggerInterface::functionDeclarationAt(quint64, Path &, int &)
{
    return false;
}

bool SymbolicDebuggerInterface::declarationLocation(quint64, Path &, int &)
{
    return false;
}

void SymbolicDebuggerInterface::refreshContext()
{
}

bool SymbolicDebuggerInterface::canDisplayLists()
{
    return true;
}

bool SymbolicDebuggerInterface::loadFilesOfSource(const Path &, QStringList &)
{
    return false;
}

void SymbolicDebuggerInterface::reset()
{
    releaseRegisterGroups();
    m_startupCompletionBreakpoint = nullptr;
    clearDisassembly();
}

QString SymbolicDebuggerInterface::defaultTriggerType()
{
    return QStringLiteral("Execute");
}

QStringList SymbolicDebuggerInterface::triggerTypes()
{
    return QStringList();
}

QStringList SymbolicDebuggerInterface::breakpointActions()
{
    return QStringList();
}

QStringList SymbolicDebuggerInterface::breakpointActionArguments(const QString &)
{
    return QStringList();
}

QStringList SymbolicDebuggerInterface::breakpointColumns()
{
    return QStringList();
}

void SymbolicDebuggerInterface::start(const QString &, bool)
{
    go(0);
}

bool SymbolicDebuggerInterface::isStopped()
{
    poll();
    return true;
}

void SymbolicDebuggerInterface::endSession(bool)
{
    reset();
}

int SymbolicDebuggerInterface::wordSize()
{
    return addressSize();
}

QString SymbolicDebuggerInterface::programCounterName()
{
    return QStringLiteral("PC");
}

QString SymbolicDebuggerInterface::stackPointerName()
{
    return QStringLiteral("SP");
}

QStringList SymbolicDebuggerInterface::traceSources()
{
    return QStringList();
}

void SymbolicDebuggerInterface::selectTraceSource(const QString &) {}

QString SymbolicDebuggerInterface::traceOption()
{
    return QString();
}

void SymbolicDebuggerInterface::setTraceFilter(bool, const QStringList &) {}

void SymbolicDebuggerInterface::clearExecutionCounts() {}

void SymbolicDebuggerInterface::traceNotice() {}

int SymbolicDebuggerInterface::traceValue()
{
    return 0;
}

int SymbolicDebuggerInterface::executionCountTotal()
{
    return 0;
}

void SymbolicDebuggerInterface::beginExecutionCounts() {}

bool SymbolicDebuggerInterface::nextExecutionCount(quint64 &, bool &, quint64 &)
{
    return false;
}

void SymbolicDebuggerInterface::resetTrace() {}

void SymbolicDebuggerInterface::setTraceEnabled(bool) {}

bool SymbolicDebuggerInterface::isTraceEnabled()
{
    return false;
}

int SymbolicDebuggerInterface::traceRecordCount(int)
{
    return 0;
}

void SymbolicDebuggerInterface::seekTrace(int, int) {}

bool SymbolicDebuggerInterface::nextTraceRecord(int, QStringList &)
{
    return false;
}

void SymbolicDebuggerInterface::attach() {}

bool SymbolicDebuggerInterface::canChangeDisplayFormat()
{
    return true;
}

bool SymbolicDebuggerInterface::readMappedRegister(quint64, int, quint64 &)
{
    return false;
}

bool SymbolicDebuggerInterface::writeMappedRegister(quint64, int, quint64)
{
    return false;
}

bool SymbolicDebuggerInterface::readCode(quint64, bool, unsigned &)
{
    return false;
}

void SymbolicDebuggerInterface::loadedRanges(MemoryRangeList &) {}

bool SymbolicDebuggerInterface::isReadableAddress(quint64 address)
{
    return address != 0;
}

quint64 SymbolicDebuggerInterface::addressBefore(quint64 address, quint32 count)
{
    return count > address ? 0 : address - count;
}

quint64 SymbolicDebuggerInterface::addressAfter(quint64 address, quint32 count)
{
    const quint64 sum = address + count;
    // The saturation value is that of a 32-bit address space; listings near
    // the top of a 64-bit one get a range that ends below its start, which
    // lists nothing.
    return sum < address ? quint64(0xFFFFFFFF) : sum;
}

void SymbolicDebuggerInterface::startupCompleted() {}
