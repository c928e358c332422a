#include "support/addresslineindex.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

void AddressLineIndex::add(int line, uint64_t address, uint32_t length)
{
    byAddress.push_back({address, length, line});
    byLine.push_back({address, length, line});
}

namespace {

// The end of an entry's span, held at the top of the address space.
uint64_t spanEnd(uint64_t address, uint32_t length)
{
    return address > UINT64_MAX - length ? UINT64_MAX : address + length;
}

} // namespace

void AddressLineIndex::sort()
{
    std::stable_sort(byAddress.begin(), byAddress.end(),
                     [](const Entry &a, const Entry &b) { return a.address < b.address; });
    std::stable_sort(byLine.begin(), byLine.end(),
                     [](const Entry &a, const Entry &b) { return a.line < b.line; });
    // For each entry, the one up to it whose span reaches furthest: an
    // address that the nearest entry below it does not hold may still lie
    // in a longer span that starts earlier (or at the same address).
    furthest.resize(byAddress.size());
    for (size_t i = 0; i < byAddress.size(); ++i) {
        const size_t before = i == 0 ? 0 : furthest[i - 1];
        furthest[i] = i > 0 && spanEnd(byAddress[before].address, byAddress[before].length)
                                   > spanEnd(byAddress[i].address, byAddress[i].length)
                          ? before
                          : i;
    }
}

bool AddressLineIndex::lineOfAddress(uint64_t address, int *line) const
{
    auto it = std::lower_bound(byAddress.begin(), byAddress.end(), address,
                               [](const Entry &e, uint64_t a) { return e.address < a; });
    // Entries of length 0 at the address are passed over.
    while (it != byAddress.end() && it->address == address && it->length == 0)
        ++it;
    if (it == byAddress.end() || it->address != address)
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
    const auto holds = [address](const Entry &e) { return address - e.address < e.length; };
    // The nearest start first: of the entries there, the last added that
    // holds the address.
    for (auto at = it;; --at) {
        if (holds(*at)) {
            *line = at->line;
            return true;
        }
        if (at == byAddress.begin() || std::prev(at)->address != it->address)
            break;
    }
    // Then the span reaching furthest from below (known once sorted).
    const size_t at = size_t(it - byAddress.begin());
    if (at >= furthest.size() || !holds(byAddress[furthest[at]]))
        return false;
    *line = byAddress[furthest[at]].line;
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
    furthest.clear();
}
