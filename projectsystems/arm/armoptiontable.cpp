/*
 * Supplies the ARM platform's project properties as constant tables, so a property is described by
 * a row of data instead of by code. Small arrays of compiler switches and long HTML help texts
 * come first, because the rows below refer to them by name. Each row ties a slot of
 * ARMPlatformProjectSystem to its key, choices, default and help, and further tables give debugger
 * copies, build macros and preset values. The functions at the end are the way out of the unnamed
 * namespace: each returns a view of one table. Nothing here creates a property or changes state;
 * that is left to the caller that walks the rows.
 */
#include "projectsystems/arm/armoptiontable.h"

#include <iterator>

namespace ARMOptionTable {

namespace {

using P = ARMPlatformProjectSystem;
using T = PropertyClass;

// Works by joining adjacent string literals, so the argument must be a literal or a macro that
// expands to literals, such as CORTEX_M_CORES. Passing a named array such as codePage would not
// compile. LI("None") becomes the single text <li>None</li> at compile time, with no work at run
// time.
#define LI(text) "<li>" text "</li>"

// Page and group names are shared constants so that rows from different tables carry identical
// text. The linker table uses this page too, for instance for Long Calls, so renaming it here
// moves those rows along with the code generation rows.
const char codePage[] = "C/C++";
const char codeGroup[] = "Code Generation Options";
// Used by every row of debuggerOptions and also by the Target Device row at the end of the linker
// table.
const char debugPage[] = "Debugging";
const char debugGroup[] = "Debugger Options";
// Linker rows spell out their group in place, because this page is divided into several groups:
// Library Options, Linker Options and Runtime Memory Area Options.
const char linkerPage[] = "Linker";

// In these option maps the compiler switch comes first and the choice it stands for second. The
// second text has to match one entry of the row's choices string exactly, including case. The row
// that uses this map offers ARM|Thumb|None, and None has no pair because it names no switch.
const OptionEntry instructionSetOptions[] = {{"-marm", "ARM"}, {"-mthumb", "Thumb"}};
// The choice text cannot be turned into the switch by rule, which is why the pairs are written
// out. The 32-register variants drop their suffix in the switch while the 16-register ones keep
// it: VFPv3-D32 is -mfpu=vfpv3, but VFPv3-D16 is -mfpu=vfpv3-d16. The same holds for VFPv4.
const OptionEntry fpuOptions[] = {
    {"-mfpu=vfp", "VFP"},
    {"-mfpu=vfpv3", "VFPv3-D32"},
    {"-mfpu=vfpv3-d16", "VFPv3-D16"},
    {"-mfpu=vfpv4", "VFPv4-D32"},
    {"-mfpu=vfpv4-d16", "VFPv4-D16"},
    {"-mfpu=fpv4-sp-d16", "FPv4-SP-D16"},
    {"-mfpu=fpv5-sp-d16", "FPv5-SP-D16"},
    {"-mfpu=fpv5-d16", "FPv5-D16"},
    {"-mfpu=fp-armv8", "FP-ARMv8"},
};
// Soft and SoftFP both pass floating point arguments in core registers, so their objects can be
// linked together. Hard passes them in VFP registers and therefore needs every linked object and
// library to agree. None, also offered by the row, has no pair.
const OptionEntry fpABIOptions[] = {
    {"-mfloat-abi=soft", "Soft"}, {"-mfloat-abi=softfp", "SoftFP"}, {"-mfloat-abi=hard", "Hard"}};
// A map with one entry is enough because the only other choice in the row is None, which leaves
// the ABI unspecified.
const OptionEntry abiOptions[] = {{"-mabi=aapcs", "AAPCS"}};
// BE-8 needs an entry of its own because it mixes the two orders, with little endian instructions
// and big endian data, so neither of the other switches can express it.
const OptionEntry endianOptions[] = {{"-mlittle-endian", "Little"}, {"-mbig-endian", "Big"}, {"-mbe8", "BE-8"}};
// Only the two explicit answers have a switch. The row also offers Auto, its default, where the
// outcome depends on the architecture, and None.
const OptionEntry unalignedOptions[] = {{"-munaligned-access", "Yes"}, {"-mno-unaligned-access", "No"}};
// With this switch the compiler obtains the thread pointer by calling the helper __aeabi_read_tp,
// so a program with thread-local variables must have that function available at link time.
const OptionEntry tlsOptions[] = {{"-mtp=soft", "Soft"}};
// IEEE is also the default of the row that uses this map, so the pair applies to a project that
// has not touched the property.
const OptionEntry fp16Options[] = {{"-mfp16-format=ieee", "IEEE"}};
// The feature is turned on by the presence of a switch and off by its absence, so the No choice
// has no pair. The row must still list both No and Yes in its choices.
const OptionEntry cmseOptions[] = {{"-mcmse", "Yes"}};

// One HTML string made of two lists: fourteen choices, then thirteen preprocessor definitions in
// the same order, None having no definition. The definition names do not follow the choice text
// mechanically: v8.1M_Mainline goes with __ARM_ARCH_81M_MAINLINE__, without the dot. The text is
// for display and is not derived from the row's choices, so adding an architecture means editing
// the choices string, this list and the definition list by hand.
const char architectureHelp[] =
    "Specifies the version of the instruction set to generate code for. The options are:<ul>"
    LI("v4T - ARM7TDMI and ARM920T processors") LI("v5TE - ARM9E, Feroceon and XScale processors")
    LI("v6 - ARM11 processors") LI("v6M - Cortex-M0/M1 processors") LI("v7M - Cortex-M3 processors")
    LI("v7EM - Cortex-M4/M7 processors") LI("v7R - Cortex-R4/R5/R8 processors")
    LI("v7A - Cortex-A5/A7/A8/A9/A17 processors") LI("v8R - Cortex-R52 processors")
    LI("v8A - Cortex-A32/A35/A53/A55/A57/A72/A73/A75 processors") LI("v8M_Baseline - Cortex M23 processor")
    LI("v8M_Mainline - Cortex M33 processor") LI("v8.1M_Mainline - Cortex-M55/M85 processors") LI("None")
    "</ul>The corresponding preprocessor definitions:<ul>"
    LI("__ARM_ARCH_4T__") LI("__ARM_ARCH_5TE__") LI("__ARM_ARCH_6__") LI("__ARM_ARCH_6M__")
    LI("__ARM_ARCH_7M__") LI("__ARM_ARCH_7EM__") LI("__ARM_ARCH_7R__") LI("__ARM_ARCH_7A__")
    LI("__ARM_ARCH_8R__") LI("__ARM_ARCH_8A__") LI("__ARM_ARCH_8M_BASELINE__") LI("__ARM_ARCH_8M_MAINLINE__")
    LI("__ARM_ARCH_81M_MAINLINE__") "</ul> are defined.";
// The narrower counterpart of architectureHelp, attached to the same row through cortexMHelp. It
// covers the six architectures that the row's cortexMChoices holds besides None, so the two must
// be changed together.
const char cortexMArchitectureHelp[] =
    "Specifies the version of the instruction set to generate code for. The options are:<ul>"
    LI("v6M - Cortex-M0 and Cortex-M1 processors") LI("v7M - Cortex-M3 processors")
    LI("v7EM - Cortex-M4 and Cortex-M7 processors") LI("v8M_Baseline - Cortex-M23 processors")
    LI("v8M_Mainline - Cortex-M33 processors") LI("v8.1M_Mainline - Cortex-M55 processors")
    "</ul>The corresponding preprocessor definitions:<ul>"
    LI("__ARM_ARCH_6M__") LI("__ARM_ARCH_7M__") LI("__ARM_ARCH_7EM__") LI("__ARM_ARCH_8M_BASELINE__")
    LI("__ARM_ARCH_8M_MAINLINE__") LI("__ARM_ARCH_81M_MAINLINE__") "</ul> are defined.";

// Kept as a macro and not as an array because it is pasted into LI inside two other literals. The
// commas are within the quotes and so do not split the macro argument. This list is separated by
// commas for reading; the choices strings need the same ten names separated by vertical bars and
// are therefore written out again, so a new core has to be added in each place.
#define CORTEX_M_CORES                                                                                      \
    "Cortex-M0, Cortex-M0+, Cortex-M1, Cortex-M23, Cortex-M3, Cortex-M33, Cortex-M4, Cortex-M55, Cortex-M7, " \
    "Cortex-M85"
// Cores are grouped several to a list item, roughly by processor generation, while ALL_CORES holds
// the same names as separate choices. The closing sentence records how this property relates to
// the architecture property: a named core comes first, and the architecture counts when the core
// is None. Since None is the default, a new project starts from its architecture.
const char coreHelp[] =
    "Specifies the core to generate code for. The options are:<ul>"
    LI("ARM7TDMI, ARM7TDMI-S, ARM720T") LI("ARM920T, ARM946E-S, ARM966E-S, ARM968E-S, ARM926EJ-S")
    LI("ARM1136J-S, ARM1136JF-S, ARM1176JZ-S, ARM1176JZF-S") LI(CORTEX_M_CORES)
    LI("Cortex-R4, Cortex-R4F, Cortex-R5, Cortex-R7, Cortex-R8") LI("Cortex-R52")
    LI("Cortex-A5, Cortex-A7, Cortex-A8, Cortex-A9, Cortex-A15, Cortex-A17")
    LI("Cortex-A32, Cortex-A35, Cortex-A53, Cortex-A55, Cortex-A57, Cortex-A72, Cortex-A73, Cortex-A75")
    LI("XScale") LI("None") "</ul>If this property is set to None then the architecture property is used";
// Shares CORTEX_M_CORES with coreHelp, so the Cortex-M item reads the same in both texts and one
// edit updates both.
const char cortexMCoreHelp[] = "Specifies the core to generate code for. The options are:<ul>" LI(CORTEX_M_CORES)
    LI("None") "</ul>If this property is set to None then the architecture property is used";

// Ten types are listed but only nine definitions, because VFP9 is described as the same as VFP and
// has no definition of its own. Definition names are case sensitive in user code, and the last one
// mixes case: __ARM_ARCH_FP_ARMv8__ has a small v, unlike the others.
const char fpuHelp[] =
    "Specifies the FPU type to generate code for. The options are:<ul>"
    LI("VFP - ARM9/ARM11 based processors") LI("VFP9 - the same as VFP")
    LI("VFPv3-D32 - Cortex-A/Cortex-R based processors") LI("VFPv3-D16 - Cortex-A/Cortex-R based processors")
    LI("VFPv4-D32 - Cortex-A/Cortex-R based processors") LI("VFPv4-D16 - Cortex-A/Cortex-R based processors")
    LI("FPv4-SP-D16 - Cortex-M4 processors") LI("FPv5-SP-D16 - Cortex-M7/M33/R52 processors")
    LI("FPv5-D16 - Cortex-M7/M55 processors") LI("FP-ARMv8 - Cortex-A/Cortex-R processors")
    "</ul>The corresponding preprocessor definitions:<ul>"
    LI("__ARM_ARCH_VFP__") LI("__ARM_ARCH_VFP3_D32__") LI("__ARM_ARCH_VFP3_D16__") LI("__ARM_ARCH_VFP4_D32__")
    LI("__ARM_ARCH_VFP4_D16__") LI("__ARM_ARCH_FPV4_SP_D16__") LI("__ARM_ARCH_FPV5_SP_D16__")
    LI("__ARM_ARCH_FPV5_D16__") LI("__ARM_ARCH_FP_ARMv8__") "</ul> are defined.";
// Holds the three types of the FPU row's cortexMChoices besides None, each with its definition in
// the same order. The switches are not repeated for this variant, since fpuOptions already
// contains all three.
const char cortexMFPUHelp[] =
    "Specifies the FPU type to generate code for. The options are:<ul>"
    LI("FPv4-SP-D16 - Cortex-M4 processors") LI("FPv5-SP-D16 - Cortex-M7 processors")
    LI("FPv5-D16 - Cortex-M7 processors") "</ul>The corresponding preprocessor definitions:<ul>"
    LI("__ARM_ARCH_FPV4_SP_D16__") LI("__ARM_ARCH_FPV5_SP_D16__") LI("__ARM_ARCH_FPV5_D16__") "</ul> are defined.";

// Forms one string with vertical bars between the choices and None at the end, which is also the
// row's default. Each literal that is continued must end with a bar, since adjacent literals are
// joined with nothing between them. Without the bar after ARM1136JF-S, that name and the next
// would fuse into the single choice ARM1136JF-SARM1176JZ-S, and two cores would be lost from the
// list.
#define ALL_CORES                                                                                            \
    "ARM7TDMI|ARM7TDMI-S|ARM720T|ARM920T|ARM946E-S|ARM966E-S|ARM968E-S|ARM926EJ-S|ARM1136J-S|ARM1136JF-S|"      \
    "ARM1176JZ-S|ARM1176JZF-S|Cortex-M0|Cortex-M0+|Cortex-M1|Cortex-M23|Cortex-M3|Cortex-M33|Cortex-M4|"        \
    "Cortex-M55|Cortex-M7|Cortex-M85|Cortex-R4|Cortex-R4F|Cortex-R5|Cortex-R7|Cortex-R8|Cortex-R52|Cortex-A5|"  \
    "Cortex-A7|Cortex-A8|Cortex-A9|Cortex-A15|Cortex-A17|Cortex-A32|Cortex-A35|Cortex-A53|Cortex-A55|"          \
    "Cortex-A57|Cortex-A72|Cortex-A73|Cortex-A75|XScale|None"

// File kinds are combined as bits, so a row can name several at once and linker rows can add Exe
// in the same way. This set is for properties that matter to assembly sources as well, such as the
// instruction set or the core.
const int CCppAsm = C | Cpp | Asm;
// For properties that concern only compiled C and C++ sources, such as auto vectorization, long
// calls or the 16-bit floating point format.
const int CCpp = C | Cpp;

// Designators must follow the order in which DefinitionRow declares its fields, and a field left
// out takes its default. The cortexM fields replace their plain counterparts where these would not
// fit: the architecture default v4T is absent from the Cortex-M choices, so that row gives None as
// cortexMDefault. In this table projectClass is true exactly for the rows with an option map,
// either listed in options or requested by optionsFromCoreChoices. A default must be one of its
// row's choices; rows made with Maker::Boolean leave choices empty and use No.
const DefinitionRow codeGeneration[] = {
    {.slot = P::InstructionSet, .key = "arm_instruction_set", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = true, .page = codePage, .group = codeGroup, .title = "Instruction Set",
     .choices = "ARM|Thumb|None", .defaultValue = "ARM", .order = 0, .kinds = CCppAsm,
     .help = "Specifies the instruction set to generate code for.", .options = instructionSetOptions,
     .reconfigure = true, .cortexMDefault = "Thumb"},
    {.slot = P::Architecture, .key = "arm_architecture", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "ARM Architecture",
     .choices = "v4T|v5TE|v6|v6M|v7M|v7EM|v7R|v7A|v8A|v8R|v8M_Baseline|v8M_Mainline|v8.1M_Mainline|None",
     .defaultValue = "v4T", .order = 0, .kinds = CCppAsm, .help = architectureHelp, .reconfigure = true,
     .cortexMChoices = "v6M|v7M|v7EM|v8M_Baseline|v8M_Mainline|v8.1M_Mainline|None", .cortexMDefault = "None",
     .cortexMHelp = cortexMArchitectureHelp},
    {.slot = P::CoreType, .key = "arm_core_type", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = true, .page = codePage, .group = codeGroup, .title = "ARM Core Type", .choices = ALL_CORES,
     .defaultValue = "None", .order = 0, .kinds = CCppAsm, .help = coreHelp, .reconfigure = true,
     .optionsFromCoreChoices = true,
     .cortexMChoices = "Cortex-M0|Cortex-M0+|Cortex-M1|Cortex-M23|Cortex-M3|Cortex-M33|Cortex-M4|Cortex-M55|"
                       "Cortex-M7|Cortex-M85|None",
     .cortexMHelp = cortexMCoreHelp},
    {.slot = P::FPUType, .key = "arm_fpu_type", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = true, .page = codePage, .group = codeGroup, .title = "ARM FPU Type",
     .choices = "VFP|VFP9|VFPv3-D32|VFPv3-D16|VFPv4-D32|VFPv4-D16|FPv4-SP-D16|FPv5-SP-D16|FPv5-D16|FP-ARMv8|None",
     .defaultValue = "None", .order = 0, .kinds = CCppAsm, .help = fpuHelp, .options = fpuOptions,
     .cortexMChoices = "FPv4-SP-D16|FPv5-SP-D16|FPv5-D16|None", .cortexMHelp = cortexMFPUHelp},
    {.slot = P::AdvancedSIMDType, .key = "arm_advanced_SIMD_type", .maker = Maker::Choices,
     .type = T::Enumeration, .projectClass = false, .page = codePage, .group = codeGroup,
     .title = "ARM Advanced SIMD Type", .choices = "NEON|None", .defaultValue = "None", .order = 0,
     .kinds = CCppAsm,
     .help = "Specifies the Advanced SIMD type to generate code for. The options are:<ul><li>NEON - Cortex-A based "
             "processors</li></ul>",
     .fullTableOnly = true},
    {.slot = P::AdvancedSIMDAutoVectorize, .key = "arm_advanced_SIMD_auto_vectorize", .maker = Maker::Boolean,
     .type = T::Boolean, .projectClass = false, .page = codePage, .group = codeGroup,
     .title = "ARM Advanced SIMD Auto Vectorize", .choices = "", .defaultValue = "No", .order = 0, .kinds = CCpp,
     .help = "Enable automatic code generation for Advanced SIMD.", .fullTableOnly = true},
    {.slot = P::FPABI, .key = "arm_fp_abi", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = true, .page = codePage, .group = codeGroup, .title = "ARM FP ABI Type",
     .choices = "Soft|SoftFP|Hard|None", .defaultValue = "Soft", .order = 0, .kinds = CCppAsm,
     .help = "Specifies the FP ABI type to generate code for. The options are:<ul>"
             LI("<b>Soft</b> generate calls to the C library to implement floating point operations.")
             LI("<b>SoftFP</b> generate VFP code to implement floating point operations.")
             LI("<b>Hard</b> generate VFP code to implement floating point operations and use VFP registers to "
                "pass floating point parameters on function calls.")
             LI("<b>None</b> will not specify the FP ABI or the FPU.") "</ul>",
     .options = fpABIOptions},
    {.slot = P::ABI, .key = "arm_abi", .maker = Maker::Choices, .type = T::Enumeration, .projectClass = true,
     .page = codePage, .group = codeGroup, .title = "ARM ABI Type", .choices = "AAPCS|None",
     .defaultValue = "AAPCS", .order = 0, .kinds = CCppAsm,
     .help = "Specifies the ABI type to generate code for. The options are:<ul>"
             LI("<b>AAPCS</b> generate code that follows the ARM Architecture Procedure Call Standard.")
             LI("<b>None</b> will not specify the ABI.") "</ul>",
     .options = abiOptions},
    {.slot = P::Endian, .key = "arm_endian", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = true, .page = codePage, .group = codeGroup, .title = "Byte Order",
     .choices = "Little|Big|BE-8|None", .defaultValue = "Little", .order = 0, .kinds = CCppAsm,
     .help = "Specify the byte order of the target processor. The options are:<ul>"
             LI("<b>Little</b> little endian code and data.") LI("<b>Big</b> big endian code and data.")
             LI("<b>BE-8</b> little endian code and big endian data.") LI("<b>None</b> do not specify the endian.")
             "</ul>",
     .options = endianOptions},
    {.slot = P::CM0HasSmallMultiplier, .key = "arm_cm0_has_small_multiplier", .maker = Maker::Boolean,
     .type = T::Boolean, .projectClass = false, .page = codePage, .group = codeGroup,
     .title = "CM0/CM0+/CM1 Has Small Multiplier", .choices = "", .defaultValue = "No", .order = 0, .kinds = CCpp,
     .help = "The CM0/CM0+/CM1 core has the small multiplier."},
    {.slot = P::V7HasDivideInstructions, .key = "arm_v7_has_divide_instructions", .maker = Maker::Boolean,
     .type = T::Boolean, .projectClass = false, .page = codePage, .group = codeGroup,
     .title = "v7A/v7R Has Integer Divide Instructions", .choices = "", .defaultValue = "No", .order = 0,
     .kinds = CCppAsm,
     .help = "The v7A architecture has integer divide instructions in both ARM and Thumb instruction sets. The v7R "
             "architecture has integer divide instructions in the ARM instruction set. The v7R architecture always "
             "has integer divide instructions in the Thumb instruction set."},
    // A Boolean with an option map: the choice-list constructor stores the
    // same "No", "Yes" the Boolean constructor would.
    {.slot = P::V8MHasCMSE, .key = "arm_v8M_has_cmse", .maker = Maker::Choices, .type = T::Boolean,
     .projectClass = true, .page = codePage, .group = codeGroup, .title = "v8M Has CMSE Instructions",
     .choices = "No|Yes", .defaultValue = "No", .order = 0, .kinds = CCppAsm,
     .help = "The v8M architecture has CMSE instructions.", .options = cmseOptions},
    {.slot = P::V8MHasDSP, .key = "arm_v8M_has_dsp", .maker = Maker::Boolean, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "v8M Has DSP Instructions",
     .choices = "", .defaultValue = "No", .order = 0, .kinds = CCppAsm,
     .help = "The v8M architecture has DSP instructions."},
    {.slot = P::V8AHasCRC, .key = "arm_v8A_has_crc", .maker = Maker::Boolean, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "v8A Has CRC Instructions",
     .choices = "", .defaultValue = "No", .order = 0, .kinds = CCppAsm,
     .help = "The v8A architecture has CRC instructions."},
    {.slot = P::V81MMVEType, .key = "arm_v81M_mve_type", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "Vector Extension",
     .choices = "MVE|MVE.FP|None", .defaultValue = "None", .order = 0, .kinds = CCppAsm,
     .help = "Specifies the vector extension type to generate code for. The options are:<ul><li>MVE - integer "
             "instructions</li><li>MVE.FP - integer and single precision floating-point instructions</li></ul>"},
    {.slot = P::V81MHasPACBTI, .key = "arm_v81M_has_pacbti", .maker = Maker::Boolean, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "v8.1M Has PACBTI Instructions",
     .choices = "", .defaultValue = "No", .order = 0, .kinds = CCppAsm,
     .help = "The v8.1M architecture has PACBTI instructions."},
    {.slot = P::V8AArchitectureExtension, .key = "arm_v8A_architecture_extension", .maker = Maker::Choices,
     .type = T::Enumeration, .projectClass = false, .page = codePage, .group = codeGroup,
     .title = "v8A Architecture Extension", .choices = "Armv8.1|Armv8.2|Armv8.3|Armv8.4|Armv8.5|None",
     .defaultValue = "None", .order = 0, .kinds = CCppAsm, .help = "The v8A architecture extension."},
    {.slot = P::V8AHasCrypto, .key = "arm_v8A_has_crypto", .maker = Maker::Boolean, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "v8A Has Crypto Instructions",
     .choices = "", .defaultValue = "No", .order = 0, .kinds = CCppAsm,
     .help = "The v8A architecture has crypto instructions."},
    {.slot = P::V8AHasFP16, .key = "arm_v8A_has_fp16", .maker = Maker::Boolean, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "v8A Has FP16 Instructions",
     .choices = "", .defaultValue = "No", .order = 0, .kinds = CCppAsm,
     .help = "The v8A architecture has half-precision floating point instructions."},
    {.slot = P::V8AHasFP16FML, .key = "arm_v8A_has_fp16fml", .maker = Maker::Boolean, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "v8A Has FP16FML Instructions",
     .choices = "", .defaultValue = "No", .order = 0, .kinds = CCppAsm,
     .help = "The v8A architecture has half-precision floating point fmla instructions."},
    {.slot = P::V8AHasBF16, .key = "arm_v8A_has_bf16", .maker = Maker::Boolean, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "v8A Has BF16 Instructions",
     .choices = "", .defaultValue = "No", .order = 0, .kinds = CCppAsm,
     .help = "The v8A architecture has brain half-precision floating point instructions."},
    {.slot = P::V8AHasI8MM, .key = "arm_v8A_has_i8mm", .maker = Maker::Boolean, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "v8A Has I8MM Instructions",
     .choices = "", .defaultValue = "No", .order = 0, .kinds = CCppAsm,
     .help = "The v8A architecture has 8-bit integer maxtrix multiply instructions."},
    {.slot = P::UnalignedAccess, .key = "arm_unaligned_access", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = true, .page = codePage, .group = codeGroup, .title = "Unaligned Access Support",
     .choices = "Yes|No|Auto|None", .defaultValue = "Auto", .order = 0, .kinds = CCpp,
     .help = "Unaligned word and half-words can be accessed. The options are:<ul>"
             LI("<b>Yes</b> enable unaligned word and half-words.")
             LI("<b>No</b> disable unaligned word and half-words.")
             LI("<b>Auto</b> disable unaligned word and half-word access for v4T/v5TE/v6M/v8M_Baseline "
                "architectures, enable for others.") "</ul>",
     .options = unalignedOptions},
    {.slot = P::TLSModel, .key = "arm_tls_model", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = true, .page = codePage, .group = codeGroup, .title = "Thread-Local Storage Pointer",
     .choices = "Soft|CP15|None", .defaultValue = "Soft", .order = 0, .kinds = CCpp,
     .help = "Thread-local storage pointer access model.", .options = tlsOptions},
    {.slot = P::FP16Format, .key = "arm_fp16_format", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = true, .page = codePage, .group = codeGroup, .title = "FP16 Format.", .choices = "IEEE|None",
     .defaultValue = "IEEE", .order = 0, .kinds = CCpp, .help = "The format of 16-bit floating point numbers.",
     .options = fp16Options},
    {.slot = P::ARM64ABI, .key = "arm64_abi", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "Data Model (ARM64)",
     .choices = "ilp32|lp64|None", .defaultValue = "None", .order = 0, .kinds = CCppAsm,
     .help = "Specify the data model to generate code for."},
    {.slot = P::ARM64CodeModel, .key = "arm64_code_model", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "Code Model (ARM64)",
     .choices = "tiny|small|large|None", .defaultValue = "None", .order = 0, .kinds = CCppAsm,
     .help = "Specify the code model to generate code for."},
    {.slot = P::ARM64OutlineAtomics, .key = "arm64_outline_atomics", .maker = Maker::Choices,
     .type = T::Enumeration, .projectClass = false, .page = codePage, .group = codeGroup,
     .title = "Outline Atomics (ARM64)", .choices = "Yes|No|None", .defaultValue = "No", .order = 0, .kinds = CCpp,
     .help = "Enable or disable calls to out-of-line helpers to implement atomic operations"},
    {.slot = P::ARM64StrictAlign, .key = "arm64_strict_align", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "Strict Align (ARM64)",
     .choices = "Yes|No|None", .defaultValue = "None", .order = 0, .kinds = CCpp,
     .help = "Enable or disable generation of unaligned memory accesses"},
};

// Each row names the debugger's slot, the code generation slot it mirrors and a help text. All
// source slots are defined in codeGeneration, so choices and defaults need not be repeated here,
// and a source row must not be removed while its copy remains. The last two rows have a null help
// pointer, so code that reads this field has to test it before using it as text.
const DebuggerCopyRow debuggerCopies[] = {
    {P::DebuggerInstructionSet, P::InstructionSet, "The target instruction set."},
    {P::DebuggerArchitecture, P::Architecture, "The target CPU architecture."},
    {P::DebuggerCoreType, P::CoreType, "The target core type."},
    {P::DebuggerEndian, P::Endian, "The target endian type."},
    {P::DebuggerFPUType, P::FPUType, "The target FPU architecture."},
    {P::DebuggerV8MHasCMSE, P::V8MHasCMSE, nullptr},
    {P::DebuggerV81MMVEType, P::V81MMVEType, nullptr},
};

// These settings steer the debugger and not a build step, so every row has kinds set to 0 and none
// has an option map. Booleans are made with Maker::General here, where codeGeneration uses
// Maker::Boolean, so the maker cannot be inferred from the type. The two disassembly and display
// switches start at No, while the three that describe what the target has, monitor mode,
// hypervisor mode and vector catch, start at Yes.
const DefinitionRow debuggerOptions[] = {
    {.slot = P::DebugIOImplementation, .key = "arm_debugIO_Implementation", .maker = Maker::Choices,
     .type = T::Enumeration, .projectClass = false, .page = debugPage, .group = debugGroup,
     .title = "Default Debug I/O implementation", .choices = "None|Breakpoint|DCC", .defaultValue = "None",
     .order = 0, .kinds = 0,
     .help = "The default Debug I/O implementation used by the debugger if symbols are unavailable."},
    {.slot = P::DisplayDCC, .key = "arm_display_DCC", .maker = Maker::General, .type = T::Boolean,
     .projectClass = false, .page = debugPage, .group = debugGroup, .title = "Display DCC data", .choices = "",
     .defaultValue = "No", .order = 0, .kinds = 0,
     .help = "The debugger will display data that is written to the DCC when debugIO is not used."},
    {.slot = P::AlternativeLDRDisassembly, .key = "debug_alternative_ldr_dis", .maker = Maker::General,
     .type = T::Boolean, .projectClass = false, .page = debugPage, .group = debugGroup,
     .title = "Alternative LDR Disassembly", .choices = "", .defaultValue = "No", .order = 0, .kinds = 0,
     .help = "Show alternative disassembly of ldr*/vldr instructions"},
    {.slot = P::CoprocessorDisassembly, .key = "debug_custom_cp_dis", .maker = Maker::Choices,
     .type = T::Enumeration, .projectClass = false, .page = debugPage, .group = debugGroup,
     .title = "Coprocessor Disassembly", .choices = "None|RP2350|XScale", .defaultValue = "None", .order = 0,
     .kinds = 0, .help = "Show disassembly coprocessor instructions"},
    {.slot = P::HasMonitorMode, .key = "arm_has_monitor_mode", .maker = Maker::General, .type = T::Boolean,
     .projectClass = false, .page = debugPage, .group = debugGroup, .title = "Has Monitor Mode", .choices = "",
     .defaultValue = "Yes", .order = 0, .kinds = 0, .help = "Show monitor mode registers"},
    {.slot = P::HasHypervisorMode, .key = "arm_has_hypervisor_mode", .maker = Maker::General, .type = T::Boolean,
     .projectClass = false, .page = debugPage, .group = debugGroup, .title = "Has Hypervisor Mode", .choices = "",
     .defaultValue = "Yes", .order = 0, .kinds = 0, .help = "Show hypervisor mode registers"},
    {.slot = P::HasVectorCatch, .key = "arm_has_vector_catch", .maker = Maker::General, .type = T::Boolean,
     .projectClass = false, .page = debugPage, .group = debugGroup, .title = "Has Vector Catch", .choices = "",
     .defaultValue = "Yes", .order = 0, .kinds = 0, .help = "Vector catching is supported"},
};

// The argument must be a string literal, since it is joined with the text on either side: IRQ mode
// gives "The size of the IRQ mode stack in bytes." The multiple of 8 reflects the stack alignment
// that the ARM procedure call standard requires. The defaults in the table keep to it: 1024, 256
// and 0.
#define STACK_HELP(mode) "The size of the " mode " stack in bytes. The size must be a multiple of 8."
// Fills in the fields that all stack and heap rows share, so a row states only what differs. The
// parameter names deliberately differ from the field names: the preprocessor replaces every
// matching word, so a parameter called key would also rewrite the designator .key and break the
// initializer. The default is passed as text although the type is an integer range.
#define RUNTIME_MEMORY(slotName, keyText, titleText, defaultText, kindBits, helpText)                          \
    {.slot = P::slotName, .key = keyText, .maker = Maker::RuntimeMemory, .type = T::IntegerRange,              \
     .projectClass = false, .page = linkerPage, .group = "Runtime Memory Area Options", .title = titleText,     \
     .choices = "", .defaultValue = defaultText, .order = 0, .kinds = kindBits, .help = helpText}


// Despite the array's name, some rows belong to the code generation and debugging pages, so the
// page field decides where a property is shown. Keys are not unique: the User/System and Main
// stack rows both use arm_linker_stack_size with the default 1024, so rows must be told apart by
// slot. Library Architecture has empty choices because choicesFromArchitecture asks for them to be
// taken from the architecture property, to which its default, Default, does not belong. The heap
// row adds the source kinds to Exe because its size is also given to sources as __HEAP_SIZE__.
const DefinitionRow linker[] = {
    {.slot = P::LongCalls, .key = "arm_long_calls", .maker = Maker::General, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "Long Calls", .choices = "",
     .defaultValue = "No", .order = 0, .kinds = CCpp,
     .help = "Specifies whether function calls are made using absolute addresses."},
    {.slot = P::LibraryInstructionSet, .key = "arm_library_instruction_set", .maker = Maker::Choices,
     .type = T::Enumeration, .projectClass = false, .page = linkerPage, .group = "Library Options",
     .title = "Library Instruction Set", .choices = "ARM|Thumb|Default", .defaultValue = "Default",
     .order = -120, .kinds = Exe,
     .help = "Specifies the instruction set variant of the libraries to link with, <b>Default</b> will use the "
             "<b>Instruction Set</b> value."},
    {.slot = P::LibraryOptimization, .key = "arm_library_optimization", .maker = Maker::Choices,
     .type = T::Enumeration, .projectClass = false, .page = linkerPage, .group = "Library Options",
     .title = "Library Optimization", .choices = "Fast|Small", .defaultValue = "Fast", .order = -130,
     .kinds = Exe, .help = "Specifies whether to link with libraries optimized for speed or size."},
    {.slot = P::LibraryArchitecture, .key = "arm_library_architecture", .maker = Maker::Choices,
     .type = T::Enumeration, .projectClass = false, .page = linkerPage, .group = "Library Options",
     .title = "Library ARM Architecture", .choices = "", .defaultValue = "Default", .order = -121, .kinds = Exe,
     .help = "Specifies the architecture variant of the library to link with. The default uses the ARM "
             "Architecture value",
     .choicesFromArchitecture = true},
    RUNTIME_MEMORY(UserSystemStackSize, "arm_linker_stack_size", "Stack Size (User/System Mode)", "1024", Exe,
                   STACK_HELP("User/System mode")),
    RUNTIME_MEMORY(IRQStackSize, "arm_linker_irq_stack_size", "Stack Size (IRQ Mode)", "256", Exe,
                   STACK_HELP("IRQ mode")),
    RUNTIME_MEMORY(FIQStackSize, "arm_linker_fiq_stack_size", "Stack Size (FIQ Mode)", "256", Exe,
                   STACK_HELP("FIQ mode")),
    RUNTIME_MEMORY(SupervisorStackSize, "arm_linker_svc_stack_size", "Stack Size (Supervisor Mode)", "0", Exe,
                   STACK_HELP("Supervisor mode")),
    RUNTIME_MEMORY(AbortStackSize, "arm_linker_abt_stack_size", "Stack Size (Abort Mode)", "0", Exe,
                   STACK_HELP("Abort mode")),
    RUNTIME_MEMORY(UndefinedStackSize, "arm_linker_und_stack_size", "Stack Size (Undefined Mode)", "0", Exe,
                   STACK_HELP("Undefined mode")),
    RUNTIME_MEMORY(HeapSize, "arm_linker_heap_size", "Heap Size", "1024", Exe | CCppAsm,
                   "The size of the heap in bytes. The size must be a multiple of 8. The preprocessor define "
                   "__HEAP_SIZE__ is set to this value."),
    {.slot = P::LinkDebugIOType, .key = "arm_link_debugio_type", .maker = Maker::Choices, .type = T::Enumeration,
     .projectClass = false, .page = linkerPage, .group = "Library Options", .title = "Debug I/O Implementation",
     .choices = "Default|Breakpoint|DCC|Memory Poll|None", .defaultValue = "Default", .order = 2, .kinds = Exe,
     .help = "Specifies which Debug I/O mechanism to use for I/O operations.<br/>Options are:<ul>"
             LI("<b>Breakpoint:</b> Hardware breakpoint instruction and memory locations are used")
             LI("<b>DCC:</b> ARM debug communication channel is used")
             LI("<b>Memory Poll:</b> Memory locations are polled") "</ul>"},
    RUNTIME_MEMORY(MainStackSize, "arm_linker_stack_size", "Main Stack Size", "1024", Exe, STACK_HELP("main")),
    RUNTIME_MEMORY(ProcessStackSize, "arm_linker_process_stack_size", "Process Stack Size", "0", Exe,
                   STACK_HELP("process")),
    {.slot = P::CMSEImportLibraryFileName, .key = "arm_linker_cmse_import_library_file_name",
     .maker = Maker::General, .type = T::FileName, .projectClass = false, .page = linkerPage,
     .group = "Linker Options", .title = "CMSE Import Library File", .choices = "", .defaultValue = "",
     .order = 0, .kinds = Exe, .help = "Specifies the name of the CMSE import library to generate."},
    {.slot = P::CheckCMSEImportLibraryFileName, .key = "arm_linker_check_cmse_import_library_file_name",
     .maker = Maker::General, .type = T::FileName, .projectClass = false, .page = linkerPage,
     .group = "Linker Options", .title = "Check CMSE Import Library File", .choices = "", .defaultValue = "",
     .order = 0, .kinds = Exe,
     .help = "Specifies the name of the file to check the generated CMSE import library with."},
    {.slot = P::ClangMergeGlobals, .key = "clang_merge_globals", .maker = Maker::General, .type = T::Boolean,
     .projectClass = false, .page = codePage, .group = codeGroup, .title = "Merge Globals [clang]", .choices = "",
     .defaultValue = "No", .order = 0, .kinds = CCpp,
     .help = "Select whether global declarations are merged.  This may reduce code size and increase execution "
             "speed for some applications.  However, if functions are not used in an application and are "
             "eliminated by the linker, merged globals may increase the data size requirement of an "
             "application."},
    {.slot = P::StackOverflowPrevention, .key = "stack_overflow_prevention", .maker = Maker::General,
     .type = T::Boolean, .projectClass = false, .page = codePage, .group = codeGroup,
     .title = "Enable Stack Overflow Prevention", .choices = "", .defaultValue = "No", .order = 0,
     .kinds = CCpp | Exe,
     .help = "Enable Stack Overflow Prevention.<br/>For more information read: <a "
             "href=\"https://www.tessary.example/support/stack-overflow-prevention\">"
             "https://www.tessary.example/support/stack-overflow-prevention</a>"},
    {.slot = P::TargetDeviceName, .key = "arm_target_device_name", .maker = Maker::General, .type = T::String,
     .projectClass = false, .page = debugPage, .group = debugGroup, .title = "Target Device", .choices = "",
     .defaultValue = "$(Target:)", .order = -100, .kinds = 0,
     .help = "The name of the device to connect to. This property will have macro expansion applied to it. The "
             "macro $(DeviceName) is set to the value of this property."},
};

// Each row gives a slot, the macro name, its help and a flag that says whether the macro is
// listed. The names are part of the interface to users, who write them as $(Arch) or $(DeviceName)
// in property values, so renaming one breaks existing projects. The help of the Target Device
// property mentions $(DeviceName) by name and must agree with the last row. Three rows describe
// the same FPU property, since it is offered in more than one spelling.
const BuildMacroRow buildMacros[] = {
    {P::CoreTypeMacro, "CoreType", "The lower case value of the <b>ARM Core Type</b> project property.", true},
    {P::ArchMacro, "Arch", "The lower case value of the <b>ARM Architecture</b> project property.", true},
    {P::EndianMacro, "Endian", "The lower case value of the <b>Byte Order</b> project property.", true},
    {P::FPUMacro, "FPU", "The lower case value of the <b>ARM FPU Type</b> project property.", true},
    {P::FPU2Macro, "FPU2", "Alternative value of the <b>ARM FPU Type</b> project property.", true},
    {P::FPU3Macro, "FPU3", "Alternative value of the <b>ARM FPU Type</b> project property.", true},
    {P::FPABIMacro, "FPABI", "The value of the <b>ARM FP ABI Type</b> project property.", true},
    // Its value is supplied with the others, but it is not listed among them.
    {P::DeviceNameMacro, "DeviceName", "The value of the <b>Target Device</b> project property.", false},
};

// Pairs of property key and value for settings that none of the tables above defines, so a key
// here has to match one known elsewhere. Values are text whatever the property's type: booleans
// are Yes or No, and an enumeration is given by its full choice text, such as Minimal Container
// Size. The macro in the register file path is stored unexpanded. Keeping _vectors matters because
// code seldom refers to the vector table, and a linker that drops unreferenced sections could
// otherwise discard it.
const PlatformDefaultRow platformDefaults[] = {
    {"property_groups_file_path", "None"},
    {"linker_keep_symbols", "_vectors"},
    {"gcc_entry_point", "reset_handler"},
    {"gcc_omit_frame_pointer", "Yes"},
    {"gcc_short_enum", "Minimal Container Size"},
    {"debug_cpu_registers_file", "$(StudioDir)/targets/cpu_registers.xml"},
    {"gcc_target", "arm-none-eabi"},
    {"cpp_enable_exceptions", "No"},
    {"cpp_enable_rtti", "No"},
    {"gcc_no_common", "Yes"},
    {"arm_math_errno", "Yes"},
    {"compiler_diagnostics_show_caret", "Yes"},
};

} // namespace

// The span takes its length from the array type, so a new row is picked up without changing a
// count. No rows are copied, and since the arrays have static storage the view stays valid for the
// life of the program. The same holds for the accessors below.
std::span<const DefinitionRow> codeGenerationRows() { return codeGeneration; }
// These rows refer to slots from codeGenerationRows, so a caller that builds the copies needs the
// source definitions at hand first.
std::span<const DebuggerCopyRow> debuggerCopyRows() { return debuggerCopies; }
// Has the same row type as the code generation and linker tables, so one routine can process all
// three.
std::span<const DefinitionRow> debuggerOptionRows() { return debuggerOptions; }
// Includes the rows for other pages, so a caller that wants only linker settings has to look at
// each row's page or kinds.
std::span<const DefinitionRow> linkerRows() { return linker; }
// Includes the unlisted DeviceName row; a caller that presents the macros has to check the flag
// itself.
std::span<const BuildMacroRow> buildMacroRows() { return buildMacros; }
// Yields only keys and values, with no slot, so these settings can be applied only by key.
std::span<const PlatformDefaultRow> platformDefaultRows() { return platformDefaults; }

} // namespace ARMOptionTable
