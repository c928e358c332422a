// The implementation control block ("ICB") and the system control block
// ("SCB"), chosen per core: 0 and 0+ (core kind 0 with the M0+ flag) differ.

#include "svd/cortexmsvdfile.h"
#include "svd/coreregistertable.h"

using namespace svd;

namespace {

constexpr unsigned v8mMain = CoreM23 | CoreM33 | CoreM55;
constexpr unsigned cacheCores = CoreM7 | CoreM23 | CoreM33 | CoreM55;
constexpr unsigned fpCores = CoreM4 | CoreM7 | CoreM23 | CoreM33 | CoreM55;

// ICB
const CoreField ictrFields[] = {
    {"INTLINESNUM", 0, 4, CoresAll,
     "The total number of interrupt lines supported by an implementation, defined in groups of 32."},
};
// Each core has its own set; the rows of one core are in its order.
const CoreField actlrFields[] = {
    {"DISFOLD", 2, 1, CoreM3, "When set to 1, disables IT folding"},
    {"DISDEFWBUF", 1, 1, CoreM3, "When set to 1, disables write buffer use during default memory map accesses"},
    {"DISMCYCINT", 0, 1, CoreM3, "When set to 1, disables interruption of load multiple and store multiple instructions"},

    {"DISOOFP", 9, 1, CoreM4, "Disables floating pointinstructions completing outof order with respect to integer instructions"},
    {"DISFPCA", 8, 1, CoreM4, "When set to 1, disables automatic update of CONTROL.FPCA"},
    {"DISFOLD", 2, 1, CoreM4, "When set to 1, disables IT folding"},
    {"DISDEFWBUF", 1, 1, CoreM4, "When set to 1, disables write buffer use during default memory map accesses"},
    {"DISMCYCINT", 0, 1, CoreM4, "When set to 1, disables interruption of load multiple and store multiple instructions"},

    {"DISDYNADD", 26, 1, CoreM7, "Disables dynamic allocation of ADD and SUB instructions"},
    {"DISISSCH1", 21, 5, CoreM7, "Indicates instruction type might not be issued in channel 1"},
    {"DISDI", 16, 5, CoreM7, "Indicates nothing can be dual-issued when this instruction type is in channel 0"},
    {"DISCRITAXIRUR", 15, 1, CoreM7, "Disables critical AXI Read-Under-Read"},
    {"DISBTACALLOC", 14, 1, CoreM7, "Indicates no new entries are allocated in BTAC, but existing entries can be updated"},
    {"DISBTACREAD", 13, 1, CoreM7, "Indicates BTAC is not used and only static branch prediction can occur"},
    {"DISITMATBFLUSH", 12, 1, CoreM7, "Disables ITM and DWT ATB flush"},
    {"DISRAMODE", 11, 1, CoreM7, "Disables dynamic read allocate mode for Write-Back Write-Allocate memory regions"},
    {"FPEXCODIS", 10, 1, CoreM7, "Disables FPU exception outputs"},
    {"DISFOLD", 2, 1, CoreM7, "Disables dual-issue functionality"},

    {"EXTEXCLALL", 29, 1, CoreM23, "LDREX and STREX instructions always use the Global Exclusive Monitor"},

    {"EXTEXCLALL", 29, 1, CoreM33, "LDREX and STREX instructions always use the Global Exclusive Monitor"},
    {"DISITMATBFLUSH", 12, 1, CoreM33, "ITM/DWT ATB flush disabled"},
    {"FPEXCODIS", 10, 1, CoreM33, "FPU exception outputs are disabled"},
    {"DISOOFP", 9, 1, CoreM33, "Disables floating-point instructions completing out of order with respect to non-floating-point instructions"},
    {"DISFOLD", 2, 1, CoreM33, "When set to 1, dual-issue functionality is disabled"},
    {"DISMCYCINT", 0, 1, CoreM33, "When set to 1, disables interruption of load multiple and store multiple instructions"},

    {"DISCRITAXIRUW", 27, 1, CoreM55, "Disable-Critical-AXI-Read-Under-Write"},
    {"DISDI", 16, 2, CoreM55, "Disable dual-issue features"},
    {"DISCRITAXIRUR", 15, 1, CoreM55, "Disable critical AXI Read-Under-Read"},
    {"EVENTBUSEN", 14, 1, CoreM55, "Activate EVENTBUS output"},
    {"EVENTBUSEN_S", 13, 1, CoreM55, "Accessibility of EVENTBUSEN"},
    {"DISITMATBFLUSH", 12, 1, CoreM55, "Disables ITM and DWT ATB flush"},
    {"DISNWAMODE", 11, 1, CoreM55, "This bit determines if no write allocate mode is disabled"},
    {"FPEXCODIS", 10, 1, CoreM55, "Disables FPU exception outputs"},
    {"DISOLAP", 7, 1, CoreM55, "Disable overlapping of all instructions"},
    {"DISOLAPS", 6, 1, CoreM55, "Disable overlapping of scalar-only instructions"},
    {"DISLOBR", 5, 1, CoreM55, "Disable branch prediction using low overhead loops"},
    {"DISLO", 4, 1, CoreM55, "Disable low overhead loops"},
    {"DISLOLEP", 3, 1, CoreM55, "Disable end of loop prediction in low overhead loops"},
    {"DISFOLD", 2, 1, CoreM55, "Disables dual-issue functionality"},
};
#define SU_FIELDS(n, b, t)                                                                                             \
    {"SU" #n, b, 1, CoresAll, "When set to 1, the state of the coprocessor can be unknown"},                          \
    {                                                                                                                  \
        "SUS" #n, b + 1, 1, CoresAll, "When set to 1, the SU" #n " field is only accessible from secure state"        \
    }
const CoreField cppwrFields[] = {
    SU_FIELDS(0, 0, _), SU_FIELDS(1, 2, _), SU_FIELDS(2, 4, _), SU_FIELDS(3, 6, _),
    SU_FIELDS(4, 8, _), SU_FIELDS(5, 10, _), SU_FIELDS(6, 12, _), SU_FIELDS(7, 14, _),
    {"SU10", 20, 1, CoresAll, "When set to 1, the Floating-point and MVE state can be unknown"},
    {"SUS10", 21, 1, CoresAll, "When set to 1, the SU10 field is only accessible from secure state"},
    {"SU11", 22, 1, CoresAll, "Same as SU10"},
    {"SUS11", 23, 1, CoresAll, "Same as SUS10"},
};
#undef SU_FIELDS
const CoreRegister icbRegisters[] = {
    {"ICTR", 0xE000E004, nullptr, CoresAllButM0, NonSecure::Alias, nullptr, nullptr,
     "Interrupt Controller Type Register", ictrFields, rowCount(ictrFields)},
    {"ACTLR", 0xE000E008, nullptr, CoresAllButM0, NonSecure::Alias, nullptr, nullptr, "Auxiliary Control Register",
     actlrFields, rowCount(actlrFields)},
    {"CPPWR", 0xE000E00C, nullptr, CoreM33 | CoreM55, NonSecure::Alias, nullptr, nullptr,
     "Specifies whether coprocessors are permitted to enter a non-retentive power state", cppwrFields,
     rowCount(cppwrFields)},
};
const CoreGroup icbGroup = {"ICB", 0xE000E000, nullptr, "Implementation Control Block", icbRegisters,
                            rowCount(icbRegisters)};

// SCB
const CoreField cpuidFields[] = {
    {"IMPLEMENTER", 24, 8, CoresAll, "Implementer Code"},
    {"VARIANT", 20, 4, CoresAll, "Variant Number"},
    {"PARTNO", 4, 12, CoresAll, "Part Number"},
    {"REVISION", 0, 4, CoresAll, "Revision Number"},
};
const CoreField icsrFields[] = {
    {"NMIPENDSET", 31, 1, CoresAll, "NMI set-pending bit"},
    {"PENDSVSET", 28, 1, CoresAll, "PendSV set-pending bit"},
    {"PENDSVCLR", 27, 1, CoresAll, "PendSV clear-pending bit"},
    {"PENDSTSET", 26, 1, CoresAll, "SysTick exception set-pending bit"},
    {"PENDSTCLR", 25, 1, CoresAll, "SysTick exception clear-pending bit"},
    {"STTNS", 24, 1, v8mMain, "SysTick is Non-secure"},
    {"ISRPREEMPT", 23, 1, CoresAll, ""},
    {"ISRPENDING", 22, 1, CoresAll, "Interrupt pending flag"},
    {"VECTPENDING", 12, 9, CoresAll, "Indicates the exception number of the highest priority pending enabled exception"},
    {"RETTOBASE", 11, 1, CoresAllButM0, "Indicates whether there are preempted active exceptions"},
    {"VECTACTIVE", 0, 9, CoresAll, "Contains the active exception number"},
};
const CoreField vtorFields[] = {
    {"TBLOFF", 7, 25, CoresAll, "Vector table base offset field"},
};
const CoreField aircrFields[] = {
    {"VECTKEY", 16, 16, CoresAll, "Register key"},
    {"ENDIANESS", 15, 1, CoresAll, "Data endianness bit"},
    {"PRIS", 14, 1, v8mMain, "Non-secure exceptions are de-prioritized"},
    {"BFHFNMINS", 13, 1, v8mMain, "BusFault and NMI are Non-secure and exceptions can target Non-secure HardFault"},
    {"PRIGROUP", 8, 3, CoresAllButM0, "Interrupt priority grouping field"},
    {"SYSRESETREQS", 3, 1, v8mMain, "System reset request bit"},
    {"SYSRESETREQ", 2, 1, CoresAll, "System reset request bit"},
    {"VECTCLRACTIVE", 1, 1, CoresAll, ""},
    {"VECTRESET", 0, 1, CoreM3 | CoreM4 | CoreM7 | CoreM55, ""},
};
const CoreField scrFields[] = {
    {"SEVONPEND", 4, 1, CoresAll, "Send event on pending bit"},
    {"SLEEPDEEPS", 3, 1, v8mMain, "The SLEEPDEEP bit behaves as RAZ/WI when accessed from the Non-secure state"},
    {"SLEEPDEEP", 2, 1, CoresAll, "Controls whether the processor uses sleep or deep sleep as its low power mode"},
    {"SLEEPONEXIT", 1, 1, CoresAll, "Indicates sleep-on-exit when returning from Handler mode to Thread mode"},
};
const CoreField ccrFields[] = {
    {"TRD", 20, 1, CoreM55, "Thread reentrancy disabled"},
    {"LOB", 19, 1, CoreM55, "Loop and branch info cache enable"},
    {"BP", 18, 1, CoreM7 | CoreM33 | CoreM55, "Branch prediction enable bit"},
    {"IC", 17, 1, CoreM7 | CoreM33 | CoreM55, "Instruction cache enable bit"},
    {"DC", 16, 1, CoreM7 | CoreM33 | CoreM55, "Cache enable bit"},
    {"STKOFHFNMIGN", 10, 1, CoreM33 | CoreM55, "Stack limit faults at requested priorities of less than 0 ignored."},
    {"STKALIGN", 9, 1, CoresAll, "Indicates stack alignment on exception entry"},
    {"BFHFNMIGN", 8, 1, CoresAllButM0,
     "Enables handlers with priority -1 or-2 to ignore data BusFaults caused by load and store instructions"},
    {"DIV_0_TRP", 4, 1, CoresAllButM0,
     "Enables faulting or halting when the processor executes an SDIVor UDIV instruction with a divisor of 0"},
    {"UNALIGN_TRP", 3, 1, CoresAll, "Enables unaligned access traps"},
    {"USERSETMPEND", 1, 1, CoresAllButM0, "Enables unprivileged software access to the STIR"},
    {"NONBASETHRDENA", 0, 1, CoresAllButM0, "Indicates how the processor enters Thread mode"},
};
// Priority fields: the start given is the bit above the field's byte.
const CoreField shpr1Fields[] = {
    {"PRI_7(SecureFault)", 32, PriorityWidth, v8mMain, "Priority of system handler 7 (SecureFault)"},
    {"PRI_6(UsageFault)", 24, PriorityWidth, CoresAllButM0, "Priority of system handler 6 (UsageFault)"},
    {"PRI_5(BusFault)", 16, PriorityWidth, CoresAllButM0, "Priority of system handler 5 (BusFault)"},
    {"PRI_4(MemManage)", 8, PriorityWidth, CoresAllButM0, "Priority of system handler 4 (MemManage)"},
};
const CoreField shpr2Fields[] = {
    {"PRI_11(SVCall)", 32, PriorityWidth, CoresAll, "Priority of system handler 11 (SVCall)"},
};
const CoreField shpr3Fields[] = {
    {"PRI_15(SysTick)", 32, PriorityWidth, CoresAll, "Priority of system handler 15 (SysTick)"},
    {"PRI_14(PendSV)", 24, PriorityWidth, CoresAll, "Priority of system handler 14 (PendSV)"},
    {"PRI_12(DebugMonitor)", 8, PriorityWidth, CoreM7 | CoreM33 | CoreM55,
     "Priority of system handler 12 (DebugMonitor)"},
};
const CoreField shcsrFields[] = {
    {"HARDFAULTPENDED", 21, 1, v8mMain, "HardFault Exception Pended Bit"},
    {"SECUREFAULTPENDED", 20, 1, v8mMain, "SecureFault Exception Pended Bit"},
    {"SECUREFAULTEN", 19, 1, v8mMain, "SecureFault Enable Bit"},
    {"USGFAULTENA", 18, 1, CoresAllButM0, "UsageFault Enable Bit"},
    {"BUSFAULTENA", 17, 1, CoresAllButM0, "BusFault Enable Bit"},
    {"MEMFAULTENA", 16, 1, CoresAllButM0, "MemManage Enable Bit"},
    {"SVCALLPENDED", 15, 1, CoresAll, "SVCall Pending Bit"},
    {"BUSFAULTPENDED", 14, 1, CoresAllButM0, "BusFault Exception Pended Bit"},
    {"MEMFAULTPENDED", 13, 1, CoresAllButM0, "MemManage Exception Pended Bit"},
    {"USGFAULTPENDED", 12, 1, CoresAllButM0, "UsageFault Exception Pended Bit"},
    {"SYSTICKACT", 11, 1, CoresAllButM0, "SysTick Exception Active Bit"},
    {"PENDSVACT", 10, 1, CoresAllButM0, "PendSV Exception Active Bit"},
    {"MONITORACT", 8, 1, CoresAllButM0, "Debug Monitor Active Bit"},
    {"SVCALLACT", 7, 1, CoresAllButM0, "SVCall Active Bit"},
    {"NMIACT", 5, 1, v8mMain, "NMI Exception Active Bit"},
    {"SECUREFAULTACT", 4, 1, v8mMain, "SecureFault Exception Active Bit"},
    {"USGFAULTACT", 3, 1, CoresAllButM0, "UsageFault Exception Active Bit"},
    {"HARDFAULTACT", 2, 1, v8mMain, "HardFault Exception Active Bit"},
    {"BUSFAULTACT", 1, 1, CoresAllButM0, "BusFault Exception Active Bit"},
    {"MEMFAULTACT", 0, 1, CoresAllButM0, "MemManage Exception Active Bit"},
};
const CoreField cfsrFields[] = {
    {"UFSR", 16, 16, CoresAll, "UsageFault Status Register"},
    {"BFSR", 8, 8, CoresAll, "BusFault Status Register"},
    {"MMFSR", 0, 8, CoresAll, "MemManage Fault Status Register"},
};
const CoreField mmfsrFields[] = {
    {"MMARVALID", 7, 1, CoresAll, "MemManage Fault Address Register(MMFAR) valid flag"},
    {"MLSPERR", 5, 1, fpCores,
     "Indicates a MemManage fault occurred during floating-point lazy state preservation"},
    {"MSTKERR", 4, 1, CoresAll, "MemManage fault on stacking for exception entry"},
    {"MUNSTKERR", 3, 1, CoresAll, "MemManage fault on unstacking for a return from exception"},
    {"DACCVIOL", 1, 1, CoresAll, "Data access violation flag"},
    {"IACCVIOL", 0, 1, CoresAll, "Instruction access violation flag"},
};
const CoreField bfsrFields[] = {
    {"BFARVALID", 7, 1, CoresAll, "BusFault Address Register(BFAR) valid flag"},
    {"LSPERR", 5, 1, fpCores, "Indicates a bus fault occurred during floating-point lazy state preservation"},
    {"STKERR", 4, 1, CoresAll, "BusFault on stacking for exception entry"},
    {"UNSTKERR", 3, 1, CoresAll, "BusFault on unstacking for a return from exception"},
    {"IMPRECISERR", 2, 1, CoresAll, "Imprecise data bus error"},
    {"PRECISERR", 1, 1, CoresAll, "Precise data bus error"},
    {"IBUSERR", 0, 1, CoresAll, "Instruction bus error"},
};
const CoreField ufsrFields[] = {
    {"DIVBYZERO", 9, 1, CoresAll, "Divide by zero UsageFault"},
    {"UNALIGNED", 8, 1, CoresAll, "Unaligned access UsageFault"},
    {"STKOF", 4, 1, CoreM33 | CoreM55, "Stack overflow flag"},
    {"NOCP", 3, 1, CoresAll, "No coprocessor UsageFault"},
    {"INVPC", 2, 1, CoresAll, "Invalid PC load UsageFault, causedby an invalid PC load by EXC_RETURN"},
    {"INVSTATE", 1, 1, CoresAll, "Invalid state UsageFault"},
    {"UNDEFINSTR", 0, 1, CoresAll, "Undefined instruction UsageFault"},
};
const CoreField hfsrFields[] = {
    {"DEBUGEVT", 31, 1, CoresAll, ""},
    {"FORCED", 30, 1, CoresAll,
     "Indicates a forced hard fault, generated by escalation of a fault with configurable priority that cannot be "
     "handled, either because of priority or because it is disabled"},
    {"VECTTBL", 1, 1, CoresAll, "Indicates a BusFault on a vectortable read during exception processing"},
};
const CoreField dfsrFields[] = {
    {"EXTERNAL", 4, 1, CoresAll, ""}, {"VCATCH", 3, 1, CoresAll, ""}, {"DWTTRAP", 2, 1, CoresAll, ""},
    {"BKPT", 1, 1, CoresAll, ""},     {"HALTED", 0, 1, CoresAll, ""},
};
const CoreField mmfarFields[] = {
    {"ADDRESS", 0, 32, CoresAll,
     "When the MMARVALID bit of the MMFSR is set to 1, this field holds the address of the location that generated "
     "the MemManage fault"},
};
const CoreField bfarFields[] = {
    {"ADDRESS", 0, 32, CoresAll,
     "When the BFARVALID bit of the BFSR is set to1, this field holds the address of the location that generated the "
     "BusFault"},
};
const CoreField afsrFields[] = {
    {"IMPDEF", 0, 32, CoresAll, "Implementation defined, the bits map to the AUXFAULT input signals"},
};
const CoreField clidrFields[] = {
    {"Ctype1", 0, 3, CoresAll, "Cache Type fields"},
    {"Ctype2", 3, 3, CoresAll, "Cache Type fields"},
    {"Ctype3", 6, 3, CoresAll, "Cache Type fields"},
    {"Ctype4", 9, 3, CoresAll, "Cache Type fields"},
    {"Ctype5", 12, 3, CoresAll, "Cache Type fields"},
    {"Ctype6", 15, 3, CoresAll, "Cache Type fields"},
    {"Ctype7", 18, 3, CoresAll, "Cache Type fields"},
    {"LoUIS", 21, 3, CoresAll, "Level of Unification Inner Shareable for the cache hierarchy"},
    {"LoC", 24, 3, CoresAll, "Level of Coherency for the cache hierarchy"},
    {"LoUU", 27, 3, CoresAll, "Level of Unification Uniprocessor for the cache hierarchy"},
    {"ICB", 30, 2, CoreM23 | CoreM33, "Inner cache boundary"},
};
const CoreField ctrFields[] = {
    {"IminLine", 0, 4, CoresAll, "Instruction cache minimum line length"},
    {"DminLine", 16, 4, CoresAll, "Data cache minimum line length"},
    {"ERG", 20, 4, CoresAll, "Exclusives Reservation Granule"},
    {"CWG", 24, 4, CoreM23 | CoreM33, "Cache write-back Granule"},
};
const CoreField ccsidrFields[] = {
    {"LineSize", 0, 3, CoresAll, "Log2 Number of words in cache line - 2"},
    {"Associativity", 3, 10, CoresAll, "Associativity of cache - 1"},
    {"NumSets", 13, 15, CoresAll, "Number of sets in cache - 1"},
    {"WA", 28, 1, CoresAll, "Write-Allocation"},
    {"RA", 29, 1, CoresAll, "Read-Allocation"},
    {"WB", 30, 1, CoresAll, "Write-Back"},
    {"WT", 31, 1, CoresAll, "Write-Through"},
};
const CoreField csslerFields[] = {
    {"InD", 0, 1, CoresAll, "Selects either instruction or data cache"},
    {"Level", 1, 3, CoresAll, "Identifies which cache level to select"},
};
const CoreField cpacrFields[] = {
    {"CP11", 22, 2, CoresAll, "Access privileges for coprocessor 11"},
    {"CP10", 20, 2, CoresAll, "Access privileges for coprocessor 10"},
    {"CP7", 14, 2, CoreM7 | CoreM33, "Access privileges for coprocessor 7"},
    {"CP6", 12, 2, CoreM7 | CoreM33, "Access privileges for coprocessor 6"},
    {"CP5", 10, 2, CoreM7 | CoreM33, "Access privileges for coprocessor 5"},
    {"CP4", 8, 2, CoreM7 | CoreM33, "Access privileges for coprocessor 4"},
    {"CP3", 6, 2, CoreM7 | CoreM33, "Access privileges for coprocessor 3"},
    {"CP2", 4, 2, CoreM7 | CoreM33, "Access privileges for coprocessor 2"},
    {"CP1", 2, 2, CoreM7 | CoreM33, "Access privileges for coprocessor 1"},
    {"CP0", 0, 2, CoreM7 | CoreM33, "Access privileges for coprocessor 0"},
};
#define NSACR_TEXT "Defines the Non-secure access permissions for both the FP Extension and coprocessors CP0 to CP7"
const CoreField nsacrFields[] = {
    {"CP0", 0, 1, CoresAll, NSACR_TEXT}, {"CP1", 1, 1, CoresAll, NSACR_TEXT},
    {"CP2", 2, 1, CoresAll, NSACR_TEXT}, {"CP3", 3, 1, CoresAll, NSACR_TEXT},
    {"CP4", 4, 1, CoresAll, NSACR_TEXT}, {"CP5", 5, 1, CoresAll, NSACR_TEXT},
    {"CP6", 6, 1, CoresAll, NSACR_TEXT}, {"CP7", 7, 1, CoresAll, NSACR_TEXT},
    {"CP10", 10, 1, CoresAll, NSACR_TEXT}, {"CP11", 11, 1, CoresAll, NSACR_TEXT},
};
#undef NSACR_TEXT
const CoreField stirFields[] = {
    {"INTID", 0, 9, CoresAll, "Interrupt ID"},
};
const CoreField tcmcrFields[] = {
    {"SZ", 3, 4, CoresAll, "TCM Size"},
    {"RETEN", 2, 1, CoresAll, "Retry Phase Enable"},
    {"RMW", 1, 1, CoresAll, "RMW Enable"},
    {"EN", 0, 1, CoresAll, "TCM Enable"},
};
const CoreField ahbpcrFields[] = {
    {"SZ", 1, 3, CoresAll, "AHBP Size"},
    {"EN", 0, 1, CoresAll, "AHBP Enable"},
};
const CoreField cacrFields[] = {
    {"FORCEWT", 2, 1, CoresAll, "Enables Force Write-Through in the data cache"},
    {"ECCDIS", 1, 1, CoresAll, "Enables ECC in the instruction and data cache"},
    {"SIWT", 0, 1, CoresAll, "Shared cacheable-is-WT for data cache"},
};
const CoreField ahbscrFields[] = {
    {"INITCOUNT", 11, 5, CoresAll, "Fairness counter initialization value"},
    {"TPRI", 2, 9, CoresAll, "Threshold execution priority for AHBS traffic demotion"},
    {"CTL", 0, 2, CoresAll, "AHBS prioritization control"},
};
const CoreField abfsrFields[] = {
    {"AXIMTYPE", 8, 2, CoresAll, "Indicates the type of fault on the AXIM"},
    {"EPPB", 4, 1, CoresAll, "Asynchronous fault on EPPB interface"},
    {"AXIM", 3, 1, CoresAll, "Asynchronous fault on AXIM interface"},
    {"AHBP", 2, 1, CoresAll, "Asynchronous fault on AHBP interface"},
    {"DTCM", 1, 1, CoresAll, "Asynchronous fault on DTCM interface"},
    {"ITCM", 0, 1, CoresAll, "Asynchronous fault on ITCM interface"},
};
const CoreField errorBankFields[] = {
    {"User-defined", 30, 2, CoresAll, "User-defined"},
    {"Type of error", 17, 1, CoresAll, "Type of error"},
    {"RAM bank", 16, 1, CoresAll, "RAM bank"},
    {"RAM location", 2, 14, CoresAll, "RAM location"},
    {"Locked", 1, 1, CoresAll, "Locked"},
    {"Valid", 0, 1, CoresAll, "Valid"},
};

#define SCB_ROW(name, address, cores, rule, size, access, description, fields)                                       \
    {name, address, nullptr, cores, NonSecure::rule, size, access, description, fields, rowCount(fields)}
#define SCB_BARE(name, address, cores, access, description)                                                           \
    {name, address, nullptr, cores, NonSecure::Alias, nullptr, access, description, nullptr, 0}
#define SCB_FIXED(name, text, cores, description, fields)                                                             \
    {name, 0, text, cores, NonSecure::Unchanged, nullptr, nullptr, description, fields, rowCount(fields)}

const CoreRegister scbRegisters[] = {
    SCB_BARE("REVIDR", 0xE000ECFC, CoreM55, nullptr, "Revision"),
    SCB_ROW("CPUID", 0xE000ED00, CoresAll, Alias, nullptr, "ReadOnly", "CPUID Register", cpuidFields),
    SCB_ROW("ICSR", 0xE000ED04, CoresAll, Alias, nullptr, nullptr, "Interrupt Control and State Register", icsrFields),
    SCB_ROW("VTOR", 0xE000ED08, CoresAll & ~CoreM0, Alias, nullptr, nullptr, "Vector Table Offset Register",
            vtorFields),
    SCB_ROW("AIRCR", 0xE000ED0C, CoresAll, Alias, nullptr, nullptr, "Application Interrupt and Reset Control Register",
            aircrFields),
    SCB_ROW("SCR", 0xE000ED10, CoresAll, Alias, nullptr, nullptr, "System Control Register", scrFields),
    SCB_ROW("CCR", 0xE000ED14, CoresAll, Alias, nullptr, nullptr, "Configuration and Control Register", ccrFields),
    SCB_ROW("SHPR1", 0xE000ED18, CoresAllButM0, Alias, nullptr, nullptr, "System Handler Priority Register 1",
            shpr1Fields),
    SCB_ROW("SHPR2", 0xE000ED1C, CoresAll, Alias, nullptr, nullptr, "System Handler Priority Register 2", shpr2Fields),
    SCB_ROW("SHPR3", 0xE000ED20, CoresAll, Alias, nullptr, nullptr, "System Handler Priority Register 3", shpr3Fields),
    SCB_ROW("SHCSR", 0xE000ED24, CoresAll, UnchangedM0, nullptr, nullptr, "System Handler Control and State Register",
            shcsrFields),
    SCB_ROW("CFSR", 0xE000ED28, CoresAllButM0, Alias, nullptr, nullptr, "Configurable Fault Status Register",
            cfsrFields),
    SCB_ROW("MMFSR", 0xE000ED28, CoresAllButM0, Alias, "1", nullptr, "MemManage Fault Status Register", mmfsrFields),
    SCB_ROW("BFSR", 0xE000ED29, CoresAllButM0, Alias, "1", nullptr, "BusFault Status Register", bfsrFields),
    SCB_ROW("UFSR", 0xE000ED2A, CoresAllButM0, Alias, "2", nullptr, "UsageFault Status Register", ufsrFields),
    SCB_ROW("HFSR", 0xE000ED2C, CoresAllButM0, Alias, nullptr, nullptr, "HardFault Status Register", hfsrFields),
    SCB_ROW("DFSR", 0xE000ED30, CoresAll, UnchangedM0, nullptr, nullptr, "Debug Fault Status Register", dfsrFields),
    SCB_ROW("MMFAR", 0xE000ED34, CoresAllButM0, Alias, nullptr, nullptr, "MemManage Fault Address Register",
            mmfarFields),
    SCB_ROW("BFAR", 0xE000ED38, CoresAllButM0, Alias, nullptr, nullptr, "BusFault Address Register", bfarFields),
    SCB_ROW("AFSR", 0xE000ED3C, CoresAllButM0, Alias, nullptr, nullptr, "Auxiliary Fault Status Register", afsrFields),
    SCB_BARE("ID_PFR0", 0xE000ED40, CoresAllButM0, "ReadOnly", "Processor Feature Register 0"),
    SCB_BARE("ID_PFR1", 0xE000ED44, CoresAllButM0, "ReadOnly", "Processor Feature Register 1"),
    SCB_BARE("ID_DFR0", 0xE000ED48, CoresAllButM0, "ReadOnly", "Debug Feature Register 0"),
    SCB_BARE("ID_AFR0", 0xE000ED4C, CoresAllButM0, "ReadOnly", "Auxilliary Feature Register 0"),
    SCB_BARE("ID_MMFR0", 0xE000ED50, CoresAllButM0, "ReadOnly", "Memory Model Feature Register 0"),
    SCB_BARE("ID_MMFR1", 0xE000ED54, CoresAllButM0, "ReadOnly", "Memory Model Feature Register 1"),
    SCB_BARE("ID_MMFR2", 0xE000ED58, CoresAllButM0, "ReadOnly", "Memory Model Feature Register 2"),
    SCB_BARE("ID_MMFR3", 0xE000ED5C, CoresAllButM0, "ReadOnly", "Memory Model Feature Register 3"),
    SCB_BARE("ID_ISAR0", 0xE000ED60, CoresAllButM0, "ReadOnly", "Instruction Set Attribute Register 0"),
    SCB_BARE("ID_ISAR1", 0xE000ED64, CoresAllButM0, "ReadOnly", "Instruction Set Attribute Register 1"),
    SCB_BARE("ID_ISAR2", 0xE000ED68, CoresAllButM0, "ReadOnly", "Instruction Set Attribute Register 2"),
    SCB_BARE("ID_ISAR3", 0xE000ED6C, CoresAllButM0, "ReadOnly", "Instruction Set Attribute Register 3"),
    SCB_BARE("ID_ISAR4", 0xE000ED70, CoresAllButM0, "ReadOnly", "Instruction Set Attribute Register 4"),
    SCB_BARE("ID_ISAR5", 0xE000ED74, CoresAllButM0, "ReadOnly", "Instruction Set Attribute Register 5"),
    SCB_ROW("CLIDR", 0xE000ED78, cacheCores, Alias, nullptr, "ReadOnly", "Cache Level ID Register", clidrFields),
    SCB_ROW("CTR", 0xE000ED7C, cacheCores, Alias, nullptr, "ReadOnly", "Cache Type Register", ctrFields),
    SCB_ROW("CCSIDR", 0xE000ED80, cacheCores, Alias, nullptr, "ReadOnly", "Current Cache Size ID Register",
            ccsidrFields),
    SCB_ROW("CSSLER", 0xE000ED84, cacheCores, Alias, nullptr, nullptr, "Current Cache Selection Register",
            csslerFields),
    SCB_ROW("CPACR", 0xE000ED88, CoreM4 | CoreM7 | CoreM33 | CoreM55, Alias, nullptr, nullptr,
            "Coprocessor Access Control Register", cpacrFields),
    SCB_ROW("NSACR", 0xE000ED8C, CoreM33 | CoreM55, NotAdded, nullptr, nullptr, "Coprocessor Access Control Register",
            nsacrFields),
    SCB_FIXED("STIR", "0xe000ef00", CoresAllButM0, "Software Triggered Interrupt Register", stirFields),
    SCB_FIXED("CM7_ITCMCR", "0xE000EF90", CoreM7, "Instruction Tightly-Coupled Memory Control", tcmcrFields),
    SCB_FIXED("CM7_DTCMCR", "0xE000EF94", CoreM7, "Data Tightly-Coupled Memory Control", tcmcrFields),
    SCB_FIXED("CM7_AHBPCR", "0xE000EF98", CoreM7, "AHBP Control Register", ahbpcrFields),
    SCB_FIXED("CM7_CACR", "0xE000EF9C", CoreM7, "L1 Cache Control Register", cacrFields),
    SCB_FIXED("CM7_AHBSCR", "0xE000EFA0", CoreM7, "AHB Slave Control Register", ahbscrFields),
    SCB_FIXED("CM7_ABFSR", "0xE000EFA8", CoreM7, "Auxilliary Bus Fault Status Register", abfsrFields),
    SCB_FIXED("IEBR0", "0xE000EFB0", CoreM7, "Instruction Error bank Register 0", errorBankFields),
    SCB_FIXED("IEBR1", "0xE000EFB4", CoreM7, "Instruction Error bank Register 1", errorBankFields),
    SCB_FIXED("DEBR0", "0xE000EFB8", CoreM7, "Data Error bank Register 0", errorBankFields),
    SCB_FIXED("DEBR1", "0xE000EFBC", CoreM7, "Data Error bank Register 1", errorBankFields),
};
#undef SCB_ROW
#undef SCB_BARE
#undef SCB_FIXED

const CoreGroup scbGroup = {"SCB", 0xE000ED00, nullptr, "System Control Block", scbRegisters,
                            rowCount(scbRegisters)};

} // namespace

void CortexMSVDFile::addSCBRegisters(int coreKind, int priorityBits, bool nonSecure)
{
    unsigned core = coreBit(coreKind, m_cortexM0Plus);
    if (!core)
        core = CoreM3; // an unknown kind takes the rows of the classic cores
    if (!(core & CoresM0Both))
        addCoreGroup(*this, icbGroup, core, nonSecure, true, priorityBits);
    addCoreGroup(*this, scbGroup, core, nonSecure, true, priorityBits);
}
