// How templates reach the project system's property-value groups and fill
// dynamic folders, unless a caller installs its own.

#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/propertyvaluegroup.h"

namespace {

// Stateless: the project system is the element's own.
class ProjectSystemGroups : public PropertyValueGroupAccess
{
public:
    const PropertyClass *findGroup(ProjectElement *element, const QString &configuration, const QString &name,
                                   bool includeAll) override
    {
        ProjectSystem *system = element ? element->projectSystem() : nullptr;
        if (!system)
            return nullptr;
        PropertyValueGroupFile *file = system->propertyValueGroupFile(element, configuration);
        return system->propertyValueGroups().findGroupClass(file, name, includeAll,
                                                            quint32(system->targetCode(element, configuration)));
    }

    std::unique_ptr<PropertyValue> groupValue(const PropertyClass *group, ProjectElement *element,
                                              const QString &configuration) override
    {
        const auto *groupClass = dynamic_cast<const PropertyValueGroupClass *>(group);
        if (!groupClass || !element || !element->projectSystem())
            return nullptr;
        return std::make_unique<PropertyValueGroupValue>(element->projectSystem(), groupClass, element, configuration);
    }
};

} // namespace

// The property-value groups templates select: the one set (not owned),
// else the project system's own groups files.
PropertyValueGroupAccess *ProjectSystem::propertyValueGroupAccess() const
{
    static ProjectSystemGroups ownGroups;
    return m_templates.groupAccess(&ownGroups);
}

void ProjectSystem::populateTemplateDynamicFolder(ProjectElement *folder)
{
    if (!m_templates.populate(folder))
        populateDynamicFolder(folder);
}
