/*
 * Packs a value and its kind into two words, counts the references to shared text, and computes on
 * cells according to their kinds. The constructors put the kind into the pointer word, and the
 * checked accessors test it before they hand a field out, throwing -9 for a wrong address kind and
 * -24 for a wrong value kind. Fetching and storing pass through that check to the region. The
 * operators take integers, some of them addresses too, and throw -24 for other pairs, except that
 * equality answers false.
 */
#include "forth/forthcell.h"

#include "forth/forthexception.h"
#include "forth/pmemory.h"


// A string cell's text, shared by the cell's copies.
struct ForthCell::SharedText
{
    // The number of cells whose pointer word refers to this text; the cell that lets go last
    // deletes it.
    QAtomicInt references;
    QString text;
};

// The kind lives in the low bits of the pointer word.
static_assert(alignof(PMemory) > 7 && alignof(pcode) > 7);
static_assert(sizeof(ForthCell) == 16);

ForthCell::ForthCell(qint32 number)
    : m_number(quint64(qint64(number)))
    , m_tagged(quintptr(CellKind::Integer))
{
}

ForthCell::ForthCell(qint64 number)
    : m_number(quint64(number))
    , m_tagged(quintptr(CellKind::Integer))
{
}

// Keeps the bit pattern instead of converting the number, so floatValue() returns exactly the same
// double.
ForthCell::ForthCell(double number)
    : m_number(std::bit_cast<quint64>(number))
    , m_tagged(quintptr(CellKind::Float))
{
}

// The count starts at 1 for this cell itself, so only copies call retainText.
ForthCell::ForthCell(const QString &text)
    : m_tagged(std::bit_cast<quintptr>(new SharedText{QAtomicInt(1), text}) | quintptr(CellKind::String))
{
}

ForthCell::ForthCell(qint64 offset, PMemory *region)
    : m_number(quint64(offset))
    , m_tagged(std::bit_cast<quintptr>(region) | quintptr(CellKind::DataAddress))
{
}

ForthCell ForthCell::codeAddress(pcode *word)
{
    ForthCell cell;
    cell.m_tagged = std::bit_cast<quintptr>(word) | quintptr(CellKind::CodeAddress);
    return cell;
}

const QString &ForthCell::text() const
{
    // The function returns a reference, which must outlive the call, so cells without text share
    // one static empty string.
    static const QString none;
    return hasText() ? static_cast<const SharedText *>(pointer())->text : none;
}

void ForthCell::retainText(quintptr tagged)
{
    std::bit_cast<SharedText *>(tagged & ~kindMask)->references.ref();
}

void ForthCell::releaseText(quintptr tagged)
{
    auto *shared = std::bit_cast<SharedText *>(tagged & ~kindMask);
    // deref() returns false when the count reaches 0.
    if (!shared->references.deref())
        delete shared;
}

void ForthCell::exchangeText(quintptr old, quintptr now)
{
    // Retaining comes before releasing: when a cell is assigned to itself and holds the only
    // reference, the other order would delete the text it is about to keep.
    if (holdsText(now))
        retainText(now);
    if (holdsText(old))
        releaseText(old);
}

PMemory *ForthCell::dataRegion() const
{
    if (!isDataAddress())
        throw ForthException(-9, QStringLiteral("not a data address"));
    return region();
}

pcode *ForthCell::codeWord() const
{
    if (!isCodeAddress())
        throw ForthException(-9, QStringLiteral("not a code address"));
    return word();
}

// An Empty cell reads as 0 through value() but is refused here, because the kind is tested and not
// the number.
qint64 ForthCell::toInteger() const
{
    if (!isInteger())
        throw ForthException(-24, QStringLiteral("unrelocated literal required"));
    return qint64(m_number);
}

double ForthCell::toFloat() const
{
    if (!isFloat())
        throw ForthException(-24, QStringLiteral("float required"));
    return floatValue();
}

QString ForthCell::toText() const
{
    if (!hasText())
        throw ForthException(-24, QStringLiteral("string required"));
    return text();
}

QString ForthCell::displayText() const
{
    switch (kind()) {
    case CellKind::Float:
        // Qt's 'g' spells the exponent as C's %g does (1e+06, 1e-07).
        return QString::number(floatValue(), 'g', 6);
    case CellKind::String:
        return text();
    case CellKind::DataAddress: {
        const qint64 value = this->value();
        const PMemory *region = this->region();
        // Offset 0 adds nothing to the region's name, 3 adds "+3" and -3 adds "-3".
        QString offset;
        if (value > 0)
            offset = QLatin1Char('+') + QString::number(value);
        else if (value < 0) // the magnitude of the most negative offset too
            offset = QLatin1Char('-') + QString::number(quint64(0) - static_cast<quint64>(value));
        return QLatin1String("#<DATA-ADDRESS ") + (region ? region->name : QString()) + offset + QLatin1Char('>');
    }
    case CellKind::CodeAddress:
        return QStringLiteral("#<CODE-ADDRESS %1>").arg(word() ? word()->name : QString());
    case CellKind::Empty:
    case CellKind::Integer:
        break;
    }
    // An Empty cell gets here with the number 0 and is shown as "0".
    return QString::number(value());
}

ForthCell ForthCell::fetch(const ForthCell &address)
{
    return address.dataRegion()->fetch(address.value());
}

void ForthCell::store(const ForthCell &address, const ForthCell &cell)
{
    address.dataRegion()->store(address.value(), cell);
}

namespace {

[[noreturn]] void throwInvalidCombination()
{
    throw ForthException(-24, QStringLiteral("invalid operand combination"));
}

// Two's complement wrap without signed overflow.
qint64 wrapped(quint64 value)
{
    return static_cast<qint64>(value);
}

enum class BitOperation { Add, And, Or, Xor };

// Works on the operands as unsigned bit patterns, so adding 1 to the largest qint64 gives the
// smallest one.
qint64 applyBitOperation(BitOperation operation, qint64 first, qint64 second)
{
    const auto a = static_cast<quint64>(first);
    const auto b = static_cast<quint64>(second);
    switch (operation) {
    case BitOperation::Add:
        return wrapped(a + b);
    case BitOperation::And:
        return wrapped(a & b);
    case BitOperation::Or:
        return wrapped(a | b);
    case BitOperation::Xor:
        return wrapped(a ^ b);
    }
    return 0;
}

// + & | ^ share one rule: integer op integer, or an address moved within its
// region by the integer on either side.
ForthCell combineAddressAware(BitOperation operation, const ForthCell &first, const ForthCell &second)
{
    if (first.isInteger() && second.isInteger())
        return ForthCell(applyBitOperation(operation, first.value(), second.value()));
    // The operation applies to the offset alone: offset 5 And -4 gives offset 4 in the same
    // region. The new offset is not checked against the region here.
    if (first.isDataAddress() && second.isInteger())
        return ForthCell(applyBitOperation(operation, first.value(), second.value()), first.region());
    // All four operations are commutative, so the integer may come first without changing the
    // result.
    if (first.isInteger() && second.isDataAddress())
        return ForthCell(applyBitOperation(operation, first.value(), second.value()), second.region());
    throwInvalidCombination();
}

// Regions are compared by pointer, so two regions of the same name still count as different.
bool sameRegionAddresses(const ForthCell &first, const ForthCell &second)
{
    return first.isDataAddress() && second.isDataAddress() && first.region() == second.region();
}

// The signed order of two integers or two addresses of one region.
int orderOf(const ForthCell &first, const ForthCell &second)
{
    // Compares instead of subtracting, since the difference of two distant values could overflow
    // and give the wrong sign.
    if ((first.isInteger() && second.isInteger()) || sameRegionAddresses(first, second))
        return first.value() < second.value() ? -1 : (first.value() > second.value() ? 1 : 0);
    throwInvalidCombination();
}

} // namespace

ForthCell operator+(const ForthCell &first, const ForthCell &second)
{
    return combineAddressAware(BitOperation::Add, first, second);
}

ForthCell operator&(const ForthCell &first, const ForthCell &second)
{
    return combineAddressAware(BitOperation::And, first, second);
}

ForthCell operator|(const ForthCell &first, const ForthCell &second)
{
    return combineAddressAware(BitOperation::Or, first, second);
}

ForthCell operator^(const ForthCell &first, const ForthCell &second)
{
    return combineAddressAware(BitOperation::Xor, first, second);
}

ForthCell operator-(const ForthCell &first, const ForthCell &second)
{
    const auto difference = [](qint64 a, qint64 b) {
        return wrapped(static_cast<quint64>(a) - static_cast<quint64>(b));
    };
    if (first.isInteger() && second.isInteger())
        return ForthCell(difference(first.value(), second.value()));
    if (first.isDataAddress() && second.isInteger())
        return ForthCell(difference(first.value(), second.value()), first.region());
    // The distance is a plain Integer without a region: offset 7 minus offset 2 gives 5. An
    // integer minus an address is not covered and throws.
    if (sameRegionAddresses(first, second))
        return ForthCell(difference(first.value(), second.value()));
    throwInvalidCombination();
}

ForthCell operator*(const ForthCell &first, const ForthCell &second)
{
    const qint64 a = first.toInteger();
    const qint64 b = second.toInteger();
    return ForthCell(wrapped(static_cast<quint64>(a) * static_cast<quint64>(b)));
}

// The one quotient that overflows, INT64_MIN / -1, wraps to INT64_MIN with
// remainder 0 instead of trapping.
ForthCell operator/(const ForthCell &first, const ForthCell &second)
{
    const qint64 a = first.toInteger();
    const qint64 b = second.toInteger();
    // Tested before dividing, because integer division by zero is undefined in C++.
    if (b == 0)
        throw ForthException(-10);
    if (b == -1)
        return ForthCell(wrapped(0 - static_cast<quint64>(a)));
    // Rounds toward zero, as C++ does: -7 / 2 gives -3.
    return ForthCell(a / b);
}

ForthCell operator%(const ForthCell &first, const ForthCell &second)
{
    const qint64 a = first.toInteger();
    const qint64 b = second.toInteger();
    if (b == 0)
        throw ForthException(-10);
    // Every integer divided by -1 leaves 0; answering directly avoids INT64_MIN % -1, which is
    // undefined in C++.
    if (b == -1)
        return ForthCell(qint64(0));
    // The remainder takes the sign of the dividend and matches operator/: -7 % 2 gives -1, and -3
    // * 2 - 1 is -7.
    return ForthCell(a % b);
}

bool operator==(const ForthCell &first, const ForthCell &second)
{
    if (first.isInteger() && second.isInteger())
        return first.value() == second.value();
    // Floats, strings, code addresses and Empty cells are unequal even to their own copies, so
    // this cannot serve to find such a cell again.
    return sameRegionAddresses(first, second) && first.value() == second.value();
}

bool operator!=(const ForthCell &first, const ForthCell &second)
{
    return !(first == second);
}

bool operator<(const ForthCell &first, const ForthCell &second)
{
    return orderOf(first, second) < 0;
}

bool operator>(const ForthCell &first, const ForthCell &second)
{
    return orderOf(first, second) > 0;
}

bool operator<=(const ForthCell &first, const ForthCell &second)
{
    // Negating the opposite test is enough, because orderOf either ranks the pair as less, equal
    // or greater, or throws.
    return !(first > second);
}

bool operator>=(const ForthCell &first, const ForthCell &second)
{
    return !(first < second);
}
