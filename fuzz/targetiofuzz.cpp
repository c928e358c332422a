/*
 * Decodes the input into a memory layout, up to four requests, typed terminal text and a memory
 * image, then plays the requests against one TargetIOServer. Host files are confined to a scratch
 * directory that is emptied after the run. The server and both memories persist across the
 * requests of one input, so an earlier request can affect a later one.
 */
#include "fuzz/targetiofuzz.h"

#include "debugger/symbolic/hostfileaccess.h"
#include "debugger/symbolic/targetioserver.h"
#include "tests/symbolic/targetiofakes.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

namespace {

constexpr int memorySize = 0x10000;
constexpr uint64_t parameterAddress = 0x100;

struct Request
{
    int kind;
    int code;
    int flags;
};

// One scratch directory for the whole run, emptied after every input.
const QString &scratchDirectory()
{
    static QTemporaryDir directory;
    static const QString path = directory.path();
    return path;
}

void emptyScratchDirectory()
{
    QDir directory(scratchDirectory());
    // QDir lists hidden files and system entries only when asked to.
    for (const QString &name : directory.entryList(QDir::Files | QDir::Hidden | QDir::System))
        directory.remove(name);
}

// The window of the fuzz run: it records nothing, so that output cannot pile up.
class QuietWindow : public RecordingWindow
{
public:
    void reportTargetServerError(const QString &) override {}
    void stopTargetProgram() override {}
    void inputRequested() override {}
    void outputWritten() override {}
    void debugLoad(const QString &, uint64_t, const QString &) override {}
    void debugUnload(const QString &) override {}
    void printExpression(const QString &) override {}
    void debugConsoleMessage(const QString &) override {}
};

// Flag bits 0 to 2 give the three switches, and kind is 0 to 2, so the default case is kind 2.
void runRequest(TargetIOServer &server, ArrayTargetMemory &data, ArrayTargetMemory &code, const Request &r)
{
    const bool align8 = r.flags & 1;
    const bool is64 = r.flags & 2;
    const bool aarch64 = r.flags & 4;
    switch (r.kind) {
    case 0: server.debugIORequest(&data, &code, r.code, uint32_t(parameterAddress), align8); break;
    case 1: server.semihostingRequest(&data, r.code, parameterAddress, align8, is64, aarch64); break;
    default: {
        // Two thirds of the codes are steered to 64 or 93 and the rest pass through: 6 gives 64, 7
        // gives 93, 8 stays 8.
        const int number = r.code % 3 == 0 ? 64 : r.code % 3 == 1 ? 93 : r.code;
        server.syscallRequest(&data, number, uint64_t(r.flags & 3), parameterAddress, uint64_t(r.code) * 17);
        break;
    }
    }
}

} // namespace

int fuzzTargetIO(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int wordSizes[] = {2, 4, 8, 8};
    // A first byte of 5 means 4-byte words (5 & 3 is 1) and big-endian order (bit 2 is set).
    const int wordSize = wordSizes[data[0] & 3];
    const bool bigEndian = data[0] & 4;
    const std::size_t count = (data[1] & 3) + 1;
    std::size_t at = 2;
    Request requests[4];
    std::size_t made = 0;
    // Each request takes three bytes; an input that ends early makes fewer than `count`.
    while (made < count && at + 3 <= size) {
        requests[made++] = {data[at] % 3, data[at + 1], data[at + 2]};
        at += 3;
    }
    QString typed;
    if (at < size) {
        // The length byte is capped by what follows it: a 200 with 10 bytes left types 10
        // characters. As `at` is below `size`, the subtraction cannot wrap, and `at` ends no
        // higher than `size`.
        const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
        typed = QString::fromLatin1(reinterpret_cast<const char *>(data + at + 1), qsizetype(n));
        at += 1 + n;
    }
    ArrayTargetMemory memory(wordSize, bigEndian, memorySize);
    ArrayTargetMemory codeMemory(wordSize, bigEndian, memorySize);
    const std::size_t image = std::min<std::size_t>(size - at, memorySize);
    // Data and code memory start with the same image, cut to memorySize so that the copies stay in
    // bounds.
    std::memcpy(memory.bytes.data(), data + at, image);
    std::memcpy(codeMemory.bytes.data(), data + at, image);

    ScriptedTerminal terminal;
    terminal.typed = typed;
    QuietWindow window;
    {
        // The block destroys the server, and the file access it owns, before the directory is
        // emptied.
        TargetIOServer server(window, terminal, std::make_unique<ConfinedHostFileAccess>(scratchDirectory()));
        server.resetTargetIO({QStringLiteral("prog"), QStringLiteral("arg")});
        for (std::size_t i = 0; i < made; ++i) {
            try {
                runRequest(server, memory, codeMemory, requests[i]);
            } catch (const HException &) {
                // A failed memory access or the exit request ends the request.
            }
            memory.log.clear();
            codeMemory.log.clear();
            terminal.shown.clear();
        }
    }
    emptyScratchDirectory();
    return 0;
}
