// Target memory and registers of the gdb debugger: byte transfers in
// requests of at most memoryRequestSize bytes, element dumps for the memory
// views, and the "CPU" register group with its cached values.

#include "debugger/host/gdbdebugaccess.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbnumber.h"
#include "debugger/host/gdbregister.h"
#include "debugger/symbolic/memorydump.h"
#include "support/byteorder.h"
#include "support/hextext.h"
#include "support/scopedcount.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const QString cpuGroup = QStringLiteral("CPU");

bool isElementSize(int size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

QString hexAddress(quint64 address)
{
    return QStringLiteral("0x") + QString::number(address, 16);
}

// A write gdb did, or will do: its late answer has the window read again.
bool isCarriedOut(const QString &answer)
{
    return answer == QLatin1String("done") || answer == QLatin1String("deferred");
}

// One block of a "-data-read-memory-bytes" answer into `out`: true only
// when it starts at `address` and holds all `count` bytes. gdb answers the
// readable part of a partly readable range, so a block may start later or
// end early; the bytes it does not cover stay 0.
bool takeMemoryBlock(const GDBMIResult &results, quint64 address, quint32 count, unsigned char *out)
{
    std::memset(out, 0, count);
    const std::optional<quint64> begin = gdbUnsignedNumber(results.stringValue(u"memory.[0].begin"));
    const std::optional<quint64> offset = gdbUnsignedNumber(results.stringValue(u"memory.[0].offset"));
    const QByteArray digits = results.stringValue(u"memory.[0].contents").toLatin1();
    if (!begin || *begin + offset.value_or(0) != address)
        return false;
    const int taken = hexTextToBytes(digits.constData(), out, int(digits.size()), int(count));
    return taken == int(count);
}

} // namespace

bool GDBHostDebugger::readMemory(quint64 address, quint32 length, unsigned char *buffer)
{
    return withDebugAccess(*this, [&] { return readMemoryBlocks(address, length, buffer); });
}

bool GDBHostDebugger::readMemoryBlocks(quint64 address, quint32 length, unsigned char *buffer)
{
    bool complete = true;
    for (quint32 done = 0; done < length;) {
        const quint32 n = std::min(length - done, memoryRequestSize);
        const quint64 at = address + done;
        GDBMIResult results;
        if (executeCommand(QStringLiteral("-data-read-memory-bytes %1 %2").arg(hexAddress(at)).arg(n), &results)
            != QLatin1String("done"))
            return false;
        if (!takeMemoryBlock(results, at, n, buffer + done))
            complete = false;
        done += n;
    }
    return complete;
}

bool GDBHostDebugger::writeMemory(quint64 address, quint32 length, const unsigned char *data)
{
    return withDebugAccess(*this, [&] { return writeMemoryBlocks(address, length, data); });
}

bool GDBHostDebugger::writeMemoryBlocks(quint64 address, quint32 length, const unsigned char *data)
{
    QByteArray digits(2 * int(memoryRequestSize) + 1, '\0');
    for (quint32 done = 0; done < length;) {
        const quint32 n = std::min(length - done, memoryRequestSize);
        const int written = bytesToHexText(data + done, digits.data(), int(n), false);
        const QString command = QStringLiteral("-data-write-memory-bytes %1 %2")
                                    .arg(hexAddress(address + done), QString::fromLatin1(digits.constData(), written));
        const QString failure = QStringLiteral("cannot write memory at ") + hexAddress(address + done);
        if (!isCarriedOut(executeCommand(command, nullptr, GDBLateAnswer::showingStop().failing(failure))))
            return false;
        done += n;
    }
    return true;
}

quint32 GDBHostDebugger::readMemory(const QString &, quint64 address, quint32 count, unsigned char *buffer)
{
    if (!process() || !buffer)
        return 0;
    return readMemory(address, count, buffer) ? count : 0;
}

quint32 GDBHostDebugger::writeMemory(const QString &, quint64 address, quint32 count, const unsigned char *buffer)
{
    if (!process() || !buffer)
        return 0;
    return writeMemory(address, count, buffer) ? count : 0;
}

quint32 GDBHostDebugger::accessibleBytes(const QString &, quint64)
{
    return 0xFFFFFFFFu;
}

// gdb reads any address: the aligned flag changes nothing.
void GDBHostDebugger::dumpMemory(const QString &, quint64 address, quint32 byteCount, int unitSize, bool,
                                 MemoryDump *dump)
{
    if (!process() || !dump || !isElementSize(unitSize))
        return;
    const quint32 size = quint32(unitSize);
    quint32 count = byteCount / size + (byteCount % size ? 1 : 0);
    // The view lists, reads and writes addresses of the program's width.
    dump->dumpStart(address, 2 * addressSize(), unitSize, count);
    // The receiver may raise the count; one dump never reads past the bound.
    count = std::min(count, maximumDumpBytes / size);
    std::vector<unsigned char> bytes(std::size_t(count) * size);
    if (bytes.empty() || !readMemory(address, quint32(bytes.size()), bytes.data()))
        return;
    for (quint32 i = 0; i < count; ++i)
        dump->dumpValue(address + quint64(i) * size, getUintN(bytes.data(), int(i * size), unitSize, false));
}

void GDBHostDebugger::writeMemoryValue(const QString &, quint64 address, quint64 value, int size, bool)
{
    if (!process() || !isElementSize(size))
        return;
    unsigned char bytes[8];
    putUintN(bytes, 0, value, size, false);
    writeMemory(address, quint32(size), bytes);
}

QStringList GDBHostDebugger::registerGroupNames()
{
    return {cpuGroup};
}

void GDBHostDebugger::registerGroupDisplay(const QString &, bool &visible, bool &open)
{
    visible = true;
    open = true;
}

namespace {

// One expression of the register's type alone (never its value, which may
// be a NaN) answers both questions: "sizeof($r) + ((typeof($r)) 1) / 4" is
// the size for an integer register and the size plus 0.25 for a floating
// one. A register without that arithmetic (a pointer, a vector, a flags
// word) answers an error; its plain sizeof is asked then. False when gdb
// gave no answer (the list is then made again next time).
bool describeRegister(GDBHostDebugger &gdb, GDBRegister &reg)
{
    const QString value = QLatin1Char('$') + reg.name;
    GDBMIResult results;
    int bytes = 0;
    // gdb's answer ("done" or "error"); none for the channel's own.
    const auto asked = [&](const QString &command) -> std::optional<QString> {
        const QString answer = gdb.executeCommand(command, &results);
        if (answer == QLatin1String("done") || answer == QLatin1String("error"))
            return answer;
        return std::nullopt;
    };
    const QString sizeAndKind = QStringLiteral("-data-evaluate-expression \"sizeof(%1) + ((typeof(%1)) 1) / 4\"");
    const std::optional<QString> first = asked(sizeAndKind.arg(value));
    if (!first)
        return false;
    if (*first == QLatin1String("done")) {
        const QString answer = results.stringValue(u"value");
        reg.isFloating = answer.endsWith(QLatin1String(".25"));
        bytes = answer.section(QLatin1Char('.'), 0, 0).toInt();
    }
    if (bytes <= 0) {
        const std::optional<QString> plain =
            asked(QStringLiteral("-data-evaluate-expression \"sizeof(%1)\"").arg(value));
        if (!plain)
            return false;
        if (*plain == QLatin1String("done"))
            bytes = results.stringValue(u"value").toInt();
    }
    if (bytes <= 0)
        bytes = gdb.addressSize();
    reg.size = std::clamp(bytes, 1, 8);
    return true;
}

} // namespace

// Numbered as gdb numbers them, unnamed entries included; those are not
// listed. Each is as wide as gdb's type of it says (d0 of a Cortex-M4F has
// 8 bytes where r0 has 4), asked once when the list is made; a register
// whose size gdb cannot tell gets the program's pointer size. A list gdb
// did not answer all of is not kept: it is made again when next asked for.
const QList<DebuggerRegister *> *GDBHostDebugger::registersOfGroup(const QString &name)
{
    if (name != cpuGroup)
        return nullptr;
    if (m_registers.empty() && process()) {
        GDBMIResult results;
        if (executeCommand(QStringLiteral("-data-list-register-names"), &results) == QLatin1String("done")) {
            const QStringList names = results.stringValues(u"register-names.*");
            bool complete = true;
            for (int number = 0; number < names.size() && complete; ++number) {
                if (names.at(number).isEmpty())
                    continue;
                m_registers.push_back(std::make_unique<GDBRegister>(names.at(number), unsigned(number), 8));
                complete = describeRegister(*this, *m_registers.back());
                m_registerGroup.append(m_registers.back().get());
            }
            if (!complete) {
                m_registerGroup.clear();
                m_registers.clear();
            }
        }
    }
    return &m_registerGroup;
}

GDBRegister *GDBHostDebugger::findRegister(unsigned number) const
{
    for (const auto &reg : m_registers) {
        if (reg->value == number)
            return reg.get();
    }
    return nullptr;
}

bool GDBHostDebugger::readRegister(DebugContext *, unsigned number, int, bool, quint64 &value)
{
    GDBRegister *reg = findRegister(number);
    if (!reg)
        return false;
    if (reg->valueCached) {
        value = reg->cachedValue;
        return true;
    }
    GDBMIResult results;
    if (executeCommand(QStringLiteral("-data-list-register-values --skip-unavailable x %1").arg(number), &results)
        != QLatin1String("done"))
        return false;
    const std::optional<quint64> read = gdbUnsignedNumber(results.stringValue(u"register-values.[0].value"));
    if (!read)
        return false;
    reg->cachedValue = *read;
    reg->valueCached = true;
    value = *read;
    return true;
}

// gdb writes a register through a variable object of "$NAME", deleted
// again whatever the assignment answered. A floating register takes its
// bits as they are: through a variable object gdb would convert the number
// to a floating value.
bool GDBHostDebugger::writeRegister(DebugContext *, unsigned number, int, quint64 value, bool)
{
    GDBRegister *reg = findRegister(number);
    if (!reg)
        return false;
    if (reg->isFloating) {
        const QString command = QStringLiteral("-data-write-register-values x %1 0x%2").arg(number).arg(value, 0, 16);
        const QString failure = QStringLiteral("cannot write register ") + reg->name;
        if (!isCarriedOut(executeCommand(command, nullptr, GDBLateAnswer::showingStop().failing(failure))))
            return false;
        forgetRegisterValues();
        return true;
    }
    GDBMIResult results;
    QString created;
    {
        // The user's write waits for what gdb owes, as F9 does.
        const ScopedCount waited(m_wait.waited);
        created = executeCommand(QStringLiteral("-var-create - * $") + reg->name, &results);
    }
    if (created != QLatin1String("done"))
        return false;
    const QString variable = results.stringValue(u"name");
    const GDBLateAnswer late = GDBLateAnswer::showingStop().failing(QStringLiteral("cannot write register ") + reg->name);
    const bool assigned =
        isCarriedOut(executeCommand(QStringLiteral("-var-assign %1 %2").arg(variable).arg(value), nullptr, late));
    deleteVariable(variable);
    // A write may change other registers too (a status register, a
    // register that overlaps it), and gdb's comparison point at the next
    // stop still holds the old value.
    if (assigned)
        forgetRegisterValues();
    return assigned;
}

void GDBHostDebugger::forgetRegisterValues()
{
    for (const auto &reg : m_registers)
        reg->valueCached = false;
    m_registersForgotten = true;
}
