/*
 * Runs the printf- and scanf-like requests of the target program on the host. A request code is
 * first decoded into flags; then the handle, the format and the place of the arguments are taken
 * from target memory through the shared m_arguments cursor. Flags and handle choose one of four
 * workers, terminal or file, output or input, and the worker's result goes back into the word that
 * brought the parameter. formatToTerminal also serves the semihosting formatted write.
 */
#include "debugger/symbolic/targetioserver.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <cstdio>

#include "debugger/symbolic/debugterminalinterface.h"
#include "debugger/symbolic/targetioserverhelperfunctions.h"
#include "target/targetmemoryinterface.h"

namespace {

// How a formatted debug I/O request is made: each family comes in four
// codes (plain, double as float, format in code memory, both; for the
// argument-pointer forms the float and code variants are paired the same
// way).
struct FormattedRequest
{
    bool input = false;
    bool withHandle = false;
    bool argumentPointer = false;
    bool doubleAsFloat = false;
    bool formatInCode = false;
};

// The position inside a block of codes gives the flags. Code 55 becomes 15 with the format in code
// memory, so i is 6: input, with a handle, double as float. Code 70 gives i = 13 and j = 5: input
// through an argument pointer, no handle, format in code memory.
std::optional<FormattedRequest> formattedRequestOf(int code)
{
    FormattedRequest r;
    if (code >= 49 && code <= 56) {
        r.formatInCode = true;
        code -= 40;
    }
    if (code >= 9 && code <= 16) {
        const int i = code - 9;
        r.input = i >= 4;
        r.withHandle = i % 2 == 0;
        r.doubleAsFloat = (i / 2) % 2 == 1;
        return r;
    }
    if (code >= 57 && code <= 72) {
        const int i = code - 57;
        const int j = i % 8;
        r.input = i >= 8;
        r.argumentPointer = true;
        r.withHandle = j % 2 == 0;
        r.doubleAsFloat = (j / 2) % 2 == 1;
        r.formatInCode = j >= 4;
        return r;
    }
    return std::nullopt;
}

const char nullFormatText[] = "(null-format-string-pointer)";

} // namespace

bool TargetIOServer::runFormattedRequest(int requestCode, uint64_t a)
{
    const std::optional<FormattedRequest> request = formattedRequestOf(requestCode);
    // False leaves the target untouched, so dispatchDebugIO can try its other request groups.
    if (!request)
        return false;
    // The words are taken in a fixed order: handle if there is one, format, then the argument
    // pointer, which replaces the cursor. Without a handle, input uses 0 and output uses 1.
    m_arguments.cursor = m_data->peekWord(a);
    const uint64_t handle = request->withHandle ? m_arguments.nextWord() : (request->input ? 0 : 1);
    const char *format = string(m_arguments.nextWord(), request->formatInCode);
    if (!format)
        format = nullFormatText;
    if (request->argumentPointer)
        m_arguments.cursor = m_arguments.nextWord();
    m_arguments.doubleVariant = request->doubleAsFloat ? TargetArgumentAccess::DoubleVariant::Float
                                                       : TargetArgumentAccess::DoubleVariant::Double;
    // Doubles lie in the argument list: a save area that SYS_WRITEF found
    // in an AArch64 argument record belongs to that request only.
    m_arguments.floatingCursor = 0;
    int result;
    if (request->input)
        result = handle == 0 ? scanFromTerminal(format) : scanFromFile(int64_t(handle), format);
    else
        result = handle == 1 || handle == 2 ? formatToTerminal(format) : formatToFile(int64_t(handle), format);
    putResult(a, result);
    return true;
}

int TargetIOServer::formatToTerminal(const char *format)
{
    // At most 1023 characters are shown; the result counts them all.
    char buffer[1024];
    FormatSink sink;
    sink.buffer = buffer;
    sink.capacity = sizeof buffer;
    formatText(sink, format, m_arguments);
    // For 1500 characters, 1023 are decoded and shown, and 1500 is returned.
    const int stored = int(std::min<uint64_t>(sink.length, sizeof buffer - 1));
    showText(m_decoder.decode(buffer, stored));
    return int(sink.length);
}

int TargetIOServer::formatToFile(int64_t handle, const char *format)
{
    FILE *stream = hostStream(uint64_t(handle));
    if (!stream)
        return badHandle();
    FormatSink sink;
    // Characters go straight to the stream, so no buffer size limits them.
    sink.capacity = ~uint64_t(0);
    sink.putChar = [stream](char c) { std::fputc(static_cast<unsigned char>(c), stream); };
    errno = 0;
    const int result = formatText(sink, format, m_arguments);
    hostError();
    return result;
}

int TargetIOServer::scanFromTerminal(const char *format)
{
    bool available;
    const QByteArray line = typedLine(&available).toLatin1();
    if (!available)
        return -2;
    // The source gets a pointer into line, which therefore has to live until the scan ends.
    ScanSource source = ScanSource::fromText(line.constData());
    errno = 0;
    const int result = scanText(source, format, m_arguments);
    hostError();
    return result;
}

int TargetIOServer::scanFromFile(int64_t handle, const char *format)
{
    FILE *stream = hostStream(uint64_t(handle));
    if (!stream)
        return badHandle();
    // A character the scan gives back stays on the stream for the next read.
    ScanSource source = ScanSource::fromCallbacks([stream]() { return std::fgetc(stream); },
                                                  [stream](int c) { std::ungetc(c, stream); });
    errno = 0;
    const int result = scanText(source, format, m_arguments);
    hostError();
    return result;
}
