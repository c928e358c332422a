#pragma once

#include "project/propertyclass.h"

#include <QList>
#include <QStringList>

#include <array>
#include <memory>

// The GCC and Clang option properties, in the order in which the GCC project
// system creates and registers them (the order also decides the order of the
// per-kind property sets). Code reaches a definition through its identifier,
// never by looking its key up.
enum class GccOption : int {
    OptimizationLevel,
    HasOzOptimizationLevel,
    EnableAllWarnings,
    OmitFramePointer,
    EntryPoint,
    StripSymbols,
    NoCommon,
    DebuggingLevel,
    DwarfVersion,
    DwarfGeneratePubnames,
    DwarfGenerateDebugTypes,
    CLanguageStandard,
    CppLanguageStandard,
    EnableCoroutines,
    EnableModules,
    UseCxaAtExit,
    ThreadSafeStatics,
    WcharSize,
    ShortEnum,
    SignedChar,
    UseBuiltins,
    MathErrno,
    InstrumentFunctions,
    UnwindTables,
    SetMessageLengthToZero,
    DiagnosticsShowCaret,
    ColorDiagnostics,
    AllWarningsOptions,
    COnlyAllWarningsOptions,
    CppOnlyAllWarningsOptions,
    EnforceAnsiCheckingOptions,
    COnlyEnforceAnsiCheckingOptions,
    CppOnlyEnforceAnsiCheckingOptions, // the inherited output format is reshaped after this one
    LinkerStripDebugInformation,
    LinkTimeOptimization,
    LinkerGenerateBreakpadSymbols,
    LinkerBreakpadSymbolsDirectory,
    LinkerRequiresStartGroup,
    LinkerUseIndirectFiles,
    LinkerKeepIndirectFiles,
    LinkerIndirectFileName,
    LinkerAdditionalSystemLibraries,
    LinkerPrintMemoryUsage,
    LinkerNoEnumSizeWarning,
    LinkerNoWcharSizeWarning,
    LinkerTreatWarningsAsErrors,
    LinkerNoWarnOnMismatch,
    LinkerNoWarnOnRwxSegments,
    LinkerNoWarnOnExecutableStack,
    LinkerAllowMultipleDefinition,
    LinkerEmitRelocations,
    LinkerSearchPath,
    LinkerNoStartFiles,
    LinkerWholeArchive,
    KeepLinkerScriptFile,
    LinkerSymbolsFiles,
    Prefix,
    Target,
    Version,
    UseClangNotGcc,
    DisableFunctionInlining,
    GenerateLinkerScript,
    CheckMemorySegmentOverflow,
    CheckMemorySectionOverflow,
    LinkerScriptDefaultFillPattern,
    AdditionalLinkerScriptGeneratorOptions,
    IsCppModule,
    AdditionalModules,
    EnablePrecompiledHeader,
    PrecompiledHeader,
    FunctionSections,
    DataSections,
    StrictAliasing,
    TlsModel,
    FastMath,
    ClangMultiLibConfig,
    ClangGccToolchain,
};

inline constexpr int gccOptionCount = int(GccOption::ClangGccToolchain) + 1;

// The three option defaults that depend on the variant (host or cross).
struct GccOptionDefaults
{
    bool linkerRequiresStartGroup = false;
    bool generateBreakpadSymbols = true;
    bool linkerUsesIndirectFiles = false;
};

// Owns the option property definitions of one GCC project system. Each
// definition is made from its row in the option tables: a definition with an
// option map (command-line option -> choice, for importing foreign command
// lines) is a ProjectPropertyClass, every other one a plain PropertyClass.
class GccOptionProperties
{
public:
    explicit GccOptionProperties(const GccOptionDefaults &defaults);
    GccOptionProperties(const GccOptionProperties &) = delete;
    GccOptionProperties &operator=(const GccOptionProperties &) = delete;
    ~GccOptionProperties();

    PropertyClass *definition(GccOption option) const { return m_definitions[std::size_t(option)].get(); }
    // The output kinds whose per-kind property sets receive the definition,
    // in the order of insertion (2 C, 3 C++, 4 assembly, 7 executable,
    // 8 library).
    static QList<int> outputKinds(GccOption option);

private:
    std::array<std::unique_ptr<PropertyClass>, gccOptionCount> m_definitions;
};

// The option maps the GCC project system records on three properties of the
// standard project system (exceptions, run-time type information, dependency
// files). Other keys, and definitions without an option map, get nothing;
// the answer says whether options were recorded.
bool addInheritedOptionMap(PropertyClass *definition);

// The help text, choices and default the GCC project system gives the
// inherited additional output format property.
void reshapeLinkerOutputFormat(PropertyClass *definition);

// Appends "-std=" and the language standard unless there is none (an empty
// value or "None"): the tools refuse a bare "-std=".
void appendLanguageStandard(QStringList &arguments, const QString &standard);
