#pragma once

#include <cstdint>

// Unsigned values of 1 to 8 bytes and bit fields inside byte buffers, in either
// byte order. Offsets are byte offsets from the buffer start; the caller
// guarantees that the bytes touched lie inside the buffer. `big` selects
// big-endian (most significant byte first).

uint16_t getUint16(const unsigned char *buffer, int offset, bool big);
uint32_t getUint32(const unsigned char *buffer, int offset, bool big);
uint64_t getUint64(const unsigned char *buffer, int offset, bool big);
void putUint16(unsigned char *buffer, int offset, uint16_t value, bool big);
void putUint32(unsigned char *buffer, int offset, uint32_t value, bool big);
void putUint64(unsigned char *buffer, int offset, uint64_t value, bool big);

// The value of n bytes, zero-extended; 0 for n <= 0. For n above 8 only the
// eight least significant bytes are read (the inverse of putUintN).
uint64_t getUintN(const unsigned char *buffer, int offset, int n, bool big);
// Stores the low n bytes of the value; for n above 8 the excess most
// significant bytes are zero. Nothing for n <= 0.
void putUintN(unsigned char *buffer, int offset, uint64_t value, int n, bool big);

// A bit field of `width` bits inside the n-byte storage unit at the offset.
// With fromLow the bit offset counts from the unit's least significant bit,
// otherwise from its most significant bit; a negative bit offset (counted from
// the top) means the field runs into the byte that follows the unit.
uint64_t getBitField(const unsigned char *buffer, int offset, int n, int bitOffset, int width,
                     bool big, bool fromLow);
void putBitField(unsigned char *buffer, int offset, uint64_t value, int n, int bitOffset,
                 int width, bool big, bool fromLow);

// Big-endian value of count bytes modulo 2^32 (only the last four matter).
uint32_t getUintBE(const unsigned char *bytes, int count);
// Stores the value big-endian into count bytes; bytes beyond its four are zero.
void putUintBE(unsigned char *bytes, int count, uint32_t value);
