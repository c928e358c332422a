#pragma once

#include <cstdint>

// The MD5 message digest (RFC 1321) of a byte run fed in pieces, as 32
// lower-case hexadecimal digits. The first hexDigest() finishes the digest;
// later updates leave the text unchanged.
class MD5Sum
{
public:
    MD5Sum();
    MD5Sum(const void *bytes, uint32_t length);
    virtual ~MD5Sum() = default;

    MD5Sum(const MD5Sum &) = default;
    MD5Sum &operator=(const MD5Sum &) = default;

    void update(const void *bytes, uint64_t length);
    // Zero-terminated; lives as long as this object.
    const char *hexDigest();
    // The 16 digest bytes (finishes the digest like hexDigest()).
    const unsigned char *digest();

private:
    void finish();
    void transform(const unsigned char *block);

    uint32_t state[4];
    uint64_t byteCount = 0;
    unsigned char block[64];
    unsigned char result[16];
    char text[33];
    bool finished = false;
};
