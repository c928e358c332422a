/*
 * Holds one value of an expression as a kind, a 64-bit payload, a size and an optional bit width,
 * and converts it between integer, floating and raw form. Integers keep their bits in the payload,
 * and floating values keep the bits of a double there whatever their size, so the size matters
 * only when the value is converted. Marker values instead share a counted holder, which copies add
 * to and release() gives up. resolve() replaces such a value with what its marker reads.
 */
#include "debugger/expressions/debugvalue.h"

#include "debugger/expressions/floatformats.h"
#include "debugger/expressions/markertype.h"
#include "debugger/expressions/numbertext.h"

#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The narrowing cast drops the upper bits and the widening one copies the sign: 0xff of size 1
// gives -1. Other sizes use all 64 bits.
qint64 signExtendedFromSize(quint64 bits, int size)
{
    switch (size) {
    case 4: return qint32(quint32(bits));
    case 2: return qint16(quint16(bits));
    case 1: return qint8(quint8(bits));
    default: return qint64(bits);
    }
}

// A double made integer without undefined behaviour: truncated toward zero,
// saturated at the ends of the range, NaN as 0.
qint64 saturatedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // The largest qint64 is 2^63 - 1, which a double cannot hold exactly, so the upper test is
    // against 2^63 and includes it. The lower end, -2^63, is exact and converts normally, hence
    // the strict comparison below.
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

} // namespace

DebugValue::DebugValue() = default;

DebugValue::DebugValue(bool value)
    : m_kind(Boolean), m_payload(value ? 1 : 0), m_size(0)
{
}

DebugValue::DebugValue(qint64 value, int size, int bitWidth)
    : m_kind(Signed), m_payload(quint64(value)), m_size(size), m_bitWidth(bitWidth)
{
}

DebugValue::DebugValue(quint64 value, int size, int bitWidth)
    : m_kind(Unsigned), m_payload(value), m_size(size), m_bitWidth(bitWidth)
{
}

DebugValue::DebugValue(const QString &text, int size, quint64 value)
    : m_kind(String), m_payload(value), m_size(size), m_text(text)
{
}

DebugValue::DebugValue(MarkerType *marker)
    : m_kind(Marker), m_ref(new MarkerRef{1, marker}), m_size(0)
{
}

DebugValue::DebugValue(int size, double value)
    : m_kind(Floating), m_payload(std::bit_cast<quint64>(value)), m_size(size)
{
}

// Takes kind, size and bit width from the model and only the content from the text. For a marker,
// the text moves the very marker that the model refers to, so the model sees the change as well.
DebugValue::DebugValue(const DebugValue &model, const QString &text)
    : m_kind(model.m_kind), m_size(model.m_size), m_bitWidth(model.m_bitWidth)
{
    switch (m_kind) {
    case Boolean:
        // Only "true" is true; "1" is not.
        m_payload = text == QLatin1String("true") ? 1 : 0;
        break;
    case Signed:
    case Unsigned:
        m_payload = parseUnsignedInteger(text.toLatin1().toStdString());
        break;
    case String:
        m_text = text;
        break;
    case Marker:
        m_ref = new MarkerRef{1, model.marker()};
        if (m_ref->marker)
            m_ref->marker->setFromText(text);
        break;
    case Floating:
        m_payload = std::bit_cast<quint64>(parseDouble(text.toLatin1().toStdString()));
        break;
    default:
        break;
    }
}

// The strict counterpart of the constructor from a model and text: text that does not fit the kind
// gives nullopt instead of some value. Marker and None models give nullopt for any text.
std::optional<DebugValue> DebugValue::fromTypedText(const DebugValue &model, const QString &text)
{
    DebugValue value;
    value.m_kind = model.m_kind;
    value.m_size = model.m_size;
    value.m_bitWidth = model.m_bitWidth;
    const std::string latin = text.toLatin1().toStdString();
    // Text beyond Latin-1 is no number: toLatin1 would make it '?'.
    const bool latinOnly = QString::fromLatin1(latin.data(), qsizetype(latin.size())) == text;
    switch (model.m_kind) {
    case Boolean:
        if (text != QLatin1String("true") && text != QLatin1String("false"))
            return std::nullopt;
        value.m_payload = text == QLatin1String("true") ? 1 : 0;
        return value;
    case Signed:
    case Unsigned: {
        const std::optional<quint64> number = latinOnly ? readIntegerLiteral(latin) : std::nullopt;
        if (!number)
            return std::nullopt;
        value.m_payload = *number;
        return value;
    }
    case Floating: {
        const std::optional<double> number = latinOnly ? readDouble(latin) : std::nullopt;
        if (!number)
            return std::nullopt;
        value.m_payload = std::bit_cast<quint64>(*number);
        return value;
    }
    case String:
        value.m_text = text;
        return value;
    default:
        return std::nullopt;
    }
}

DebugValue::DebugValue(const DebugValue &other)
    : m_kind(other.m_kind), m_payload(other.m_payload), m_ref(other.m_ref), m_size(other.m_size),
      m_bitWidth(other.m_bitWidth), m_text(other.m_text)
{
    if (m_ref)
        ++m_ref->count;
}

DebugValue::DebugValue(DebugValue &&other) noexcept
    : m_kind(other.m_kind), m_payload(other.m_payload), m_ref(std::exchange(other.m_ref, nullptr)),
      m_size(other.m_size), m_bitWidth(other.m_bitWidth), m_text(std::move(other.m_text))
{
    // The source becomes None and has no holder, so its destructor gives up no reference and the
    // count stays right without being raised.
    other.m_kind = None;
}

DebugValue &DebugValue::operator=(const DebugValue &other)
{
    if (other.m_ref && other.m_ref == m_ref)
        return *this;  // the same holder: nothing changes
    // Self-assignment of a value without a holder also comes through here and is harmless, since
    // release() then has nothing to give up and the members are copied onto themselves.
    if (other.m_ref)
        ++other.m_ref->count;
    release();
    m_kind = other.m_kind;
    m_payload = other.m_payload;
    m_ref = other.m_ref;
    m_size = other.m_size;
    m_bitWidth = other.m_bitWidth;
    m_text = other.m_text;
    return *this;
}

DebugValue &DebugValue::operator=(DebugValue &&other) noexcept
{
    if (this == &other)
        return *this;
    release();
    m_kind = std::exchange(other.m_kind, None);
    m_payload = other.m_payload;
    m_ref = std::exchange(other.m_ref, nullptr);
    m_size = other.m_size;
    m_bitWidth = other.m_bitWidth;
    m_text = std::move(other.m_text);
    return *this;
}

DebugValue::~DebugValue()
{
    release();
}

// Clears the pointer after giving up the reference, so a second call does nothing.
void DebugValue::release()
{
    if (m_ref && --m_ref->count == 0)
        delete m_ref;
    m_ref = nullptr;
}

bool DebugValue::isNumeric() const
{
    return m_kind == Signed || m_kind == Unsigned || m_kind == Floating;
}

double DebugValue::payloadDouble() const
{
    return std::bit_cast<double>(m_payload);
}

// Cuts the payload to the size without regard to sign: -1 of size 2 gives 0xffff. The bit width
// plays no part.
quint64 DebugValue::zeroExtended() const
{
    switch (m_size) {
    case 4: return quint32(m_payload);
    case 2: return quint16(m_payload);
    case 1: return quint8(m_payload);
    default: return m_payload;
    }
}

qint64 DebugValue::toSigned() const
{
    switch (m_kind) {
    case Boolean:
        return boolValue();
    case Signed:
    case Unsigned:
        // A bit width takes precedence over the size. With width 5 and payload 22 (binary 10110),
        // bit 4 is set, so the bits from there up are set and the result is -10. The remainder by
        // 64 keeps the shift in range.
        if (m_bitWidth != 0) {
            // Only a set sign bit changes the pattern: every bit above it is set.
            const unsigned signBit = unsigned(m_bitWidth - 1) % 64;
            if ((m_payload >> signBit) & 1)
                return qint64(m_payload | ~quint64(0) << signBit);
            return qint64(m_payload);
        }
        return signExtendedFromSize(m_payload, m_size);
    case String:
        return qint64(m_payload);
    case Floating:
        return saturatedInteger(payloadDouble());
    default:
        return 0;
    }
}

// Gives the bit pattern the value has at its own size. A Floating payload is a double, so it is
// narrowed first: 1.0 of size 4 gives 0x3f800000. Strings and markers give 0.
quint64 DebugValue::rawBits() const
{
    switch (m_kind) {
    case Boolean:
        return boolValue();
    case Signed:
    case Unsigned:
        return zeroExtended();
    case Floating:
        switch (m_size) {
        case 8: return m_payload;
        case 4: return std::bit_cast<quint32>(float(payloadDouble()));
        case 2: return floatToHalf(float(payloadDouble()));
        default: return 0;
        }
    default:
        return 0;
    }
}

double DebugValue::toDouble() const
{
    switch (m_kind) {
    case Boolean:
        return boolValue() ? 1.0 : 0.0;
    case Signed:
        return double(toSigned());
    case Unsigned:
        return double(zeroExtended());
    case Floating:
        return payloadDouble();
    default:
        return 0.0;
    }
}

void DebugValue::setKind(Kind kind)
{
    const bool integer = m_kind == Boolean || m_kind == Signed || m_kind == Unsigned;
    // Turning a 4-byte integer into Floating takes its bits as a float, not its number. They are
    // widened because a Floating payload must hold a double: 0x3f800000 becomes the bits of 1.0 as
    // a double. An 8-byte payload has the right form already.
    if (kind == Floating && integer && (m_size == 4 || (m_size == 0 && m_bitWidth == 32)))
        m_payload = std::bit_cast<quint64>(double(std::bit_cast<float>(quint32(m_payload))));
    if (kind != Marker)
        release();
    m_kind = kind;
}

void DebugValue::resolve()
{
    // value() runs to its end before the assignment releases the holder, so the holder exists
    // while its marker is read. Only one step is taken: if the result is a marker again, it stays
    // one.
    if (m_kind == Marker && marker())
        *this = marker()->value();
}

bool DebugValue::operator==(const DebugValue &other) const
{
    // No conversion takes place: a Signed 1 and an Unsigned 1 differ.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Boolean:
        return boolValue() == other.boolValue();
    case Signed:
    case Unsigned:
        return m_size == other.m_size && m_payload == other.m_payload;
    case String:
        return m_text == other.m_text;
    case Marker: {
        const MarkerType *mine = marker();
        const MarkerType *theirs = other.marker();
        // If either marker is null, the values are equal only when both are.
        return mine && theirs ? mine->equals(theirs) : mine == theirs;
    }
    case Floating:
        // Compared as doubles and not as bits, so 0.0 equals -0.0 and a NaN does not equal itself.
        return m_size == other.m_size && payloadDouble() == other.payloadDouble();
    default:
        return true;
    }
}
