#pragma once

// A cross GCC project "P" in a temporary directory for the link, archive and
// linker-script tests: plain link settings (nothing optional on), the
// installation's macros, and a recording builder that can make a command
// fail the build.

#include "gcctree.h"

#include "project/projectelement.h"
#include "tests/project/recordingbuilder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// Settings that keep a link command down to what a test looks at.
inline const QStringList plainLinkSettings{
    "build_quietly=Yes",
    "build_debug_information=No",
    "build_remove_unused_symbols=",
    "build_intermediate_directory=obj",
    "gcc_wchar_size=",
    "gcc_short_enum=",
    "gcc_signed_char=",
    "linker_use_indirect_files=No",
    "linker_requires_start_group=No",
    "linker_map_file=No",
    "arm_generate_linker_script=No",
    "linker_output_format=None",
    "linker_print_memory_usage=No",
    "gcc_strip_symbols=No",
    "linker_strip_debug_information=No",
    "linker_generate_breakpad_symbols=No",
    "linker_additional_system_libraries=",
    "linker_additional_options=",
    "link_include_standard_libraries=Yes",
    "link_time_optimization=No",
    "arm_linker_no_start_files=No",
    "arm_linker_treat_warnings_as_errors=No",
    "build_treat_warnings_as_errors=No",
    "arm_linker_no_warn_on_mismatch=No",
    "arm_linker_no_warn_on_rwx_segments=No",
    "arm_linker_no_warn_on_executable_stack=No",
    "arm_linker_no_enum_size_warning=No",
    "arm_linker_no_wchar_size_warning=No",
    "arm_linker_allow_multiple_definition=No",
    "arm_linker_emit_relocations=No",
    "arm_linker_symbols_files=",
    "arm_linker_search_path=",
    "arm_library_check_memory_segment_overflow=No",
    "arm_library_check_memory_section_overflow=No",
    "arm_linker_script_generator_default_fill_pattern=",
};

struct LinkTree : GccTree
{
    QTemporaryDir directory;
    ProjectElement *app = nullptr;

    explicit LinkTree(Variant variant = Cross, const QString &type = QStringLiteral("Executable"))
        : GccTree(variant)
    {
        macros.setGlobalMacro(QStringLiteral("StudioDir"), QStringLiteral("/studio"));
        setAll(solution, plainLinkSettings);
        app = project(QStringLiteral("P"), type);
        set(app, QStringLiteral("project_directory"), directory.path());
    }

    QString path(const QString &name) const { return directory.filePath(name); }

    // A file below the directory with the text, last modified at `time`
    // (now when null).
    bool writeFile(const QString &name, const QByteArray &text, const QDateTime &time = QDateTime())
    {
        const QString target = path(name);
        QFile file(target);
        if (!QDir().mkpath(QFileInfo(target).path()) || !file.open(QIODevice::WriteOnly)
            || file.write(text) != text.size() || !file.flush())
            return false;
        return time.isNull() || file.setFileTime(time, QFileDevice::FileModificationTime);
    }

    // The steps of the element's output of `kind` (P.elf, libP.a) from the
    // inputs, as the planner hands them over.
    void build(FailingBuilder &builder, OutputKind kind, const QStringList &inputs, int flags = 0)
    {
        builder.system = system.get();
        const QString output = kind == OutputKind::ArchiveLibrary ? QStringLiteral("libP.a") : QStringLiteral("P.elf");
        system->resetBuildState();
        system->toolBuildSteps(app, QStringLiteral("Common"), kind, output, path(output), inputs, &builder, flags,
                               false, false);
    }
};
