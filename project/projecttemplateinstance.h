#pragma once

// The new-project wizard's record of one chosen project template: what the
// template creates at once in the solution tree, and what still needs the
// user (files to create, folders to choose, values to show, configurations
// to create).

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ProjectElement;
class ProjectSystem;
class PropertyValue;
class XMLElement;
class XMLNode;

// A file to create, or a folder offered for choice.
struct TemplateFileEntry
{
    enum Kind : int {
        FileWithSource = 0,
        FileWithoutSource = 1,
        ChosenFolder = 2,
    };
    QString name;
    XMLElement *templateNode = nullptr;
    ProjectElement *target = nullptr;
    QString source;
    int open = 0;
    int kind = FileWithoutSource;
    bool selected = true;
};

struct ConfigurationTemplateEntry
{
    bool selected = true;
    XMLElement *templateNode = nullptr;
};

class ProjectTemplateInstance
{
public:
    ProjectTemplateInstance();
    ~ProjectTemplateInstance();
    ProjectTemplateInstance(const ProjectTemplateInstance &) = delete;
    ProjectTemplateInstance &operator=(const ProjectTemplateInstance &) = delete;

    // Turns `first` and its following sibling elements into elements under
    // the target and records what needs the user. Folders nested deeper than
    // the templates allow are a SolutionLoadError.
    void instantiate(ProjectSystem *system, ProjectElement *solution, ProjectElement *target, XMLNode *first);
    // Whether the template asks for a target ("target_select" is yes).
    bool selectsTarget() const;

    XMLElement *templateNode = nullptr;
    QString projectName;
    ProjectElement *project = nullptr;
    // The values for the wizard's property page, in template order.
    std::vector<std::unique_ptr<PropertyValue>> valuesToOffer;
    // Property nodes naming neither a property nor a group yet.
    QList<XMLElement *> deferredPropertyNodes;
    QList<TemplateFileEntry> fileEntries;
    QList<ProjectElement *> createdFolders;
    QList<ConfigurationTemplateEntry> configurationTemplates;
    // What went to the project system's build log (each a group opened and
    // finished at once), also when no log is attached.
    QStringList buildLogEntries;

private:
    void instantiateFolder(ProjectSystem *system, ProjectElement *solution, ProjectElement *target,
                           XMLElement *node);
    void instantiateFile(ProjectSystem *system, ProjectElement *target, XMLElement *node);
    void instantiateProperty(ProjectSystem *system, ProjectElement *solution, ProjectElement *target,
                             XMLElement *node);
    void instantiatePropertyGroup(ProjectSystem *system, ProjectElement *target, XMLElement *node);

    int m_depth = 0;
};
