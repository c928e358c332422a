// The operators of the expression language over DebugValues. The left (or
// only) operand's kind decides the result's kind, the right operand is
// converted to fit it, and integer results keep the left operand's size with
// all 64 bits of their pattern. Integer arithmetic is done on the unsigned
// pattern, so it wraps without undefined behaviour.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/expressionparser.h"

#include "debugger/expressions/parserexception.h"

#include <bit>
#include <limits>

namespace {

// Marked as not returning, so the default branches that call it need no value of their own.
[[noreturn]] void unsupportedBinary()
{
    throw ParserException(QStringLiteral("unsupported binary numeric operation"));
}

[[noreturn]] void unsupportedUnary()
{
    throw ParserException(QStringLiteral("unsupported unary num operation"));
}

[[noreturn]] void divideByZero()
{
    throw ParserException(QStringLiteral("divide by zero"));
}

// Its magnitude has no signed 64-bit counterpart, which is why division treats it specially.
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

} // namespace

quint8 DebugValue::lowByte() const
{
    return quint8(m_payload);
}

// The payload is stored uncut and the bit width is dropped. Adding 1 to an unsigned one-byte 255
// thus gives the payload 256 with size 1, and a bit field's width does not carry over into
// results.
DebugValue DebugValue::withPayload(Kind kind, quint64 payload, int size)
{
    DebugValue result;
    result.m_kind = kind;
    result.m_payload = payload;
    result.m_size = size;
    result.m_bitWidth = 0;
    return result;
}

// The byte is kept as given, so a true value need not be 1. The size is 0.
DebugValue DebugValue::booleanOf(quint8 byte)
{
    return withPayload(Boolean, byte, 0);
}

// The left operand as a double for an operation with a Floating right one.
double DebugValue::promotedToDouble() const
{
    // Signed and Unsigned read the same payload differently: with all bits set it is -1.0 for one
    // and about 1.8e19 for the other.
    switch (m_kind) {
    case Boolean: return boolValue() ? 1.0 : 0.0;
    case Signed: return double(qint64(m_payload));
    case Unsigned: return double(m_payload);
    default: return payloadDouble();  // Floating, and other kinds keep their bits
    }
}

// Common path of add, subtract and multiply. The operands are resolved in place before any kind is
// read, so the choice below sees the resolved kinds.
DebugValue DebugValue::arithmetic(DebugValue &left, DebugValue &right, ArithmeticOperator op)
{
    left.resolve();
    right.resolve();
    // Used with quint64 and with double. On quint64, 3 - 5 wraps to a pattern that reads as -2
    // when the result is Signed.
    auto apply = [op](auto a, auto b) {
        switch (op) {
        case ArithmeticOperator::Add: return a + b;
        case ArithmeticOperator::Subtract: return a - b;
        default: return a * b;
        }
    };
    // A floating right operand makes the calculation floating for any left kind, even one the
    // switch below would refuse. The result still takes the left operand's size.
    if (right.m_kind == Floating)
        return DebugValue(left.m_size, apply(left.promotedToDouble(), right.toDouble()));
    switch (left.m_kind) {
    case Boolean: {
        const quint8 a = left.lowByte();
        const quint8 b = right.lowByte();
        // On booleans these act as or, exclusive or, and and: true + true is 2 and hence true,
        // true - true is false, false - true is true.
        switch (op) {
        case ArithmeticOperator::Add: return booleanOf(quint8(a + b) != 0);
        case ArithmeticOperator::Subtract: return booleanOf(a ^ b);
        default: return booleanOf(a != 0 && b != 0);
        }
    }
    case Signed:
        return withPayload(Signed, apply(left.m_payload, quint64(right.toSigned())), left.m_size);
    case Unsigned:
        return withPayload(Unsigned, apply(left.m_payload, right.rawBits()), left.m_size);
    case Floating:
        return DebugValue(left.m_size, apply(left.payloadDouble(), right.toDouble()));
    default:
        unsupportedBinary();
    }
}

DebugValue DebugValue::add(DebugValue &left, DebugValue &right, ExpressionParser &parser)
{
    // Only the right operand is resolved at this point. The left one must first be asked for its
    // marker, because pointer arithmetic works on the marker and not on a number read from it.
    right.resolve();
    MarkerType *marker = left.marker();
    if (marker && (right.m_kind == Signed || right.m_kind == Unsigned)
        && (parser.isPointer(marker) || parser.isArray(marker)))
        return parser.pointerAdd(marker, right.toSigned());
    return arithmetic(left, right, ArithmeticOperator::Add);
}

DebugValue DebugValue::subtract(DebugValue &left, DebugValue &right)
{
    return arithmetic(left, right, ArithmeticOperator::Subtract);
}

DebugValue DebugValue::multiply(DebugValue &left, DebugValue &right)
{
    return arithmetic(left, right, ArithmeticOperator::Multiply);
}

DebugValue DebugValue::divide(DebugValue &left, DebugValue &right)
{
    left.resolve();
    right.resolve();
    // The divisor is judged first, so a zero one is reported before the left operand's kind is
    // looked at.
    switch (right.m_kind) {
    case Boolean:
    case Signed:
    case Unsigned:
        if (right.m_payload == 0)
            divideByZero();
        break;
    case Floating:
        // Negative zero compares equal to 0.0 and is refused too.
        if (right.payloadDouble() == 0.0)
            divideByZero();
        return DebugValue(left.m_size, left.promotedToDouble() / right.payloadDouble());
    default:
        unsupportedBinary();
    }
    switch (left.m_kind) {
    case Boolean:
        // Dividing by a nonzero boolean, that is by one, changes nothing; other integer divisors
        // are treated alike.
        return left;
    case Signed: {
        const qint64 divisor = right.toSigned();
        // Tested again because the converted divisor is what divides, not the payload checked
        // above.
        if (divisor == 0)
            divideByZero();
        const qint64 dividend = qint64(left.m_payload);
        // The one quotient that does not fit: the dividend itself, not a trap.
        const qint64 quotient = dividend == int64Min && divisor == -1 ? dividend : dividend / divisor;
        return withPayload(Signed, quint64(quotient), left.m_size);
    }
    case Unsigned: {
        const quint64 divisor = right.rawBits();
        if (divisor == 0)
            divideByZero();
        return withPayload(Unsigned, left.m_payload / divisor, left.m_size);
    }
    case Floating:
        // Only integer and boolean divisors get here, as floating ones have already returned: 7.0
        // divided by the integer 2 gives 3.5.
        return DebugValue(left.m_size, left.payloadDouble() / right.toDouble());
    default:
        unsupportedBinary();
    }
}

// Follows the left operand's kind and has no floating form. A boolean left operand gives false for
// every divisor, zero included, without a divide error.
DebugValue DebugValue::remainder(DebugValue &left, DebugValue &right)
{
    left.resolve();
    right.resolve();
    switch (left.m_kind) {
    case Boolean:
        return booleanOf(0);
    case Signed: {
        const qint64 divisor = right.toSigned();
        if (divisor == 0)
            divideByZero();
        const qint64 dividend = qint64(left.m_payload);
        // Any number divides evenly by -1, and the most negative one would overflow in the %
        // operator. Otherwise the sign follows the dividend: -7 and 3 give -1.
        const qint64 rest = divisor == -1 ? 0 : dividend % divisor;
        return withPayload(Signed, quint64(rest), left.m_size);
    }
    case Unsigned: {
        const quint64 divisor = right.rawBits();
        if (divisor == 0)
            divideByZero();
        return withPayload(Unsigned, left.m_payload % divisor, left.m_size);
    }
    default:
        unsupportedBinary();
    }
}

// -1, 0 or 1 as left is below, equal to or above right.
int DebugValue::compare(DebugValue &left, DebugValue &right)
{
    left.resolve();
    right.resolve();
    auto order = [](auto a, auto b) { return a < b ? -1 : b < a ? 1 : 0; };
    // The left kind decides how both sides are read, so swapping operands of different kinds can
    // change the answer. All bits set is below 1 as Signed and above 1 as Unsigned.
    switch (left.m_kind) {
    case Boolean:
        return order(left.lowByte(), right.lowByte());
    case Signed:
        return order(qint64(left.m_payload), right.toSigned());
    case Unsigned:
        return order(left.m_payload, right.rawBits());
    case String: {
        // A right operand that is not a string counts as an empty one, so a non-empty left text is
        // greater than it.
        const QString other = right.m_kind == String ? right.m_text : QString();
        return order(left.m_text, other);
    }
    default:
        throw ParserException(QStringLiteral("unsupported comparison operation"));
    }
}

DebugValue DebugValue::equal(DebugValue &left, DebugValue &right)
{
    // All six comparisons go through compare, so they agree with each other and throw for the same
    // operand kinds.
    return booleanOf(compare(left, right) == 0);
}

DebugValue DebugValue::notEqual(DebugValue &left, DebugValue &right)
{
    return booleanOf(compare(left, right) != 0);
}

DebugValue DebugValue::less(DebugValue &left, DebugValue &right)
{
    return booleanOf(compare(left, right) < 0);
}

DebugValue DebugValue::greater(DebugValue &left, DebugValue &right)
{
    return booleanOf(compare(left, right) > 0);
}

DebugValue DebugValue::lessOrEqual(DebugValue &left, DebugValue &right)
{
    return booleanOf(compare(left, right) <= 0);
}

DebugValue DebugValue::greaterOrEqual(DebugValue &left, DebugValue &right)
{
    return booleanOf(compare(left, right) >= 0);
}

// Combines the patterns after converting the right operand to the left one's kind: 6 and 3 give 2,
// 7 or 5 for and, or and exclusive or.
DebugValue DebugValue::bitwise(DebugValue &left, DebugValue &right, BitwiseOperator op)
{
    left.resolve();
    right.resolve();
    auto apply = [op](quint64 a, quint64 b) {
        switch (op) {
        case BitwiseOperator::And: return a & b;
        case BitwiseOperator::Or: return a | b;
        default: return a ^ b;
        }
    };
    switch (left.m_kind) {
    case Unsigned: return withPayload(Unsigned, apply(left.m_payload, right.rawBits()), left.m_size);
    case Signed: return withPayload(Signed, apply(left.m_payload, quint64(right.toSigned())), left.m_size);
    // Booleans are combined as bytes and not reduced to 0 or 1, so the result byte may hold other
    // bits.
    case Boolean: return booleanOf(quint8(apply(left.lowByte(), right.lowByte())));
    default: unsupportedBinary();
    }
}

DebugValue DebugValue::bitAnd(DebugValue &left, DebugValue &right)
{
    return bitwise(left, right, BitwiseOperator::And);
}

DebugValue DebugValue::bitOr(DebugValue &left, DebugValue &right)
{
    return bitwise(left, right, BitwiseOperator::Or);
}

DebugValue DebugValue::bitXor(DebugValue &left, DebugValue &right)
{
    return bitwise(left, right, BitwiseOperator::Xor);
}

// Both operands are already evaluated and are both resolved here, so there is no short-circuit: an
// error in the right one shows even when the left decides the result.
DebugValue DebugValue::logical(DebugValue &left, DebugValue &right, bool isAnd)
{
    left.resolve();
    right.resolve();
    switch (left.m_kind) {
    case Unsigned:
    case Signed: {
        const bool a = left.m_payload != 0;
        const bool b = left.m_kind == Unsigned ? right.rawBits() != 0 : right.toSigned() != 0;
        // The result keeps the left operand's integer kind and size instead of becoming a boolean:
        // a signed 5 and 3 give a signed 1.
        return withPayload(left.m_kind, (isAnd ? a && b : a || b) ? 1 : 0, left.m_size);
    }
    case Boolean:
        // When the left side does not settle the result, the right operand's low byte is passed on
        // as it is.
        if (isAnd)
            return booleanOf(left.boolValue() ? right.lowByte() : 0);
        return booleanOf(left.boolValue() ? 1 : right.lowByte());
    default:
        unsupportedBinary();
    }
}

DebugValue DebugValue::logicalAnd(DebugValue &left, DebugValue &right)
{
    return logical(left, right, true);
}

DebugValue DebugValue::logicalOr(DebugValue &left, DebugValue &right)
{
    return logical(left, right, false);
}

DebugValue DebugValue::shift(DebugValue &left, DebugValue &right, bool toLeft)
{
    left.resolve();
    right.resolve();
    // The count must be Signed, as integer literals are; an Unsigned or boolean count is refused
    // before the left operand is looked at.
    if (right.m_kind != Signed)
        throw ParserException(QStringLiteral("integer shift value expected"));
    switch (left.m_kind) {
    case Unsigned: {
        // C++ leaves shifts by 64 or more undefined for a 64-bit value, so the count wraps: 65
        // shifts by 1.
        const unsigned count = unsigned(right.rawBits() % 64);
        return withPayload(Unsigned, toLeft ? left.m_payload << count : left.m_payload >> count, left.m_size);
    }
    case Signed: {
        // Going through unsigned makes a negative count wrap into range too: -1 becomes 63.
        const unsigned count = unsigned(quint64(right.toSigned()) % 64);
        // Right shifts of negative numbers are arithmetic (sign-filling).
        const quint64 shifted = toLeft ? left.m_payload << count : quint64(qint64(left.m_payload) >> count);
        return withPayload(Signed, shifted, left.m_size);
    }
    default:
        throw ParserException(QStringLiteral("can only shift numeric values"));
    }
}

DebugValue DebugValue::shiftLeft(DebugValue &left, DebugValue &right)
{
    return shift(left, right, true);
}

DebugValue DebugValue::shiftRight(DebugValue &left, DebugValue &right)
{
    return shift(left, right, false);
}

// The result is a boolean whatever numeric kind came in: 5 gives false, 0 gives true, and a
// floating negative zero counts as zero.
DebugValue DebugValue::logicalNot(DebugValue &value)
{
    value.resolve();
    switch (value.m_kind) {
    case Boolean: return booleanOf(value.boolValue() == 0);
    case Signed:
    case Unsigned: return booleanOf(value.m_payload == 0);
    case Floating: return booleanOf(value.payloadDouble() == 0.0);
    default: unsupportedUnary();
    }
}

DebugValue DebugValue::bitNot(DebugValue &value)
{
    value.resolve();
    if (value.m_kind != Signed && value.m_kind != Unsigned)
        unsupportedUnary();
    // All 64 bits are inverted whatever the size: a signed 5 becomes -6.
    return withPayload(value.m_kind, ~value.m_payload, value.m_size);
}

DebugValue DebugValue::negate(DebugValue &value)
{
    value.resolve();
    switch (value.m_kind) {
    case Boolean:
    // A boolean turns into a signed number here, so true with payload 1 becomes -1. Subtracting
    // from an unsigned 0 also lets the most negative number wrap to itself without overflow.
    case Signed: return withPayload(Signed, 0 - value.m_payload, value.m_size);
    case Unsigned: return withPayload(Unsigned, 0 - value.m_payload, value.m_size);
    // The shift binds tighter than the exclusive or, so just the top bit, the sign of a double, is
    // flipped. That also turns 0.0 into -0.0, which subtracting from 0.0 would not.
    case Floating: return withPayload(Floating, value.m_payload ^ quint64(1) << 63, value.m_size);
    default: unsupportedUnary();
    }
}

// Integer and boolean results come back as Signed with the operand's size, while floating ones
// stay floating.
DebugValue DebugValue::absolute(DebugValue &value)
{
    value.resolve();
    switch (value.m_kind) {
    case Boolean:
    case Signed:
    case Unsigned: {
        // The magnitude of the most negative number is that number itself.
        const quint64 magnitude = qint64(value.m_payload) < 0 ? 0 - value.m_payload : value.m_payload;
        return withPayload(Signed, magnitude, value.m_size);
    }
    // Clears the sign bit and leaves the rest alone: -2.5 becomes 2.5, and -0.0 becomes 0.0.
    case Floating: return withPayload(Floating, value.m_payload & ~(quint64(1) << 63), value.m_size);
    default: unsupportedUnary();
    }
}
