#pragma once

// Expanding the templated projects of a solution as it is loaded
// (ProjectSystem::expandTemplatedProjects, templateexpansion.cpp).

#include <QString>

class ProjectTemplates;

// Asked when a templated project names no template: may store the name of
// one to use and answer true.
class TemplateNotFoundErrorHandler
{
public:
    virtual ~TemplateNotFoundErrorHandler() = default;
    virtual bool chooseTemplate(const ProjectTemplates &templates, const QString &projectName,
                                QString &templateName) = 0;
};
