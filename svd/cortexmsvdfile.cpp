/*
 * Keeps the core facts and interrupt names of a device and uses them to add the core peripherals
 * its register description lacks. Either readCpu or setCore supplies the core kind, priority bits
 * and the MPU and FPU flags; addCorePeripherals then picks groups and register variants from them,
 * so it belongs after that step and after a root element exists. Interrupt names live in a table
 * sized beforehand by allocateInterruptNames, and numbers outside it are ignored.
 */
#include "svd/cortexmsvdfile.h"

#include "svd/svdtext.h"

namespace {

struct CoreName
{
    const char *name;
    int kind;
    int cortexM0Plus; // 1 set, 0 clear, -1 unchanged
};

// CM0PLUS and CM0+ are two spellings of one core; plain CM0 shares their kind 0, so only the flag
// tells them apart.
const CoreName coreNames[] = {
    {"CM0", 0, 0},  {"CM0PLUS", 0, 1}, {"CM0+", 0, 1},  {"CM3", 3, -1},  {"CM4", 4, -1},
    {"CM7", 7, -1}, {"CM23", 23, -1},  {"CM33", 33, -1}, {"CM55", 55, -1},
};

bool isTrue(const QByteArray &text)
{
    return text == "1" || text == "true";
}

} // namespace

CortexMSVDFile::CortexMSVDFile(MacroTable &macros) : SVDFile(macros) {}

CortexMSVDFile::~CortexMSVDFile() = default;

void CortexMSVDFile::allocateInterruptNames(int count)
{
    m_interruptNames.assign(size_t(qMax(count, 0)), QString());
    m_highestInterrupt = -1;
}

void CortexMSVDFile::setInterruptName(int number, const QString &name)
{
    // A cleared entry is null again, so after clearInterruptName the number can take a new name.
    if (number < 0 || number >= interruptNameCapacity() || name.isEmpty()
        || !m_interruptNames[size_t(number)].isNull())
        return;
    m_interruptNames[size_t(number)] = name;
    m_highestInterrupt = qMax(m_highestInterrupt, number);
}

void CortexMSVDFile::setInterruptNames(const QStringList &names)
{
    for (qsizetype i = 0; i < names.size() && i <= qsizetype(INT_MAX); ++i) {
        if (!names[i].isEmpty())
            setInterruptName(int(i), names[i]);
    }
}

void CortexMSVDFile::clearInterruptName(int number)
{
    if (number >= 0 && number < interruptNameCapacity())
        m_interruptNames[size_t(number)] = QString();
}

void CortexMSVDFile::clearInterruptNames()
{
    m_interruptNames.clear();
    m_interruptNames.shrink_to_fit();
}

QString CortexMSVDFile::interruptName(int number) const
{
    return number >= 0 && number < interruptNameCapacity() ? m_interruptNames[size_t(number)] : QString();
}

void CortexMSVDFile::readCpu(XMLElement *cpu)
{
    const QByteArray name = svd::childBytes(cpu, "name");
    // The match is exact, including case; a name not in the table leaves the kind and the M0+ flag
    // as they were.
    for (const CoreName &core : coreNames) {
        if (name == core.name) {
            m_coreKind = core.kind;
            if (core.cortexM0Plus >= 0)
                m_cortexM0Plus = core.cortexM0Plus == 1;
            break;
        }
    }
    m_mpuPresent = isTrue(svd::childBytes(cpu, "mpuPresent"));
    if (m_coreKind >= 4)
        m_fpuPresent = isTrue(svd::childBytes(cpu, "fpuPresent"));
    quint32 bits = 0;
    // Text that does not parse, or a number above INT_MAX, gives 0 rather than the member's
    // initial 2.
    m_priorityBits = svd::parseDecimal(svd::childBytes(cpu, "nvicPrioBits"), bits) && bits <= quint32(INT_MAX)
                         ? int(bits)
                         : 0;
}

void CortexMSVDFile::setCore(int coreKind, bool cortexM0Plus, int priorityBits, bool mpuPresent, bool fpuPresent)
{
    m_coreKind = coreKind;
    m_cortexM0Plus = cortexM0Plus;
    m_priorityBits = priorityBits;
    m_mpuPresent = mpuPresent;
    m_fpuPresent = fpuPresent;
}

QString coreAddressText(quint32 address, bool nonSecure)
{
    // Setting the bit instead of adding 0x20000 makes the step repeatable: 0xE000ED00 and
    // 0xE002ED00 both give 0xE002ED00.
    if (nonSecure)
        address |= 0x20000u;
    return QStringLiteral("0x") + QString::number(address, 16).toUpper();
}

bool CortexMSVDFile::hasGroup(const char *name) const
{
    return findElement(rootElement(), MemoryMapElement::RegisterGroup, "name", QString::fromLatin1(name), false);
}

void CortexMSVDFile::addCorePeripherals(bool nonSecure)
{
    if (!rootElement())
        return;
    // hasGroup is asked once, before both calls, so the group just added for the first view does
    // not suppress the second.
    const auto bothViews = [nonSecure](const auto &add) {
        add(false);
        if (nonSecure)
            add(true);
    };
    if (!hasGroup("NVIC"))
        bothViews([this](bool view) { addNVICRegisters(m_coreKind, m_priorityBits, 0, true, view); });
    if (!hasGroup("SysTick"))
        bothViews([this](bool view) { addSysTickRegisters(view); });
    if (!hasGroup("SCB"))
        bothViews([this](bool view) { addSCBRegisters(m_coreKind, m_priorityBits, view); });
    if (m_fpuPresent && !hasGroup("FPU"))
        bothViews([this](bool view) { addFPURegisters(m_coreKind, view); });
    if (m_mpuPresent && !hasGroup("MPU")) {
        bothViews([this](bool view) { addMPURegisters(m_coreKind, view); });
        if (nonSecure)
            addSAURegisters();
    }
    resolveAddresses(rootElement(), 0);
}
