#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QStringList>

#include "debugger/symbolic/targetargumentaccess.h"

class DebugTerminalInterface;
class HostFileAccess;
class TargetIOServerHelperFunctions;
class TargetMemoryInterface;

// Serves the console, host-file and run-time requests of a program on the
// target: the numbered debug I/O requests of the target's I/O library, ARM
// semihosting operations and the write and exit system calls. Arguments are
// read from target memory and results written back through the request's
// memory interface; console text goes to the debug terminal. One server
// lives as long as the main window and is reset at the start of each debug
// session. Not thread-safe: requests come one at a time.
//
// Host files take handles 3 to 19 (handles 0 to 2 stand for the terminal);
// they stay open until the next reset. A failed target memory access raises
// the memory interface's HException, and the window's exit operation raises
// its exit exception; both end the request.
class TargetIOServer
{
public:
    static constexpr int FileSlots = 20;
    static constexpr int FirstHostHandle = 3;
    // The largest name, command or transfer one request moves.
    static constexpr uint64_t MaximumTransfer = 0x100000;

    // Without a host, the target reaches no host file unless the user
    // allowed target programs full host file access (targetHostFileAccess);
    // the system gives the project's folders. Refused paths are reported to
    // the window's debug console.
    TargetIOServer(TargetIOServerHelperFunctions &window, DebugTerminalInterface &terminal,
                   std::unique_ptr<HostFileAccess> host = {});
    ~TargetIOServer();
    TargetIOServer(const TargetIOServer &) = delete;
    TargetIOServer &operator=(const TargetIOServer &) = delete;

    // Debug I/O request `code` (1 to 123) with its parameter word at address
    // `a`; the result, where the request has one, replaces the parameter.
    void debugIORequest(TargetMemoryInterface *data, TargetMemoryInterface *code, int requestCode, uint32_t a,
                        bool align8);
    // Semihosting operation with its parameter (block) address; the result
    // for the target's result register.
    int semihostingRequest(TargetMemoryInterface *memory, int operation, uint64_t parameter, bool align8,
                           bool is64Bit, bool aarch64ArgumentList);
    // System call 64 (write) or 93 (exit); -1 for any other.
    int syscallRequest(TargetMemoryInterface *memory, int number, uint64_t argument0, uint64_t argument1,
                       uint64_t argument2);
    // A new debug session: closes the target's host files, takes the
    // program arguments, restarts the clock, forgets the temporary names and
    // the output decoder's pending bytes.
    void resetTargetIO(const QStringList &programArguments);
    // The host files of the session that starts (after the reset): a new
    // session's project folders, or full access as the user now has it
    // (targetHostFileAccess). Refused paths go to the debug console.
    void setHostFileAccess(std::unique_ptr<HostFileAccess> host);

    // Whether a program on the target may run host commands (system()). Off
    // by default: the firmware being debugged would otherwise run anything
    // as the user.
    void setSystemCommandsAllowed(bool allowed) { m_systemCommandsAllowed = allowed; }
    bool systemCommandsAllowed() const { return m_systemCommandsAllowed; }

    int debugIOErrorNumber() const { return m_debugIOError; }
    int semihostingErrorNumber() const { return m_semihostingError; }
    // Target strings held for the running request; none between requests.
    int heldStringCount() const { return m_arguments.heldStringCount(); }

    // Writes the program arguments as a C argument vector of `size` bytes at
    // `buffer`: the pointers, a null pointer, then the texts. The number of
    // arguments written; nothing is written when size is below one word.
    int writeArgumentVector(uint64_t buffer, uint64_t size);

private:
    // Ends every request the same way, also when it leaves by an exception:
    // the target strings it read are given up.
    class RequestScope
    {
    public:
        explicit RequestScope(TargetIOServer &server) : m_server(server) {}
        ~RequestScope() { m_server.m_arguments.releaseStrings(); }
        RequestScope(const RequestScope &) = delete;
        RequestScope &operator=(const RequestScope &) = delete;

    private:
        TargetIOServer &m_server;
    };
    // Debug I/O request codes other than formatted I/O.
    enum Request {
        DivideByZero = 1, StackOverflow = 2, StackUnderflow = 3, AssertFailed = 4, FatalMessage = 5,
        FOpen = 6, FFlush = 7, FClose = 8,
        FGetC = 17, FGetS = 18, FPutC = 19, FPutS = 20, GetChar = 21, GetS = 22, PutChar = 23, PutS = 24,
        ReadInt = 25, ReadUnsigned = 26, ReadLong = 27, ReadUnsignedLong = 28, ReadFloat = 29, ReadDouble = 30,
        ReadLongLong = 31, ReadUnsignedLongLong = 32,
        FRead = 33, FWrite = 34, FSeek = 35, FTell = 36, Rewind = 37, FileLength = 38, ClearErr = 39, FEof = 40,
        FError = 41, Stop = 42, KeyHit = 43, UnbufferedGetChar = 44, Exit = 46, Time = 47, Divide64 = 48,
        UngetC = 73, FGetPos = 74, FSetPos = 75, FReopen = 76, PError = 77, Remove = 78, Rename = 79,
        TmpFile = 80, TmpNam = 81, GetEnv = 82, System = 83, CommandLine = 84,
        DebugLoad = 120, DebugUnload = 121, PrintExpression = 122, Clock = 123
    };

    // Debug I/O requests.
    void dispatchDebugIO(int requestCode, uint64_t a);
    bool runFormattedRequest(int requestCode, uint64_t a);
    void fileRequest(int requestCode, uint64_t a);
    void terminalRequest(int requestCode, uint64_t a);
    void libraryRequest(int requestCode, uint64_t a);
    void readNumberRequest(int requestCode, uint64_t a);
    void divide64(uint64_t a);
    void fgetsRequest(uint64_t a);
    // [buffer, size, count, handle] of fread and fwrite.
    struct ItemTransfer
    {
        uint64_t buffer = 0;
        uint64_t size = 0;
        uint64_t count = 0;
        uint64_t handle = 0;
        uint64_t total = 0;
    };
    bool readItemTransfer(uint64_t a, ItemTransfer *transfer);
    void freadRequest(uint64_t a);
    void fwriteRequest(uint64_t a);
    void putResult(uint64_t a, int64_t value);
    // The call on the handle's host stream, its result at A and the error
    // number from errno; a bad handle gives -1 and error number 9.
    void hostStreamCall(uint64_t a, uint64_t handle, const std::function<int(FILE *)> &call);

    // Formatted I/O.
    int formatToTerminal(const char *format);
    int formatToFile(int64_t handle, const char *format);
    int scanFromTerminal(const char *format);
    int scanFromFile(int64_t handle, const char *format);

    // Semihosting.
    int semihostingOperation(int operation, uint64_t parameter);
    int semihostingFileOperation(int operation, uint64_t parameter);
    bool semihostingTransfer(uint64_t parameter, uint64_t *handle, uint64_t *buffer, uint64_t *length);
    int semihostingWrite(uint64_t parameter);
    int semihostingRead(uint64_t parameter);
    int semihostingTemporaryName(uint64_t parameter);
    int semihostingWriteFormatted(uint64_t parameter, bool aarch64ArgumentList);
    uint64_t parameterWord(uint64_t parameter, int index);
    int runHostCommand(const QByteArray &command);

    // Shared pieces.
    const char *string(uint64_t address, bool fromCode = false);
    QByteArray readBytes(uint64_t address, uint64_t length);
    void writeBytes(uint64_t address, const QByteArray &bytes);
    int64_t signedWord(uint64_t word) const;
    FILE *hostStream(uint64_t handle) const;
    int takeFreeSlot(FILE *stream);
    int badHandle();
    void hostError();
    // A mode text fopen does not define: EINVAL and the result -1.
    void refuseMode(uint32_t a);
    void showText(const QString &text);
    void showLatin1(const QByteArray &bytes);
    int typedCharacter();
    QString typedLine(bool *available);
    int64_t fileLength(FILE *stream);
    qint64 elapsedMilliseconds() const;

    TargetIOServerHelperFunctions &m_window;
    DebugTerminalInterface &m_terminal;
    std::unique_ptr<HostFileAccess> m_host;

    TargetMemoryInterface *m_data = nullptr;
    TargetMemoryInterface *m_code = nullptr;
    TargetArgumentAccess m_arguments;
    TargetOutputDecoder m_decoder;
    std::array<FILE *, FileSlots> m_files{};
    int m_debugIOError = 0;
    int m_semihostingError = 0;
    int *m_errorNumber = &m_debugIOError;
    QStringList m_programArguments;
    QElapsedTimer m_clock;
    QMap<int64_t, QByteArray> m_temporaryNames;
    bool m_systemCommandsAllowed = false;
    int m_parameterWordSize = 4;
};
