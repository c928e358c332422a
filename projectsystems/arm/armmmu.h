#pragma once

#include <QtGlobal>

class ARMMemoryAccess;

// Translation of virtual addresses the way the MMU of an ARMv4/ARMv5 core
// does it: a walk of the short-descriptor tables (first-level sections,
// coarse and fine page tables; large, small and tiny pages) from the
// translation table base in CP15 register 2, with the alignment check that
// control register bit 1 enables. Faults are reported to the target as the
// MMU would: the fault status (domain in bits 7-4, status in bits 3-0) in
// CP15 register 5 and the virtual address in register 6. Permissions and
// domain access are not examined: a valid descriptor always translates.
//
// Cores without an MMU, and cores whose MMU is off, use virtual addresses
// as they are.

// The CP15 fault status values the walk reports.
enum ARMMMUFault : int {
    MMUAlignmentFault = 1,
    MMUSectionTranslationFault = 5,
    MMUPageTranslationFault = 7,
    MMUFirstLevelExternalAbort = 12,
    MMUSecondLevelExternalAbort = 14,
};

// True with the physical address and the bytes from it to the end of its
// section or page (0xFFFFFFFF when nothing is translated); false after a
// fault was reported. An access size of 4 or 2 asks for the alignment
// check of a word or halfword, 1 or 0 for none.
bool mmuTranslate(ARMMemoryAccess *target, int accessSize, quint32 virtualAddress, quint32 *physicalAddress,
                  quint32 *bytesToPageEnd);
// The walk's second step, from the descriptor at `descriptorAddress` of a
// coarse or fine table whose first-level entry gave `domain`.
bool mmuTranslateSecondLevel(ARMMemoryAccess *target, int domain, quint32 descriptorAddress,
                             quint32 virtualAddress, quint32 *physicalAddress, quint32 *bytesToPageEnd);
// Writes the fault status to CP15 register 5, then the address to register 6.
void mmuReportFault(ARMMemoryAccess *target, int domain, int status, quint32 address);

// A virtually contiguous run of bytes, 16-bit units or 32-bit words,
// transferred page by page, each page translated. False when a translation
// or a transfer fails (the pages before it stay transferred), and when a
// unit not aligned to its size would straddle a page end: no part of that
// unit is transferred and no fault is reported, since the MMU raised none.
bool mmuTransfer8(ARMMemoryAccess *target, bool read, quint32 virtualAddress, quint32 count, void *buffer);
bool mmuTransfer16(ARMMemoryAccess *target, bool read, quint32 virtualAddress, quint32 count, void *buffer);
bool mmuTransfer32(ARMMemoryAccess *target, bool read, quint32 virtualAddress, quint32 count, void *buffer);

// The target's operation at the translated address; 0 when the translation
// fails.
quint32 mmuPhysicalOperationA(ARMMemoryAccess *target, quint32 virtualAddress, quint64 argument);
quint32 mmuPhysicalOperationB(ARMMemoryAccess *target, quint32 virtualAddress, quint64 argument);
