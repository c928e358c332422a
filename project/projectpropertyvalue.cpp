/*
 * Passes reads and writes of one property through to the project system, so a value object keeps
 * no copy of the text and each read asks again. The base class uses the general property lookup.
 * The subclasses either add path invalidation after a write or replace the lookup with the
 * solution's configuration lists. Without a project system, writes do nothing and reads give empty
 * text. System and element are held as plain pointers, so both must outlive the value.
 */
#include "project/projectpropertyvalue.h"

#include "project/projectsystem.h"
#include "project/propertyclass.h"

namespace {

// Builds the copy from the four constructor arguments alone, so state added to a subclass would
// not be carried over. Each subclass needs its own clone override, or its copies would take the
// parent's behaviour.
template <typename Value>
std::unique_ptr<PropertyValue> cloneAs(const ProjectPropertyValue &value)
{
    return std::make_unique<Value>(value.projectSystem(), value.propertyClass(), value.configuration(),
                                   value.element());
}

} // namespace

ProjectPropertyValue::ProjectPropertyValue(ProjectSystem *system, const PropertyClass *definition,
                                           const QString &configuration, ProjectElement *element)
    : PropertyValue(definition), m_element(element), m_configuration(configuration), m_system(system)
{
    // A value made for "Debug" then reports "Common" from configuration() too, and its clones do
    // the same.
    if (definition && !definition->isConfigurable())
        m_configuration = commonConfiguration;
    setListOwned(true);
}

std::unique_ptr<PropertyValue> ProjectPropertyValue::clone() const
{
    return cloneAs<ProjectPropertyValue>(*this);
}

bool ProjectPropertyValue::isInherited() const
{
    if (!m_element || !propertyClass())
        return true;
    const ProjectElement *child = m_element->configuration(m_configuration);
    return !child || !child->hasAttribute(propertyClass()->name());
}

void ProjectPropertyValue::setPropertyValue(const QString &text)
{
    if (m_system)
        m_system->setPropertyValue(m_element, propertyClass(), m_configuration, text);
}

QString ProjectPropertyValue::propertyValue() const
{
    const PropertyClass *definition = propertyClass();
    if (!definition || !m_system)
        return QString();
    // The lookup joins the lists of all levels: with "b" on an ancestor and "a" here it gives
    // "b;a". Writing that back would store the inherited "b" on this element as well.
    if (definition->type() == PropertyClass::StringList) {
        const ProjectElement *child = m_element ? m_element->configuration(m_configuration) : nullptr;
        return child ? child->attribute(definition->name()) : QString();
    }
    return m_system->propertyValue(m_element, definition, m_configuration);
}

PropertyValueSources ProjectPropertyValue::sources() const
{
    PropertyValueSources list;
    // The returned text is dropped; only the recorded sources matter. Asking for sources also
    // bypasses the memo used during a build.
    if (m_system)
        m_system->propertyValue(m_element, propertyClass(), m_configuration, &list);
    return list;
}

bool ProjectPropertyValue::isSet() const
{
    const PropertyValueSources list = sources();
    // A computed or default value is recorded as one source with a null element. A value set on an
    // ancestor counts as set here, although isInherited is true for it.
    return list.size() > 1 || (list.size() == 1 && list.first().element);
}

std::unique_ptr<PropertyValue> ProjectDirectoryProjectPropertyValue::clone() const
{
    return cloneAs<ProjectDirectoryProjectPropertyValue>(*this);
}

void ProjectDirectoryProjectPropertyValue::setPropertyValue(const QString &text)
{
    ProjectPropertyValue::setPropertyValue(text);
    // Runs after the write, because invalidation emits projectChanged and listeners must find the
    // new value.
    if (projectSystem())
        projectSystem()->invalidateProjectPaths(projectSystem()->enclosingProject(element()));
}

std::unique_ptr<PropertyValue> ProjectMacrosProjectPropertyValue::clone() const
{
    return cloneAs<ProjectMacrosProjectPropertyValue>(*this);
}

std::unique_ptr<PropertyValue> PublicConfigurationsProjectPropertyValue::clone() const
{
    return cloneAs<PublicConfigurationsProjectPropertyValue>(*this);
}

int PublicConfigurationsProjectPropertyValue::configurationFlag() const
{
    return ProjectSystem::PublicConfigurations;
}

void PublicConfigurationsProjectPropertyValue::setPropertyValue(const QString &text)
{
    // Empty parts are dropped, so "Debug;;Release" gives two names.
    if (projectSystem())
        projectSystem()->replaceConfigurations(element(), text.split(QLatin1Char(';'), Qt::SkipEmptyParts),
                                               configurationFlag());
}

QString PublicConfigurationsProjectPropertyValue::propertyValue() const
{
    ProjectElement *solution = solutionElement(element());
    if (!projectSystem() || !solution)
        return QString();
    return projectSystem()->configurationNames(solution, configurationFlag()).join(QLatin1Char(';'));
}

std::unique_ptr<PropertyValue> PrivateConfigurationsProjectPropertyValue::clone() const
{
    return cloneAs<PrivateConfigurationsProjectPropertyValue>(*this);
}

int PrivateConfigurationsProjectPropertyValue::configurationFlag() const
{
    // Changing the flag is enough to point both the inherited read and write at the private
    // configurations.
    return ProjectSystem::PrivateConfigurations;
}

std::unique_ptr<PropertyValue> InheritedConfigurationsProjectPropertyValue::clone() const
{
    return cloneAs<InheritedConfigurationsProjectPropertyValue>(*this);
}

void InheritedConfigurationsProjectPropertyValue::setPropertyValue(const QString &text)
{
    if (projectSystem())
        projectSystem()->setInheritedConfigurations(element(), configuration(), QStringList{text});
}

QString InheritedConfigurationsProjectPropertyValue::propertyValue() const
{
    if (!projectSystem())
        return QString();
    return projectSystem()->inheritedConfigurations(element(), configuration()).join(QLatin1Char(';'));
}
