#pragma once

#include "debugger/symbolic/memorydump.h"
#include "debugwindows/model/memoryviewtypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

// What a Memory window keeps per debug project (and in the session file).
struct MemoryWindowState
{
    QString name;
    QString addressText;
    QString sizeText;
    QString columnsText;
    QString addressSpace;
    int dataSize = 1;
    int autoEvaluate = 0;
    int refreshPeriod = 0;
    int viewType = MemoryViewTypes::Hexadecimal;
    int viewMode = MemoryViewTypes::DataAndText;
    int addressOrder = MemoryViewTypes::FromAddressAscending;
};

// One "MemoryWindow" element per state, appended to `parent` in list order.
void writeMemoryWindowStates(QDomDocument &document, QDomElement &parent,
                             const std::vector<std::unique_ptr<MemoryWindowState>> &states);
// Every child of `parent`, whatever its tag, up to the first child that is
// not an element. Absent texts are empty, absent numbers 0, an absent
// `viewType` hexadecimal. A null element gives no state.
std::vector<std::unique_ptr<MemoryWindowState>> readMemoryWindowStates(const QDomElement &parent);

// The memory a read covers.
struct MemoryReadRange
{
    uint64_t first = 0;
    uint64_t length = 0;
};

// The range a Memory window reads: the byte count, or when it is 0 the view's
// visible capacity in units times the unit size; for the orders whose given
// address is the highest unit (1 and 3) the range ends with that unit.
MemoryReadRange memoryReadRange(uint64_t startAddress, uint32_t byteCount, uint32_t visibleUnits, uint32_t unitSize,
                            MemoryViewTypes::AddressOrder order);

// Whether the given address is the top of the range (bit 0 of the order).
inline bool addressOrderEndsAtAddress(int order) { return (order & 1) != 0; }

// The columns text after the unit size changes from `oldUnit` to `newUnit`
// bytes: a positive decimal count c becomes (oldUnit / newUnit) x c, so lines
// keep their width in bytes, or empty when that is below 1; other texts stay.
QString columnsTextForUnitSize(const QString &columnsText, uint32_t oldUnit, uint32_t newUnit);

// The texts with which a variable's memory is shown: the address and size
// expressions, and the expression of one element's size (the entry width).
struct MemoryLocateTexts
{
    QString widthExpression;
    QString addressText;
    // A null text leaves the size field as it is.
    QString sizeText;
};

// `typeText` is the variable's type as the debugger prints it, `valueText`
// its displayed value (null for none). Arrays show from "&" + expression,
// sized by sizeof and with the width of one element; pointers with a value
// show memory at the value (an automatic size); anything else shows the
// variable itself.
MemoryLocateTexts memoryLocateTexts(const QString &expression, const QString &typeText, const QString &valueText,
                                    bool locateSetsSize);

// A unit size a located element width may give: 1, 2, 4 or 8.
inline bool isMemoryUnitSize(uint64_t size) { return size == 1 || size == 2 || size == 4 || size == 8; }

// The name a save writes: a name without any "." gets "." + extension; any
// other name is used as typed (so a folder with a "." in its name keeps the
// file name as it is).
QString memorySaveName(const QString &answer, const QString &extension);

// The largest range a Memory window displays, saves or exports: 16 MiB.
constexpr uint64_t maximumMemoryWindowBytes = uint64_t(16) << 20;
// The refusal of a larger range, naming the size and the limit.
QString memoryRangeTooLargeText(uint64_t bytes);

// The MemoryDump that keeps the one value it receives (the read-back of an
// edited entry).
class EntryDumper : public MemoryDump
{
public:
    void dumpValue(quint64 address, quint64 value) override;

    bool received() const { return m_received; }
    quint64 value() const { return m_value; }

private:
    bool m_received = false;
    quint64 m_value = 0;
};

// The refresh periods of the Memory and frame-buffer windows' menus, in
// milliseconds, with their entry texts.
struct RefreshPeriodEntry
{
    const char *text;
    int period;
};
const RefreshPeriodEntry *refreshPeriodEntries();
int refreshPeriodEntryCount();
// The entry text of a period; empty for a period without an entry.
QString refreshPeriodText(int period);
