#pragma once

// Where a line handed on by a Process stands: a whole line, or one piece of
// a line longer than Process::maximumLineLength (the first piece, or one
// that continues the pieces before it).
enum class LinePiece {
    Whole,
    First,
    Continued,
};
