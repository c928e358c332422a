#pragma once

#include <QByteArray>
#include <QString>

// Reversible scrambling of short texts into upper-case hexadecimal: the text's
// 8-bit bytes, padded with at least one zero byte to a multiple of 8, each
// block enciphered with DES (ECB) under an 8-byte key.
//
// This is obfuscation, not protection: the key travels with the program's
// configuration. It exists so that values stored earlier can still be read;
// do not store new secrets with it.
//
// The key is the scrambling-key setting, passed in by the caller; the same key
// must be used to read texts scrambled earlier. A key that is not 8 bytes
// gives a null text.
QString scrambleToHex(const QString &text, const QByteArray &key);
// The inverse: whole 8-byte blocks of the hexadecimal text are deciphered and
// the text ends at the first zero byte (or with the deciphered bytes). A
// trailing part block is ignored.
QString unscrambleFromHex(const QString &hexText, const QByteArray &key);
