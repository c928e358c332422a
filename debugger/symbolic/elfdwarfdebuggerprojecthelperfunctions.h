#pragma once

#include "debugger/symbolic/elfdwarfloadfilefactoryhelpers.h"
#include "settings/macros/macrotable.h"

#include <QString>

#include <cstdint>
#include <memory>

class ProjectElement;
class ProjectSystem;
class XMLDocument;

// What the ELF/DWARF debugger asks its owner about loading and debugging the
// program of the active project.
class ElfDwarfDebuggerHelpers
{
public:
    virtual ~ElfDwarfDebuggerHelpers() = default;

    virtual bool ignoreAranges() = 0;
    virtual bool ignoreFrame() = 0;
    virtual bool loadSections() = 0;
    virtual std::uint32_t loadOffset() = 0;
    virtual std::uint64_t loadOffsetLimit() = 0;
    virtual bool restrictMemoryAccess() = 0;
    virtual QString reservedMemberName() = 0;
    // The type interpretation files merged into one document; null when
    // there is none or a file cannot be read.
    virtual std::unique_ptr<XMLDocument> typeInterpretationDocument() = 0;
    // The text with only the given macros expanded.
    virtual QString expandMacros(const MacroMap &localMacros, const QString &text) = 0;
    virtual int memoryUploadPageSize() = 0;
    // The DXN control block, with its channel; -1 and empty when disabled.
    virtual QString dxnControlBlock(int &channel) = 0;
    virtual QString stackPointerStart() = 0;
    virtual ProjectSystem *projectSystem() = 0;
    virtual ProjectElement *project() = 0;
    virtual QString configuration() = 0;
    virtual void reportMessage(const QString &text) = 0;
};

// The answers read from the project's properties (the debug_* properties of
// the tool-chain project system), for the debugger and for the ELF load-file
// factory. The owner says which project system, project and configuration
// to read and where messages go; every answer asks them afresh, nothing is
// cached. Numbers read as C numbers (0x, leading 0 octal; "0b" is not a
// prefix); unset or malformed numbers give 0. "Yes" is compared exactly.
class ElfDwarfDebuggerProjectHelperFunctions : public ElfDwarfDebuggerHelpers, public ElfDwarfLoadFileFactoryHelpers
{
public:
    bool ignoreAranges() override;
    bool ignoreFrame() override;
    bool loadSections() override;
    std::uint32_t loadOffset() override;
    std::uint64_t loadOffsetLimit() override;
    bool restrictMemoryAccess() override;
    QString reservedMemberName() override;
    std::unique_ptr<XMLDocument> typeInterpretationDocument() override;
    QString expandMacros(const MacroMap &localMacros, const QString &text) override;
    int memoryUploadPageSize() override;
    QString dxnControlBlock(int &channel) override;
    QString stackPointerStart() override;

private:
    // The stored value, and the value with the project's build macros expanded.
    QString storedValue(const char *key);
    QString expandedValue(const char *key);
    bool isYes(const char *key) { return storedValue(key) == QLatin1String("Yes"); }
    std::unique_ptr<XMLDocument> loadTypeFile(const QString &name);
};
