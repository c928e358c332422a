/*
 * Serves the debug I/O requests of the target program and holds the pieces shared with the
 * semihosting and formatting code. debugIORequest sets the memories, the argument reader and the
 * error number, then dispatchDebugIO picks a handler by request code. Word a carries the parameter
 * in, either a value, a handle or the address of an argument list, and the result out. Arguments
 * are read one after another through m_arguments, so their order in the code is the order in
 * target memory. Host files live in m_files, where the index is the target's handle, and terminal
 * reads answer -2 while nothing has been typed.
 */
#include "debugger/symbolic/targetioserver.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <locale.h>

#include <QFile>

#include <QDateTime>

#include "debugger/symbolic/debugterminalinterface.h"
#include "debugger/symbolic/hostfileaccess.h"
#include "debugger/symbolic/targetioserverhelperfunctions.h"
#include "support/hexception.h"
#include "target/targetmemoryinterface.h"

namespace {

// Number texts typed for the target are read with C's conventions whatever
// the host's locale.
locale_t cNumberLocale()
{
    // Created at the first use and kept for the life of the process, so repeated reads share one
    // locale object.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

TargetIOServer::TargetIOServer(TargetIOServerHelperFunctions &window, DebugTerminalInterface &terminal,
                               std::unique_ptr<HostFileAccess> host)
    : m_window(window), m_terminal(terminal)
{
    // A null host falls back to a default access object here, because setHostFileAccess uses its
    // argument at once. Going through that method gives both kinds the refusal handler.
    setHostFileAccess(host ? std::move(host) : targetHostFileAccess({}));
    m_clock.start();
}

void TargetIOServer::setHostFileAccess(std::unique_ptr<HostFileAccess> host)
{
    m_host = std::move(host);
    m_host->setRefusalHandler([this](const QByteArray &path, const QString &reason) {
        // An empty reason selects the message about files outside the project. The two-argument
        // arg() fills both markers in one pass, so a path that itself contains %2 comes out
        // unchanged.
        m_window.debugConsoleMessage(
            reason.isEmpty()
                ? QStringLiteral("Target program denied access to host file outside its project: ")
                      + QFile::decodeName(path)
                : QStringLiteral("Target program denied access to host file %1: %2").arg(QFile::decodeName(path), reason));
    });
}

// Ends a request whose open mode is not valid: EINVAL goes to the current error number by the same
// route as a host failure, and the target gets -1.
void TargetIOServer::refuseMode(uint32_t a)
{
    errno = EINVAL;
    hostError();
    putResult(a, -1);
}

// The streams are closed through m_host, which still exists while this body runs. The loop starts
// at FirstHostHandle, the lowest slot that takeFreeSlot fills.
TargetIOServer::~TargetIOServer()
{
    for (int slot = FirstHostHandle; slot < FileSlots; ++slot) {
        if (m_files[size_t(slot)])
            m_host->close(m_files[size_t(slot)]);
    }
}

// Prepares for a new run of the target program: its files are closed and their handles become
// free, times count from zero again, and neither decoder state nor temporary names carry over.
void TargetIOServer::resetTargetIO(const QStringList &programArguments)
{
    for (int slot = FirstHostHandle; slot < FileSlots; ++slot) {
        if (m_files[size_t(slot)])
            m_host->close(m_files[size_t(slot)]);
        m_files[size_t(slot)] = nullptr;
    }
    m_programArguments = programArguments;
    m_decoder.reset();
    m_clock.start();
    m_temporaryNames.clear();
}

// A null code memory means that code and data share one memory. The error number must point to the
// debug I/O one before the dispatch, since the handlers report through it without knowing which
// interface called.
void TargetIOServer::debugIORequest(TargetMemoryInterface *data, TargetMemoryInterface *code, int requestCode,
                                    uint32_t a, bool align8)
{
    m_data = data;
    m_code = code ? code : data;
    m_arguments.setMemory(data);
    m_arguments.align8 = align8;
    m_errorNumber = &m_debugIOError;
    RequestScope scope(*this);
    dispatchDebugIO(requestCode, a);
}

// ---- Shared pieces ------------------------------------------------------------

int64_t TargetIOServer::signedWord(uint64_t word) const
{
    // A word arrives zero-extended or with unused upper bits, so its sign depends on the target:
    // 0xFFFF is -1 with 2-byte words but 65535 with 4-byte words.
    switch (m_data->wordSize()) {
    case 2: return int16_t(word);
    case 4: return int32_t(word);
    default: return int64_t(word);
    }
}

// Address 0 gives null, which each caller has to handle. The text belongs to m_arguments, not to
// the caller, and several results are used together, as with path and mode in FOpen, so one call
// must not invalidate the text of the one before.
const char *TargetIOServer::string(uint64_t address, bool fromCode)
{
    if (address == 0)
        return nullptr;
    return m_arguments.holdString(fromCode ? *m_code : *m_data, address);
}

// Allocates the full length before reading, so callers first check it against MaximumTransfer,
// which comes from the target's data otherwise unbounded. Length 0 returns empty bytes without
// touching target memory; a failed read throws instead of returning a part.
QByteArray TargetIOServer::readBytes(uint64_t address, uint64_t length)
{
    QByteArray bytes(qsizetype(length), '\0');
    if (length > 0 && !m_data->readBlock(address, uint32_t(length), reinterpret_cast<unsigned char *>(bytes.data())))
        throw HException(QStringLiteral("Reading %1 bytes of target memory at 0x%2 failed")
                             .arg(length)
                             .arg(address, 0, 16));
    return bytes;
}

void TargetIOServer::writeBytes(uint64_t address, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        m_data->writeBlock(address, uint32_t(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()));
}

// Overwrites the word that brought the parameter, so a handler has to read that word before it
// puts a result.
void TargetIOServer::putResult(uint64_t a, int64_t value)
{
    m_data->pokeWord(a, uint64_t(value));
}

// Null means no host stream: handle 0, a free slot or a number outside the table. A negative
// handle becomes a huge unsigned number and is refused by the same range test. For handles 1 and 2
// several callers take null to mean the terminal.
FILE *TargetIOServer::hostStream(uint64_t handle) const
{
    return handle >= 1 && handle < uint64_t(FileSlots) ? m_files[size_t(handle)] : nullptr;
}

// Gives the lowest free slot, so a closed handle is soon used again. On -1 the stream was not
// taken over, and the caller still has to close it.
int TargetIOServer::takeFreeSlot(FILE *stream)
{
    for (int slot = FirstHostHandle; slot < FileSlots; ++slot) {
        if (!m_files[size_t(slot)]) {
            m_files[size_t(slot)] = stream;
            return slot;
        }
    }
    return -1;
}

// Returns -1 so that callers can pass it on as their result while the error number is set on the
// way.
int TargetIOServer::badHandle()
{
    *m_errorNumber = EBADF;
    return -1;
}

// Host calls leave errno alone when they succeed; it is cleared before each
// so that only the call's own failure is taken.
void TargetIOServer::hostError()
{
    // With errno at 0 the target's earlier error number stays, as errno itself does in C.
    if (errno != 0)
        *m_errorNumber = errno;
}

// An empty text skips the terminal, but the window is still told that output was written.
void TargetIOServer::showText(const QString &text)
{
    if (!text.isEmpty())
        m_terminal.output(text);
    m_window.outputWritten();
}

void TargetIOServer::showLatin1(const QByteArray &bytes)
{
    showText(QString::fromLatin1(bytes));
}

int TargetIOServer::typedCharacter()
{
    // 0 to 255: a typed 0xFF must not reach the target as -1, its end of
    // file.
    const int c = m_terminal.readChar();
    // Characters outside Latin-1 cannot be given in one byte: a typed 0x20AC becomes 0, while 0x41
    // stays 65. Callers check for input first.
    return c < 0 || c > 0xFF ? 0 : c;
}

// The flag is needed because an empty typed line and no line at all both give an empty string.
// Without a line the window is asked for input and the callers answer -2, which keeps this case
// apart from the -1 of a failure.
QString TargetIOServer::typedLine(bool *available)
{
    *available = m_terminal.linesAvailable() > 0;
    if (!*available) {
        m_window.inputRequested();
        return {};
    }
    return m_terminal.readLine();
}

int64_t TargetIOServer::fileLength(FILE *stream)
{
    errno = 0;
    std::fseek(stream, 0, SEEK_END);
    const int64_t length = std::ftell(stream);
    std::fseek(stream, 0, SEEK_SET);
    hostError();
    return length;
}

// Counts from the last resetTargetIO or, before the first one, from construction.
qint64 TargetIOServer::elapsedMilliseconds() const
{
    return m_clock.elapsed();
}

// The semihosting and the debug I/O command requests both end here, so this one test governs host
// commands. A refusal is shown on the terminal and answers -1.
int TargetIOServer::runHostCommand(const QByteArray &command)
{
    if (!m_systemCommandsAllowed) {
        showLatin1("Refused to run the target's host command: " + command + '\n');
        return -1;
    }
    return m_host->runCommand(command);
}

// Fills the buffer with pointers, a zero pointer and then the texts, and returns the number of
// arguments. A buffer smaller than one word is left untouched.
int TargetIOServer::writeArgumentVector(uint64_t buffer, uint64_t size)
{
    const uint64_t w = uint64_t(m_data->wordSize());
    if (size < w)
        return 0;
    // One word is set aside for the zero pointer before arguments are counted. A buffer of exactly
    // one word has no room for an argument anyway and receives only that pointer.
    const uint64_t reserve = size > w ? w : 0;
    uint64_t room = size - reserve;
    if (room == 0) {
        m_data->pokeWord(buffer, 0);
        return 0;
    }
    QList<QByteArray> texts;
    for (const QString &argument : m_programArguments) {
        const QByteArray text = argument.toLatin1();
        // Each argument costs a pointer, its text and a zero byte. With 4-byte words and a size of
        // 32, room starts at 28; "prog" takes 9 and "-v" takes 7, which leaves 12. The first
        // argument that does not fit ends the list, so the target sees an unbroken run from the
        // start.
        const uint64_t need = w + uint64_t(text.size()) + 1;
        if (room < need)
            break;
        texts << text;
        room -= need;
        if (room == 0)
            break;
    }
    const uint64_t n = uint64_t(texts.size());
    // In the same example n is 2, so the texts start at buffer + 12: the pointers are buffer + 12
    // and buffer + 17, the word at buffer + 8 is zero, and 20 bytes are used.
    uint64_t place = buffer + (n + 1) * w;
    for (uint64_t i = 0; i < n; ++i) {
        m_data->pokeWord(buffer + i * w, place);
        writeBytes(place, texts[qsizetype(i)] + '\0');
        place += uint64_t(texts[qsizetype(i)].size()) + 1;
    }
    m_data->pokeWord(buffer + n * w, 0);
    return int(n);
}

// ---- Debug I/O requests -----------------------------------------------------------

void TargetIOServer::dispatchDebugIO(int requestCode, uint64_t a)
{
    // Requests that need no argument list or have a handler of their own are answered first; the
    // others fall through to the groups below.
    switch (requestCode) {
    case DivideByZero: m_window.reportTargetServerError(QStringLiteral("divide by zero")); return;
    case StackOverflow: m_window.reportTargetServerError(QStringLiteral("stack overflow")); return;
    case StackUnderflow: m_window.reportTargetServerError(QStringLiteral("stack underflow")); return;
    case AssertFailed: m_window.reportTargetServerError(QStringLiteral("assert() failed")); return;
    case FatalMessage: {
        // A null message pointer is reported as an empty message.
        const char *text = string(m_data->peekWord(a));
        m_window.reportTargetServerError(QString::fromLatin1(text ? text : ""));
        return;
    }
    case Stop: m_window.stopTargetProgram(); return;
    // The sign is taken from the target's word size, so an exit code of -1 on a 2-byte target does
    // not turn into 65535.
    case Exit: m_window.exitTargetProgram(int(signedWord(m_data->peekWord(a)))); return;
    case Divide64: divide64(a); return;
    case KeyHit: putResult(a, m_terminal.hasInput() ? 1 : 0); return;
    default: break;
    }
    // Formatted requests are recognised by their numbers before the named groups are tested, and
    // false means that the code is none of them.
    if (runFormattedRequest(requestCode, a))
        return;
    // The groups are ranges of request codes, so the numeric order of the constants decides the
    // route. A new code placed inside a range goes to that handler and needs a case there.
    if ((requestCode >= FOpen && requestCode <= FClose) || (requestCode >= FRead && requestCode <= FError)
        || (requestCode >= UngetC && requestCode <= TmpFile) || requestCode == FGetS
        || (requestCode == FGetC) || requestCode == FPutC || requestCode == FPutS)
        fileRequest(requestCode, a);
    else if ((requestCode >= GetChar && requestCode <= PutS) || requestCode == UnbufferedGetChar)
        terminalRequest(requestCode, a);
    else if (requestCode >= ReadInt && requestCode <= ReadUnsignedLongLong)
        readNumberRequest(requestCode, a);
    else
        libraryRequest(requestCode, a);
}

void TargetIOServer::divide64(uint64_t a)
{
    // Word a points to the dividend, the divisor and a place for the quotient, in this order.
    m_arguments.cursor = m_data->peekWord(a);
    const int64_t dividend = m_arguments.nextLongLong();
    const int64_t divisor = m_arguments.nextLongLong();
    // The host must not fault: no division by zero, and the one quotient
    // that does not fit is given as the two's-complement result.
    int64_t quotient;
    if (divisor == 0)
        quotient = 0;
    else if (dividend == INT64_MIN && divisor == -1)
        quotient = INT64_MIN;
    else
        quotient = dividend / divisor;
    // After two reads the cursor stands just behind the divisor, which is where the target expects
    // the quotient. With -7 and 2, it finds -3, since the division cuts toward zero.
    m_data->pokeUint64(m_arguments.cursor, uint64_t(quotient));
    putResult(a, 0);
}

// GetChar waits for a complete line, while UnbufferedGetChar takes a character as soon as there is
// one. Both answer -2 and ask the window for input when nothing is ready.
void TargetIOServer::terminalRequest(int requestCode, uint64_t a)
{
    switch (requestCode) {
    case GetChar:
        if (m_terminal.linesAvailable() > 0) {
            putResult(a, typedCharacter());
        } else {
            putResult(a, -2);
            m_window.inputRequested();
        }
        return;
    case UnbufferedGetChar:
        if (m_terminal.hasInput()) {
            putResult(a, typedCharacter());
        } else {
            putResult(a, -2);
            m_window.inputRequested();
        }
        return;
    case GetS: {
        bool available;
        const QString line = typedLine(&available);
        if (available)
            writeBytes(m_data->peekWord(a), line.toLatin1() + '\0');
        putResult(a, available ? 0 : -2);
        return;
    }
    case PutChar: {
        const char c = char(m_data->peekWord(a) & 0xFF);
        // A zero byte shows nothing but still succeeds. Other bytes go through m_decoder, the
        // decoder that formatted terminal output uses as well, whereas PutS shows its text as
        // Latin-1.
        if (c != 0)
            showText(m_decoder.decode(&c, 1));
        putResult(a, 0);
        return;
    }
    case PutS: {
        const char *text = string(m_data->peekWord(a));
        // As with C's puts, a newline follows the text; a null pointer gives just the newline.
        showLatin1(QByteArray(text ? text : "") + '\n');
        putResult(a, 0);
        return;
    }
    default: return;
    }
}

// Takes one typed line, converts its start to a number and stores it where word a points. The
// request code decides the width: the int forms write a target word, the long forms 32 bits and
// the long long forms 64 bits. Text without a number stores 0, and the result is 0 there too.
void TargetIOServer::readNumberRequest(int requestCode, uint64_t a)
{
    bool available;
    const QByteArray line = typedLine(&available).toLatin1();
    if (!available) {
        putResult(a, -2);
        return;
    }
    const uint64_t destination = m_data->peekWord(a);
    const char *text = line.constData();
    switch (requestCode) {
    // Base 0 lets the prefix choose the base: "42" is 42, "0x1F" is 31 and "017" is 15.
    case ReadInt: m_data->pokeWord(destination, uint64_t(std::strtoll(text, nullptr, 0))); break;
    case ReadUnsigned: m_data->pokeWord(destination, std::strtoull(text, nullptr, 0)); break;
    case ReadLong: m_data->pokeUint32(destination, uint32_t(std::strtoll(text, nullptr, 0))); break;
    case ReadUnsignedLong: m_data->pokeUint32(destination, uint32_t(std::strtoull(text, nullptr, 0))); break;
    case ReadLongLong: m_data->pokeUint64(destination, uint64_t(std::strtoll(text, nullptr, 0))); break;
    case ReadUnsignedLongLong: m_data->pokeUint64(destination, std::strtoull(text, nullptr, 0)); break;
    case ReadFloat: {
        const float value = strtof_l(text, nullptr, cNumberLocale());
        uint32_t bits;
        // The bit pattern is copied, not the value converted: 1.5 is stored as 0x3FC00000.
        std::memcpy(&bits, &value, sizeof bits);
        m_data->pokeUint32(destination, bits);
        break;
    }
    case ReadDouble: {
        const double value = strtod_l(text, nullptr, cNumberLocale());
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        m_data->pokeUint64(destination, bits);
        break;
    }
    default: break;
    }
    putResult(a, 0);
}

void TargetIOServer::fgetsRequest(uint64_t a)
{
    // fileRequest has already set the cursor to the argument list, which holds buffer, size and
    // handle.
    const uint64_t buffer = m_arguments.nextWord();
    const int64_t size = signedWord(m_arguments.nextWord());
    const uint64_t handle = m_arguments.nextWord();
    if (handle == 0) {
        // Tested before a line is taken, so a useless size does not consume what the user typed.
        if (size < 1) {
            putResult(a, -1);
            return;
        }
        bool available;
        // The line is cut to leave room for the zero byte: with a size of 4, "hello" arrives as
        // "hel".
        const QString line = typedLine(&available);
        if (available)
            writeBytes(buffer, line.toLatin1().left(qsizetype(size - 1)) + '\0');
        putResult(a, available ? 0 : -2);
        return;
    }
    FILE *stream = hostStream(handle);
    if (!stream) {
        putResult(a, badHandle());
        return;
    }
    // The host buffer is as large as the target's, within one transfer.
    if (size < 1 || uint64_t(size) > MaximumTransfer) {
        // The bound also keeps the size within the int that fgets takes.
        putResult(a, -1);
        return;
    }
    QByteArray host(qsizetype(size), '\0');
    errno = 0;
    const char *got = std::fgets(host.data(), int(size), stream);
    hostError();
    // At the end of the file or on an error the target's buffer is not written.
    if (!got) {
        putResult(a, -1);
        return;
    }
    // Copies the text with its closing zero only; bytes behind it in the target's buffer stay as
    // they were.
    writeBytes(buffer, host.left(qsizetype(std::strlen(host.constData()) + 1)));
    putResult(a, 0);
}

// size x count within one transfer, without overflow; 0 when it is over.
static bool fitsOneTransfer(uint64_t size, uint64_t count, uint64_t *total)
{
    // Dividing first avoids the overflow: 2^32 items of 2^32 bytes would multiply to 0 in 64 bits
    // and pass the test below. A count of 0 skips the division and gives a total of 0.
    if (count != 0 && size > TargetIOServer::MaximumTransfer / count)
        return false;
    *total = size * count;
    return *total <= TargetIOServer::MaximumTransfer;
}

// Reads buffer, size, count and handle for fread and fwrite. On false the error number and the
// result of -1 are already stored, so the caller just returns.
bool TargetIOServer::readItemTransfer(uint64_t a, ItemTransfer *transfer)
{
    transfer->buffer = m_arguments.nextWord();
    transfer->size = m_arguments.nextWord();
    transfer->count = m_arguments.nextWord();
    transfer->handle = m_arguments.nextWord();
    if (!fitsOneTransfer(transfer->size, transfer->count, &transfer->total)) {
        *m_errorNumber = EINVAL;
        putResult(a, -1);
        return false;
    }
    return true;
}

// Returns complete items, as C's fread does. Handle 0 reads one typed line, cut to the total, and
// can answer -2.
void TargetIOServer::freadRequest(uint64_t a)
{
    ItemTransfer t;
    if (!readItemTransfer(a, &t))
        return;
    const uint64_t buffer = t.buffer, size = t.size, count = t.count, handle = t.handle, total = t.total;
    if (handle == 0) {
        bool available;
        const QByteArray line = typedLine(&available).toLatin1().left(qsizetype(total));
        if (!available) {
            putResult(a, -2);
            return;
        }
        writeBytes(buffer, line);
        // Counts whole items only: 11 characters with a size of 4 give 2, though all 11 bytes were
        // written. The test for size 0 prevents a division by zero.
        putResult(a, size == 0 ? 0 : int64_t(uint64_t(line.size()) / size));
        return;
    }
    FILE *stream = hostStream(handle);
    if (!stream) {
        putResult(a, badHandle());
        return;
    }
    QByteArray host(qsizetype(total), '\0');
    errno = 0;
    const size_t items = size == 0 ? 0 : std::fread(host.data(), size_t(size), size_t(count), stream);
    hostError();
    // Only complete items reach the target; the bytes of a last, partial item are not copied.
    writeBytes(buffer, host.left(qsizetype(items * size)));
    putResult(a, int64_t(items));
}

void TargetIOServer::fwriteRequest(uint64_t a)
{
    ItemTransfer t;
    if (!readItemTransfer(a, &t))
        return;
    const uint64_t buffer = t.buffer, size = t.size, count = t.count, handle = t.handle, total = t.total;
    FILE *stream = hostStream(handle);
    // Handles 1 and 2 without a host stream are the terminal, so a missing stream is an error only
    // for the other handles.
    if (handle != 1 && handle != 2 && !stream) {
        putResult(a, badHandle());
        return;
    }
    const QByteArray bytes = readBytes(buffer, total);
    if (!stream) {
        // The terminal shows the bytes up to the first zero, yet the full count is returned so
        // that the target does not take the write for a short one.
        showLatin1(QByteArray(bytes.constData(), qsizetype(qstrnlen(bytes.constData(), uint(bytes.size())))));
        putResult(a, int64_t(count));
        return;
    }
    errno = 0;
    const size_t items = size == 0 ? 0 : std::fwrite(bytes.constData(), size_t(size), size_t(count), stream);
    hostError();
    putResult(a, int64_t(items));
}

// Wraps one host call with the handle check, the clearing and taking of errno, and the result. The
// call runs before this method returns, so the callers' lambdas may capture their locals by
// reference.
void TargetIOServer::hostStreamCall(uint64_t a, uint64_t handle, const std::function<int(FILE *)> &call)
{
    FILE *stream = hostStream(handle);
    if (!stream) {
        putResult(a, badHandle());
        return;
    }
    errno = 0;
    const int result = call(stream);
    hostError();
    putResult(a, result);
}

void TargetIOServer::fileRequest(int requestCode, uint64_t a)
{
    // For some requests this word is the handle itself, for the others the address of the argument
    // list. The cursor is set for both kinds, since setting it reads nothing.
    const uint64_t parameter = m_data->peekWord(a);
    m_arguments.cursor = parameter;
    switch (requestCode) {
    case FGetS: fgetsRequest(a); return;
    case FRead: freadRequest(a); return;
    case FWrite: fwriteRequest(a); return;
    case FOpen: {
        const char *path = string(m_arguments.nextWord());
        const char *mode = string(m_arguments.nextWord());
        // A missing or empty name or mode gives -1 without a change of the error number, while a
        // mode that is present but not valid also sets EINVAL.
        if (!path || !mode || !*path || !*mode) {
            putResult(a, -1);
            return;
        }
        if (!isValidOpenMode(mode)) {
            refuseMode(a);
            return;
        }
        errno = 0;
        FILE *stream = m_host->open(path, mode);
        hostError();
        int handle = -1;
        // When no slot is free, the stream is closed at once, as no handle would lead to it any
        // more. The handle is then -1.
        if (stream && (handle = takeFreeSlot(stream)) < 0)
            m_host->close(stream);
        putResult(a, handle);
        return;
    }
    case TmpFile: {
        errno = 0;
        FILE *stream = m_host->temporaryFile();
        hostError();
        int handle = -1;
        if (stream && (handle = takeFreeSlot(stream)) < 0)
            m_host->close(stream);
        putResult(a, handle);
        return;
    }
    case FPutC:
    case UngetC: {
        const int c = int(m_arguments.nextWord() & 0xFF);
        const uint64_t handle = m_arguments.nextWord();
        // Terminal output answers with the character written, 0 to 255, just as fputc does. UngetC
        // has no terminal form and needs a host stream.
        if (requestCode == FPutC && (handle == 1 || handle == 2)) {
            showLatin1(QByteArray(1, char(c)));
            putResult(a, c);
            return;
        }
        hostStreamCall(a, handle, [&](FILE *stream) {
            return requestCode == FPutC ? std::fputc(c, stream) : std::ungetc(c, stream);
        });
        return;
    }
    case FPutS: {
        const char *text = string(m_arguments.nextWord());
        const uint64_t handle = m_arguments.nextWord();
        FILE *stream = hostStream(handle);
        if (handle != 1 && handle != 2 && !stream) {
            putResult(a, badHandle());
            return;
        }
        if (!stream) {
            showLatin1(text ? text : "");
            // The terminal always answers 1, a non-negative value as fputs gives on success.
            putResult(a, 1);
            return;
        }
        hostStreamCall(a, handle, [&](FILE *s) { return std::fputs(text ? text : "", s); });
        return;
    }
    case FGetC: {
        // Handle 0 is the keyboard, so the request is answered as GetChar, including its -2 while
        // no line is ready.
        if (parameter == 0) {
            dispatchDebugIO(GetChar, a);
            return;
        }
        hostStreamCall(a, parameter, [](FILE *stream) { return std::fgetc(stream); });
        return;
    }
    case FReopen: {
        const char *path = string(m_arguments.nextWord());
        const char *mode = string(m_arguments.nextWord());
        const uint64_t handle = m_arguments.nextWord();
        FILE *stream = hostStream(handle);
        if (!stream) {
            putResult(a, badHandle());
            return;
        }
        if (!path || !mode || !*path || !*mode) {
            putResult(a, -1);
            return;
        }
        if (!isValidOpenMode(mode)) {
            refuseMode(a);
            return;
        }
        errno = 0;
        // The slot takes whatever reopen returns, because the old stream must not be used
        // afterwards. On failure that is null and the handle is no longer valid; on success the
        // target keeps its handle number.
        m_files[size_t(handle)] = m_host->reopen(path, mode, stream);
        hostError();
        putResult(a, m_files[size_t(handle)] ? int64_t(handle) : -1);
        return;
    }
    case Remove: {
        const char *path = string(m_arguments.nextWord());
        if (!path) {
            putResult(a, -1);
            return;
        }
        errno = 0;
        const int result = m_host->remove(path);
        hostError();
        putResult(a, result);
        return;
    }
    case Rename: {
        const char *from = string(m_arguments.nextWord());
        const char *to = string(m_arguments.nextWord());
        if (!from || !to) {
            putResult(a, -1);
            return;
        }
        errno = 0;
        const int result = m_host->rename(from, to);
        hostError();
        putResult(a, result);
        return;
    }
    case PError: {
        const char *text = string(m_arguments.nextWord());
        QByteArray line = text && *text ? QByteArray(text) + ": " : QByteArray();
        // Uses the debug I/O error number directly, not the semihosting one. The text and a colon
        // come first only when the text is not empty, as in C's perror.
        showLatin1(line + std::strerror(m_debugIOError) + '\n');
        putResult(a, 0);
        return;
    }
    default: break;
    }

    // The rest take a handle first: the parameter itself or the list's first word.
    const bool handleIsParameter = requestCode == FFlush || requestCode == FClose || requestCode == Rewind
                                   || requestCode == FileLength || requestCode == ClearErr
                                   || requestCode == FEof || requestCode == FError;
    // When the handle comes from the list, the cursor now stands behind it, and the seek and
    // position requests below go on reading from there.
    const uint64_t handle = handleIsParameter ? parameter : m_arguments.nextWord();
    FILE *stream = hostStream(handle);
    if (!stream) {
        // These three report on the stream and leave the error number alone.
        const bool keepsError = requestCode == ClearErr || requestCode == FEof || requestCode == FError;
        putResult(a, keepsError ? -1 : badHandle());
        return;
    }
    errno = 0;
    int64_t result = 0;
    switch (requestCode) {
    case FFlush: result = std::fflush(stream); break;
    case FClose:
        result = m_host->close(stream);
        // The slot is cleared even when the close reports an error, since C ends the use of a
        // stream with fclose in either case.
        m_files[size_t(handle)] = nullptr;
        break;
    case Rewind: std::rewind(stream); break;
    case FileLength: result = fileLength(stream); break;
    case ClearErr: std::clearerr(stream); break;
    case FEof: result = std::feof(stream); break;
    case FError: result = std::ferror(stream); break;
    case FSeek: {
        // The offset is a signed 32-bit value, so seeking backwards works. The origin is handed to
        // the host's fseek as the target gave it.
        const int32_t offset = int32_t(m_arguments.nextLong());
        const int whence = int(signedWord(m_arguments.nextWord()));
        result = std::fseek(stream, offset, whence);
        break;
    }
    case FTell:
    case FGetPos: {
        // The position is stored through the pointer as 32 bits, and the result only tells success
        // (0) or failure (-1). On failure nothing is stored.
        const uint64_t pointer = m_arguments.nextWord();
        const long position = std::ftell(stream);
        if (position < 0) {
            result = -1;
            break;
        }
        m_data->pokeUint32(pointer, uint32_t(position));
        break;
    }
    case FSetPos: {
        // Reads back the 32-bit value that FGetPos stored and seeks to it from the start of the
        // file.
        const int32_t position = int32_t(m_data->peekUint32(m_arguments.nextWord()));
        result = std::fseek(stream, position, SEEK_SET);
        break;
    }
    default: break;
    }
    // The three state requests must not disturb the error number, even when their stream is valid.
    if (requestCode != ClearErr && requestCode != FEof && requestCode != FError)
        hostError();
    putResult(a, result);
}

void TargetIOServer::libraryRequest(int requestCode, uint64_t a)
{
    // Tested before word a is read, so an unknown code touches no target memory and leaves that
    // word unchanged.
    const bool known = requestCode == Time || requestCode == Clock
                       || (requestCode >= TmpNam && requestCode <= CommandLine)
                       || (requestCode >= DebugLoad && requestCode <= PrintExpression);
    if (!known)
        return;  // 45 and 85 to 119 answer nothing
    const uint64_t parameter = m_data->peekWord(a);
    m_arguments.cursor = parameter;
    switch (requestCode) {
    case Time:
        // The parameter is the address of the destination here, not of an argument list.
        m_data->pokeUint32(parameter, uint32_t(QDateTime::currentSecsSinceEpoch()));
        putResult(a, 0);
        return;
    case Clock:
        // Stored in hundredths of a second, the same unit as the semihosting clock.
        m_data->pokeUint32(parameter, uint32_t(elapsedMilliseconds() / 10));
        putResult(a, 0);
        return;
    case TmpNam:
    case GetEnv: {
        std::optional<QByteArray> value;
        if (requestCode == GetEnv) {
            // Only GetEnv has a name in front of the buffer and its size. It is read before them
            // in any case, since it moves the cursor.
            const char *name = string(m_arguments.nextWord());
            if (name)
                value = m_host->environmentVariable(name);
        } else {
            const QByteArray name = m_host->temporaryName();
            if (!name.isEmpty())
                value = name;
        }
        const uint64_t buffer = m_arguments.nextWord();
        const uint64_t size = m_arguments.nextWord();
        // Strictly less, to leave room for the zero byte: a value of 5 characters needs a size of
        // 6. A value that does not fit is refused with -1 rather than cut, and the buffer stays
        // untouched.
        const bool fits = value && uint64_t(value->size()) < size;
        if (fits)
            writeBytes(buffer, *value + '\0');
        putResult(a, fits ? 0 : -1);
        return;
    }
    case System: {
        const char *command = string(m_arguments.nextWord());
        putResult(a, command ? runHostCommand(command) : -1);
        return;
    }
    case CommandLine: {
        const uint64_t buffer = m_arguments.nextWord();
        const uint64_t size = m_arguments.nextWord();
        // The result is the number of arguments stored, which may be fewer than the program was
        // given.
        putResult(a, writeArgumentVector(buffer, size));
        return;
    }
    case DebugLoad: {
        const char *file = string(m_arguments.nextWord());
        const uint64_t value = m_arguments.nextWord();
        const char *symbol = string(m_arguments.nextWord());
        // A missing symbol is passed as a null QString, which the window can tell from an empty
        // name; a missing file name becomes an empty one.
        m_window.debugLoad(QString::fromLatin1(file ? file : ""), value,
                           symbol ? QString::fromLatin1(symbol) : QString());
        putResult(a, 0);
        return;
    }
    case DebugUnload: {
        const char *file = string(m_arguments.nextWord());
        m_window.debugUnload(QString::fromLatin1(file ? file : ""));
        putResult(a, 0);
        return;
    }
    case PrintExpression: {
        const char *expression = string(m_arguments.nextWord());
        m_window.printExpression(QString::fromLatin1(expression ? expression : ""));
        putResult(a, 0);
        return;
    }
    default: return;
    }
}
