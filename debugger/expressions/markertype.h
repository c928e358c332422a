#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class DebugValue;

// The object a Marker value refers to: a typed object in the target. Marker
// objects are owned by whoever made them (the evaluator keeps those it makes);
// values only point at them and never delete them.
class MarkerType
{
public:
    virtual ~MarkerType() = default;

    // The text of the marker's location, `extraOffset` bytes further on.
    virtual QString toString(int extraOffset) const;
    // The object's current value.
    virtual DebugValue value() = 0;
    virtual bool equals(const MarkerType *other) const;
    // A strict order for sorting markers.
    virtual bool lessThan(const MarkerType *other) const;
    // Moves the marker to the location a user typed.
    virtual void setFromText(const QString &text) = 0;
    // The name of a register location.
    virtual QString registerName() const = 0;
    // The upper 64 bits of a constant longer than 8 bytes.
    virtual quint64 highPart() const { return 0; }
    // Whether register number a comes before register number b.
    virtual bool registerLess(qint32 a, qint32 b) const { return a < b; }
    // A name shown after the location (a symbol at the address), or null.
    virtual QString symbolName() const { return QString(); }

protected:
    MarkerType() = default;
    MarkerType(const MarkerType &) = default;
    MarkerType &operator=(const MarkerType &) = default;
};

// A marker that knows where its object lives. The evaluator's variable
// objects derive from it and fill in the location.
class DebugMarkerType : public MarkerType
{
public:
    enum Location : qint32 {
        Space0 = 0,  // three alternative target memory spaces
        Space1 = 1,
        Space2 = 2,
        Memory = 3,
        Register = 4,
        Constant = 5,
    };

    // "0x" and the address plus offset plus extraOffset in at least
    // 2 × addressSize hexadecimal digits (a register's name, nothing for a
    // constant), ":" and the symbol name when there is one, and " <lo-hi>"
    // for a bit field, counted from the least significant bit.
    QString toString(int extraOffset) const override;
    // Same location kind, address, offset, size and bit field; the byte order,
    // address size and bit-offset origin do not count.
    bool equals(const MarkerType *other) const override;
    // By location kind, register order or address, offset, then bit offset
    // (reversed for little-endian objects).
    bool lessThan(const MarkerType *other) const override;

    qint32 location = Memory;
    bool littleEndian = false;
    qint32 addressSize = 4;
    // The register number for Register; for Constant the value bytes
    // themselves (up to 8 of them, the rest in highPart()). A constant
    // given by more bytes keeps them in constantBytes with a negative size;
    // its address is never a host pointer.
    quint64 address = 0;
    quint32 offset = 0;  // added to address; for Register the offset inside the register
    qint32 size = 0;
    qint32 bitOffset = 0;
    qint32 bitSize = 0;
    // True: bitOffset counts from the least significant bit of the storage
    // unit; false: from its most significant bit.
    bool bitOffsetFromLsb = false;
    // The value bytes of a Constant of negative size (-size of them, in the
    // target's byte order), owned by the marker.
    QByteArray constantBytes;
};
