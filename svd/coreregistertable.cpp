/*
 * Builds one register group of a memory map from a static table. addCoreGroup adds the group, then
 * passes each row whose mask contains the core to addCoreRegister, which settles name and start
 * for the chosen view and adds the fields that apply. A table row is thus filtered twice, as a
 * register and then field by field. coreBit supplies the core mask for the filter.
 */
#include "svd/coreregistertable.h"

#include "project/memorymap.h"
#include "svd/cortexmsvdfile.h"

namespace svd {

unsigned coreBit(int coreKind, bool cortexM0Plus)
{
    switch (coreKind) {
    case 0:
        return cortexM0Plus ? CoreM0Plus : CoreM0;
    case 3:
        return CoreM3;
    case 4:
        return CoreM4;
    case 7:
        return CoreM7;
    case 23:
        return CoreM23;
    case 33:
        return CoreM33;
    case 55:
        return CoreM55;
    default:
        // No bit matches no row, so callers have to handle unknown kinds themselves.
        return 0;
    }
}

namespace {

const QString nonSecureSuffix = QStringLiteral("_NS");

QString textOrNull(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

void addCoreFields(MemoryMap &map, MemoryMapElement *parent, const CoreRegister &row, unsigned core,
                   int priorityBits)
{
    for (int i = 0; i < row.fieldCount; ++i) {
        const CoreField &field = row.fields[i];
        if (!(field.cores & core))
            continue;
        // With 4 priority bits, a field whose start is 8 becomes start 4 and size 4: bits 4 to 7,
        // the top of the lowest byte.
        const bool priority = field.size == PriorityWidth;
        const int start = priority ? field.start - priorityBits : field.start;
        const int size = priority ? priorityBits : field.size;
        map.addBitField(parent, QString::number(start), QString::number(size), QString::fromLatin1(field.name),
                        QString::fromLatin1(field.description));
    }
}

void addCoreRegister(MemoryMap &map, MemoryMapElement *group, const CoreRegister &row, unsigned core,
                     bool nonSecure, int priorityBits)
{
    NonSecure rule = row.nonSecure;
    // Settled first, so that the tests below see only the other three rules. A mask with several
    // cores counts as M0 once it contains either M0 bit.
    if (rule == NonSecure::UnchangedM0)
        rule = (core & CoresM0Both) ? NonSecure::Unchanged : NonSecure::Alias;
    if (nonSecure && rule == NonSecure::NotAdded)
        return;
    const bool alias = nonSecure && rule == NonSecure::Alias;
    QString name = QString::fromLatin1(row.name);
    if (alias)
        name += nonSecureSuffix;
    // A fixed start wins over the address in both views, even when the name gets its suffix.
    const QString start = row.fixedStart ? QString::fromLatin1(row.fixedStart) : coreAddressText(row.address, alias);
    MemoryMapElement *added = map.addRegister(group, start, textOrNull(row.size), textOrNull(row.access), name,
                                              QString::fromLatin1(row.description));
    addCoreFields(map, added, row, core, priorityBits);
}

} // namespace

MemoryMapElement *addCoreGroup(MemoryMap &map, const CoreGroup &group, unsigned core, bool nonSecure,
                               bool aliasGroup, int priorityBits)
{
    MemoryMapElement *root = map.rootElement();
    if (!root)
        return nullptr;
    // Wider than a byte the fields would start below their byte (below bit 0
    // for the lowest one).
    priorityBits = qBound(0, priorityBits, 8);
    // aliasGroup affects only the group's own name and start; the registers receive nonSecure
    // itself and follow their rows.
    const bool alias = nonSecure && aliasGroup;
    QString name = QString::fromLatin1(group.name);
    if (alias)
        name += nonSecureSuffix;
    const QString start = group.fixedStart ? QString::fromLatin1(group.fixedStart)
                                           : coreAddressText(group.address, alias);
    MemoryMapElement *added = map.addRegisterGroup(root, start, QString(), name,
                                                   QString::fromLatin1(group.description));
    for (int i = 0; i < group.registerCount; ++i) {
        if (group.registers[i].cores & core)
            addCoreRegister(map, added, group.registers[i], core, nonSecure, priorityBits);
    }
    return added;
}

} // namespace svd
