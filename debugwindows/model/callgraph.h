#pragma once

// The static call graph of a built program as the Call Graph window shows
// it: one tree per root function (a function no other function calls, as
// the object-file view decides), each row a call with its callee's own
// frame size and the largest stack need of any call path from it.
//
// The tree is built depth first. A callee already expanded elsewhere is not
// expanded again: its row takes the earlier row's sum and refers to it, and
// gets that row's calls copied in when it is filled (on expansion). A call
// back into an ancestor is marked and not followed; rows more than
// `depthLimit` levels below a root are listed but not followed. Sums are 64
// bits wide, so no chain of frame sizes wraps.

#include "support/path.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ObjectFileInterface;
class SymbolInformation;

// One call of a function: where (0 and -1 when unknown) and whom.
struct CallGraphCall
{
    std::uint32_t siteAddress = 0;
    Path siteFile;
    int siteLine = -1;
    const SymbolInformation *callee = nullptr;
};

// The calls of a function in call-site order, each callee once: with their
// call sites when the view knows them (the ELF/DWARF view), else without.
std::vector<CallGraphCall> callGraphCalls(ObjectFileInterface &view, const SymbolInformation &function);

class CallGraphNode
{
public:
    CallGraphNode(const SymbolInformation *symbol, CallGraphNode *parent) : m_symbol(symbol), m_parent(parent) {}

    const SymbolInformation *symbol() const { return m_symbol; }
    CallGraphNode *parent() const { return m_parent; }
    const std::vector<std::unique_ptr<CallGraphNode>> &children() const { return m_children; }

    std::uint32_t siteAddress = 0;
    Path siteFile;
    int siteLine = -1;
    // Own frame size plus the largest sum of a callee; 0 until computed.
    std::uint64_t sum = 0;
    // A call back into an ancestor (not followed).
    bool cycle = false;
    // The size cells are filled (not for cycle rows and rows cut off by the
    // depth limit).
    bool sized = false;
    // The row whose calls this one shows once filled; null when none.
    CallGraphNode *reference = nullptr;

    bool isRoot() const { return !m_parent; }
    // The symbol's frame size; -1 when unknown.
    std::int32_t frameSize() const;
    // The three cells: the name (" (cycle detected)" for a cycle row), the
    // frame size and the sum, each size grouped and followed by one blank
    // (empty when unknown or not computed).
    QString nameText() const;
    QString frameSizeText() const;
    QString sumText() const;
    // Whether the row shows an expand indicator: it has calls or will get
    // them copied in.
    bool hasCalls() const { return !m_children.empty() || reference; }

    CallGraphNode *addChild(const SymbolInformation *symbol);

private:
    const SymbolInformation *m_symbol;
    CallGraphNode *m_parent;
    std::vector<std::unique_ptr<CallGraphNode>> m_children;
};

class CallGraph
{
public:
    // Rows this many levels below a root are not followed.
    static constexpr int depthLimit = 100;

    // Builds the trees of the view's roots (the previous ones go). Roots
    // whose whole tree has no known frame size are dropped. Returns false,
    // with statusText() the view's reason, when the view found no roots.
    bool build(ObjectFileInterface &view, const QStringList &ignoredSymbols);
    void clear();

    const std::vector<std::unique_ptr<CallGraphNode>> &roots() const { return m_roots; }
    // The view's text when it found no call graph; empty otherwise.
    const QString &statusText() const { return m_statusText; }

    // Copies the calls of the node's reference into it and clears the
    // reference; false when it had none.
    bool fill(CallGraphNode &node);
    // From the root down, the callee with the largest sum at each level (the
    // first among equals), filling referring rows on the way; the root
    // first.
    std::vector<CallGraphNode *> deepestPath(CallGraphNode &root);

private:
    std::uint64_t expandCalls(CallGraphNode &node, int depth);
    void copyCalls(CallGraphNode &target, const CallGraphNode &source, QSet<const SymbolInformation *> &copied);
    static void setSum(CallGraphNode &node, std::uint64_t sum);

    struct ByStart
    {
        bool operator()(const SymbolInformation *a, const SymbolInformation *b) const;
    };

    ObjectFileInterface *m_view = nullptr;
    std::vector<std::unique_ptr<CallGraphNode>> m_roots;
    // While building: the first row built for each symbol.
    std::map<const SymbolInformation *, CallGraphNode *, ByStart> m_firstRows;
    QString m_statusText;
};
