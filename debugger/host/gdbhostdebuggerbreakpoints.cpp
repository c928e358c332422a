// Breakpoints, the line table and disassembly of the gdb debugger. Source
// lines are looked up in gdb's line table ("-symbol-list-lines"), asked for
// once per file until gdb loads another library; a line without code gets
// no breakpoint.

#include "debugger/host/gdbbreakpoint.h"
#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbframe.h"
#include "debugger/host/gdbdebugaccess.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbnumber.h"
#include "debugger/host/hostdebuggerhost.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "support/scopedcount.h"
#include "support/path.h"

#include <algorithm>
#include <memory>

namespace {

// "-break-insert"'s words of a location: a temporary breakpoint (Run to
// Cursor's) is deleted by gdb once it is hit.
QString breakpointLocation(const QString &location, const BreakpointOptions &options)
{
    return options.temporary ? QStringLiteral("-t ") + location : location;
}

} // namespace

// gdb may answer late (a big program's symbols take seconds); the answer
// is applied when it comes. A breakpoint the window asked for (a line's
// disc) is kept until the window, placing its breakpoints again, asks for
// it once more and takes it (setSourceBreakpoint, setExpressionBreakpoint);
// one it no longer wants is deleted in gdb too. Run to Cursor's is run to
// at once (the run goes to gdb behind it): it stands as a record of its
// own until the answer numbers it.
GDBBreakpoint *GDBHostDebugger::insertBreakpoint(const QString &location)
{
    auto standIn = std::make_shared<GDBBreakpoint *>(nullptr);
    const auto answered = [this, location, standIn](const QString &resultClass, const GDBMIResult &results) {
        const GDBMIResult *tuple = results.find(u"bkpt");
        if (resultClass != QLatin1String("done") || !tuple)
            return;
        const auto isStandIn = [&](const std::unique_ptr<GDBBreakpoint> &held) { return held.get() == *standIn; };
        if (*standIn && std::any_of(m_breakpoints.begin(), m_breakpoints.end(), isStandIn)) {
            (*standIn)->takeTuple(*tuple);
            return;
        }
        m_wait.late.keepBreakpoint(location, GDBBreakpoint::fromTuple(*tuple));
        postToWindow([this](QObject *) {
            if (m_host && m_process)
                m_host->breakpointsSetLate();
            for (std::unique_ptr<GDBBreakpoint> &untaken : m_wait.late.takeBreakpoints())
                deleteBreakpoint(addBreakpoint(std::move(untaken)));
        });
    };
    // Run to Cursor's refusal is told (the run may have gone to gdb behind
    // it); a line's is its disc without a breakpoint.
    GDBLateAnswer late(answered, false);
    if (location.startsWith(QLatin1String("-t ")))
        late.failing(QStringLiteral("cannot run to the line"));
    GDBMIResult results;
    const QString answer = executeCommand(QStringLiteral("-break-insert ") + location, &results, late);
    if (answer == QLatin1String("deferred") && location.startsWith(QLatin1String("-t ")))
        return *standIn = addBreakpoint(std::make_unique<GDBBreakpoint>(QString(), QString()));
    if (answer != QLatin1String("done"))
        return nullptr;
    const GDBMIResult *tuple = results.find(u"bkpt");
    if (!tuple)
        return nullptr;
    return addBreakpoint(GDBBreakpoint::fromTuple(*tuple));
}

// The path goes to gdb as one quoted argument, whatever characters it holds.
// F9 and Run to Cursor wait for the line's table as the start's steps do
// (shown once it lasts; the window repaints, Cancel), also for a read of it
// gdb still owes; a table gdb does not give, or one without a line (a file
// not in the program), fails with why: the disc's tip and the Breakpoints
// window's row say so. A line without code in a file with code sets nothing.
DebuggerBreakpoint *GDBHostDebugger::setSourceBreakpoint(const QString &loadFile, const Path &file, int line,
                                                         const BreakpointOptions &options)
{
    quint64 address = ~quint64(0);
    {
        const ScopedCount waited(m_wait.waited);
        m_wait.lastRefusal.clear();
        address = addressOfLine(loadFile, file, line);
    }
    if (address == ~quint64(0)) {
        if (!process() || m_wait.programEnded)
            return nullptr;
        const QString where = QStringLiteral("cannot set a breakpoint at %1:%2: ").arg(file.fileName()).arg(line);
        bool added = false;
        const SourceFileRecord *record = m_sourceAddressMap.fileRecord(file, false, added);
        if (!record)
            throw DebuggerBreakpointFailure(
                where + QStringLiteral("gdb did not give the lines of the file")
                + (m_wait.lastRefusal.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_wait.lastRefusal)));
        if (record->lines().empty())
            throw DebuggerBreakpointFailure(where + QStringLiteral("gdb has no lines of the file"));
        return nullptr;
    }
    const std::optional<QString> quoted = gdbcommandtext::miQuoted(file.toString());
    if (!quoted)
        return nullptr;
    const QString location = breakpointLocation(QStringLiteral("--source %1 --line %2").arg(*quoted).arg(line), options);
    // One gdb set late is taken without a command (the program may run on
    // meanwhile: a run went to gdb behind it).
    if (std::unique_ptr<GDBBreakpoint> late = m_wait.late.takeBreakpoint(location))
        return addBreakpoint(std::move(late));
    return withDebugAccess(*this, [&] { return insertBreakpoint(location); });
}

DebuggerBreakpoint *GDBHostDebugger::setExpressionBreakpoint(DebugContext *context, const QString &expression,
                                                             const BreakpointOptions &options)
{
    if (!process())
        return nullptr;
    const QString location = breakpointLocation(expression, options);
    if (std::unique_ptr<GDBBreakpoint> late = m_wait.late.takeBreakpoint(location))
        return addBreakpoint(std::move(late));
    return withDebugAccess(*this, [&] {
        selectFrame(context ? dynamic_cast<GDBFrame *>(context->frame) : nullptr);
        return insertBreakpoint(location);
    });
}

// One of an ended session is only freed: gdb forgot it with its session.
// Null and foreign breakpoints are ignored. The deletion goes to gdb
// whatever else gdb owes (never refused for a wait): no breakpoint leaves
// the window that gdb keeps.
void GDBHostDebugger::deleteBreakpoint(DebuggerBreakpoint *breakpoint)
{
    const auto owns = [&](const std::unique_ptr<GDBBreakpoint> &owned) { return owned.get() == breakpoint; };
    if (const auto ended = std::find_if(m_endedBreakpoints.begin(), m_endedBreakpoints.end(), owns);
        ended != m_endedBreakpoints.end()) {
        m_endedBreakpoints.erase(ended);
        return;
    }
    const auto held = std::find_if(m_breakpoints.begin(), m_breakpoints.end(), owns);
    if (held == m_breakpoints.end())
        return;
    const std::unique_ptr<GDBBreakpoint> taken = std::move(*held);
    m_breakpoints.erase(held);
    m_hitBreakpoints.erase(taken.get());
    // A stand-in gdb has not numbered yet is deleted once gdb's answer
    // comes (no one takes it then).
    if (!taken->number().isEmpty())
        executeCommand(QStringLiteral("-break-delete ") + taken->number(), nullptr,
                       GDBLateAnswer::ignored().failing(QStringLiteral("cannot delete breakpoint ") + taken->number()));
}

namespace {

// An answer of gdb's own to a line table: its lines, an error (gdb has
// none for the file) or more than the parser takes, which asking again
// would not change. The channel's own answers ("deferred", "busy",
// "timeout", ...) tell nothing of the file.
bool isGdbAnswer(const QString &resultClass)
{
    return resultClass == QLatin1String("done") || resultClass == QLatin1String("error")
           || resultClass == QLatin1String("record-too-large");
}

} // namespace

// A file's lines are read when one of them is first asked for, and what gdb
// answers is kept until the next library load; a file gdb has no lines of
// answers ~0 until then. A read gdb has not answered keeps nothing: left to
// the window's polls, its answer fills the table when it comes (the window
// then places its breakpoints and draws its code marks again), and a read
// not sent or never answered is made again when next needed. The read gdb
// owes is not sent twice; a step of the session's own waits for it, and
// what another wait's events ask sends nothing and waits for nothing.
quint64 GDBHostDebugger::addressOfLine(const QString &, const Path &file, int line)
{
    if (!process())
        return ~quint64(0);
    if (m_librariesLoaded) {
        m_sourceAddressMap.clear();
        m_librariesLoaded = false;
    }
    bool added = false;
    const std::optional<QString> quoted = gdbcommandtext::miQuoted(file.toString());
    if (!m_sourceAddressMap.fileRecord(file, false, added) && quoted) {
        const QString command = QStringLiteral("-symbol-list-lines ") + *quoted;
        const auto enter = [this, file](const QString &resultClass, const GDBMIResult &results) {
            if (!isGdbAnswer(resultClass))
                return false;
            bool created = false;
            SourceFileRecord *record = m_sourceAddressMap.fileRecord(file, true, created);
            for (const GDBMIResult *entry : results.findAll(u"lines.*")) {
                bool number = false;
                const int lineNumber = entry->stringValue(u"line").toInt(&number, 10);
                const std::optional<quint64> address = gdbUnsignedNumber(entry->stringValue(u"pc"));
                if (resultClass == QLatin1String("done") && number && address)
                    m_sourceAddressMap.addLine(record, lineNumber, *address);
            }
            return true;
        };
        if (m_waits.inEvents()) {
            // A paint or a hover inside a wait (F9's for this table, say) is
            // answered from what is kept: once that wait has returned, the
            // window draws its marks again, with the table it then has.
            showAgainLater(ShownAgain::Marks);
        } else if (m_wait.read.pending() && m_wait.read.answer.command == command) {
            if (m_wait.waited > 0)
                awaitOwedRead();
        } else {
            const auto late = [this, enter](const QString &resultClass, const GDBMIResult &results) {
                if (enter(resultClass, results))
                    showAgainLater(ShownAgain::Marks);
            };
            GDBMIResult results;
            enter(executeCommand(command, &results, GDBLateAnswer::keeping(late)), results);
        }
    }
    std::uint64_t address = 0;
    return m_sourceAddressMap.lowestAddress(file, line, address) ? address : ~quint64(0);
}

// Each request lists the instructions that start in its 64 bytes, the last
// one possibly reaching past them; the next request starts right after it
// (its length from the raw opcodes gdb lists in mode 2), never inside it,
// where gdb would decode the rest of an instruction as new ones. 64-bit
// arithmetic throughout: a range near the top of the address space neither
// wraps nor loops, and a range longer than the largest listing lists
// nothing. With labels shown, a function's first instruction is headed by
// its name in angle brackets, as gdb names it.
DisassemblyBlock *GDBHostDebugger::disassembleRange()
{
    DisassemblyBlock &block = newDisassemblyBlock();
    if (!process() || block.end <= block.start || block.end - block.start > maximumDisassemblyRange)
        return &block;
    const bool showLabels = disassemblyShowLabels();
    int lineNumber = 1;
    for (quint64 address = block.start; address < block.end;) {
        // Requests end on multiples of their size: one over memory gdb
        // cannot read (below a flash, which starts on such a boundary)
        // fails alone and takes none of the code after it along.
        const quint64 aligned = (address / disassemblyRequestSize + 1) * disassemblyRequestSize;
        const quint64 requestEnd = aligned > address ? std::min(block.end, aligned) : block.end;
        GDBMIResult results;
        const QString command = QStringLiteral("-data-disassemble -s 0x%1 -e 0x%2 -- 2")
                                    .arg(QString::number(address, 16), QString::number(requestEnd, 16));
        quint64 next = requestEnd;
        const QString answer = executeCommand(command, &results);
        if (!isGdbAnswer(answer))
            block.complete = false;
        if (answer == QLatin1String("done")) {
            for (const GDBMIResult *instruction : results.findAll(u"asm_insns.*")) {
                const quint64 at = gdbUnsignedNumber(instruction->stringValue(u"address")).value_or(0);
                QString text = instruction->stringValue(u"inst");
                text.replace(QLatin1String("\\t"), QLatin1String("\t"));
                const QString function = instruction->stringValue(u"func-name");
                if (showLabels && !function.isEmpty() && instruction->stringValue(u"offset") == QLatin1String("0")) {
                    block.lines.append(QLatin1Char('<') + function + QLatin1Char('>'));
                    ++lineNumber;
                }
                block.lines.append(QLatin1String("  ") + text);
                block.index.add(lineNumber++, at, 1);
                const qsizetype length = instruction->stringValue(u"opcodes").split(u' ', Qt::SkipEmptyParts).size();
                if (at + quint64(length) > next)
                    next = at + quint64(length);
            }
        }
        if (next <= address)
            break;
        address = next;
    }
    block.index.sort();
    return &block;
}
