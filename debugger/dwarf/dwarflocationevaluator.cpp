#include "debugger/dwarf/dwarflocationevaluator.h"

#include "objectfile/dwarfconstants.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarfform.h"
#include "objectfile/dwarftags.h"
#include "objectfile/dwarfunit.h"
#include "support/datacursor.h"
#include "support/scopedcount.h"

#include <bit>

namespace {

constexpr std::uint32_t locationEncodingFloat = 0x04;
constexpr std::uint32_t locationEncodingSigned = 0x05;
constexpr std::uint32_t locationEncodingSignedChar = 0x06;
constexpr std::uint32_t locationEncodingSignedFixed = 0x0d;
constexpr std::uint32_t locationAttributeByteSize = 0x0b;
constexpr std::uint32_t locationAttributeEncoding = 0x3e;

std::int64_t signExtend(std::uint64_t value, int bytes)
{
    if (bytes >= 8)
        return std::int64_t(value);
    const int shift = 64 - 8 * bytes;
    return std::int64_t(value << shift) >> shift;
}

} // namespace

// One run over one expression: the cursor, the stack and the operations.
class DwarfLocationExpressionEvaluator::Run
{
public:
    Run(DwarfLocationExpressionEvaluator &evaluator, const DwarfDebuggingInformationEntry *entry,
        const std::uint8_t *bytes, std::uint32_t length)
        : e(evaluator), entry(entry), unit(entry ? entry->unit : nullptr), file(entry ? entry->file() : nullptr),
          cursor(bytes, bytes ? length : 0,
                 evaluator.m_bigEndian ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little),
          width(evaluator.m_targetAddressSize)
    {
    }

    // Carries out operations until the end; false ends the run early.
    void execute()
    {
        while (!cursor.atEnd()) {
            if (e.m_operationsLeft <= 0)
                return;
            --e.m_operationsLeft;
            if (!step(cursor.u8()))
                return;
        }
    }

    LocationStack stack;

private:
    // Address arithmetic that DWARF leaves to the target's address size.
    std::uint64_t wrap(std::uint64_t value) const { return width >= 8 ? value : value & 0xffffffffu; }
    std::int64_t signedAtWidth(std::uint64_t value) const { return signExtend(value, width); }
    unsigned shiftMask() const { return width >= 8 ? 63u : 31u; }

    void push(std::uint64_t value, std::int32_t kind = LocationStackEntry::Address,
              const DwarfDebuggingInformationEntry *type = nullptr)
    {
        LocationStackEntry item;
        item.value = value;
        item.kind = kind;
        item.type = type;
        stack.push_back(item);
    }
    std::uint64_t pop()
    {
        if (stack.empty())
            return 0;
        const std::uint64_t value = stack.back().value;
        stack.pop_back();
        return value;
    }
    std::uint64_t pick(std::size_t depth) const
    {
        return stack.size() > depth ? stack[stack.size() - 1 - depth].value : 0;
    }

    // Fixed-size operands: false (the run ends) when they do not fit.
    bool fixed(int size, std::uint64_t &value)
    {
        if (cursor.remaining() < std::size_t(size))
            return false;
        value = cursor.unsignedValue(size);
        return true;
    }
    std::uint64_t uleb() { return readUleb128(cursor); }
    std::int64_t sleb() { return readSleb128(cursor); }

    // The type entry at a unit offset; for the conversions 0 names the
    // generic type.
    const DwarfDebuggingInformationEntry *typeAt(std::uint64_t unitOffset, bool zeroIsGeneric = false) const
    {
        if (!unit || (zeroIsGeneric && unitOffset == 0))
            return nullptr;
        return unit->entryAtOffset(unitOffset);
    }

    bool step(std::uint8_t op);
    bool constant(std::uint8_t op);
    bool stackOperation(std::uint8_t op);
    bool arithmetic(std::uint8_t op);
    bool comparison(std::uint8_t op);
    bool jump(std::uint8_t op);
    bool registers(std::uint8_t op);
    bool pieces(std::uint8_t op);
    bool typed(std::uint8_t op);
    bool addressOperand();
    bool addressIndex(std::int32_t kind);
    bool implicitValue();
    bool frameBaseOffset();
    bool entryValue();
    void addTyped();

    DwarfLocationExpressionEvaluator &e;
    const DwarfDebuggingInformationEntry *entry;
    DwarfCompilationUnit *unit;
    DwarfFile *file;
    DataCursor cursor;
    int width;
};

bool DwarfLocationExpressionEvaluator::Run::step(std::uint8_t op)
{
    if (op >= 0x30 && op <= 0x4f) { // DW_OP_lit0 .. lit31
        push(op - 0x30u);
        return true;
    }
    if ((op >= 0x50 && op <= 0x92) || op == 0x9c)
        return registers(op);
    switch (op) {
    case 0x03: return addressOperand();
    case 0x06: push(e.readWord(pop())); return true;
    case 0x08: case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d: case 0x0e: case 0x0f: case 0x10: case 0x11:
        return constant(op);
    case 0x12: case 0x13: case 0x14: case 0x15: case 0x16: case 0x17: return stackOperation(op);
    case 0x19: case 0x1a: case 0x1b: case 0x1c: case 0x1d: case 0x1e: case 0x1f: case 0x20: case 0x21:
    case 0x22: case 0x23: case 0x24: case 0x25: case 0x26: case 0x27:
        return arithmetic(op);
    case 0x28: case 0x2f: return jump(op);
    case 0x29: case 0x2a: case 0x2b: case 0x2c: case 0x2d: case 0x2e: return comparison(op);
    case 0x93: case 0x9d: case 0x9e: case 0x9f: return pieces(op);
    case 0x94: { // DW_OP_deref_size
        std::uint64_t count = 0;
        if (!fixed(1, count))
            return false;
        push(e.readMemoryValue(pop(), std::uint32_t(count)));
        return true;
    }
    case 0x96: return true; // DW_OP_nop
    case 0x9b: case 0xe0: push(wrap(pop() + e.threadLocalBase())); return true;
    case 0xa1: return addressIndex(LocationStackEntry::Address);
    case 0xa2: return addressIndex(LocationStackEntry::Value);
    case 0xa3: case 0xf3: return entryValue();
    case 0xa4: case 0xf4: case 0xa5: case 0xf5: case 0xa8: case 0xf7: case 0xa9: case 0xf9: return typed(op);
    default: return false;
    }
}

bool DwarfLocationExpressionEvaluator::Run::constant(std::uint8_t op)
{
    if (op == 0x10) {
        push(uleb());
        return true;
    }
    if (op == 0x11) {
        push(std::uint64_t(sleb()));
        return true;
    }
    const int size = 1 << ((op - 0x08) / 2); // const1, const2, const4, const8
    const bool isSigned = (op & 1) != 0;
    std::uint64_t value = 0;
    if (!fixed(size, value))
        return false;
    push(isSigned ? std::uint64_t(signExtend(value, size)) : value);
    return true;
}

bool DwarfLocationExpressionEvaluator::Run::stackOperation(std::uint8_t op)
{
    switch (op) {
    case 0x12: push(pick(0)); break;  // dup
    case 0x13: pop(); break;          // drop
    case 0x14: push(pick(1)); break;  // over
    case 0x15: {                      // pick
        std::uint64_t depth = 0;
        if (!fixed(1, depth))
            return false;
        push(pick(std::size_t(depth)));
        break;
    }
    case 0x16: { // swap
        const std::uint64_t a = pop();
        const std::uint64_t b = pop();
        push(a);
        push(b);
        break;
    }
    case 0x17: { // rot
        const std::uint64_t a = pop();
        const std::uint64_t b = pop();
        const std::uint64_t c = pop();
        push(a);
        push(c);
        push(b);
        break;
    }
    default: return false;
    }
    return true;
}

bool DwarfLocationExpressionEvaluator::Run::arithmetic(std::uint8_t op)
{
    switch (op) {
    case 0x19: { // abs: the magnitude as an unsigned number, also of the most negative value
        const std::int64_t v = signedAtWidth(pop());
        push(wrap(v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v)));
        return true;
    }
    case 0x1b: { // div
        if (stack.empty())
            return false;
        const std::int64_t divisor = signedAtWidth(pop());
        if (divisor == 0)
            return false;
        const std::int64_t dividend = signedAtWidth(pop());
        // The most negative value divided by -1 wraps to itself.
        const std::uint64_t quotient = divisor == -1 ? 0 - std::uint64_t(dividend)
                                                     : std::uint64_t(dividend / divisor);
        push(std::uint64_t(signedAtWidth(quotient)));
        return true;
    }
    case 0x1d: { // mod
        const std::uint64_t a = wrap(pop());
        if (a == 0)
            return false;
        push(wrap(pop()) % a);
        return true;
    }
    case 0x22: addTyped(); return true;
    case 0x23: push(pop() + uleb()); return true;
    case 0x1f: push(0 - pop()); return true;
    case 0x20: push(~pop()); return true;
    default: break;
    }
    const std::uint64_t a = pop();
    const std::uint64_t b = pop();
    switch (op) {
    case 0x1a: push(b & a); break;
    case 0x21: push(b | a); break;
    case 0x27: push(b ^ a); break;
    case 0x1c: push(wrap(b - a)); break;
    case 0x1e: push(b * a); break;
    case 0x24: push(wrap(wrap(b) << (a & shiftMask()))); break;
    case 0x25: push(wrap(b) >> (a & shiftMask())); break;
    case 0x26: push(std::uint64_t(signedAtWidth(b) >> (a & shiftMask()))); break;
    default: return false;
    }
    return true;
}

bool DwarfLocationExpressionEvaluator::Run::comparison(std::uint8_t op)
{
    const std::uint64_t a = pop();
    const std::uint64_t b = pop();
    bool holds = false;
    switch (op) {
    case 0x29: holds = b == a; break;
    case 0x2a: holds = b >= a; break;
    case 0x2b: holds = b > a; break;
    case 0x2c: holds = b <= a; break;
    case 0x2d: holds = b < a; break;
    default: holds = b != a; break;
    }
    push(holds ? 1 : 0);
    return true;
}

bool DwarfLocationExpressionEvaluator::Run::jump(std::uint8_t op)
{
    std::uint64_t operand = 0;
    if (!fixed(2, operand))
        return false;
    if (op == 0x28) { // bra
        if (stack.empty() || pop() == 0)
            return true;
    }
    const std::int64_t target = std::int64_t(cursor.offset()) + std::int16_t(operand);
    if (target < 0 || std::uint64_t(target) >= cursor.size())
        return false;
    cursor.seek(std::uint64_t(target));
    return true;
}

bool DwarfLocationExpressionEvaluator::Run::registers(std::uint8_t op)
{
    if (op >= 0x50 && op <= 0x6f) { // reg0 .. reg31
        push(op - 0x50u, LocationStackEntry::Register);
        return true;
    }
    if (op >= 0x70 && op <= 0x8f) { // breg0 .. breg31
        const std::int64_t offset = sleb();
        push(wrap(e.readRegister(op - 0x70u) + std::uint64_t(offset)));
        return true;
    }
    switch (op) {
    case 0x90: push(uleb(), LocationStackEntry::Register); return true; // regx
    case 0x91: return frameBaseOffset();
    case 0x92: { // bregx: the offset at the address size, sign-extended
        const std::uint64_t number = uleb();
        const std::int64_t offset = signedAtWidth(std::uint64_t(sleb()));
        push(wrap(e.readRegister(std::uint32_t(number)) + std::uint64_t(offset)));
        return true;
    }
    case 0x9c: push(e.callFrameAddress()); return true;
    default: return false;
    }
}

bool DwarfLocationExpressionEvaluator::Run::pieces(std::uint8_t op)
{
    switch (op) {
    case 0x93: { // piece
        const std::uint64_t size = uleb();
        if (!stack.empty())
            stack.back().size = std::int32_t(std::min<std::uint64_t>(size, INT32_MAX));
        return true;
    }
    case 0x9d: { // bit_piece
        const std::uint64_t size = uleb();
        const std::uint64_t offset = uleb();
        if (!stack.empty()) {
            stack.back().bitSize = std::int32_t(std::min<std::uint64_t>(size, INT32_MAX));
            stack.back().bitOffset = std::int32_t(std::min<std::uint64_t>(offset, INT32_MAX));
        }
        return true;
    }
    case 0x9e: return implicitValue();
    case 0x9f: push(pop(), LocationStackEntry::Value); return true; // stack_value
    default: return false;
    }
}

bool DwarfLocationExpressionEvaluator::Run::implicitValue()
{
    const std::uint64_t count = uleb();
    if (count == 1 || count == 2 || count == 4 || count == 8) {
        std::uint64_t value = 0;
        if (!fixed(int(count), value))
            return false;
        push(value, LocationStackEntry::Value);
        return true;
    }
    return cursor.skip(count);
}

bool DwarfLocationExpressionEvaluator::Run::addressOperand()
{
    const int size = file ? (file->is32Bit() ? 4 : 8) : width;
    if (cursor.remaining() < std::size_t(size)) {
        push(e.relocateAddress(0));
        return false;
    }
    DataCursor operand = cursor.take(std::uint64_t(size));
    const bool big = file ? file->bigEndian() : e.m_bigEndian;
    operand.setByteOrder(big ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    push(e.relocateAddress(operand.unsignedValue(size)));
    return true;
}

// An entry of .debug_addr, as wide as the unit's addresses.
bool DwarfLocationExpressionEvaluator::Run::addressIndex(std::int32_t kind)
{
    const std::uint64_t index = uleb();
    push(file && unit ? file->indexedAddress(unit, index) : 0, kind);
    return true;
}

bool DwarfLocationExpressionEvaluator::Run::frameBaseOffset()
{
    if (e.m_nesting >= maximumNesting)
        return e.exhaust();
    std::optional<std::uint64_t> base;
    {
        const ScopedCount nesting(e.m_nesting);
        base = e.frameBase(entry);
    }
    const std::int64_t offset = sleb();
    if (e.m_operationsLeft <= 0)
        return false;
    if (base)
        push(wrap(*base + std::uint64_t(offset)));
    return true;
}

bool DwarfLocationExpressionEvaluator::Run::entryValue()
{
    const std::uint64_t count = uleb();
    if (count == 0)
        return true;
    if (cursor.remaining() < count)
        return false;
    if (e.m_nesting >= maximumNesting)
        return e.exhaust();
    const std::uint8_t *nested = cursor.rest().data();
    std::uint64_t value = 0;
    {
        const ScopedCount nesting(e.m_nesting);
        value = e.entryValue(entry, nested, std::uint32_t(count));
    }
    if (e.m_operationsLeft <= 0)
        return false;
    push(value);
    return cursor.skip(count);
}

bool DwarfLocationExpressionEvaluator::Run::typed(std::uint8_t op)
{
    switch (op) {
    case 0xa4: case 0xf4: { // const_type
        const DwarfDebuggingInformationEntry *type = typeAt(uleb());
        std::uint64_t count = 0;
        if (!fixed(1, count))
            return false;
        if (count == 1 || count == 2 || count == 4 || count == 8) {
            std::uint64_t value = 0;
            if (!fixed(int(count), value))
                return false;
            push(value, LocationStackEntry::Value, type);
            return true;
        }
        return cursor.skip(count);
    }
    case 0xa5: case 0xf5: { // regval_type
        const std::uint64_t number = uleb();
        const DwarfDebuggingInformationEntry *type = typeAt(uleb());
        const std::int32_t size = e.byteSize(type, 0);
        push(e.readRegisterBytes(std::uint32_t(number), std::uint32_t(std::max(size, 0)), 0),
             LocationStackEntry::Value, type);
        return true;
    }
    default: { // convert, reinterpret: the type changes, the bits do not
        const DwarfDebuggingInformationEntry *type = typeAt(uleb(), true);
        if (!stack.empty())
            stack.back().type = type;
        return true;
    }
    }
}

// DW_OP_plus over the type of the top entry: signed types add at their size,
// floating types in their precision; untyped entries add on 64 bits.
void DwarfLocationExpressionEvaluator::Run::addTyped()
{
    const DwarfDebuggingInformationEntry *type = stack.empty() ? nullptr : stack.back().type;
    DwarfAttributeValue size;
    DwarfAttributeValue encoding;
    if (type && type->tag == DwarfTag::base_type && type->findAttribute(locationAttributeByteSize, size)
        && type->findAttribute(locationAttributeEncoding, encoding)) {
        const std::uint64_t n = size.value;
        switch (encoding.value) {
        case locationEncodingSigned:
        case locationEncodingSignedChar:
        case locationEncodingSignedFixed:
            if (n == 1 || n == 2 || n == 4) {
                const std::int64_t a = signExtend(pop(), int(n));
                const std::int64_t b = signExtend(pop(), int(n));
                push(std::uint64_t(std::int64_t(std::int32_t(std::uint32_t(a) + std::uint32_t(b)))));
            } else if (n == 8) {
                const std::uint64_t a = pop();
                const std::uint64_t b = pop();
                push(a + b, LocationStackEntry::Value, type);
            }
            return;
        case locationEncodingFloat:
            if (n == 4) {
                const float a = std::bit_cast<float>(std::uint32_t(pop()));
                const float b = std::bit_cast<float>(std::uint32_t(pop()));
                push(std::bit_cast<std::uint32_t>(b + a), LocationStackEntry::Value, type);
            } else {
                const double a = std::bit_cast<double>(pop());
                const double b = std::bit_cast<double>(pop());
                push(std::bit_cast<std::uint64_t>(b + a), LocationStackEntry::Value, type);
            }
            return;
        default: break;
        }
    }
    const std::uint64_t a = pop();
    const std::uint64_t b = pop();
    push(b + a);
}

LocationStack DwarfLocationExpressionEvaluator::run(const DwarfDebuggingInformationEntry *entry,
                                                    const std::uint8_t *bytes, std::uint32_t length, bool pushZero,
                                                    const std::vector<std::uint64_t> &initialValues)
{
    // The budget of operations is shared by a run and the runs nested in it.
    if (m_nesting == 0)
        m_operationsLeft = maximumOperations;
    Run machine(*this, entry, bytes, length);
    if (pushZero) {
        machine.stack.push_back(LocationStackEntry());
    } else {
        for (const std::uint64_t value : initialValues) {
            LocationStackEntry item;
            item.value = m_targetAddressSize >= 8 ? value : value & 0xffffffffu;
            machine.stack.push_back(item);
        }
    }
    machine.execute();
    return std::move(machine.stack);
}

QString DwarfLocationExpressionEvaluator::operationName(std::uint8_t code)
{
    return Dwarf::opName(code);
}
