#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Whole-file byte operations: the framework's compressed-copy format and the
// digests and encodings taken of whole files and texts.
//
// A compressed copy is the 8-byte signature 7A F4 31 B2 01 00 00 00, the length
// of the uncompressed data as 32-bit big-endian, and one zlib stream of the
// data (bytes 8 onward are exactly what qCompress makes).

bool isCompressedFile(const QString &path);
// Both write the destination through a temporary file beside it, so a failure
// leaves an existing destination untouched.
bool compressFile(const QString &source, const QString &destination);
bool uncompressFile(const QString &source, const QString &destination);
// The uncompressed data of a compressed copy held in memory; a null array for
// anything that is not a complete, consistent copy.
QByteArray uncompressedData(const QByteArray &compressedCopy);
// The compressed copy of the bytes; a null array for no bytes or more than
// 2^32 - 1 bytes (the header holds 32 bits).
QByteArray compressedData(const QByteArray &bytes);

// CRC-32/BZIP2 of the whole file; false when it cannot be read.
bool fileCrc32(const QString &path, uint32_t *crc);
// CRC-32 of the text's Latin-1 bytes.
uint32_t textCrc32(const QString &text);
// MD5 as 32 lower-case hexadecimal digits (a text: of its Latin-1 bytes).
QString md5Hex(const QByteArray &bytes);
QString md5Hex(const QString &text);
// A null text when the file cannot be read.
QString fileMd5Hex(const QString &path);
QString base64Text(const unsigned char *bytes, int length);
QString base64Text(const QByteArray &bytes);
// The bytes of the text's Latin-1 form; empty when it is not a base64 text of
// a usable length.
QByteArray base64BytesFromText(const QString &text);
