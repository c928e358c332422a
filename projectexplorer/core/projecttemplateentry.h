#pragma once

// One template the new-project dialog offers: the texts of its row, its
// order and target, the template element it came from, and what preparing
// the project from it recorded (kept by one template instance, the walker's
// lists). Completing the project from the user's choices is createProject.

#include "project/projecttemplateinstance.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BuildLogSink;
class ProjectElement;
class ProjectSystem;
class ProjectTemplates;
class PropertyValueList;
class XMLElement;

// Asked before a file that exists is replaced; true to replace it. A null
// function replaces without asking.
using ReplaceFileQuestion = std::function<bool(const QString &path)>;

class ProjectTemplateEntry
{
public:
    // A sort order of -1 is taken from the type; the template target is the
    // element's "template_target", else 8.
    ProjectTemplateEntry(const QString &name, const QString &cpuManufacturer, const QString &boardName,
                         const QString &boardManufacturer, const QString &type, const QString &description,
                         const QString &defaultProjectName, XMLElement *templateElement, const QString &package,
                         qint32 sortOrder, ProjectTemplates *templates);
    ~ProjectTemplateEntry();
    ProjectTemplateEntry(const ProjectTemplateEntry &) = delete;
    ProjectTemplateEntry &operator=(const ProjectTemplateEntry &) = delete;

    // The order of an entry without "order", by its type: the output kinds
    // in their order, any other type after them.
    static qint32 typeSortOrder(const QString &type);

    QString name() const { return m_name; }
    QString cpuManufacturer() const { return m_cpuManufacturer; }
    QString boardName() const { return m_boardName; }
    QString boardManufacturer() const { return m_boardManufacturer; }
    QString type() const { return m_type; }
    QString description() const { return m_description; }
    QString defaultProjectName() const { return m_defaultProjectName; }
    qint32 sortOrder() const { return m_sortOrder; }
    quint32 templateTarget() const { return m_templateTarget; }
    ProjectTemplates *templates() const { return m_templates; }
    XMLElement *templateElement() const { return m_templateElement; }
    // The installed package the template file names; empty for none.
    QString package() const { return m_package; }

    // The values of the options page (those the walker offered); null
    // before the project element is made.
    PropertyValueList *pageValues() const { return m_pageValues.get(); }
    QList<XMLElement *> &deferredPropertyElements() { return m_instance.deferredPropertyNodes; }
    QList<TemplateFileEntry> &fileEntries() { return m_instance.fileEntries; }
    QList<ProjectElement *> &createdFolders() { return m_instance.createdFolders; }
    QList<ConfigurationTemplateEntry> &configurationEntries() { return m_instance.configurationTemplates; }
    ProjectElement *projectElement() const { return m_project; }
    const QStringList &openList() const { return m_openList; }

    // The template's answers for the package-file copy.
    bool copyUserIncludes() const;
    bool createRelativeDirectories() const;
    QString noCopyFilter() const;

    // Makes the project in the solution and walks the template into it,
    // recording what needs the user's choice; null (and the solution's
    // derived state rebuilt) without template element.
    ProjectElement *createProjectElement(ProjectSystem &system, ProjectElement *solution, const QString &name,
                                         const QString &location);
    // Completes the project from the choices: the chosen alternatives, the
    // selected configurations and files, empty folders removed, the late
    // properties. Files are written through a temporary beside them; a
    // failed write is an error in the log naming the file and leaves no
    // partial file. The log may be null.
    void createProject(ProjectSystem &system, ProjectElement *solution, ProjectElement *project,
                       const ReplaceFileQuestion &replaceFile, BuildLogSink *log);

private:
    void applyChosenAlternatives(ProjectSystem &system, ProjectElement *solution, ProjectElement *project);
    void createConfigurations(ProjectSystem &system, ProjectElement *solution, ProjectElement *project);
    void createFiles(ProjectSystem &system, const ReplaceFileQuestion &replaceFile, BuildLogSink *log);
    void createSourceFile(ProjectSystem &system, const TemplateFileEntry &entry, const ReplaceFileQuestion &replaceFile,
                          BuildLogSink *log);
    void removeEmptyFolders(ProjectSystem &system);
    void applyDeferredProperties(ProjectSystem &system, ProjectElement *project, BuildLogSink *log);
    bool templateFlag(const char *attribute) const;

    QString m_name;
    QString m_cpuManufacturer;
    QString m_boardName;
    QString m_boardManufacturer;
    QString m_type;
    QString m_description;
    QString m_defaultProjectName;
    qint32 m_sortOrder = -1;
    quint32 m_templateTarget = 8;
    ProjectTemplates *m_templates = nullptr;  // not owned
    XMLElement *m_templateElement = nullptr;  // not owned; null for the empty solution
    QString m_package;
    std::unique_ptr<PropertyValueList> m_pageValues;
    ProjectTemplateInstance m_instance;
    ProjectElement *m_project = nullptr;      // not owned
    QStringList m_openList;
};
