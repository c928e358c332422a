/*
 * Measures an object file's code, data and read-only data, and turns such records into cell text
 * and colour. Text and colour both go through the same column measure, so a sign and its colour
 * follow from the same numbers. A comparison with the earlier record needs both records to be
 * known; otherwise the current size stands alone.
 */
#include "projectexplorer/core/itemstatistics.h"

#include "objectfile/elffile.h"
#include "support/hexception.h"
#include "support/numberformat.h"

#include <QFileInfo>

#include <limits>

std::int64_t statisticsMeasure(const ItemStatistics &statistics, int column, const StatisticsDisplay &display)
{
    // Read-only data lands in exactly one of the two columns. With code 100, data 8 and read-only
    // data 20, the columns show 120 and 8 when it counts as code, else 100 and 28.
    if (column == 1)
        return statistics.code + (display.readOnlyWithCode ? statistics.readOnlyData : 0);
    if (column == 2)
        return statistics.data + (display.readOnlyWithCode ? 0 : statistics.readOnlyData);
    return 0;
}

namespace {

QString formattedSize(std::int64_t value, const StatisticsDisplay &display)
{
    if (display.format == 0)
        return formatNumber(value);
    // The size formatter takes 32 bits; larger object files are clamped.
    const auto clamped = std::uint32_t(std::min<std::int64_t>(value, std::numeric_limits<std::uint32_t>::max()));
    return formatSize(clamped, display.unitStyle, 0, QString(), false, true, false);
}

} // namespace

QString statisticsText(const ItemStatistics &current, const ItemStatistics &previous, int column, bool folder,
                       const StatisticsDisplay &display)
{
    if (!display.shown)
        return QString();
    QString sign;
    std::int64_t number = statisticsMeasure(current, column, display);
    // From 1000 to 1200 gives "+" and 200. With no change the number stays the current size,
    // without a sign.
    if (current.isKnown() && previous.isKnown()) {
        const std::int64_t change = number - statisticsMeasure(previous, column, display);
        if (change < 0) {
            sign = QStringLiteral("-");
            number = -change;
        } else if (change > 0) {
            sign = QStringLiteral("+");
            number = change;
        }
    }
    // Tested after the comparison, so an item that shrank from 300 to 0 still shows "-" with 300;
    // blanks are left for a size of 0 that did not change or has nothing to compare with.
    if (number == 0)
        return QStringLiteral("   ");
    const QString pattern = folder ? QStringLiteral(" [%1%2] ") : QStringLiteral(" %1%2 ");
    return pattern.arg(sign, formattedSize(number, display));
}

std::uint32_t statisticsColour(const ItemStatistics &current, const ItemStatistics &previous, int column,
                      const StatisticsDisplay &display)
{
    if (current.isKnown() && previous.isKnown()) {
        const std::int64_t now = statisticsMeasure(current, column, display);
        const std::int64_t before = statisticsMeasure(previous, column, display);
        if (now > before)
            return 0xF49758u;
        if (now < before)
            return 0x86D27Eu;
    }
    return 0x3399FFu;
}

ItemStatistics measureObjectFile(const QString &path)
{
    ItemStatistics unavailable;
    unavailable.state = ItemStatistics::Unavailable;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return unavailable;
    try {
        ElfFile elf;
        elf.load(path);
        ItemStatistics sizes = ItemStatistics::known(0, 0, 0);
        for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
            const ElfSection &section = *elf.getSection(i);
            // The cap of 2^40 bytes for one section keeps a huge 64-bit size from a damaged header
            // from turning negative in the signed sum.
            const auto size = std::int64_t(std::min<std::uint64_t>(section.sh_size, std::uint64_t(1) << 40));
            const std::uint64_t writeAlloc = section.sh_flags & (elf::SHF_WRITE | elf::SHF_ALLOC);
            // The executable flag is tested first, so a section that is both writable and
            // executable is code. Sections without the allocate flag, such as debug information,
            // join no sum unless they are executable.
            if (section.sh_flags & elf::SHF_EXECINSTR)
                sizes.code += size;
            else if (writeAlloc == elf::SHF_ALLOC)
                sizes.readOnlyData += size;
            else if (writeAlloc == (elf::SHF_WRITE | elf::SHF_ALLOC))
                sizes.data += size;
        }
        for (std::uint32_t i = 0; i < elf.getSymbolCount(); ++i) {
            const ElfSymbol &symbol = *elf.getSymbol(i);
            // Common symbols belong to no section, so the loop above has not counted their space.
            if (symbol.st_shndx == elf::SHN_COMMON)
                sizes.data += std::int64_t(std::min<std::uint64_t>(symbol.st_size, std::uint64_t(1) << 40));
        }
        return sizes;
    } catch (const HException &) {
        // Sums gathered before the exception are dropped; the caller gets zero sizes and not a
        // partial count.
        return unavailable;
    } catch (const std::exception &) {
        return unavailable;
    }
}
