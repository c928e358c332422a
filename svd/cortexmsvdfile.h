#pragma once

#include "svd/svdfile.h"

#include <vector>

// The register description of a Cortex-M processor read from its SVD file:
// an SVDFile that also keeps the core the file's "cpu" element names and
// the device's interrupt names (indexed by interrupt number, 0 being the
// first device interrupt), which the core-peripheral descriptions use.
class CortexMSVDFile : public SVDFile
{
public:
    explicit CortexMSVDFile(MacroTable &macros);
    ~CortexMSVDFile() override;

    // Room for `count` names, none recorded yet. Call once, before a load:
    // without it no interrupt is recorded.
    void allocateInterruptNames(int count);
    int interruptNameCapacity() const override { return int(m_interruptNames.size()); }
    // Records the name unless the number is outside the capacity, the name
    // is empty or the number has a name already (the first name wins).
    void setInterruptName(int number, const QString &name) override;
    // Every non-empty entry, its index being the number.
    void setInterruptNames(const QStringList &names);
    // Forgets the number's name; the highest named interrupt stays.
    void clearInterruptName(int number);
    // Forgets every name and the capacity.
    void clearInterruptNames();
    // Null for an unnamed number or one outside the capacity.
    QString interruptName(int number) const;
    // -1 when no interrupt has a name (0 before allocateInterruptNames).
    int highestInterrupt() const { return m_highestInterrupt; }

    // Core kind 0 (Cortex-M0 and M0+), 3, 4, 7, 23, 33 or 55, by the cpu
    // name; MPU and FPU presence; the NVIC's implemented priority bits.
    void readCpu(XMLElement *cpu) override;
    void setCore(int coreKind, bool cortexM0Plus, int priorityBits, bool mpuPresent, bool fpuPresent);
    int coreKind() const { return m_coreKind; }
    bool isCortexM0Plus() const { return m_cortexM0Plus; }
    bool hasMPU() const { return m_mpuPresent; }
    bool hasFPU() const { return m_fpuPresent; }
    int priorityBits() const { return m_priorityBits; }

    // The built-in core-peripheral groups, appended under the root element
    // (nothing without one). In the non-secure view names take "_NS" and
    // starts the alias addresses 0x20000 higher, except fixed texts.
    // Priority-bit counts above 8 count as 8.
    void addNVICRegisters(int coreKind, int priorityBits, int firstEntry, bool withDescriptions,
                          bool nonSecureView);
    void addSysTickRegisters(bool nonSecureView);
    // "ICB" (not for core kind 0) and "SCB"; the M0+ flag tells 0+ from 0.
    void addSCBRegisters(int coreKind, int priorityBits, bool nonSecure);
    void addFPURegisters(int coreKind, bool nonSecure);
    void addMPURegisters(int coreKind, bool nonSecure);
    void addSAURegisters();
    // "Debug" (debug control, data watchpoint and trace unit, flash patch or,
    // for core kind 0, breakpoint unit) and, except for kind 0, "Trace"
    // (instrumentation trace macrocell, trace port interface), by the core
    // kind alone (85 counts as 55; other kinds get no comparators). Each call
    // appends new groups; nothing without a root. Not part of
    // addCorePeripherals, and the addresses are left unresolved.
    void addDebugRegisters(int coreKind);
    // Adds the core groups the device file lacks (by name, ignoring case),
    // in both views when asked, then resolves every address.
    void addCorePeripherals(bool nonSecure);

private:
    bool hasGroup(const char *name) const;

    std::vector<QString> m_interruptNames;
    int m_highestInterrupt = 0;
    int m_coreKind = 0;
    bool m_cortexM0Plus = false;
    bool m_mpuPresent = false;
    bool m_fpuPresent = false;
    int m_priorityBits = 2;
};

// The address text of a core register: "0x" and upper-case hexadecimal
// digits; in the non-secure view with bit 17 set (0xE000xxxx becomes
// 0xE002xxxx).
QString coreAddressText(quint32 address, bool nonSecure);
