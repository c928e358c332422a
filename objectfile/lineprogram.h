#pragma once

#include "support/datacursor.h"
#include "support/expected.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class DwarfCompilationUnit;
class DwarfFile;

// One row of a line-number program, as the state machine emits it.
struct LineRow
{
    std::uint64_t address = 0;
    std::uint64_t sequenceBase = 0; // the sequence's last DW_LNE_set_address
    std::uint32_t file = 1;
    std::int32_t line = 1;
    bool isStmt = false;
    bool endSequence = false;
};

// The line-number program of one unit in .debug_line (DWARF 2 to 5): reads
// the header, hands the include directories and file names to the unit and
// runs the state machine. Malformed tables are refused through the file's
// message operation; nothing is read outside the table.
class LineProgram
{
public:
    LineProgram(DwarfFile &file, DwarfCompilationUnit &unit);

    // Reads the header of the table at `offset`. False when the table cannot
    // be run: outside the section, or (after a message) 64-bit DWARF, an
    // unknown version, a line_range of 0 (the opcodes divide by it) or a
    // header cut short.
    bool readHeader(std::uint64_t offset, const QString &compilationDirectory);
    // Runs every sequence; `emit` gets each row, end-of-sequence rows included.
    void run(const std::function<void(const LineRow &)> &emit);

    int version() const { return m_version; }

    // One version-5 directory or file entry by its entry-format list; the path
    // text (null when absent) and the directory index.
    QString readLineFileEntry(const std::vector<std::pair<std::uint64_t, std::uint64_t>> &formats,
                              DataCursor &cursor, std::uint64_t &directoryIndex);

private:
    Expected<void> parseHeader(std::uint64_t offset);
    void readVersion5Tables();
    void readVersion4Tables();
    void traceHeader(std::uint64_t offset);
    void runExtended(DataCursor &c, LineRow &row, std::size_t opcodeOffset);
    void runStandard(DataCursor &c, std::uint8_t opcode, LineRow &row, std::size_t opcodeOffset,
                     const std::function<void(const LineRow &)> &emit);
    std::uint32_t traceOffset(std::size_t programOffset) const;

    DwarfFile &m_file;
    DwarfCompilationUnit &m_unit;
    QString m_compilationDirectory;
    DataCursor m_table;         // the whole table, from its unit_length
    std::uint64_t m_tableOffset = 0;
    std::uint32_t m_unitLength = 0;
    std::uint32_t m_headerLength = 0;
    int m_version = 0;
    std::uint8_t m_minimumInstructionLength = 1;
    bool m_defaultIsStmt = true;
    std::int8_t m_lineBase = 0;
    std::uint8_t m_lineRange = 1;
    std::uint8_t m_opcodeBase = 1;
    std::vector<std::uint8_t> m_operandCounts;
    std::size_t m_programStart = 0; // inside m_table
};
