#include "objectfile/lineprogram.h"

#include "objectfile/dwarffile.h"
#include "objectfile/dwarflists.h"
#include "objectfile/dwarfform.h"
#include "objectfile/dwarftags.h"

namespace {

enum : std::uint8_t {
    LNS_copy = 1, LNS_advance_pc, LNS_advance_line, LNS_set_file, LNS_set_column, LNS_negate_stmt,
    LNS_set_basic_block, LNS_const_add_pc, LNS_fixed_advance_pc, LNS_set_prologue_end, LNS_set_epilogue_begin,
    LNS_set_isa,
};
enum : std::uint8_t { LNE_end_sequence = 1, LNE_set_address, LNE_define_file, LNE_set_discriminator };
enum : std::uint64_t { LNCT_path = 1, LNCT_directory_index, LNCT_timestamp, LNCT_size, LNCT_MD5 };

// Steps over a value of a form that the entry formats may use but the reader
// does not act on; false when its size is unknown.
bool skipForm(DataCursor &c, std::uint64_t form, bool bigEndian)
{
    (void)bigEndian;
    switch (form) {
    case DwarfForm::data1: case DwarfForm::flag: case DwarfForm::strx1: return c.skip(1);
    case DwarfForm::data2: case DwarfForm::strx2: return c.skip(2);
    case DwarfForm::strx3: return c.skip(3);
    case DwarfForm::data4: case DwarfForm::strp: case DwarfForm::line_strp: case DwarfForm::sec_offset:
    case DwarfForm::strx4: return c.skip(4);
    case DwarfForm::data8: return c.skip(8);
    case DwarfForm::data16: return c.skip(16);
    case DwarfForm::udata: case DwarfForm::strx: readUleb128(c); return c.ok();
    case DwarfForm::sdata: readSleb128(c); return c.ok();
    case DwarfForm::string: c.cString(); return c.ok();
    case DwarfForm::block: return c.skip(readUleb128(c));
    case DwarfForm::block1: return c.skip(c.u8());
    case DwarfForm::block2: return c.skip(c.u16());
    case DwarfForm::block4: return c.skip(c.u32());
    default: return false;
    }
}

} // namespace

LineProgram::LineProgram(DwarfFile &file, DwarfCompilationUnit &unit) : m_file(file), m_unit(unit) {}

namespace {

// What the file's message reports, without the line end.
HException lineTableError(std::uint64_t offset, const QString &what)
{
    return HException(QStringLiteral("line table at 0x") + QString::number(offset, 16) + what);
}

} // namespace

bool LineProgram::readHeader(std::uint64_t offset, const QString &compilationDirectory)
{
    m_compilationDirectory = compilationDirectory;
    const DwarfSection &section = m_file.section(DwarfSectionId::Line);
    if (section.isEmpty() || offset >= section.size)
        return false;
    const Expected<void> header = parseHeader(offset);
    if (!header) {
        m_file.message("%s\n", header.error().what());
        return false;
    }
    traceHeader(offset);
    return true;
}

Expected<void> LineProgram::parseHeader(std::uint64_t offset)
{
    const DwarfSection &section = m_file.section(DwarfSectionId::Line);
    DataCursor c = section.cursor(m_file.bigEndian());
    c.seek(offset);
    m_tableOffset = offset;
    m_unitLength = c.u32();
    if (!c.ok() || m_unitLength == 0xffffffff || m_unitLength < 2 || !c.contains(offset + 4, m_unitLength))
        return lineTableError(offset, QStringLiteral(" does not fit or is 64-bit DWARF"));
    m_table = section.cursor(m_file.bigEndian()).subCursor(offset, 4 + std::uint64_t(m_unitLength));
    DataCursor h = m_table;
    h.seek(4);
    m_version = h.u16();
    if (m_version < 2 || m_version > 5)
        return lineTableError(offset, QStringLiteral(" has unsupported version %1").arg(m_version));
    if (m_version >= 5)
        h.skip(2); // address and segment-selector sizes
    m_headerLength = h.u32();
    m_minimumInstructionLength = h.u8();
    if (m_version >= 4)
        h.skip(1); // maximum_operations_per_instruction
    m_defaultIsStmt = h.u8() != 0;
    m_lineBase = h.s8();
    m_lineRange = h.u8();
    m_opcodeBase = h.u8();
    if (!h.ok())
        return lineTableError(offset, QStringLiteral(" refused: header cut short"));
    if (m_lineRange == 0)
        return lineTableError(offset, QStringLiteral(" refused: line_range is 0"));
    m_operandCounts.assign(m_opcodeBase, 0);
    for (int i = 1; i < m_opcodeBase; ++i)
        m_operandCounts[i] = h.u8();
    m_table = h; // continue from here
    m_unit.dwarf5LineTable = m_version >= 5;
    if (m_version >= 5)
        readVersion5Tables();
    else
        readVersion4Tables();
    if (!m_table.ok())
        return lineTableError(offset, QStringLiteral(": header cut short"));
    m_programStart = m_table.offset();
    return {};
}

void LineProgram::readVersion4Tables()
{
    DataCursor &c = m_table;
    while (c.ok() && !c.atEnd()) {
        const std::string_view directory = c.cString();
        if (directory.empty())
            break;
        m_unit.addIncludeDirectory(QString::fromLatin1(directory.data(), qsizetype(directory.size())));
    }
    while (c.ok() && !c.atEnd()) {
        const std::string_view name = c.cString();
        if (name.empty())
            break;
        const std::uint64_t directory = readUleb128(c);
        readUleb128(c);
        readUleb128(c);
        m_unit.addFileName(std::uint32_t(directory), QString::fromLatin1(name.data(), qsizetype(name.size())),
                           m_compilationDirectory);
    }
}

// Stops at the first entry it cannot read, with the table's cursor failed.
void LineProgram::readVersion5Tables()
{
    DataCursor &c = m_table;
    for (int table = 0; table < 2; ++table) {
        const std::uint8_t formatCount = c.u8();
        std::vector<std::pair<std::uint64_t, std::uint64_t>> formats;
        for (int i = 0; i < formatCount && c.ok(); ++i) {
            const std::uint64_t type = readUleb128(c);
            formats.emplace_back(type, readUleb128(c));
        }
        const std::uint64_t count = readUleb128(c);
        for (std::uint64_t i = 0; i < count && c.ok() && !c.atEnd(); ++i) {
            std::uint64_t directory = 0;
            const QString path = readLineFileEntry(formats, c, directory);
            if (!c.ok())
                return;
            if (path.isNull())
                continue;
            if (table == 0)
                m_unit.addIncludeDirectory(path);
            else
                m_unit.addFileName(std::uint32_t(directory), path, m_compilationDirectory);
        }
    }
}

QString LineProgram::readLineFileEntry(const std::vector<std::pair<std::uint64_t, std::uint64_t>> &formats,
                                       DataCursor &c, std::uint64_t &directoryIndex)
{
    QString path;
    for (const auto &[type, form] : formats) {
        if (type == LNCT_path && (form == DwarfForm::string || form == DwarfForm::strp
                                  || form == DwarfForm::line_strp)) {
            if (form == DwarfForm::string) {
                const std::string_view text = c.cString();
                if (c.ok())
                    path = QString::fromLatin1(text.data(), qsizetype(text.size()));
                continue;
            }
            const std::uint32_t offset = c.u32();
            path = QString::fromLatin1(form == DwarfForm::strp ? m_file.stringAt(offset) : m_file.lineStringAt(offset));
        } else if (type == LNCT_directory_index && form == DwarfForm::data1) {
            directoryIndex = c.u8();
        } else if (type == LNCT_directory_index && form == DwarfForm::data2) {
            directoryIndex = c.u16();
        } else if (type == LNCT_directory_index && form == DwarfForm::udata) {
            directoryIndex = readUleb128(c);
        } else if (!skipForm(c, form, m_file.bigEndian())) {
            m_file.message("line table: content type 0x%llx has unsupported form 0x%llx\n",
                           static_cast<unsigned long long>(type), static_cast<unsigned long long>(form));
            c.fail();
        }
    }
    return path;
}

void LineProgram::traceHeader(std::uint64_t offset)
{
    m_file.trace("offset 0x%X\n", unsigned(offset));
    m_file.trace("total_length: %d\n", int(m_unitLength));
    m_file.trace("version: %d\n", m_version);
    m_file.trace("prologue_length: %d\n", int(m_headerLength));
    m_file.trace("minimum_instruction_length: %d\n", m_minimumInstructionLength);
    m_file.trace("default_is_stmt: %d\n", int(m_defaultIsStmt));
    m_file.trace("line_base: %d\n", m_lineBase);
    m_file.trace("line_range: %d\n", m_lineRange);
    m_file.trace("opcode_base: %d\n", m_opcodeBase);
    m_file.trace("standard_opcode_lengths: 0x%X\n", unsigned(m_opcodeBase > 1 ? m_opcodeBase - 1 : 0));
    for (int i = 1; i < m_opcodeBase; ++i)
        m_file.trace("standard_opcode_lengths[%d]: 0x%X\n", i, m_operandCounts[i]);
    for (const QString &directory : m_unit.includeDirectories)
        m_file.trace("include_directory: %s\n", directory.toLatin1().constData());
    for (const QString &name : m_unit.fileNameList)
        m_file.trace("file_names: %s\n", name.toLatin1().constData());
    DataCursor peek = m_table;
    m_file.trace("0x%X\n", peek.atEnd() ? 0u : unsigned(peek.u8()));
}

std::uint32_t LineProgram::traceOffset(std::size_t programOffset) const
{
    // The table cursor counts from the table's unit_length field.
    return std::uint32_t(m_tableOffset + programOffset - 2);
}

void LineProgram::run(const std::function<void(const LineRow &)> &emit)
{
    DataCursor c = m_table;
    c.seek(m_programStart);
    auto reset = [this](LineRow &row) {
        row = LineRow{};
        row.isStmt = m_defaultIsStmt;
    };
    LineRow row;
    reset(row);
    while (c.ok() && !c.atEnd()) {
        const std::size_t opcodeOffset = c.offset();
        const std::uint8_t opcode = c.u8();
        if (opcode >= m_opcodeBase) {
            const unsigned adjusted = opcode - m_opcodeBase;
            row.line += m_lineBase + int(adjusted % m_lineRange);
            row.address += std::uint64_t(adjusted / m_lineRange) * m_minimumInstructionLength;
            m_file.trace("[0x%08x] Special opcode (%d) line: %d address: 0x%0llx\n", traceOffset(opcodeOffset),
                         int(adjusted), row.line, static_cast<unsigned long long>(row.address));
            emit(row);
        } else if (opcode == 0) {
            runExtended(c, row, opcodeOffset);
            if (row.endSequence) {
                emit(row);
                reset(row);
            }
        } else {
            runStandard(c, opcode, row, opcodeOffset, emit);
        }
    }
}

void LineProgram::runExtended(DataCursor &c, LineRow &row, std::size_t opcodeOffset)
{
    const std::uint64_t length = readUleb128(c);
    if (!c.ok() || c.atEnd() || length == 0 || length > c.remaining()) {
        c.seek(c.size()); // cut short: the program ends here
        return;
    }
    DataCursor operands = c.take(length);
    const std::uint8_t sub = operands.u8();
    const std::uint32_t at = traceOffset(opcodeOffset);
    switch (sub) {
    case LNE_end_sequence:
        m_file.trace("[0x%08x] DW_LNE_end_sequence\n\n", at);
        row.endSequence = true;
        break;
    case LNE_set_address: {
        const int size = m_file.is32Bit() ? 4 : 8;
        if (operands.remaining() < std::size_t(size))
            break;
        row.address = row.sequenceBase = operands.unsignedValue(size);
        m_file.trace("[0x%08x] DW_LNE_set_address(0x%llx)\n", at, static_cast<unsigned long long>(row.address));
        break;
    }
    case LNE_define_file: {
        const std::string_view name = operands.cString();
        const std::uint64_t directory = readUleb128(operands);
        const std::uint64_t time = readUleb128(operands);
        const std::uint64_t size = readUleb128(operands);
        if (!operands.ok())
            break;
        const QString text = QString::fromLatin1(name.data(), qsizetype(name.size()));
        m_file.trace("[0x%08x] DW_LNE_define_file(%s, %d, %d, %d)\n", at, text.toLatin1().constData(),
                     int(directory), int(time), int(size));
        m_unit.addFileName(std::uint32_t(directory), text, m_compilationDirectory);
        break;
    }
    case LNE_set_discriminator:
        m_file.trace("[0x%08x] DW_LNE_set_discriminator(%d)\n", at, int(readUleb128(operands)));
        break;
    default:
        m_file.message("[0x%08x] unknown DW_EXTENDED_OPCODE %d\n", at, sub);
        break;
    }
}

void LineProgram::runStandard(DataCursor &c, std::uint8_t opcode, LineRow &row, std::size_t opcodeOffset,
                              const std::function<void(const LineRow &)> &emit)
{
    const std::uint32_t at = traceOffset(opcodeOffset);
    switch (opcode) {
    case LNS_copy:
        m_file.trace("[0x%08x] DW_LNS_copy\n", at);
        emit(row);
        break;
    case LNS_advance_pc:
        m_file.trace("[0x%08x] DW_LNS_advance_pc\n", at);
        row.address += readUleb128(c) * m_minimumInstructionLength;
        break;
    case LNS_advance_line: {
        const std::int64_t delta = readSleb128(c);
        row.line += std::int32_t(delta);
        m_file.trace("[0x%08x] DW_LNS_advance_line(%d) = %d\n", at, int(delta), row.line);
        break;
    }
    case LNS_set_file:
        row.file = std::uint32_t(readUleb128(c));
        m_file.trace("[0x%08x] DW_LNS_set_file(%d)\n", at, int(row.file));
        break;
    case LNS_set_column:
        m_file.trace("[0x%08x] DW_LNS_set_column(%d)\n", at, int(readUleb128(c)));
        break;
    case LNS_negate_stmt:
        m_file.trace("[0x%08x] DW_LNS_negate_stmt\n", at);
        row.isStmt = !row.isStmt;
        break;
    case LNS_set_basic_block:
        m_file.trace("[0x%08x] DW_LNS_set_basic_block\n", at);
        break;
    case LNS_const_add_pc:
        m_file.trace("[0x%08x] DW_LNS_const_add_pc\n", at);
        row.address += std::uint64_t((255 - m_opcodeBase) / m_lineRange) * m_minimumInstructionLength;
        break;
    case LNS_fixed_advance_pc:
        m_file.trace("[0x%08x] DW_LNS_fixed_advance_pc\n", at);
        if (c.remaining() >= 2)
            row.address += c.u16();
        else
            c.seek(c.size());
        break;
    case LNS_set_prologue_end:
        m_file.trace("[0x%08x] unhandled DW_LNS_set_prologue_end\n", at);
        break;
    case LNS_set_epilogue_begin:
        m_file.trace("[0x%08x] unhandled DW_LNS_set_epilogue_begin\n", at);
        break;
    case LNS_set_isa:
        readUleb128(c);
        break;
    default:
        m_file.message("[0x%08x] unknown DW_OPCODE %d\n", at, opcode);
        for (int i = 0; i < m_operandCounts[opcode] && c.ok(); ++i)
            readUleb128(c);
        break;
    }
}

// ---- DwarfFile: line tables of the units

namespace {

enum : std::uint32_t { AtStmtList = 0x10, AtCompDir = 0x1b };

} // namespace

void DwarfFile::readLinePrograms(bool dropRowsAtZero)
{
    const bool haveAranges = m_haveAranges;
    for (const auto &unit : m_units)
        if (unit->rootEntry() && !unit->isTypeUnit)
            readLineProgram(haveAranges, unit.get(), dropRowsAtZero);
    if (!haveAranges)
        sortAddressRanges(m_addressRanges);
}

void DwarfFile::readLineProgram(bool haveAranges, DwarfCompilationUnit *unit, bool dropRowsAtZero)
{
    const DwarfDebuggingInformationEntry *root = unit ? unit->rootEntry() : nullptr;
    if (!root)
        return;
    DwarfAttributeValue value;
    QString compilationDirectory;
    if (root->findOwnAttribute(AtCompDir, value))
        compilationDirectory = value.text();
    bool haveRows = false;
    std::uint64_t lowest = 0;
    std::uint64_t highest = 0;
    bool version5 = false;
    if (root->findOwnAttribute(AtStmtList, value)) {
        LineProgram program(*this, *unit);
        if (program.readHeader(value.value, compilationDirectory)) {
            version5 = program.version() >= 5;
            // Paths are made once per file index, not once per row.
            std::unordered_map<std::uint32_t, SourceFileRecord *> records;
            bool sequenceHasRows = false;
            program.run([&](const LineRow &row) {
                if (row.endSequence) {
                    if (sequenceHasRows && row.address > highest)
                        highest = row.address; // rows cover code up to the sequence end
                    sequenceHasRows = false;
                    return;
                }
                if (!row.isStmt || row.line == 0)
                    return;
                if (dropRowsAtZero && (row.address == 0 || row.sequenceBase == 0))
                    return;
                auto found = records.find(row.file);
                if (found == records.end()) {
                    QString path = unit->fileName(row.file);
                    if (!path.isEmpty() && !path.startsWith(QLatin1Char('/')) && !compilationDirectory.isEmpty())
                        path = compilationDirectory + QLatin1Char('/') + path;
                    bool created = false;
                    found = records.emplace(row.file, m_sourceMap.fileRecord(Path(path), true, created)).first;
                }
                if (!found->second)
                    return;
                m_sourceMap.addLine(found->second, row.line, row.address + m_loadOffset);
                if (!haveRows || row.address < lowest)
                    lowest = row.address;
                if (!haveRows || row.address >= highest)
                    highest = row.address + 1;
                haveRows = true;
                sequenceHasRows = true;
            });
        }
    }
    if (haveAranges)
        return;
    // Without .debug_aranges the unit's own ranges serve the look-up by
    // address. Ranges are [start, end): the first address after a unit's code
    // does not belong to it.
    auto addRange = [&](std::uint64_t start, std::uint64_t end) {
        if (end > start)
            addAddressRange(m_addressRanges, unit->offset, start, end - start);
    };
    if (root->findOwnAttribute(DwarfAt::ranges, value)) {
        if (version5 || unit->version >= 5) {
            DwarfRangeList ranges;
            readUnitRangeList(*this, *unit, value.value, value.form == DwarfForm::rnglistx, ranges);
            for (const auto &[low, high] : ranges)
                addRange(low, high);
        } else {
            const DwarfSection &section = this->section(DwarfSectionId::Ranges);
            DataCursor c = section.cursor(m_bigEndian);
            const int size = m_is32Bit ? 4 : 8;
            if (!section.isEmpty() && c.seek(value.value)) {
                // The list ends at a (0, 0) pair: in an object file a range
                // may well begin at 0.
                const std::uint64_t baseSelector = size == 8 ? ~std::uint64_t(0) : 0xffffffffu;
                std::uint64_t base = 0;
                while (c.remaining() >= std::size_t(2 * size)) {
                    const std::uint64_t begin = c.unsignedValue(size);
                    const std::uint64_t end = c.unsignedValue(size);
                    if (begin == 0 && end == 0)
                        break;
                    if (begin == baseSelector)
                        base = end;
                    else if (begin != end)
                        addRange(base + begin, base + end);
                }
            }
        }
        return;
    }
    DwarfAttributeValue low;
    DwarfAttributeValue high;
    if (root->findOwnAttribute(DwarfAt::low_pc, low) && root->findOwnAttribute(DwarfAt::high_pc, high)) {
        const bool isAddress = high.form == DwarfForm::addr || high.formClass == DwarfFormClass::Reference;
        addRange(low.value, isAddress ? high.value : low.value + high.value);
        return;
    }
    if (haveRows)
        addRange(lowest, highest);
}
