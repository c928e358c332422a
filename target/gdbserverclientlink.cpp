/*
 * Speaks the client side of the GDB remote protocol over a socket: memory, flash, registers, run
 * control and XML objects. Most requests go through command(), which sends one packet and leaves
 * the answer in m_replyBuffer, where the next command overwrites it. Connecting settles features
 * and packet size first, then tries to switch acknowledgements off, and then loads the memory map
 * and the target description. Stop replies can arrive among other packets, so waitForReply() only
 * notes them in m_stopReplySeen, and waitForStop() or pollStopped() picks them up. An HException
 * while packet bytes are moving marks the link as dead.
 */
#include "target/gdbserverclientlink.h"

#include "support/domreader.h"
#include "support/hexception.h"
#include "support/hextext.h"

#include <QDomDocument>
#include <QScopeGuard>
#include <QDomElement>
#include <QDomNodeList>

#include <algorithm>
#include <cctype>
#include <cstring>

#include <sys/socket.h>

namespace {

const char gdbHexDigits[] = "0123456789abcdef";

// Lower case only, for telling stop and console packets from other replies; memory data and error
// codes are checked with isAnyHexDigit().
bool isLowerHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isAnyHexDigit(char c)
{
    int value = 0;
    return hexDigitValue(c, &value);
}

QByteArray hexNumber(uint64_t value)
{
    return QByteArray::number(qulonglong(value), 16);
}

// Pads to at least 8 digits and cuts nothing: 0x800 gives "00000800", while a longer number keeps
// all its digits.
QByteArray paddedHexNumber(uint64_t value)
{
    return hexNumber(value).rightJustified(8, '0');
}

// Two lower-case digits a byte.
void appendHexBytes(QByteArray &text, const unsigned char *bytes, int count)
{
    text += QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), count).toHex();
}

// The sum of the bytes modulo 256: "OK" gives 0x4F + 0x4B = 0x9A, so it travels as "$OK#9a".
unsigned packetChecksum(const char *data, int length)
{
    unsigned sum = 0;
    for (int i = 0; i < length; ++i)
        sum += static_cast<unsigned char>(data[i]);
    return sum & 0xFF;
}

// Hex replies may be run-length encoded (servers do it for memory as well as
// for registers): "*" and a character of code 30 to 127 repeat the character
// before it (code - 29) more times; any other "*" is an ordinary character.
// Expanded only as far as `needed` characters.
QByteArray expandRunLength(const char *reply, int length, int needed)
{
    QByteArray expanded;
    for (int i = 0; i < length && expanded.size() < needed; ++i) {
        const int next = i + 1 < length ? static_cast<unsigned char>(reply[i + 1]) : -1;
        // In "0* " the space has code 32 and adds 32 - 29 = 3 zeros, making "0000". A "*" at the
        // very start has nothing to repeat and is kept as it is.
        if (reply[i] == '*' && !expanded.isEmpty() && next >= 30 && next <= 127) {
            // The last run may go past `needed`, so callers must not take the size for an exact
            // one.
            expanded.append(next - 29, expanded.back());
            ++i;
            continue;
        }
        expanded.append(reply[i]);
    }
    return expanded;
}

// Returns the number of bytes that hexTextToBytes() reports, which callers compare with the size
// they expect.
int decodeRegisterHex(const char *reply, int length, unsigned char *buffer, int size)
{
    const QByteArray expanded = expandRunLength(reply, length, 2 * size + 1);
    return hexTextToBytes(expanded.constData(), buffer, int(expanded.size()), size);
}

// For the log: bytes outside 0x20 to 0x7F appear as two digits in brackets, so 0x03 becomes
// "[03]".
QByteArray printable(const char *data, int length)
{
    QByteArray text;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c <= 0x7F) {
            text.append(char(c));
        } else {
            text.append('[');
            text.append(gdbHexDigits[c >> 4]);
            text.append(gdbHexDigits[c & 15]);
            text.append(']');
        }
    }
    return text;
}

// Text that does not parse gives a null document, whose missing root collectIncludes() takes as a
// reason to drop the include.
QDomDocument parseXmlObject(const QByteArray &text)
{
    QDomDocument document;
    if (!readDomDocument(document, QString::fromUtf8(text)))
        return QDomDocument();
    return document;
}

} // namespace

// Wraps the steps that put packet bytes on the socket or take them off. Exceptions of other kinds
// pass through without m_alive being cleared. The return type is deduced, so this definition has
// to stand above its uses.
template <typename Operation> auto GdbServerClientLink::guarded(Operation operation)
{
    try {
        return operation();
    } catch (const HException &) {
        // The stream may stop in the middle of a packet: nothing after it can
        // be trusted, so the server is told at once that the link is gone.
        if (m_alive && socket() >= 0)
            ::shutdown(socket(), SHUT_RDWR);
        // From here on sendPacket() does nothing, receivePacket() returns 0 and requireAlive()
        // throws.
        m_alive = false;
        throw;
    }
}

GdbServerClientLink::GdbServerClientLink(GdbServerClientLinkHelper *helper, int defaultBits, int port,
                                         const char *host, uint32_t connectSeconds, int sendSeconds,
                                         int receiveSeconds, bool ignoreChecksumErrors, int accessMode,
                                         const QString &logFileName, const QString &targetDescriptionFile)
    : HClientSocketLink(port, host, connectSeconds),
      m_helper(helper),
      m_ignoreChecksumErrors(ignoreChecksumErrors),
      m_registers(accessMode),
      m_targetDescriptionFile(targetDescriptionFile)
{
    connectSequence(defaultBits, sendSeconds, receiveSeconds, logFileName);
}

// Differs from the other constructor only in how the base is set up. In both, an exception from
// the handshake means that the destructor does not run.
GdbServerClientLink::GdbServerClientLink(Connected connected, GdbServerClientLinkHelper *helper, int defaultBits,
                                         int sendSeconds, int receiveSeconds, bool ignoreChecksumErrors,
                                         int accessMode, const QString &logFileName,
                                         const QString &targetDescriptionFile)
    : HClientSocketLink(connected),
      m_helper(helper),
      m_ignoreChecksumErrors(ignoreChecksumErrors),
      m_registers(accessMode),
      m_targetDescriptionFile(targetDescriptionFile)
{
    connectSequence(defaultBits, sendSeconds, receiveSeconds, logFileName);
}

// A running target is stopped before the link goes away; one that is halted already, or a dead
// link, needs nothing.
GdbServerClientLink::~GdbServerClientLink()
{
    if (!m_alive || m_halted)
        return;
    // A destructor must neither throw nor hang: a short receive limit and a
    // bounded number of packets while waiting for the stop.
    try {
        setReceiveLimit(2);
        if (m_halted)
            return;
        guarded([&] {
            logText("write: [0x03]\n");
            // The interrupt is a bare byte outside any packet, so it has no checksum and gets no
            // acknowledgement.
            write("\x03", 1);
        });
        // Each packet gets its own 2 seconds, so the bound is 64 such waits, not 2 seconds in all.
        waitForStop(64);
        m_halted = true;
    } catch (...) {
    }
}

// The order matters: the packet size must be known before m_replyBuffer can be made, and command()
// needs that buffer.
void GdbServerClientLink::connectSequence(int defaultBits, int sendSeconds, int receiveSeconds,
                                          const QString &logFileName)
{
    setSendTimeout(sendSeconds);
    setReceiveLimit(receiveSeconds);
    if (!logFileName.isEmpty()) {
        m_log.setFileName(logFileName);
        m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    }

    // xmlRegisters: without it an x86 server describes no registers at all
    // (other servers ignore the feature).
    sendPacket("qSupported:vContSupported+;xmlRegisters=i386");
    // A local buffer, because m_replyBuffer does not exist yet. It keeps the first 1023 characters
    // of the feature list; what follows is read but dropped.
    char features[1024];
    const int length = receivePacket(features, int(sizeof features));
    const QList<QByteArray> parts = QByteArray(features, length).split(';');
    for (const QByteArray &part : parts) {
        // Whole entries are compared, so a feature listed with "-" or "?" in place of "+" stays
        // off.
        if (part == "qXfer:memory-map:read+") {
            m_supportsMemoryMap = true;
        } else if (part == "qXfer:features:read+") {
            m_supportsFeatures = true;
        } else if (part == "qXfer:threads:read+") {
            m_supportsThreads = true;
        } else if (part == "vContSupported+") {
            m_supportsVCont = true;
        } else if (part == "multiprocess+") {
            m_supportsMultiprocess = true;
        } else if (part.startsWith("PacketSize=")) {
            bool ok = false;
            // The value is hexadecimal and follows the 11 characters of "PacketSize=", so
            // "PacketSize=1000" means 4096.
            const qlonglong size = part.mid(11).toLongLong(&ok, 16);
            // Clamped while still 64 bits wide, so that a huge value cannot wrap when it is
            // narrowed to int.
            m_packetSize = !ok ? 0 : int(std::clamp<qlonglong>(size, -1, MaxPacketSize));
        }
    }
    // The chunk sizes are derived from this value: readMemory() takes half of it less 4 as an
    // unsigned number, which must not fall to 0 or below.
    if (m_packetSize < MinPacketSize)
        throw HException("invalid packet size");
    m_replyBuffer = std::make_unique<char[]>(size_t(m_packetSize));
    m_replyBuffer[0] = '\0';
    setNoDelay(true);

    // Servers must answer an unknown "v" packet with an empty reply. One that answers otherwise
    // would make later checks such as the one in flashErase() meaningless.
    if (command("vMustReplyEmpty") != 0)
        throw HException("unexpected reply");
    command("QStartNoAckMode");
    // The OK itself is still acknowledged, since command() has finished before the flag changes.
    if (replyIs("OK"))
        m_acknowledged = false;
    // Asks for extended mode. The reply is not looked at, so a server without that mode is
    // accepted too.
    command("!");
    loadMemoryMap();
    // Thread 0 means any thread. A server with multiprocess support gets the process in front of
    // it, as in "p0.0".
    if (m_supportsThreads)
        command(m_supportsMultiprocess ? "Hgp0.0" : "Hgp0");
    loadTargetDescription(defaultBits);
}

// ---- packets

void GdbServerClientLink::requireAlive() const
{
    if (!m_alive)
        throw HException("connection to GDB server lost");
}

// A value of 0 or below turns the deadlines of beginDeadline() and waitForInput() off.
void GdbServerClientLink::setReceiveLimit(int seconds)
{
    setReceiveTimeout(seconds);
    m_receiveSeconds = std::max(seconds, 0);
}

// Returns true only to the caller that started the deadline. receivePacket() inside command() gets
// false and so shares the command's deadline; the result must go to endDeadline(), or an inner
// call would end it too early.
bool GdbServerClientLink::beginDeadline()
{
    if (m_hasDeadline || m_receiveSeconds <= 0)
        return false;
    m_deadline = Cancellation::Clock::now() + std::chrono::seconds(m_receiveSeconds);
    m_hasDeadline = true;
    return true;
}

void GdbServerClientLink::endDeadline(bool outermost)
{
    if (outermost)
        m_hasDeadline = false;
}

// Bounds what receivePacket() reads for one packet, whatever its buffer holds: 2 * 1024 + 16 =
// 2064 characters for a packet size of 1024. Until the size is known, the handshake limit applies.
int GdbServerClientLink::maximumPacketLength() const
{
    return m_packetSize > 0 ? 2 * m_packetSize + 16 : HandshakePacketLimit;
}

// Returns once the socket can be read and throws when cancelled or out of time. With no time-out
// set it waits until data comes or a cancel is seen.
void GdbServerClientLink::waitForInput()
{
    using namespace std::chrono;
    // A wait outside a command gets the receive time-out of its own.
    const bool ownDeadline = !m_hasDeadline && m_receiveSeconds > 0;
    const auto deadline = ownDeadline ? Cancellation::Clock::now() + seconds(m_receiveSeconds) : m_deadline;
    const bool limited = m_hasDeadline || ownDeadline;
    // Short waits, so that a cancel from another thread is seen at once.
    constexpr milliseconds slice(50);
    for (;;) {
        if (!m_cancellation.check())
            throw CancelledException(m_cancellation.message());
        milliseconds wait = slice;
        if (limited) {
            const auto left = duration_cast<milliseconds>(deadline - Cancellation::Clock::now());
            if (left.count() <= 0)
                throw HException(QStringLiteral("GDB server did not answer within %1 s").arg(m_receiveSeconds));
            // The last wait is cut to the time left: with 20 ms to go it is 20, not 50.
            wait = std::min(wait, left);
        }
        if (waitReadable(int(wait.count())))
            return;
    }
}

// Takes bytes from m_input and goes to the socket only when that is used up, so one read can serve
// several packets.
char GdbServerClientLink::nextByte()
{
    if (m_inputPosition == m_inputEnd) {
        waitForInput();
        m_inputPosition = 0;
        m_inputEnd = readSome(m_input, int(sizeof m_input));
    }
    return m_input[m_inputPosition++];
}

// The buffered bytes count as well: a packet that came in together with an earlier one would
// otherwise go unnoticed while the socket is silent.
bool GdbServerClientLink::dataAvailable()
{
    return m_inputPosition < m_inputEnd || HSocketLink::dataAvailable();
}

void GdbServerClientLink::logText(const QByteArray &text)
{
    if (!m_log.isOpen())
        return;
    m_log.write(text);
    // Flushed each time, so that the log reaches up to the latest packet even if the program ends
    // abruptly.
    m_log.flush();
}

void GdbServerClientLink::logLine(const QByteArray &direction, const char *data, int length, const char *checksum)
{
    // `checksum` is two characters without a terminating zero, hence the explicit length.
    if (m_log.isOpen())
        logText(direction + "$" + printable(data, length) + "#" + QByteArray(checksum, 2) + "\n");
}

// On a dead link this returns silently; the caller finds out when waitForReply() throws. A
// negative length means zero-terminated text, so packets that may contain zero bytes must give
// their length.
void GdbServerClientLink::sendPacket(const char *data, int length)
{
    if (!m_alive)
        return;
    if (length < 0)
        length = int(std::strlen(data));
    guarded([&] { sendFramed(data, length); });
}

void GdbServerClientLink::sendFramed(const char *data, int length)
{
    const unsigned sum = packetChecksum(data, length);
    const char digits[3] = {gdbHexDigits[sum >> 4], gdbHexDigits[sum & 15], '\0'};
    logLine("write: ", data, length, digits);
    if (!m_acknowledged) {
        QByteArray frame;
        // The frame adds 4 characters to the data: "$", "#" and two checksum digits.
        frame.reserve(length + 4);
        frame.append('$').append(data, length).append('#').append(digits, 2);
        write(frame.constData(), int(frame.size()));
        return;
    }
    const char trailer[3] = {'#', digits[0], digits[1]};
    for (int resends = 0;; ++resends) {
        write("$", 1);
        write(data, length);
        write(trailer, 3);
        const char answer = nextByte();
        if (answer == '+')
            return;
        // Both "-" and "$" lead to sending again, MaxResends + 1 attempts in all. Any other answer
        // throws at once.
        if ((answer != '-' && answer != '$') || resends == MaxResends)
            throw HException("unexpected result");
    }
}

// Returns the number of characters stored, which is 0 for an empty packet and also for a dead
// link. A packet longer than the buffer is cut to size - 1 characters but read to its end, so the
// next call starts at a packet boundary.
int GdbServerClientLink::receivePacket(char *buffer, int size)
{
    if (!m_alive || size < 1)
        return 0;
    // The whole packet within one time-out, not one per byte.
    const auto restore = qScopeGuard([this, outermost = beginDeadline()] { endDeadline(outermost); });
    return guarded([&] {
        char c = nextByte();
        if (!m_acknowledged) {
            while (c == '-')
                c = nextByte();
        }
        if (c == '+')
            c = nextByte();
        // One "+" ahead of the packet is accepted; any other stray character ends the link through
        // guarded().
        if (c != '$')
            throw HException("$ expected");
        unsigned sum = 0;
        int stored = 0;
        const int limit = maximumPacketLength();
        int length = 0;
        for (c = nextByte(); c != '#'; c = nextByte()) {
            if (++length > limit)
                throw HException(QStringLiteral("GDB server packet longer than %1 bytes").arg(limit));
            // Characters that no longer fit the buffer are summed as well, or a cut packet would
            // fail its checksum.
            sum += static_cast<unsigned char>(c);
            if (stored < size - 1)
                buffer[stored++] = c;
        }
        buffer[stored] = '\0';
        // Initialisers in braces are evaluated from left to right, so the two digits are read in
        // order.
        const char received[2] = {nextByte(), nextByte()};
        logLine("read: ", buffer, stored, received);
        sum &= 0xFF;
        const char expected[2] = {gdbHexDigits[sum >> 4], gdbHexDigits[sum & 15]};
        // Lowered before comparing, since a server may send its digits in upper case.
        if (char(std::tolower(static_cast<unsigned char>(received[0]))) != expected[0]
            || char(std::tolower(static_cast<unsigned char>(received[1]))) != expected[1]) {
            logText(QString::asprintf("checksum error: expected %02x but received %c%c (%02X %02X)\n", sum,
                                      received[0], received[1], static_cast<unsigned char>(received[0]),
                                      static_cast<unsigned char>(received[1]))
                        .toUtf8());
            // The packet is not asked for again: a mismatch either ends the link or, when ignored,
            // is logged and the packet used as it came.
            if (!m_ignoreChecksumErrors)
                throw HException("checksum error");
        }
        if (m_acknowledged)
            write("+", 1);
        return stored;
    });
}

// Reads packets until one is an ordinary reply and deals with the others on the way. With `wait`
// false it handles a single packet and returns 0 if that was not a reply, so 0 can also stand for
// an empty reply.
int GdbServerClientLink::waitForReply(bool wait)
{
    for (;;) {
        // Checked in each round, because receivePacket() on a dead link returns 0, which would
        // look like an empty reply.
        requireAlive();
        const int length = receivePacket(m_replyBuffer.get(), m_packetSize);
        m_replyLength = length;
        const char *reply = m_replyBuffer.get();
        const char first = length > 0 ? reply[0] : '\0';
        const bool twoHex = length >= 3 && isLowerHexDigit(reply[1]) && isLowerHexDigit(reply[2]);
        if ((first == 'S' || first == 'T') && twoHex) {
            // Only noted here: the caller may be waiting for the answer to something else.
            m_stopReplySeen = true;
        } else if (first == 'O' && length > 1 && isLowerHexDigit(reply[1])) {
            if (m_helper) {
                // "O48690a" becomes "Hi" and a line feed. Output beyond 1023 bytes in one packet
                // is cut.
                char text[1024];
                const int count = hexTextToBytes(reply + 1, reinterpret_cast<unsigned char *>(text), length - 1,
                                                 int(sizeof text) - 1);
                text[count] = '\0';
                m_helper->consoleOutput(text);
            }
        } else if (first == 'F' && (length == 1 || (reply[1] >= 'a' && reply[1] <= 'z'))) {
            // A file-I/O request; never hex data, which is written in digits
            // and lower-case letters.
        } else if (!((first == 'O' || first == 'N') && length == 1)
                   && !((first == 'W' || first == 'X' || first == 'w') && twoHex)) {
            // "OK" ends up here, as its K is not a hex digit. A lone "O" or "N" and the exit
            // notices "W", "X" and "w" do not; they are skipped.
            return length;
        }
        if (!wait)
            return 0;
    }
}

// Returns the reply's length; the text stays in m_replyBuffer until the next command.
int GdbServerClientLink::command(const QByteArray &text)
{
    // One deadline for the whole exchange: a server that trickles its bytes
    // or sends notification after notification cannot stretch it.
    const auto restore = qScopeGuard([this, outermost = beginDeadline()] { endDeadline(outermost); });
    sendPacket(text);
    return waitForReply(true);
}

bool GdbServerClientLink::replyIs(const char *text) const
{
    // The length is compared too, since a reply may contain a zero byte where strcmp() stops.
    return m_replyBuffer && std::strcmp(m_replyBuffer.get(), text) == 0
        && m_replyLength == int(std::strlen(text));
}

bool GdbServerClientLink::isErrorReply(const char *reply, int length)
{
    // Plain hex data has an even number of digits, so a reply of three characters cannot be a
    // memory or register value.
    return length == 3 && reply[0] == 'E' && isAnyHexDigit(reply[1]) && isAnyHexDigit(reply[2]);
}

// ---- memory and flash

bool GdbServerClientLink::readMemory(uint64_t address, uint32_t count, unsigned char *buffer)
{
    // Refused while the target runs, unless that has been allowed explicitly.
    if (!m_allowMemoryAccessWhileRunning && !m_halted)
        return false;
    // Two digits a byte: a packet size of 1024 allows 508 bytes, which come back as 1016 digits.
    const uint32_t chunkLimit = uint32_t(m_packetSize / 2 - 4);
    while (count > 0) {
        const uint32_t chunk = qMin(count, chunkLimit);
        const int length = command("m" + hexNumber(address) + "," + hexNumber(chunk));
        // When a later chunk fails, the buffer already holds the earlier ones although the result
        // is false.
        if (isErrorReply(m_replyBuffer.get(), length))
            return false;
        // Bytes are only handed on when the whole chunk came back as digits.
        const int digits = int(2 * chunk);
        const QByteArray expanded = expandRunLength(m_replyBuffer.get(), length, digits);
        // This also catches the empty reply of a server that does not know the packet.
        if (expanded.size() < digits)
            return false;
        for (int i = 0; i < digits; ++i) {
            if (!isAnyHexDigit(expanded[i]))
                return false;
        }
        hexTextToBytes(expanded.constData(), buffer, digits, int(chunk));
        address += chunk;
        buffer += chunk;
        count -= chunk;
    }
    return true;
}

// Half the packet less room for the command; at the smallest packet sizes,
// where that leaves nothing, what fits beside a command of 40 bytes.
uint32_t GdbServerClientLink::writeChunkLimit() const
{
    // A packet size of 1024 gives 512 - 64 = 448 bytes. At 128 nothing would be left, so (128 -
    // 40) / 2 = 44 is used.
    const int limit = m_packetSize / 2 - 64;
    return uint32_t(limit > 0 ? limit : (m_packetSize - 40) / 2);
}

bool GdbServerClientLink::writeMemory(uint64_t address, uint32_t count, const unsigned char *data)
{
    if (!m_allowMemoryAccessWhileRunning && !m_halted)
        return false;
    const uint32_t chunkLimit = writeChunkLimit();
    while (count > 0) {
        const uint32_t chunk = qMin(count, chunkLimit);
        // Four bytes at 0x20000000 go out as "M20000000,4:01020304".
        QByteArray packet = "M" + hexNumber(address) + "," + hexNumber(chunk) + ":";
        appendHexBytes(packet, data, int(chunk));
        command(packet);
        // Stops at the first refused chunk; the chunks before it stay written.
        if (!replyIs("OK"))
            return false;
        address += chunk;
        data += chunk;
        count -= chunk;
    }
    return true;
}

bool GdbServerClientLink::flashErase(uint64_t address, uint64_t length)
{
    // Support for the memory map is taken as the sign that the server has the flash packets.
    if (!m_supportsMemoryMap)
        return false;
    const int replyLength = command("vFlashErase:" + paddedHexNumber(address) + "," + paddedHexNumber(length));
    // An empty reply means the server does not know the packet: nothing was
    // erased either.
    return replyLength > 0 && !isErrorReply(m_replyBuffer.get(), replyLength);
}

// Sends raw bytes rather than hex digits, so the four characters with a meaning in the protocol
// need escaping. Erasing has to come before, and flashDone() after the last write.
bool GdbServerClientLink::flashWrite(uint64_t address, uint32_t count, const unsigned char *data)
{
    if (!m_supportsMemoryMap)
        return false;
    const uint32_t chunkLimit = writeChunkLimit();
    while (count > 0) {
        QByteArray packet = "vFlashWrite:" + hexNumber(address) + ":";
        uint32_t taken = 0;
        while (taken < count && taken < chunkLimit) {
            const unsigned char byte = data[taken];
            const bool escaped = byte == '#' || byte == '$' || byte == '*' || byte == '}';
            // Checked before the byte is added, so that an escape pair is not split; a byte
            // without room opens the next packet.
            if (packet.size() + (escaped ? 2 : 1) > m_packetSize)
                break;
            if (escaped)
                packet.append('}').append(char(byte ^ 0x20));
            else
                packet.append(char(byte));
            ++taken;
        }
        command(packet);
        if (!replyIs("OK"))
            return false;
        // Moves on by what went in, which escaping can make less than chunkLimit.
        address += taken;
        data += taken;
        count -= taken;
    }
    return true;
}

// The server may hold back erases and writes until this packet, so they count as done only when it
// answers OK.
bool GdbServerClientLink::flashDone()
{
    if (!m_supportsMemoryMap)
        return false;
    command("vFlashDone");
    return replyIs("OK");
}

// ---- registers

bool GdbServerClientLink::readRegister(int number, unsigned char *buffer, int size)
{
    // The number is hexadecimal: register 16 is asked for as "p10".
    const int length = command("p" + hexNumber(uint32_t(number)));
    if (length == 0 || isErrorReply(m_replyBuffer.get(), length))
        return false;
    // Success needs the full size; the buffer may have been partly filled even when the result is
    // false.
    return decodeRegisterHex(m_replyBuffer.get(), length, buffer, size) == size;
}

bool GdbServerClientLink::writeRegister(int number, const unsigned char *bytes, int size)
{
    // The bytes are sent as they lie in memory, so they must already be in the target's order.
    QByteArray packet = "P" + hexNumber(uint32_t(number)) + "=";
    appendHexBytes(packet, bytes, size);
    command(packet);
    return replyIs("OK");
}

// Returns -1 when the server refuses, otherwise the number of bytes decoded, which may be below
// `size`.
int GdbServerClientLink::readGeneralRegisters(unsigned char *buffer, int size)
{
    const int length = command("g");
    if (length == 0 || isErrorReply(m_replyBuffer.get(), length))
        return -1;
    return decodeRegisterHex(m_replyBuffer.get(), length, buffer, size);
}

// Returns the reply's length, not success; the caller can ask replyIs("OK").
int GdbServerClientLink::writeGeneralRegisters(const unsigned char *bytes, int size)
{
    QByteArray packet = "G";
    appendHexBytes(packet, bytes, size);
    return command(packet);
}

// ---- run control

void GdbServerClientLink::resume()
{
    if (!m_halted)
        return;
    // No reply is awaited: the server's answer is the stop reply, sent when the target stops, and
    // pollStopped() finds it.
    sendPacket(m_supportsVCont ? "vCont;c:0" : "c");
    m_halted = false;
}

void GdbServerClientLink::step(bool wait)
{
    if (!m_halted)
        return;
    sendPacket(m_supportsVCont ? "vCont;s:0" : "s");
    // m_halted stays true during a waited step, since the target is halted again on return.
    // Without waiting it becomes false, and pollStopped() reports the end of the step.
    if (wait)
        waitForStop(-1);
    else
        m_halted = false;
}

void GdbServerClientLink::interrupt(bool wait)
{
    if (m_halted)
        return;
    requireAlive();
    guarded([&] {
        logText("write: [0x03]\n");
        write("\x03", 1);
    });
    // Without waiting, m_halted stays false until pollStopped() meets the stop reply.
    if (wait) {
        waitForStop(-1);
        m_halted = true;
    }
}

// Returns at once if a stop reply was noted earlier. A negative limit means no bound on the number
// of packets; each still has its own time-out.
void GdbServerClientLink::waitForStop(int packetLimit)
{
    for (int packets = 0; !m_stopReplySeen; ++packets) {
        if (packetLimit >= 0 && packets >= packetLimit)
            throw HException("no stop reply");
        waitForReply(false);
    }
    // Cleared once used, or the next wait would end on this old stop.
    m_stopReplySeen = false;
}

// Reads only what has arrived, so a silent server does not hold it up. `justStopped` is true in
// the one call that discovers the stop; later calls just return true.
bool GdbServerClientLink::pollStopped(bool &justStopped)
{
    justStopped = false;
    if (!m_alive)
        return false;
    if (m_halted)
        return true;
    while (dataAvailable())
        waitForReply(false);
    if (m_stopReplySeen) {
        m_halted = true;
        m_stopReplySeen = false;
        justStopped = true;
        return true;
    }
    return m_halted;
}

// ---- commands and objects

int GdbServerClientLink::remoteCommand(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // "qRcmd," takes 6 characters and each byte two: with a packet size of 1024, 508 bytes of text
    // fit and 509 do not.
    if (6 + 2 * qint64(bytes.size()) + 1 > m_packetSize)
        throw HException("remote command too long");
    QByteArray packet = "qRcmd,";
    appendHexBytes(packet, reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    // Output that the server sends as console packets while the command runs goes to the helper;
    // the length returned is that of the final reply.
    return command(packet);
}

// Fetches an object piece by piece, using the size received so far as the next offset. A refusal
// or an odd reply ends it with what has arrived, so the result may be empty or incomplete.
QByteArray GdbServerClientLink::readObject(const QByteArray &object, const QByteArray &annex)
{
    QByteArray text;
    for (;;) {
        const QByteArray request = "qXfer:" + object + ":read:" + annex + ":" + hexNumber(uint64_t(text.size()))
            + "," + hexNumber(uint64_t(m_packetSize - 2));
        if (request.size() >= m_packetSize)
            return text;
        const int length = command(request);
        const char *reply = m_replyBuffer.get();
        if (length < 1 || (reply[0] != 'm' && reply[0] != 'l'))
            return text;
        // The first character says whether more follows ("m") or this was the last piece ("l"),
        // and is not part of the object.
        text.append(reply + 1, length - 1);
        // An empty "m" would ask for the same offset for ever.
        if (reply[0] == 'l' || length == 1 || text.size() > MaxObjectSize)
            return text;
    }
}

QDomDocument GdbServerClientLink::readXmlObject(const QByteArray &object, const QByteArray &annex)
{
    QDomDocument document = parseXmlObject(readObject(object, annex));
    // The chain starts with the annex itself, so that a document including itself is recognised as
    // a cycle.
    QList<QByteArray> chain{annex};
    int includes = 0;
    collectIncludes(document, object, chain, includes);
    return document;
}

// Replaces every "xi:include" of the document by the root of the annex it
// names. An include without "href", one of an annex that is being included
// already (a cycle), one nested too deeply and one beyond the total limit
// are dropped, so that the transfer ends.
void GdbServerClientLink::collectIncludes(QDomDocument &document, const QByteArray &object,
                                          QList<QByteArray> &chain, int &includes)
{
    for (;;) {
        // Searched anew in each round, since the document has just changed. Each round takes one
        // include away, and what replaces it has had its own includes resolved, so the loop ends.
        QDomElement include = document.elementsByTagName(QStringLiteral("xi:include")).item(0).toElement();
        if (include.isNull())
            return;
        const QByteArray href = include.attribute(QStringLiteral("href")).toUtf8();
        QDomDocument included;
        if (!href.isEmpty() && !chain.contains(href) && chain.size() <= MaxIncludeDepth && includes < MaxIncludes) {
            ++includes;
            included = parseXmlObject(readObject(object, href));
            chain.append(href);
            collectIncludes(included, object, chain, includes);
            // Taken off again, so that the same annex may be included a second time elsewhere in
            // the document; only nesting counts as a cycle.
            chain.removeLast();
        }
        QDomNode parent = include.parentNode();
        const QDomElement root = included.documentElement();
        // There is no root when the include was refused above or its text did not parse. A root
        // that exists belongs to the other document and must be imported before it can be
        // inserted.
        if (root.isNull())
            parent.removeChild(include);
        else
            parent.replaceChild(document.importNode(root, true), include);
    }
}

void GdbServerClientLink::loadMemoryMap()
{
    // Cleared first, so that a server without a memory map leaves no regions from before.
    m_memoryRegions.clear();
    if (m_supportsMemoryMap)
        parseMemoryMap(readXmlObject("memory-map", ""), m_memoryRegions);
}

void GdbServerClientLink::loadTargetDescription(int defaultBits)
{
    m_registers.clear();
    if (!m_supportsFeatures)
        return;
    QDomDocument document;
    // A description file given by the user takes the place of the server's own, but is only
    // consulted when the server offers descriptions.
    if (!m_targetDescriptionFile.isEmpty())
        readXmlDocument(document, m_targetDescriptionFile, QString());
    else
        document = readXmlObject("features", "target.xml");
    m_registers.parseTargetDescription(document, defaultBits);
}
