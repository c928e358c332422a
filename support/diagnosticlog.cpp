/*
 * Sends log text to one process-wide destination, which is picked by name and opened at the first
 * write. The settings other than logMask live in a single LogState reached through state().
 * Formatted calls build a string first, then writeBytes asks destination() for the stream and
 * drops the bytes when there is none. A name must be set before the first output: a later one is
 * stored but no longer looked at, and only resetLog allows a new choice. The writers do not test
 * logMask themselves.
 */
#include "support/diagnosticlog.h"

#include "support/oshelpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

int logMask = 0x13;

namespace {

constexpr int maximumLength = 65535;

// A zero startTime or lastTime means that stamp is off. The opened flag says the choice of
// destination was made, even if it ended without a stream.
struct LogState
{
    std::string name;
    bool named = false;
    bool opened = false;
    FILE *destination = nullptr;
    bool ownsDestination = false;
    quint32 startTime = 0;
    quint32 lastTime = 0;
};

LogState &state()
{
    static LogState log;
    return log;
}

FILE *destination()
{
    LogState &log = state();
    if (!log.opened) {
        // Set before the outcome is known, so a file that cannot be opened is not tried again at
        // every write; output is then discarded.
        log.opened = true;
        if (!log.named) {
            log.destination = nullptr;
        } else if (log.name == "-" || log.name == "stdout") {
            log.destination = stdout;
        } else if (log.name == "stderr") {
            log.destination = stderr;
        } else {
            log.destination = std::fopen(log.name.c_str(), "w");
            log.ownsDestination = log.destination != nullptr;
        }
    }
    return log.destination;
}

// Formats into text, cut to the log's maximum length; the length kept.
int format(std::string &text, const char *format, va_list arguments)
{
    va_list copy;
    // The measuring pass uses up its argument list, so it runs on a copy and leaves the original
    // for the pass that writes.
    va_copy(copy, arguments);
    const int wanted = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (wanted <= 0)
        return wanted < 0 ? wanted : 0;
    const int kept = wanted > maximumLength ? maximumLength : wanted;
    // One extra character holds the terminator vsnprintf writes, and the second resize drops it.
    // For 70000 wanted characters, kept is 65535 and the buffer 65536.
    text.resize(size_t(kept) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(size_t(kept));
    return kept;
}

} // namespace

void setLogFile(const char *name)
{
    LogState &log = state();
    log.named = name != nullptr;
    log.name = name ? name : "";
}

void setLogMask(int mask)
{
    logMask = mask;
}

void setLogLevel(int level)
{
    if (level < 0)
        level = 0;
    if (level > 30)
        level = 30;
    // Level 2 gives (1 << 3) - 1 = 7, bits 0 to 2. The shift is unsigned because level 30 reaches
    // bit 31, which leaves 0x7FFFFFFF.
    logMask = int((1u << (level + 1)) - 1);
}

quint32 enableLogStartTime()
{
    return state().startTime = currentMilliseconds();
}

quint32 enableLogDeltaTime()
{
    return state().lastTime = currentMilliseconds();
}

namespace {

void writeBytes(const char *bytes, size_t length)
{
    if (FILE *out = destination())
        std::fwrite(bytes, 1, length, out);
}

} // namespace

void logWrite(const char *text)
{
    writeBytes(text, std::strlen(text));
}

int logPrintf(const char *formatText, ...)
{
    std::string text;
    va_list arguments;
    va_start(arguments, formatText);
    const int length = format(text, formatText, arguments);
    va_end(arguments);
    if (length > 0)
        writeBytes(text.data(), text.size());
    return length;
}

void logPrefix(const char *category)
{
    LogState &log = state();
    if (log.startTime || log.lastTime) {
        const quint32 now = currentMilliseconds();
        char stamp[64];
        logWrite("[");
        if (log.startTime) {
            // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFFB to 5 gives
            // 10.
            std::snprintf(stamp, sizeof stamp, "%dms", int(now - log.startTime));
            logWrite(stamp);
            if (log.lastTime)
                logWrite(" ");
        }
        if (log.lastTime) {
            std::snprintf(stamp, sizeof stamp, "%5dms", int(now - log.lastTime));
            logWrite(stamp);
            // Each prefix restarts the delta, so the stamp shows the time since the previous
            // prefix.
            log.lastTime = now;
        }
        logWrite("] ");
    }
    if (category) {
        logWrite(category);
        logWrite(": ");
    }
}

int logMessage(const char *category, int flags, const char *formatText, ...)
{
    std::string text;
    va_list arguments;
    va_start(arguments, formatText);
    const int length = format(text, formatText, arguments);
    va_end(arguments);
    // Formatting comes before the prefix, so empty or failed text leaves no lone prefix and does
    // not restart the delta.
    if (length > 0) {
        logPrefix(category);
        writeBytes(text.data(), text.size());
        if (flags & LogNewline)
            logWrite("\n");
        logFlush();
    }
    return length;
}

void logHexDump(const char *category, int flags, const unsigned char *bytes, int length)
{
    static const char digits[] = "0123456789ABCDEF";
    logPrefix(category);
    std::string text;
    text.reserve(size_t(length > 0 ? length : 0) * 3 + 32);
    for (int i = 0; i < length; ++i) {
        if (i > 0)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    if (flags & LogShowLength)
        text += " (length = " + std::to_string(length) + ")";
    if (flags & LogNewline)
        text += '\n';
    logWrite(text.c_str());
    logFlush();
}

void logFlush()
{
    // Testing opened first keeps a flush from choosing the destination too early.
    if (state().opened && state().destination)
        std::fflush(state().destination);
}

void resetLog()
{
    LogState &log = state();
    // Only a stream opened here is closed, never stdout or stderr. This must precede the reset
    // below, which forgets the pointer.
    if (log.ownsDestination)
        std::fclose(log.destination);
    log = LogState{};
    logMask = 0x13;
}
