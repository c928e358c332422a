#pragma once

#include <QtGlobal>

#include <compare>

// A place in an editor's text: a line index and a column (a UTF-16 code unit
// of the line, which may lie beyond the end of its text). A negative column
// stands for no position. Display positions have the same shape, read as a
// visible row of a view and a tab-expanded screen column.
struct CodeEditBufferPosition
{
    qint32 line = 0;
    qint32 column = 0;

    constexpr CodeEditBufferPosition() = default;
    constexpr CodeEditBufferPosition(qint32 lineIndex, qint32 columnIndex) : line(lineIndex), column(columnIndex) {}

    constexpr bool isValid() const { return column >= 0; }
    // Line first, then column.
    friend constexpr auto operator<=>(const CodeEditBufferPosition &, const CodeEditBufferPosition &) = default;
};

// Two ends in the order the caller gives them (never normalised).
struct CodeEditSelection
{
    CodeEditBufferPosition first;
    CodeEditBufferPosition second;

    friend constexpr bool operator==(const CodeEditSelection &, const CodeEditSelection &) = default;
};
