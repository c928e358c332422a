#pragma once

#include "objectfile/dwarfform.h"

#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <utility>
#include <vector>

class DataCursor;
class DwarfCompilationUnit;
class DwarfDebuggingInformationEntry;
class DwarfFile;

// One abbreviation declaration of a unit's table.
struct DwarfAbbreviation
{
    std::uint32_t code = 0;
    std::uint32_t tag = 0;
    bool hasChildren = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> attributeSpecs; // (attribute, form)
    std::vector<std::pair<std::uint32_t, std::int32_t>> implicitConstants; // (attribute, value)
};

// The entries already searched by one attribute look-up, so that chains of
// specifications and abstract origins that loop end.
class DwarfVisitedEntries
{
public:
    // False when the entry was seen before or the search has gone too far.
    bool enter(const DwarfDebuggingInformationEntry *entry);

private:
    // Chains are short: the common case never allocates.
    QVarLengthArray<const DwarfDebuggingInformationEntry *, 16> m_seen;
};

// One debugging-information entry. Entries belong to their unit; the links are
// not owning.
class DwarfDebuggingInformationEntry
{
public:
    // Reads the attribute values of `abbreviation` at the cursor, whose range
    // is the unit. `complete` becomes false when a value of unknown size
    // stopped the reading (the cursor has lost its place).
    DwarfDebuggingInformationEntry(bool bigEndian, DwarfCompilationUnit *unit,
                                   const DwarfAbbreviation &abbreviation, DataCursor &cursor,
                                   std::uint32_t offset, bool *complete = nullptr);
    // An entry made up by the evaluator.
    DwarfDebuggingInformationEntry(bool bigEndian, DwarfCompilationUnit *unit, std::uint32_t tag);
    DwarfDebuggingInformationEntry(const DwarfDebuggingInformationEntry &) = default;
    DwarfDebuggingInformationEntry &operator=(const DwarfDebuggingInformationEntry &) = delete;
    virtual ~DwarfDebuggingInformationEntry() = default;

    // The attribute, looked for in the entry, then through its specification
    // (or, without one, its abstract origin), then in its parents when asked.
    bool findAttribute(std::uint32_t attribute, DwarfAttributeValue &result,
                       bool searchParents = false) const;
    bool findAttribute(std::uint32_t attribute, DwarfAttributeValue &result, bool searchParents,
                       DwarfVisitedEntries &visited) const;
    bool findOwnAttribute(std::uint32_t attribute, DwarfAttributeValue &result) const;

    // DW_AT_name (through specifications and origins); empty when there is none.
    const QString &name() const;
    bool nameMatches(const QString &text) const;

    const DwarfDebuggingInformationEntry *getSpecification() const;
    const DwarfDebuggingInformationEntry *getAbstractOrigin() const;
    // The class or structure that a member (function) belongs to, or null.
    const DwarfDebuggingInformationEntry *enclosingClass() const;
    // Appends this entry and its descendants (depth first) with that tag.
    void collectByTag(std::uint32_t tag, std::vector<const DwarfDebuggingInformationEntry *> &list) const;

    DwarfFile *file() const;

    std::uint32_t tag = 0;
    std::uint32_t offset = 0; // from the first byte of the unit header
    DwarfDebuggingInformationEntry *nextSibling = nullptr;
    DwarfDebuggingInformationEntry *firstChild = nullptr;
    DwarfDebuggingInformationEntry *parent = nullptr;
    DwarfCompilationUnit *unit = nullptr;
    std::uint32_t bigEndian = 0;
    std::vector<DwarfAttributeValue> attributes;
    mutable QString cachedName; // null until name() is asked

private:
    const DwarfDebuggingInformationEntry *followReference(std::uint32_t attribute) const;
    const DwarfDebuggingInformationEntry *enclosingClass(DwarfVisitedEntries &visited) const;
};

// A function: its code ranges are computed once, on first use.
class DwarfDebuggingInformationSubprogram : public DwarfDebuggingInformationEntry
{
public:
    using DwarfDebuggingInformationEntry::DwarfDebuggingInformationEntry;
    // Makes a subprogram of any entry, with its pc range computed at once.
    explicit DwarfDebuggingInformationSubprogram(const DwarfDebuggingInformationEntry &entry);

    std::uint64_t getLowPc();
    std::uint64_t getHighPc() const { return highPc; }
    // True when the address lies in the function (bounds inclusive); the
    // matching range is returned in low and high.
    bool containsAddress(std::uint64_t address, std::uint64_t &low, std::uint64_t &high);

    bool pcRangeComputed = false;
    std::uint64_t lowPc = 0; // 0: unknown
    std::uint64_t highPc = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;

private:
    void computePcRange();
    void readRanges(const DwarfAttributeValue &value);
};

// A variable or formal parameter.
class DwarfDebuggingInformationVariable : public DwarfDebuggingInformationEntry
{
public:
    using DwarfDebuggingInformationEntry::DwarfDebuggingInformationEntry;

    // The static address from a DW_OP_addr or DW_OP_addrx location; 0 when none.
    std::uint64_t getAddress() const;
    bool hasStaticAddress() const;
};

// The entry that a reference value names, or null.
const DwarfDebuggingInformationEntry *resolveReference(const DwarfAttributeValue &value, DwarfFile *file);
