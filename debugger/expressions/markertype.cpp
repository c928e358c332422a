#include "debugger/expressions/markertype.h"

#include "debugger/expressions/numbertext.h"

QString MarkerType::toString(int) const
{
    return QString();
}

bool MarkerType::equals(const MarkerType *other) const
{
    return other == this;
}

bool MarkerType::lessThan(const MarkerType *) const
{
    return false;
}

QString DebugMarkerType::toString(int extraOffset) const
{
    QString text;
    if (location == Register) {
        text = registerName();
    } else if (location != Constant) {
        const quint64 at = address + quint32(offset + quint32(extraOffset));
        text = QLatin1String("0x") + formatUnsignedInteger(at, 16, 2 * addressSize, 0);
    }
    const QString symbol = symbolName();
    if (!symbol.isNull())
        text += QLatin1Char(':') + symbol;
    if (bitOffset != 0 || bitSize != 0) {
        const qint64 low = bitOffsetFromLsb ? qint64(bitOffset) : qint64(size) * 8 - bitOffset - bitSize;
        const qint64 high = low + bitSize - 1;
        text += QLatin1String(" <") + QString::number(low) + QLatin1Char('-') + QString::number(high)
            + QLatin1Char('>');
    }
    return text;
}

bool DebugMarkerType::equals(const MarkerType *other) const
{
    const auto *that = dynamic_cast<const DebugMarkerType *>(other);
    return that && location == that->location && address == that->address && bitSize == that->bitSize
        && bitOffset == that->bitOffset && size == that->size && offset == that->offset;
}

bool DebugMarkerType::lessThan(const MarkerType *other) const
{
    const auto *that = dynamic_cast<const DebugMarkerType *>(other);
    if (!that)
        return false;
    if (location != that->location)
        return location < that->location;
    if (location == Register) {
        if (registerLess(qint32(address), qint32(that->address)))
            return true;
        if (address != that->address)
            return false;
    } else if (address != that->address) {
        return address < that->address;
    }
    if (offset != that->offset)
        return offset < that->offset;
    return littleEndian ? quint32(bitOffset) > quint32(that->bitOffset)
                        : quint32(bitOffset) < quint32(that->bitOffset);
}
