// Whether an output is still valid as far as settings go: no property that
// shapes it changed after it was made, and no file of additional options it
// was made with was edited since.
//
// Unless quiet, each check says the first reason it finds through the
// builder (which may be null).

#include "projectsystems/standard/standardprojectsystem.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"

#include <QFileInfo>

#include <initializer_list>
#include <span>

namespace {

using HotKey = StandardProjectSystem::HotKey;

const HotKey compileOptionFileKeys[] = {HotKey::CAdditionalOptionsFromFile, HotKey::COnlyAdditionalOptionsFromFile,
                                        HotKey::CppOnlyAdditionalOptionsFromFile,
                                        HotKey::AsmAdditionalOptionsFromFile};
const HotKey linkOptionFileKeys[] = {HotKey::LinkerAdditionalOptionsFromFile};

// The additional-options files of an output kind, in the order tested.
std::span<const HotKey> optionFileKeys(OutputKind kind)
{
    switch (kind) {
    case OutputKind::CompileC:
    case OutputKind::CompileCpp:
    case OutputKind::Assemble:
        // A file of any language is tested against all four: which one a
        // tool chain reads for which language is its own business.
        return compileOptionFileKeys;
    case OutputKind::LinkExecutable:
        return linkOptionFileKeys;
    default:
        return {};
    }
}

bool isOnPathToRoot(const ProjectElement *element, const ProjectElement *candidate)
{
    for (const ProjectElement *level = element; level; level = level->parentElement()) {
        if (level == candidate)
            return true;
    }
    return false;
}

} // namespace

// False when a property of the kind's set (or a group selection) changed
// after `time` on the element or an ancestor, in the configuration,
// "Common" or one it inherits, or when an additional-options file of
// the kind was modified after it.
bool StandardProjectSystem::propertiesUnchangedSince(ProjectElement *element, const QString &configuration,
                                                     const QDateTime &time, OutputKind kind, Builder *builder,
                                                     bool quiet)
{
    const PropertyChangeRecord *change = firstChangeAffecting(element, configuration, time, kind);
    if (change) {
        if (!quiet && builder)
            builder->note(change->property->shortDescription() + QStringLiteral(" property has changed."));
        return false;
    }
    for (const HotKey key : optionFileKeys(kind)) {
        if (!optionFileUnchanged(element, configuration, time, definitionOf(key), builder, quiet))
            return false;
    }
    return true;
}

const PropertyChangeRecord *StandardProjectSystem::firstChangeAffecting(ProjectElement *element,
                                                                        const QString &configuration,
                                                                        const QDateTime &time, OutputKind kind)
{
    if (!element)
        return nullptr;
    const PropertyChangeLog &log = propertyChangeLog();
    QStringList inherited;
    bool inheritedKnown = false;
    // The log keeps the newest change first: the walk ends at the first
    // record that is not after the time, so that it costs what changed since
    // the output, not the whole log. The oldest match is the reason given.
    const PropertyChangeRecord *oldest = nullptr;
    for (auto record = log.begin(); record != log.end(); ++record) {
        if (!(record->time > time))
            break;
        if (!record->property)
            continue;
        // A group selection decides definitions, include directories and
        // libraries alike, so it affects outputs of every kind.
        if (!inKindProperties(record->property, int(kind))
            && !dynamic_cast<const PropertyValueGroupClass *>(record->property))
            continue;
        if (!isOnPathToRoot(element, record->element))
            continue;
        if (record->configuration != configuration && record->configuration != QLatin1String("Common")) {
            if (!inheritedKnown) {
                inherited = inheritedConfigurations(element, configuration);
                inheritedKnown = true;
            }
            if (!inherited.contains(record->configuration))
                continue;
        }
        oldest = &*record;
    }
    return oldest;
}

// False when the file the definition names (a relative name in the
// project directory) was modified after `time`; no file, true.
bool StandardProjectSystem::optionFileUnchanged(ProjectElement *element, const QString &configuration,
                                                const QDateTime &time, const PropertyClass *definition,
                                                Builder *builder, bool quiet)
{
    if (!definition)
        return true;
    const QString path = resolvedPropertyValue(element, definition, configuration);
    if (path.isEmpty())
        return true;
    // Read where the compile reads it: a relative name in the project
    // directory. A missing file has no time and counts as unchanged.
    const QDateTime modified = QFileInfo(inProjectDirectory(element, path)).lastModified();
    if (!(modified > time))
        return true;
    if (!quiet && builder)
        builder->outOfDateReason(path + QStringLiteral(" has been modified."));
    return false;
}

// Whether the printf (scanf) support properties are unchanged since
// `time`; they report nothing.
bool StandardProjectSystem::printfPropertiesUnchanged(ProjectElement *element, const QString &configuration,
                                                      const QDateTime &time, Builder *)
{
    return propertiesUnchanged(element, configuration, time,
                               {"linker_printf_fmt_level", "linker_printf_fp_enabled",
                                "linker_printf_width_precision_supported", "linker_printf_wchar_enabled"});
}

bool StandardProjectSystem::scanfPropertiesUnchanged(ProjectElement *element, const QString &configuration,
                                                     const QDateTime &time, Builder *)
{
    return propertiesUnchanged(element, configuration, time,
                               {"linker_scanf_fmt_level", "linker_scanf_fp_enabled",
                                "linker_scanf_character_group_matching_enabled"});
}

bool StandardProjectSystem::propertiesUnchanged(ProjectElement *element, const QString &configuration,
                                                const QDateTime &time, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (!propertyUnchangedSince(element, definitionOf(QLatin1String(key)), configuration, time))
            return false;
    }
    return true;
}
