// SysTick, FPU, MPU and SAU: the register groups whose rows depend on the
// core kind alone (the M0+ flag plays no part).

#include "svd/cortexmsvdfile.h"
#include "svd/coreregistertable.h"

using namespace svd;

namespace {

// Marks the FPCCR bits and the MVFR registers that the FPU table gives to these two cores alone.
constexpr unsigned m33m55 = CoreM33 | CoreM55;
// Selects the limit-address MPU rows. This mask and pmsav7Cores must stay disjoint and together
// cover CoresAll (0x60 and 0x9F make 0xFF). Both forms describe the same addresses, so an overlap
// would add MPU_RBAR twice for one core, and a gap would leave a core without region registers.
constexpr unsigned armv8Base = CoreM23 | CoreM33;
// A core bit added to CoreBit has to go into exactly one of the two MPU masks.
constexpr unsigned pmsav7Cores = CoresM0Both | CoreM3 | CoreM4 | CoreM7 | CoreM55;

// SysTick
const CoreField systCsrFields[] = {
    {"COUNTFLAG", 16, 1, CoresAll, "Counter Flag"},
    {"CLKSOURCE", 2, 1, CoresAll, "Timer Clock Source"},
    {"TICKINT", 1, 1, CoresAll, "Tick Interrupt Enable"},
    {"ENABLE", 0, 1, CoresAll, "Enable SysTick Timer"},
};
// Start 0 and size 24 cover bits 0 to 23, so the largest reload value is 0xFFFFFF. The top byte
// has no row and so shows no field.
const CoreField systRvrFields[] = {
    {"RELOAD", 0, 24, CoresAll, "Value to load into the SYST_CVR when the counter is enabled and when it reaches 0"},
};
// As wide as RELOAD, since the counter is loaded from it.
const CoreField systCvrFields[] = {
    {"CURRENT", 0, 24, CoresAll, "The current value of the SysTick counter"},
};
// TENMS has the same 24 bits as RELOAD. Bits 24 to 29 have no row; gaps like this are simply not
// shown.
const CoreField systCalibFields[] = {
    {"NOREF", 31, 1, CoresAll, "Indicates whether the device provides a reference clock to the processor"},
    {"SKEW", 30, 1, CoresAll, "Indicates whether the TENMS value is exact"},
    {"TENMS", 0, 24, CoresAll, "Reload value for 10ms (100Hz) timing, subject to system clock skew errors"},
};
// Four consecutive words from the group's start. A null size or access reaches the memory map as a
// null string; only the calibration register states an access of its own. With NonSecure::Alias
// the non-secure view shows SYST_CSR as SYST_CSR_NS, at the address that coreAddressText gives for
// the alias.
const CoreRegister sysTickRegisters[] = {
    {"SYST_CSR", 0xE000E010, nullptr, CoresAll, NonSecure::Alias, nullptr, nullptr,
     "SysTick Control and Status Register", systCsrFields, rowCount(systCsrFields)},
    {"SYST_RVR", 0xE000E014, nullptr, CoresAll, NonSecure::Alias, nullptr, nullptr,
     "SysTick Reload Value Register", systRvrFields, rowCount(systRvrFields)},
    {"SYST_CVR", 0xE000E018, nullptr, CoresAll, NonSecure::Alias, nullptr, nullptr,
     "SysTick Current Value Register Register", systCvrFields, rowCount(systCvrFields)},
    {"SYST_CALIB", 0xE000E01C, nullptr, CoresAll, NonSecure::Alias, nullptr, "ReadOnly",
     "SysTick Calibration Value Register", systCalibFields, rowCount(systCalibFields)},
};
// The start repeats the address of the first register; keep the two equal when rows are moved.
// rowCount takes the length from the array type, so added rows are counted without further edits.
const CoreGroup sysTickGroup = {"SysTick", 0xE000E010, nullptr, "24-bit System Timer", sysTickRegisters,
                                rowCount(sysTickRegisters)};

// FPU
const CoreField fpccrFields[] = {
    {"ASPEN", 31, 1, CoresAll, "Automatic state preservation enable"},
    {"LSPEN", 30, 1, CoresAll, "Lazy state preservation enable"},
    {"LSPENS", 29, 1, m33m55, "Lazy state preservation enable Secure only"},
    {"CLRONRET", 28, 1, m33m55, "Clear on return"},
    {"CLRONRETS", 27, 1, m33m55, "Clear on return Secure only"},
    {"TS", 26, 1, m33m55, "Treat as Secure"},
    {"UFRDY", 10, 1, m33m55, "UsageFault ready"},
    {"SPLIMVIOL", 9, 1, m33m55, "Stack pointer limit violation"},
    {"MONRDY", 8, 1, CoresAll, "DebugMonitor ready"},
    {"SFRDY", 7, 1, m33m55, "SecureFault ready"},
    {"BFRDY", 6, 1, CoresAll, "BusFault ready"},
    {"MMRDY", 5, 1, CoresAll, "MemManage ready"},
    {"HFRDY", 4, 1, CoresAll, "HardFault ready"},
    {"THREAD", 3, 1, CoresAll, "Thread Mode"},
    {"S", 2, 1, m33m55, "Security"},
    {"USER", 1, 1, CoresAll, "User privilege"},
    {"LSPACT", 0, 1, CoresAll, "Lazy state preservation active"},
};
// Start 3 and size 29 cover bits 3 to 31. The low three bits have no row, so the field holds an
// address in steps of 8 bytes.
const CoreField fpcarFields[] = {
    {"ADDRESSS", 3, 29, CoresAll,
     "The location of the unpopulated floating-point register space allocated on an exception stack frame"},
};
// RMode takes bits 22 and 23, right below FZ. LTPSIZE is limited by its own mask: core 55 gets
// five fields here, the other cores four.
const CoreField fpdscrFields[] = {
    {"AHP", 26, 1, CoresAll, "Alternative half-precision control bit"},
    {"DN", 25, 1, CoresAll, "Default NaN mode control bit"},
    {"FZ", 24, 1, CoresAll, "Flush-to-zero mode control bit"},
    {"RMode", 22, 2, CoresAll, "Rounding Mode control field"},
    {"LTPSIZE", 16, 3, CoreM55, "Vector element size"},
};
// The fields say CoresAll, yet they appear for cores 33 and 55 only: the builder tests the
// register's mask first and reads the fields just for registers that pass. The same holds for the
// two feature registers below.
const CoreField mvfr0Fields[] = {
    {"FPRound", 28, 4, CoresAll, "Floating-point rounding modes"},
    {"FPSqrt", 20, 4, CoresAll, "Floating-point square root"},
    {"FPDivide", 16, 4, CoresAll, "Floating-point divide"},
    {"FPDP", 8, 4, CoresAll, "Floating-point double-precision"},
    {"FPSP", 4, 4, CoresAll, "Floating-point single-precision"},
    {"SIMDReg", 0, 4, CoresAll, "SIMD registers"},
};
// Four-bit fields, like those of MVFR0. Bits 12 to 19 have no row.
const CoreField mvfr1Fields[] = {
    {"FMAC", 28, 4, CoresAll, "Fused multiply accumulate"},
    {"FPHP", 24, 4, CoresAll, "Floating-point half-precision conversion"},
    {"FP16", 20, 4, CoresAll, "Floating-point half-precision data processing"},
    {"MVE", 8, 4, CoresAll, "M-profile vector extension"},
    {"FPDNaN", 4, 4, CoresAll, "Floating-point default NaN"},
    {"FPFtZ", 0, 4, CoresAll, "Floating-point flush-to-zero"},
};
// One field at bits 4 to 7; the rest of the word shows none.
const CoreField mvfr2Fields[] = {
    {"FPMisc", 4, 4, CoresAll, "Floating-point miscellaneous"},
};
// Masks act on two levels. Core 4 gets the first three registers, and FPCCR with 9 of its 17
// fields; core 33 gets all six registers and all 17 FPCCR fields. Rows are added in table order,
// which here is also address order.
const CoreRegister fpuRegisters[] = {
    {"FPCCR", 0xE000EF34, nullptr, CoresAll, NonSecure::Alias, nullptr, nullptr,
     "Floating-point Context Control Register", fpccrFields, rowCount(fpccrFields)},
    {"FPCAR", 0xE000EF38, nullptr, CoresAll, NonSecure::Alias, nullptr, nullptr,
     "Floating-point Context Address Register", fpcarFields, rowCount(fpcarFields)},
    {"FPDSCR", 0xE000EF3C, nullptr, CoresAll, NonSecure::Alias, nullptr, nullptr,
     "Floating-point Default Status Control Register", fpdscrFields, rowCount(fpdscrFields)},
    {"MVFR0", 0xE000EF40, nullptr, m33m55, NonSecure::Alias, nullptr, nullptr, "Media and VFP Feature Register 0",
     mvfr0Fields, rowCount(mvfr0Fields)},
    {"MVFR1", 0xE000EF44, nullptr, m33m55, NonSecure::Alias, nullptr, nullptr, "Media and VFP Feature Register 1",
     mvfr1Fields, rowCount(mvfr1Fields)},
    {"MVFR2", 0xE000EF48, nullptr, m33m55, NonSecure::Alias, nullptr, nullptr, "Media and VFP Feature Register 2",
     mvfr2Fields, rowCount(mvfr2Fields)},
};
// Nothing in the table tests whether a core has an FPU: any core bit yields at least the three
// control registers, so that decision lies with the caller of addFPURegisters.
const CoreGroup fpuGroup = {"FPU", 0xE000EF34, nullptr, "Floating Point Unit", fpuRegisters,
                            rowCount(fpuRegisters)};

// MPU: the limit-address form for 23 and 33, the attribute-and-size form
// for the others.
const CoreField mpuTypeFields[] = {
    {"IREGION", 16, 8, CoresAll, "Number of supported MPU instruction regions"},
    {"DREGION", 8, 8, CoresAll, "Number of supported MPU data regions"},
    {"SEPARATE", 0, 1, CoresAll, "Support for unified or separate instruction and date memory maps"},
};
// Shared by both MPU forms, like the type and region number fields.
const CoreField mpuCtrlFields[] = {
    {"PRIVDEFENA", 2, 1, CoresAll, "Enables privileged software access to the default memory map"},
    {"HFNMIENA", 1, 1, CoresAll, "Enable the operation of MPU during hard fault, NMI, and FAULTMASK handlers"},
    {"ENABLE", 0, 1, CoresAll, "Enable MPU"},
};
// Eight bits, so region numbers from 0 to 255 can be shown.
const CoreField mpuRnrFields[] = {
    {"REGION", 0, 8, CoresAll, "Indicates the MPU region referenced by the MPU_RBAR and MPU_RASR registers"},
};
// The four fields fill the word: 27 + 2 + 2 + 1 = 32 bits. BASE starts at bit 5, so bases go in
// steps of 32 bytes.
const CoreField mpuRbarLimitFormFields[] = {
    {"BASE", 5, 27, CoresAll, "Base address"},
    {"SH", 3, 2, CoresAll, "Shareability"},
    {"AP", 1, 2, CoresAll, "Access permissions"},
    {"XN", 0, 1, CoresAll, "Execute never"},
};
// AttrIndx is three bits wide, at bits 1 to 3, and so picks one of the eight attributes that the
// two MAIR registers hold. Bit 4 has no row.
const CoreField mpuRlarFields[] = {
    {"LIMIT", 5, 27, CoresAll, "Limit Address"},
    {"AttrIndx", 1, 3, CoresAll, "Attribute index"},
    {"EN", 0, 1, CoresAll, "Region enable bit"},
};
// Attribute n sits in byte n, at bit 8 * n: Attr2 starts at 16.
const CoreField mpuMair0Fields[] = {
    {"Attr3", 24, 8, CoresAll, "Attribute 3"},
    {"Attr2", 16, 8, CoresAll, "Attribute 2"},
    {"Attr1", 8, 8, CoresAll, "Attribute 1"},
    {"Attr0", 0, 8, CoresAll, "Attribute 0"},
};
// Continues the numbering of MPU_MAIR0, so attribute n starts at bit 8 * (n - 4): Attr6 starts at
// 16.
const CoreField mpuMair1Fields[] = {
    {"Attr7", 24, 8, CoresAll, "Attribute 7"},
    {"Attr6", 16, 8, CoresAll, "Attribute 6"},
    {"Attr5", 8, 8, CoresAll, "Attribute 5"},
    {"Attr4", 0, 8, CoresAll, "Attribute 4"},
};
// The same register address as the limit form, but here the low five bits hold a region number and
// its valid bit instead of the permissions, which this form keeps in MPU_RASR.
const CoreField mpuRbarSizeFormFields[] = {
    {"ADDR", 5, 27, CoresAll, "Region base address field"},
    {"VALID", 4, 1, CoresAll, "MPU Region Number valid bit"},
    {"REGION", 0, 4, CoresAll, "MPU region field"},
};
// AP covers bits 24 to 26, TEX 19 to 21, SRD 8 to 15 and SIZE 1 to 5. The bits between these
// groups have no row.
const CoreField mpuRasrFields[] = {
    {"XN", 28, 1, CoresAll, "Instruction access disable bit"},
    {"AP", 24, 3, CoresAll, "Access permission field"},
    {"TEX", 19, 3, CoresAll, "Memory access attribute"},
    {"S", 18, 1, CoresAll, "Shareable bit"},
    {"C", 17, 1, CoresAll, "Memory access attribute"},
    {"B", 16, 1, CoresAll, "Memory access attribute"},
    {"SRD", 8, 8, CoresAll, "Subregion disable bits"},
    {"SIZE", 1, 5, CoresAll, "MPU protection region size"},
    {"ENABLE", 0, 1, CoresAll, "Region enable bit"},
};
// MPU_RBAR stands here twice, and 0xE000EDA0 is MPU_RLAR in one form and MPU_RASR in the other;
// the disjoint masks let a single core see just one of each. Core 33 gets seven registers, core 4
// gets five.
const CoreRegister mpuRegisters[] = {
    {"MPU_TYPE", 0xE000ED90, nullptr, CoresAll, NonSecure::Alias, nullptr, "ReadOnly", "MPU Type Register",
     mpuTypeFields, rowCount(mpuTypeFields)},
    {"MPU_CTRL", 0xE000ED94, nullptr, CoresAll, NonSecure::Alias, nullptr, nullptr, "MPU Control Register",
     mpuCtrlFields, rowCount(mpuCtrlFields)},
    {"MPU_RNR", 0xE000ED98, nullptr, CoresAll, NonSecure::Alias, nullptr, nullptr, "MPU Region Number Register",
     mpuRnrFields, rowCount(mpuRnrFields)},
    {"MPU_RBAR", 0xE000ED9C, nullptr, armv8Base, NonSecure::Alias, nullptr, nullptr,
     "MPU Region Base Address Register", mpuRbarLimitFormFields, rowCount(mpuRbarLimitFormFields)},
    {"MPU_RLAR", 0xE000EDA0, nullptr, armv8Base, NonSecure::Alias, nullptr, nullptr,
     "MPU Region Limit Address Register", mpuRlarFields, rowCount(mpuRlarFields)},
    {"MPU_MAIR0", 0xE000EDC0, nullptr, armv8Base, NonSecure::Alias, nullptr, nullptr,
     "MPU Memory Attribution Indirect Register 0", mpuMair0Fields, rowCount(mpuMair0Fields)},
    {"MPU_MAIR1", 0xE000EDC4, nullptr, armv8Base, NonSecure::Alias, nullptr, nullptr,
     "MPU Memory Attribution Indirect Register 1", mpuMair1Fields, rowCount(mpuMair1Fields)},
    {"MPU_RBAR", 0xE000ED9C, nullptr, pmsav7Cores, NonSecure::Alias, nullptr, nullptr,
     "MPU Region Base Address Register", mpuRbarSizeFormFields, rowCount(mpuRbarSizeFormFields)},
    {"MPU_RASR", 0xE000EDA0, nullptr, pmsav7Cores, NonSecure::Alias, nullptr, nullptr,
     "MPU Region Attribute and Size Register", mpuRasrFields, rowCount(mpuRasrFields)},
};
// One group serves both forms, since the start and the type register at it are common to them.
const CoreGroup mpuGroup = {"MPU", 0xE000ED90, nullptr, "Memory Protection Unit", mpuRegisters,
                            rowCount(mpuRegisters)};

// SAU: fixed starts, one view.
const CoreField sauCtrlFields[] = {
    {"ALLNS", 1, 1, CoresAll, "All Non-secure"},
    {"ENABLE", 0, 1, CoresAll, "SAU enable bit"},
};
// Only the low byte has a row.
const CoreField sauTypeFields[] = {
    {"SREGION", 0, 8, CoresAll, "SAU regions"},
};
const CoreField sauRnrFields[] = {
    {"REGION", 0, 8, CoresAll, "Region number"},
};
// BADDR covers bits 5 to 31, so region bases go in steps of 32 bytes.
const CoreField sauRbarFields[] = {
    {"BADDR", 5, 27, CoresAll, "Base address"},
};
// LADDR lines up with BADDR in the base register. Bits 2 to 4 have no row.
const CoreField sauRlarFields[] = {
    {"LADDR", 5, 27, CoresAll, "Limit address"},
    {"NSC", 1, 1, CoresAll, "Non-secure callable"},
    {"ENABLE", 0, 1, CoresAll, "SAU enable bit"},
};
// Eight single-bit flags that fill the low byte without a gap.
const CoreField sfsrFields[] = {
    {"LSERR", 7, 1, CoresAll, "Lazy state error flag"},
    {"SFARVALID", 6, 1, CoresAll, "Secure fault address valid"},
    {"LSPERR", 5, 1, CoresAll, "Lazy state preservation error flag"},
    {"INVTRAN", 4, 1, CoresAll, "Invalid transition flag"},
    {"AUVIOL", 3, 1, CoresAll, "Attribution unit violation flag"},
    {"INVER", 2, 1, CoresAll, "Invalid exception return flag"},
    {"INVIS", 1, 1, CoresAll, "Invalid integrity signature flag"},
    {"INVEP", 0, 1, CoresAll, "Invalid entry point"},
};
// The address is 0 because the builder does not read it when a fixed start text is set. SFAR has
// no fields: its null pointer is never followed, as the count of 0 ends the field loop at once.
const CoreRegister sauRegisters[] = {
    {"SAU_CTRL", 0, "0xE000EDD0", CoresAll, NonSecure::Unchanged, nullptr, nullptr, "SAU Control Register",
     sauCtrlFields, rowCount(sauCtrlFields)},
    {"SAU_TYPE", 0, "0xE000EDD4", CoresAll, NonSecure::Unchanged, nullptr, nullptr, "SAU Type Register",
     sauTypeFields, rowCount(sauTypeFields)},
    {"SAU_RNR", 0, "0xE000EDD8", CoresAll, NonSecure::Unchanged, nullptr, nullptr, "SAU Region Number Register",
     sauRnrFields, rowCount(sauRnrFields)},
    {"SAU_RBAR", 0, "0xE000EDDC", CoresAll, NonSecure::Unchanged, nullptr, nullptr,
     "SAU Region Base Address Register", sauRbarFields, rowCount(sauRbarFields)},
    {"SAU_RLAR", 0, "0xE000EDE0", CoresAll, NonSecure::Unchanged, nullptr, nullptr,
     "SAU Region Limit Address Register", sauRlarFields, rowCount(sauRlarFields)},
    {"SFSR", 0, "0xE000EDE4", CoresAll, NonSecure::Unchanged, nullptr, nullptr, "Secure Fault Status Register",
     sfsrFields, rowCount(sfsrFields)},
    {"SFAR", 0, "0xE000EDE8", CoresAll, NonSecure::Unchanged, nullptr, nullptr, "Secure Fault Address Register",
     nullptr, 0},
};
// The group has a fixed start as well, equal to that of SAU_CTRL.
const CoreGroup sauGroup = {"SAU", 0, "0xE000EDD0", "Security Attribution Unit", sauRegisters,
                            rowCount(sauRegisters)};

// The builders below take a core kind without the M0+ flag; a kind they do
// not know takes the rows of the classic cores.
unsigned kindBit(int coreKind)
{
    // Passing false maps kind 0 to CoreM0. That also serves the M0+, because no mask in these
    // tables separates the two.
    const unsigned bit = coreBit(coreKind, false);
    // Without the fallback, a bit of 0 would match no row and leave an empty group. Kind 99, for
    // example, gets the rows of CoreM3, which means the attribute-and-size form of the MPU.
    return bit ? bit : CoreM3;
}

} // namespace

void CortexMSVDFile::addSysTickRegisters(bool nonSecureView)
{
    // CoresAll can stand in for a core here because every SysTick row and field applies to all of
    // them; a row limited to some cores would need the core kind passed in. The 0 is the priority
    // width, which no table above uses.
    addCoreGroup(*this, sysTickGroup, CoresAll, nonSecureView, true, 0);
}

void CortexMSVDFile::addFPURegisters(int coreKind, bool nonSecure)
{
    // One call adds one view, so showing both takes two calls. Nothing here looks for a group
    // added earlier.
    addCoreGroup(*this, fpuGroup, kindBit(coreKind), nonSecure, true, 0);
}

void CortexMSVDFile::addMPURegisters(int coreKind, bool nonSecure)
{
    // The kind decides which MPU form appears, so it has to be the kind of the core described.
    addCoreGroup(*this, mpuGroup, kindBit(coreKind), nonSecure, true, 0);
}

void CortexMSVDFile::addSAURegisters()
{
    // No core kind is taken, so whether the core has an SAU is for the caller to decide. Both
    // flags are false: the group and its registers keep their plain names.
    addCoreGroup(*this, sauGroup, CoresAll, false, false, 0);
}
