#pragma once

#include "target/gdbserverregisters.h"
#include "support/cancellation.h"
#include "target/hsocketlink.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

class QDomDocument;

// Receives the console output a GDB server sends while a command runs.
class GdbServerClientLinkHelper
{
public:
    virtual ~GdbServerClientLinkHelper() = default;
    // The text, zero-terminated.
    virtual void consoleOutput(const char *text) = 0;
};

// The client end of the GDB remote serial protocol over one TCP connection:
// framing, checksums and acknowledgements, an optional transaction log, the
// feature and packet-size handshake (run by the constructor) and the
// operations a GDB server target needs. Failures throw HException; a failed
// send or receive also marks the link dead, after which every wait for a
// reply throws "connection to GDB server lost" at once.
//
// Nothing a server sends can hold the client for ever: one packet may hold
// at most maximumPacketLength() bytes, a command must be answered within the
// receive time-out however the server trickles its bytes, and every wait
// polls the link's stop token. Each of these ends the link: it is marked
// dead and its socket shut down.
//
// Packets on the wire: "$", data, "#", two lower-case hex digits of the sum
// of the data bytes modulo 256. "+" acknowledges, "-" asks for the packet
// again; the unframed byte 0x03 interrupts the target.
class GdbServerClientLink : public HClientSocketLink
{
public:
    // The server's packet size is used up to this many bytes.
    static constexpr int MaxPacketSize = 1 << 20;
    static constexpr int MinPacketSize = 128;
    // The longest packet taken before the server's packet size is known.
    static constexpr int HandshakePacketLimit = 64 * 1024;
    // A packet answered with "-" is sent again at most this many times.
    static constexpr int MaxResends = 10;
    // Nesting of "xi:include" in a described object, and includes in all.
    static constexpr int MaxIncludeDepth = 8;
    static constexpr int MaxIncludes = 64;
    // An object transfer stops at this many bytes.
    static constexpr int MaxObjectSize = 16 << 20;

    // Connects to host:port (retrying for connectSeconds), sets the send and
    // receive time-outs in seconds, and runs the handshake. accessMode is a
    // GdbServerRegisters::AccessMode; logFileName and targetDescriptionFile
    // may be empty.
    GdbServerClientLink(GdbServerClientLinkHelper *helper, int defaultBits, int port, const char *host,
                        uint32_t connectSeconds, int sendSeconds, int receiveSeconds, bool ignoreChecksumErrors,
                        int accessMode, const QString &logFileName, const QString &targetDescriptionFile);
    // The same over a socket that is already connected.
    GdbServerClientLink(Connected connected, GdbServerClientLinkHelper *helper, int defaultBits, int sendSeconds,
                        int receiveSeconds, bool ignoreChecksumErrors, int accessMode, const QString &logFileName,
                        const QString &targetDescriptionFile);
    // Leaves a running target stopped (bounded wait; failures are dropped).
    ~GdbServerClientLink() override;

    // ---- packets

    // One framed packet; length -1: up to the terminating zero. Nothing
    // happens on a dead link.
    void sendPacket(const char *data, int length = -1);
    void sendPacket(const QByteArray &data) { sendPacket(data.constData(), int(data.size())); }
    // One packet into the buffer (zero-terminated, excess dropped); the count
    // of data bytes stored. 0 on a dead link.
    int receivePacket(char *buffer, int size);
    // Reads packets until a command reply, consuming stop replies (marked),
    // console output (passed to the helper) and other notifications; with
    // wait false, such a notification answers 0 instead. The reply's byte
    // count; the reply is in replyBuffer().
    int waitForReply(bool wait);
    bool dataAvailable() override;

    // ---- memory and flash

    bool readMemory(uint64_t address, uint32_t count, unsigned char *buffer);
    bool writeMemory(uint64_t address, uint32_t count, const unsigned char *data);
    // False for an error reply ("E" and two hex digits).
    bool flashErase(uint64_t address, uint64_t length);
    bool flashWrite(uint64_t address, uint32_t count, const unsigned char *data);
    bool flashDone();

    // ---- registers

    bool readRegister(int number, unsigned char *buffer, int size);
    bool writeRegister(int number, const unsigned char *bytes, int size);
    // The count of bytes decoded; -1 for an error reply or an empty one.
    int readGeneralRegisters(unsigned char *buffer, int size);
    // The count of the reply.
    int writeGeneralRegisters(const unsigned char *bytes, int size);

    // ---- run control

    void resume();
    void step(bool wait);
    void interrupt(bool wait);
    bool pollStopped(bool &justStopped);

    // ---- commands and objects

    // "qRcmd" with the text; the count of the final reply.
    int remoteCommand(const QString &text);
    QByteArray readObject(const QByteArray &object, const QByteArray &annex);
    // The object parsed, its "xi:include" elements replaced by the included
    // annexes; unparsable text gives an empty document.
    QDomDocument readXmlObject(const QByteArray &object, const QByteArray &annex);
    void loadMemoryMap();
    void loadTargetDescription(int defaultBits);

    // ---- stopping

    // The token every wait polls (a stop button cancels it from another
    // thread); a cancelled wait ends the link with the token's message.
    void setCancellation(const Cancellation &token) { m_cancellation = token; }
    // Data bytes one received packet may hold: twice the server's packet
    // size (binary replies escape bytes), or HandshakePacketLimit before the
    // handshake; a longer packet is an error.
    int maximumPacketLength() const;

    // ---- state

    int packetSize() const { return m_packetSize; }
    bool isAlive() const { return m_alive; }
    bool isHalted() const { return m_halted; }
    bool supportsMemoryMap() const { return m_supportsMemoryMap; }
    bool supportsFeatures() const { return m_supportsFeatures; }
    bool supportsThreads() const { return m_supportsThreads; }
    bool supportsVCont() const { return m_supportsVCont; }
    bool supportsMultiprocess() const { return m_supportsMultiprocess; }
    bool isAcknowledged() const { return m_acknowledged; }
    // The last reply, zero-terminated, and its length.
    const char *replyBuffer() const { return m_replyBuffer.get(); }
    int replyLength() const { return m_replyLength; }
    QByteArray reply() const { return QByteArray(m_replyBuffer.get(), m_replyLength); }
    const GdbServerMemoryRegions &memoryRegions() const { return m_memoryRegions; }
    GdbServerRegisters &registers() { return m_registers; }
    bool hasTargetDescription() const { return m_supportsFeatures && !m_registers.empty(); }
    int bigEndian() const { return m_bigEndian; }
    void setBigEndian(int bigEndian) { m_bigEndian = bigEndian; }
    bool allowMemoryAccessWhileRunning() const { return m_allowMemoryAccessWhileRunning; }
    void setAllowMemoryAccessWhileRunning(bool allow) { m_allowMemoryAccessWhileRunning = allow; }
    // Marks the target running (run control sent elsewhere, e.g. a plain step).
    void setHalted(bool halted) { m_halted = halted; }
    bool stopReplySeen() const { return m_stopReplySeen; }

    // True for "E" followed by exactly two hex digits.
    static bool isErrorReply(const char *reply, int length);

private:
    void connectSequence(int defaultBits, int sendSeconds, int receiveSeconds, const QString &logFileName);
    void sendFramed(const char *data, int length);
    char nextByte();
    // Waits until bytes can be read, polling the token; throws when the
    // deadline passes or the token stops the run.
    void waitForInput();
    void setReceiveLimit(int seconds);
    // Starts the deadline of a command or packet unless one runs already;
    // whether it did (pass that to endDeadline).
    bool beginDeadline();
    void endDeadline(bool outermost);
    void logLine(const QByteArray &direction, const char *data, int length, const char *checksum);
    void logText(const QByteArray &text);
    // Runs a link operation; a failure marks the link dead and passes on.
    template <typename Operation> auto guarded(Operation operation);
    void requireAlive() const;
    // Sends the command and waits for its reply; the reply's length.
    int command(const QByteArray &text);
    bool replyIs(const char *text) const;
    uint32_t writeChunkLimit() const;
    void waitForStop(int packetLimit);
    void collectIncludes(QDomDocument &document, const QByteArray &object, QList<QByteArray> &chain,
                         int &includes);

    GdbServerClientLinkHelper *m_helper;
    int m_packetSize = 0;
    int m_bigEndian = 0;
    bool m_stopReplySeen = false;
    bool m_alive = true;
    bool m_halted = true;
    std::unique_ptr<char[]> m_replyBuffer;
    int m_replyLength = 0;
    std::unique_ptr<char[]> m_frameBuffer;
    bool m_supportsMemoryMap = false;
    bool m_supportsFeatures = false;
    bool m_supportsThreads = false;
    bool m_supportsVCont = false;
    bool m_supportsMultiprocess = false;
    bool m_ignoreChecksumErrors;
    bool m_allowMemoryAccessWhileRunning = true;
    bool m_acknowledged = true;
    Cancellation m_cancellation;
    // The receive time-out (0: none); the deadline of the running command,
    // else of the running wait.
    int m_receiveSeconds = 0;
    bool m_hasDeadline = false;
    Cancellation::Clock::time_point m_deadline;
    // Bytes received and not yet taken.
    char m_input[4096];
    int m_inputPosition = 0;
    int m_inputEnd = 0;
    // Declared last and in this order, so that the log file is closed first,
    // then the description file name, the registers and the memory map go,
    // before the buffers and the socket of the base.
    GdbServerMemoryRegions m_memoryRegions;
    GdbServerRegisters m_registers;
    QString m_targetDescriptionFile;
    QFile m_log;
};
