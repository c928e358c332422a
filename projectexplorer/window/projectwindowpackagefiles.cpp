// Copying what a project takes from packages and the installation into the
// project itself: the property-group values become the project's own,
// file-valued properties and user include directories that point into the
// installation are copied and re-pointed, and files outside the project
// are copied in (under their package-relative path, or flat).

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/core/includedirectorycopy.h"
#include "projectexplorer/window/projectfileimport.h"
#include "project/buildlogsink.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"
#include "settings/macros/macrotable.h"
#include "support/filesystem.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "support/texthelpers.h"
#include "support/wildcard.h"

#include <QDir>

namespace {

// What the helpers below share for one run. The pointers are borrowed, and the fields are filled
// by position in copyPackageFilesIntoProject, so their order matters.
struct PackageCopy
{
    ProjectWindow *window;
    ProjectSystem *system;
    // May be null; text is then used with its macros unexpanded.
    MacroTable *macros;
    // May be null, so test it before reporting to it.
    BuildLogSink *log;
    QString buildConfiguration;
};

bool isFileValued(const PropertyClass *definition)
{
    return definition->type() == PropertyClass::FileName || definition->type() == PropertyClass::ProjFileName;
}

QString expandSystem(const PackageCopy &copy, const QString &text)
{
    return copy.macros ? copy.macros->expandSystemMacros(text) : text;
}

// The include entries that start in the installation's targets are copied
// into the project and rewritten to start there.
void copyUserIncludes(const PackageCopy &copy, ProjectElement *element, const PropertyClass *definition,
                      const QString &configuration, const QString &value)
{
    static const QString targets = QStringLiteral("$(TargetsDir)");
    QStringList entries = splitSemicolonList(value);
    bool rewritten = false;
    for (QString &entry : entries) {
        if (!entry.startsWith(targets))
            continue;
        // The source has to be expanded before the next line rewrites the entry, which would lose
        // where the files come from. For "$(TargetsDir)/arm/include" the source is that directory
        // in the installation, and the entry becomes "$(ProjectDir)/arm/include".
        const QString source = expandSystem(copy, entry);
        entry.replace(targets, QStringLiteral("$(ProjectDir)"));
        QString destination = entry;
        if (copy.macros) {
            // The property keeps the macro, but the copy needs a real path. ProjectDir is filled
            // in from this element's directory first, then the table expands whatever macros are
            // left.
            const MacroMap local{{QStringLiteral("ProjectDir"), element->directory()}};
            destination = copy.macros->expandMacros(copy.macros->expand(local, entry, false, false));
        }
        makeDirectoryPath(destination);
        copyIncludeDirectory(source, destination, copy.log);
        rewritten = true;
    }
    // Set only when an entry changed, so a list with nothing from the installation is not written
    // back. Entries that were not rewritten keep their text and their place.
    if (rewritten)
        copy.system->setPropertyValue(element, definition, configuration, entries.join(QLatin1Char(';')));
}

// Handles one configuration child of the element, whose display name is the configuration that the
// new values are set for.
void copyConfigurationFiles(const PackageCopy &copy, ProjectElement *element, ProjectElement *configuration,
                            bool copyIncludes)
{
    const QString name = configuration->displayName();
    // A copy: importing sets values of this configuration.
    const QMap<const PropertyClass *, QString> values = configuration->configurationValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const PropertyClass *definition = it.key();
        if (!definition)
            continue;
        const QString &value = it.value();
        // The value is tested with its macros unexpanded, so a plain path into the installation is
        // not picked up. The generic options file is left pointing where it did.
        if (isFileValued(definition)
            && (value.startsWith(QLatin1String("$(TargetsDir)")) || value.startsWith(QLatin1String("$(StudioDir)")))
            && definition->name() != QLatin1String("build_generic_options_file_name")) {
            // Looked up again by name, so that the import works with the system's registered
            // definition; a property the system does not know is left as it is.
            if (const PropertyClass *registered = copy.system->findPropertyClass(definition->name()))
                projectfileimport::importFileForProperty(copy.window, element, registered, name);
        } else if (copyIncludes && definition->name() == QLatin1String("c_user_include_directories")) {
            copyUserIncludes(copy, element, definition, name, value);
        }
    }
}

// An empty list matches nothing, so without a filter no file is held back.
bool matchesAny(const QStringList &patterns, const QString &path)
{
    return std::any_of(patterns.cbegin(), patterns.cend(),
                       [&path](const QString &pattern) { return matchesWildcard(pattern, path); });
}

// Tries the package-relative copy first and falls back to the flat import. A file already inside
// the base directory, or one matching the filter, is left alone.
void copyNonLocalFile(const PackageCopy &copy, ProjectElement *file, bool copyNonLocal,
                      bool createRelativeDirectories, const QStringList &noCopy)
{
    file->resolvePaths(commonConfiguration);
    if (file->isInsideBaseDirectory())
        return;
    const QString packages = expandSystem(copy, QStringLiteral("$(PackagesDir)"));
    // Each resolvePaths call replaces what the element holds, so the order counts: the inside test
    // above uses the common paths, and the path to copy is the one for the build configuration.
    file->resolvePaths(copy.buildConfiguration);
    const QString path = file->resolvedPath().absoluteFilePath();
    if (matchesAny(noCopy, path))
        return;
    // With packages in "/p", the file "/p/arm/a.c" gives "arm/a.c" and is copied under that path,
    // while "/q/a.c" gives "../q/a.c" and is not. A file on another Windows drive comes back as an
    // absolute path, which the last test catches.
    const QString relative = QDir(packages).relativeFilePath(path);
    if (createRelativeDirectories && !relative.isEmpty() && !relative.startsWith(QLatin1String(".."))
        && !QDir::isAbsolutePath(relative)) {
        const QString destination = file->baseDirectory() + QLatin1Char('/') + relative;
        // The element is renamed only after the copy worked, so a failure leaves it on the
        // original file. A failed copy does not go on to the flat import either.
        if (copyFile(path, destination, true)) {
            copy.system->setElementFileName(file, relative, true);
        } else if (copy.log) {
            copy.log->addError(QStringLiteral("Cannot copy %1 to %2").arg(path, destination));
        }
        return;
    }
    if (copyNonLocal)
        projectfileimport::importFileElement(copy.window, file, copy.buildConfiguration);
}

// Walks a project or folder and its static folders. Elements of other kinds, such as a project
// inside a project, are not entered.
void copyPackageFiles(const PackageCopy &copy, ProjectElement *element, bool copyNonLocal, bool copyIncludes,
                      bool createRelativeDirectories, const QStringList &noCopy)
{
    if (element->isKind(ProjectElement::Project)) {
        // The group's values are applied before the property naming the group file is reverted, so
        // the group can still be found. Both come before the walk, which then reads the
        // configurations with those values in place.
        PropertyValueGroupLibraryFiles::applyGroupEntries(
            copy.system->propertyValueGroupFile(element, commonConfiguration), element, commonConfiguration);
        if (const PropertyClass *groups = copy.system->propertyGroupsFilePathProperty())
            copy.system->revertPropertyValue(element, groups, commonConfiguration);
    }
    // Children may be replaced while they are walked: take the list first.
    QList<ProjectElement *> children;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        children.append(child);
    for (ProjectElement *child : std::as_const(children)) {
        switch (child->kind()) {
        case ProjectElement::Configuration:
            copyConfigurationFiles(copy, element, child, copyIncludes);
            break;
        case ProjectElement::File:
            copyNonLocalFile(copy, child, copyNonLocal, createRelativeDirectories, noCopy);
            break;
        case ProjectElement::Folder:
            if (copy.system->isDynamicFolder(child)) {
                // An empty dynamic folder stays dynamic. One with children is made static first,
                // so its files can then be changed one by one. They are imported flat whatever the
                // caller chose, and the no-copy filter does not apply to them.
                if (child->firstChildElement()) {
                    copy.system->makeFolderStatic(child, true);
                    copyPackageFiles(copy, child, true, false, false, QStringList());
                }
            } else {
                copyPackageFiles(copy, child, copyNonLocal, copyIncludes, createRelativeDirectories, noCopy);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

void ProjectWindow::copyPackageFilesIntoProject(ProjectElement *element, bool copyNonLocal, bool copyUserIncludes,
                                                bool createRelativeDirectories, const QString &noCopyFilter)
{
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return;
    const GuiHost *host = guiHost();
    // The host's macro table is preferred, with the element's own as the fallback when there is no
    // host or it has none.
    const PackageCopy copy{this, system, host && host->macroTable() ? host->macroTable() : element->macroTable(),
                           host ? host->buildLog() : nullptr, buildConfiguration()};
    // The filter is split once here, so "*.h;*.txt" reaches every static folder as two patterns.
    copyPackageFiles(copy, element, copyNonLocal, copyUserIncludes, createRelativeDirectories,
                     splitSemicolonList(noCopyFilter));
}
