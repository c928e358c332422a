// The debug and trace units: "Debug" (debug control, data watchpoint and
// trace, flash patch or breakpoint unit) and "Trace" (instrumentation trace
// macrocell and trace port interface). Unlike the other core groups these
// carry no field descriptions, and which rows apply depends on the core kind
// alone, including the comparator form of the data watchpoint unit.

#include "project/memorymap.h"
#include "svd/cortexmsvdfile.h"

// Named inside the anonymous namespace: the library is unity-built with the
// other core tables, whose row names are alike.
namespace {
namespace debugunits {

// The classes of core kind the rows tell apart.
enum DebugKind : unsigned {
    // One bit per class, so a table row can name several classes at once and the test against the
    // current class is a single AND. A row without a common bit is left out.
    DebugM0 = 1u << 0,          // kind 0
    DebugMaskForm = 1u << 1,    // kinds 3, 4, 7: comparators with mask and function registers
    DebugValueMask = 1u << 2,   // kinds 23, 33: function and value-mask registers
    DebugM55 = 1u << 3,         // kinds 55, 85: comparator registers alone
    DebugOtherKind = 1u << 4,   // anything else: no comparators
    // Covers the five bits above. A sixth class would need this mask widened, or rows meant for
    // all kinds would miss it. DebugAllButM0 follows from it as 0x1e.
    DebugAllKinds = 0x1fu,
    DebugAllButM0 = DebugAllKinds & ~DebugM0,
};

// Maps a core kind to exactly one class bit. The grouping is by register layout, not by comparator
// count: 23 and 33 share a class although dwtComparatorCount gives them 2 and 4.
unsigned debugKind(int coreKind)
{
    switch (coreKind) {
    case 0:
        return DebugM0;
    case 3:
    case 4:
    case 7:
        return DebugMaskForm;
    case 23:
    case 33:
        return DebugValueMask;
    case 55:
    case 85:
        return DebugM55;
    // An unlisted kind still gets the rows marked for all kinds or for all but kind 0, such as
    // DEMCR and FP_CTRL.
    default:
        return DebugOtherKind;
    }
}

// Has to stay in step with debugKind: a kind added there but not here falls to the default and
// gets no comparators, whatever its rows say.
int dwtComparatorCount(int coreKind)
{
    switch (coreKind) {
    case 0:
    case 23:
        return 2;
    case 3:
    case 4:
    case 7:
    case 33:
    case 55:
    case 85:
        return 4;
    default:
        return 0;
    }
}

// Gives 8 for kinds 3, 4, 7, 33, 55 and 85, 4 for kinds 0 and 23, and 0 for the rest. Kind 0 uses
// the result for its breakpoint unit, so changing a watchpoint count also changes the number of
// BP_COMP or FP_COMP registers.
int flashPatchComparatorCount(int coreKind)
{
    return dwtComparatorCount(coreKind) * 2;
}

struct DebugValue
{
    // Passed on as text and not parsed here, which is why some tables can use hexadecimal and
    // others decimal.
    const char *value;
    const char *meaning;
};

// One bit field of a register row. The trailing defaults let a field without listed values stop
// after its kinds.
struct DebugField
{
    const char *name;
    // The lowest bit of the field: start 28 with size 4 covers bits 28 to 31.
    int start;
    int size;
    // Two rows may share bits as long as their kinds do not overlap. In DEMCR, bit 24 is DWTENA
    // for kind 0 and TRCENA for the others, so one register does not show both.
    unsigned kinds;
    const DebugValue *values = nullptr;
    int valueCount = 0;
    // Comes last, so a row that sets it has to spell out the empty value list first, as CYCMATCH
    // does with nullptr and 0.
    bool firstComparatorOnly = false;
};

// Fixed start texts are written as given ("0x" and eight upper-case digits);
// the others as "0x" and the lower-case digits of the address.
enum class StartText { Fixed, Computed };

// One register row. In a repeated block the address is that of number 0, and the description ends
// in a space because the number is appended directly to it.
struct DebugRegister
{
    const char *name;
    // The absolute address, not an offset from the start of the group.
    quint32 address;
    StartText startText;
    unsigned kinds;
    const char *description;
    const DebugField *fields = nullptr;
    int fieldCount = 0;
};

// Takes the array by reference, so the length comes from its type and passing a plain pointer does
// not compile. The counts in the tables therefore follow when rows are added or removed.
template<typename Row, int N>
constexpr int debugRowCount(const Row (&)[N])
{
    return N;
}

// How often a block of rows is added: once, or once per comparator or port,
// with the number appended to the name and description and the address
// advanced by the stride.
enum class Repeat { Once, DwtComparators, FlashPatchComparators, StimulusPorts };

// Rows that repeat together. Keeping the registers of one comparator in one block makes the result
// run comparator by comparator, not register by register.
struct DebugBlock
{
    const DebugRegister *registers;
    int registerCount;
    Repeat repeat;
    // Bytes between neighbouring numbers, shared by the whole block; 0 where nothing repeats.
    quint32 stride;
};

// ---- the enumerated values

const DebugValue maskFunctionValues[] = {
    {"0x00", "Disabled"},
    {"0x01", "EMITRANGE=0 Data trace PC value packet, EMITRANGE=1 Data trace address packet"},
    {"0x02", "EMITRANGE=0 Data trace data value packet, EMITRANGE=1  Data trace address and data value packet"},
    {"0x03", "EMITRANGE=0 Data trace PC value and data value packet, EMITRANGE=1 Data trace address and data "
             "value packet"},
    {"0x04", "Watchpoint on PC match"},
    {"0x05", "Watchpoint on read"},
    {"0x06", "Watchpoint on write"},
    {"0x07", "Watchpoint on read or write"},
    {"0x08", "ETM trigger on PC match"},
    {"0x09", "ETM trigger on read"},
    {"0x0A", "ETM trigger on write"},
    {"0x0B", "ETM trigger on read or write"},
    {"0x0C", "EMITRANGE=0 Data trace data value packet on read, EMITRANGE=1 Data trace address packet on read"},
    {"0x0D", "EMITRANGE=0 Data trace data value packet on write, EMITRANGE=1 Data trace address packet on write"},
    {"0x0E", "EMITRANGE=0 Data trace PC value and data value packet on read, EMITRANGE=1 Data trace address and "
             "data value on read"},
    {"0x0F", "EMITRANGE=0 Data trace PC value and data value packet on write, EMITRANGE=1 Data trace address and "
             "data value on write"},
};

const DebugValue valueMaskFunctionValues[] = {
    {"0x0", "Disabled"},
    {"0x1", "Cycle Counter"},
    {"0x2", "Instruction Address"},
    {"0x3", "Instruction Address Limit"},
    {"0x4", "Data Address"},
    {"0x5", "Data Address, writes"},
    {"0x6", "Data Address, reads"},
    {"0x7", "Data Address Limit"},
    {"0x8", "Data Value"},
    {"0x9", "Data Value, writes"},
    {"0xA", "Data Value, reads"},
    {"0xB", "Linked Data Value"},
    {"0xC", "Data Address With Value"},
    {"0xD", "Data Address With Value, writes"},
    {"0xE", "Data Address With Value, reads"},
};

const DebugValue actionValues[] = {
    {"0x0", "Trigger only"},
    {"0x1", "Debug event"},
    {"0x2", "Data Trace Match packet/Data Trace Data Value packet"},
    {"0x3", "Data Trace Data Address packet/Data Trace PC Value packet/Data Trace PC Value and Data Trace Data "
            "Value packets"},
};

// The field is two bits wide and can also hold 3, which has no entry.
const DebugValue dataSizeValues[] = {
    {"0x0", "1 byte"},
    {"0x1", "2 bytes"},
    {"0x2", "4 bytes"},
};

// A sparse list for a five-bit field: the keys are the field's own value after shifting, so 0x1E
// is possible although the field starts at bit 27.
const DebugValue idValues[] = {
    {"0x8", "Data Address and Data Address With Value"},
    {"0x9", "Cycle Counter Data Address, and Data Address With Value"},
    {"0xA", "Instruction Address, Data Address and Data Address With Value"},
    {"0xB", "Cycle Counter, Instruction Address, Data Address and Data Address With Value"},
    {"0x18", "Data Address, Data Address Limit and Data Address With Value"},
    {"0x1A", "Instruction Address, Instruction Address Limit, Data Address, Data Address Limit and Data Address "
             "With Value"},
    {"0x1C", "Data Address, Data Address Limit, Data Value, Linked Data Value and Data Address With Value"},
    {"0x1E", "Instruction Address, Instruction Address Limit, Data Address, Data Address Limit, Data Value, "
             "Linked Data Value and Data Address With Value"},
};

const DebugValue timestampPrescaleValues[] = {
    {"0", "No prescaling"},
    {"1", "Divide by 4"},
    {"2", "Divide by 16"},
    {"3", "Divide by 64"},
};

const DebugValue globalTimestampValues[] = {
    {"0", "Disable"},
    {"1", "Every 128 cycles"},
    {"2", "Every 8192 cycles"},
    {"3", "When possible"},
};

// ---- "Debug"

const DebugField demcrFields[] = {
    {"VC_CORERESET", 0, 1, DebugAllKinds},
    {"VC_MMERR", 4, 1, DebugAllButM0},
    {"VC_NOCPERR", 5, 1, DebugAllButM0},
    {"VC_CHKERR", 6, 1, DebugAllButM0},
    {"VC_STATERR", 7, 1, DebugAllButM0},
    {"VC_BUSERR", 8, 1, DebugAllButM0},
    {"VC_INTERR", 9, 1, DebugAllButM0},
    {"VC_HARDERR", 10, 1, DebugAllKinds},
    {"MON_EN", 16, 1, DebugAllButM0},
    {"MON_PEND", 17, 1, DebugAllButM0},
    {"MON_STEP", 18, 1, DebugAllButM0},
    {"MON_REQ", 19, 1, DebugAllButM0},
    {"TRCENA", 24, 1, DebugAllButM0},
    {"DWTENA", 24, 1, DebugM0},
};

const DebugField dfsrFields[] = {
    {"HALTED", 0, 1, DebugAllKinds}, {"BKPT", 1, 1, DebugAllKinds},     {"DWTTRAP", 2, 1, DebugAllKinds},
    {"VCATCH", 3, 1, DebugAllKinds}, {"EXTERNAL", 4, 1, DebugAllKinds},
};

const DebugField dhcsrFields[] = {
    {"C_DEBUGEN", 0, 1, DebugAllKinds},   {"C_HALT", 1, 1, DebugAllKinds},     {"C_STEP", 2, 1, DebugAllKinds},
    {"C_MASKINTS", 3, 1, DebugAllKinds},  {"C_SNAPSTALL", 5, 1, DebugAllButM0}, {"S_REGRDY", 16, 1, DebugAllKinds},
    {"S_HALT", 17, 1, DebugAllKinds},     {"S_SLEEP", 18, 1, DebugAllKinds},   {"S_LOCKUP", 19, 1, DebugAllKinds},
    {"S_RETIRE_ST", 24, 1, DebugAllKinds}, {"S_RESET_ST", 25, 1, DebugAllKinds},
};

// Bit 23 has no field.
const DebugField dwtCtrlFields[] = {
    {"CYCCNTENA", 0, 1, DebugAllButM0},   {"POSTPRESET", 1, 4, DebugAllButM0}, {"POSTINIT", 5, 4, DebugAllButM0},
    {"CYCTAP", 9, 1, DebugAllButM0},      {"SYNCTAP", 10, 2, DebugAllButM0},   {"PCSAMPLENA", 12, 1, DebugAllButM0},
    {"EXCTRCENA", 16, 1, DebugAllButM0},  {"CPIEVTENA", 17, 1, DebugAllButM0}, {"EXCEVTENA", 18, 1, DebugAllButM0},
    {"SLEEPEVTENA", 19, 1, DebugAllButM0}, {"LSUEVTENA", 20, 1, DebugAllButM0}, {"FOLDEVTENA", 21, 1, DebugAllButM0},
    {"CYCEVTENA", 22, 1, DebugAllButM0},  {"NOPRFCNT", 24, 1, DebugAllButM0},  {"NOCYCCNT", 25, 1, DebugAllButM0},
    {"NOEXTTRIG", 26, 1, DebugAllButM0},  {"NOTRCPKT", 27, 1, DebugAllButM0},  {"NUMCOMP", 28, 4, DebugAllKinds},
};

// Unnumbered rows, added at most once per call. Kind 0 keeps five of them: DEMCR, DFSR, DHCSR,
// DWT_CTRL and DWT_PCSR.
const DebugRegister debugControlRegisters[] = {
    {"DEMCR", 0xE000EDFC, StartText::Fixed, DebugAllKinds, "Debug Exception and Monitor Control Register",
     demcrFields, debugRowCount(demcrFields)},
    {"DFSR", 0xE000ED30, StartText::Fixed, DebugAllKinds, "Debug Fault Status Register", dfsrFields,
     debugRowCount(dfsrFields)},
    {"DHCSR", 0xE000EDF0, StartText::Fixed, DebugAllKinds, "Debug Halting Control and Status Register",
     dhcsrFields, debugRowCount(dhcsrFields)},
    {"DWT_CTRL", 0xE0001000, StartText::Fixed, DebugAllKinds, "DWT Control Register", dwtCtrlFields,
     debugRowCount(dwtCtrlFields)},
    {"DWT_CYCNT", 0xE0001004, StartText::Computed, DebugAllButM0, "Cycle Count Register"},
    {"DWT_CPICNT", 0xE0001008, StartText::Computed, DebugAllButM0, "CPI Count Register"},
    {"DWT_EXCCNT", 0xE000100C, StartText::Computed, DebugAllButM0, "Exception Overhead Count Register"},
    {"DWT_SLEEPCNT", 0xE0001010, StartText::Computed, DebugAllButM0, "Sleep Count Register"},
    {"DWT_LSUCNT", 0xE0001014, StartText::Computed, DebugAllButM0, "LSU Count Registers"},
    {"DWT_FOLDCNT", 0xE0001018, StartText::Computed, DebugAllButM0, "Folded-instruction Count Register"},
    {"DWT_PCSR", 0xE000101C, StartText::Computed, DebugAllKinds, "Program Counter Sample Register"},
};

// Joins kind 0 to kinds 3, 4 and 7 for the rows they share. Rows marked DebugMaskForm alone stay
// hidden from kind 0.
constexpr unsigned maskFormKinds = DebugM0 | DebugMaskForm;

// The mask form's function register; kind 0 has only the function and the
// match flag. The second data-value address field takes the name of the
// architecture's register description.
const DebugField maskFunctionFields[] = {
    {"FUNCTION", 0, 4, maskFormKinds, maskFunctionValues, debugRowCount(maskFunctionValues)},
    {"EMITRANGE", 5, 1, DebugMaskForm},
    {"CYCMATCH", 7, 1, DebugMaskForm, nullptr, 0, true},
    {"DATAVMATCH", 8, 1, DebugMaskForm},
    {"LNK1ENA", 9, 1, DebugMaskForm},
    {"DATAVSIZE", 10, 2, DebugMaskForm},
    {"DATAVADDR0", 12, 4, DebugMaskForm},
    {"DATAVADDR1", 16, 4, DebugMaskForm},
    {"MATCHED", 24, 1, maskFormKinds},
};

// The function register of kinds 23 and 33. It sits at the same address and under the same name as
// the mask form's, but its fields and value meanings differ, so the two need separate tables.
const DebugField valueMaskFunctionFields[] = {
    {"FUNCTION", 0, 4, DebugValueMask, valueMaskFunctionValues, debugRowCount(valueMaskFunctionValues)},
    {"ACTION", 4, 2, DebugValueMask, actionValues, debugRowCount(actionValues)},
    {"DATAVSIZE", 10, 2, DebugValueMask, dataSizeValues, debugRowCount(dataSizeValues)},
    {"MATCHED", 24, 1, DebugValueMask},
    {"ID", 27, 5, DebugValueMask, idValues, debugRowCount(idValues)},
};

// One comparator, numbered; the forms choose their registers.
const DebugRegister dwtComparatorRegisters[] = {
    {"DWT_COMP", 0xE0001020, StartText::Computed, DebugAllKinds, "DWT Comparator Register "},
    {"DWT_MASK", 0xE0001024, StartText::Computed, maskFormKinds, "DWT Comparator Mask Register "},
    {"DWT_FUNCTION", 0xE0001028, StartText::Computed, maskFormKinds, "DWT Comparator Function Register ",
     maskFunctionFields, debugRowCount(maskFunctionFields)},
    {"DWT_FUNCTION", 0xE0001028, StartText::Computed, DebugValueMask, "DWT Comparator Function Register ",
     valueMaskFunctionFields, debugRowCount(valueMaskFunctionFields)},
    {"DWT_VMASK", 0xE000102C, StartText::Computed, DebugValueMask, "DWT Comparator Value Mask Register "},
};

// The code comparator count is split over two places in the register and so takes two rows: four
// low bits from bit 4 and three high bits from bit 12.
const DebugField fpCtrlFields[] = {
    {"ENABLE", 0, 1, DebugAllButM0},        {"KEY", 1, 1, DebugAllButM0},     {"NUM_CODE[3:0]", 4, 4, DebugAllButM0},
    {"NUM_LIT", 8, 4, DebugAllButM0},       {"NUM_CODE[4:6]", 12, 3, DebugAllButM0},
    {"REV", 28, 4, DebugAllButM0},
};

const DebugField bpCtrlFields[] = {
    {"ENABLE", 0, 1, DebugM0},
    {"KEY", 1, 1, DebugM0},
    {"NUM_CODE", 4, 4, DebugM0},
};

// The flash patch unit, or for kind 0 the breakpoint unit.
const DebugRegister breakpointControlRegisters[] = {
    {"FP_CTRL", 0xE0002000, StartText::Fixed, DebugAllButM0, "Flash Patch Control Register", fpCtrlFields,
     debugRowCount(fpCtrlFields)},
    {"FP_REMAP", 0xE0002004, StartText::Fixed, DebugAllButM0, "Flash Patch Remap Register"},
    {"BP_CTRL", 0xE0002000, StartText::Fixed, DebugM0, "Breakpoint Control Register", bpCtrlFields,
     debugRowCount(bpCtrlFields)},
};

// Both rows have the same address, and their kinds are complementary, so each numbered comparator
// yields exactly one register.
const DebugRegister breakpointComparatorRegisters[] = {
    {"FP_COMP", 0xE0002008, StartText::Computed, DebugAllButM0, "Flash Patch Comparator Register "},
    {"BP_COMP", 0xE0002008, StartText::Computed, DebugM0, "Breakpoint Comparator Register "},
};

// The blocks are added in this order. A watchpoint comparator spans 16 bytes, so DWT_FUNCTION3
// lies at 0xE0001028 + 3 * 16 = 0xE0001058. A patch or breakpoint comparator is one word, so
// FP_COMP7 lies at 0xE0002008 + 7 * 4 = 0xE0002024.
const DebugBlock debugBlocks[] = {
    {debugControlRegisters, debugRowCount(debugControlRegisters), Repeat::Once, 0},
    {dwtComparatorRegisters, debugRowCount(dwtComparatorRegisters), Repeat::DwtComparators, 16},
    {breakpointControlRegisters, debugRowCount(breakpointControlRegisters), Repeat::Once, 0},
    {breakpointComparatorRegisters, debugRowCount(breakpointComparatorRegisters), Repeat::FlashPatchComparators, 4},
};

// ---- "Trace"

const DebugRegister stimulusPortRegisters[] = {
    {"ITM_STIM", 0xE0000000, StartText::Computed, DebugAllButM0, "Stimulus Port Register "},
};

const DebugField itmTcrFields[] = {
    {"ITMENA", 0, 1, DebugAllButM0},
    {"TSENA", 1, 1, DebugAllButM0},
    {"SYNCENA", 2, 1, DebugAllButM0},
    {"TXENA", 3, 1, DebugAllButM0},
    {"SWOENA", 4, 1, DebugAllButM0},
    {"TSPrescale", 8, 2, DebugAllButM0, timestampPrescaleValues, debugRowCount(timestampPrescaleValues)},
    {"GTSFREQ", 10, 2, DebugAllButM0, globalTimestampValues, debugRowCount(globalTimestampValues)},
    {"TraceBusID", 16, 7, DebugAllButM0},
    {"BUSY", 23, 1, DebugAllButM0},
};

const DebugRegister traceRegisters[] = {
    {"ITM_TCR", 0xE0000E80, StartText::Computed, DebugAllButM0, "Trace Control Register", itmTcrFields,
     debugRowCount(itmTcrFields)},
    // One trace enable register, for stimulus ports 0 to 31.
    {"ITM_TER0", 0xE0000E00, StartText::Computed, DebugAllButM0, "Trace Enable Register 0"},
    {"ITM_TPR", 0xE0000E40, StartText::Fixed, DebugAllButM0, "Trace Priviledge Register"},
    {"TPIU_SSPPR", 0xE0040000, StartText::Fixed, DebugAllButM0, "Supported Parallel Port Sizes Register"},
    {"TPIU_CSPSR", 0xE0040004, StartText::Fixed, DebugAllButM0, "Current Parallel Port Size Register"},
    {"TPIU_ACPR", 0xE0040010, StartText::Fixed, DebugAllButM0, "Asynchronous Clock Prescaler Register"},
    {"TPIU_SPPR", 0xE00400F0, StartText::Fixed, DebugAllButM0, "Selected Pin Protocol Register"},
    {"TPIU_FFSR", 0xE0040300, StartText::Fixed, DebugAllButM0, "Formatter and Flush Status Register"},
    {"TPIU_FFCR", 0xE0040304, StartText::Fixed, DebugAllButM0, "Formatter and Flush Control Register"},
    {"TPIU_FSCR", 0xE0040308, StartText::Fixed, DebugAllButM0, "Formatter Synchronization Counter Register"},
};

// The stimulus ports are consecutive words ahead of the single registers; the last, ITM_STIM31,
// lies at 0xE0000000 + 31 * 4 = 0xE000007C.
const DebugBlock traceBlocks[] = {
    {stimulusPortRegisters, debugRowCount(stimulusPortRegisters), Repeat::StimulusPorts, 4},
    {traceRegisters, debugRowCount(traceRegisters), Repeat::Once, 0},
};

struct DebugGroup
{
    const char *name;
    // Passed on as it stands and not derived from the rows: "Debug" starts at 0xE000EDF0 although
    // its DWT registers lie lower, from 0xE0001000.
    const char *start;
    const char *description;
    unsigned kinds;
    const DebugBlock *blocks;
    int blockCount;
};

const DebugGroup debugGroups[] = {
    {"Debug", "0xE000EDF0", "Debug Registers", DebugAllKinds, debugBlocks, debugRowCount(debugBlocks)},
    {"Trace", "0xE0000000", "Trace Registers", DebugAllButM0, traceBlocks, debugRowCount(traceBlocks)},
};

// ---- the builder

class DebugRegisterBuilder
{
public:
    // The class bit is worked out once here, and the row tests below rely on it. The map is held
    // by reference and has to outlive the builder.
    DebugRegisterBuilder(MemoryMap &map, int coreKind)
        : m_map(map)
        , m_coreKind(coreKind)
        , m_kind(debugKind(coreKind))
    {
    }

    void addGroup(MemoryMapElement *root, const DebugGroup &group)
    {
        // Tested before anything is appended, so kind 0 does not end up with an empty "Trace"
        // group.
        if (!(group.kinds & m_kind))
            return;
        MemoryMapElement *added = m_map.addRegisterGroup(root, QString::fromLatin1(group.start), QString(),
                                                         QString::fromLatin1(group.name),
                                                         QString::fromLatin1(group.description));
        for (int i = 0; i < group.blockCount; ++i)
            addBlock(added, group.blocks[i]);
    }

private:
    // Turns the repeat type into a number of passes. A result of 0 makes addBlock add nothing,
    // which is how kinds without comparators are handled.
    int repeatCount(Repeat repeat) const
    {
        switch (repeat) {
        case Repeat::DwtComparators:
            return dwtComparatorCount(m_coreKind);
        case Repeat::FlashPatchComparators:
            return flashPatchComparatorCount(m_coreKind);
        case Repeat::StimulusPorts:
            // Ports 0 to 31, the range that the one trace enable register ITM_TER0 covers.
            return 32;
        case Repeat::Once:
            break;
        }
        // A count of 1 lets addBlock run the same loop for rows that do not repeat.
        return 1;
    }

    // Adds the rows of the block that apply, once per number. For kind 33 the comparator block
    // makes four passes, each keeping DWT_COMP, DWT_VMASK and the value-mask form of DWT_FUNCTION,
    // 12 registers in all. Kind 55 also makes four passes but keeps DWT_COMP alone, so it gets 4.
    void addBlock(MemoryMapElement *group, const DebugBlock &block)
    {
        const int count = repeatCount(block.repeat);
        // Taken from the repeat type and not from the count, so a comparator block with a single
        // pass would still number its registers from 0.
        const bool numbered = block.repeat != Repeat::Once;
        for (int n = 0; n < count; ++n) {
            for (int i = 0; i < block.registerCount; ++i) {
                if (block.registers[i].kinds & m_kind)
                    addRegister(group, block.registers[i], numbered ? n : -1, block.stride);
            }
        }
    }

    // `number` -1 for a register that is not numbered.
    void addRegister(MemoryMapElement *group, const DebugRegister &row, int number, quint32 stride)
    {
        // Numbers 0 and -1 both stay at the row's own address; the test also keeps -1 from turning
        // into a huge unsigned factor.
        const quint32 address = row.address + (number > 0 ? quint32(number) * stride : 0);
        // The addresses in these tables have eight digits already, so the two forms differ only in
        // the case of the digits: DEMCR becomes 0xE000EDFC, while DWT_COMP1 becomes 0xe0001030.
        const QString start = row.startText == StartText::Fixed
                                  ? QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(8, u'0')
                                  : QStringLiteral("0x") + QString::number(address, 16);
        QString name = QString::fromLatin1(row.name);
        QString description = QString::fromLatin1(row.description);
        // Zero counts as a number, so the first comparator is DWT_COMP0; only -1 leaves the name
        // and description as they are in the row.
        if (number >= 0) {
            name += QString::number(number);
            description += QString::number(number);
        }
        MemoryMapElement *added = m_map.addRegister(group, start, QString(), QString(), name, description);
        for (int i = 0; i < row.fieldCount; ++i) {
            const DebugField &field = row.fields[i];
            // The register's own kinds are not enough, because fields narrow them further.
            // CYCMATCH passes only for kinds 3, 4 and 7 and only on DWT_FUNCTION0. An unnumbered
            // register carries -1, so a field marked for the first comparator would not show up
            // there.
            if ((field.kinds & m_kind) && (!field.firstComparatorOnly || number == 0))
                addField(added, field);
        }
    }

    // Adds the field with its start and size as decimal text and no description, then hangs the
    // listed values under it as "Enum" children.
    void addField(MemoryMapElement *parent, const DebugField &field)
    {
        MemoryMapElement *added = m_map.addBitField(parent, QString::number(field.start), QString::number(field.size),
                                                    QString::fromLatin1(field.name), QString());
        // Without listed values the count is 0, so the null pointer is not followed.
        for (int i = 0; i < field.valueCount; ++i) {
            m_map.addElement(added, "Enum", QString::fromLatin1(field.values[i].value), QString(), QString(),
                             QString::fromLatin1(field.values[i].meaning), QString());
        }
    }

    MemoryMap &m_map;
    // Needed beside m_kind because the class bit cannot tell 23 from 33, whose comparator counts
    // differ.
    int m_coreKind;
    unsigned m_kind;
};

} // namespace debugunits
} // namespace

// Works from the argument alone: the kind that readCpu or setCore stored is not consulted, so the
// caller has to pass coreKind() to get the registers of the loaded device.
void CortexMSVDFile::addDebugRegisters(int coreKind)
{
    // Nothing to add to before a device file gave the document its root.
    MemoryMapElement *root = rootElement();
    if (!root)
        return;
    // This object is itself the map the builder writes to, and the builder lives only for this
    // call. The groups come out in table order, "Debug" before "Trace".
    debugunits::DebugRegisterBuilder builder(*this, coreKind);
    for (const debugunits::DebugGroup &group : debugunits::debugGroups)
        builder.addGroup(root, group);
}
