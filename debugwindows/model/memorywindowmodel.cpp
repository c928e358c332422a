/*
 * Stores Memory window settings as XML and works out what such a window reads, shows and names.
 * Writing and reading share attribute names by spelling alone, so a renamed attribute must change
 * in both functions or saved values are lost. The range, columns, expression and file name
 * functions work from their arguments alone and keep no state. The value receiver is the one
 * object with state here: it holds the first value handed to it. The refresh table serves both the
 * list access and the lookup of a period's text.
 */
#include "debugwindows/model/memorywindowmodel.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

const char *const stateTag = "MemoryWindow";

// Distinguishes three cases: a missing attribute gives `absent`, a readable number gives itself,
// and text that is no number gives 0 rather than `absent`. So a missing viewType reads as
// Hexadecimal, while viewType="x" reads as 0, which is Binary.
int intAttribute(const QDomElement &element, const char *name, int absent)
{
    const QString name16 = QLatin1String(name);
    if (!element.hasAttribute(name16))
        return absent;
    bool ok = false;
    const int value = element.attribute(name16).toInt(&ok);
    return ok ? value : 0;
}

// Menu order is table order. Periods must stay unique, because the text lookup returns the first
// match.
const RefreshPeriodEntry refreshEntries[] = {
    {"No Auto Refresh", 0},
    {"Refresh Twice a Second", 500},
    {"Refresh Every Second", 1000},
    {"Refresh Every Two Seconds", 2000},
    {"Refresh Every Three Seconds", 3000},
    {"Refresh Every Four Seconds", 4000},
    {"Refresh Every Five Seconds", 5000},
    {"Refresh Every Ten Seconds", 10000},
    {"Refresh Every Minute", 60000},
};

} // namespace

void writeMemoryWindowStates(QDomDocument &document, QDomElement &parent,
                             const std::vector<std::unique_ptr<MemoryWindowState>> &states)
{
    for (const auto &state : states) {
        QDomElement element = document.createElement(QLatin1String(stateTag));
        element.setAttribute(QStringLiteral("name"), state->name);
        element.setAttribute(QStringLiteral("addressText"), state->addressText);
        element.setAttribute(QStringLiteral("sizeText"), state->sizeText);
        element.setAttribute(QStringLiteral("columnsText"), state->columnsText);
        element.setAttribute(QStringLiteral("addressSpace"), state->addressSpace);
        element.setAttribute(QStringLiteral("dataSize"), QString::number(state->dataSize));
        element.setAttribute(QStringLiteral("autoEvaluate"), QString::number(state->autoEvaluate));
        element.setAttribute(QStringLiteral("refreshPeriod"), QString::number(state->refreshPeriod));
        // The three view choices are stored as plain enumerator numbers. Reordering or inserting
        // enumerators in MemoryViewTypes would change the meaning of files already saved.
        element.setAttribute(QStringLiteral("viewType"), QString::number(state->viewType));
        element.setAttribute(QStringLiteral("viewMode"), QString::number(state->viewMode));
        element.setAttribute(QStringLiteral("addressOrder"), QString::number(state->addressOrder));
        parent.appendChild(element);
    }
}

std::vector<std::unique_ptr<MemoryWindowState>> readMemoryWindowStates(const QDomElement &parent)
{
    std::vector<std::unique_ptr<MemoryWindowState>> states;
    if (parent.isNull())
        return states;
    for (QDomNode node = parent.firstChild(); !node.isNull() && node.isElement(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        auto state = std::make_unique<MemoryWindowState>();
        state->name = element.attribute(QStringLiteral("name"));
        state->addressText = element.attribute(QStringLiteral("addressText"));
        state->sizeText = element.attribute(QStringLiteral("sizeText"));
        state->columnsText = element.attribute(QStringLiteral("columnsText"));
        state->addressSpace = element.attribute(QStringLiteral("addressSpace"));
        // An absent size becomes 0 here, not the 1 a freshly made state starts with.
        state->dataSize = intAttribute(element, "dataSize", 0);
        state->autoEvaluate = intAttribute(element, "autoEvaluate", 0);
        state->refreshPeriod = intAttribute(element, "refreshPeriod", 0);
        state->viewType = intAttribute(element, "viewType", MemoryViewTypes::Hexadecimal);
        state->viewMode = intAttribute(element, "viewMode", 0);
        state->addressOrder = intAttribute(element, "addressOrder", 0);
        states.push_back(std::move(state));
    }
    return states;
}

MemoryReadRange memoryReadRange(uint64_t startAddress, uint32_t byteCount, uint32_t visibleUnits, uint32_t unitSize,
                            MemoryViewTypes::AddressOrder order)
{
    MemoryReadRange range;
    // Widened to 64 bits before multiplying, since the product of two 32-bit counts may not fit in
    // 32 bits.
    range.length = byteCount ? uint64_t(byteCount) : uint64_t(visibleUnits) * unitSize;
    range.first = startAddress;
    // The given address is that of the last unit, so the start moves back by all units but one:
    // address 0x1000, length 16 and unit 4 start at 0xFF4, and the unit at 0x1000 is the last one
    // read. The length test keeps the inner subtraction from wrapping, for instance when the
    // length is 0.
    if (addressOrderEndsAtAddress(order) && range.length >= unitSize)
        range.first = startAddress - (range.length - unitSize);
    return range;
}

QString columnsTextForUnitSize(const QString &columnsText, uint32_t oldUnit, uint32_t newUnit)
{
    bool ok = false;
    const uint columns = columnsText.toUInt(&ok, 10);
    // Text that is no count, such as an expression, passes through untouched; the newUnit test
    // also guards the division below.
    if (!ok || columns == 0 || newUnit == 0)
        return columnsText;
    // Multiplying first keeps precision, and the division rounds down. From 1 to 4 bytes, 16
    // columns become 4; from 4 to 8 bytes, 3 columns become 12 / 8 = 1; from 1 to 8 bytes, 1
    // column gives 0 and thus an empty text.
    const uint64_t scaled = uint64_t(oldUnit) * columns / newUnit;
    return scaled < 1 ? QString() : QString::number(scaled);
}

MemoryLocateTexts memoryLocateTexts(const QString &expression, const QString &typeText, const QString &valueText,
                                    bool locateSetsSize)
{
    MemoryLocateTexts texts;
    const QString sizeOfVariable = QStringLiteral("sizeof(") + expression + QLatin1Char(')');
    // Brackets are tested before the star, so an array of pointers such as "char *[4]" is shown as
    // an array.
    if (typeText.contains(QLatin1Char('['))) {
        // One "[0]" per dimension reaches the innermost element: for m of type "int [2][3]" the
        // width is sizeof(m[0][0]).
        texts.widthExpression = QStringLiteral("sizeof(") + expression +
                                QStringLiteral("[0]").repeated(typeText.count(QLatin1Char('['))) +
                                QLatin1Char(')');
        texts.addressText = QLatin1Char('&') + expression;
        if (locateSetsSize)
            texts.sizeText = sizeOfVariable;
    } else if (typeText.contains(QLatin1Char('*')) && !valueText.isNull()) {
        texts.widthExpression = QStringLiteral("sizeof(*") + expression + QLatin1Char(')');
        texts.addressText = expression;
        if (locateSetsSize)
            texts.sizeText = QLatin1String("");
    } else {
        // A pointer without a displayed value also ends here, so the pointer variable's own bytes
        // are shown instead of its target.
        texts.widthExpression = sizeOfVariable;
        texts.addressText = QLatin1Char('&') + expression;
        if (locateSetsSize)
            texts.sizeText = sizeOfVariable;
    }
    return texts;
}

QString memorySaveName(const QString &answer, const QString &extension)
{
    if (answer.contains(QLatin1Char('.')))
        return answer;
    return answer + QLatin1Char('.') + extension;
}

QString memoryRangeTooLargeText(uint64_t bytes)
{
    return QStringLiteral("%1 bytes are more than the %2 bytes a memory window handles.")
        .arg(bytes)
        .arg(maximumMemoryWindowBytes);
}

void EntryDumper::dumpValue(quint64, quint64 value)
{
    // Nothing resets the flag, so an object serves a single read-back and later values are
    // dropped. The flag also lets a caller tell a value of 0 from no value at all.
    if (m_received)
        return;
    m_received = true;
    m_value = value;
}

const RefreshPeriodEntry *refreshPeriodEntries() { return refreshEntries; }

int refreshPeriodEntryCount() { return int(std::size(refreshEntries)); }

QString refreshPeriodText(int period)
{
    // Only exact periods match: 500 finds its entry, 1500 finds none.
    for (const RefreshPeriodEntry &entry : refreshEntries)
        if (entry.period == period)
            return QLatin1String(entry.text);
    return QString();
}
