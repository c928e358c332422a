/*
 * Builds an in-memory solution on a tool-chain project system whose platform questions go to one
 * recorder. ToolchainTree fills the macro table, creates the system over it and then starts the
 * solution on that system. Whichever element or configuration the system asks a platform part for,
 * it gets the same RecordingPlatform, which notes the question and gives a preset answer. A test
 * therefore sets the recorder's public fields before the operation it checks, and reads the noted
 * calls or the marker arguments afterwards. Nothing here empties the noted calls, so they add up
 * over a tree's whole life.
 */
#pragma once

// A tool-chain project system over a recording platform part, and an
// in-memory solution /w/s.kwp with projects in /w/<name>.

#include "project/builder.h"
#include "project/projectelement.h"
#include "projectsystems/toolchain/zorvikgccprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/standard/solutionbuilder.h"

#include <QHash>
#include <QStringList>

#include <memory>

// Records every question asked (by operation name) and answers with what a
// test configured. Property-set operations insert the configured definitions.
class RecordingPlatform : public PlatformProjectSystem
{
public:
    // record() appends one entry to each of these three lists, so equal positions describe the
    // same question. noOperation() and upgradePath() add to calls alone, and
    // loadRegisterDefinitions() adds a second entry to it, so after one of those the positions no
    // longer match.
    QStringList calls;
    QList<ProjectElement *> elements;
    QStringList configurations;

    // The sets are empty unless a test fills them, and then the matching add...Properties() call
    // is noted but adds nothing.
    PropertyClassSet compilerProperties;
    PropertyClassSet assemblerProperties;
    PropertyClassSet linkerProperties;
    PropertyClassSet libraryProperties;
    PropertyClassSet debuggerProperties;
    PropertyClassSet externalBuildProperties;
    MacroMap toolMacros; // replaces entries of the same name, as a platform may
    QString extension = QStringLiteral(".elf");
    // The answer of checkLinkerScriptPropertiesUnchanged(), whatever time it is asked about.
    bool upToDate = true;
    bool capable = true; // the answer of checkCapability
    // Appended by appendRuntimeLibraries, each after the library directory
    // it is given and "/".
    QStringList runtimeLibraries;
    QStringList symbolDefinitions; // the answer of linkerSymbolDefinitions
    // adjustGroupLibraries replaces each entry found here by its value.
    QHash<QString, QString> groupLibraryRewrites;
    bool driverAnswer = true; // the answer of appendCompilerDriverArgs

    // The target-argument operations record their call and append one
    // marker argument ("{compiler-target gcc}", "{predefined-macros}", ...),
    // so that a command shows where the platform's arguments went.
    bool checkCapability(ProjectElement *e, const QString &c, Builder *builder) override
    {
        // The question is noted before the answer is chosen, so refused requests appear in calls
        // too. A refusal without a builder still returns false, just with no message.
        record("checkCapability", e, c);
        if (!capable && builder)
            builder->error(QStringLiteral("refused by the platform"));
        return capable;
    }
    void appendCompilerTargetArgs(bool gcc, ProjectElement *e, const QString &c, QStringList &arguments) override
    {
        recordTarget("appendCompilerTargetArgs", "compiler-target", gcc, e, c, arguments);
    }
    void appendAssemblerTargetArgs(bool gcc, ProjectElement *e, const QString &c, QStringList &arguments) override
    {
        recordTarget("appendAssemblerTargetArgs", "assembler-target", gcc, e, c, arguments);
    }
    void appendPreprocessorTargetArgs(bool gcc, ProjectElement *e, const QString &c, QStringList &arguments) override
    {
        recordTarget("appendPreprocessorTargetArgs", "preprocessor-target", gcc, e, c, arguments);
    }
    void appendPredefinedMacroArgs(ProjectElement *e, const QString &c, QStringList &arguments) override
    {
        record("appendPredefinedMacroArgs", e, c);
        arguments << QStringLiteral("{predefined-macros}");
    }
    bool appendRuntimeLibraries(ProjectElement *e, const QString &c, const QString &libraryDirectory,
                                QStringList &libraries) override
    {
        // Given the directory "/studio/lib" and a configured "libc.a", this appends
        // "/studio/lib/libc.a". Entries already in the list stay in front, and the result is true
        // even when nothing is configured.
        record("appendRuntimeLibraries", e, c);
        for (const QString &library : std::as_const(runtimeLibraries))
            libraries.append(libraryDirectory + QLatin1Char('/') + library);
        return true;
    }
    QStringList linkerSymbolDefinitions(ProjectElement *e, const QString &c) override
    {
        record("linkerSymbolDefinitions", e, c);
        return symbolDefinitions;
    }
    void appendLinkerArgs(ProjectElement *e, const QString &c, QStringList &arguments) override
    {
        record("appendLinkerArgs", e, c);
        arguments << QStringLiteral("{linker-args}");
    }
    void appendLinkTimeOptimizationArgs(bool gcc, ProjectElement *e, const QString &c,
                                        QStringList &arguments) override
    {
        recordTarget("appendLinkTimeOptimizationArgs", "lto", gcc, e, c, arguments);
    }
    bool appendCompilerDriverArgs(ProjectElement *e, const QString &c, int outputKind, QStringList &arguments,
                                  Builder *) override
    {
        // The marker holds the output kind as a plain number, and it is appended even when
        // driverAnswer is false. A caller that gets false thus finds its argument list changed all
        // the same.
        record("appendCompilerDriverArgs", e, c);
        arguments << QStringLiteral("{driver %1}").arg(outputKind);
        return driverAnswer;
    }
    void appendCodeAnalysisArgs(ProjectElement *e, const QString &c, QStringList &arguments) override
    {
        record("appendCodeAnalysisArgs", e, c);
        arguments << QStringLiteral("{code-analysis}");
    }

    void addCompilerProperties(ProjectElement *e, const QString &c, PropertyClassSet &set) override
    {
        // This and the other property operations insert into the caller's set, so definitions put
        // there earlier by the tool chain remain.
        record("addCompilerProperties", e, c);
        set.insert(compilerProperties.begin(), compilerProperties.end());
    }
    void addAssemblerProperties(ProjectElement *e, const QString &c, PropertyClassSet &set) override
    {
        record("addAssemblerProperties", e, c);
        set.insert(assemblerProperties.begin(), assemblerProperties.end());
    }
    void addLinkerProperties(ProjectElement *e, const QString &c, PropertyClassSet &set) override
    {
        record("addLinkerProperties", e, c);
        set.insert(linkerProperties.begin(), linkerProperties.end());
    }
    void addLibraryProperties(ProjectElement *e, const QString &c, PropertyClassSet &set) override
    {
        record("addLibraryProperties", e, c);
        set.insert(libraryProperties.begin(), libraryProperties.end());
    }
    void noOperation() override { calls << QStringLiteral("noOperation"); }
    void addDebuggerProperties(ProjectElement *e, const QString &c, PropertyClassSet &set) override
    {
        record("addDebuggerProperties", e, c);
        set.insert(debuggerProperties.begin(), debuggerProperties.end());
    }
    void addExternalBuildProperties(ProjectElement *e, const QString &c, PropertyClassSet &set) override
    {
        record("addExternalBuildProperties", e, c);
        set.insert(externalBuildProperties.begin(), externalBuildProperties.end());
    }
    void addToolMacros(ProjectElement *e, const QString &c, MacroMap &macros) override
    {
        record("addToolMacros", e, c);
        for (auto it = toolMacros.cbegin(); it != toolMacros.cend(); ++it)
            macros.insert(it.key(), it.value());
    }
    MemoryMap *loadRegisterDefinitions(ProjectElement *e, const QString &c, const QString &fileName) override
    {
        // Leaves two entries in calls, the operation name and then the file name, but one in
        // elements and configurations. No memory map is created, so the caller gets a null pointer
        // and has nothing to free.
        record("loadRegisterDefinitions", e, c);
        calls << fileName;
        return nullptr;
    }
    void adjustGroupLibraries(ProjectElement *e, const QString &c, QStringList &libraries) override
    {
        // Works on the caller's list in place and keeps its length and order; a library without an
        // entry falls back to itself. Each name is looked up once: with a->b and b->c configured,
        // "a" becomes "b", not "c".
        record("adjustGroupLibraries", e, c);
        for (QString &library : libraries)
            library = groupLibraryRewrites.value(library, library);
    }
    QString cmseImportLibraryFileName(ProjectElement *e, const QString &c, bool absolute) override
    {
        record("cmseImportLibraryFileName", e, c);
        return absolute ? QStringLiteral("/w/p/import.o") : QStringLiteral("import.o");
    }
    bool checkLinkerScriptPropertiesUnchanged(ProjectElement *e, const QString &c, const QDateTime &,
                                              Builder *) override
    {
        record("checkLinkerScriptPropertiesUnchanged", e, c);
        return upToDate;
    }
    // This question, platformName() and platformCode() come without a configuration. An empty
    // string is noted for it, which keeps the three lists the same length.
    void upgradeElement(ProjectElement *e) override { record("upgradeElement", e, QString()); }
    QString upgradePath(const QString &text) override
    {
        // The prefix shows that a path went through the platform, and how often: a second pass
        // over "x" gives "upgraded:upgraded:x".
        calls << QStringLiteral("upgradePath");
        return QStringLiteral("upgraded:") + text;
    }
    QString platformName(ProjectElement *e) override
    {
        record("platformName", e, QString());
        return QStringLiteral("ARM");
    }
    int platformCode(ProjectElement *e) override
    {
        record("platformCode", e, QString());
        return 8;
    }
    QString executableExtension(ProjectElement *e, const QString &c) override
    {
        record("executableExtension", e, c);
        return extension;
    }

private:
    // Called with "compiler-target" and gcc true, this appends "{compiler-target gcc}"; with false
    // it ends in "clang". A test can so tell from the command line alone which compiler family the
    // system asked for.
    void recordTarget(const char *name, const char *marker, bool gcc, ProjectElement *element,
                      const QString &configuration, QStringList &arguments)
    {
        record(name, element, configuration);
        arguments << QStringLiteral("{%1 %2}").arg(QLatin1String(marker), gcc ? QStringLiteral("gcc")
                                                                              : QStringLiteral("clang"));
    }
    void record(const char *name, ProjectElement *element, const QString &configuration)
    {
        calls << QString::fromLatin1(name);
        elements << element;
        configurations << configuration;
    }
};

// The concrete project system of the tests: every element and configuration
// gets the one recording platform part.
class TestToolchainSystem : public ZorvikGCCProjectSystem
{
public:
    explicit TestToolchainSystem(MacroTable *macros) : ZorvikGCCProjectSystem(macros, QString(), QStringList(), false)
    {
    }

    // A member of the system and handed out by plain pointer: the system keeps ownership, and the
    // pointer is good only as long as the system lives.
    RecordingPlatform recorder;
    int platformRequests = 0;

    PlatformProjectSystem *platform(ProjectElement *, const QString &) override
    {
        // Counts every request, also repeated ones for the same element and configuration.
        ++platformRequests;
        return &recorder;
    }
};

struct ToolchainTree : SolutionBuilder
{
    // Must stay declared before system, which is given its address: members are destroyed in
    // reverse order, so the table outlives the system that points to it.
    MacroTable macros;
    std::unique_ptr<TestToolchainSystem> system;
    const QString configuration = QStringLiteral("Debug");

    explicit ToolchainTree(const MacroMap &systemMacros = {})
    {
        // The system macros are set before the system exists, so its constructor already finds
        // them in the table.
        for (auto it = systemMacros.cbegin(); it != systemMacros.cend(); ++it)
            macros.setSystemMacro(it.key(), it.value());
        system = std::make_unique<TestToolchainSystem>(&macros);
        start(*system);
    }
};
