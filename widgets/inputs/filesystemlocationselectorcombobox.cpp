#include "widgets/inputs/filesystemlocationselectorcombobox.h"

#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/path.h"

namespace {

// The property types that choose a directory, or any name (type 18 has no
// name of its own in the type table).
constexpr int anyFileNameType = 18;

int modeFor(const PropertyValue *value)
{
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    if (!definition)
        return 0;
    if (definition->type() == PropertyClass::DirPath)
        return 1;
    return definition->type() == anyFileNameType ? 2 : 0;
}

const ProjectPropertyValue *projectValue(const PropertyValue *value)
{
    const auto *project = dynamic_cast<const ProjectPropertyValue *>(value);
    return project && project->projectSystem() ? project : nullptr;
}

QStringList replacementMacroNames()
{
    QStringList names;
    if (environmentSettings) {
        if (const EnvironmentPropertyValue *setting =
                environmentSettings->setting(QStringLiteral("Environment/Project Explorer/Filename Replace Macros")))
            names = setting->listValue();
    }
    names.append(QStringLiteral("ProjectDir"));
    return names;
}

} // namespace

FileSystemLocationSelectorComboBox::FileSystemLocationSelectorComboBox(PropertyValue *value, QWidget *parent)
    : FileSelectorComboBox(modeFor(value), parent), m_propertyValue(value)
{
}

QString FileSystemLocationSelectorComboBox::withReplacementMacro(const QString &text) const
{
    const ProjectPropertyValue *project = projectValue(m_propertyValue);
    if (!project || text.contains(QLatin1String("$(")))
        return text;
    const QString file = normalisedPath(text);
    for (const QString &name : replacementMacroNames()) {
        const QString reference = QStringLiteral("$(") + name + QLatin1Char(')');
        const QString directory = normalisedPath(
            project->projectSystem()->expandBuildMacros(project->element(), reference, project->configuration()));
        // An undefined macro expands to nothing (or stays a reference).
        if (directory.isEmpty() || directory.contains(QLatin1String("$(")))
            continue;
        QString relative;
        if (file != directory && isSameOrBelowDirectory(file, directory) && relativeFilePath(directory, file, relative))
            return reference + QLatin1Char('/') + relative;
    }
    return file;
}

void FileSystemLocationSelectorComboBox::setFileName(const QString &text)
{
    FileSelectorComboBox::setFileName(withReplacementMacro(text));
}

QString FileSystemLocationSelectorComboBox::fileName() const
{
    const QString text = FileSelectorComboBox::fileName();
    const ProjectPropertyValue *project = projectValue(m_propertyValue);
    if (!project)
        return text;
    return project->projectSystem()->expandBuildMacros(project->element(), text, project->configuration());
}
