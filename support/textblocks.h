#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>

// Makes many small texts (the lines of a loaded document, the strings of a
// read JSON document or GDB/MI result) in shared blocks of characters: each
// text's QString points into a block that many texts share (one heap
// block and one reference count for them all, no allocation per line) and
// is followed in the block by a NUL, as every QString's text is. While a
// block is shared nothing writes into it: Qt's copy-on-write gives a line
// its own storage the first time it changes. A block goes back to the heap
// with the last string that points into it (that last one may grow in place
// into the block's room, which no other string uses any more).
//
// Blocks stay small, a few thousand characters: Qt makes a string grown
// from a copy of a line (appending to it) as large as the line's offset in
// its block plus its own length. Inline, so that the editor's headless codec
// file builds alone (the fuzz target).
class TextBlocks
{
public:
    // Room for `length` characters at the end of the current block (a new
    // block where they do not fit); write them there, then take() them.
    char16_t *reserve(qsizetype length)
    {
        // The NUL after the line takes a character of its own.
        if (length + 1 > m_room) {
            m_room = std::max(blockCharacters, length + 1);
            // Not shared yet: data() gives the characters without a copy.
            m_block = QString(m_room, Qt::Uninitialized);
            m_next = reinterpret_cast<char16_t *>(m_block.data());
        }
        return m_next;
    }

    // The line of the first `length` characters written at the last
    // reserve (at most the length reserved).
    QString take(qsizetype length)
    {
        if (length == 0)
            return QStringLiteral("");
        m_next[length] = u'\0';
        // A copy of the block's pointer takes a reference on the block.
        QString::DataPointer line = m_block.data_ptr();
        line.setBegin(m_next);
        line.size = length;
        m_next += length + 1;
        m_room -= length + 1;
        return QString(std::move(line));
    }

    // A line of a copy of the text.
    QString add(QStringView text)
    {
        // An empty view may have no characters at all to copy from.
        if (text.isEmpty())
            return QStringLiteral("");
        char16_t *at = reserve(text.size());
        std::memcpy(at, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
        return take(text.size());
    }

private:
    // 4 KiB of text: a block is a small heap block of its own.
    static constexpr qsizetype blockCharacters = 2047;

    QString m_block;
    char16_t *m_next = nullptr;
    qsizetype m_room = 0;
};
