#include "editor/core/codeedittextblocks.h"

#include <algorithm>
#include <cstring>

namespace {

// Characters in a block: 4 KiB of text, a small heap block of its own.
constexpr qsizetype blockCharacters = 2047;

} // namespace

char16_t *CodeEditTextBlocks::reserve(qsizetype length)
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

QString CodeEditTextBlocks::take(qsizetype length)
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

QString CodeEditTextBlocks::add(QStringView text)
{
    char16_t *at = reserve(text.size());
    std::memcpy(at, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    return take(text.size());
}
