#pragma once

#include <QString>
#include <QStringView>

// Makes the line texts of a loaded document in shared blocks of characters:
// each line's QString points into a block that many lines share (one heap
// block and one reference count for them all, no allocation per line) and
// is followed in the block by a NUL, as every QString's text is. Qt's
// copy-on-write gives a line its own storage the first time it changes (the
// block is shared, so nothing is ever written into it in place), and a
// block goes back to the heap with the last line that points into it.
//
// Blocks stay small, a few thousand characters: a string derived from a
// line by growing it (appending to a copy) is allocated by Qt as large as
// the line's offset in its block plus its own length.
class CodeEditTextBlocks
{
public:
    // Room for `length` characters at the end of the current block (a new
    // block where they do not fit); write them there, then take() them.
    char16_t *reserve(qsizetype length);
    // The line of the first `length` characters written at the last
    // reserve (at most the length reserved).
    QString take(qsizetype length);
    // A line of a copy of the text.
    QString add(QStringView text);

private:
    QString m_block;
    char16_t *m_next = nullptr;
    qsizetype m_room = 0;
};
