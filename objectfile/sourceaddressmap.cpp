#include "objectfile/sourceaddressmap.h"

#include <algorithm>

const std::vector<SourceLineRecord *> &SourceFileRecord::lines() const
{
    return m_lines;
}

bool pathEndsWithComponent(const QString &path, const QString &suffix)
{
    if (suffix.isEmpty() || !path.endsWith(suffix, Qt::CaseSensitive))
        return false;
    const qsizetype before = path.size() - suffix.size() - 1;
    return before < 0 || path.at(before) == QLatin1Char('/') || suffix.startsWith(QLatin1Char('/'));
}

SourceAddressMap::SourceAddressMap() = default;

SourceAddressMap::~SourceAddressMap() = default;

void SourceAddressMap::clear()
{
    m_files.clear();
    m_records.clear();
    m_byAddress.clear();
    m_addressTable.clear();
    m_sorted = true;
}

SourceFileRecord *SourceAddressMap::fileRecord(const Path &path, bool create, bool &created)
{
    created = false;
    if (path.isEmpty())
        return nullptr;
    const auto found = m_files.find(path);
    if (found != m_files.end())
        return found->second.get();
    if (!create)
        return nullptr;
    auto record = std::make_unique<SourceFileRecord>(path);
    SourceFileRecord *result = record.get();
    m_files.emplace(path, std::move(record));
    created = true;
    return result;
}

SourceLineRecord *SourceAddressMap::addLine(SourceFileRecord *file, std::int32_t line, std::uint64_t address)
{
    if (!file)
        return nullptr;
    SourceLineRecord *&slot = m_byAddress[address];
    SourceLineRecord *existing = slot;
    if (existing && (existing->file != file || existing->line >= line))
        return existing;
    if (existing)
        existing->listed = false; // dropped from both tables at the next sort
    m_records.push_back(SourceLineRecord{address, line, file, m_nextSequence++, true});
    SourceLineRecord *record = &m_records.back();
    slot = record;
    file->m_lines.push_back(record);
    file->m_sorted = false;
    m_sorted = false;
    return record;
}

void SourceAddressMap::add(const Path &path, std::int32_t line, std::uint64_t address)
{
    bool created = false;
    addLine(fileRecord(path, true, created), line, address);
}

void SourceAddressMap::sortTables() const
{
    if (m_sorted)
        return;
    m_addressTable.clear();
    m_addressTable.reserve(m_byAddress.size());
    for (const auto &[address, record] : m_byAddress)
        m_addressTable.push_back(record);
    std::sort(m_addressTable.begin(), m_addressTable.end(),
              [](const SourceLineRecord *a, const SourceLineRecord *b) { return a->address < b->address; });
    for (const auto &[path, file] : m_files) {
        if (file->m_sorted)
            continue;
        auto &lines = file->m_lines;
        lines.erase(std::remove_if(lines.begin(), lines.end(), [](const SourceLineRecord *r) { return !r->listed; }),
                    lines.end());
        // A new row goes before earlier rows of the same line.
        std::sort(lines.begin(), lines.end(), [](const SourceLineRecord *a, const SourceLineRecord *b) {
            return a->line != b->line ? a->line < b->line : a->sequence > b->sequence;
        });
        file->m_sorted = true;
    }
    m_sorted = true;
}

const std::vector<SourceLineRecord *> &SourceAddressMap::addressTable() const
{
    sortTables();
    return m_addressTable;
}

std::vector<const SourceFileRecord *> SourceAddressMap::files() const
{
    sortTables();
    std::vector<const SourceFileRecord *> result;
    result.reserve(m_files.size());
    for (const auto &[path, file] : m_files)
        result.push_back(file.get());
    return result;
}

const SourceFileRecord *SourceAddressMap::findFile(const Path &path) const
{
    sortTables();
    const auto found = m_files.find(path);
    return found != m_files.end() ? found->second.get() : nullptr;
}

const SourceFileRecord *SourceAddressMap::chooseFile(const Path &path) const
{
    sortTables();
    if (!path.isEmpty()) {
        const auto found = m_files.find(path);
        if (found != m_files.end())
            return found->second.get();
    }
    const QString requested = path.toString();
    for (const auto &[recordPath, file] : m_files) {
        if (recordPath.isRelative() && pathEndsWithComponent(requested, recordPath.toString()))
            return file.get();
    }
    return nullptr;
}

namespace {

std::vector<SourceLineRecord *>::const_iterator firstLine(const std::vector<SourceLineRecord *> &lines,
                                                          std::int32_t line)
{
    return std::lower_bound(lines.begin(), lines.end(), line,
                            [](const SourceLineRecord *r, std::int32_t l) { return r->line < l; });
}

} // namespace

bool SourceAddressMap::findAddresses(const Path &path, std::int32_t line, QList<std::uint64_t> &addresses) const
{
    const SourceFileRecord *file = chooseFile(path);
    if (!file)
        return false;
    auto it = firstLine(file->m_lines, line);
    if (it == file->m_lines.end() || (*it)->line != line)
        return false;
    for (; it != file->m_lines.end() && (*it)->line == line; ++it)
        addresses.append((*it)->address);
    return true;
}

bool SourceAddressMap::findAddresses32(const Path &path, std::int32_t line, QList<std::uint32_t> &addresses) const
{
    QList<std::uint64_t> wide;
    if (!findAddresses(path, line, wide))
        return false;
    for (std::uint64_t address : wide)
        addresses.append(std::uint32_t(address));
    return true;
}

bool SourceAddressMap::hasLine(const Path &path, std::int32_t line) const
{
    const SourceFileRecord *file = chooseFile(path);
    if (!file)
        return false;
    const auto it = firstLine(file->m_lines, line);
    return it != file->m_lines.end() && (*it)->line == line;
}

bool SourceAddressMap::lowestAddress(const Path &path, std::int32_t line, std::uint64_t &address) const
{
    QList<std::uint64_t> addresses;
    if (!findAddresses(path, line, addresses) || addresses.isEmpty())
        return false;
    address = *std::min_element(addresses.begin(), addresses.end());
    return true;
}

std::vector<SourceLineRecord *>::const_iterator SourceAddressMap::recordAtOrBelow(std::uint64_t address) const
{
    sortTables();
    auto it = std::upper_bound(m_addressTable.begin(), m_addressTable.end(), address,
                               [](std::uint64_t a, const SourceLineRecord *r) { return a < r->address; });
    if (it == m_addressTable.begin())
        return m_addressTable.end();
    return it - 1;
}

bool SourceAddressMap::lineInRange(std::uint64_t address, std::uint64_t rangeStart, std::uint64_t rangeEnd,
                                   QString &path, std::int32_t &line, std::uint64_t &start,
                                   std::uint64_t &end) const
{
    auto it = recordAtOrBelow(address);
    if (it == m_addressTable.end())
        return false;
    const SourceLineRecord *result = *it;
    const auto next = it + 1;
    std::uint64_t resultStart = 0;
    std::uint64_t resultEnd = 0;
    if (result->address >= rangeStart && result->address <= rangeEnd) {
        resultStart = result->address;
        resultEnd = rangeEnd;
        if (next != m_addressTable.end() && (*next)->address < rangeEnd)
            resultEnd = (*next)->address - 1;
    } else {
        if (next == m_addressTable.end())
            return false;
        result = *next;
        if (result->address < rangeStart || result->address > rangeEnd)
            return false;
        resultStart = rangeStart;
        resultEnd = result->address - 1;
    }
    path = result->file->path().toString();
    line = result->line;
    start = resultStart;
    end = resultEnd;
    return true;
}

bool SourceAddressMap::lineInRange32(std::uint64_t address, std::uint64_t rangeStart, std::uint64_t rangeEnd,
                                     QString &path, std::int32_t &line, std::uint32_t &start,
                                     std::uint32_t &end) const
{
    std::uint64_t wideStart = 0;
    std::uint64_t wideEnd = 0;
    if (!lineInRange(address, rangeStart, rangeEnd, path, line, wideStart, wideEnd))
        return false;
    start = std::uint32_t(wideStart);
    end = std::uint32_t(wideEnd);
    return true;
}

bool SourceAddressMap::lineAt(std::uint64_t address, QString &path, std::int32_t &line, std::uint64_t &start,
                              std::uint64_t &end) const
{
    auto it = recordAtOrBelow(address);
    if (it == m_addressTable.end() || (*it)->address != address)
        return false;
    const auto next = it + 1;
    const bool last = next == m_addressTable.end();
    start = address;
    end = last ? address : (*next)->address - 1;
    line = (*it)->line == 0 && !last ? (*next)->line : (*it)->line;
    path = (*it)->file->path().toString();
    return true;
}

bool SourceAddressMap::lineAt32(std::uint64_t address, QString &path, std::int32_t &line, std::uint32_t &start,
                                std::uint32_t &end) const
{
    std::uint64_t wideStart = 0;
    std::uint64_t wideEnd = 0;
    if (!lineAt(address, path, line, wideStart, wideEnd))
        return false;
    start = std::uint32_t(wideStart);
    end = std::uint32_t(wideEnd);
    return true;
}

SourceLineRecord *SourceAddressMap::moveLineStart(std::uint64_t address, std::uint64_t limit)
{
    sortTables();
    auto it = std::lower_bound(m_addressTable.begin(), m_addressTable.end(), address,
                               [](const SourceLineRecord *r, std::uint64_t a) { return r->address < a; });
    if (it == m_addressTable.end())
        return nullptr;
    SourceLineRecord *record = *it;
    if (record->address > address && record->address <= limit) {
        // No row lies at `address` (the found row is the first at or above it),
        // so both tables keep their order.
        m_byAddress.erase(record->address);
        record->address = address;
        m_byAddress[address] = record;
    }
    return record;
}

void SourceAddressMap::dump(FILE *stream) const
{
    sortTables();
    std::fprintf(stream, "Addresses:\n");
    for (const SourceLineRecord *record : m_addressTable)
        std::fprintf(stream, "0x%llx %d %s\n", static_cast<unsigned long long>(record->address), record->line,
                     record->file->path().toString().toLocal8Bit().constData());
    std::fprintf(stream, "Sources:\n");
    for (const auto &[path, file] : m_files) {
        std::fprintf(stream, "File: %s\n", path.toString().toLocal8Bit().constData());
        for (const SourceLineRecord *record : file->m_lines)
            std::fprintf(stream, "Line: %d 0x%llx\n", record->line, static_cast<unsigned long long>(record->address));
    }
}
