#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// A number as gdb writes it in MI values: decimal, "0x" hexadecimal or
// leading-0 octal (C prefixes, no "0b"), at most 64 bits. Nothing for any
// other text.
std::optional<quint64> gdbUnsignedNumber(QStringView text);
