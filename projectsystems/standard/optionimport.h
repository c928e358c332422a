#pragma once

// Turning an imported option list back into properties: project importers
// hand over flat command lines, and whatever a property models should end up
// in that property rather than hidden in the additional options. A part of
// the standard project system, which answers importAdditionalOptions through
// it; the tool chain's own options stay the system's
// (importToolChainOptions).

#include <QString>
#include <QStringList>

class GenericPropertyClass;
class ProjectElement;
class ProjectPropertyClass;
class PropertyClass;
class StandardProjectSystem;

class OptionImport
{
public:
    // The system whose properties receive the options (set through it, so
    // that views and up-to-date checks see each change).
    explicit OptionImport(StandardProjectSystem &system) : m_system(system) {}

    // StandardProjectSystem::importAdditionalOptions (optionimport.cpp).
    void importAdditionalOptions(ProjectElement *element, const QString &configuration,
                                 const PropertyClass *additionalOptions, const QStringList &arguments,
                                 bool projectProperties) const;
    // Each answers whether it took an argument. Taken arguments are removed
    // (tool choices) or blanked to empty texts (the others).
    bool importToolChoiceOption(ProjectElement *element, const QString &configuration,
                                const GenericPropertyClass *definition, QStringList &arguments) const;
    bool importProjectPropertyOption(ProjectElement *element, const QString &configuration,
                                     const ProjectPropertyClass *definition, QStringList &arguments) const;
    bool importPrefixedOptions(ProjectElement *element, const QString &configuration,
                               const PropertyClass *definition, const QString &prefix, QStringList &arguments) const;
    bool importSeparateArgumentOptions(ProjectElement *element, const QString &configuration,
                                       const PropertyClass *definition, const QString &option,
                                       QStringList &arguments) const;

private:
    void appendCollected(ProjectElement *element, const QString &configuration, const PropertyClass *definition,
                         const QStringList &collected) const;

    StandardProjectSystem &m_system;
};
