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
class ForthCell
{
public:
    ForthCell() = default;
    ForthCell(qint32 number);
    ForthCell(qint64 number);
    ForthCell(double number);
    ForthCell(const QString &text);
    ForthCell(qint64 offset, PMemory *region);
    ForthCell(const ForthCell &other) = default;
    ForthCell(ForthCell &&other) noexcept = default;
    ForthCell &operator=(ForthCell &&other) noexcept = default;
    ~ForthCell() = default;
    // Every push and store copies a cell, and most cells carry no text: the
    // shared string is only touched when one of the two has one.
    ForthCell &operator=(const ForthCell &other)
    {
        region = other.region;
        value = other.value;
        floatValue = other.floatValue;
        word = other.word;
        kind = other.kind;
        if (Q_UNLIKELY(!text.isNull() || !other.text.isNull()))
            copyText(other);
        return *this;
    }
    // The same as assigning ForthCell(offset, region), without making it.
    void setDataAddress(qint64 offset, PMemory *dataRegion) { setNumbered(CellKind::DataAddress, offset, dataRegion); }
    // The same as assigning ForthCell(number), without making it.
    void setInteger(qint64 number) { setNumbered(CellKind::Integer, number, nullptr); }
    // A cell of `cellKind` holding only `number` (and `dataRegion`).
    void setNumbered(CellKind cellKind, qint64 number, PMemory *dataRegion)
    {
        region = dataRegion;
        value = number;
        floatValue = 0.0;
        word = nullptr;
        kind = cellKind;
        if (Q_UNLIKELY(!text.isNull()))
            clearText();
    }
    // An Integer with nothing but its number set, as ForthCell(number)
    // makes it (a float of 0 with its sign bit set is not nothing).
    bool isPlainInteger() const
    {
        return kind == CellKind::Integer && !region && !word && qint64(std::bit_cast<quint64>(floatValue)) == 0
            && text.isNull();
    }
    // Only a definition's cfa() makes an execution token.
    static ForthCell codeAddress(pcode *word);

    // Checked accessors: the field, or a ForthException naming what was wanted.
    PMemory *dataRegion() const;
    pcode *codeWord() const;
    qint64 toInteger() const;
    double toFloat() const;
    QString toText() const;

    // The text the output words show: decimal integers, floats as %g,
    // strings as they are, #<DATA-ADDRESS X+1> and #<CODE-ADDRESS DUP>.
    QString displayText() const;

    bool isDataAddress() const { return kind == CellKind::DataAddress; }
    bool isCodeAddress() const { return kind == CellKind::CodeAddress; }
    bool isInteger() const { return kind == CellKind::Integer; }

    // The cell stored at a data address, and storing a whole cell there.
    static ForthCell fetch(const ForthCell &address);
    static void store(const ForthCell &address, const ForthCell &cell);

    // Out of line, so that the inner interpreter's copies of cells without
    // text call nothing on their common path.
    Q_DECL_COLD_FUNCTION void copyText(const ForthCell &other);
    Q_DECL_COLD_FUNCTION void clearText();

    PMemory *region = nullptr;
    qint64 value = 0;
    double floatValue = 0.0;
    pcode *word = nullptr;
    CellKind kind = CellKind::Empty;
    QString text;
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
