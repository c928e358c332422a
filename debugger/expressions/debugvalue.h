#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>

class ExpressionParser;
class MarkerType;

// The shared holder through which Marker values refer to their marker: a
// count of the values that hold it and the marker. The last value to let go
// frees the holder, never the marker. The count is not atomic: a Marker value
// and its copies stay on one thread.
struct MarkerRef
{
    quint32 count = 1;
    MarkerType *marker = nullptr;
};

// A typed value of the debugger: a boolean, a signed or unsigned integer of
// a byte size and optional bit width, a string, a floating value of a byte
// size, or a reference to a marker (an object in the target). Values are
// copied by value; copies of a Marker value share its holder.
//
// Integers keep all 64 bits of their pattern (results of arithmetic are not
// narrowed); the views narrow or extend by size and bit width. A Floating
// value always holds a double; its size (2, 4, 8 or 16) says which target
// format it comes from or goes to.
class DebugValue
{
public:
    enum Kind : qint32 {
        Boolean = 0,
        Signed = 1,
        Unsigned = 2,
        String = 3,
        Marker = 4,
        Floating = 5,
        None = 6,
    };

    // None, size 2.
    DebugValue();
    explicit DebugValue(bool value);
    DebugValue(const char *) = delete;  // would silently make a Boolean
    DebugValue(qint64 value, int size, int bitWidth = 0);
    DebugValue(quint64 value, int size, int bitWidth = 0);
    // A String value carrying a 64-bit integer besides its text.
    DebugValue(const QString &text, int size, quint64 value);
    // A String value of target bytes: at most `length` of them, up to the first
    // zero byte; with `escape` unprintable bytes as C escapes (printable is
    // judged as in the C locale: 0x20 to 0x7E), with `quote` in double quotes.
    // The size is `length`.
    DebugValue(const char *bytes, int length, bool escape, bool quote);
    // A Marker value; size and bit width 0.
    explicit DebugValue(MarkerType *marker);
    DebugValue(int size, double value);
    // A value of the model's kind, size and bit width read from what a user
    // typed: Boolean "true" (anything else is false), C-style integers,
    // strtod's reading (C locale) for Floating, the text itself for String.
    // A Marker value refers to the model's marker, which is moved to `text`.
    DebugValue(const DebugValue &model, const QString &text);
    // The same read strictly, for a value typed into a view: none unless the
    // text is "true" or "false" for a Boolean, one whole C integer literal
    // (readIntegerLiteral) for Signed and Unsigned, one whole floating
    // number (readDouble) for Floating; a String takes any text. Marker and
    // None values are not read from text.
    static std::optional<DebugValue> fromTypedText(const DebugValue &model, const QString &text);

    DebugValue(const DebugValue &other);
    DebugValue(DebugValue &&other) noexcept;
    DebugValue &operator=(const DebugValue &other);
    DebugValue &operator=(DebugValue &&other) noexcept;
    ~DebugValue();

    Kind kind() const { return m_kind; }
    quint8 boolValue() const { return quint8(m_payload); }
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    int bitWidth() const { return m_bitWidth; }
    QString text() const { return m_text; }
    // The marker of a Marker value; null for other kinds.
    MarkerType *marker() const { return m_ref ? m_ref->marker : nullptr; }
    // The holder of a Marker value; null for other kinds.
    const MarkerRef *markerRef() const { return m_ref; }

    // Signed, Unsigned and Floating.
    bool isNumeric() const;

    // The value as a signed 64-bit number: integers sign-extended from the
    // bit width (else from size 4, 2 or 1; other sizes keep all 64 bits),
    // booleans 0 or 1, a String's integer, a Floating value truncated toward
    // zero and saturated to the 64-bit range (NaN gives 0); others 0.
    qint64 toSigned() const;
    // The bit pattern the target holds: integers zero-extended from size 4, 2
    // or 1 (the bit width is ignored); Floating values as binary16, binary32 or
    // binary64 by size (0 for other sizes); booleans 0 or 1; others 0.
    quint64 rawBits() const;
    // Booleans 1.0 or 0.0, Signed as toSigned(), Unsigned zero-extended from
    // its size, Floating as it is; others 0.0.
    double toDouble() const;

    // Changes the kind and keeps the payload bits, except that an integer of 4
    // bytes (or of a 32-bit width) made Floating reads its low 32 bits as a
    // single-precision number. A Marker value made another kind lets go of its
    // marker; another kind made Marker refers to no marker.
    void setKind(Kind kind);
    // A Marker value becomes its marker's current value; others stay.
    void resolve();

    // Same kind and: same boolean; same size and 64-bit pattern (integers);
    // same text; equal markers; same size and equal doubles (NaN equals
    // nothing); two None values are equal.
    bool operator==(const DebugValue &other) const;

    // The display text. radix is 2, 8, 10 or 16; asUnsigned shows a Signed
    // value as unsigned; asCharacter shows the low 16 bits of a number as one
    // character or \uXXXX; floatFormat is a printf format for one floating
    // value ("%g" when empty, see formatDouble); groupSize puts an apostrophe
    // between groups of that many digits (0: none).
    QString toString(int radix, bool asUnsigned, bool asCharacter, const QString &floatFormat,
                     int groupSize) const;
    // The C type name ("int", "unsigned char", "double", ...).
    QString typeName(bool byteForChar) const;

    // The operators of the expression language. Operands are resolved in
    // place first (a Marker becomes its marker's value). The left (or only)
    // operand's kind decides the result's kind and its size the result's
    // size; the right operand is converted to fit: the signed view for a
    // Signed left, the raw bits for an Unsigned one, the lowest payload byte
    // for a Boolean one. A Floating right operand makes subtraction,
    // multiplication and division floating. Integer arithmetic wraps in 64
    // bits; the most negative number divided by -1 gives itself, its
    // remainder 0. Comparisons and logicalNot give Boolean values. Failures
    // throw ParserException.
    //
    // add alone resolves the right operand first: a left Marker that the
    // parser calls a pointer or an array, plus an integer, is the parser's
    // pointerAdd of the right's signed view; otherwise a plain addition.
    static DebugValue add(DebugValue &left, DebugValue &right, ExpressionParser &parser);
    static DebugValue subtract(DebugValue &left, DebugValue &right);
    static DebugValue multiply(DebugValue &left, DebugValue &right);
    static DebugValue divide(DebugValue &left, DebugValue &right);
    static DebugValue remainder(DebugValue &left, DebugValue &right);
    // Booleans compare bytes, Signed values signed views, Unsigned values raw
    // bits, strings their texts (another kind's text is empty); Floating and
    // other left operands cannot be compared.
    static DebugValue equal(DebugValue &left, DebugValue &right);
    static DebugValue notEqual(DebugValue &left, DebugValue &right);
    static DebugValue less(DebugValue &left, DebugValue &right);
    static DebugValue greater(DebugValue &left, DebugValue &right);
    static DebugValue lessOrEqual(DebugValue &left, DebugValue &right);
    static DebugValue greaterOrEqual(DebugValue &left, DebugValue &right);
    static DebugValue bitAnd(DebugValue &left, DebugValue &right);
    static DebugValue bitOr(DebugValue &left, DebugValue &right);
    static DebugValue bitXor(DebugValue &left, DebugValue &right);
    // Both operands already evaluated: integers give 0 or 1 of the left's
    // kind; a Boolean left gives the right's lowest byte or its own truth.
    static DebugValue logicalAnd(DebugValue &left, DebugValue &right);
    static DebugValue logicalOr(DebugValue &left, DebugValue &right);
    // The count must be Signed and is taken modulo 64; the right shift is
    // arithmetic for Signed and logical for Unsigned values.
    static DebugValue shiftLeft(DebugValue &left, DebugValue &right);
    static DebugValue shiftRight(DebugValue &left, DebugValue &right);
    static DebugValue logicalNot(DebugValue &value);
    static DebugValue bitNot(DebugValue &value);
    static DebugValue negate(DebugValue &value);
    static DebugValue absolute(DebugValue &value);

private:
    enum class ArithmeticOperator { Add, Subtract, Multiply };
    enum class BitwiseOperator { And, Or, Xor };

    static DebugValue withPayload(Kind kind, quint64 payload, int size);
    static DebugValue booleanOf(quint8 byte);
    static DebugValue arithmetic(DebugValue &left, DebugValue &right, ArithmeticOperator op);
    static int compare(DebugValue &left, DebugValue &right);
    static DebugValue bitwise(DebugValue &left, DebugValue &right, BitwiseOperator op);
    static DebugValue logical(DebugValue &left, DebugValue &right, bool isAnd);
    static DebugValue shift(DebugValue &left, DebugValue &right, bool toLeft);
    quint8 lowByte() const;
    double promotedToDouble() const;
    void release();
    double payloadDouble() const;
    quint64 zeroExtended() const;

    Kind m_kind = None;
    // The boolean byte, the integer pattern, a String's integer or the
    // double's bits.
    quint64 m_payload = 0;
    MarkerRef *m_ref = nullptr;
    qint32 m_size = 2;
    qint32 m_bitWidth = 0;
    QString m_text;
};

Q_DECLARE_METATYPE(DebugValue)

// A copy of the text with each tab replaced by spaces up to the next column
// that is a multiple of 8 (at least one space).
std::string expandTabs(const std::string &text);
