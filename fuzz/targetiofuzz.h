#pragma once

#include <cstddef>
#include <cstdint>

// Runs up to four requests of the target I/O server (debug I/O, semihosting
// or system call, with their codes and flags from the input) over a target
// memory image from the input, with typed terminal input from the input,
// host files confined to a scratch directory and host commands off. Any
// input must end without a crash, a hang or a file outside the scratch
// directory. Shared by the libFuzzer target and the corpus replay.
//
// Input: byte 0 the target (bits 0-1 word size 2, 4, 8, 8; bit 2
// big-endian); byte 1 the number of requests less one (low 2 bits); per
// request three bytes: kind (0 debug I/O, 1 semihosting, 2 system call,
// modulo 3), code, flags (bit 0 align-8, bit 1 64-bit parameter words,
// bit 2 AArch64 argument list); one byte n and n bytes of typed text; the
// rest is target memory from address 0. Parameters lie at 0x100.
int fuzzTargetIO(const std::uint8_t *data, std::size_t size);
