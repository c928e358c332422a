#pragma once

// A marker of the tests' own: a location with a value it answers, the texts
// it was moved to, and a count of how many such markers are alive, so that a
// test sees that values never delete their markers.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/markertype.h"

#include <QStringList>

class TestMarker : public DebugMarkerType
{
public:
    TestMarker() { ++alive; }
    TestMarker(const TestMarker &other) : DebugMarkerType(other), current(other.current) { ++alive; }
    ~TestMarker() override { --alive; }

    DebugValue value() override { return current; }
    void setFromText(const QString &text) override { movedTo.append(text); }
    QString registerName() const override { return QStringLiteral("r%1").arg(address); }
    bool registerLess(qint32 a, qint32 b) const override { return reverseRegisters ? b < a : DebugMarkerType::registerLess(a, b); }
    QString symbolName() const override { return symbol; }

    static inline int alive = 0;
    DebugValue current = DebugValue(quint64(7), 4);
    QStringList movedTo;
    QString symbol;
    bool reverseRegisters = false;
};

// A marker without a location: DebugMarkerType never equals or orders it.
class PlainMarker : public MarkerType
{
public:
    DebugValue value() override { return DebugValue(true); }
    void setFromText(const QString &) override {}
    QString registerName() const override { return QString(); }
};

// The fields of a DebugMarkerType that tables vary.
struct MarkerFields
{
    qint32 location = DebugMarkerType::Memory;
    quint64 address = 0x1000;
    quint32 offset = 0;
    qint32 size = 4;
    qint32 bitOffset = 0;
    qint32 bitSize = 0;
    bool littleEndian = false;
    qint32 addressSize = 4;
    bool bitOffsetFromLsb = false;

    void applyTo(DebugMarkerType &marker) const
    {
        marker.location = location;
        marker.address = address;
        marker.offset = offset;
        marker.size = size;
        marker.bitOffset = bitOffset;
        marker.bitSize = bitSize;
        marker.littleEndian = littleEndian;
        marker.addressSize = addressSize;
        marker.bitOffsetFromLsb = bitOffsetFromLsb;
    }
};
Q_DECLARE_METATYPE(MarkerFields)
