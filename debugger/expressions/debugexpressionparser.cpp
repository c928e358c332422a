/*
 * Moves the bytes of target objects between the debugged program and a stack of memory blocks. A
 * marker's location kind decides where a block comes from: target memory, a register, or the
 * marker's own constant. Small objects are copied whole and reach the target only through
 * writeBack(), while lazy blocks go to the target through TargetAccess. A caller pushes a marker's
 * block, reads or writes at its cursor, writes it back if it changed, and pops it. writeBack()
 * must get the marker the front block was made from, since the block itself does not record its
 * origin.
 */
#include "debugger/expressions/debugexpressionparser.h"

#include "debugger/expressions/floatformats.h"
#include "debugger/expressions/markertype.h"
#include "debugger/expressions/parserexception.h"
#include "support/byteorder.h"

#include <QByteArray>

#include <bit>
#include <cstring>

namespace {

constexpr std::uint32_t longestString = 1024;

// Bytes a marker's storage spans: its size, and one more byte when a bit
// field runs into the byte after its unit.
std::uint32_t storageCount(const DebugMarkerType &marker)
{
    // A negative size counts as 0 here; constantBlock() gives it a meaning of its own. A 4-byte
    // unit with a negative bit offset spans 5 bytes.
    const std::uint32_t size = marker.size < 0 ? 0u : std::uint32_t(marker.size);
    return size + (marker.bitOffset < 0 ? 1u : 0u);
}

bool isMemoryKind(qint32 location)
{
    // Relies on the memory kinds being consecutive values from Space0 to Memory.
    return location >= DebugMarkerType::Space0 && location <= DebugMarkerType::Memory;
}

QByteArray zeroBytes(std::uint32_t count)
{
    return QByteArray(qsizetype(count), '\0');
}

unsigned char *bytesOf(QByteArray &bytes)
{
    return reinterpret_cast<unsigned char *>(bytes.data());
}

[[noreturn]] void tooLarge()
{
    throw ParserException(QStringLiteral("object too large"));
}

} // namespace

DebugExpressionParser::DebugExpressionParser(Lexer *lexer, int wordSize, bool bigEndian)
    : ExpressionParser(lexer, wordSize), bigEndian(bigEndian)
{
}

DebugExpressionParser::~DebugExpressionParser() = default;

std::uint64_t DebugExpressionParser::wrapAddress(std::uint64_t address) const
{
    return wordSize >= 8 ? address : address & 0xffffffffu;
}

// The marker knows how wide the target's addresses are: on a 64-bit target
// they are wider than the word (the size of int).
std::uint64_t DebugExpressionParser::markerAddress(const DebugMarkerType &marker)
{
    // The offset is added before wrapping, so the sum wraps as a whole: with 4-byte addresses,
    // 0xfffffff0 plus 0x20 gives 0x10.
    const std::uint64_t address = marker.address + marker.offset;
    return marker.addressSize >= 8 ? address : address & 0xffffffffu;
}

MemoryBlockInterface *DebugExpressionParser::currentBlock() const
{
    return memoryStack.empty() ? nullptr : memoryStack.front().get();
}

void DebugExpressionParser::pushMemory(DebugMarkerType *marker, bool lazy)
{
    if (!marker)
        return;
    // A location kind that has no block leaves the stack as it was, so a caller that pops
    // afterwards would remove an older block. memoryDepth() tells whether a block was added.
    std::unique_ptr<MemoryBlockInterface> block = memoryBlockFor(*marker, lazy);
    if (block)
        memoryStack.push_front(std::move(block));
}

// Chooses the block by location kind and returns null for a kind it does not know. The limit is
// inclusive: 65536 bytes are still copied at once, 65537 are read on demand.
std::unique_ptr<MemoryBlockInterface> DebugExpressionParser::memoryBlockFor(const DebugMarkerType &marker,
                                                                           bool lazy)
{
    const std::uint32_t count = storageCount(marker);
    const std::uint64_t start = markerAddress(marker);
    if (isMemoryKind(marker.location)) {
        if (lazy || count > maximumHostBlock)
            return std::make_unique<LazyMemoryBlock>(&m_targetAccess, marker.location, start, count);
        // An object of size 0 in main memory is taken as a zero-terminated text. The terminator is
        // appended because readString() returns the text alone, and code reading the block needs
        // to find its end.
        if (marker.location == DebugMarkerType::Memory && count == 0) {
            QByteArray text = readString(start, longestString).toLatin1();
            text.append('\0');
            return std::make_unique<MemoryBlock>(text, bigEndian);
        }
        QByteArray bytes = zeroBytes(count);
        if (count != 0)
            readKind(marker.location, start, count, bytesOf(bytes));
        return std::make_unique<MemoryBlock>(bytes, bigEndian);
    }
    if (marker.location == DebugMarkerType::Constant)
        return constantBlock(marker, count);
    if (marker.location == DebugMarkerType::Register) {
        // The sum is made in 64 bits so that a huge offset cannot slip past the limit: 8 +
        // 0xffffffff would wrap to 7 in 32 bits.
        const std::uint64_t total = std::uint64_t(count) + marker.offset;
        if (total > maximumHostBlock)
            tooLarge();
        QByteArray bytes = zeroBytes(std::uint32_t(total));
        readRegister(std::uint32_t(marker.address), std::uint32_t(total), std::uint32_t(marker.bitOffset / 8),
                     bytesOf(bytes));
        auto block = std::make_unique<MemoryBlock>(bytes, bigEndian);
        // The block starts at the beginning of the register part and the cursor moves to the
        // object. For a 1-byte object at offset 1, two bytes are read and the cursor stands at 1,
        // so writeBack() can later store both bytes with the first one unchanged.
        block->seek(marker.offset);
        return block;
    }
    return nullptr;
}

// A constant's bytes come from the marker alone: the first 8 from its address
// field, the rest from its high part, or all of them from the bytes it owns.
std::unique_ptr<MemoryBlockInterface> DebugExpressionParser::constantBlock(const DebugMarkerType &marker,
                                                                          std::uint32_t count)
{
    if (marker.size < 0) {
        // A negative size means that the marker owns its bytes: -20 stands for 20 bytes of
        // constantBytes. The negation is done in 64 bits because the smallest 32-bit value has no
        // positive counterpart. If fewer bytes are present, zeros fill the rest.
        const std::uint64_t wanted = std::uint64_t(-std::int64_t(marker.size));
        if (wanted > maximumHostBlock)
            tooLarge();
        QByteArray bytes = marker.constantBytes.left(qsizetype(wanted));
        bytes.append(zeroBytes(std::uint32_t(wanted - std::uint64_t(bytes.size()))));
        return std::make_unique<MemoryBlock>(bytes, bigEndian);
    }
    if (count > maximumHostBlock)
        tooLarge();
    QByteArray bytes = zeroBytes(count);
    // A 12-byte constant takes 8 bytes from the address field and 4 from the high part; one of up
    // to 8 bytes uses the address field alone.
    if (count >= 9) {
        putUint64(bytesOf(bytes), 0, marker.address, bigEndian);
        putUintN(bytesOf(bytes), 8, marker.highPart(), int(count - 8), bigEndian);
    } else {
        putUintN(bytesOf(bytes), 0, marker.address, int(count), bigEndian);
    }
    return std::make_unique<MemoryBlock>(bytes, bigEndian);
}

// Does nothing on an empty stack or a null marker. The block stays on the stack, so popMemory() is
// still the caller's task.
void DebugExpressionParser::writeBack(DebugMarkerType *marker)
{
    MemoryBlockInterface *current = currentBlock();
    if (!current || !marker)
        return;
    current->rewind();
    if (marker->location == DebugMarkerType::Constant)
        throw ParserException(QStringLiteral("can't update a constant"));
    // Only a MemoryBlock holds a host copy that has to be stored; other blocks end here.
    auto *block = dynamic_cast<MemoryBlock *>(current);
    if (!block)
        return;
    const std::uint32_t count = storageCount(*marker);
    const std::uint64_t start = markerAddress(*marker);
    QByteArray bytes = block->bytes();
    if (isMemoryKind(marker->location)) {
        // The length is bounded by the marker and by the block, so the buffer is not read past its
        // end. For a text read through a marker of size 0 the length is 0, and the text is not
        // stored.
        const std::uint32_t length = std::min<std::uint32_t>(count, std::uint32_t(bytes.size()));
        writeKind(marker->location, start, length, bytesOf(bytes));
    } else if (marker->location == DebugMarkerType::Register) {
        block->skip(int(marker->offset));
        // Covers the bytes before the object too, matching the range that memoryBlockFor() read
        // from the register.
        const std::uint32_t length =
            std::min<std::uint64_t>(std::uint64_t(count) + marker->offset, std::uint64_t(bytes.size()));
        writeRegister(std::uint32_t(marker->address), length, std::uint32_t(marker->bitOffset / 8),
                      bytesOf(bytes));
    }
}

void DebugExpressionParser::popMemory()
{
    if (!memoryStack.empty())
        memoryStack.pop_front();
}

// An unknown kind leaves the buffer untouched and raises no error, so callers check the kind with
// isMemoryKind() first.
void DebugExpressionParser::readKind(int kind, std::uint64_t address, std::uint32_t length,
                                     unsigned char *buffer)
{
    switch (kind) {
    case DebugMarkerType::Space0: readSpace0(address, length, buffer); break;
    case DebugMarkerType::Space1: readSpace1(address, length, buffer); break;
    case DebugMarkerType::Space2: readSpace2(address, length, buffer); break;
    case DebugMarkerType::Memory: readMemory(address, length, buffer); break;
    default: break;
    }
}

void DebugExpressionParser::writeKind(int kind, std::uint64_t address, std::uint32_t length,
                                      const unsigned char *buffer)
{
    switch (kind) {
    case DebugMarkerType::Space0: writeSpace0(address, length, buffer); break;
    case DebugMarkerType::Space1: writeSpace1(address, length, buffer); break;
    case DebugMarkerType::Space2: writeSpace2(address, length, buffer); break;
    case DebugMarkerType::Memory: writeMemory(address, length, buffer); break;
    default: break;
    }
}

// The debugger's reads and writes throw ParserException on failure, which
// passes through the block to the evaluator's caller.
bool DebugExpressionParser::TargetAccess::readTargetMemory(int kind, std::uint64_t address,
                                                           std::uint32_t length, unsigned char *destination)
{
    if (!isMemoryKind(kind))
        return false;
    m_parser.readKind(kind, address, length, destination);
    return true;
}

bool DebugExpressionParser::TargetAccess::writeTargetMemory(int kind, std::uint64_t address,
                                                            std::uint32_t length, const unsigned char *source)
{
    if (!isMemoryKind(kind))
        return false;
    m_parser.writeKind(kind, address, length, source);
    return true;
}

double DebugExpressionParser::readFloat(int size)
{
    MemoryBlockInterface *block = currentBlock();
    if (!block)
        return 0.0;
    switch (size) {
    case 2: return double(halfToFloat(quint16(block->readUint(2))));
    case 4: return double(std::bit_cast<float>(std::uint32_t(block->readUint(4))));
    case 8: return std::bit_cast<double>(block->readUint(8));
    case 16: {
        // Two separate statements, because each read moves the cursor and the order in which
        // function arguments are evaluated is not fixed.
        const std::uint64_t low = block->readUint(8);
        const std::uint64_t high = block->readUint(8);
        return binary128ToDouble(low, high);
    }
    default: return 0.0;
    }
}

void DebugExpressionParser::writeFloat(int size, double value)
{
    MemoryBlockInterface *block = currentBlock();
    if (!block)
        return;
    switch (size) {
    case 2: block->writeUint(floatToHalf(float(value)), 2); break;
    // The value is rounded to float before its bits are taken: 1.5 is stored as 0x3fc00000. The
    // 8-byte case keeps the bits of the double as they are.
    case 4: block->writeUint(std::bit_cast<std::uint32_t>(float(value)), 4); break;
    case 8: block->writeUint(std::bit_cast<std::uint64_t>(value), 8); break;
    case 16: {
        const Binary128 quad = doubleToBinary128(value);
        block->writeUint(quad.low, 8);
        block->writeUint(quad.high, 8);
        break;
    }
    default: break;
    }
}

// Commas and closing brackets count only at depth 1, so nested arguments stay whole: "map<int,
// vector<char>>" gives "map", "int" and " vector<char>".
QStringList splitTemplateName(const QString &text)
{
    QStringList parts;
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    if (open < 0)
        return parts;
    parts.append(text.left(open));
    int depth = 1;
    qsizetype start = open + 1;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            ++depth;
        } else if (c == QLatin1Char(',') && depth == 1) {
            parts.append(text.mid(start, i - start));
            start = i + 1;
        } else if (c == QLatin1Char('>')) {
            if (depth == 1) {
                // An empty last argument is not added, so "A<>" gives just "A". Text after the
                // matching bracket is ignored, and without that bracket the last argument is left
                // out.
                if (i > start)
                    parts.append(text.mid(start, i - start));
                break;
            }
            --depth;
        }
    }
    return parts;
}
