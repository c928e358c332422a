#pragma once

// A tool-chain project "P" in a temporary directory for the build-step tests:
// compile settings that keep command lines short, tools in /tc ("$(CC1)" is
// "/tc/cc1") and in /studio ("$(CLANG)" is "/studio/llvm/bin/clang"), and a
// recording builder that can make a command fail the build.

#include "toolchainfixture.h"

#include "project/buildflag.h"
#include "tests/project/recordingbuilder.h"

#include <QFileInfo>
#include <QTemporaryDir>

// Settings that keep a command down to what a test looks at.
inline const QStringList plainStepSettings{
    "build_quietly=Yes",
    "compiler_set_message_length_to_zero=No",
    "compiler_diagnostics_show_caret=None",
    "compiler_color_diagnostics=None",
    "c_user_include_directories=",
    "c_system_include_directories=",
    "c_ignore_includes=No",
    "c_undefine_all_preprocessor_definitions=Yes",
    "gcc_function_sections=No",
    "gcc_data_sections=No",
    "gcc_c_language_standard=None",
    "gcc_cplusplus_language_standard=None",
    "gcc_tls_model=None",
    "gcc_wchar_size=",
    "gcc_short_enum=",
    "gcc_signed_char=",
    "gcc_no_common=",
    "gcc_fast_math=",
    "gcc_strict_aliasing=",
    "gcc_omit_frame_pointer=",
    "arm_use_builtins=",
    "arm_math_errno=",
    "arm_unwind_tables=No",
    "cpp_enable_exceptions=Yes",
    "cpp_enable_rtti=Yes",
    "clang_gnu_version=None",
    "clang_relocation_model=None",
    "clang_thread_model=None",
    "clang_machine_outliner=None",
    "build_generate_dependency_file=No",
    "build_debug_information=No",
    "gcc_optimization_level=None",
    "build_intermediate_directory=obj",
    "build_object_file_name=obj/$(InputName).o",
    "arm_supply_absolute_file_path=No",
    "asm_generate_listing_file=No",
    "link_time_optimization=No",
};

struct StepsTree : ToolchainTree
{
    QTemporaryDir directory;
    ProjectElement *app = nullptr;

    StepsTree()
    {
        macros.setGlobalMacro(QStringLiteral("StudioDir"), QStringLiteral("/studio"));
        macros.setGlobalMacro(QStringLiteral("HostEXE"), QString());
        set(solution, QStringLiteral("build_toolchain_directory"), QStringLiteral("/tc"));
        setAll(solution, plainStepSettings);
        app = project(QStringLiteral("P"), QStringLiteral("Executable"));
        set(app, QStringLiteral("project_directory"), directory.path());
    }

    QString path(const QString &name) const { return directory.filePath(name); }

    // Each "key=value" (the value may hold further '=') in "Common".
    void setAll(ProjectElement *owner, const QStringList &settings)
    {
        for (const QString &setting : settings) {
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            set(owner, setting.left(equals), setting.mid(equals + 1));
        }
    }

    // The steps of the file as the planner hands them over: object file
    // obj/<complete base name>.o, the source as written in the project.
    void build(FailingBuilder &builder, ProjectElement *file, OutputKind kind, int flags = 0)
    {
        builder.system = system.get();
        system->resetBuildState();
        const QString object = QStringLiteral("obj/") + QFileInfo(file->fileName()).completeBaseName()
                               + QStringLiteral(".o");
        system->toolBuildSteps(file, configuration, kind, object, path(object), {file->fileName()}, &builder, flags,
                               false, false);
    }
};
