#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// A number as gdb writes it in MI values: decimal, "0x" hexadecimal or
// leading-0 octal (C prefixes, no "0b"), at most 64 bits. Nothing for any
// other text.
std::optional<quint64> gdbUnsignedNumber(QStringView text);

// A value text up to its first blank: gdb follows a pointer's or a
// character's number with what it stands for ("0x1000 <main>", "65 'A'").
QString gdbValueWord(const QString &text);

// An address as the variable views show it: "0x" and at least as many
// upper-case hex digits as the product's addresses have, all of a 64-bit one.
QString gdbAddressText(quint64 address);
