#pragma once

#include "script/esvalue.h"

#include <algorithm>
#include <memory>
#include <vector>

class ESClass;
class ESCode;

// One entry of a property array (and of a compiled function's variable
// table). A deleted entry keeps its place with a null name.
struct ESProperty
{
    enum Attribute : quint32 {
        ReadOnly = 1,    // ESClass::put leaves the value, without an error
        DontEnum = 2,    // for-in skips the entry
        DontDelete = 4,  // delete leaves the entry and yields false
        Parameter = 8,   // variable tables only: a formal parameter
    };

    ESName *name = nullptr;
    quint32 attributes = 0;
    ESValue value;
};

// The own properties of an object, in order of creation. Entries never move
// between indices and are never removed (compiled code addresses global
// variables by index): a deletion clears an entry, and a full array grows to
// its entry count plus 50 (plus half its count once that is more).
//
// Look-up by name is hashed once an object has more than a few entries, so
// that objects and arrays with many properties cost the same per access as
// small ones. The hash maps a name to the index of its first entry; a cleared
// entry (its name set to null through operator[] or find) simply stops
// matching, so callers may clear entries in place. Never rename a live entry.
class ESPropertyArray
{
public:
    ESPropertyArray() = default;
    ESPropertyArray(const ESPropertyArray &) = delete;
    ESPropertyArray &operator=(const ESPropertyArray &) = delete;
    ~ESPropertyArray();

    int size() const { return int(m_entries.size()); }
    int capacity() const { return int(m_entries.capacity()); }
    ESProperty &operator[](int index) { return m_entries[size_t(index)]; }
    const ESProperty &operator[](int index) const { return m_entries[size_t(index)]; }
    ESProperty *begin() { return m_entries.data(); }
    ESProperty *end() { return m_entries.data() + m_entries.size(); }
    const ESProperty *begin() const { return m_entries.data(); }
    const ESProperty *end() const { return m_entries.data() + m_entries.size(); }

    // The index of the first live entry with the name, or -1.
    int indexOf(const ESName *name) const;
    ESProperty *find(const ESName *name);
    const ESProperty *find(const ESName *name) const;
    // Appends an entry and answers its index.
    int append(ESName *name, quint32 attributes, ESValue value);
    // Room for `count` entries in all, for an object about to get them.
    void reserve(int count);

    // Bytes that property arrays have allocated on the calling thread since
    // it started: only ever grows. A context charges the growth during its
    // runs to its memory budget.
    static quint64 bytesAllocatedOnThread();

private:
    // Open addressing over the name pointers: a slot holds the index of an
    // entry (-1 when free) and the entry's name is the key, so a slot of an
    // entry cleared since stops matching and is dropped at the next rehash.
    static constexpr int HashFrom = 8;  // entries before the hash is built

    int scan(const ESName *name, int from) const;
    // Slots for the live entries, at most a quarter full.
    void rehash();
    void enter(const ESName *name, int index);
    void grew(size_t entriesBefore, size_t slotsBefore);

    std::vector<ESProperty> m_entries;
    std::unique_ptr<qint32[]> m_slots;  // null below HashFrom entries
    size_t m_slotCount = 0;             // a power of two, at least twice the slots in use
    size_t m_used = 0;                  // slots in use
    // An append repeated a live name: the first live entry is then searched
    // for (only activations of functions with a repeated parameter do that).
    bool m_mayRepeatNames = false;
};

// The call (and construct) record of a function object.
struct ESFunctionInfo
{
    ESFunctionInfo() = default;
    ESFunctionInfo(const ESFunctionInfo &) = delete;
    ESFunctionInfo &operator=(const ESFunctionInfo &) = delete;
    ~ESFunctionInfo();

    int parameterCount = 0;  // missing arguments are padded up to this count
    int localCount = 0;      // locals of compiled code; 0 for native functions
    ESCode *code = nullptr;  // owned; null for native functions
    ESObject *scope = nullptr;  // scope chain at creation; null for natives
};

// A script object. Records come from their context's allocator and live
// until the context is destroyed. Scope chains reuse the record: a scope node
// holds its scope object as value and links outwards through prototype.
class ESObject
{
public:
    ESObject() = default;
    ESObject(const ESObject &) = delete;
    ESObject &operator=(const ESObject &) = delete;

    // Has a call record: typeof answers "function".
    bool isCallable() const { return call != nullptr; }

    ESObject *prototype = nullptr;
    // The primitive of a wrapper, the time of a Date, the full name of a
    // native function; undefined otherwise.
    ESValue value;
    ESFunctionInfo *call = nullptr;
    ESFunctionInfo *construct = nullptr;  // constructors share the call record
    ESClass *objectClass = nullptr;
    ESPropertyArray properties;
    int methodId = -1;  // a native function's method within its class
    ESObject *nextFree = nullptr;
    ESObject *nextAllocated = nullptr;
};
