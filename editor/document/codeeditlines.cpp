#include "editor/document/codeeditlines.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

CodeEditLines::CodeEditLines()
    : m_pool(std::make_unique<CodeEditSlotPool>()), m_lines(CodeEditPoolAllocator<CodeEditLineSlot>(m_pool.get()))
{
}

CodeEditLines::~CodeEditLines() = default;

void CodeEditLines::swap(CodeEditLines &other) noexcept
{
    m_pool.swap(other.m_pool);
    m_lines.swap(other.m_lines);
    forgetLookUp();
    other.forgetLookUp();
}

CodeEditLines::iterator CodeEditLines::iteratorAt(int index)
{
    const int total = count();
    // Compared as unsigned: a negative index is beyond the end as well.
    if (unsigned(index) >= unsigned(total))
        return m_lines.end();
    iterator node;
    const int fromEnd = total - index;
    const int fromLookUp = m_lookUpIndex < 0 ? total : std::abs(index - m_lookUpIndex);
    if (fromLookUp < std::min(index, fromEnd))
        node = std::next(m_lookUpNode, index - m_lookUpIndex);
    else if (index > total / 2)
        node = std::prev(m_lines.end(), fromEnd);
    else
        node = std::next(m_lines.begin(), index);
    m_lookUpIndex = index;
    m_lookUpNode = node;
    return node;
}

CodeEditLines::const_iterator CodeEditLines::iteratorAt(int index) const
{
    return const_cast<CodeEditLines *>(this)->iteratorAt(index);
}

CodeEditLine *CodeEditLines::lineAt(int index) const
{
    const const_iterator node = iteratorAt(index);
    return node == m_lines.end() ? nullptr : node->get();
}

CodeEditLine *CodeEditLines::append(std::unique_ptr<CodeEditLine> line)
{
    m_lines.emplace_back(std::move(*line));
    return m_lines.back().get();
}

CodeEditLines::iterator CodeEditLines::insert(iterator before, std::unique_ptr<CodeEditLine> line)
{
    forgetLookUp();
    return m_lines.emplace(before, std::move(*line));
}

CodeEditLine *CodeEditLines::append(const QString &text)
{
    m_lines.emplace_back(text);
    return m_lines.back().get();
}

CodeEditLine *CodeEditLines::append(QString &&text)
{
    m_lines.emplace_back(std::move(text));
    return m_lines.back().get();
}

CodeEditLines::iterator CodeEditLines::insert(iterator before, const QString &text)
{
    forgetLookUp();
    return m_lines.emplace(before, text);
}

CodeEditLines::iterator CodeEditLines::erase(iterator first, iterator last)
{
    forgetLookUp();
    return m_lines.erase(first, last);
}

void CodeEditLines::moveLines(int first, int count, int delta)
{
    const iterator blockStart = iteratorAt(first);
    if (count <= 0 || blockStart == m_lines.end())
        return;
    forgetLookUp();
    (*blockStart)->flags |= CodeEditLine::NeedsColouring;
    List block(m_lines.get_allocator());
    block.splice(block.end(), m_lines, blockStart, std::next(blockStart, count));
    forgetLookUp();
    if (CodeEditLine *successor = lineAt(first))
        successor->flags |= CodeEditLine::NeedsColouring;
    const iterator target = iteratorAt(first + delta);
    if (target != m_lines.end())
        (*target)->flags |= CodeEditLine::NeedsColouring;
    m_lines.splice(target, block);
    forgetLookUp();
}

bool CodeEditLines::replaceAnnotations(int kind, std::map<int, CodeEditLineAnnotationList> &annotations)
{
    bool changed = false;
    int index = 0;
    for (const auto &line : m_lines) {
        const auto found = annotations.find(index++);
        if (found != annotations.end())
            changed |= line->setAnnotations(kind, std::move(found->second));
        else
            changed |= line->removeAnnotations(kind);
    }
    return changed;
}
