// The disassembly cache of SymbolicDebuggerInterface: the current range, the
// listed blocks (most recent first), the target memory copied for listing,
// and the listing itself with its optional source and label lines.

#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "support/path.h"

#include <cstring>
#include <limits>

namespace {

// Instructions listed without a header before a source line change writes one
// even when no lines are skipped.
constexpr int headerInterval = 10;
// Source lines shown before a line that follows a gap.
constexpr int contextLines = 4;
// How far a new range reaches on each side of its address, and how far one extension moves a
// bound, as addressBefore and addressAfter measure it.
constexpr quint32 rangeMargin = 256;

// Fifty dashes are enough to fill any header to 60 characters before the cut. For "main.c" and 12
// the text part takes 17, so 43 dashes remain; a very long file name pushes the line number out
// instead.
QString sourceHeader(const Path &file, int firstLine)
{
    QString header = QLatin1String("--- ") + file.fileName() + QLatin1String(" -- ") + QString::number(firstLine)
        + QLatin1Char(' ') + QString(50, QLatin1Char('-'));
    header.truncate(60);
    return header;
}

} // namespace

// Progress of one disassembleRange run, shared with listSourceLines. The line counter is the
// 1-based number of the line appended next, so every append to the block must raise it; otherwise
// the index would pair addresses with the wrong lines.
struct SymbolicDebuggerInterface::ListingState
{
    int lineCounter = 1;
    Path previousFile;
    // The first line of previousFile that has not been passed yet; the next source listing
    // continues from here.
    int nextSourceLine = 1;
    int lastSourceLine = 0;
    int instructionsSinceHeader = 0;
};

// The current range is kept, so the next disassembly() lists the same range again from freshly
// read memory. Block pointers handed out earlier are dead after this.
void SymbolicDebuggerInterface::clearDisassembly()
{
    m_blocks.clear();
    m_disassemblyMemory.reset();
    m_disassemblyMemoryLength = 0;
    m_disassemblyMemoryStart = 0;
}

// The block stays owned by the cache. The pointer holds until clearDisassembly or until a later
// listing discards that block.
DisassemblyBlock *SymbolicDebuggerInterface::disassembly(QStringList &lines)
{
    DisassemblyBlock *block = blockOfRange(m_rangeStart, m_rangeEnd);
    if (!block)
        block = disassembleRange();
    if (block)
        lines = block->lines;
    return block;
}

// Moves one bound only and lists nothing; the longer range no longer matches the cached block, so
// the next disassembly() makes a new one.
void SymbolicDebuggerInterface::extendDisassembly(bool upwards)
{
    if (upwards)
        m_rangeStart = addressBefore(m_rangeStart, rangeMargin);
    else
        m_rangeEnd = addressAfter(m_rangeEnd, rangeMargin);
}

// When no block holds the address, the current range moves around it, so this call can change what
// disassembly() lists next.
int SymbolicDebuggerInterface::disassemblyLineOfAddress(quint64 address)
{
    DisassemblyBlock *block = blockHolding(address);
    if (!block) {
        setDisassemblyAddress(address);
        block = blockHolding(address);
    }
    int line = -1;
    if (block && block->index.lineOfAddress(address, &line))
        return line;
    return -1;
}

// Unlike disassemblyLineOfAddress this leaves the range alone and answers only from the complete
// block of exactly the current range.
int SymbolicDebuggerInterface::disassemblyLineInRange(quint64 address) const
{
    const DisassemblyBlock *block = blockOfRange(m_rangeStart, m_rangeEnd);
    int line = -1;
    if (block && block->holds(address) && block->index.lineOfAddress(address, &line))
        return line;
    return -1;
}

quint64 SymbolicDebuggerInterface::disassemblyAddressOfLine(int line)
{
    const DisassemblyBlock *block = blockOfRange(m_rangeStart, m_rangeEnd);
    uint64_t address = 0;
    uint32_t length = 0;
    if (block && block->index.addressOfLine(line, &address, &length))
        return address;
    // All ones stands for no address, because 0 can be a real one.
    return ~quint64(0);
}

void SymbolicDebuggerInterface::setDisassemblyAddress(quint64 address)
{
    // Taking over the bounds of a cached block lets blockOfRange match it exactly, so a complete
    // block is shown again without a new listing.
    if (const DisassemblyBlock *block = blockHolding(address))
        setDisassemblyRange(block->start, block->end);
    else
        setDisassemblyRangeAround(address);
}

void SymbolicDebuggerInterface::setDisassemblyRangeAround(quint64 address)
{
    setDisassemblyRange(addressBefore(address, rangeMargin), addressAfter(address, rangeMargin));
}

void SymbolicDebuggerInterface::setDisassemblyRange(quint64 start, quint64 end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
}

DisassemblyBlock *SymbolicDebuggerInterface::blockHolding(quint64 address) const
{
    // Blocks may overlap; the search runs from the front, so the most recent listing wins.
    for (const auto &block : m_blocks) {
        if (block->holds(address))
            return block.get();
    }
    return nullptr;
}

DisassemblyBlock *SymbolicDebuggerInterface::blockOfRange(quint64 start, quint64 end) const
{
    for (const auto &block : m_blocks) {
        // Both bounds must be equal: a larger block that contains the range is not used, and an
        // incomplete one is passed over so that it gets listed again.
        if (block->start == start && block->end == end && block->complete)
            return block.get();
    }
    return nullptr;
}

void SymbolicDebuggerInterface::discardBlockCovering(quint64 start, quint64 end)
{
    // Drops the first block that contains the whole range, an equal one included. For 0x100 to
    // 0x200 a block of 0x80 to 0x200 goes, while one of 0x100 to 0x180 stays. The erase
    // invalidates the iterator, hence the immediate return.
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        if ((*it)->start <= start && (*it)->end >= end) {
            m_blocks.erase(it);
            return;
        }
    }
}

// ---- the disassembly memory

bool SymbolicDebuggerInterface::coversDisassemblyMemory(quint64 address, quint32 length) const
{
    if (!m_disassemblyMemory || address < m_disassemblyMemoryStart)
        return false;
    const quint64 offset = address - m_disassemblyMemoryStart;
    // Comparing with what is left after the offset avoids the overflow that address + length could
    // have. With a copy of 0x200 bytes at 0x1000, address 0x1180 leaves 0x80: a length of 0x80
    // fits, 0x81 does not.
    return offset <= m_disassemblyMemoryLength && length <= m_disassemblyMemoryLength - offset;
}

void SymbolicDebuggerInterface::ensureDisassemblyMemory(quint64 address, quint32 length)
{
    if (coversDisassemblyMemory(address, length))
        return;
    // There is a single copy, so replacing it invalidates pointers from disassemblyMemoryAt.
    // make_unique zeroes the buffer, so bytes the read does not fill are 0.
    m_disassemblyMemory = std::make_unique<unsigned char[]>(length);
    m_disassemblyMemoryStart = address;
    m_disassemblyMemoryLength = length;
    readMemoryForDisassembly(address, length, m_disassemblyMemory.get());
}

void SymbolicDebuggerInterface::setDisassemblyMemory(quint64 address, quint32 length, const unsigned char *bytes)
{
    // A range already covered keeps its present bytes and the given ones are not copied.
    if (coversDisassemblyMemory(address, length))
        return;
    m_disassemblyMemory = std::make_unique<unsigned char[]>(length);
    m_disassemblyMemoryStart = address;
    m_disassemblyMemoryLength = length;
    if (length)
        std::memcpy(m_disassemblyMemory.get(), bytes, length);
}

const unsigned char *SymbolicDebuggerInterface::disassemblyMemoryAt(quint64 address, quint32 &length) const
{
    // The length returned is what remains from the address to the end of the copy, the limit for
    // reading through the pointer: address 0x11F0 in 0x200 bytes at 0x1000 gives 16. Outside the
    // copy it is 0 with a null pointer.
    length = 0;
    if (!coversDisassemblyMemory(address, 1))
        return nullptr;
    const quint32 offset = quint32(address - m_disassemblyMemoryStart);
    length = m_disassemblyMemoryLength - offset;
    return m_disassemblyMemory.get() + offset;
}

// ---- listing

DisassemblyBlock &SymbolicDebuggerInterface::newDisassemblyBlock()
{
    // This has to come before the insertion: the new block covers the range too and, being in
    // front, would be the one discarded.
    discardBlockCovering(m_rangeStart, m_rangeEnd);
    auto made = std::make_unique<DisassemblyBlock>();
    made->start = m_rangeStart;
    made->end = m_rangeEnd;
    m_blocks.insert(m_blocks.begin(), std::move(made));
    return *m_blocks.front();
}

DisassemblyBlock *SymbolicDebuggerInterface::disassembleRange()
{
    const bool showLabels = m_owner && m_owner->disassemblyShowLabels();
    const bool showSource = m_owner && m_owner->disassemblyShowSource();

    DisassemblyBlock &block = newDisassemblyBlock();

    // A range that ends at or below its start, or is longer than any listing
    // the windows ask for, stays empty: nothing is read or allocated.
    if (m_rangeEnd <= m_rangeStart || m_rangeEnd - m_rangeStart > maximumDisassemblyRange)
        return &block;
    const quint32 length = quint32(m_rangeEnd - m_rangeStart);
    ensureDisassemblyMemory(m_rangeStart, length);

    ListingState state;
    auto append = [&](const QString &text) {
        block.lines.append(text);
        ++state.lineCounter;
    };
    for (quint64 address = m_rangeStart; address < m_rangeEnd;) {
        Path file;
        int line = 0;
        // One source line often has several instruction runs; comparing with the last listed line
        // keeps it from being repeated before each.
        if (showSource && lineStartingAt(address, file, line) && line != state.lastSourceLine)
            listSourceLines(block, file, line, state);
        QString label;
        if (showLabels && labelAt(address, label))
            append(QLatin1Char('<') + label + QLatin1Char('>'));

        int instructionLength = 0;
        bool hasTarget = false;
        quint64 target = 0;
        const QString text = disassembleInstruction(address, instructionLength, hasTarget, target);
        // A null text ends the listing early; the block keeps the lines gathered so far.
        if (text.isNull())
            break;
        QString instruction = QLatin1String("    ") + text;
        QString targetLabel;
        if (showLabels && hasTarget && labelAt(target, targetLabel))
            instruction += QLatin1String(" <") + targetLabel + QLatin1Char('>');
        // The entry is added before the append, while the counter still names the instruction's
        // own line. Header, source and label lines get no entry.
        block.index.add(state.lineCounter, address, quint32(instructionLength > 0 ? instructionLength : 0));
        append(instruction);
        ++state.instructionsSinceHeader;
        // An instruction without length, or one that runs past the top of the
        // address space, would never reach the end of the range.
        const quint64 next = address + quint64(instructionLength > 0 ? instructionLength : 0);
        if (next <= address)
            break;
        address = next;
    }
    block.index.sort();
    return &block;
}

void SymbolicDebuggerInterface::listSourceLines(DisassemblyBlock &block, const Path &file, int line,
                                                ListingState &state)
{
    auto appendSource = [&](int number) {
        // simplified() strips the indentation. Lines that are blank or have no text are left out
        // and not counted.
        const QString text = m_owner ? m_owner->sourceLineText(file, number).simplified() : QString();
        if (!text.isEmpty()) {
            block.lines.append(text);
            ++state.lineCounter;
        }
    };
    if (!(file == state.previousFile)) {
        state.nextSourceLine = 1;
        state.previousFile = file;
    }
    state.lastSourceLine = line;
    const int next = state.nextSourceLine;
    const int first = next < line && line - next > contextLines ? line - contextLines : next;
    // When the line directly follows the previous one, first equals line and a header appears only
    // after more than 10 instructions without one.
    if (state.instructionsSinceHeader > headerInterval || first != line) {
        block.lines.append(sourceHeader(file, first));
        ++state.lineCounter;
        state.instructionsSinceHeader = 0;
    }
    for (int number = first; number < line; ++number)
        appendSource(number);
    appendSource(line);
    // The guard avoids signed overflow at the largest line number.
    state.nextSourceLine = line < std::numeric_limits<int>::max() ? line + 1 : line;
}
