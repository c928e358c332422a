#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class DwarfDebuggingInformationEntry;
class DwarfFile;

// The scope at a code address: the function that holds it (a subprogram, or
// an inlined subroutine directly inside it) and the innermost lexical block
// around the address. Made for one look-up; owns nothing.
class DwarfScope
{
public:
    using EntryList = std::vector<const DwarfDebuggingInformationEntry *>;

    // Both entries stay null (the scope is unusable) when no function holds
    // the address, which is a loaded one.
    DwarfScope(DwarfFile *file, std::uint64_t address);

    bool isUsable() const { return function != nullptr; }
    // The function's parameters without the artificial ones ("this").
    void parameters(EntryList &list) const;
    // The variables and parameters of the innermost block, then of the blocks
    // around it, then of the function.
    void locals(EntryList &list) const;
    static void localsFrom(const DwarfDebuggingInformationEntry *start, EntryList &list);
    QString functionName() const;
    // The first variable, parameter or function named so in `from` and the
    // scopes around it up to and including `to`; declarations do not count.
    static const DwarfDebuggingInformationEntry *findVariable(const DwarfDebuggingInformationEntry *from,
                                                             const DwarfDebuggingInformationEntry *to,
                                                             const QString &name);
    // The block when it lies inside the current scope and holds the address
    // (a link-time address; bounds count as inside), else the current scope.
    static const DwarfDebuggingInformationEntry *chooseInner(const DwarfDebuggingInformationEntry *current,
                                                             std::uint64_t address,
                                                             const DwarfDebuggingInformationEntry *block);

    DwarfFile *file = nullptr;
    const DwarfDebuggingInformationEntry *function = nullptr;
    const DwarfDebuggingInformationEntry *innermost = nullptr;

private:
    void refine(const DwarfDebuggingInformationEntry *scope, std::uint64_t address, int depth);
};
