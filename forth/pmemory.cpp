/*
 * Stores the cells of data regions in pages made on demand and guards access to them by the
 * allotted size. PMemory checks offsets against allotted, then passes them to its RegionCells,
 * which does no bounds check of its own. The slow store path creates pages and switches a slot
 * between its number and whole-cell forms.
 */
#include "forth/pmemory.h"

#include "forth/forthexception.h"

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <utility>

void RegionCells::storeSlowly(qint64 offset, const ForthCell &cell)
{
    // Offset 130 lies in page 2, slot 2, as pages hold 64 cells. Growing the vector leaves null
    // entries for pages 0 and 1, which read as empty cells.
    const auto index = static_cast<std::size_t>(offset / pageCells);
    if (index >= m_pages.size())
        m_pages.resize(index + 1);
    if (!m_pages[index])
        m_pages[index] = std::make_unique<Page>();
    Page &page = *m_pages[index];
    const std::size_t i = indexIn(offset);
    if (cell.isInteger()) {
        if (page.forms[i] == Form::Whole)
            (*page.whole)[i] = ForthCell(); // lets go of its text
        page.numbers[i] = cell.value();
        page.forms[i] = Form::Number;
        return;
    }
    if (!page.whole)
        page.whole = std::make_unique<std::array<ForthCell, pageCells>>();
    (*page.whole)[i] = cell;
    // The form is set after the cell is in place, since readers use it to choose between the two
    // arrays.
    page.forms[i] = Form::Whole;
}

qsizetype RegionCells::pages() const
{
    return std::count_if(m_pages.begin(), m_pages.end(), [](const std::unique_ptr<Page> &page) { return bool(page); });
}

PMemory::PMemory(QString name)
    : PLabel(std::move(name))
{
}

ForthCell PMemory::here()
{
    return ForthCell(qint64(allotted), this);
}

ForthCell PMemory::allot(qint64 count)
{
    // Taken before allotted moves, so a negative count returns the old end of the region. Stored
    // cells stay in their pages when it shrinks.
    const ForthCell start = here();
    const qint64 lowest = std::numeric_limits<qint32>::min();
    // Compared before adding, so that no count can overflow the sum.
    if (count > maxCells - allotted || count < lowest - allotted)
        throw ForthException(-24, QStringLiteral("cannot allot %1 cells: a region holds at most %2 cells")
                                      .arg(count)
                                      .arg(maxCells));
    allotted = static_cast<qint32>(allotted + count);
    return start;
}

ForthCell PMemory::fetch(qint64 offset) const
{
    // A negative allotted makes this refuse all offsets.
    if (offset < 0 || offset >= allotted)
        throw ForthException(-9, QStringLiteral("cell fetch outside allotted region"));
    return cells.at(offset);
}

void PMemory::store(qint64 offset, const ForthCell &cell)
{
    if (offset < 0 || offset >= allotted)
        throw ForthException(-9, QStringLiteral("cell store outside allotted region"));
    cells.store(offset, cell);
}

// The region classes here; any other subclass may have fetch() and store()
// of its own.
PMemory::CellAccess PMemory::findCellAccess() const
{
    // typeid gives the object's dynamic class. The match is exact, so a class derived from
    // PIMemory counts as Own even if it overrides nothing.
    const std::type_info &type = typeid(*this);
    const bool plain = type == typeid(PMemory) || type == typeid(PIMemory) || type == typeid(PUMemory)
        || type == typeid(PHMemory);
    return plain ? CellAccess::Plain : CellAccess::Own;
}
