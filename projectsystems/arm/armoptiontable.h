#pragma once

// The rows from which the ARM platform part builds its definitions: one
// table per group, each row complete with its exact texts. Internal to the
// ARM project system.

#include "project/propertyclass.h"
#include "projectsystems/arm/armplatformprojectsystem.h"

#include <span>

namespace ARMOptionTable {

// How a row's definition is constructed.
enum class Maker {
    Choices,       // the enumeration-style constructor (also for Booleans that need an option map)
    Boolean,       // the Boolean constructor: choices "No", "Yes"
    General,       // the general constructor: no stored choices
    RuntimeMemory, // IntegerRange 0..2147483647, suffix "bytes", single step 8
};

// Output kinds a definition takes part in (their up-to-date checks).
enum Kind : int { C = 1, Cpp = 2, Asm = 4, Exe = 8 };

struct OptionEntry
{
    const char *option;
    const char *choice;
};

struct DefinitionRow
{
    ARMPlatformProjectSystem::Definition slot;
    const char *key;
    Maker maker;
    PropertyClass::Type type;
    bool projectClass; // a ProjectPropertyClass with an option map
    const char *page;
    const char *group;
    const char *title;
    const char *choices; // '|' between choices; empty for none
    const char *defaultValue;
    int order;
    int kinds;
    const char *help;
    std::span<const OptionEntry> options = {};
    bool reconfigure = false;
    // Every choice but "None" gets "-mcpu=" and its GCC core name.
    bool optionsFromCoreChoices = false;
    // The architecture definition's choices as they stand, then "Default".
    bool choicesFromArchitecture = false;
    // Created and kept, but neither registered nor in any output kind, when
    // the part serves Cortex-M cores only.
    bool fullTableOnly = false;
    // The Cortex-M-only variant; null where it is the same.
    const char *cortexMChoices = nullptr;
    const char *cortexMDefault = nullptr;
    const char *cortexMHelp = nullptr;
};

struct DebuggerCopyRow
{
    ARMPlatformProjectSystem::Definition copy;
    ARMPlatformProjectSystem::Definition source;
    const char *help; // null: the source's own help text
};

struct BuildMacroRow
{
    ARMPlatformProjectSystem::BuildMacro slot;
    const char *name;
    const char *description;
    bool entered; // entered into the project system's build-macro definitions
};

struct PlatformDefaultRow
{
    const char *key;
    const char *defaultValue;
};

// In creation order.
std::span<const DefinitionRow> codeGenerationRows();
std::span<const DebuggerCopyRow> debuggerCopyRows();
std::span<const DefinitionRow> debuggerOptionRows();
std::span<const DefinitionRow> linkerRows();
std::span<const BuildMacroRow> buildMacroRows();
std::span<const PlatformDefaultRow> platformDefaultRows();

} // namespace ARMOptionTable
