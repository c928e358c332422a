#pragma once

#include "project/propertyclass.h"

#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The option properties of the cross tool chain, in the order in which its
// project system creates them. Code reaches a definition through its
// identifier, never by looking its key up.
enum class ToolchainOption : int {
    SupplyAbsoluteFilePath,
    LinkerAdditionalOutputFileGapFill,
    LinkerVariant,
    KeepAssembly,
    CAsmAdditionalOptions,
    KeepPreprocessorOutput,
    CompilerVariant,
    AssemblerVariant,
    LinkerGapFill,
    ClangRelocationModel,
    ClangMachineOutliner,
    ClangGnuVersion,
    ClangThreadModel,
    GenerateStackSizes,
    LinkerLogFile,
    LinkerSupplyMemorySegments,
    LinkKeepLtoFiles,
    LtoAdditionalOptions,
    LinkDedupeCode,
    LinkDedupeData,
    LinkInline,
    LinkMergeSections,
    LinkMergeStrings,
    LinkMapFile,
    LinkMapFileFormat,
    UseExternalGcc,
    UseCompilerDriver,
    PreprocessAssemblyCode,
    DebugLoadFileOffset,
    DebugLoadFileOffsetLimit,
    DebugIgnoreDebugAranges,
    DebugIgnoreDebugFrame,
    DebugLoadSections,
    DebugRestrictMemoryAccess,
    ReservedMemberName,
    DebugTypeFile,
    DebugTypeFile2,
    DebugMemoryUploadPageSize,
    DebugEnableDxn,
    DebugDxnControlBlock,
    DebugDxnChannel,
    DebugStackPointerStart,
    SupplyEditorInputCharset,
    SupplyEditorExecuteCharset,
    LinkerTreatLibrariesAsObjectFiles,
    LinkDsoHandleValue,
    LinkSupplyLibraryLinkerSymbols,
};

inline constexpr int toolchainOptionCount = int(ToolchainOption::LinkSupplyLibraryLinkerSymbols) + 1;

// The variant choice (linker, compiler, assembler) that selects the tool
// chain's own tool, as solution files store it; compared exactly.
inline const QString varnelVariant = QStringLiteral("Varnel");

// Owns the option property definitions of one tool-chain project system,
// each made from its row in the option tables, and the per-section-kind
// padding and alignment definitions of the own linker. The three variant
// choices are ProjectPropertyClass definitions (they carry an option map),
// every other one a plain PropertyClass.
class ToolchainOptionProperties
{
public:
    ToolchainOptionProperties();
    ToolchainOptionProperties(const ToolchainOptionProperties &) = delete;
    ToolchainOptionProperties &operator=(const ToolchainOptionProperties &) = delete;
    ~ToolchainOptionProperties();

    PropertyClass *definition(ToolchainOption option) const { return m_definitions[std::size_t(option)].get(); }
    // Whether the project system enters the definition in its property table.
    // The rest are read only through their members.
    static bool isEntered(ToolchainOption option);
    // The output kinds whose per-kind property sets receive the definition,
    // in the order of insertion (2 C, 3 C++, 4 assembly, 7 executable,
    // 8 library).
    static QList<int> outputKinds(ToolchainOption option);

    // The section kinds the own linker can pad or align: "ro", "rw", "rx", "zi".
    const QStringList &padSectionKinds() const { return m_padSectionKinds; }
    const QStringList &alignSectionKinds() const { return m_alignSectionKinds; }
    // One definition per kind, in the order of the kind lists.
    const std::vector<std::unique_ptr<PropertyClass>> &padSectionProperties() const { return m_padProperties; }
    const std::vector<std::unique_ptr<PropertyClass>> &alignSectionProperties() const { return m_alignProperties; }

private:
    std::array<std::unique_ptr<PropertyClass>, toolchainOptionCount> m_definitions;
    QStringList m_padSectionKinds;
    QStringList m_alignSectionKinds;
    std::vector<std::unique_ptr<PropertyClass>> m_padProperties;
    std::vector<std::unique_ptr<PropertyClass>> m_alignProperties;
};
