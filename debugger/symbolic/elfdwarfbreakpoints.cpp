// Code breakpoints of the ELF/DWARF debugger: source lines resolved through
// the images' line tables (only statement rows are kept there, so every
// address of a line is one where a statement starts), addresses and function
// names resolved through the symbols, and the breakpoints handed to the
// target.

#include "debugger/symbolic/elfdwarfbreakpoint.h"
#include "debugger/symbolic/elfdwarfdebugger.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/symbolic/elfdwarffile.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsymbol.h"
#include "objectfile/sourceaddressmap.h"
#include "target/gdbservertargetinterface.h"

#include <algorithm>
#include <map>

namespace {

// The ELF machine number of ARM, compared with e_machine.
constexpr unsigned breakpointArmMachine = 40;
constexpr std::uint8_t breakpointFunctionType = 2;
constexpr std::uint8_t breakpointThumbFunctionType = 13;

// The first half-word of a 32-bit Thumb instruction has 0b11101, 0b11110 or
// 0b11111 in its top five bits.
bool startsWideThumbInstruction(unsigned halfword)
{
    // 0xF000 shifts down to 0x1E and is wide; 0xE000 gives 0x1C and is a 16-bit instruction.
    const unsigned top = (halfword >> 11) & 0x1F;
    return top == 0x1D || top == 0x1E || top == 0x1F;
}

// "0x" followed by hexadecimal digits only, as the Breakpoints window writes
// an address breakpoint's expression.
bool addressText(const QString &text, quint64 &address)
{
    // At least one digit must follow the prefix. A text such as "0x10 + 4" fails the conversion
    // below and is left for the expression evaluator.
    if (!text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || text.size() < 3)
        return false;
    bool ok = false;
    address = text.mid(2).toULongLong(&ok, 16);
    return ok;
}

// An empty trigger counts as execution; setExpressionBreakpoint refuses everything not accepted
// here.
bool isExecutionTrigger(const QString &trigger)
{
    return trigger.isEmpty() || trigger == QLatin1String("Default") || trigger == QLatin1String("Execute");
}

} // namespace

// The remaining count starts from the options and goes down on its own, so options() still gives
// the count first asked for.
ElfDwarfBreakpoint::ElfDwarfBreakpoint(const QList<quint64> &addresses, quint32 size, const BreakpointOptions &options)
    : m_addresses(addresses), m_size(size), m_options(options), m_remainingIgnores(options.ignoreCount)
{
}

void ElfDwarfBreakpoint::setSourcePosition(const Path &file, int requestedLine, int line)
{
    m_file = file;
    m_requestedLine = requestedLine;
    m_line = line;
}

// With an ignore count of 2 the first two hits return false, and the third and all later ones
// return true, as the count stays at 0.
bool ElfDwarfBreakpoint::countHit()
{
    if (m_remainingIgnores == 0)
        return true;
    --m_remainingIgnores;
    return false;
}

// ---- resolution

// The first image (only the named one for a load file) with code for the
// line decides, as for addressOfLine; of each function's addresses the
// lowest is kept (a loop's test lies after its body but belongs to the same
// statement).
QList<quint64> ElfDwarfDebugger::codeAddressesOfLine(const QString &loadFile, const Path &file, int line)
{
    for (const ElfDwarfFile *image : images()) {
        if (!loadFile.isEmpty() && image->path().toString() != loadFile)
            continue;
        const DwarfFile *dwarf = image->dwarfFile();
        QList<std::uint64_t> found;
        if (!dwarf || !dwarf->sourceMap().findAddresses(file, line, found) || found.isEmpty())
            continue;
        // The ascending order matters: emplace below does not overwrite, so the first address met
        // for a function, its lowest, is the one kept.
        std::sort(found.begin(), found.end());
        std::map<quint64, quint64> lowestByFunction;
        for (std::uint64_t address : found) {
            QString name;
            quint64 start = ~quint64(0);
            functionAt(address, name, start);
            // The function's start address is the key. Addresses outside a named function share
            // the all-ones key, so one of them at most survives. For example 0x108, 0x120 and
            // 0x200, with functions at 0x100 and 0x200, give 0x108 and 0x200.
            lowestByFunction.emplace(name.isEmpty() ? ~quint64(0) : start, address);
        }
        QList<quint64> addresses;
        for (const auto &[function, address] : lowestByFunction)
            addresses.append(address);
        // The map is ordered by function start, which puts an address without a function last even
        // when it is the lowest; callers take the first address as the lowest.
        std::sort(addresses.begin(), addresses.end());
        return addresses;
    }
    return {};
}

QList<quint64> ElfDwarfDebugger::breakpointAddressesOfLine(const QString &loadFile, const Path &file, int line,
                                                           int &codeLine)
{
    codeLine = line;
    // Lines count from 1: no line before the first one moves onto it.
    if (line < 1)
        return {};
    QList<quint64> addresses = codeAddressesOfLine(loadFile, file, line);
    if (!addresses.isEmpty())
        return addresses;
    QList<int> lines;
    linesWithCode(loadFile, file, lines);
    // Finds the smallest later line without relying on the order of the list; 0 can mean none
    // because lines count from 1.
    int next = 0;
    for (int candidate : lines)
        if (candidate > line && (next == 0 || candidate < next))
            next = candidate;
    if (next == 0)
        return {};
    codeLine = next;
    return codeAddressesOfLine(loadFile, file, next);
}

quint32 ElfDwarfDebugger::codeBreakpointSize(quint64 address)
{
    const ElfDwarfFile *image = imageAt(address);
    if (image && image->elfFile()->e_machine == breakpointArmMachine) {
        // Only a symbol known to be ARM code gives 4 at once. Everything else on this machine, an
        // address without a symbol included, is measured as Thumb.
        const ElfSymbol *function = image->elfFile()->functionAt(address, true, false);
        const auto *arm = dynamic_cast<const ARMElfSymbol *>(function);
        if (arm && arm->codeKind == ARMElfSymbol::ArmCode)
            return 4;
        unsigned halfword = 0;
        // A wide first half-word gives 4 and a narrow one 2, which is also the answer when the
        // code cannot be read.
        return readCode(address, true, halfword) && startsWideThumbInstruction(halfword) ? 4 : 2;
    }
    int length = 0;
    bool hasTarget = false;
    quint64 target = 0;
    // On other machines the width is the length of the disassembled instruction; a failure or a
    // length of 0 falls back to 1, so the size is never 0.
    try {
        disassembleInstruction(address, length, hasTarget, target);
    } catch (const HException &) {
        // The call may have stored a length before it threw.
        length = 0;
    }
    return length > 0 ? quint32(length) : 1;
}

// Tries a plain hexadecimal address first, then a function symbol, and only then the evaluator,
// which is the one step that uses the context. Symbols of other types also go to the evaluator.
quint64 ElfDwarfDebugger::expressionAddress(DebugContext *context, const QString &expression)
{
    quint64 address = 0;
    if (addressText(expression, address))
        return address;
    if (const ElfSymbol *symbol = findSymbol(expression);
        symbol && (symbol->type() == breakpointFunctionType || symbol->type() == breakpointThumbFunctionType)) {
        // Thumb code starts at even addresses whatever bit 0 of the symbol says.
        const auto *arm = dynamic_cast<const ARMElfSymbol *>(symbol);
        // A Thumb symbol at 0x8001 gives 0x8000.
        return arm && arm->codeKind == ARMElfSymbol::ThumbCode ? symbol->address() & ~quint64(1) : symbol->address();
    }
    DebugValue value;
    if (!evaluate(context, expression, value))
        throw DebuggerBreakpointFailure(QStringLiteral("Cannot evaluate breakpoint expression '%1'").arg(expression));
    if (!value.isNumeric())
        throw DebuggerBreakpointFailure(QStringLiteral("'%1' is not a code address").arg(expression));
    // A numeric result is taken as the address by its bits, with no check that code lies there.
    return value.rawBits();
}

// ---- placing and deleting

ElfDwarfBreakpoint *ElfDwarfDebugger::addBreakpoint(std::unique_ptr<ElfDwarfBreakpoint> breakpoint)
{
    QStringList texts;
    for (quint64 address : breakpoint->addresses())
        texts << codeAddressText(address);
    QString description = texts.join(QLatin1String(", "));
    if (breakpoint->line() != 0 && breakpoint->line() != breakpoint->requestedLine())
        description = QStringLiteral("Line %1: ").arg(breakpoint->line()) + description;
    breakpoint->setDescription(description);
    // Placing comes before storing, so a breakpoint whose placement throws never enters
    // m_breakpoints.
    placeOnTarget(*breakpoint);
    m_breakpoints.push_back(std::move(breakpoint));
    return m_breakpoints.back().get();
}

DebuggerBreakpoint *ElfDwarfDebugger::setSourceBreakpoint(const QString &loadFile, const Path &file, int line,
                                                          const BreakpointOptions &options)
{
    int codeLine = line;
    const QList<quint64> addresses = breakpointAddressesOfLine(loadFile, file, line, codeLine);
    // A line without code, and with none after it, gives null here, whereas
    // setExpressionBreakpoint reports its failures by throwing.
    if (addresses.isEmpty())
        return nullptr;
    auto breakpoint = std::make_unique<ElfDwarfBreakpoint>(addresses, codeBreakpointSize(addresses.first()), options);
    // Must precede addBreakpoint, which compares the two lines to build the description.
    breakpoint->setSourcePosition(file, line, codeLine);
    return addBreakpoint(std::move(breakpoint));
}

DebuggerBreakpoint *ElfDwarfDebugger::setExpressionBreakpoint(DebugContext *context, const QString &expression,
                                                              const BreakpointOptions &options)
{
    if (!isExecutionTrigger(options.triggerType))
        throw DebuggerBreakpointFailure(
            QStringLiteral("Trigger type '%1' is not supported by this debugger").arg(options.triggerType));
    const QString text = expression.trimmed();
    if (text.isEmpty())
        throw DebuggerBreakpointFailure(QStringLiteral("Empty breakpoint expression"));
    const quint64 address = expressionAddress(context, text);
    return addBreakpoint(std::make_unique<ElfDwarfBreakpoint>(QList<quint64>{address}, codeBreakpointSize(address),
                                                              options));
}

// Looks in both lists by comparing pointers only, so one found in neither is ignored without being
// read.
void ElfDwarfDebugger::deleteBreakpoint(DebuggerBreakpoint *breakpoint)
{
    const auto owns = [&](const auto &owned) { return owned.get() == breakpoint; };
    if (const auto ended = std::find_if(m_endedBreakpoints.begin(), m_endedBreakpoints.end(), owns);
        ended != m_endedBreakpoints.end()) {
        // Breakpoints in this list were already taken off the target by reset(), so freeing them
        // is all that is left.
        m_endedBreakpoints.erase(ended);
        return;
    }
    const auto held = std::find_if(m_breakpoints.begin(), m_breakpoints.end(), owns);
    if (held == m_breakpoints.end())
        return;
    // The local owner keeps the object alive after it leaves the list, until removeFromTarget has
    // used its placements.
    std::unique_ptr<ElfDwarfBreakpoint> taken = std::move(*held);
    m_breakpoints.erase(held);
    removeFromTarget(*taken);
}

// Breakpoints the user asked for leave the target but stay alive in m_endedBreakpoints, so
// pointers to them remain valid until deleteBreakpoint. Those the IDE placed itself stay in
// m_breakpoints.
void ElfDwarfDebugger::reset()
{
    LumoraDebugger::reset();
    for (auto it = m_breakpoints.begin(); it != m_breakpoints.end();) {
        if (!(*it)->isUserBreakpoint()) {
            ++it;
            continue;
        }
        removeFromTarget(**it);
        m_endedBreakpoints.push_back(std::move(*it));
        // The slot is empty after the move and must go at once; erase returns the next element, so
        // the loop does not advance separately.
        it = m_breakpoints.erase(it);
    }
}

QList<ElfDwarfBreakpoint *> ElfDwarfDebugger::breakpoints() const
{
    QList<ElfDwarfBreakpoint *> list;
    for (const auto &breakpoint : m_breakpoints)
        list.append(breakpoint.get());
    return list;
}

std::set<DebuggerBreakpoint *> ElfDwarfDebugger::breakpointsAt(quint64 address) const
{
    std::set<DebuggerBreakpoint *> found;
    // Several breakpoints can share an address, so the search does not stop at the first match.
    for (const auto &breakpoint : m_breakpoints)
        if (breakpoint->holds(address))
            found.insert(breakpoint.get());
    return found;
}

void ElfDwarfDebugger::placeOnTarget(ElfDwarfBreakpoint &breakpoint)
{
    // With any other kind of target interface nothing is placed and targetPlacements stays empty.
    auto *server = dynamic_cast<GdbServerTargetInterface *>(targetInterface());
    if (!server)
        return;
    // The GDB remote protocol numbers software breakpoints 0 and hardware breakpoints 1.
    const int type = breakpoint.options().useHardware ? 1 : 0;
    for (quint64 address : breakpoint.addresses())
        breakpoint.targetPlacements.append(server->impl().addBreakpoint(type, address, breakpoint.size()));
}

void ElfDwarfDebugger::removeFromTarget(ElfDwarfBreakpoint &breakpoint)
{
    auto *server = dynamic_cast<GdbServerTargetInterface *>(targetInterface());
    if (!server)
        return;
    // The target may have dropped its set since (clearBreakpoints): only
    // entries it still holds are given back.
    const auto &held = server->impl().breakpoints();
    // A placement may point to an entry already freed, so it is only compared with the held ones
    // and passed on after a match.
    for (GdbServerBreakpoint *placed : breakpoint.targetPlacements)
        if (std::any_of(held.begin(), held.end(), [&](const auto &owned) { return owned.get() == placed; }))
            server->impl().removeBreakpoint(placed);
    // Emptied so that a second removal has nothing to give back.
    breakpoint.targetPlacements.clear();
}
