#include "support/numberformat.h"

namespace {

struct SizeUnits
{
    uint32_t kilo;
    const char *kiloPrefix;
    const char *megaPrefix;
};

// The units of a size style; other styles take the caller's base.
SizeUnits sizeUnitsOf(int style, uint32_t base)
{
    switch (style) {
    case 0:
        return {1000, "k", "M"};
    case 1:
        return {1024, "K", "M"};
    case 2:
        return {1024, "ki", "Mi"};
    default:
        return {base, "", ""};
    }
}

} // namespace

QString formatNumber(int64_t value, bool withSign)
{
    QString prefix;
    // Unsigned from here on, so that the most negative value negates safely.
    uint64_t magnitude = uint64_t(value);
    if (withSign && value < 0) {
        prefix = QStringLiteral("-");
        magnitude = 0 - magnitude;
    } else if (withSign && value > 0) {
        prefix = QStringLiteral("+");
    }
    if (!withSign && value < 1000)
        return QString::number(qlonglong(value));
    if (magnitude < 1000)
        return prefix + QString::number(qulonglong(magnitude));

    QString text;
    while (magnitude > 999) {
        text.prepend(QStringLiteral(",%1").arg(qulonglong(magnitude % 1000), 3, 10, QLatin1Char('0')));
        magnitude /= 1000;
    }
    return prefix + QString::number(qulonglong(magnitude)) + text;
}

QString formatSize(uint32_t value, int style, uint32_t base, const QString &unit, bool space,
                   bool exactBelowKilo, bool byteWords)
{
    const SizeUnits units = sizeUnitsOf(style, base);
    const uint32_t mega = units.kilo * units.kilo;
    uint32_t divisor = units.kilo;
    const char *prefix = units.kiloPrefix;
    if (value > mega) {
        divisor = mega;
        prefix = units.megaPrefix;
    }
    // A base of 0 (only meaningful with styles 0 to 2) writes the value exactly
    // instead of dividing by zero.
    if (divisor == 0 || (value < divisor && exactBelowKilo)) {
        if (!byteWords)
            return QString::number(value);
        return value == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(value);
    }
    const uint32_t whole = value / divisor;
    const uint32_t tenth = uint32_t(uint64_t(value % divisor) * 10 / divisor);
    const QString pattern = space ? QStringLiteral("%1.%2 %3%4") : QStringLiteral("%1.%2%3%4");
    return pattern.arg(formatNumber(whole), QString::number(tenth), QLatin1String(prefix), unit);
}

QString formatMemorySize(uint32_t value, int style, bool exactBelowKilo)
{
    return formatMemorySize(uint64_t(value), style, exactBelowKilo);
}

QString formatMemorySize(uint64_t value, int style, bool exactBelowKilo)
{
    // Styles outside 0 to 2 are taken as style 0.
    const SizeUnits units = sizeUnitsOf(style >= 0 && style <= 2 ? style : 0, 0);
    const uint64_t mega = uint64_t(units.kilo) * units.kilo;
    if (value < mega)
        return formatSize(uint32_t(value), style, 0, QStringLiteral("B"), true, exactBelowKilo, true);
    const uint64_t whole = value / mega;
    const uint64_t tenth = value % mega * 10 / mega;
    if (tenth == 0)
        return QStringLiteral("%1 %2B").arg(formatNumber(int64_t(whole)), QLatin1String(units.megaPrefix));
    return QStringLiteral("%1.%2 %3B").arg(formatNumber(int64_t(whole)), QString::number(tenth),
                                          QLatin1String(units.megaPrefix));
}
