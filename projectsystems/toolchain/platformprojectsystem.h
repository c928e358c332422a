#pragma once

#include "projectsystems/standard/propertyclassset.h"
#include "settings/macros/macrotable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class Builder;
class MemoryMap;
class ProjectElement;
class PropertyClass;

// What the tool-chain project system asks of the processor-specific part of a
// project system: target arguments of every tool, runtime libraries and
// linker symbols, the definitions that apply to an element, the values of the
// platform's build macros, the register description of the device, and a few
// names. The tool chain asks for the platform part anew before every call and
// calls checkCapability first when it builds a command with its own tools.
//
// The bodies here are neutral answers (nothing appended, nothing refused), so
// that a partial platform or a test double overrides only what it supplies.
// Conventions: operations named append... add to the end of the list they are
// given and leave what is there; operations named add...Properties only insert
// into the set; none of them throws.
class PlatformProjectSystem
{
public:
    virtual ~PlatformProjectSystem() = default;

    // False refuses to build the element; the reason is already reported
    // through the builder.
    virtual bool checkCapability(ProjectElement *, const QString &, Builder *) { return true; }
    // Complete library file names of the runtime, after "libm" and "libc";
    // the directory is the unexpanded standard-library directory.
    virtual bool appendRuntimeLibraries(ProjectElement *, const QString &, const QString & /*libraryDirectory*/,
                                        QStringList & /*libraries*/)
    {
        return false;
    }
    // False when a property that goes into the generated linker script
    // changed after since.
    virtual bool checkLinkerScriptPropertiesUnchanged(ProjectElement *, const QString &, const QDateTime & /*since*/,
                                                      Builder *)
    {
        return true;
    }
    // "name=value" entries, passed to the linker as "--defsym=" arguments.
    virtual QStringList linkerSymbolDefinitions(ProjectElement *, const QString &) { return {}; }
    virtual void appendLinkerArgs(ProjectElement *, const QString &, QStringList &) {}
    // gcc: a GCC front end (true) or Clang (false).
    virtual void appendCompilerTargetArgs(bool /*gcc*/, ProjectElement *, const QString &, QStringList &) {}
    virtual void appendAssemblerTargetArgs(bool /*gcc*/, ProjectElement *, const QString &, QStringList &) {}
    // Preprocess-only and syntax-check commands.
    virtual void appendPreprocessorTargetArgs(bool /*gcc*/, ProjectElement *, const QString &, QStringList &) {}
    virtual void appendPredefinedMacroArgs(ProjectElement *, const QString &, QStringList &) {}
    virtual void appendLinkTimeOptimizationArgs(bool, ProjectElement *, const QString &, QStringList &) {}
    // For builds through the compiler driver; false refuses to build.
    virtual bool appendCompilerDriverArgs(ProjectElement *, const QString &, int /*outputKind*/, QStringList &,
                                          Builder *)
    {
        return true;
    }
    virtual void addAssemblerProperties(ProjectElement *, const QString &, PropertyClassSet &) {}
    virtual void addCompilerProperties(ProjectElement *, const QString &, PropertyClassSet &) {}
    virtual void addLinkerProperties(ProjectElement *, const QString &, PropertyClassSet &) {}
    virtual void addLibraryProperties(ProjectElement *, const QString &, PropertyClassSet &) {}
    // Holds a slot of the interface; nothing calls it.
    virtual void noOperation() {}
    virtual void addDebuggerProperties(ProjectElement *, const QString &, PropertyClassSet &) {}
    virtual void addExternalBuildProperties(ProjectElement *, const QString &, PropertyClassSet &) {}
    // Values of the platform's build macros (LibExt among them).
    virtual void addToolMacros(ProjectElement *, const QString &, MacroMap &) {}
    // Target arguments of the Clang-compatible list for the compilation
    // database and clang-tidy; may rewrite entries already there.
    virtual void appendCodeAnalysisArgs(ProjectElement *, const QString &, QStringList &) {}
    // The register description of an SVD file; null when there is none. The
    // caller takes ownership at once (a std::unique_ptr<MemoryMap>): the
    // document type is only declared here, so the interface cannot hand out
    // the smart pointer itself.
    virtual MemoryMap *loadRegisterDefinitions(ProjectElement *, const QString &, const QString & /*fileName*/)
    {
        return nullptr;
    }
    // May rewrite the libraries of the element's property-value group in place.
    virtual void adjustGroupLibraries(ProjectElement *, const QString &, QStringList &) {}
    // The secure-gateway import library the link produces; empty when none.
    virtual QString cmseImportLibraryFileName(ProjectElement *, const QString &, bool /*absolute*/) { return {}; }
    // Rewrites outdated texts in the property values of the element and its descendants.
    virtual void upgradeElement(ProjectElement *) {}
    virtual QString upgradePath(const QString &text) { return text; }
    virtual QString platformName(ProjectElement *) { return {}; }
    virtual int platformCode(ProjectElement *) { return 0; }
    // With its leading dot.
    virtual QString executableExtension(ProjectElement *, const QString &) { return {}; }
    // Holds a slot of the interface; nothing asks it.
    virtual QString libraryConfigurationName(ProjectElement *, const QString &) { return {}; }
};
