#pragma once

#include <csignal>
#include <cstdint>
#include <ucontext.h>

// Writes a minidump of the crashed calling thread into an open file, from
// inside a signal handler: async-signal-safe calls only (write, pwrite,
// open, read, close), no allocation, no locks, static buffers only.
//
// The file: the "MDMP" header, a stream directory at the end, and four
// streams — system information, the exception (signal number as code,
// si_code as flags, the fault address, and the thread context), the thread
// list (the crashed thread with a slice of its stack, at most
// minidumpStackSlice bytes upward from the stack pointer and never past its
// mapping) and the module list (each file mapped at offset 0 in
// /proc/self/maps). On x86-64 the context has the AMD64 layout of the
// format (control, integer and segment registers); elsewhere it holds the
// raw register block of the ucontext.
inline constexpr std::uint32_t minidumpStackSlice = 32 * 1024;

bool writeMinidump(int fd, int signalNumber, const siginfo_t *info, const ucontext_t *context);

// Stream types and header values of the format, for readers.
enum MinidumpStream : std::uint32_t {
    MinidumpThreadList = 3,
    MinidumpModuleList = 4,
    MinidumpException = 6,
    MinidumpSystemInfo = 7,
};
inline constexpr std::uint32_t minidumpSignature = 0x504d444d; // "MDMP"
inline constexpr std::uint32_t minidumpVersion = 0xa793;
