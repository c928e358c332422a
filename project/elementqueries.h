#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Path;
class ProjectElement;

// Questions about solution-tree elements that the elements answer alone
// (kinds, names, files, parents, searches below an element) and the few
// edits of an element that involve nothing else. The project system offers
// them among its operations; none needs the system's state.
class ElementQueries
{
public:
    // ---- kinds, names and flags (elementqueries.cpp)
    bool isConfiguration(const ProjectElement *element) const;
    bool isProject(const ProjectElement *element) const;
    bool isFile(const ProjectElement *element) const;
    bool isImportedSolution(const ProjectElement *element) const;
    QString elementKindName(const ProjectElement *element) const;
    QString elementName(const ProjectElement *element) const;
    void setElementName(ProjectElement *element, const QString &name);
    QString elementFileName(const ProjectElement *element) const;
    bool isHidden(const ProjectElement *element) const;
    void setHidden(ProjectElement *element, bool hidden);
    QStringList attributeNames(const ProjectElement *element) const;
    bool isModified(const ProjectElement *element, bool withNestedSolutions) const;
    // The element and the nearest solution at or above it both allow
    // changes; false for no element or without a solution above it.
    bool isEditable(const ProjectElement *element) const;

    // The element's user data pointer and scratch text (neither is an
    // attribute, so neither is saved); null or empty for no element.
    void *elementUserData(const ProjectElement *element) const;
    void setElementUserData(ProjectElement *element, void *data);
    // Resolves the paths for the configuration first: a fresh resolution
    // empties the text.
    QString elementScratchText(ProjectElement *element, const QString &configuration);
    void setElementScratchText(ProjectElement *element, const QString &text);
    // Destroys the element, taken out of its parent first; nothing for none.
    void deleteElement(ProjectElement *element);

    // ---- parents, children and counts
    ProjectElement *parentElement(const ProjectElement *element) const;
    ProjectElement *parentFolder(const ProjectElement *element) const;
    ProjectElement *enclosingProject(const ProjectElement *element) const;
    ProjectElement *firstChildElement(const ProjectElement *element) const;
    ProjectElement *findChildFolder(ProjectElement *parent, const QString &name) const;
    QString folderPath(const ProjectElement *element) const;
    int countFiles(const ProjectElement *element) const;
    int countProjects(const ProjectElement *element) const;
    unsigned childProjectCount(const ProjectElement *element) const;
    unsigned childFileCount(const ProjectElement *element) const;
    QList<ProjectElement *> fileElements(ProjectElement *element) const;

    // ---- searches: pre-order from the element itself, first match
    ProjectElement *findElementByName(ProjectElement *element, const QString &name) const;
    ProjectElement *findFileByName(ProjectElement *element, const QString &fileName) const;
    ProjectElement *findElementForFile(ProjectElement *element, const QString &configuration, const Path &path);
    ProjectElement *findFileIgnoringCase(ProjectElement *element, const QString &configuration,
                                         const QString &fileName);
    bool containsFile(ProjectElement *element, const QString &configuration, const Path &path);
    bool elementRefersTo(ProjectElement *element, const QString &configuration, const Path &path);

    // ---- paths of an element in a configuration
    QString elementFilePath(ProjectElement *element, const QString &configuration);
    QString absolutePath(ProjectElement *element, const QString &configuration);
    QString elementFileDirectory(ProjectElement *element, const QString &configuration, bool absolute);
    QString elementDirectory(ProjectElement *element);
    QString relativeFilePath(ProjectElement *element, const QString &configuration);
    QString fileBaseName(ProjectElement *element, const QString &configuration, bool complete);
    QString fileSuffix(ProjectElement *element, const QString &configuration, bool complete);
    bool fileExists(ProjectElement *element, const QString &configuration);
    bool isInBaseDirectory(ProjectElement *element, const QString &configuration);
};

// The inherited list of a level: the entry of the nearest solution at or
// above it, or, while that is empty, of the elements above that.
QStringList inheritedListForLevel(const ProjectElement *level, const QString &configuration);
