#include "project/templateexpansion.h"

#include "project/progressgroup.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/propertyclass.h"
#include "project/solutionfile.h"
#include "support/productidentity.h"
#include "support/texthelpers.h"

#include <QScopeGuard>

namespace {

QString targetName(int code)
{
    if (const char *name = productTargetKindName(code))
        return QString::fromLatin1(name);
    return QString::number(code);
}

} // namespace

// Loads the solution file and makes it the current solution: checks its
// target (when asked), expands every templated project from the project
// templates, maps the solution and fills the dynamic folders. Nothing
// done on the way marks an element modified. Throws SolutionLoadError.
void ProjectSystem::expandTemplatedProjects(const QString &fileName, ProjectFileNotFoundErrorHandler *fileHandler,
                                            TemplateNotFoundErrorHandler *templateHandler,
                                            ProjectLoadProgressInterface *progress, bool checkTarget)
{
    closeSolution();
    m_solutionFiles.templatedProjects().clear();
    m_solutionFiles.dynamicFolders().clear();
    setSolution(readSolutionFile(QString(), fileName, fileHandler, progress, QString()));
    ProjectElement *root = solution();

    if (checkTarget && root->hasAttribute(QStringLiteral("target"))) {
        bool valid = false;
        const int code = root->attribute(QStringLiteral("target")).toInt(&valid, 10);
        const int own = targetCode(root, QString());
        if (valid && code != 0 && code != own)
            throw SolutionLoadError(fileName, QStringLiteral("invalid solution target (") + targetName(code)
                                                  + QStringLiteral(")"));
    }
    indexConfigurationValues(root);

    if (!m_solutionFiles.templatedProjects().isEmpty()) {
        ProgressGroup expanding(progress, QStringLiteral("Expanding templated projects"), 0);
        ProjectTemplates templates(*m_macros, projectTemplatesFiles());
        if (progress) {
            for (const QString &warning : templates.loadWarnings())
                progress->warning(warning);
        }
        // Solutions imported by a template append their own templated
        // projects to the list while it is walked; they are expanded too.
        for (qsizetype i = 0; i < m_solutionFiles.templatedProjects().size(); ++i) {
            ProjectElement *project = m_solutionFiles.templatedProjects().at(i);
            if (progress)
                progress->setProgress(int(i + 1), int(m_solutionFiles.templatedProjects().size()));
            const QString name = project->attribute(QStringLiteral("Name"));
            QString templateName = project->attribute(QStringLiteral("template_name"));
            const QStringList configurations = splitSemicolonList(project->attribute(QStringLiteral("template_configurations")));
            const QStringList choices = splitSemicolonList(project->attribute(QStringLiteral("template_choices")));
            ProgressGroup step(progress, QStringLiteral("Expanding project '") + name + QStringLiteral("'"), 0);
            project->removeAttribute(QStringLiteral("template_name"));
            project->removeAttribute(QStringLiteral("template_configurations"));
            project->removeAttribute(QStringLiteral("template_choices"));
            // A project that cannot be expanded leaves no half-expanded solution.
            auto notExpanded = qScopeGuard([this] { closeSolution(); });
            if (templateName.isEmpty()
                && !(templateHandler && templateHandler->chooseTemplate(templates, name, templateName)))
                throw SolutionLoadError(name, QStringLiteral("no template for project "));
            XMLElement *projectTemplate = templates.findProject(templateName, 0);
            if (!projectTemplate)
                throw SolutionLoadError(templateName, QStringLiteral("project template not found"));
            if (progress)
                progress->templateFound(name, templateName, templates.projectTemplateFile(templateName));
            templates.instantiateProject(this, solutionElement(project), project, projectTemplate, configurations,
                                         choices, progress);
            notExpanded.dismiss();
        }
    }

    if (progress) {
        ProgressGroup mapping(progress, QStringLiteral("Mapping project information"), 0);
        refreshSolution(progress);
    } else {
        refreshSolution(nullptr);
    }

    if (!m_solutionFiles.dynamicFolders().isEmpty()) {
        ProgressGroup populating(progress, QStringLiteral("Populating dynamic folders"), 3);
        const QList<ProjectElement *> folders = m_solutionFiles.dynamicFolders();
        for (int i = 0; i < folders.size(); ++i) {
            ProjectElement *folder = folders.at(i);
            if (!progress) {
                populateTemplateDynamicFolder(folder);
                continue;
            }
            QString text = QStringLiteral("Populating folder '") + folder->displayName() + QStringLiteral("'");
            if (ProjectElement *project = enclosingElement(folder, ProjectElement::Project))
                text += QStringLiteral(" in project '") + project->displayName() + QStringLiteral("'");
            {
                ProgressGroup step(progress, text, 3);
                populateTemplateDynamicFolder(folder);
            }
            progress->setProgress(i + 1, int(folders.size()));
        }
    }

    upgradeProject(root);
    m_templates.setLoadedSolution(fileName);
    m_index.clearElements();
    indexElements(root);
    setTrackChanges(true);
    Q_EMIT solutionLoaded();
}

// Records the values of every configuration element of the subtree under
// their property definitions (the first value of a definition stays).
void ProjectSystem::indexConfigurationValues(ProjectElement *element)
{
    if (!element)
        return;
    if (element->kind() == ProjectElement::Configuration) {
        for (const auto &[name, value] : element->attributes()) {
            const PropertyClass *definition = findPropertyClass(QString::fromLatin1(name));
            if (definition && !element->configurationValues().contains(definition))
                element->setConfigurationValue(definition, QString::fromUtf8(value));
        }
    }
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        indexConfigurationValues(child);
}
