#pragma once

#include <QtGlobal>

#include <bit>
#include <cstring>
#include <type_traits>

class ESName;
class ESObject;
class QString;

// A script value: a 32-bit type tag and a 64-bit payload, two machine words,
// copied bitwise and never reference-counted. All-zero storage is undefined,
// so cleared property entries and fresh stack slots hold undefined.
//
// Booleans carry the double 1.0 or 0.0, so that ToNumber of a boolean is a
// relabelling. Text comes in two forms that every operation of the language
// treats as one type: String points to a QString owned by the context that
// made the value, InternedString to a process-wide name.
class ESValue
{
public:
    enum Type : qint32 {
        Undefined = 0,
        Null = 1,
        Boolean = 2,
        Number = 3,
        String = 4,
        Object = 5,
        // Tag 6 is never produced; every conversion rejects it.
        InternedString = 7,
    };

    constexpr ESValue() = default;

    static constexpr ESValue undefined() { return ESValue(); }
    static constexpr ESValue null() { return withBits(Null, 0); }
    static constexpr ESValue boolean(bool value) { return number(Boolean, value ? 1.0 : 0.0); }
    static constexpr ESValue number(double value) { return number(Number, value); }
    // The engine's one NaN: the negative quiet NaN.
    static constexpr ESValue nan() { return withBits(Number, NaNBits); }
    static constexpr ESValue infinity() { return withBits(Number, InfinityBits); }
    static ESValue object(ESObject *object);
    static ESValue internedString(ESName *name);
    // A String value over a text that its owner (a context) keeps alive.
    static ESValue string(const QString *text);
    // An InternedString value of the interned text.
    static ESValue fromText(const char *text);
    static ESValue fromText(const QString &text);

    constexpr Type type() const { return m_type; }
    constexpr bool isUndefined() const { return m_type == Undefined; }
    constexpr bool isNull() const { return m_type == Null; }
    constexpr bool isBoolean() const { return m_type == Boolean; }
    constexpr bool isNumber() const { return m_type == Number; }
    constexpr bool isObject() const { return m_type == Object; }
    // Either string form.
    constexpr bool isString() const { return m_type == String || m_type == InternedString; }

    // The payload as a double (Boolean and Number values).
    constexpr double numberValue() const { return std::bit_cast<double>(m_bits); }
    constexpr bool booleanValue() const { return numberValue() != 0.0; }
    ESObject *objectValue() const { return pointer<ESObject>(); }
    ESName *nameValue() const { return pointer<ESName>(); }
    const QString *stringPointer() const { return pointer<const QString>(); }
    // The text of either string form; the empty text for other values.
    const QString &text() const;

    constexpr quint64 payloadBits() const { return m_bits; }
    // Raw access for code that must build or inspect an arbitrary tag.
    static constexpr ESValue withBits(qint32 type, quint64 bits)
    {
        ESValue v;
        v.m_type = static_cast<Type>(type);
        v.m_bits = bits;
        return v;
    }

    static constexpr quint64 NaNBits = 0xFFF8000000000000ULL;
    static constexpr quint64 InfinityBits = 0x7FF0000000000000ULL;

private:
    static constexpr ESValue number(Type type, double value)
    {
        return withBits(type, std::bit_cast<quint64>(value));
    }
    template<typename T> T *pointer() const
    {
        return reinterpret_cast<T *>(static_cast<quintptr>(m_bits));
    }
    static ESValue fromPointer(Type type, const void *pointer)
    {
        return withBits(type, static_cast<quint64>(reinterpret_cast<quintptr>(pointer)));
    }

    Type m_type = Undefined;
    quint64 m_bits = 0;
};

static_assert(sizeof(ESValue) == 2 * sizeof(quint64));
static_assert(std::is_trivially_copyable_v<ESValue>);

// Neither infinite nor NaN: the exponent bits are not all ones.
bool esIsFinite(double value);
// The magnitude with the sign bit of `sign`.
double esCopySign(double magnitude, double sign);
