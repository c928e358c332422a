#pragma once

#include "forth/forthcell.h"

#include <array>
#include <typeinfo>
#include <utility>

class ForthInterpreter;
class PLabel;

// The data stack and the return stack: 512 cells each. -3 is underflow and
// -4 overflow on both; a failing push or pop leaves the stack as it was.
class ForthStack
{
public:
    static constexpr int capacity = 512;

    void push(const ForthCell &cell);
    ForthCell pop();
    // The top two cells as (first, second), the first being the deeper one;
    // the top is popped first, so an underflow on the second pop loses it.
    std::pair<ForthCell, ForthCell> popPair();
    int depth() const { return count; }
    // Does not clear the cells above; clamped to the capacity.
    void setDepth(int depth);
    // The cell u places below the top (0 is the top); -24 unless 0 <= u < depth.
    const ForthCell &pick(qint64 u) const;

private:
    std::array<ForthCell, capacity> cells;
    int count = 0;
};

// A compile-time control-flow record (origins, destinations, loops, cases).
class CSEntry
{
public:
    virtual ~CSEntry();
};

// The record of one OF: making it compiles the POfBranch to its own label,
// the start of the next case.
class CSOfSys : public CSEntry
{
public:
    explicit CSOfSys(ForthInterpreter &interpreter);
    PLabel *label;
};

// The compiler's control-flow stack: room for 100 entries, all checked (-22).
// Entries are owned by the interpreter.
class ControlStack
{
public:
    static constexpr int capacity = 100;

    void push(CSEntry *entry);
    CSEntry *pop();
    CSEntry *pick(qint64 u) const;
    // The distance from the top of the n-th entry (n from 1) whose dynamic
    // class is `type`, or -1.
    int findInner(const std::type_info &type, int n) const;
    int depth() const { return count; }

private:
    std::array<CSEntry *, capacity> entries{};
    int count = 0;
};
