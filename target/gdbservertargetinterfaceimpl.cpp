/*
 * Holds the GDB server settings and uses them to start a server process, open the client link and
 * translate target operations into requests on that link. Flash work is framed by
 * beginProgramming() and endProgramming(): in between, erases and writes at flash addresses become
 * flash requests and set a mark, and the end commits them if the mark is set. Breakpoints are kept
 * in a list of their own and reach the server only through insertBreakpoints(). Choosing a server
 * type in the project fills in the settings that depend on it.
 */
#include "target/gdbservertargetinterfaceimpl.h"

#include "project/commandtemplate.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "support/cnumber.h"
#include "support/hexception.h"
#include "target/gdbserverprocess.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetinterfacepropertyvalue.h"
#include "target/targetmemoryinterface.h"
#include "target/targetpropertydefinitions.h"

namespace {

// The target's own GDB server properties, in the order they are listed.
const char *const gdbServerValueKeys[] = {
    "gdb_server_hostname",
    "gdb_server_autostart_server",
    "gdb_server_command_line",
    "gdb_server_port",
    "gdb_server_reset_command",
    "gdb_server_ignore_checksum_errors",
    "gdb_server_allow_memory_access_during_execution",
    "gdb_server_register_access",
    "gdb_breakpoint_types",
    "gdb_server_log_file",
    "gdb_server_target_xml_file",
    "gdb_server_connect_timeout",
    "gdb_server_read_timeout",
    "gdb_server_write_timeout",
};

// What choosing a server type sets; a type not listed sets empty texts.
struct ServerTypeDefaults
{
    const char *type;
    const char *port;
    const char *resetCommand;
    const char *ignoreChecksumErrors;
    const char *allowMemoryAccess;
    const char *registerAccess;
    const char *commandLine;
};

const ServerTypeDefaults serverTypeDefaults[] = {
    {"Brakon", "2331", "reset", "No", "Yes", "Individual Only",
     "\"$(BrakonDir)/BrakonGDBServerCLExe\" -device \"$(DeviceName)\" -silent"},
    {"OpenOCD", "3333", "reset halt", "No", "Yes", "General and Individual", ""},
    {"ST-LINK", "61234", "reset", "Yes", "Yes", "General and Individual", ""},
    {"pyOCD", "3333", "reset", "No", "No", "General and Individual", ""},
};

// Its empty command line also makes propertyChanged() turn the automatic server start off.
const ServerTypeDefaults noServerTypeDefaults = {"", "", "", "", "", "", ""};

// The match is exact, including case. The reference is to a table with static lifetime, so callers
// may keep it.
const ServerTypeDefaults &defaultsForServerType(const QString &type)
{
    for (const ServerTypeDefaults &row : serverTypeDefaults) {
        if (type == QLatin1String(row.type))
            return row;
    }
    return noServerTypeDefaults;
}

const QString serverTypeKey = QStringLiteral("gdb_server_type");

bool isYes(const QString &text)
{
    return text == QLatin1String("Yes");
}

// Text that is not a number counts as 0 and is not reported, unlike the port, which serverPort()
// refuses with an exception.
quint32 unsignedSetting(const QString &text)
{
    quint32 value = 0;
    return parseCNumber(text.trimmed(), value) ? value : 0;
}

// The port to connect to. The property admits 65536 (the largest value of
// its editor), but a socket address holds 16 bits, where 65536 would become
// port 0: a port that is not a TCP port is refused before anything starts.
int serverPort(const QString &text)
{
    quint32 port = 0;
    if (!parseCNumber(text.trimmed(), port) || port == 0 || port > 65535)
        throw HException(QStringLiteral("GDB server port %1 is not between 1 and 65535").arg(text.trimmed()));
    return int(port);
}

// Any text other than the two restricted modes, including an empty one, selects the combined mode.
int registerAccessMode(const QString &text)
{
    if (text == QLatin1String("General Only"))
        return GdbServerRegisters::GeneralOnly;
    if (text == QLatin1String("Individual Only"))
        return GdbServerRegisters::IndividualOnly;
    return GdbServerRegisters::GeneralAndIndividual;
}

// With blocks of 0x800, address 0x08001234 becomes 0x08001000. A block size of 0 means the map
// gave none; the address is then returned unchanged, which also avoids a division by zero.
uint64_t roundDown(uint64_t address, uint32_t blockSize)
{
    return blockSize ? address - address % blockSize : address;
}

} // namespace

// Insertion and removal differ only in the first letter, so a server can pair them. Type 0 at
// 0x8000100 with length 2 gives "Z0,8000100,2" to insert and "z0,8000100,2" to remove; address and
// length are in hexadecimal without a prefix.
QByteArray GdbServerBreakpoint::packet(bool insert) const
{
    return (insert ? "Z" : "z") + QByteArray::number(m_type) + "," + QByteArray::number(qulonglong(m_address), 16)
        + "," + QByteArray::number(qulonglong(m_length), 16);
}

GdbServerTargetInterfaceImpl::GdbServerTargetInterfaceImpl(TargetInterface *target,
                                                           TargetInterfaceHelperFunctions *output)
    : m_target(target), m_output(output)
{
    for (const char *key : gdbServerValueKeys) {
        m_values.push_back(
            std::make_unique<TargetInterfacePropertyValue>(target, targetPropertyDefinition(QLatin1String(key))));
    }
}

GdbServerTargetInterfaceImpl::~GdbServerTargetInterfaceImpl() = default;

// The list receives plain pointers to values this object owns, so it must not be used after this
// object is gone.
void GdbServerTargetInterfaceImpl::propertyValues(PropertyValueList &list)
{
    for (const auto &value : m_values)
        list.append(value.get());
}

void GdbServerTargetInterfaceImpl::setProjectSystem(ProjectSystem *system)
{
    // Without this, a replaced project system would go on calling propertyChanged(), which would
    // then read and set values through the new one.
    if (m_projectSystem)
        QObject::disconnect(m_projectSystem, nullptr, this, nullptr);
    m_projectSystem = system;
    if (system)
        QObject::connect(system, &ProjectSystem::propertyChanged, this, &GdbServerTargetInterfaceImpl::propertyChanged);
}

// A linear search by property name; null for a key that is not in gdbServerValueKeys, which
// ownValue() turns into an empty string.
TargetInterfacePropertyValue *GdbServerTargetInterfaceImpl::propertyValue(const QString &key) const
{
    for (const auto &value : m_values) {
        if (value->propertyClass() && value->propertyClass()->name() == key)
            return value.get();
    }
    return nullptr;
}

QString GdbServerTargetInterfaceImpl::ownValue(const QString &key) const
{
    const TargetInterfacePropertyValue *value = propertyValue(key);
    return value ? value->stringValue() : QString();
}

// A project's value takes precedence over the target's own. connect() uses ownValue() instead, so
// the two can differ when a project is set.
QString GdbServerTargetInterfaceImpl::settingValue(const QString &key)
{
    const QString projectValue =
        m_target->projectPropertyValue(targetPropertyDefinition(key), false, QString());
    return m_target->project() ? projectValue : ownValue(key);
}

// ---- connection

QStringList GdbServerTargetInterfaceImpl::serverCommandWords(const QString &commandLine)
{
    // Split first, then expand each word: a macro value stays one argument.
    MacroTable fallbackTable;
    CommandTemplateMacros macros;
    macros.table = &fallbackTable;
    // The project system's macros come first, with build macros added when there is a project;
    // next the table of the helper functions, if they offer one. Otherwise the empty local table
    // stays in place, so that macros.table is never null.
    if (ProjectSystem *system = m_target->projectSystem(); system && system->macros()) {
        macros.table = system->macros();
        if (m_target->project())
            macros.values = system->buildMacros(m_target->project(), m_target->configuration());
    } else if (auto *project = dynamic_cast<ProjectTargetInterfaceHelperFunctions *>(m_output);
               project && project->macroTable()) {
        macros.table = project->macroTable();
    }
    QList<TemplateCommand> commands;
    QString error;
    // Exactly one command without redirection is accepted, because the words are handed straight
    // to a process and no shell is there to interpret anything more. Everything else gives an
    // empty list.
    if (!splitCommandTemplate(commandLine, QString(), macros, commands, error) || commands.size() != 1
        || !commands.first().redirection.isEmpty())
        return {};
    return commands.first().arguments;
}

// Order matters here: the settings are read and the port checked first, then the server is
// started, then the link opened to it. An exception from the port check therefore leaves no
// process behind.
void GdbServerTargetInterfaceImpl::connect(int bigEndian, int defaultBits)
{
    const QString commandLine = ownValue(QStringLiteral("gdb_server_command_line"));
    const bool autostart = isYes(ownValue(QStringLiteral("gdb_server_autostart_server")));
    const int mode = registerAccessMode(ownValue(QStringLiteral("gdb_server_register_access")));
    const int port = serverPort(ownValue(QStringLiteral("gdb_server_port")));
    const QByteArray host = ownValue(QStringLiteral("gdb_server_hostname")).toUtf8();
    const quint32 connectTimeout = unsignedSetting(ownValue(QStringLiteral("gdb_server_connect_timeout")));
    const quint32 readTimeout = unsignedSetting(ownValue(QStringLiteral("gdb_server_read_timeout")));
    const quint32 writeTimeout = unsignedSetting(ownValue(QStringLiteral("gdb_server_write_timeout")));
    const bool ignoreChecksumErrors = isYes(ownValue(QStringLiteral("gdb_server_ignore_checksum_errors")));
    const QString logFile = ownValue(QStringLiteral("gdb_server_log_file"));
    const QString targetXmlFile = ownValue(QStringLiteral("gdb_server_target_xml_file"));
    const bool allowMemoryAccess = isYes(ownValue(QStringLiteral("gdb_server_allow_memory_access_during_execution")));

    if (!commandLine.isEmpty() && autostart) {
        auto server = std::make_unique<GdbServerProcess>(m_output);
        if (!server->start(serverCommandWords(commandLine)))
            throw HException(QStringLiteral("Failed to start ") + commandLine);
        // Stored before the link is opened, so that the handler below can tell whether a server
        // was started here and end it.
        m_server = std::move(server);
    }
    try {
        // The write time-out limits sending, the read time-out receiving.
        m_link = std::make_unique<GdbServerClientLink>(this, defaultBits, port, host.constData(), connectTimeout,
                                                       int(writeTimeout), int(readTimeout), ignoreChecksumErrors,
                                                       mode, logFile, targetXmlFile);
    } catch (const HException &e) {
        // The link's message is made into a sentence for the user: first letter raised, then a
        // full stop and advice added. The empty check is needed because text[0] requires at least
        // one character.
        QString text = e.text();
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        text += QStringLiteral(".\nCheck GDB Server settings and target connection.");
        if (m_server) {
            // A server started for this attempt is of no use without a link, and a later connect()
            // starts its own.
            m_server.reset();
            text += QStringLiteral("\nSee Output Window for GDB Server messages.");
        }
        throw HException(text);
    }
    m_link->setBigEndian(bigEndian);
    m_link->setAllowMemoryAccessWhileRunning(allowMemoryAccess);
}

// The link goes before the server, so that it is destroyed while the process it talks to still
// exists. Clearing both programming marks keeps an interrupted phase from carrying over into the
// next connection. Calling it while disconnected does no harm, which the target's destructor
// relies on.
void GdbServerTargetInterfaceImpl::disconnect()
{
    m_link.reset();
    m_server.reset();
    m_programming = false;
    m_flashTouched = false;
}

QString GdbServerTargetInterfaceImpl::connectionName()
{
    return settingValue(QStringLiteral("gdb_server_hostname")) + QLatin1Char(':')
        + settingValue(QStringLiteral("gdb_server_port"));
}

// Used by run control and breakpoint operations, which have no result to report a missing link
// with; readMemory() and writeMemory() answer false instead.
void GdbServerTargetInterfaceImpl::requireLink() const
{
    if (!m_link)
        throw HException("not connected to a GDB server");
}

// ---- run control

void GdbServerTargetInterfaceImpl::reset()
{
    requireLink();
    m_link->remoteCommand(settingValue(QStringLiteral("gdb_server_reset_command")));
}

void GdbServerTargetInterfaceImpl::resume()
{
    requireLink();
    m_link->resume();
}

// Sends one step request and returns without waiting for the stop. Nothing is sent while the
// target runs.
void GdbServerTargetInterfaceImpl::step()
{
    requireLink();
    if (!m_link->isHalted())
        return;
    m_link->sendPacket(m_link->supportsVCont() ? "vCont;s:0" : "s");
    // Marks the target as running, so that a second step() before the stop is seen returns at the
    // check above.
    m_link->setHalted(false);
}

void GdbServerTargetInterfaceImpl::stop(bool wait)
{
    requireLink();
    m_link->interrupt(wait);
}

// Both the result and justStopped are false without a link, so a caller sees neither a stopped
// target nor a new stop.
bool GdbServerTargetInterfaceImpl::pollStopped(bool &justStopped)
{
    justStopped = false;
    return m_link && m_link->pollStopped(justStopped);
}

// ---- memory and flash

bool GdbServerTargetInterfaceImpl::readMemory(uint64_t address, uint32_t count, unsigned char *buffer)
{
    return m_link && m_link->readMemory(address, count, buffer);
}

// The choice between flash and plain writing is made from the first address alone, for the whole
// block. Outside a programming phase, or without a memory map, even flash addresses get a plain
// memory write.
bool GdbServerTargetInterfaceImpl::writeMemory(uint64_t address, uint32_t count, const unsigned char *data)
{
    if (!m_link)
        return false;
    if (m_programming && m_link->supportsMemoryMap()
        && regionKindAt(m_link->memoryRegions(), address) == GdbServerMemoryRegion::Flash) {
        // Set before the request, so that endProgramming() sends the final flash request even if
        // this write fails.
        m_flashTouched = true;
        return m_link->flashWrite(address, count, data);
    }
    return m_link->writeMemory(address, count, data);
}

// The callers have checked the link and that the address is in flash; this function dereferences
// m_link without a test.
void GdbServerTargetInterfaceImpl::eraseFlash(uint64_t start, uint64_t length)
{
    m_flashTouched = true;
    if (!m_link->flashErase(start, length))
        throw HException(QStringLiteral("FLASH erase failed at 0x")
                         + QString::number(qulonglong(start), 16).toUpper().rightJustified(8, QLatin1Char('0')));
}

// Erases only inside a programming phase and when the range starts in flash. In other cases
// nothing is sent and the outputs repeat the range asked for.
void GdbServerTargetInterfaceImpl::eraseRange(uint64_t address, uint64_t length, uint64_t *startOut,
                                              uint64_t *lengthOut)
{
    uint64_t start = address;
    uint64_t erased = length;
    const GdbServerMemoryRegions *regions = m_link ? &m_link->memoryRegions() : nullptr;
    const GdbServerMemoryRegion *first = regions ? regionAt(*regions, address) : nullptr;
    if (m_programming && m_link->supportsMemoryMap() && length > 0 && first
        && first->kind() == GdbServerMemoryRegion::Flash) {
        // The last byte, not the end, is looked up, because the end of a range filling its region
        // already lies outside it. The comparison after it catches a sum that wrapped around 64
        // bits.
        const uint64_t lastAddress = address + length - 1;
        const GdbServerMemoryRegion *last = lastAddress >= address ? regionAt(*regions, lastAddress) : nullptr;
        if (!last || last->kind() != GdbServerMemoryRegion::Flash)
            throw HException("invalid FLASH erase range");
        // Whole blocks where the map gives their size, the range itself
        // where it does not; never outside the regions that hold it.
        start = qMax<uint64_t>(roundDown(address, first->blockSize()), first->start());
        // Example with blocks of 0x800 in a region from 0x08000000: 0x1000 bytes at 0x08000900 end
        // at 0x080018FF, so start becomes 0x08000800, end 0x08002000 and the erased length 0x1800.
        uint64_t end = last->blockSize() ? roundDown(lastAddress, last->blockSize()) + last->blockSize()
                                         : lastAddress + 1;
        // A region whose length is not a multiple of its block size would otherwise be overrun by
        // the rounding.
        end = qMin<uint64_t>(end, uint64_t(last->start()) + last->length());
        erased = end - start;
        eraseFlash(start, erased);
    }
    if (startOut)
        *startOut = start;
    if (lengthOut)
        *lengthOut = erased;
}

// Erases the flash regions one after another, each over its full length. The first failure throws
// out of the loop and leaves the remaining regions untouched. Outside a programming phase this
// does nothing.
void GdbServerTargetInterfaceImpl::eraseAll()
{
    if (!m_programming || !m_link)
        return;
    for (const GdbServerMemoryRegion &region : m_link->memoryRegions()) {
        if (region.kind() == GdbServerMemoryRegion::Flash && m_link->supportsMemoryMap())
            eraseFlash(region.start(), region.length());
    }
}

// Sends nothing; it only makes later writes and erases at flash addresses take the flash path.
// Calling it during an open phase would forget that flash was touched, which is why the memory
// object tests isProgramming() first.
void GdbServerTargetInterfaceImpl::beginProgramming()
{
    m_programming = true;
    m_flashTouched = false;
}

void GdbServerTargetInterfaceImpl::endProgramming()
{
    // The marks are copied and cleared before the final request, so a failure that throws still
    // leaves the phase closed and a second call does not repeat the request. A phase that touched
    // no flash ends without any request.
    const bool touched = m_flashTouched;
    m_flashTouched = false;
    m_programming = false;
    if (touched && m_link && m_link->supportsMemoryMap() && !m_link->flashDone())
        throw HException("FLASH programming failed");
}

// ---- breakpoints

GdbServerBreakpoint *GdbServerTargetInterfaceImpl::addBreakpoint(int type, uint64_t address, uint64_t length)
{
    // The policy is applied before the search below, so a software and a hardware request for the
    // same place share one entry when only one type is allowed.
    const QString policy = settingValue(QStringLiteral("gdb_breakpoint_types"));
    if (type == 1 && policy == QLatin1String("Software Only"))
        type = 0;
    else if (type == 0 && policy == QLatin1String("Hardware Only"))
        type = 1;
    // Equal type, address and length mean the same breakpoint: it is sent to the server once and
    // counted once more per user.
    for (const auto &breakpoint : m_breakpoints) {
        if (breakpoint->type() == type && breakpoint->address() == address && breakpoint->length() == length) {
            breakpoint->addUse(1);
            return breakpoint.get();
        }
    }
    // Entries are held by pointer, so the address returned stays valid while the vector grows.
    m_breakpoints.push_back(std::make_unique<GdbServerBreakpoint>(type, address, length));
    return m_breakpoints.back().get();
}

// Gives back one use and drops the entry when none is left; the pointer is dangling after that.
// Only the list changes here, and no packet goes to the server.
void GdbServerTargetInterfaceImpl::removeBreakpoint(GdbServerBreakpoint *breakpoint)
{
    if (!breakpoint || breakpoint->addUse(-1) > 0)
        return;
    const auto found = std::find_if(m_breakpoints.begin(), m_breakpoints.end(),
                                    [&](const auto &owned) { return owned.get() == breakpoint; });
    if (found != m_breakpoints.end())
        m_breakpoints.erase(found);
}

// Ignores the use counts, so pointers handed out by addBreakpoint() must not be used afterwards.
void GdbServerTargetInterfaceImpl::clearBreakpoints()
{
    m_breakpoints.clear();
}

// All or nothing: the first breakpoint not answered with "OK" ends the pass with an exception.
// Each packet waits for its reply before the next is sent, so that a reply can be matched to its
// breakpoint.
void GdbServerTargetInterfaceImpl::insertBreakpoints()
{
    requireLink();
    for (size_t i = 0; i < m_breakpoints.size(); ++i) {
        m_link->sendPacket(m_breakpoints[i]->packet(true));
        m_link->waitForReply(true);
        if (m_link->reply() == "OK")
            continue;
        // Leave no breakpoint of this pass behind.
        for (size_t k = 0; k <= i; ++k) {
            // Includes the refused breakpoint itself, since k runs up to i. The replies are
            // awaited but not judged, because the exception below already reports the failure.
            m_link->sendPacket(m_breakpoints[k]->packet(false));
            m_link->waitForReply(true);
        }
        const TargetMemoryInterface *flash = m_target->flashMemory();
        // Two hexadecimal digits per byte of the word size: 4 bytes pad the address to 8 digits,
        // as in 0x08000100.
        const int digits = 2 * (flash ? flash->wordSize() : 4);
        throw HException(QStringLiteral("Could not set breakpoint on address 0x")
                         + QString::number(qulonglong(m_breakpoints[i]->address()), 16)
                               .toUpper()
                               .rightJustified(digits, QLatin1Char('0'))
                         + QStringLiteral(" - try removing other breakpoints. See GDB server log for more details."));
    }
}

// Sends a removal for each entry now in the list and reads the replies only to keep the exchange
// in step.
void GdbServerTargetInterfaceImpl::removeInsertedBreakpoints()
{
    requireLink();
    for (const auto &breakpoint : m_breakpoints) {
        m_link->sendPacket(breakpoint->packet(false));
        m_link->waitForReply(true);
    }
}

// ---- output and properties

void GdbServerTargetInterfaceImpl::consoleOutput(const char *text)
{
    if (m_output)
        m_output->message(QString::fromLatin1(text), 0);
}

// These settings are locked by updateReadOnly() unless the type is "Custom". The command line,
// autostart and port are also filled in by propertyChanged() but stay editable.
bool GdbServerTargetInterfaceImpl::followsServerType(const QString &key)
{
    return key == QLatin1String("gdb_server_reset_command") || key == QLatin1String("gdb_server_ignore_checksum_errors")
        || key == QLatin1String("gdb_server_allow_memory_access_during_execution")
        || key == QLatin1String("gdb_server_register_access");
}

void GdbServerTargetInterfaceImpl::updateReadOnly(ProjectElement *element, const QString &configuration,
                                                  const PropertyValueList &values)
{
    if (values.isEmpty() || !m_projectSystem)
        return;
    QString type;
    // A pass of its own, because the server type may come after the settings that depend on it in
    // the list.
    for (const PropertyValue *value : values) {
        if (value->propertyClass() && value->propertyClass()->name() == serverTypeKey)
            type = m_projectSystem->propertyValue(element, value->propertyClass(), configuration);
    }
    // When the list holds no server type, the text stays empty and the dependent settings become
    // read-only.
    const bool custom = type == QLatin1String("Custom");
    for (PropertyValue *value : values) {
        if (value->propertyClass() && followsServerType(value->propertyClass()->name()))
            value->setReadOnly(!custom);
    }
}

void GdbServerTargetInterfaceImpl::propertyChanged(ProjectElement *element, const QString &configuration,
                                                   const PropertyClass *definition)
{
    if (!definition || definition->name() != serverTypeKey || !m_projectSystem)
        return;
    const QString type = m_projectSystem->propertyValue(element, definition, configuration);
    // "Custom" keeps the present settings as a starting point for editing, so nothing is
    // overwritten.
    if (type == QLatin1String("Custom"))
        return;
    const ServerTypeDefaults &defaults = defaultsForServerType(type);
    const QString commandLine = QLatin1String(defaults.commandLine);
    const std::pair<const char *, QString> settings[] = {
        {"gdb_server_command_line", commandLine},
        {"gdb_server_autostart_server", commandLine.isEmpty() ? QStringLiteral("No") : QStringLiteral("Yes")},
        {"gdb_server_port", QLatin1String(defaults.port)},
        {"gdb_server_reset_command", QLatin1String(defaults.resetCommand)},
        {"gdb_server_ignore_checksum_errors", QLatin1String(defaults.ignoreChecksumErrors)},
        {"gdb_server_allow_memory_access_during_execution", QLatin1String(defaults.allowMemoryAccess)},
        {"gdb_server_register_access", QLatin1String(defaults.registerAccess)},
    };
    for (const auto &[key, value] : settings) {
        // None of the keys set here is the server type, so a change signal for one of them ends at
        // the check at the top and cannot recurse. Keys without a definition are skipped.
        if (const PropertyClass *property = targetPropertyDefinition(QLatin1String(key)))
            m_projectSystem->setPropertyValue(element, property, configuration, value);
    }
}
