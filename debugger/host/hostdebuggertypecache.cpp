#include "debugger/host/hostdebuggertypecache.h"

#include <algorithm>

bool HostDebuggerTypeCache::find(const QString &typeName, qint32 &kind, qint32 &size, int &position) const
{
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), typeName,
                                        [](const TypeCacheEntry &entry, const QString &name) {
                                            return QStringView(entry.typeName).compare(name) < 0;
                                        });
    position = int(found - m_entries.begin());
    if (found == m_entries.end() || found->typeName != typeName)
        return false;
    kind = found->kind;
    size = found->size;
    return true;
}

void HostDebuggerTypeCache::insert(int position, const QString &typeName, qint32 kind, qint32 size, bool keep)
{
    const int at = std::clamp(position, 0, int(m_entries.size()));
    m_entries.insert(m_entries.begin() + at, TypeCacheEntry{typeName, kind, size, keep});
}

void HostDebuggerTypeCache::forgetScopedTypes()
{
    std::erase_if(m_entries, [](const TypeCacheEntry &entry) { return !entry.keep; });
}

void HostDebuggerTypeCache::clear()
{
    m_entries.clear();
}
