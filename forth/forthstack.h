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

    // Inline: the inner interpreter pushes and pops for nearly every element.
    void push(const ForthCell &cell)
    {
        if (count >= capacity)
            throwOverflow();
        cells[count] = cell;
        ++count;
    }
    // The same as push(ForthCell(number)) without making the cell first.
    void pushInteger(qint64 number)
    {
        if (count >= capacity)
            throwOverflow();
        cells[count].setInteger(number);
        ++count;
    }
    ForthCell pop()
    {
        if (count <= 0)
            throwUnderflow();
        --count;
        return cells[count];
    }
    // The top two cells as (first, second), the first being the deeper one;
    // the top is popped first, so an underflow on the second pop loses it.
    std::pair<ForthCell, ForthCell> popPair()
    {
        ForthCell second = pop();
        ForthCell first = pop();
        return {std::move(first), std::move(second)};
    }
    int depth() const { return count; }
    // Unchecked, for the fast paths of words that test depth() and the kinds
    // first and otherwise take the checked way: the cell u places below the
    // top, and dropping n cells (the cells above stay, as after pop()).
    ForthCell &top(int u = 0) { return cells[count - 1 - u]; }
    void drop(int n) { count -= n; }
    // Both top cells are Integers.
    bool integersOnTop() const
    {
        return count >= 2 && cells[count - 1].isInteger() && cells[count - 2].isInteger();
    }
    // Does not clear the cells above; clamped to the capacity.
    void setDepth(int depth);
    // For the inner interpreter's own view of the stack, which keeps the
    // depth in a local and writes every change back (0 <= depth <= capacity).
    ForthCell *cellData() { return cells.data(); }
    const ForthCell *cellData() const { return cells.data(); }
    void writeDepth(int depth) { count = depth; }
    // The cell u places below the top (0 is the top); -24 unless 0 <= u < depth.
    const ForthCell &pick(qint64 u) const;

private:
    [[noreturn]] static void throwOverflow();
    [[noreturn]] static void throwUnderflow();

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
