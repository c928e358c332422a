#pragma once

// The built-in descriptions of the Cortex-M core registers are data: one
// static table of rows per register group, read by one small builder.

#include <QString>
#include <QtGlobal>

class MemoryMap;
class MemoryMapElement;

namespace svd {

// One bit per core a row applies to.
enum CoreBit : unsigned {
    CoreM0 = 1u << 0,
    CoreM0Plus = 1u << 1,
    CoreM3 = 1u << 2,
    CoreM4 = 1u << 3,
    CoreM7 = 1u << 4,
    CoreM23 = 1u << 5,
    CoreM33 = 1u << 6,
    CoreM55 = 1u << 7,
    CoresM0Both = CoreM0 | CoreM0Plus,
    CoresAll = 0xffu,
    CoresAllButM0 = CoresAll & ~CoresM0Both,
};

// The bit of a core kind; kind 0 with the M0+ flag is its own core.
unsigned coreBit(int coreKind, bool cortexM0Plus);

// Priority fields are P bits wide and cover the top P bits of their byte.
constexpr int PriorityWidth = -1;

struct CoreField
{
    const char *name;
    int start; // for PriorityWidth: the bit above the field's byte (8, 16, 24, 32)
    int size;
    unsigned cores;
    const char *description;
};

enum class NonSecure {
    Alias,       // name gets "_NS", start the non-secure address
    Unchanged,   // same name and start text in both views
    NotAdded,    // left out of the non-secure view
    UnchangedM0, // Alias, except for cores 0 and 0+ where Unchanged
};

struct CoreRegister
{
    const char *name;
    quint32 address;
    const char *fixedStart; // when set, the start text in both views
    unsigned cores;
    NonSecure nonSecure;
    const char *size;
    const char *access;
    const char *description;
    const CoreField *fields;
    int fieldCount;
};

struct CoreGroup
{
    const char *name;
    quint32 address;
    const char *fixedStart;
    const char *description;
    const CoreRegister *registers;
    int registerCount;
};

template<int N>
constexpr int rowCount(const CoreField (&)[N])
{
    return N;
}
template<int N>
constexpr int rowCount(const CoreRegister (&)[N])
{
    return N;
}

// Adds the group under the document's root (nothing without a root) with
// the rows for the core; in the non-secure view (`aliasGroup` set) names
// and starts follow each row's rule. `priorityBits` is clamped to 0-8.
MemoryMapElement *addCoreGroup(MemoryMap &map, const CoreGroup &group, unsigned core, bool nonSecure,
                               bool aliasGroup, int priorityBits);

} // namespace svd
