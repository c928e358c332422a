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
