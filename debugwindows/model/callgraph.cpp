/*
 * Builds trees of calls in which a row's sum is the stack use of its deepest chain of calls. build
 * expands each root depth-first through expandCalls; a callee already registered in m_firstRows
 * takes over that row's sum and a reference to it instead of being expanded again. fill later
 * replaces such a reference with copied rows, and deepestPath does this on its way down.
 * References are plain pointers into the trees, so they must not outlive the rows they point to.
 */
#include "debugwindows/model/callgraph.h"

#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "objectfile/objectfileinterface.h"
#include "support/numberformat.h"

#include <algorithm>
#include <cstdint>

namespace {

QString sizeText(std::uint64_t size)
{
    // The size is capped before the cast, since a value above INT64_MAX would turn negative.
    return formatNumber(static_cast<std::int64_t>(std::min<std::uint64_t>(size, INT64_MAX))) + QLatin1Char(' ');
}

bool sameSymbol(const SymbolInformation *a, const SymbolInformation *b)
{
    return a == b || (a && b && a->equals(*b));
}

} // namespace

// ELF files give one entry per call site with its address and line. Other formats give just the
// callees, marked by address 0, an empty path and line -1. Null callees are left out, so later
// code may dereference each callee.
std::vector<CallGraphCall> callGraphCalls(ObjectFileInterface &view, const SymbolInformation &function)
{
    std::vector<CallGraphCall> calls;
    if (auto *elf = dynamic_cast<ElfDwarfObjectFileInterface *>(&view)) {
        for (const CallSite &site : elf->callSites(function)) {
            if (site.callee)
                calls.push_back({static_cast<std::uint32_t>(site.address), site.file, site.line, site.callee});
        }
        return calls;
    }
    std::vector<const SymbolInformation *> called;
    view.getCalledFunctions(function, called);
    for (const SymbolInformation *callee : called) {
        if (callee)
            calls.push_back({0, Path(), -1, callee});
    }
    return calls;
}

std::int32_t CallGraphNode::frameSize() const
{
    const std::int32_t size = m_symbol ? m_symbol->getStackUsage() : -1;
    // A missing symbol and any negative stack usage both come out as -1, so callers need a single
    // test.
    return size < 0 ? -1 : size;
}

QString CallGraphNode::nameText() const
{
    const QString name = m_symbol ? m_symbol->getName() : QString();
    return cycle ? name + QStringLiteral(" (cycle detected)") : name;
}

QString CallGraphNode::frameSizeText() const
{
    return sized && frameSize() >= 0 ? sizeText(std::uint64_t(frameSize())) : QString();
}

QString CallGraphNode::sumText() const
{
    return sized ? sizeText(sum) : QString();
}

CallGraphNode *CallGraphNode::addChild(const SymbolInformation *symbol)
{
    // Each row is a separate heap object, so the returned pointer and the children's parent
    // pointers stay valid when the vector grows.
    m_children.push_back(std::make_unique<CallGraphNode>(symbol, this));
    return m_children.back().get();
}

bool CallGraph::ByStart::operator()(const SymbolInformation *a, const SymbolInformation *b) const
{
    // Neither symbol may be null. Two symbol objects that order as equal share one entry in
    // m_firstRows.
    return a->lessThan(*b);
}

void CallGraph::clear()
{
    // m_firstRows points into the rows freed here, so both are cleared together.
    m_roots.clear();
    m_firstRows.clear();
    m_statusText.clear();
    m_view = nullptr;
}

bool CallGraph::build(ObjectFileInterface &view, const QStringList &ignoredSymbols)
{
    clear();
    m_view = &view;
    const bool found = view.beginFunctions(ignoredSymbols);
    if (!found)
        m_statusText = view.callGraphMessage();
    std::vector<std::unique_ptr<CallGraphNode>> collected;
    // The loop runs even when beginFunctions returned false; the message is then already stored.
    while (const SymbolInformation *root = view.nextFunction()) {
        auto node = std::make_unique<CallGraphNode>(root, nullptr);
        expandCalls(*node, 0);
        collected.push_back(std::move(node));
    }
    // The map must not survive the build, because rows of dropped roots are freed when this
    // function returns.
    m_firstRows.clear();
    // Rows that refer to a dropped root's rows keep their sums but lose the
    // reference: nothing is left to copy from.
    QSet<const CallGraphNode *> dropped;
    for (auto &root : collected) {
        if (root->sum != 0)
            m_roots.push_back(std::move(root));
        else
            dropped.insert(root.get());
    }
    // The dropped rows are still owned by collected, so walking up through their parents is valid
    // here. Moving a root's unique_ptr does not change its address.
    if (!dropped.isEmpty()) {
        const auto within = [&dropped](const CallGraphNode *node) {
            for (; node; node = node->parent()) {
                if (dropped.contains(node))
                    return true;
            }
            return false;
        };
        const auto forget = [&within](const auto &self, CallGraphNode &node) -> void {
            if (node.reference && within(node.reference))
                node.reference = nullptr;
            for (const auto &child : node.children())
                self(self, *child);
        };
        for (const auto &root : m_roots)
            forget(forget, *root);
    }
    return found;
}

void CallGraph::setSum(CallGraphNode &node, std::uint64_t sum)
{
    node.sum = sum;
    node.sized = true;
}

std::uint64_t CallGraph::expandCalls(CallGraphNode &node, int depth)
{
    // A row beyond the limit returns before setSum, so it gets no sum of its own and adds 0 to its
    // caller.
    if (depth > depthLimit)
        return 0;
    std::uint64_t largest = 0;
    for (const CallGraphCall &call : callGraphCalls(*m_view, *node.symbol())) {
        CallGraphNode *child = node.addChild(call.callee);
        child->siteAddress = call.siteAddress;
        child->siteFile = call.siteFile;
        child->siteLine = call.siteLine;
        const auto known = m_firstRows.find(call.callee);
        if (known != m_firstRows.end()) {
            CallGraphNode *first = known->second;
            setSum(*child, first->sum);
            // setSum has just marked the row as sized; taking the flag from the first row keeps it
            // blank if that one never got a sum.
            child->sized = first->sized;
            // Below the depth limit a row keeps the sum it takes but gets
            // no calls copied in, so it promises none.
            if (!first->children().empty() && depth < depthLimit)
                child->reference = first;
            largest = std::max(largest, first->sum);
            continue;
        }
        bool cycle = false;
        // The search starts at the caller itself, so direct recursion is found too. A row that
        // closes a cycle is not expanded and adds nothing.
        for (const CallGraphNode *ancestor = &node; ancestor && !cycle; ancestor = ancestor->parent())
            cycle = sameSymbol(ancestor->symbol(), call.callee);
        if (cycle)
            child->cycle = true;
        else
            largest = std::max(largest, expandCalls(*child, depth + 1));
        m_firstRows.emplace(call.callee, child);
    }
    // The largest callee counts, not the total: a frame of 16 with callees of 40 and 24 gives 56.
    // An unknown frame adds nothing.
    if (node.frameSize() >= 0)
        largest += std::uint64_t(node.frameSize());
    setSum(node, largest);
    return largest;
}

bool CallGraph::fill(CallGraphNode &node)
{
    if (!node.reference)
        return false;
    CallGraphNode *source = node.reference;
    // Cleared before copying, so a second call finds nothing to do and cannot add the rows twice.
    node.reference = nullptr;
    QSet<const SymbolInformation *> copied;
    copyCalls(node, *source, copied);
    return true;
}

void CallGraph::copyCalls(CallGraphNode &target, const CallGraphNode &source,
                          QSet<const SymbolInformation *> &copied)
{
    // Copies stay within the depth the build follows.
    int depth = 0;
    for (const CallGraphNode *up = target.parent(); up; up = up->parent())
        ++depth;
    if (depth > depthLimit || copied.contains(source.symbol()))
        return;
    // A symbol's calls are copied once per fill; later rows for it stay without children. This
    // also ends recursion through references.
    copied.insert(source.symbol());
    for (const auto &call : source.children()) {
        CallGraphNode *copy = target.addChild(call->symbol());
        copy->siteAddress = call->siteAddress;
        copy->siteFile = call->siteFile;
        copy->siteLine = call->siteLine;
        copy->sum = call->sum;
        copy->sized = call->sized;
        copy->cycle = call->cycle;
        // A reference is followed at once, so the copy gets the calls themselves and holds no
        // reference of its own.
        copyCalls(*copy, call->reference ? *call->reference : *call, copied);
    }
}

std::vector<CallGraphNode *> CallGraph::deepestPath(CallGraphNode &root)
{
    std::vector<CallGraphNode *> path{&root};
    for (CallGraphNode *node = &root;;) {
        // Rows must be filled before their children are compared, so this walk adds rows to the
        // tree.
        fill(*node);
        CallGraphNode *largest = nullptr;
        for (const auto &child : node->children()) {
            // With equal sums the earlier call wins.
            if (!largest || child->sum > largest->sum)
                largest = child.get();
        }
        if (!largest)
            break;
        path.push_back(largest);
        node = largest;
    }
    return path;
}
