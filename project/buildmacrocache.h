#pragma once

#include "settings/macros/macrotable.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

class ProjectElement;

// The hash of the ConfigurationHash and InputPathHash build macros, as
// lower-case hexadecimal (buildmacros.cpp).
QString buildMacroHash(const QString &text);

// The build macros a build made last, kept while it runs: the whole map of
// the last element asked for, and the map the files of one folder share
// (the project's own macros, those of the folders, project and solution
// above, and the configuration's). Each file adds its own to a copy of the
// folder's map instead of inserting them all again.
class BuildMacroCache
{
public:
    // The map made last for exactly this element and configuration, or null.
    const MacroMap *elementMap(const ProjectElement *element, const QString &configuration) const
    {
        return m_element.element && m_element.element == element && m_element.configuration == configuration
                   ? &m_element.map
                   : nullptr;
    }
    void rememberElementMap(const ProjectElement *element, const QString &configuration, const MacroMap &map);
    // The folder's shared map when it was made in this memo generation from
    // the same project macros, names, project directory and solution path;
    // otherwise null.
    const MacroMap *folderMap(const ProjectElement *folder, const QString &configuration,
                              const QString &projectMacros, quint64 generation) const;
    void rememberFolderMap(const ProjectElement *folder, const QString &configuration,
                           const QString &projectMacros, const MacroMap &map, quint64 generation);
    // Drops the element's map (a later element may take its address).
    void forgetElement(const ProjectElement *element);
    void forget();

private:
    struct ElementMap
    {
        MacroMap map;
        const ProjectElement *element = nullptr;
        QString configuration;
    } m_element;
    // The names the folder's macros were made from are kept with the
    // element that holds each (a copy keeps the bytes alive, so an unchanged
    // address is an unchanged name), and the project directory and solution
    // path are compared on every use.
    struct FolderMap
    {
        MacroMap map;
        const ProjectElement *folder = nullptr;
        quint64 generation = 0;
        QString configuration;
        QString projectMacros;
        QString projectDirectory;
        QString solutionPath;
        std::vector<std::pair<const ProjectElement *, QByteArray>> names;
    } m_folder;
};
