#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// How gdb's type name was classified: a DebugValue kind (or none) and the
// byte size of a value (0 for booleans). Kept entries survive a change of
// the selected frame.
struct TypeCacheEntry
{
    QString typeName;
    qint32 kind = 0;
    qint32 size = 0;
    bool keep = false;
};

// The type names a debugger has classified, so that gdb is asked about each
// only once. Sorted by name (code-point order), no name twice: insert at the
// position find gave for the same name.
class HostDebuggerTypeCache
{
public:
    // True when the name is cached; kind and size are then set from it and
    // left untouched otherwise. `position` is always set to where the name
    // belongs (the first entry whose name is not less).
    bool find(const QString &typeName, qint32 &kind, qint32 &size, int &position) const;
    // A position outside the cache is taken as its nearest end.
    void insert(int position, const QString &typeName, qint32 kind, qint32 size, bool keep);
    // Drops the entries not kept (names whose meaning depends on the scope).
    void forgetScopedTypes();
    void clear();

    const std::vector<TypeCacheEntry> &entries() const { return m_entries; }

private:
    std::vector<TypeCacheEntry> m_entries;
};
