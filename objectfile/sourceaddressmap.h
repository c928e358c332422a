#pragma once

#include "support/path.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class SourceFileRecord;

// One line-table row: the address where a source line's code begins.
struct SourceLineRecord
{
    std::uint64_t address = 0;
    std::int32_t line = 0;
    SourceFileRecord *file = nullptr;
    std::uint64_t sequence = 0; // order of insertion, for the tie rules
    bool listed = true;         // false once a later row for the address replaced it
};

// A source file with its rows, sorted by line number.
class SourceFileRecord
{
public:
    explicit SourceFileRecord(const Path &path) : m_path(path) {}
    const Path &path() const { return m_path; }
    // The rows of the file by line; within one line the later-added first.
    const std::vector<SourceLineRecord *> &lines() const;

private:
    friend class SourceAddressMap;
    Path m_path;
    std::vector<SourceLineRecord *> m_lines; // insertion order until sorted
    bool m_sorted = true;
};

// The two-way index between target addresses and source positions of one
// program image. Rows are taken in any order; the sorted tables are built on
// the first look-up after a change (one sort, so loading stays linear in the
// number of rows rather than paying a sorted insert per row).
//
// For one address the first file to claim it keeps it, and within that file
// the highest line wins.
class SourceAddressMap
{
public:
    SourceAddressMap();
    virtual ~SourceAddressMap();
    SourceAddressMap(const SourceAddressMap &) = delete;
    SourceAddressMap &operator=(const SourceAddressMap &) = delete;

    void clear();

    SourceFileRecord *fileRecord(const Path &path, bool create, bool &created);
    SourceLineRecord *addLine(SourceFileRecord *file, std::int32_t line, std::uint64_t address);
    void add(const Path &path, std::int32_t line, std::uint64_t address);

    bool findAddresses(const Path &path, std::int32_t line, QList<std::uint64_t> &addresses) const;
    bool findAddresses32(const Path &path, std::int32_t line, QList<std::uint32_t> &addresses) const;
    bool hasLine(const Path &path, std::int32_t line) const;
    bool lowestAddress(const Path &path, std::int32_t line, std::uint64_t &address) const;

    bool lineInRange(std::uint64_t address, std::uint64_t rangeStart, std::uint64_t rangeEnd, QString &path,
                     std::int32_t &line, std::uint64_t &start, std::uint64_t &end) const;
    bool lineInRange32(std::uint64_t address, std::uint64_t rangeStart, std::uint64_t rangeEnd, QString &path,
                       std::int32_t &line, std::uint32_t &start, std::uint32_t &end) const;
    bool lineAt(std::uint64_t address, QString &path, std::int32_t &line, std::uint64_t &start,
                std::uint64_t &end) const;
    bool lineAt32(std::uint64_t address, QString &path, std::int32_t &line, std::uint32_t &start,
                  std::uint32_t &end) const;
    SourceLineRecord *moveLineStart(std::uint64_t address, std::uint64_t limit);

    void dump(FILE *stream) const;

    // The rows by address (sorted on demand).
    const std::vector<SourceLineRecord *> &addressTable() const;
    // The source files in path order, and the file of exactly this path
    // (null when the map has none); their rows are sorted by line.
    std::vector<const SourceFileRecord *> files() const;
    const SourceFileRecord *findFile(const Path &path) const;
    std::size_t fileCount() const { return m_files.size(); }

private:
    const SourceFileRecord *chooseFile(const Path &path) const;
    void sortTables() const;
    std::vector<SourceLineRecord *>::const_iterator recordAtOrBelow(std::uint64_t address) const;

    std::map<Path, std::unique_ptr<SourceFileRecord>> m_files;
    std::deque<SourceLineRecord> m_records; // owns every row; stable addresses
    std::unordered_map<std::uint64_t, SourceLineRecord *> m_byAddress;
    mutable std::vector<SourceLineRecord *> m_addressTable;
    mutable bool m_sorted = true;
    std::uint64_t m_nextSequence = 0;
};

// True when `path` ends with `suffix` and the match begins at a '/' (or is the
// whole text): "src/main.c" ends with "main.c", "src/xmain.c" does not.
bool pathEndsWithComponent(const QString &path, const QString &suffix);
