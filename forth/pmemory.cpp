#include "forth/pmemory.h"

#include "forth/forthexception.h"

#include <limits>
#include <typeinfo>
#include <utility>

namespace {
constexpr qsizetype regionGrowth = 256;
}

PMemory::PMemory(QString name)
    : PLabel(std::move(name))
    , cells(regionGrowth)
{
}

ForthCell PMemory::here()
{
    return ForthCell(qint64(allotted), this);
}

ForthCell PMemory::allot(qint64 count)
{
    const ForthCell start = here();
    const qint64 lowest = std::numeric_limits<qint32>::min();
    // Compared before adding, so that no count can overflow the sum.
    if (count > maxCells - allotted || count < lowest - allotted)
        throw ForthException(-24, QStringLiteral("cannot allot %1 cells: a region holds at most %2 cells")
                                      .arg(count)
                                      .arg(maxCells));
    allotted = static_cast<qint32>(allotted + count);
    if (allotted >= cells.size())
        cells.resize(allotted + regionGrowth);
    return start;
}

ForthCell PMemory::fetch(qint64 offset) const
{
    if (offset < 0 || offset >= allotted)
        throw ForthException(-9, QStringLiteral("cell fetch outside allotted region"));
    return cells.at(offset);
}

void PMemory::store(qint64 offset, const ForthCell &cell)
{
    if (offset < 0 || offset >= allotted)
        throw ForthException(-9, QStringLiteral("cell store outside allotted region"));
    cells[offset] = cell;
}

// The region classes here; any other subclass may have fetch() and store()
// of its own.
PMemory::CellAccess PMemory::findCellAccess() const
{
    const std::type_info &type = typeid(*this);
    const bool plain = type == typeid(PMemory) || type == typeid(PIMemory) || type == typeid(PUMemory)
        || type == typeid(PHMemory);
    return plain ? CellAccess::Plain : CellAccess::Own;
}
