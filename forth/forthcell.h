#pragma once

#include <QString>
#include <QtGlobal>

#include <bit>

class PMemory;
class pcode;

// What a cell holds; the numbers are stored and compared as they stand.
enum class CellKind : qint32 {
    Empty = 0,
    DataAddress = 1,
    CodeAddress = 2,
    Integer = 3, // called an "unrelocated literal" in messages
    Float = 4,
    String = 6,
};

// The typed cell of the Forth interpreter: every stack slot, region cell and
// compiled literal. A data address is a (region, cell offset) pair, never a
// host address, so a stray store can only reach an allotted cell. Cells
// point at regions and definitions without owning them: both live as long
// as their interpreter.
//
// Only one of the fields is meaningful for each kind, so a cell keeps two
// words: the number (an integer, an offset or a float's bits) and one
// pointer (the region, the definition or the shared text) whose three low
// bits, always zero in an object's address, hold the kind. Every other field
// reads as 0, null or empty. Sixteen bytes a cell keep the stacks and the
// copies of the inner interpreter small; an Integer is the pointer word 3
// alone, so its test is one comparison.
class ForthCell
{
public:
    ForthCell() = default;
    ForthCell(qint32 number);
    ForthCell(qint64 number);
    ForthCell(double number);
    ForthCell(const QString &text);
    ForthCell(qint64 offset, PMemory *region);
    // The copies and assignments change the text's references after the
    // two words are in place, in functions that take the words alone: the
    // common copy, without text, keeps nothing of the cell alive across them.
    ForthCell(const ForthCell &other)
        : m_number(other.m_number)
        , m_tagged(other.m_tagged)
    {
        if (Q_UNLIKELY(holdsText(m_tagged)))
            retainText(m_tagged);
    }
    ForthCell(ForthCell &&other) noexcept
        : m_number(other.m_number)
        , m_tagged(other.m_tagged)
    {
        other.m_number = 0;
        other.m_tagged = 0;
    }
    ForthCell &operator=(ForthCell &&other) noexcept
    {
        if (this != &other) {
            const quintptr old = m_tagged;
            m_number = other.m_number;
            m_tagged = other.m_tagged;
            other.m_number = 0;
            other.m_tagged = 0;
            if (Q_UNLIKELY(holdsText(old)))
                releaseText(old);
        }
        return *this;
    }
    ~ForthCell()
    {
        if (Q_UNLIKELY(holdsText(m_tagged)))
            releaseText(m_tagged);
    }
    // Every push and store copies a cell, and most cells carry no text: the
    // shared text is only touched when one of the two has one.
    ForthCell &operator=(const ForthCell &other)
    {
        const quintptr old = m_tagged;
        const quintptr tagged = other.m_tagged;
        m_number = other.m_number;
        m_tagged = tagged;
        if (Q_UNLIKELY(holdsText(old) || holdsText(tagged)))
            exchangeText(old, tagged);
        return *this;
    }
    // The same as assigning ForthCell(offset, region), without making it.
    void setDataAddress(qint64 offset, PMemory *dataRegion)
    {
        setTagged(offset, std::bit_cast<quintptr>(dataRegion) | quintptr(CellKind::DataAddress));
    }
    // The same as assigning ForthCell(number), without making it.
    void setInteger(qint64 number) { setTagged(number, quintptr(CellKind::Integer)); }
    // A new number for an Integer or a new offset for a DataAddress, the
    // region kept; for callers that know the kind is one of these two.
    void setValue(qint64 number)
    {
        Q_ASSERT(isInteger() || isDataAddress());
        m_number = quint64(number);
    }
    // Only a definition's cfa() makes an execution token.
    static ForthCell codeAddress(pcode *word);

    // The fields. Each reads as 0, null or empty for the kinds it does not
    // belong to: `value` for Integer and DataAddress, `floatValue` for
    // Float, `region` for DataAddress, `word` for CodeAddress and `text` for
    // String.
    CellKind kind() const { return CellKind(m_tagged & kindMask); }
    qint64 value() const { return isFloat() ? 0 : qint64(m_number); }
    double floatValue() const { return isFloat() ? std::bit_cast<double>(m_number) : 0.0; }
    PMemory *region() const { return isDataAddress() ? static_cast<PMemory *>(pointer()) : nullptr; }
    pcode *word() const { return isCodeAddress() ? static_cast<pcode *>(pointer()) : nullptr; }
    const QString &text() const;

    // Checked accessors: the field, or a ForthException naming what was wanted.
    PMemory *dataRegion() const;
    pcode *codeWord() const;
    qint64 toInteger() const;
    double toFloat() const;
    QString toText() const;

    // The text the output words show: decimal integers, floats as %g,
    // strings as they are, #<DATA-ADDRESS X+1> and #<CODE-ADDRESS DUP>.
    QString displayText() const;

    bool isDataAddress() const { return kind() == CellKind::DataAddress; }
    bool isCodeAddress() const { return kind() == CellKind::CodeAddress; }
    bool isInteger() const { return m_tagged == quintptr(CellKind::Integer); }

    // The cell stored at a data address, and storing a whole cell there.
    static ForthCell fetch(const ForthCell &address);
    static void store(const ForthCell &address, const ForthCell &cell);

private:
    static constexpr quintptr kindMask = 7;

    struct SharedText;

    static bool holdsText(quintptr tagged) { return (tagged & kindMask) == quintptr(CellKind::String); }
    bool isFloat() const { return m_tagged == quintptr(CellKind::Float); }
    bool hasText() const { return holdsText(m_tagged); }
    void *pointer() const { return std::bit_cast<void *>(m_tagged & ~kindMask); }
    void setTagged(qint64 number, quintptr tagged)
    {
        const quintptr old = m_tagged;
        m_number = quint64(number);
        m_tagged = tagged;
        if (Q_UNLIKELY(holdsText(old)))
            releaseText(old);
    }
    // Out of line, so that the inner interpreter's copies of cells without
    // text call nothing on their common path. Each takes a pointer word.
    Q_DECL_COLD_FUNCTION static void retainText(quintptr tagged);
    Q_DECL_COLD_FUNCTION static void releaseText(quintptr tagged);
    // Takes a reference to `now`'s text, then lets go of `old`'s.
    Q_DECL_COLD_FUNCTION static void exchangeText(quintptr old, quintptr now);

    // The integer, the offset or the float's bits; 0 for the other kinds.
    quint64 m_number = 0;
    // The region, definition or shared text, with the kind in its low bits.
    quintptr m_tagged = quintptr(CellKind::Empty);
};

// Operations on (first, second): first was deeper on the stack. Integers wrap
// in 64 bits; an address moves by an integer; two addresses of one region
// subtract to a distance. Other combinations throw -24.
ForthCell operator+(const ForthCell &first, const ForthCell &second);
ForthCell operator-(const ForthCell &first, const ForthCell &second);
ForthCell operator&(const ForthCell &first, const ForthCell &second);
ForthCell operator|(const ForthCell &first, const ForthCell &second);
ForthCell operator^(const ForthCell &first, const ForthCell &second);
ForthCell operator*(const ForthCell &first, const ForthCell &second);
ForthCell operator/(const ForthCell &first, const ForthCell &second);
ForthCell operator%(const ForthCell &first, const ForthCell &second);

// Equal only for two integers of one value or two addresses of one cell;
// every other pair is unequal, never an error.
bool operator==(const ForthCell &first, const ForthCell &second);
bool operator!=(const ForthCell &first, const ForthCell &second);
// Integers, or addresses of one region; anything else throws -24.
bool operator<(const ForthCell &first, const ForthCell &second);
bool operator>(const ForthCell &first, const ForthCell &second);
bool operator<=(const ForthCell &first, const ForthCell &second);
bool operator>=(const ForthCell &first, const ForthCell &second);
