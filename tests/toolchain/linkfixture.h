#pragma once

// A tool-chain executable project "P" for the link and archive tests: the
// step settings of stepsfixture.h, a linker script app.ld that the project
// names, every optional link option off, and the own linker at
// /studio/bin/varnel-ld. The executable is out/app.elf, a library
// out/libapp.a; intermediate files go to obj/.

#include "stepsfixture.h"

#include "project/buildflag.h"
#include "project/projectelement.h"
#include "tests/project/recordingbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

inline const QStringList plainLinkSettings{
    "link_include_standard_libraries=No",
    "link_standard_libraries_directory=$(StudioDir)/lib",
    "linker_use_indirect_files=No",
    "linker_keep_indirect_files=No",
    "link_time_optimization=No",
    "link_keep_lto_files=No",
    "gcc_entry_point=None",
    "build_remove_unused_symbols=No",
    "build_treat_warnings_as_errors=No",
    "arm_linker_treat_warnings_as_errors=No",
    "arm_linker_no_warn_on_mismatch=No",
    "arm_linker_no_warn_on_rwx_segments=No",
    "arm_linker_no_warn_on_executable_stack=No",
    "arm_linker_allow_multiple_definition=No",
    "arm_linker_emit_relocations=No",
    // arm_linker_search_path stays unset: setting it, even empty, names
    // the system libraries on GNU and LLVM links.
    "arm_linker_symbols_files=",
    "linker_additional_system_libraries=",
    "linker_additional_options=",
    "linker_additional_options_from_file=",
    "linker_map_file=No",
    "link_symbol_definitions=",
    "linker_keep_symbols=",
    "link_supply_library_linker_symbols=No",
    "linker_treat_libraries_as_object_files=No",
    "linker_output_format=None",
    "arm_linker_gap_fill=0",
    "arm_linker_additional_output_file_gap_fill=",
    "gcc_strip_symbols=No",
    "linker_strip_debug_information=No",
    "linker_print_memory_usage=No",
    "keep_linker_script_file=No",
    "link_use_linker_script_file=Yes",
    "link_linker_script_file=app.ld",
    "is_cpp_project=No",
    "arm_linker_variant=GNU",
};

struct LinkTree : StepsTree
{
    LinkTree()
    {
        macros.setGlobalMacro(QStringLiteral("SLINK"), QStringLiteral("/studio/bin/varnel-ld"));
        setAll(app, plainLinkSettings);
        QFile script(path(QStringLiteral("app.ld")));
        if (script.open(QIODevice::WriteOnly))
            script.write("SECTIONS { }\n");
    }

    // The link of out/app.elf from the inputs, as the planner hands it over.
    void link(FailingBuilder &builder, const QStringList &inputs = {QStringLiteral("obj/main.o")}, int flags = 0)
    {
        builder.system = system.get();
        system->resetBuildState();
        system->toolBuildSteps(app, configuration, OutputKind::LinkExecutable, QStringLiteral("out/app.elf"),
                               path(QStringLiteral("out/app.elf")), inputs, &builder, flags, false, false);
    }

    // The archive of out/libapp.a.
    void archive(FailingBuilder &builder, const QStringList &inputs, int flags = 0)
    {
        builder.system = system.get();
        system->resetBuildState();
        system->toolBuildSteps(app, configuration, OutputKind::ArchiveLibrary, QStringLiteral("out/libapp.a"),
                               path(QStringLiteral("out/libapp.a")), inputs, &builder, flags, false, false);
    }

    // The arguments of the command that writes the file, or nothing.
    static QStringList commandWriting(const RecordingBuilder &builder, const QString &output)
    {
        for (const RecordingBuilder::Command &command : builder.commands) {
            if (command.outputFile == output)
                return command.arguments;
        }
        return {};
    }
    QStringList linkCommand(const RecordingBuilder &builder) const
    {
        return commandWriting(builder, path(QStringLiteral("out/app.elf")));
    }

    // The arguments between two markers of a command (both left out).
    static QStringList between(const QStringList &arguments, const QString &first, const QString &last)
    {
        const qsizetype start = arguments.indexOf(first);
        const qsizetype end = arguments.indexOf(last, start + 1);
        if (start < 0 || end < 0)
            return {QStringLiteral("<no %1 ... %2>").arg(first, last)};
        return arguments.mid(start + 1, end - start - 1);
    }

    QString readText(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
    }
};
