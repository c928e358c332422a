#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 in the variant CRC-32/BZIP2: polynomial 0x04C11DB7 processed most
// significant bit first, initial value all ones, result inverted. The check
// value of "123456789" is 0xFC891918.
uint32_t crc32(const void *bytes, size_t length);  // 0 for no bytes
uint32_t crc32Init();                              // 0xFFFFFFFF
// The running value after the bytes, not inverted.
uint32_t crc32Update(const void *bytes, size_t length, uint32_t running);
uint32_t crc32Final(uint32_t running);             // its complement

// Base64 with the RFC 4648 alphabet, no line breaks.
// Text length for n bytes, terminating zero included.
int base64EncodedSize(int n);
// Writes the text and a terminating zero into output (base64EncodedSize bytes).
bool base64Encode(char *output, const unsigned char *bytes, int count);
// Bytes the text decodes to; -1 when its length is 0 or not a multiple of 4.
int base64DecodedLength(const char *text);
// Writes exactly byteCount bytes decoded from the zero-terminated text.
// Characters outside the alphabet (and '=') count as 0; the text is never read
// past its terminator, missing characters count as 0. False for a byteCount
// below 1.
bool base64Decode(unsigned char *output, const char *text, int byteCount);
