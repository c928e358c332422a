/*
 * Answers semihosting operations and a small set of numbered system calls for the target program.
 * semihostingRequest points the shared state at the target's memory, at the semihosting error
 * number and at the right parameter word size, and only then dispatches; the operations fetch
 * their parameters with parameterWord and reach host files through m_host and the m_files table.
 * An unreadable parameter block is signalled by an exception that becomes -1 at the top, except
 * for the formatted write, which reports it to the caller. Handles 0 to 2 stand for the terminal
 * unless a host stream fills the slot.
 */
#include "debugger/symbolic/targetioserver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <QDateTime>

#include "debugger/symbolic/debugterminalinterface.h"
#include "debugger/symbolic/hostfileaccess.h"
#include "debugger/symbolic/targetioserverhelperfunctions.h"
#include "support/hexception.h"
#include "target/targetmemoryinterface.h"

namespace {

// Operation numbers as the target passes them; a number without a case of its own ends in the
// default of semihostingFileOperation and gives -1.
enum SemihostingOperation {
    SysOpen = 0x01, SysClose = 0x02, SysWriteC = 0x03, SysWrite0 = 0x04, SysWrite = 0x05, SysRead = 0x06,
    SysReadC = 0x07, SysIsError = 0x08, SysIsTty = 0x09, SysSeek = 0x0A, SysFlen = 0x0C, SysTmpNam = 0x0D,
    SysRemove = 0x0E, SysRename = 0x0F, SysClock = 0x10, SysTime = 0x11, SysSystem = 0x12, SysErrno = 0x13,
    SysGetCmdline = 0x15, SysExit = 0x18, SysElapsed = 0x30, SysTickFreq = 0x31, SysWriteF = 0x40,
    SysArgumentVector = 0x54
};

// Indexed by the mode number of SYS_OPEN, 0 to 11, which is checked before the lookup. The first
// letter also decides which terminal handle the name ":tt" gets.
const char *const semihostingOpenModes[] = {"r", "rb", "r+", "r+b", "w", "wb", "w+", "w+b", "a", "ab", "a+", "a+b"};

// The exit reason of a program that ended normally.
constexpr uint64_t applicationExitReason = 0x20026;

// A parameter block that cannot be read ends the operation with -1.
class UnreadableParameters : public HException
{
public:
    UnreadableParameters() : HException("unreadable parameter block") {}
};

} // namespace

int TargetIOServer::semihostingRequest(TargetMemoryInterface *memory, int operation, uint64_t parameter, bool align8,
                                       bool is64Bit, bool aarch64ArgumentList)
{
    m_data = memory;
    m_code = memory;
    m_arguments.setMemory(memory);
    m_arguments.align8 = align8;
    // badHandle and hostError write through this pointer, so semihosting errors stay apart from
    // those of the debug I/O requests. It has to be set before any operation runs.
    m_errorNumber = &m_semihostingError;
    m_parameterWordSize = is64Bit ? 8 : 4;
    RequestScope scope(*this);
    if (operation == SysWriteF) {
        // SYS_WRITEF also sets the long-is-64-bit setting, which stays.
        m_arguments.longIs64 = is64Bit;
        return semihostingWriteFormatted(parameter, aarch64ArgumentList);
    }
    // Only the parameter block exception turns into -1. Other HExceptions, such as the one
    // readBytes throws for an unreadable name or buffer, go on to the caller.
    try {
        return semihostingOperation(operation, parameter);
    } catch (const UnreadableParameters &) {
        return -1;
    }
}

uint64_t TargetIOServer::parameterWord(uint64_t parameter, int index)
{
    // Blocks are read as 32-bit units; a 64-bit word is two, low first.
    const uint64_t address = parameter + uint64_t(index) * uint64_t(m_parameterWordSize);
    // With 8-byte words, index 2 reads the units at parameter + 16 and + 20; units 1 and 2 give
    // 0x200000001. With 4-byte words, index 2 reads the single unit at parameter + 8.
    uint32_t units[2] = {0, 0};
    if (!m_data->readUint32s(address, uint32_t(m_parameterWordSize / 4), units))
        throw UnreadableParameters();
    return m_parameterWordSize == 8 ? uint64_t(units[0]) | (uint64_t(units[1]) << 32) : units[0];
}

// A name or buffer of `length` bytes; a name ends at its first zero byte.
static QByteArray semihostingName(const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// Handles what needs no host stream and passes the rest to semihostingFileOperation. For the
// character and string writes the parameter is the address of the text itself, while the
// operations that use parameterWord take it as the address of a block.
int TargetIOServer::semihostingOperation(int operation, uint64_t parameter)
{
    switch (operation) {
    case 0: return 1;
    case SysWriteC: {
        const char c = char(m_data->peekByte(parameter));
        showLatin1(QByteArray(1, c));
        return 0;
    }
    case SysWrite0:
        showText(m_data->readString(parameter, uint32_t(MaximumTransfer), 4, 4));
        return 0;
    // Does not wait: with nothing typed the target gets -1, and typedCharacter is called only when
    // there is input.
    case SysReadC: return m_terminal.hasInput() ? typedCharacter() : -1;
    case SysIsError: return 0;
    // Hundredths of a second: 2340 ms gives 234.
    case SysClock: return int(elapsedMilliseconds() / 10);
    case SysTime: return int(QDateTime::currentSecsSinceEpoch());
    case SysErrno: return m_semihostingError;
    // Ticks are milliseconds, in agreement with the count that SysElapsed stores.
    case SysTickFreq: return 1000;
    case SysElapsed: {
        // The 64-bit count is stored low half first: 5000000000 ms is 0x12A05F200, so 0x2A05F200
        // goes to parameter and 1 to parameter + 4.
        const uint64_t ms = uint64_t(elapsedMilliseconds());
        m_data->pokeUint32(parameter, uint32_t(ms));
        m_data->pokeUint32(parameter + 4, uint32_t(ms >> 32));
        return 0;
    }
    case SysExit: {
        const uint64_t reason = m_data->peekWord(parameter);
        m_window.exitTargetProgram(reason == applicationExitReason ? 0 : 1);
        return 0;
    }
    case SysSystem: {
        const uint64_t address = parameterWord(parameter, 0);
        const uint64_t length = parameterWord(parameter, 1);
        // The length comes from the target, so it is bounded before readBytes allocates that many
        // bytes.
        if (length > MaximumTransfer)
            return -1;
        return runHostCommand(semihostingName(readBytes(address, length)));
    }
    case SysGetCmdline: {
        const uint64_t buffer = parameterWord(parameter, 0);
        const uint64_t size = parameterWord(parameter, 1);
        // Keeps size - 1 below from wrapping to a huge number. With a size of 10, at most 9
        // characters and the closing zero are written.
        if (size == 0)
            return -1;
        // Arguments are joined by single spaces, so one that contains a space looks like two here;
        // SysArgumentVector keeps them apart.
        QByteArray line = m_programArguments.join(QLatin1Char(' ')).toLatin1();
        if (uint64_t(line.size()) > size - 1)
            line.truncate(qsizetype(size - 1));
        writeBytes(buffer, line + '\0');
        return 0;
    }
    case SysArgumentVector: {
        const uint64_t buffer = parameterWord(parameter, 0);
        const uint64_t size = parameterWord(parameter, 1);
        return writeArgumentVector(buffer, size);
    }
    case SysTmpNam: return semihostingTemporaryName(parameter);
    default: return semihostingFileOperation(operation, parameter);
    }
}

// The same identifier gets the same name until resetTargetIO clears the table. A new name is cut
// to the first buffer's size before it is kept, so later calls with a larger buffer still return
// the cut name.
int TargetIOServer::semihostingTemporaryName(uint64_t parameter)
{
    const uint64_t buffer = parameterWord(parameter, 0);
    const int64_t identifier = int64_t(parameterWord(parameter, 1));
    const uint64_t size = parameterWord(parameter, 2);
    if (size == 0)
        return -1;
    QByteArray name = m_temporaryNames.value(identifier);
    if (name.isEmpty()) {
        name = m_host->temporaryName();
        if (name.isEmpty())
            return -1;
        if (uint64_t(name.size()) > size - 1)
            name.truncate(qsizetype(size - 1));
        m_temporaryNames.insert(identifier, name);
    }
    // A name kept from a longer buffer still fits this one.
    writeBytes(buffer, name.left(qsizetype(std::min<uint64_t>(uint64_t(name.size()), size - 1))) + '\0');
    return 0;
}

int TargetIOServer::semihostingFileOperation(int operation, uint64_t parameter)
{
    switch (operation) {
    case SysOpen: {
        const uint64_t address = parameterWord(parameter, 0);
        const uint64_t mode = parameterWord(parameter, 1);
        const uint64_t length = parameterWord(parameter, 2);
        if (mode > 11 || length > MaximumTransfer)
            return -1;
        const QByteArray name = semihostingName(readBytes(address, length));
        const char *modeText = semihostingOpenModes[mode];
        // The terminal needs no host stream and takes no slot: mode 0 gives handle 0, mode 4 ("w")
        // gives 1 and mode 8 ("a") gives 2.
        if (name == ":tt")
            return modeText[0] == 'r' ? 0 : modeText[0] == 'w' ? 1 : 2;
        errno = 0;
        FILE *stream = m_host->open(name, modeText);
        hostError();
        if (!stream)
            return -1;
        const int handle = takeFreeSlot(stream);
        // With the table full nobody else holds the stream, so it is closed here. EMFILE is set
        // after the close and is what the target then finds.
        if (handle < 0) {
            m_host->close(stream);
            m_semihostingError = EMFILE;
        }
        return handle;
    }
    case SysClose: {
        const uint64_t handle = m_data->peekWord(parameter);
        FILE *stream = hostStream(handle);
        if (!stream)
            return badHandle();
        errno = 0;
        m_host->close(stream);
        hostError();
        // The stream is gone after the close; a pointer left in the slot would be closed again by
        // resetTargetIO or the destructor.
        m_files[size_t(handle)] = nullptr;
        return 0;
    }
    case SysWrite: return semihostingWrite(parameter);
    case SysRead: return semihostingRead(parameter);
    case SysIsTty: {
        uint32_t handle = 0;
        if (!m_data->readUint32s(parameter, 1, &handle))
            throw UnreadableParameters();
        if (handle <= 2)
            return 1;
        return hostStream(handle) ? 0 : badHandle();
    }
    case SysSeek: {
        const uint64_t handle = parameterWord(parameter, 0);
        const uint64_t position = parameterWord(parameter, 1);
        FILE *stream = hostStream(handle);
        if (!stream)
            return badHandle();
        // The position counts from the start of the file. A failed seek is recorded as EIO,
        // whatever errno says.
        if (std::fseek(stream, long(position), SEEK_SET) != 0) {
            m_semihostingError = EIO;
            return -1;
        }
        return 0;
    }
    case SysFlen: {
        const uint64_t handle = m_data->peekWord(parameter);
        // For the terminal this is no real length: 1 tells the target that input is waiting on
        // handle 0, and the output handles give 0.
        if (handle == 0)
            return m_terminal.hasInput() ? 1 : 0;
        if (handle <= 2)
            return 0;
        FILE *stream = hostStream(handle);
        return stream ? int(fileLength(stream)) : badHandle();
    }
    case SysRemove: {
        const uint64_t address = parameterWord(parameter, 0);
        const uint64_t length = parameterWord(parameter, 1);
        if (length > MaximumTransfer)
            return -1;
        errno = 0;
        const int result = m_host->remove(semihostingName(readBytes(address, length)));
        hostError();
        return result;
    }
    case SysRename: {
        const uint64_t from = parameterWord(parameter, 0);
        const uint64_t fromLength = parameterWord(parameter, 1);
        const uint64_t to = parameterWord(parameter, 2);
        const uint64_t toLength = parameterWord(parameter, 3);
        if (fromLength > MaximumTransfer || toLength > MaximumTransfer)
            return -1;
        // Both names are read before errno is cleared, so only a failure of the rename itself is
        // recorded.
        const QByteArray fromName = semihostingName(readBytes(from, fromLength));
        const QByteArray toName = semihostingName(readBytes(to, toLength));
        errno = 0;
        const int result = m_host->rename(fromName, toName);
        hostError();
        return result;
    }
    default: return -1;
    }
}

// [handle, buffer, length] of SYS_WRITE and SYS_READ; false when the
// length is over one transfer.
bool TargetIOServer::semihostingTransfer(uint64_t parameter, uint64_t *handle, uint64_t *buffer, uint64_t *length)
{
    *handle = parameterWord(parameter, 0);
    *buffer = parameterWord(parameter, 1);
    *length = parameterWord(parameter, 2);
    return *length <= MaximumTransfer;
}

// Returns the number of bytes not written, so 0 is success: with a length of 100 and 60 bytes
// written the result is 40. A bad handle gives the whole length; the -1 of badHandle is dropped
// and only its error number is kept.
int TargetIOServer::semihostingWrite(uint64_t parameter)
{
    uint64_t handle, buffer, length;
    if (!semihostingTransfer(parameter, &handle, &buffer, &length))
        return -1;
    FILE *stream = hostStream(handle);
    if (handle != 1 && handle != 2 && !stream) {
        badHandle();
        return int(length);
    }
    const QByteArray bytes = readBytes(buffer, length);
    // Handle 1 or 2 without a stream is the terminal, which shows the bytes up to the first zero.
    if (!stream) {
        showLatin1(semihostingName(bytes));
        return 0;
    }
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(length), stream);
    if (written == length)
        return 0;
    // A short write without a stream error clears the error number.
    m_semihostingError = std::ferror(stream) ? EIO : 0;
    return int(length - written);
}

// Like the write, returns the number of bytes not transferred: a typed line of 5 characters for a
// length of 80 gives 75. No typed line gives the full length at once, without a request for input.
int TargetIOServer::semihostingRead(uint64_t parameter)
{
    uint64_t handle, buffer, length;
    if (!semihostingTransfer(parameter, &handle, &buffer, &length))
        return -1;
    if (handle == 0) {
        if (m_terminal.linesAvailable() == 0)
            return int(length);
        const QByteArray line = m_terminal.readLine().toLatin1().left(qsizetype(length));
        writeBytes(buffer, line);
        return int(length - uint64_t(line.size()));
    }
    FILE *stream = hostStream(handle);
    if (!stream) {
        badHandle();
        return int(length);
    }
    QByteArray bytes(qsizetype(length), '\0');
    const size_t got = std::fread(bytes.data(), 1, size_t(length), stream);
    // Only the bytes really read are copied, so the rest of the target's buffer keeps its content.
    writeBytes(buffer, bytes.left(qsizetype(got)));
    if (got < length)
        m_semihostingError = std::ferror(stream) ? EIO : 0;
    return int(length - got);
}

int TargetIOServer::semihostingWriteFormatted(uint64_t parameter, bool aarch64ArgumentList)
{
    uint64_t formatAddress;
    uint64_t listAddress;
    // This runs outside the try block of semihostingRequest, so the failure is turned into an
    // exception with its own message for the caller.
    try {
        formatAddress = parameterWord(parameter, 0);
        listAddress = parameterWord(parameter, 1);
    } catch (const UnreadableParameters &) {
        throw HException("SYS_WRITEF failed to peek ioblock");
    }
    QByteArray format;
    if (formatAddress != 0)
        format = string(formatAddress);
    if (format.isEmpty())
        format = "(null-format-string-pointer)";
    if (aarch64ArgumentList) {
        // The record of an AArch64 va_list: the tops of the general and the
        // vector register save areas, and the (negative) offsets into them.
        const int64_t generalOffset = int32_t(m_data->peekUint32(listAddress + 24));
        const int64_t vectorOffset = int32_t(m_data->peekUint32(listAddress + 28));
        // The offsets were sign-extended from 32 bits, so the unsigned addition works as a
        // subtraction: a top of 0x1000 and an offset of -56 give 0xFC8.
        m_arguments.cursor = m_data->peekUint64(listAddress + 8) + uint64_t(generalOffset);
        m_arguments.floatingCursor = m_data->peekUint64(listAddress + 16) + uint64_t(vectorOffset);
    } else {
        m_arguments.cursor = m_data->peekWord(listAddress);
        // Zero means that there is no separate save area and doubles are taken from the argument
        // list.
        m_arguments.floatingCursor = 0;
    }
    m_arguments.doubleVariant = TargetArgumentAccess::DoubleVariant::Double;
    return formatToTerminal(format.constData());
}

// Leaves m_errorNumber and m_parameterWordSize as they are, since neither call uses them. A new
// call that needs badHandle, hostError or parameterWord has to set them first.
int TargetIOServer::syscallRequest(TargetMemoryInterface *memory, int number, uint64_t argument0, uint64_t argument1,
                                   uint64_t argument2)
{
    m_data = memory;
    m_code = memory;
    m_arguments.setMemory(memory);
    RequestScope scope(*this);
    switch (number) {
    case 64: {
        // Only handles 1 and 2 are accepted, and the length is bounded before it is narrowed to 32
        // bits.
        if ((argument0 != 1 && argument0 != 2) || argument2 > MaximumTransfer)
            return -1;
        showText(memory->readString(argument1, uint32_t(argument2), 4, 4));
        return 0;
    }
    case 93: m_window.exitTargetProgram(int(argument0)); return 0;
    default: return -1;
    }
}
