/*
 * Prints a DWARF location expression as readable text, operator by operator, without evaluating
 * it. printLocationExpression owns the cursor and the loop: it reads an opcode and hands it to
 * ExpressionPrinter, which reads the operands through the same cursor and writes both. Nothing in
 * the bytes marks where an operator begins, so the text stays right only while each operator takes
 * exactly its own operands. Printing ends at the end of the data, at a cut operand or when the
 * printer asks to stop.
 */
#include "objectfile/dwarfexpression.h"

#include "objectfile/dwarfconstants.h"
#include "objectfile/dwarfform.h"
#include "support/datacursor.h"

#include <cinttypes>

namespace {

// Operators printed by their name alone.
bool isBareOperator(std::uint8_t op)
{
    // Only opcodes without operands belong in this list; the operand bytes of any other would be
    // read as the next operators.
    switch (op) {
    case 0x06: case 0x12: case 0x13: case 0x14: case 0x16: case 0x17: case 0x18: case 0x19: case 0x1a:
    case 0x1b: case 0x1c: case 0x1d: case 0x1e: case 0x1f: case 0x20: case 0x21: case 0x22: case 0x24:
    case 0x25: case 0x26: case 0x27: case 0x29: case 0x2a: case 0x2b: case 0x2c: case 0x2d: case 0x2e:
    case 0x96: case 0x97: case 0x9b: case 0x9c: case 0x9f: case 0xe0: case 0xf0:
        return true;
    default:
        return false;
    }
}

using ull = unsigned long long;
using ll = long long;

// Holds the cursor by reference, so the operands read here move the caller's loop forward. The
// cursor must outlive the printer.
class ExpressionPrinter
{
public:
    ExpressionPrinter(FILE *stream, bool is32Bit, DataCursor &c) : m_stream(stream), m_is32Bit(is32Bit), m_c(c) {}

    // Prints one operator; false when the rest must not be printed.
    bool printOne(std::uint8_t op)
    {
        FILE *s = m_stream;
        DataCursor &c = m_c;
        if (isBareOperator(op)) {
            std::fputs(Dwarf::opName(op).toLatin1().constData(), s);
            return true;
        }
        // These opcode ranges carry their number in the opcode itself: 0x35 is DW_OP_lit5 and 0x53
        // is DW_OP_reg3.
        if (op >= 0x30 && op <= 0x4f) { std::fprintf(s, "DW_OP_lit%u", unsigned(op - 0x30)); return true; }
        if (op >= 0x50 && op <= 0x6f) { std::fprintf(s, "DW_OP_reg%u", unsigned(op - 0x50)); return true; }
        // The register is in the opcode and only the signed offset follows: the bytes 0x77 0x08
        // print as "DW_OP_breg7: 8".
        if (op >= 0x70 && op <= 0x8f) {
            std::fprintf(s, "DW_OP_breg%u: %lld", unsigned(op - 0x70), ll(readSleb128(c)));
            return true;
        }
        switch (op) {
        // The operand has the size of a target address, so a wrong is32Bit would put every later
        // operator out of step.
        case 0x03: std::fprintf(s, "DW_OP_addr: 0x%llx", ull(c.unsignedValue(m_is32Bit ? 4 : 8))); break;
        case 0x08: std::fprintf(s, "DW_OP_const1u: %u", unsigned(c.u8())); break;
        case 0x09: std::fprintf(s, "DW_OP_const1s: %d", int(c.s8())); break;
        case 0x0a: std::fprintf(s, "DW_OP_const2u: %u", unsigned(c.u16())); break;
        case 0x0b: std::fprintf(s, "DW_OP_const2s: %d", int(c.s16())); break;
        case 0x0c: std::fprintf(s, "DW_OP_const4u: %u", unsigned(c.u32())); break;
        case 0x0d: std::fprintf(s, "DW_OP_const4s: %d", int(c.s32())); break;
        case 0x0e: std::fprintf(s, "DW_OP_const8u: %llu", ull(c.u64())); break;
        case 0x0f: std::fprintf(s, "DW_OP_const8s: %lld", ll(c.s64())); break;
        case 0x10: std::fprintf(s, "DW_OP_constu: %llu", ull(readUleb128(c))); break;
        case 0x11: std::fprintf(s, "DW_OP_consts: %lld", ll(readSleb128(c))); break;
        case 0x15: std::fprintf(s, "DW_OP_pick: %u", unsigned(c.u8())); break;
        case 0x23: std::fprintf(s, "DW_OP_plus_uconst: %llu", ull(readUleb128(c))); break;
        case 0x28: std::fprintf(s, "DW_OP_bra: %d", int(c.s16())); break;
        case 0x2f: std::fprintf(s, "DW_OP_skip: %u", unsigned(c.u16())); break;
        case 0x90: std::fprintf(s, "DW_OP_regx: %llu", ull(readUleb128(c))); break;
        case 0x91: std::fprintf(s, "DW_OP_fbreg: %lld", ll(readSleb128(c))); break;
        case 0x92: {
            // The first operand is read in a statement of its own because C++ does not fix the
            // order in which function arguments are evaluated. Two reads in one call could swap
            // the operands. The other operators with two operands do the same.
            const ll reg = ll(readSleb128(c));
            std::fprintf(s, "DW_OP_bregx: %lld %llu", reg, ull(readUleb128(c)));
            break;
        }
        case 0x93: std::fprintf(s, "DW_OP_piece: %llu", ull(readUleb128(c))); break;
        case 0x94: std::fprintf(s, "DW_OP_deref_size: %u", unsigned(c.u8())); break;
        case 0x95: std::fprintf(s, "DW_OP_xderef_size: %u", unsigned(c.u8())); break;
        case 0x98: std::fprintf(s, "DW_OP_call2 (0x%x)", unsigned(c.u16())); break;
        case 0x99: std::fprintf(s, "DW_OP_call4 (0x%x)", unsigned(c.u32())); break;
        case 0x9a: std::fprintf(s, "DW_OP_call_ref (0x%x)", unsigned(c.u32())); break;
        case 0x9d: {
            const ll size = ll(readSleb128(c));
            std::fprintf(s, "DW_OP_bit_piece: %lld %llu", size, ull(readUleb128(c)));
            break;
        }
        case 0x9e: {
            // A length comes first, then that many bytes of value. Lengths 1, 2, 4 and 8 are shown
            // as a number in the data's byte order; for others only the length is printed.
            const std::uint64_t n = readUleb128(c);
            if (n == 1 || n == 2 || n == 4)
                std::fprintf(s, "DW_OP_implicit_value_%d: %u", int(n), unsigned(c.unsignedValue(int(n))));
            else if (n == 8)
                std::fprintf(s, "DW_OP_implicit_value_8: %llu", ull(c.u64()));
            else {
                std::fprintf(s, "DW_OP_implicit_value_%d", int(n));
                // The length is read from the data and may exceed what is left, so the skip is
                // limited to the remaining bytes.
                c.skip(std::min<std::uint64_t>(n, c.remaining()));
            }
            break;
        }
        case 0xa1: std::fprintf(s, "DW_OP_addrx %d", int(readUleb128(c))); break;
        case 0xa2: std::fprintf(s, "DW_OP_constx %d", int(readUleb128(c))); break;
        case 0xa3: case 0xf3: std::fprintf(s, "DW_OP_entry_value: %llu", ull(readUleb128(c))); break;
        case 0xa4: case 0xf4: {
            // The type reference comes first in the data and the size second, but the text shows
            // the size first: type 42 with size 4 and value 7 prints as "DW_OP_const_type_4 42:
            // 7".
            const unsigned type = unsigned(readUleb128(c));
            const unsigned size = c.u8();
            if (size == 1 || size == 2 || size == 4)
                std::fprintf(s, "DW_OP_const_type_%u %u: %u", size, type, unsigned(c.unsignedValue(int(size))));
            else if (size == 8)
                std::fprintf(s, "DW_OP_const_type_8 %u: %llu", type, ull(c.u64()));
            else {
                std::fprintf(s, "DW_OP_const_type_%u %u ??", size, type);
                c.skip(std::min<std::uint64_t>(size, c.remaining()));
            }
            break;
        }
        case 0xa5: case 0xf5: {
            const ull reg = readUleb128(c);
            std::fprintf(s, "DW_OP_regval_type: %llu %llu", reg, ull(readUleb128(c)));
            break;
        }
        case 0xa6: case 0xf6: case 0xa7:
            std::fputs(Dwarf::opName(op).toLatin1().constData(), s);
            // The size byte and the type reference are not shown but must still be consumed, or
            // they would be taken for the next operators.
            c.u8();
            readUleb128(c);
            break;
        case 0xa8: case 0xf7: std::fprintf(s, "DW_OP_convert: %llu", ull(readUleb128(c))); break;
        case 0xa9: case 0xf9:
            std::fputs(Dwarf::opName(op).toLatin1().constData(), s);
            readUleb128(c);
            break;
        case 0xf2: {
            const unsigned target = c.u32();
            std::fprintf(s, "DW_OP_GNU_implicit_pointer: (0x%x) %lld", target, ll(readSleb128(c)));
            break;
        }
        case 0xf1: std::fputs("DW_OP_GNU_encoded_addr", s); break;
        case 0xfa: std::fputs("DW_OP_GNU_parameter_ref", s); break;
        case 0xfb: std::fputs("DW_OP_GNU_addr_index", s); break;
        // The bytes after this operator are left unread, so false ends the printing before they
        // can be taken for operators.
        case 0xfc: std::fputs("DW_OP_GNU_const_index", s); return false;
        default: std::fprintf(s, "unsupported opcode %d\n", op); break;
        }
        return true;
    }

private:
    // Borrowed from the caller and not closed here.
    FILE *m_stream;
    bool m_is32Bit;
    DataCursor &m_c;
};

} // namespace

// Writes nothing for null or empty data and adds no line end of its own. The bytes 0x91 0x68 0x93
// 0x08 print as "DW_OP_fbreg: -24; DW_OP_piece: 8", 0x68 being -24 as a signed LEB128.
void printLocationExpression(FILE *stream, bool is32BitElf, bool bigEndian, const std::uint8_t *data,
                             std::uint32_t length)
{
    if (!data || length == 0)
        return;
    DataCursor c(data, length, bigEndian ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    ExpressionPrinter printer(stream, is32BitElf, c);
    bool first = true;
    while (!c.atEnd()) {
        // The separator goes before each operator but the first, so none is left at the end when
        // printing stops early.
        if (!first)
            std::fputs("; ", stream);
        first = false;
        if (!printer.printOne(c.u8()))
            return;
        // Tested after the operator is printed, so the one with the cut operand still appears in
        // the text, but its operand values cannot be relied on.
        if (!c.ok()) // an operand cut by the end: nothing more to print
            return;
    }
}
