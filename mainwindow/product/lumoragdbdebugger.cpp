#include "mainwindow/product/lumoragdbdebugger.h"

#include "console/debugterminalwidget.h"
#include "debugger/host/gdbmiresult.h"
#include "support/hexception.h"
#include "objectfile/elffile.h"
#include "objectfile/elfprogram.h"
#include "support/byteorder.h"
#include "support/path.h"

#include <QRegularExpression>

#include <optional>
#include <utility>

namespace {

// What may follow "$pc=": an address in C notation or a symbol's name.
bool isStartLocation(const QString &location)
{
    static const QRegularExpression pattern(QStringLiteral("^(0[xX][0-9a-fA-F]+|[A-Za-z_][A-Za-z0-9_.]*)$"));
    return pattern.match(location).hasMatch();
}

// The first two words of the loaded image (initial stack pointer and
// reset handler of a Cortex-M vector table); none when the file has no
// loaded bytes there.
std::optional<std::pair<quint32, quint32>> resetVectors(const QString &path)
{
    ElfFile elf;
    try {
        elf.load(path);
    } catch (const HException &) {
        return std::nullopt;
    }
    constexpr std::uint32_t loadSegment = 1;
    std::optional<std::uint64_t> lowest;
    for (const auto &program : elf.programs()) {
        if (program->p_type == loadSegment && program->p_filesz >= 8 && (!lowest || program->p_paddr < *lowest))
            lowest = program->p_paddr;
    }
    std::uint8_t bytes[8];
    if (!lowest || elf.isBigEndian() || !elf.readImage(*lowest, 8, false, bytes, 0, true))
        return std::nullopt;
    return std::pair{quint32(getUintN(bytes, 0, 4, false)), quint32(getUintN(bytes, 4, 4, false))};
}

} // namespace

LumoraGDBDebugger::LumoraGDBDebugger(DebugTerminalWidget *terminal) : m_terminal(terminal) {}

void LumoraGDBDebugger::reportError(const QString &text)
{
    GDBHostDebugger::reportError(text);
    if (m_report)
        m_report(text);
}

void LumoraGDBDebugger::targetOutput(const QString &text)
{
    if (m_terminal)
        m_terminal->appendText(text);
}

void LumoraGDBDebugger::startDebugger(ProjectElement *element, const QString &configuration, bool attach)
{
    GDBHostDebugger::startDebugger(element, configuration, attach);
    holdStartFailures(true);
}

// A failure leaves the hold to the session's end that follows it.
void LumoraGDBDebugger::attach()
{
    GDBHostDebugger::attach();
    holdStartFailures(false);
}

// The first run's failure, the host debugger's included, is gdb's end
// when gdb is gone.
void LumoraGDBDebugger::start(const QString &location, bool stepInto)
{
    try {
        runFrom(location, stepInto);
    } catch (const HException &) {
        requireGdbRunning();
        throw;
    }
    holdStartFailures(false);
}

void LumoraGDBDebugger::fail(const QString &text)
{
    requireGdbRunning();
    throw HException(text);
}

void LumoraGDBDebugger::runFrom(const QString &location, bool stepInto)
{
    if (!isRemote()) {
        GDBHostDebugger::start(QString(), stepInto);
        return;
    }
    if (!location.isEmpty() && location.compare(QLatin1String("0xffffffff"), Qt::CaseInsensitive) != 0) {
        const bool address = location.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        if (!isStartLocation(location)
            || executeWaited(QStringLiteral("-data-evaluate-expression $pc=")
                             + (address ? location : QStringLiteral("&") + location))
                   != QLatin1String("done"))
            throw HException(QStringLiteral("cannot start the program at ") + location);
    }
    const QString command = stepInto ? QStringLiteral("-exec-step") : QStringLiteral("-exec-continue");
    if (executeWaited(command) != QLatin1String("running"))
        throw HException(stepInto ? QStringLiteral("cannot step into") : QStringLiteral("-exec-continue failed"));
}

void LumoraGDBDebugger::endSession(bool leaveRunning)
{
    if (leaveRunning)
        detachRemote();
    m_resetBeforeDownload = false;
    stopDebugger();
}

void LumoraGDBDebugger::resetBoard()
{
    if (!isRemote() || !process())
        return;
    // gdb takes no command while the program runs.
    if (!stoppedFlag()) {
        stop();
        if (!waitForStop(commandTimeout()))
            fail(QStringLiteral("cannot reset the board: the program does not stop"));
    }
    systemReset();
    m_resetBeforeDownload = true;
}

// The stub resets the board behind gdb's back: gdb's register cache and
// ours are read again.
void LumoraGDBDebugger::systemReset()
{
    GDBMIResult results;
    if (executeWaited(QStringLiteral("monitor system_reset"), &results) != QLatin1String("done")) {
        const QString message = results.stringValue(u"msg");
        fail(QStringLiteral("cannot reset the board: ")
             + (message.isEmpty() ? QStringLiteral("gdb refused \"monitor system_reset\"") : message));
    }
    executeWaited(QStringLiteral("maintenance flush register-cache"));
    forgetRegisterValues();
}

bool LumoraGDBDebugger::downloadProgram(const Path &file, QString &error)
{
    try {
        downloadProgram(file.toString());
        return true;
    } catch (const HException &failure) {
        error = failure.text();
        return false;
    }
}

// The board was reset before the program it now holds was loaded: it
// starts as a reset of this program would start it, with the stack
// pointer and program counter of the vector table at the image's lowest
// load address (a second reset would not do: the emulator puts back the
// image it was started with).
void LumoraGDBDebugger::startFromVectorTable(const QString &path)
{
    const std::optional<std::pair<quint32, quint32>> vectors = resetVectors(path);
    if (!vectors)
        return;
    for (const auto &[name, value] : {std::pair{"sp", vectors->first}, std::pair{"pc", vectors->second & ~1u}}) {
        const QString command =
            QStringLiteral("-data-evaluate-expression $%1=0x%2").arg(QLatin1String(name)).arg(value, 0, 16);
        if (executeWaited(command) != QLatin1String("done"))
            fail(QStringLiteral("cannot set $%1 from the vector table of ").arg(QLatin1String(name)) + path);
    }
    forgetRegisterValues();
}

void LumoraGDBDebugger::downloadProgram(const QString &path)
{
    GDBMIResult results;
    if (executeWaited(QStringLiteral("-target-download"), &results) == QLatin1String("done")) {
        if (std::exchange(m_resetBeforeDownload, false))
            startFromVectorTable(path);
        return;
    }
    const QString message = results.stringValue(u"msg");
    fail(QStringLiteral("Failed to load ") + path + QStringLiteral(": ")
         + (message.isEmpty() ? QStringLiteral("gdb refused the download") : message));
}
