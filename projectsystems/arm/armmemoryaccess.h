#pragma once

#include "projectsystems/arm/armnames.h"

#include <QtGlobal>

// What the MMU address translation (armmmu.h) needs of a target with an ARM
// core: its CP15 registers and transfers at physical addresses. A debugger's
// target connection implements it.
class ARMMemoryAccess
{
public:
    explicit ARMMemoryAccess(ARMCoreType core = ARMCoreUnknown)
        : coreType(core)
    {
    }
    virtual ~ARMMemoryAccess() = default;

    // The target's core; only cores with an MMU translate.
    ARMCoreType coreType;

    // A coprocessor 15 register by CRn and the further selectors (opcode 1,
    // CRm, opcode 2).
    virtual quint32 readCP15Register(int crn, int opcode1, int crm, int opcode2) = 0;
    virtual void writeCP15Register(int crn, int opcode1, int crm, int opcode2, quint32 value) = 0;

    // Two target operations at a physical address; the translation passes
    // the argument and the result through.
    virtual quint32 physicalOperationA(quint32 physicalAddress, quint64 argument) = 0;
    virtual quint32 physicalOperationB(quint32 physicalAddress, quint64 argument) = 0;

    // `count` bytes, 16-bit units or 32-bit words at a physical address;
    // `read` true copies target memory into the buffer, false the other way.
    virtual bool transfer8(bool read, quint32 physicalAddress, quint32 count, void *buffer) = 0;
    virtual bool transfer16(bool read, quint32 physicalAddress, quint32 count, void *buffer) = 0;
    virtual bool transfer32(bool read, quint32 physicalAddress, quint32 count, void *buffer) = 0;
};
