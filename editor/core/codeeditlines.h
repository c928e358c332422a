#pragma once

#include "editor/core/codeeditslotpool.h"
#include "editor/parsers/codeeditline.h"

#include <list>
#include <map>
#include <memory>

// Ends a line the list holds: a line made on the heap is deleted, one made in
// the list's slot pool is destroyed and its slot given back.
struct CodeEditLineRelease
{
    CodeEditSlotPool *pool = nullptr;
    void operator()(CodeEditLine *line) const noexcept;
};

// The owning list of an editor's lines. Lines are reached by walking from the
// nearer end, so that lookups near the end of a long document stay cheap and
// blocks of lines can be relinked without copying. The lines the list makes
// from a text, and all its nodes, live in slot pools of the list: a document
// of millions of lines costs a few thousand heap blocks, not millions.
class CodeEditLines
{
public:
    using LinePointer = std::unique_ptr<CodeEditLine, CodeEditLineRelease>;
    using List = std::list<LinePointer, CodeEditPoolAllocator<LinePointer>>;
    using iterator = List::iterator;
    using const_iterator = List::const_iterator;

    CodeEditLines();
    CodeEditLines(const CodeEditLines &) = delete;
    CodeEditLines &operator=(const CodeEditLines &) = delete;
    virtual ~CodeEditLines();

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }

    // The node of the line at `index`, walking from the nearest of the two
    // ends and the node the last look-up found (edits that work down or up
    // a document look up neighbouring lines); end() for an index at or
    // beyond the count and for a negative one.
    iterator iteratorAt(int index);
    const_iterator iteratorAt(int index) const;
    // The line at `index`, or null where iteratorAt answers end().
    CodeEditLine *lineAt(int index) const;

    iterator begin() { return m_lines.begin(); }
    iterator end() { return m_lines.end(); }
    const_iterator begin() const { return m_lines.begin(); }
    const_iterator end() const { return m_lines.end(); }

    CodeEditLine *append(std::unique_ptr<CodeEditLine> line);
    iterator insert(iterator before, std::unique_ptr<CodeEditLine> line);
    // The same of a new line of the text (marked for colouring), made in
    // the list's pool.
    CodeEditLine *append(const QString &text);
    iterator insert(iterator before, const QString &text);
    iterator erase(iterator first, iterator last);
    void clear()
    {
        m_lines.clear();
        forgetLookUp();
    }

    // Moves the lines first .. first + count - 1 by delta lines (negative:
    // up), keeping their order. The block's first line, the line that takes
    // its place and the line the block is linked in before are marked for
    // colouring. The caller passes a block and a delta that stay inside the
    // list.
    void moveLines(int first, int count, int delta);

    // Replaces the annotations of `kind` on every line: the lines the map
    // names get their list (CodeEditLine::setAnnotations), all others lose
    // theirs. Whether any line changed.
    bool replaceAnnotations(int kind, std::map<int, CodeEditLineAnnotationList> &annotations);

private:
    // Any change of the list's order or length may move the remembered node.
    void forgetLookUp() const { m_lookUpIndex = -1; }

    LinePointer makeLine(const QString &text);

    // Before the list: its nodes and lines go back to the pools first.
    CodeEditSlotPool m_nodePool;
    CodeEditSlotPool m_linePool;
    List m_lines;
    mutable int m_lookUpIndex = -1;
    mutable iterator m_lookUpNode;
};
