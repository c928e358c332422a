#include "debugger/dwarf/dwarfscope.h"

#include "debugger/dwarf/dwarfnames.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"

#include <algorithm>

using namespace DwarfNames;

namespace {

// Blocks nested deeper than this are not looked into.
constexpr int maximumScopeDepth = 100;

bool hasOwnAttribute(const DwarfDebuggingInformationEntry *entry, std::uint32_t attribute)
{
    DwarfAttributeValue value;
    return entry->findOwnAttribute(attribute, value);
}

bool isScopeVariable(const DwarfDebuggingInformationEntry *entry)
{
    return entry->tag == TagVariable || entry->tag == TagFormalParameter;
}

// The code ranges of a block or function as the readers compute them (low
// and high pc, or its range list with the unit's base address applied).
DwarfDebuggingInformationSubprogram codeRanges(const DwarfDebuggingInformationEntry *entry)
{
    return DwarfDebuggingInformationSubprogram(*entry);
}

} // namespace

DwarfScope::DwarfScope(DwarfFile *dwarfFile, std::uint64_t address) : file(dwarfFile)
{
    if (!file)
        return;
    const DwarfDebuggingInformationEntry *found = file->findFunctionAt(address);
    if (!found)
        return;
    function = found;
    innermost = found;
    refine(found, address - file->loadOffset(), 0);
}

// An inlined subroutine that holds the address becomes the function (its own
// blocks are not looked into); a block that holds it becomes the innermost
// scope, and the blocks inside every block are tried in turn.
void DwarfScope::refine(const DwarfDebuggingInformationEntry *scope, std::uint64_t address, int depth)
{
    if (depth > maximumScopeDepth)
        return;
    for (const DwarfDebuggingInformationEntry *child = scope->firstChild; child; child = child->nextSibling) {
        if (child->tag == TagInlinedSubroutine) {
            std::uint64_t low = 0;
            std::uint64_t high = 0;
            if (codeRanges(child).containsAddress(address, low, high))
                function = child;
        } else if (child->tag == TagLexicalBlock) {
            innermost = chooseInner(innermost, address, child);
            refine(child, address, depth + 1);
        }
    }
}

// The current scope's extent is its low and high pc, or the span of its
// ranges (a function split into parts); without either no block is chosen.
const DwarfDebuggingInformationEntry *DwarfScope::chooseInner(const DwarfDebuggingInformationEntry *current,
                                                              std::uint64_t address,
                                                              const DwarfDebuggingInformationEntry *block)
{
    if (!current || !block)
        return current;
    DwarfDebuggingInformationSubprogram outer = codeRanges(current);
    const std::uint64_t lo = outer.getLowPc();
    const std::uint64_t hi = outer.getHighPc();
    if (hi == 0)
        return current;
    DwarfDebuggingInformationSubprogram inner = codeRanges(block);
    const auto holds = [&](std::uint64_t begin, std::uint64_t end) {
        return lo <= begin && end <= hi && begin <= address && address <= end;
    };
    if (inner.ranges.empty())
        return inner.getHighPc() != 0 && holds(inner.getLowPc(), inner.getHighPc()) ? block : current;
    const bool inside = std::any_of(inner.ranges.begin(), inner.ranges.end(),
                                    [&](const auto &range) { return holds(range.first, range.second); });
    return inside ? block : current;
}

void DwarfScope::parameters(EntryList &list) const
{
    if (!function)
        return;
    for (const DwarfDebuggingInformationEntry *child = function->firstChild; child; child = child->nextSibling)
        if (child->tag == TagFormalParameter && !hasOwnAttribute(child, AtArtificial))
            list.push_back(child);
}

void DwarfScope::locals(EntryList &list) const
{
    localsFrom(innermost, list);
}

void DwarfScope::localsFrom(const DwarfDebuggingInformationEntry *start, EntryList &list)
{
    int depth = 0;
    for (const DwarfDebuggingInformationEntry *scope = start; scope && depth++ <= maximumScopeDepth;
         scope = scope->parent) {
        for (const DwarfDebuggingInformationEntry *child = scope->firstChild; child; child = child->nextSibling)
            if (isScopeVariable(child))
                list.push_back(child);
        if (scope->tag != TagLexicalBlock)
            break;
    }
}

QString DwarfScope::functionName() const
{
    return function ? function->name() : QString();
}

const DwarfDebuggingInformationEntry *DwarfScope::findVariable(const DwarfDebuggingInformationEntry *from,
                                                               const DwarfDebuggingInformationEntry *to,
                                                               const QString &name)
{
    int depth = 0;
    for (const DwarfDebuggingInformationEntry *scope = from; scope && depth++ <= maximumScopeDepth;
         scope = scope->parent) {
        for (const DwarfDebuggingInformationEntry *child = scope->firstChild; child; child = child->nextSibling) {
            const bool named = isScopeVariable(child) || child->tag == TagSubprogram;
            if (named && !hasOwnAttribute(child, AtDeclaration) && child->name() == name)
                return child;
        }
        if (scope == to)
            break;
    }
    return nullptr;
}
