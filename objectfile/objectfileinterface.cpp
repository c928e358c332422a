#include "objectfile/objectfileinterface.h"

#include <cstdlib>

namespace {
// Decimal text with ',' between groups of three digits, no sign for
// positive numbers.
QString groupedNumber(long long value)
{
    const bool negative = value < 0;
    unsigned long long rest = negative ? 0ull - static_cast<unsigned long long>(value)
                                       : static_cast<unsigned long long>(value);
    QString text;
    while (rest >= 1000) {
        text.prepend(QString::asprintf(",%03llu", rest % 1000));
        rest /= 1000;
    }
    text.prepend(QString::number(rest));
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text;
}
} // namespace

SymbolInformation::SymbolInformation(std::int32_t kind, const QString &name, std::uint64_t start,
                                     std::uint32_t size, const QString &typeText, const QString &sectionName,
                                     const QString &fileName, std::int32_t line, bool isLocal,
                                     std::int32_t stackUsage)
    : start(start)
    , end(start + size - 1)
    , size(size)
    , stackUsage(stackUsage)
    , line(line)
    , kind(kind)
    , isLocal(isLocal)
    , fileName(fileName)
    , name(name)
    , typeText(typeText)
    , sectionName(sectionName)
{
}

QString SymbolInformation::formatAddress(std::uint64_t address) const
{
    return QStringLiteral("0x") + QString::asprintf("%08llx", static_cast<unsigned long long>(address));
}

QString SymbolInformation::startText() const
{
    return formatAddress(start);
}

QString SymbolInformation::addressText() const
{
    return formatAddress(start);
}

QString SymbolInformation::sizeText() const
{
    return size == 0 ? QString() : groupedNumber(size);
}

QString SymbolInformation::endText() const
{
    if (size == 0)
        return QString();
    return formatAddress(start + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(size))) - 1);
}

QString SymbolInformation::rangeText() const
{
    if (getKind() == SymbolKindIndirect)
        return QString();
    if (getSize() != 0)
        return addressText() + QLatin1Char('-') + endText();
    if (getKind() == SymbolKindSection)
        return QString();
    return addressText();
}

QString SymbolInformation::stackUsageText() const
{
    return stackUsage == -1 ? QString() : groupedNumber(stackUsage);
}
