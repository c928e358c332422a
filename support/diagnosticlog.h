#pragma once

#include <QtGlobal>

// The process-wide diagnostic log for developers and support: errors, warnings
// and trace messages of every subsystem, guarded by logMask, written to
// standard output, standard error or a named file, optionally stamped with
// elapsed milliseconds. Independent of what the user sees.
//
// Callers test their bit before calling logMessage: errors ("error") bit 0,
// warnings ("warning") bit 1, trace messages (no category) bit 2.
// The destination is fixed at the first output; until a destination is named,
// output is discarded. Meant for one thread: no locking.

enum LogMaskBit : int {
    LogErrors = 0x1,
    LogWarnings = 0x2,
    LogTrace = 0x4,
};

// Flag bits of logMessage and logHexDump.
enum LogFlag : int {
    LogNewline = 0x1,     // end the text with a newline
    LogShowLength = 0x2,  // logHexDump: append " (length = n)"
};

extern int logMask; // initially 0x13

// "-" or "stdout", "stderr", or a file path (created or truncated). The name is
// copied.
void setLogFile(const char *name);
void setLogMask(int mask);
// Bits 0 to level set; level 0 to 30.
void setLogLevel(int level);
// Turn on the elapsed-since-start and elapsed-since-last stamps; answer now.
quint32 enableLogStartTime();
quint32 enableLogDeltaTime();

void logWrite(const char *text);
// Formatted text, cut to 65,535 characters; the length written.
int logPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Prefix, text and (with LogNewline) a newline, then a flush; nothing at all
// when the formatted text is empty. The length of the formatted text.
int logMessage(const char *category, int flags, const char *format, ...) __attribute__((format(printf, 3, 4)));
// Time stamps (when enabled) and "category: ".
void logPrefix(const char *category);
// The prefix, then each byte as two upper-case hexadecimal digits separated by
// blanks.
void logHexDump(const char *category, int flags, const unsigned char *bytes, int length);
void logFlush();

// Closes a named file and returns the log to its initial state (mask 0x13, no
// destination, no stamps). For tests and for programs that hand the log over.
void resetLog();
