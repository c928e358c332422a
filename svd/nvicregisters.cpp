// The NVIC group, generated from the device's interrupt names: one bit per
// interrupt in each bit-array family, one priority byte per interrupt.

#include "svd/cortexmsvdfile.h"

#include "project/memorymap.h"

namespace {

struct NvicFamily
{
    const char *name;
    quint32 offset;
    const char *description;
    const char *access;
    bool securityExtension; // cores 23, 33 and 55, secure view only
};

const NvicFamily nvicFamilies[] = {
    {"ISER", 0x000, "Interrupt Set-Enable Register", nullptr, false},
    {"ICER", 0x080, "Interrupt Clear-Enable Register", nullptr, false},
    {"ISPR", 0x100, "Interrupt Set-Pending Register", nullptr, false},
    {"ICPR", 0x180, "Interrupt Clear-Pending Register", nullptr, false},
    {"IABR", 0x200, "Interrupt Active Bit Register", "ReadOnly", false},
    {"ITNS", 0x280, "Interrupt Target Non-secure Register", nullptr, true},
};

QString nvicAddressText(quint32 address)
{
    return QString::asprintf("0x%08X", address);
}

bool hasSecurityExtension(int coreKind)
{
    return coreKind == 23 || coreKind == 33 || coreKind == 55;
}

} // namespace

void CortexMSVDFile::addNVICRegisters(int coreKind, int priorityBits, int firstEntry, bool withDescriptions,
                                      bool nonSecureView)
{
    MemoryMapElement *root = rootElement();
    if (!root)
        return;
    // Wider than a byte the fields would start below their byte.
    priorityBits = qBound(0, priorityBits, 8);
    const QString suffix = nonSecureView ? QStringLiteral("_NS") : QString();
    const quint32 base = nonSecureView ? 0xE002E100u : 0xE000E100u;
    const quint32 priorityBase = nonSecureView ? 0xE002E400u : 0xE000E400u;
    const auto describe = [withDescriptions](const QString &text) { return withDescriptions ? text : QString(); };
    MemoryMapElement *group =
        addRegisterGroup(root, coreAddressText(0xE000E100u, nonSecureView), QString(),
                         QStringLiteral("NVIC") + suffix, describe(QStringLiteral("Nested Vectored Interrupt Controller")));
    const int highest = m_highestInterrupt;
    const auto nameOf = [this, firstEntry](int n) { return interruptName(firstEntry + n); };

    for (const NvicFamily &family : nvicFamilies) {
        if (family.securityExtension && (nonSecureView || !hasSecurityExtension(coreKind)))
            continue;
        MemoryMapElement *reg = nullptr;
        for (int n = 0; n <= highest; ++n) {
            if (n % 32 == 0) {
                const QString name = QStringLiteral("NVIC_%1%2%3").arg(QLatin1String(family.name)).arg(n / 32).arg(suffix);
                reg = addRegister(group, nvicAddressText(base + family.offset + quint32(n / 8)), QString(),
                                  family.access ? QString::fromLatin1(family.access) : QString(), name,
                                  describe(QStringLiteral("%1 %2").arg(QLatin1String(family.description)).arg(n / 32)));
            }
            const QString interrupt = nameOf(n);
            if (!interrupt.isNull())
                addBitField(reg, QString::number(n % 32), QStringLiteral("1"), interrupt, QString());
        }
    }
    MemoryMapElement *reg = nullptr;
    for (int n = 0; n <= highest; ++n) {
        if (n % 4 == 0) {
            reg = addRegister(group, nvicAddressText(priorityBase + quint32(n)), QString(), QString(),
                              QStringLiteral("NVIC_IPR%1%2").arg(n / 4).arg(suffix),
                              describe(QStringLiteral("Interrupt Priority Register %1").arg(n / 4)));
        }
        const QString interrupt = nameOf(n);
        if (!interrupt.isNull())
            addBitField(reg, QString::number(8 - priorityBits + 8 * (n % 4)), QString::number(priorityBits), interrupt,
                        QString());
    }
}
