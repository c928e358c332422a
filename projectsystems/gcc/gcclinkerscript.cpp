// The generated linker script of an executable without a script of its own:
// whether it can be made, whether the one made earlier is still up to date,
// and the command line of the generator (mkld).

#include "projectsystems/gcc/gccprojectsystem.h"

#include "project/buildflag.h"
#include "project/builder.h"
#include "settings/macros/escapedlist.h"
#include "settings/macros/macrotable.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString scriptYes = QStringLiteral("Yes");

// The properties whose change makes a generated script out of date, in the
// order they are checked.
const char *const scriptInputKeys[] = {
    "linker_memory_map_file",
    "linker_memory_map_macros",
    "arm_library_check_memory_segment_overflow",
    "arm_library_check_memory_section_overflow",
    "arm_linker_script_generator_default_fill_pattern",
    "arm_additional_mkld_options",
    "linker_printf_fmt_level",
    "linker_printf_fp_enabled",
    "linker_printf_width_precision_supported",
    "linker_printf_wchar_enabled",
    "linker_scanf_fmt_level",
    "linker_scanf_fp_enabled",
    "linker_scanf_character_group_matching_enabled",
};

// A file that does not exist counts as older than anything.
bool olderThan(const QString &path, const QDateTime &time)
{
    // The comparison is strict: a file with the same time as the script counts as changed, which
    // costs one extra generation rather than keeping a stale script.
    const QFileInfo info(path);
    return !info.exists() || info.lastModified() < time;
}

} // namespace

// Returns the path of a current script, made now or earlier, or an empty string when there is
// nothing to make it from or the build failed or was cancelled; linkSteps gives up the link on an
// empty result. The memory layout comes from the memory map file if one is found, otherwise from
// the segments property.
QString GCCProjectSystem::linkerScriptStep(ProjectElement *element, const QString &configuration,
                                           const QString &outputFile, Builder *builder, int flags)
{
    QString memoryMapPath;
    const bool memoryMapFound = locateMemoryMapFile(element, configuration, memoryMapPath, builder);
    QString segments;
    if (!memoryMapFound) {
        segments = resolvedPropertyValue(element, baseProperty(QStringLiteral("linker_section_placements_segments")),
                                         configuration);
        if (segments.isEmpty()) {
            builder->beginStep(element, QStringLiteral("Checking Linker Control Files"), configuration, 0);
            builder->error(QStringLiteral("no linker script, memory map file or memory segments specified"));
            builder->endStep(element, configuration);
            return QString();
        }
    }
    // The last argument of intermediateFilePath is 1 to have the directory created, as in
    // indirectFileName; with CreateBuildDirectories set the path is worked out without that.
    const bool recordOnly = flags & BuildFlag::CreateBuildDirectories;
    const QString scriptPath =
        intermediateFilePath(element, configuration, outputFile, QStringLiteral(".ld"), recordOnly ? 0 : 1);
    QString sectionPlacementPath;
    const bool sectionPlacementFound =
        locateSectionPlacementFile(element, configuration, sectionPlacementPath, builder);

    // A memory-map path that names a missing file would make the check
    // skip the segment list, so edits of the segments would never reach
    // the script: only a found file's path is handed on.
    const QString foundMemoryMap = memoryMapFound ? memoryMapPath : QString();
    // A rebuild skips the check and goes on to the generator; otherwise a current script is
    // returned without opening a step.
    if (!(flags & BuildFlag::Rebuild)
        && linkerScriptUpToDate(element, configuration, foundMemoryMap,
                                sectionPlacementFound ? sectionPlacementPath : QString(), scriptPath))
        return scriptPath;

    QStringList arguments;
    mkldArguments(element, configuration, foundMemoryMap, memoryMapFound ? QString() : segments,
                  sectionPlacementPath, scriptPath, arguments);
    builder->beginStep(element,
                       QStringLiteral("Generating linker script '") + QFileInfo(scriptPath).fileName()
                           + QLatin1Char('\''),
                       configuration, 0);
    builder->runCommand(elementDirectory(element), arguments, scriptPath);
    builder->endStep(element, configuration);
    // After a failure a script from an earlier run may still lie at scriptPath, so the path is
    // withheld and the link does not go on with it.
    if (isBuildFailed() || isBuildCancelled())
        return QString();
    return scriptPath;
}

// Compares the inputs of the script with its modification time and stops at the first change. A
// missing script is out of date, which is also the case after a link that deleted it because
// KeepLinkerScriptFile is No.
bool GCCProjectSystem::linkerScriptUpToDate(ProjectElement *element, const QString &configuration,
                                            const QString &memoryMapPath, const QString &sectionPlacementPath,
                                            const QString &scriptPath)
{
    const QFileInfo script(scriptPath);
    if (!script.exists())
        return false;
    const QDateTime time = script.lastModified();
    const auto unchanged = [&](const char *key) {
        return checkPropertyUnchanged(element, findPropertyClass(QLatin1String(key)), configuration, time, nullptr,
                                      true, false);
    };
    // One source of the memory layout is checked. With a memory map file its date decides: for a
    // script from 10:00 and a map saved at 10:05, olderThan is false and the script is made again.
    // An empty path means the segments property was used, so a change of that is looked for
    // instead.
    if (!memoryMapPath.isEmpty() ? !olderThan(memoryMapPath, time) : !unchanged("linker_section_placements_segments"))
        return false;
    // A property that mkldArguments starts to read needs its key in this list, or an edit of that
    // property alone would leave the old script in use.
    for (const char *key : scriptInputKeys) {
        if (!unchanged(key))
            return false;
    }
    if (!platformUpToDate(element, configuration, time, nullptr))
        return false;
    // With a placement file, its date, the property naming it and its macros can each make the
    // script out of date; without one, none of the three is looked at.
    if (!sectionPlacementPath.isEmpty()
        && (!olderThan(sectionPlacementPath, time) || !unchanged("linker_section_placement_file")
            || !unchanged("linker_section_placement_macros")))
        return false;
    return true;
}

// Segments win over the memory map file if both are given; linkerScriptStep passes one of them
// empty.
void GCCProjectSystem::mkldArguments(ProjectElement *element, const QString &configuration,
                                     const QString &memoryMapPath, const QString &segments,
                                     const QString &sectionPlacementPath, const QString &scriptPath,
                                     QStringList &arguments)
{
    arguments.append(macros() ? macros()->expandMacros(QStringLiteral("$(StudioDir)/bin/mkld$(HostEXE)"))
                              : QStringLiteral("$(StudioDir)/bin/mkld$(HostEXE)"));
    arguments << QStringLiteral("-target") << defaultPlatformName(element, configuration).toLower();
    if (!segments.isEmpty())
        arguments << QStringLiteral("-memory-map-segments") << segments;
    else
        arguments << QStringLiteral("-memory-map-file") << memoryMapPath;
    if (!sectionPlacementPath.isEmpty())
        arguments << QStringLiteral("-section-placement-file") << sectionPlacementPath;
    if (optionValue(element, GccOption::CheckMemorySegmentOverflow, configuration) == scriptYes)
        arguments.append(QStringLiteral("-check-segment-overflow"));
    if (optionValue(element, GccOption::CheckMemorySectionOverflow, configuration) == scriptYes)
        arguments.append(QStringLiteral("-check-section-overflow"));
    const QStringList symbols = linkerSymbolDefinitions(element, configuration);
    // The definitions travel in one argument: A=1 and B=2 are passed as A=1;B=2.
    if (!symbols.isEmpty())
        arguments << QStringLiteral("-symbols") << symbols.join(QLatin1Char(';'));
    // The generator expands the macro lists itself.
    const std::pair<const char *, const char *> macroLists[] = {
        {"linker_memory_map_macros", "-memory-map-macros"},
        {"linker_section_placement_macros", "-section-placement-macros"},
    };
    for (const auto &[key, option] : macroLists) {
        const QString list = standardValue(element, key, configuration);
        if (!list.isEmpty())
            arguments << QLatin1String(option) << list;
    }
    const QString fill = optionValue(element, GccOption::LinkerScriptDefaultFillPattern, configuration);
    if (!fill.isEmpty())
        arguments << QStringLiteral("-default-fill-pattern") << fill;
    // The script path has no switch of its own; the additional options follow it, split into
    // separate arguments.
    arguments.append(scriptPath);
    arguments += splitEscapedList(
        resolvedPropertyValue(element, option(GccOption::AdditionalLinkerScriptGeneratorOptions), configuration),
        false);
}
