#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The headless rules of the Registers windows: how a register or bit-field
// value reads in each display format, how an entered text becomes a value,
// how a bit field is taken out of and put into its register, and the texts
// the rows and commands build. Display formats: 1 character, 2 binary,
// 8 octal, 10 signed decimal, 11 unsigned decimal, 16 hexadecimal.
namespace registermodel {

// A register value of `size` bytes: format 10 shows it signed, or as its
// IEEE value when `floating` (4 bytes single, else double precision); with
// `separators` the digits are grouped by "'" (3 for 8, 10 and 11, 4 for 2
// and 16; never for 1).
QString valueText(quint64 value, int size, bool floating, int format, bool separators);
// A bit field's value of `width` bits: never grouped, never floating.
QString bitFieldValueText(quint64 value, int width, int format);

// A C integer literal: leading blanks, an optional sign, "0x"/"0X"
// hexadecimal, "0b"/"0B" binary, a leading "0" octal, else decimal; "'"
// between digits is skipped and "L", "l", "U", "u" suffixes end it. Unlike a
// lenient reading, every digit must belong to the radix, a prefix needs a
// digit and nothing but suffixes and blanks may follow, and the value must
// fit 64 bits (a negative one a signed 64-bit value): anything else answers
// nothing, so no made-up value reaches a register.
std::optional<quint64> parseIntegerLiteral(const QString &text);
// The value an entry writes into a register: in format 10 a floating
// register reads a decimal floating-point number (4 bytes: its
// single-precision pattern in the low 32 bits; else the double pattern),
// otherwise parseIntegerLiteral. Nothing for a text that does not parse.
std::optional<quint64> parseRegisterEntry(const QString &text, int size, bool floating, int format);

// Whether a bit range lies inside 64 bits (width 1 to 64, offset + width
// at most 64); a second range of width 0 is absent and always fits.
bool bitRangeFits(int offset, int width);
bool bitFieldFits(int offset, int width, int secondOffset, int secondWidth);
// The field's value in a register value (the second range's bits above the
// first's), cut to 32 bits; 0 for a field that does not fit.
quint64 extractBitField(quint64 value, int offset, int width, int secondOffset, int secondWidth);
// The register value with the field's bits replaced by `field` (the second
// range takes the bits above the first's width); nothing for a field that
// does not fit.
std::optional<quint64> insertBitField(quint64 value, int offset, int width, quint64 field, int secondOffset,
                                      int secondWidth);
// "[msb:lsb]" of a field of `width` bits at `offset`.
QString bitRangeText(int offset, int width);
// "Fast (2)": an enumerator's name and its value as an unsigned 32-bit
// number.
QString enumeratorText(const QString &name, qint64 value);
// "Read/Write", "ReadOnly", "WriteOnly", "None"; empty for other codes.
QString accessText(int access);
// Column 2 of a register row: "0x" and the address for a register that is
// not a CPU register and shows its address, else ten blanks.
QString addressColumnText(quint64 address, bool cpuRegister, bool addressVisible);

// The order of the chooser's rows by key: CPU groups -1, -2, ... in the
// debugger's order first, memory-map groups (0) by their text ignoring
// case, registers (1, 2, ...) ascending.
bool chooserKeyLess(int key, const QString &text, int otherKey, const QString &otherText);

// True for "CPU", names beginning with "CPU " or "CPU, " or "ABI, ",
// containing " CPU " or ending with " CPU" (case-sensitive).
bool isCPURegisterGroup(const QString &name);

// The Add To Watch expression of a register of `size` bytes at `address`:
// "*(unsigned *)0x..." for the word size, "*(unsigned long *)0x..." for 4,
// "*(unsigned short *)0x..." for 2, "*(unsigned char *)0x..." for 1 and
// "*(unsigned long long *)0x..." for 8 bytes. Other sizes have no type to
// read them by: the text is empty and the command is not offered.
QString watchExpression(quint64 address, int size, int wordSize);

// A register path's parts ("group/register"), empty parts skipped.
QStringList pathParts(const QString &path);

} // namespace registermodel
