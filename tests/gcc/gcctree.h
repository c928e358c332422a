#pragma once

// An in-memory solution for the GCC project system tests: solution /w/s.kwp
// with projects in /w/<name>, over a host or a cross GCC project system whose
// tools live in /tc (so that "$(GCC)" is "/tc/gcc"), and helpers that set
// lists of "key=value" settings in "Common".

#include "projectsystems/gcc/gccprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/standard/solutionbuilder.h"

#include <QStringList>

#include <memory>

// The GCC project system with the tool chain's answers under the test's
// control and the module maps within reach.
class TestGccSystem : public GCCProjectSystem
{
public:
    using GCCProjectSystem::GCCProjectSystem;
    using GCCProjectSystem::moduleNameMap;
    using GCCProjectSystem::moduleRequirementMap;

    bool host = false;
    bool moduleMapper = true;
    bool driverAnswer = true;
    QStringList driverAdds;
    QStringList linkerSymbols;

    bool isHostProjectSystem() const override { return host; }
    bool usesModuleMapper(ProjectElement *, const QString &) override { return moduleMapper; }
    bool driverArguments(ProjectElement *, const QString &, OutputKind, const QString &, QStringList &arguments,
                         Builder *) override
    {
        arguments += driverAdds;
        return driverAnswer;
    }
    QStringList linkerSymbolDefinitions(ProjectElement *, const QString &) override { return linkerSymbols; }
    // Counts the questions, so that a test can compare the work at two sizes.
    QString fileType(ProjectElement *element, const QString &configuration) override
    {
        ++fileTypeQuestions;
        return GCCProjectSystem::fileType(element, configuration);
    }
    qint64 fileTypeQuestions = 0;
};

struct GccTree : SolutionBuilder
{
    enum Variant { Host, Cross };

    MacroTable macros;
    std::unique_ptr<TestGccSystem> system;

    explicit GccTree(Variant variant = Host, const QString &genericOptions = QString())
    {
        // The arguments of the host main window and of the cross tool chain.
        if (variant == Host) {
            system = std::make_unique<TestGccSystem>(&macros, QString(), QString(), QStringList(),
                                                     QStringLiteral("$(GCCDIR)"), false, false, true, false, false,
                                                     true, genericOptions);
            system->host = true;
        } else {
            system = std::make_unique<TestGccSystem>(&macros, QString(), QStringLiteral(".elf"), QStringList(),
                                                     QStringLiteral("$(StudioDir)/gcc/$(GCCTarget)/bin"), true, true,
                                                     false, true, true, false, genericOptions);
        }
        start(*system);
        set(solution, QStringLiteral("build_toolchain_directory"), QStringLiteral("/tc"));
    }

    // Each "key=value" (the value may hold further '=') in "Common".
    void setAll(ProjectElement *owner, const QStringList &settings)
    {
        for (const QString &setting : settings) {
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            set(owner, setting.left(equals), setting.mid(equals + 1));
        }
    }

    // A project of type "Executable" with the given settings.
    ProjectElement *executable(const QString &name, const QStringList &settings = QStringList())
    {
        ProjectElement *created = project(name, QStringLiteral("Executable"));
        setAll(created, settings);
        return created;
    }
};

// Settings that keep a compile command down to what a test looks at: no
// "-v", message length, include directory, sections, language standard, TLS
// model, dependency file, debug information or optimisation unless a row
// sets them.
inline const QStringList plainCompileSettings{
    "build_quietly=Yes",
    "compiler_set_message_length_to_zero=No",
    "c_user_include_directories=",
    "gcc_function_sections=No",
    "gcc_data_sections=No",
    "gcc_c_language_standard=None",
    "gcc_cplusplus_language_standard=None",
    "gcc_tls_model=None",
    "build_generate_dependency_file=No",
    "build_debug_information=No",
    "gcc_optimization_level=None",
    "build_intermediate_directory=obj",
    "build_object_file_name=obj/$(InputName).o",
};
