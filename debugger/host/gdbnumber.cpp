/*
 * Converts between gdb's number texts and the forms the debugger uses.
 */
#include "debugger/host/gdbnumber.h"

#include "support/productidentity.h"

#include <QString>

std::optional<quint64> gdbUnsignedNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'-') || trimmed.startsWith(u'+'))
        return std::nullopt;
    // Qt would also read a "0b" prefix, which C and gdb do not write.
    if (trimmed.size() > 1 && trimmed.at(0) == u'0' && (trimmed.at(1) == u'b' || trimmed.at(1) == u'B'))
        return std::nullopt;
    bool ok = false;
    // Base 0 lets the prefix choose: "0x1F" gives 31, "017" gives 15 and "17" stays 17. Overflow
    // clears ok.
    const quint64 value = trimmed.toULongLong(&ok, 0);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

QString gdbValueWord(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

QString gdbAddressText(quint64 address)
{
    // The prefix is added after toUpper() to keep its "x" small; padding never shortens a longer
    // number.
    return QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(addressHexDigits(), u'0');
}
