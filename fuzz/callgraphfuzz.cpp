/*
 * Builds a call table from the input, lets CallGraph make its tree and checks the sums in two
 * ways. checkBuilt() goes down from each root and compares a row with its children; the last loop
 * adds up the frames along each root's deepest path. deepestPath() is first called when all roots
 * have passed checkBuilt(), which expects rows as build() left them.
 */
#include "fuzz/callgraphfuzz.h"

#include "debugwindows/model/callgraph.h"
#include "tests/debugwindows/callgraphtable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "call graph: %s\n", what);
    std::abort();
}

// An unknown frame size is negative and counts as 0, so it adds nothing to a sum.
std::uint64_t ownFrame(const CallGraphNode &node)
{
    return node.frameSize() < 0 ? 0 : std::uint64_t(node.frameSize());
}

// The rows as built, before any is filled.
void checkBuilt(const CallGraphNode &node, int depth)
{
    if (depth > CallGraph::depthLimit + 1)
        fail("a row below the depth limit");
    if (node.cycle && (node.sized || node.sum != 0 || !node.children().empty()))
        fail("a cycle row with sizes or calls");
    if (depth > CallGraph::depthLimit) {
        // Listed, not followed: the sum of an earlier row of its callee at
        // most, never calls.
        if (!node.children().empty() || node.reference)
            fail("a cut row with calls");
        return;
    }
    // The calls belong to the row referred to, so only the sums are compared here and nothing is
    // walked again.
    if (node.reference) {
        if (node.reference->children().empty() || node.sum != node.reference->sum)
            fail("a referring row unlike its reference");
        return;
    }
    std::uint64_t largest = 0;
    for (const auto &child : node.children()) {
        checkBuilt(*child, depth + 1);
        largest = std::max(largest, child->sum);
    }
    // A frame of 16 with calls whose sums are 40 and 24 needs a sum of 56.
    if (!node.children().empty() && node.sum != largest + ownFrame(node))
        fail("an expanded row's sum is not its frame and its largest call's");
    if (node.children().empty() && node.sized && node.sum != ownFrame(node))
        fail("a leaf's sum is not its frame");
    if (!node.sized && node.sum != 0)
        fail("a row without sizes has a sum");
}

} // namespace

int fuzzCallGraph(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int count = data[0] + 1;
    // Three functions, a first byte of 2, need at least 7 bytes.
    if (size < 1 + std::size_t(count) * 2)
        return 0;
    CallTableView view;
    for (int i = 0; i < count; ++i) {
        const int raw = data[1 + 2 * i] << 8 | data[2 + 2 * i];
        const int frame = raw == 0xFFFF ? -1 : raw == 0xFFFE ? 0x7FFFFFFF : raw;
        view.addFunction(QStringLiteral("f%1").arg(i), frame);
    }
    // An odd byte at the end makes no call.
    for (std::size_t at = 1 + std::size_t(count) * 2; at + 1 < size; at += 2)
        view.addCall(data[at] % count, data[at + 1] % count);
    CallGraph graph;
    graph.build(view, {});
    for (const auto &root : graph.roots()) {
        if (root->sum == 0)
            fail("a root without a known size is shown");
        checkBuilt(*root, 0);
    }
    for (const auto &root : graph.roots()) {
        const std::vector<CallGraphNode *> path = graph.deepestPath(*root);
        std::uint64_t along = 0;
        // The last row gives its sum instead of its frame, as it may be a row whose calls are not
        // followed but whose sum counts them.
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            along += ownFrame(*path[i]);
        along += path.back()->sum;
        if (along != root->sum)
            fail("a root's sum is not its deepest path's");
        // Depths 0 to depthLimit + 1 make depthLimit + 2 rows.
        if (path.size() > std::size_t(CallGraph::depthLimit) + 2)
            fail("a deepest path below the depth limit");
    }
    return 0;
}
