#pragma once

// The Data Encryption Standard (FIPS 46-3) on single 8-byte blocks; callers
// that process longer data call it once per block (ECB). Bit 1 of the
// standard is the most significant bit of the first byte. The parity bit of
// each key byte is ignored. No process-wide state: calls may run concurrently.

enum DesMode { DesEncrypt = 1, DesDecrypt = 2 };

// Fills 16 round keys of 8 bytes, each byte holding 6 bits of the 48-bit round
// key in its low six bits, most significant group first.
void desKeySchedule(const unsigned char key[8], unsigned char roundKeys[128]);
// Enciphers (DesEncrypt) or deciphers (DesDecrypt) one block; false and the
// output untouched for any other mode.
bool desCryptBlock(int mode, const unsigned char input[8], const unsigned char roundKeys[128],
                   unsigned char output[8]);
// desKeySchedule into a local buffer, then desCryptBlock.
bool desBlock(int mode, const unsigned char key[8], const unsigned char input[8],
              unsigned char output[8]);
