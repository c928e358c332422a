/*
 * Resolves virtual addresses by walking the target's own translation tables in physical memory,
 * and builds the block transfers and the two single operations on that walk. Each translation
 * reads the CP15 control register again, and the table base too once it has to walk, so no state
 * is kept between calls and a changed table takes effect at the next page. The first level either
 * maps a section or hands over to the second level, which maps a page. A walk that fails leaves
 * its reason in the target's fault registers before it returns false, so callers only pass the
 * failure on.
 */
#include "projectsystems/arm/armmmu.h"

#include "projectsystems/arm/armmemoryaccess.h"

namespace {

// CP15 registers by CRn.
constexpr int cp15Control = 1;
constexpr int cp15TranslationTableBase = 2;
constexpr int cp15FaultStatus = 5;
constexpr int cp15FaultAddress = 6;

constexpr quint32 controlMmuEnable = 1u << 0;
constexpr quint32 controlAlignmentCheck = 1u << 1;

// Everything is physical when nothing translates.
constexpr quint32 untranslatedPageSize = 0xFFFFFFFFu;

quint32 readCP15(ARMMemoryAccess *target, int crn)
{
    return target->readCP15Register(crn, 0, 0, 0);
}

// Sizes other than 4 and 2 never count as misaligned. Address 0x1002 is misaligned for a word but
// not for a halfword.
bool misaligned(int accessSize, quint32 address)
{
    return (accessSize == 4 && (address & 3u)) || (accessSize == 2 && (address & 1u));
}

// One table descriptor, read as a word at its physical address.
bool readDescriptor(ARMMemoryAccess *target, quint32 address, quint32 *descriptor)
{
    return target->transfer32(true, address, 1, descriptor);
}

// A page or section of `size` bytes (a power of two) at the descriptor's base.
bool mapInto(quint32 descriptor, quint32 size, quint32 virtualAddress, quint32 *physicalAddress,
             quint32 *bytesToPageEnd)
{
    // The mask works only because the size is a power of two. With a 0x1000 page, descriptor
    // 0x80004002 and virtual address 0x12345, the offset is 0x345, the physical address 0x80004345
    // and 0xCBB bytes remain. The offset is below the size, so at least one byte always remains.
    const quint32 offset = virtualAddress & (size - 1);
    *physicalAddress = (descriptor & ~(size - 1)) | offset;
    *bytesToPageEnd = size - offset;
    return true;
}

// The domain sits in bits 8-5 of a first-level descriptor; 0x1E1 gives domain 15.
int descriptorDomain(quint32 descriptor)
{
    return int((descriptor >> 5) & 0xFu);
}

using PhysicalTransfer = bool (ARMMemoryAccess::*)(bool, quint32, quint32, void *);

// The member pointer selects the unit width, and calling a virtual method through it still reaches
// the target's override. `unitSize` must match the chosen method, because it converts between the
// byte distances of the walk and the unit counts of the transfer.
bool transferPages(ARMMemoryAccess *target, PhysicalTransfer transfer, quint32 unitSize, bool read,
                   quint32 virtualAddress, quint32 count, void *buffer)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    // A count of zero succeeds without a translation, so it touches neither the target nor its
    // fault registers.
    while (count != 0) {
        quint32 physicalAddress = 0;
        quint32 bytesToPageEnd = 0;
        if (!mmuTranslate(target, int(unitSize), virtualAddress, &physicalAddress, &bytesToPageEnd))
            return false;
        // Rounds down to whole units: with 6 bytes left and 4-byte units, one word is moved here
        // and the next pass finds only 2 bytes before the page end.
        const quint32 unitsInPage = bytesToPageEnd / unitSize;
        if (count <= unitsInPage)
            return (target->*transfer)(read, physicalAddress, count, bytes);
        // An unaligned unit that straddles the page end cannot be moved by
        // one physical transfer, and retrying would never advance.
        if (unitsInPage == 0)
            return false;
        if (!(target->*transfer)(read, physicalAddress, unitsInPage, bytes))
            return false;
        const quint32 advance = unitsInPage * unitSize;
        virtualAddress += advance;
        bytes += advance;
        // More units than the page holds were asked for, so the count stays above zero here; the
        // last part returns from inside the loop.
        count -= unitsInPage;
    }
    return true;
}

using PhysicalOperation = quint32 (ARMMemoryAccess::*)(quint32, quint64);

// The operation at the translated address, without an alignment check; 0
// when the translation fails.
quint32 operateAt(ARMMemoryAccess *target, PhysicalOperation operation, quint32 virtualAddress, quint64 argument)
{
    quint32 physicalAddress = 0;
    quint32 bytesToPageEnd = 0;
    // Access size 0 keeps the alignment check out of the translation, whatever the control
    // register says.
    if (!mmuTranslate(target, 0, virtualAddress, &physicalAddress, &bytesToPageEnd))
        return 0;
    return (target->*operation)(physicalAddress, argument);
}

} // namespace

void mmuReportFault(ARMMemoryAccess *target, int domain, int status, quint32 address)
{
    // Domain 3 with status 7 gives 0x37. The masks keep an oversized domain or status from
    // spilling into other bits.
    const quint32 faultStatus = ((quint32(domain) << 4) & 0xFFu) | (quint32(status) & 0xFu);
    target->writeCP15Register(cp15FaultStatus, 0, 0, 0, faultStatus);
    target->writeCP15Register(cp15FaultAddress, 0, 0, 0, address);
}

bool mmuTranslate(ARMMemoryAccess *target, int accessSize, quint32 virtualAddress, quint32 *physicalAddress,
                  quint32 *bytesToPageEnd)
{
    const quint32 control = readCP15(target, cp15Control);
    // Either condition alone makes the address physical. This also comes before the alignment
    // check, so an untranslated access raises no alignment fault here.
    if (!coreHasMMU(target->coreType) || !(control & controlMmuEnable)) {
        *physicalAddress = virtualAddress;
        *bytesToPageEnd = untranslatedPageSize;
        return true;
    }
    // Checked before any table is read, so a misaligned address reports an alignment fault even
    // where nothing is mapped.
    if ((control & controlAlignmentCheck) && misaligned(accessSize, virtualAddress)) {
        mmuReportFault(target, 0, MMUAlignmentFault, virtualAddress);
        return false;
    }
    // The first-level table has 4096 words and starts on a 16 KB boundary, so the low 14 bits are
    // not part of its address. The top 12 address bits pick the word: 0x80012345 has index 0x800
    // and reads at offset 0x2000.
    const quint32 tableBase = readCP15(target, cp15TranslationTableBase) & 0xFFFFC000u;
    quint32 descriptor = 0;
    if (!readDescriptor(target, tableBase + 4 * (virtualAddress >> 20), &descriptor)) {
        mmuReportFault(target, 0, MMUFirstLevelExternalAbort, virtualAddress);
        return false;
    }
    switch (descriptor & 3u) {
    case 0:
        mmuReportFault(target, 0, MMUSectionTranslationFault, virtualAddress);
        return false;
    case 2: // section of 1 MB
        return mapInto(descriptor, 0x100000u, virtualAddress, physicalAddress, bytesToPageEnd);
    case 1: // coarse page table of 256 entries, indexed by address bits 19-12
        // Shifting by 10 instead of 12 leaves the index already multiplied by the 4-byte entry
        // size: 0x12345 has index 0x12 and offset 0x48.
        return mmuTranslateSecondLevel(target, descriptorDomain(descriptor),
                                       (descriptor & 0xFFFFFC00u) | ((virtualAddress >> 10) & 0x3FCu),
                                       virtualAddress, physicalAddress, bytesToPageEnd);
    default: // fine page table of 1024 entries, indexed by address bits 19-10
        // The same trick with one shift less for the finer index: 0x12345 has index 0x48 and
        // offset 0x120.
        return mmuTranslateSecondLevel(target, descriptorDomain(descriptor),
                                       (descriptor & 0xFFFFF000u) | ((virtualAddress >> 8) & 0xFFCu),
                                       virtualAddress, physicalAddress, bytesToPageEnd);
    }
}

bool mmuTranslateSecondLevel(ARMMemoryAccess *target, int domain, quint32 descriptorAddress,
                             quint32 virtualAddress, quint32 *physicalAddress, quint32 *bytesToPageEnd)
{
    quint32 descriptor = 0;
    if (!readDescriptor(target, descriptorAddress, &descriptor)) {
        mmuReportFault(target, 0, MMUSecondLevelExternalAbort, virtualAddress);
        return false;
    }
    switch (descriptor & 3u) {
    case 0:
        mmuReportFault(target, domain, MMUPageTranslationFault, virtualAddress);
        return false;
    // Address bits 15-12 belong to the table index and to the page offset alike, so a coarse table
    // has to repeat a large page's descriptor in 16 consecutive entries.
    case 1: // large page of 64 KB
        return mapInto(descriptor, 0x10000u, virtualAddress, physicalAddress, bytesToPageEnd);
    case 2: // small page of 4 KB
        return mapInto(descriptor, 0x1000u, virtualAddress, physicalAddress, bytesToPageEnd);
    default: // tiny page of 1 KB, in coarse tables too
        return mapInto(descriptor, 0x400u, virtualAddress, physicalAddress, bytesToPageEnd);
    }
}

bool mmuTransfer8(ARMMemoryAccess *target, bool read, quint32 virtualAddress, quint32 count, void *buffer)
{
    return transferPages(target, &ARMMemoryAccess::transfer8, 1, read, virtualAddress, count, buffer);
}

bool mmuTransfer16(ARMMemoryAccess *target, bool read, quint32 virtualAddress, quint32 count, void *buffer)
{
    return transferPages(target, &ARMMemoryAccess::transfer16, 2, read, virtualAddress, count, buffer);
}

bool mmuTransfer32(ARMMemoryAccess *target, bool read, quint32 virtualAddress, quint32 count, void *buffer)
{
    return transferPages(target, &ARMMemoryAccess::transfer32, 4, read, virtualAddress, count, buffer);
}

quint32 mmuPhysicalOperationA(ARMMemoryAccess *target, quint32 virtualAddress, quint64 argument)
{
    return operateAt(target, &ARMMemoryAccess::physicalOperationA, virtualAddress, argument);
}

quint32 mmuPhysicalOperationB(ARMMemoryAccess *target, quint32 virtualAddress, quint64 argument)
{
    return operateAt(target, &ARMMemoryAccess::physicalOperationB, virtualAddress, argument);
}
