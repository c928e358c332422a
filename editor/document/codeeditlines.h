#pragma once

#include "editor/document/codeeditslotpool.h"
#include "editor/parsers/codeeditline.h"

#include <list>
#include <map>
#include <memory>

// A line as CodeEditLines holds it: in the list's own node, reached as
// through the owning pointer it stands for ((*node)->text, node->get()).
// The line stays changeable through a constant node, as it was through a
// constant pointer.
class CodeEditLineSlot
{
public:
    // An empty line with no flags.
    CodeEditLineSlot() = default;
    // A line with a text, marked for colouring.
    explicit CodeEditLineSlot(const QString &text) : m_line(text) {}
    explicit CodeEditLineSlot(QString &&text) : m_line(std::move(text)) {}
    explicit CodeEditLineSlot(CodeEditLine &&line) : m_line(std::move(line)) {}

    CodeEditLine *get() const { return &m_line; }
    CodeEditLine *operator->() const { return &m_line; }
    CodeEditLine &operator*() const { return m_line; }

private:
    mutable CodeEditLine m_line;
};

// The owning list of an editor's lines. Lines are reached by walking from the
// nearer end, so that lookups near the end of a long document stay cheap and
// blocks of lines can be relinked without copying. Each line lives in its
// list node, and the nodes in a slot pool of the list: a document of
// millions of lines costs a few hundred heap blocks, not millions.
class CodeEditLines
{
public:
    using List = std::list<CodeEditLineSlot, CodeEditPoolAllocator<CodeEditLineSlot>>;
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

    // A line made on its own is moved into the list (the pointer is
    // emptied).
    CodeEditLine *append(std::unique_ptr<CodeEditLine> line);
    iterator insert(iterator before, std::unique_ptr<CodeEditLine> line);
    // The same of a new line of the text, marked for colouring.
    CodeEditLine *append(const QString &text);
    // A text taken as it is (a loaded line: no reference counted twice).
    CodeEditLine *append(QString &&text);
    iterator insert(iterator before, const QString &text);
    iterator erase(iterator first, iterator last);
    void clear()
    {
        m_lines.clear();
        forgetLookUp();
    }
    // Exchanges the lines of the two lists (each node keeps its pool).
    void swap(CodeEditLines &other) noexcept;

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

    // Before the list: its nodes go back to the pool first. On the heap, so
    // that a swap keeps the pool where the nodes' allocator points.
    std::unique_ptr<CodeEditSlotPool> m_pool;
    List m_lines;
    mutable int m_lookUpIndex = -1;
    mutable iterator m_lookUpNode;
};
