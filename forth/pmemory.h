#pragma once

#include "forth/pcode.h"

#include <array>
#include <memory>
#include <vector>

// The cells of a region, kept in pages made when a cell of theirs is first
// stored: allotting costs nothing, and a region of a million cells costs only
// the pages its program writes (a program that allots much and writes little
// is common, and filling the whole span took seconds under the sanitizers).
// A page keeps an integer cell as the number alone, and any other cell whole
// in a second array made for the first such cell: a region of integers takes
// about half the room of whole cells, so that walking one stays in the
// processor's caches.
class RegionCells
{
public:
    static constexpr qint64 pageCells = 64;

    // The cell at a non-negative offset; an empty cell where none was stored.
    ForthCell at(qint64 offset) const
    {
        const Page *page = pageAt(offset);
        const std::size_t i = indexIn(offset);
        if (!page || page->forms[i] == Form::Unset)
            return ForthCell();
        if (page->forms[i] == Form::Number)
            return ForthCell(page->numbers[i]);
        return (*page->whole)[i];
    }
    // The same as cell = at(offset), without making a cell in between.
    Q_ALWAYS_INLINE void fetchInto(qint64 offset, ForthCell &cell) const
    {
        const Page *page = pageAt(offset);
        const std::size_t i = indexIn(offset);
        if (page && page->forms[i] == Form::Number) [[likely]]
            cell.setInteger(page->numbers[i]);
        else
            cell = at(offset);
    }
    // Stores a cell at a non-negative offset, its page made if need be. Every
    // store comes here: a plain integer into a page that exists is stored
    // inline. A page without whole cells has no cell to let go of, and its
    // form need not be read first (a scattered load that waits on memory).
    Q_ALWAYS_INLINE void store(qint64 offset, const ForthCell &cell)
    {
        Page *page = pageAt(offset);
        const std::size_t i = indexIn(offset);
        if (page && cell.isInteger() && (!page->whole || page->forms[i] != Form::Whole)) [[likely]] {
            page->numbers[i] = cell.value();
            page->forms[i] = Form::Number;
            return;
        }
        storeSlowly(offset, cell);
    }
    // How many pages have been made.
    qsizetype pages() const;

private:
    enum class Form : quint8 { Unset, Number, Whole };
    struct Page
    {
        std::array<qint64, pageCells> numbers{};
        std::array<Form, pageCells> forms{};
        std::unique_ptr<std::array<ForthCell, pageCells>> whole;
    };
    Page *pageAt(qint64 offset) const
    {
        const auto page = static_cast<std::size_t>(quint64(offset) / pageCells);
        return page < m_pages.size() ? m_pages[page].get() : nullptr;
    }
    static std::size_t indexIn(qint64 offset) { return static_cast<std::size_t>(quint64(offset) % pageCells); }
    void storeSlowly(qint64 offset, const ForthCell &cell);
    std::vector<std::unique_ptr<Page>> m_pages;
};

// A named data region: cells that data addresses point into. Only the first
// `allotted` cells can be fetched and stored; they read as empty until stored.
class PMemory : public PLabel
{
public:
    // The most cells one region may hold: refusing more keeps a runaway ALLOT
    // from exhausting the host's memory.
    static constexpr qint64 maxCells = qint64(1) << 20;

    explicit PMemory(QString name);

    ForthCell here();
    // The address of the first cell added, then `allotted` moves by count
    // (which may be negative). A count that would take `allotted` below
    // INT32_MIN or above maxCells throws -24 and changes nothing.
    ForthCell allot(qint64 count);
    virtual ForthCell fetch(qint64 offset) const;
    virtual void store(qint64 offset, const ForthCell &cell);

    // Whether fetch() and store() are the ones above, so that the inner
    // interpreter may read and write `cells` itself; found once from the
    // region's exact class.
    bool hasPlainCells() const
    {
        if (cellAccess == CellAccess::Unknown)
            cellAccess = findCellAccess();
        return cellAccess == CellAccess::Plain;
    }

    RegionCells cells;
    qint32 allotted = 0;

private:
    enum class CellAccess : quint8 { Unknown, Plain, Own };
    CellAccess findCellAccess() const;
    mutable CellAccess cellAccess = CellAccess::Unknown;
};

// Made by CREATE, VALUE and for anonymous data space.
class PIMemory : public PMemory
{
public:
    using PMemory::PMemory;
};

// Made by VARIABLE.
class PUMemory : public PMemory
{
public:
    using PMemory::PMemory;
};

// A region class no word makes.
class PHMemory : public PMemory
{
public:
    using PMemory::PMemory;
};
