#include "support/addresslineindex.h"

#include <algorithm>

void AddressLineIndex::add(int line, uint64_t address, uint32_t length)
{
    byAddress.push_back({address, length, line});
    byLine.push_back({address, length, line});
}

void AddressLineIndex::sort()
{
    std::stable_sort(byAddress.begin(), byAddress.end(),
                     [](const Entry &a, const Entry &b) { return a.address < b.address; });
    std::stable_sort(byLine.begin(), byLine.end(),
                     [](const Entry &a, const Entry &b) { return a.line < b.line; });
}

bool AddressLineIndex::lineOfAddress(uint64_t address, int *line) const
{
    auto it = std::lower_bound(byAddress.begin(), byAddress.end(), address,
                               [](const Entry &e, uint64_t a) { return e.address < a; });
    if (it == byAddress.end() || it->address != address || it->length == 0)
        return false;
    *line = it->line;
    return true;
}

bool AddressLineIndex::lineContaining(uint64_t address, int *line) const
{
    auto it = std::upper_bound(byAddress.begin(), byAddress.end(), address,
                               [](uint64_t a, const Entry &e) { return a < e.address; });
    if (it == byAddress.begin())
        return false;
    --it;
    if (address - it->address >= it->length)
        return false;
    *line = it->line;
    return true;
}

bool AddressLineIndex::addressOfLine(int line, uint64_t *address, uint32_t *length) const
{
    auto it = std::lower_bound(byLine.begin(), byLine.end(), line,
                               [](const Entry &e, int l) { return e.line < l; });
    if (it == byLine.end() || it->line != line)
        return false;
    *address = it->address;
    *length = it->length;
    return true;
}

void AddressLineIndex::clear()
{
    texts.clear();
    byAddress.clear();
    byLine.clear();
}
