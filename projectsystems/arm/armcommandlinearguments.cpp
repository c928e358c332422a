// The platform operations that put the target into a tool's command line:
// compile, assemble and preprocess commands (GCC or Clang), the predefined
// macros, the LLVM link-time code generation, the compiler driver and the
// Clang-compatible list of the code-analysis tools.

#include "projectsystems/arm/armplatformprojectsystem.h"
#include "projectsystems/arm/armnames.h"

#include "project/projectsystem.h"
#include "projectsystems/arm/armplatformhost.h"

namespace {

using namespace ArmChoices;

// An architecture without a case gives an empty string, which the caller takes as "no macro" and
// leaves out.
QString architectureDefinition(ARMArchitecture architecture)
{
    switch (architecture) {
    case ARMv4T: return QStringLiteral("-D__ARM_ARCH_4T__");
    case ARMv5TE: return QStringLiteral("-D__ARM_ARCH_5TE__");
    case ARMv6: return QStringLiteral("-D__ARM_ARCH_6__");
    case ARMv6M: return QStringLiteral("-D__ARM_ARCH_6M__");
    case ARMv7M: return QStringLiteral("-D__ARM_ARCH_7M__");
    case ARMv7EM: return QStringLiteral("-D__ARM_ARCH_7EM__");
    case ARMv7R: return QStringLiteral("-D__ARM_ARCH_7R__");
    case ARMv7A: return QStringLiteral("-D__ARM_ARCH_7A__");
    case ARMv8A: return QStringLiteral("-D__ARM_ARCH_8A__");
    case ARMv8R: return QStringLiteral("-D__ARM_ARCH_8R__");
    case ARMv8M_Baseline: return QStringLiteral("-D__ARM_ARCH_8M_BASELINE__");
    case ARMv8M_Mainline: return QStringLiteral("-D__ARM_ARCH_8M_MAINLINE__");
    case ARMv81M_Mainline: return QStringLiteral("-D__ARM_ARCH_81M_MAINLINE__");
    default: return {};
    }
}

QString fpuDefinition(const QString &fpu)
{
    // Several names may share a macro, as "VFP" and "VFP9" do. The names are compared exactly,
    // including case, so they must match the stored values of the FPU property; a name not in the
    // table gives an empty string and therefore no macro.
    static const std::pair<const char *, const char *> definitions[] = {
        {"VFP", "-D__ARM_ARCH_VFP__"},
        {"VFP9", "-D__ARM_ARCH_VFP__"},
        {"VFPv3-D32", "-D__ARM_ARCH_VFP3_D32__"},
        {"VFPv3-D16", "-D__ARM_ARCH_VFP3_D16__"},
        {"VFPv4-D32", "-D__ARM_ARCH_VFP4_D32__"},
        {"VFPv4-D16", "-D__ARM_ARCH_VFP4_D16__"},
        {"FPv4-SP-D16", "-D__ARM_ARCH_FPV4_SP_D16__"},
        {"FPv5-SP-D16", "-D__ARM_ARCH_FPV5_SP_D16__"},
        {"FPv5-D16", "-D__ARM_ARCH_FPV5_D16__"},
        {"FP-ARMv8", "-D__ARM_ARCH_FP_ARMv8__"},
    };
    for (const auto &[name, definition] : definitions) {
        if (fpu == QLatin1String(name))
            return QString::fromLatin1(definition);
    }
    return {};
}

// The cores whose runtime headers come from the packages directory.
bool usesPackageHeaders(ARMCoreType core)
{
    switch (core) {
    // A project that names just an architecture has no core and belongs to this group too.
    case ARMCoreUnknown:
    case ARM7TDMI:
    case ARM7TDMI_S:
    case ARM966E_S:
    case ARM968E_S:
    case XScale:
        return true;
    default:
        return false;
    }
}

} // namespace

// Tells three cases apart: none gives an empty string, so no macro is defined; an empty value
// defines the macro as 0; anything else is passed on as it is written, so "1024" gives
// "-D__HEAP_SIZE__=1024". Callers must test the result for empty before appending it.
QString ARMPlatformProjectSystem::heapSizeDefinition(ProjectElement *element, const QString &configuration)
{
    const QString heapSize = value(element, HeapSize, configuration);
    if (heapSize == none)
        return {};
    return QStringLiteral("-D__HEAP_SIZE__=") + (heapSize.isEmpty() ? QStringLiteral("0") : heapSize);
}

// The GCC branch is complete after one call, because gccTargetArgs() with the full set covers long
// calls and vectorizing itself. The Clang branch adds them here instead of in clangTargetArgs(),
// which keeps them out of the assembler and preprocessor commands.
void ARMPlatformProjectSystem::appendCompilerTargetArgs(bool gcc, ProjectElement *element,
                                                        const QString &configuration, QStringList &arguments)
{
    if (gcc) {
        gccTargetArgs(element, configuration, arguments, true);
        return;
    }
    clangTargetArgs(element, configuration, arguments, true);
    if (isYes(element, LongCalls, configuration))
        arguments << QStringLiteral("-target-feature") << QStringLiteral("+long-calls");
    // Both properties are needed: the vectorizing choice may still be stored after NEON has been
    // switched off, and must then have no effect.
    if (value(element, AdvancedSIMDType, configuration) == QLatin1String("NEON")
        && isYes(element, AdvancedSIMDAutoVectorize, configuration))
        arguments.append(QStringLiteral("-vectorize-loops"));
    // -cc1 is called without the Clang driver, which would otherwise choose the ARM defaults, so
    // they are spelled out. Plain char is unsigned in the ARM ABI, and the two half options make
    // the 16-bit floating-point type a native one that can be passed and returned.
    arguments << QStringLiteral("-fno-signed-char") << QStringLiteral("-fnative-half-type")
              << QStringLiteral("-fnative-half-arguments-and-returns");
    // An explicit "No" is needed to turn the merging off; other values leave LLVM's default.
    // "-mllvm" hands on exactly the argument after it, so the two must stay next to each other.
    if (value(element, ClangMergeGlobals, configuration) == QLatin1String("No"))
        arguments << QStringLiteral("-mllvm") << QStringLiteral("-arm-global-merge=false");
}

// Asks for the reduced set in both branches. For GCC this means that a known core is given by its
// architecture, with "-march=" in place of "-mcpu=", and that compile-only options such as
// "-mlong-calls" do not appear.
void ARMPlatformProjectSystem::appendAssemblerTargetArgs(bool gcc, ProjectElement *element,
                                                         const QString &configuration, QStringList &arguments)
{
    if (gcc) {
        gccTargetArgs(element, configuration, arguments, false);
        // The assembler takes no unaligned-access option.
        arguments.removeAll(QStringLiteral("-mno-unaligned-access"));
        // removeAll() works on the whole list, so an entry that the caller had put there before
        // goes as well.
        arguments.removeAll(QStringLiteral("-munaligned-access"));
        return;
    }
    clangTargetArgs(element, configuration, arguments, false);
    // Makes LLVM's assembler record the target's build attributes in the object file, so that the
    // linker can compare it with compiled objects.
    arguments << QStringLiteral("-mllvm") << QStringLiteral("-arm-add-build-attributes");
}

// Clang gets the full set here, unlike for assembling, because some of its options decide
// predefined macros: "-mcmse", for example, sets the value of __ARM_FEATURE_CMSE.
void ARMPlatformProjectSystem::appendPreprocessorTargetArgs(bool gcc, ProjectElement *element,
                                                            const QString &configuration, QStringList &arguments)
{
    if (gcc)
        gccTargetArgs(element, configuration, arguments, false);
    else
        clangTargetArgs(element, configuration, arguments, true);
}

void ARMPlatformProjectSystem::appendPredefinedMacroArgs(ProjectElement *element, const QString &configuration,
                                                         QStringList &arguments)
{
    const ARMArchitecture effective = architecture(element, configuration);
    const QString architectureMacro = architectureDefinition(effective);
    if (!architectureMacro.isEmpty())
        arguments.append(architectureMacro);
    arguments.append(QStringLiteral("-D__TESSARY_ARM"));

    // Uses the effective ABI, so an FPU type that is still stored in a project with a Soft ABI
    // defines no macro. With Hard and "FPv4-SP-D16" the result is "-D__ARM_ARCH_FPV4_SP_D16__".
    const QString abi = floatingPointABI(element, configuration, effective);
    if (abi == QLatin1String("SoftFP") || abi == QLatin1String("Hard")) {
        const QString fpuMacro = fpuDefinition(value(element, FPUType, configuration));
        if (!fpuMacro.isEmpty())
            arguments.append(fpuMacro);
    }

    const QString heapSize = heapSizeDefinition(element, configuration);
    if (!heapSize.isEmpty())
        arguments.append(heapSize);

    // Option and path form one argument, so the macro is expanded inside the finished text and a
    // directory name with spaces does not split it.
    if (usesPackageHeaders(coreType(element, configuration)))
        arguments.append(m_projectSystem->expandBuildMacros(element, QStringLiteral("-isystem$(PackagesDir)/include"),
                                                            configuration));
}

// Code generation at link time runs in LLVM, which spells the ABI option "-float-abi", without the
// "m" of the compilers. Just Hard is passed; for the other ABIs, and for a project without a core,
// nothing is said and LLVM's defaults apply.
void ARMPlatformProjectSystem::appendLinkTimeOptimizationArgs(bool, ProjectElement *element,
                                                              const QString &configuration, QStringList &arguments)
{
    const ARMCoreType core = coreType(element, configuration);
    if (core != ARMCoreUnknown)
        arguments.append(QStringLiteral("-mcpu=") + gccCoreName(core));
    if (floatingPointABI(element, configuration, architecture(element, configuration)) == QLatin1String("Hard"))
        arguments.append(QStringLiteral("-float-abi=hard"));
}

// Returns false, with the list untouched, when the capability check refuses the target. True does
// not mean that something was added: output kinds without a case succeed with an unchanged list.
bool ARMPlatformProjectSystem::appendCompilerDriverArgs(ProjectElement *element, const QString &configuration,
                                                        int outputKind, QStringList &arguments, Builder *builder)
{
    // A refusal is in the build log already; the command gets nothing.
    if (!checkCapability(element, configuration, builder))
        return false;
    const bool driver = layerValue(element, QStringLiteral("use_compiler_driver"), configuration) == yes;
    switch (outputKind) {
    case ARMPlatformHost::CSourceKind:
    case ARMPlatformHost::CppSourceKind:
    case ARMPlatformHost::AssemblySourceKind:
        // Source files get the GCC spelling whichever compiler is in use, which is why the
        // branches below correct the list afterwards.
        appendCompilerTargetArgs(true, element, configuration, arguments);
        if (driver) {
            if (value(element, InstructionSet, configuration) == QLatin1String("ARM64"))
                arguments.append(QStringLiteral("-arm64"));
            const QString heapSize = heapSizeDefinition(element, configuration);
            if (!heapSize.isEmpty())
                arguments.append(heapSize);
        } else if (layerValue(element, QStringLiteral("use_clang_not_gcc"), configuration) == yes) {
            // The Clang driver does not know this option. gccTargetArgs() adds it when the FP16
            // format is IEEE.
            arguments.removeAll(QStringLiteral("-mfp16-format=ieee"));
        }
        break;
    // Without the compiler driver, linking needs just the processor, ABI and FPU arguments. The
    // reduced set gives "-march=" even when the core is known, and there is no "-mthumb" and no
    // architecture extension.
    case ARMPlatformHost::ExecutableKind:
        if (driver)
            appendCompilerDriverLinkArgs(element, configuration, arguments);
        else
            gccProcessorArgs(element, configuration, arguments, false);
        break;
    default:
        break;
    }
    return true;
}

// Starts from the GCC target arguments and then edits them, so the target arguments must come
// first. The library properties come later because they replace choices that the target has
// already made.
void ARMPlatformProjectSystem::appendCompilerDriverLinkArgs(ProjectElement *element, const QString &configuration,
                                                            QStringList &arguments)
{
    if (value(element, InstructionSet, configuration) == QLatin1String("ARM64"))
        arguments.append(QStringLiteral("-arm64"));
    else
        gccTargetArgs(element, configuration, arguments, false);

    // BE-8 keeps instructions little-endian while data is big-endian, so the plain big-endian
    // option must not remain beside it.
    if (isBE8(element, configuration)) {
        arguments.removeAll(QStringLiteral("-be"));
        arguments.append(QStringLiteral("-be8"));
    }

    // The path is fetched through the project system instead of value(). Empty means that no
    // import library was asked for.
    const QString importLibrary =
        m_projectSystem->resolvedPropertyValue(element, m_definitions[CMSEImportLibraryFileName].get(), configuration);
    if (!importLibrary.isEmpty())
        arguments.append(QStringLiteral("-cmselib=") + importLibrary);

    const QString optimization = value(element, LibraryOptimization, configuration);
    if (optimization == QLatin1String("Small"))
        arguments.append(QStringLiteral("-Oz"));
    else if (optimization == QLatin1String("Balanced"))
        arguments.append(QStringLiteral("-Os"));
    else if (optimization == QLatin1String("Fast"))
        arguments.append(QStringLiteral("-O2"));

    // gccTargetArgs() may have added "-mthumb" already. It is therefore removed before "-marm"
    // goes in, which avoids two contradicting options, and is added for "Thumb" just when it is
    // missing.
    const QString libraryInstructionSet = value(element, LibraryInstructionSet, configuration);
    const QString thumb = QStringLiteral("-mthumb");
    if (libraryInstructionSet == QLatin1String("ARM")) {
        arguments.removeAll(thumb);
        arguments.append(QStringLiteral("-marm"));
    } else if (libraryInstructionSet == QLatin1String("Thumb") && !arguments.contains(thumb)) {
        arguments.append(thumb);
    }

    const QString libraryArchitecture = value(element, LibraryArchitecture, configuration);
    // Replaces the first "-march=" entry as a whole, so extensions such as "+dsp" that belonged to
    // the target's architecture disappear with it. The reduced set is what provides this entry;
    // where there is none, as for ARM64 or an unknown architecture, the property has no effect.
    if (libraryArchitecture != QLatin1String("Default")) {
        for (QString &argument : arguments) {
            if (argument.startsWith(QLatin1String("-march="))) {
                argument = QStringLiteral("-march=")
                           + gccArchitectureName(armArchitectureFromName(libraryArchitecture), false);
                break;
            }
        }
    }
}

// Takes the full GCC list and rewrites what Clang spells differently. The edits must follow
// gccTargetArgs(), since they search for exactly the texts it produces; a change of spelling there
// has to be repeated here.
void ARMPlatformProjectSystem::appendCodeAnalysisArgs(ProjectElement *element, const QString &configuration,
                                                      QStringList &arguments)
{
    arguments << QStringLiteral("-target") << QStringLiteral("arm-none-eabi");
    gccTargetArgs(element, configuration, arguments, true);
    // Options the Clang driver does not know.
    arguments.removeAll(QStringLiteral("-mfp16-format=ieee"));
    arguments.removeAll(QStringLiteral("-mno-outline-atomics"));

    const QLatin1String smallMultiply(".small-multiply");
    // ".small-multiply" is a GCC suffix of the core name. Cutting at its position turns
    // "-mcpu=cortex-m0.small-multiply" into "-mcpu=cortex-m0" and keeps the core.
    for (QString &argument : arguments) {
        const qsizetype at = argument.indexOf(smallMultiply);
        if (at >= 0) {
            argument.truncate(at);
            break;
        }
    }

    const qsizetype withDivide = arguments.indexOf(QStringLiteral("-march=armv7-r+idiv"));
    // GCC's "+idiv" becomes a plain architecture plus the Clang feature. Each "-Xclang" hands a
    // single argument to the internal front end, so the feature option and its name need one each.
    if (withDivide >= 0) {
        arguments[withDivide] = QStringLiteral("-march=armv7-r");
        arguments << QStringLiteral("-Xclang") << QStringLiteral("-target-feature") << QStringLiteral("-Xclang")
                  << QStringLiteral("+hwdiv-arm");
        return;
    }
    // Plain "armv7-r" has no division in ARM code in Clang, so dropping "+noidiv" is enough and no
    // feature has to be switched off.
    const qsizetype withoutDivide = arguments.indexOf(QStringLiteral("-march=armv7-r+noidiv"));
    if (withoutDivide >= 0)
        arguments[withoutDivide] = QStringLiteral("-march=armv7-r");
}
