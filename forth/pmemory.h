#pragma once

#include "forth/pcode.h"

#include <QList>

// A named data region: a growable array of cells that data addresses point
// into. Only the first `allotted` cells can be fetched and stored.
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

    QList<ForthCell> cells;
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
