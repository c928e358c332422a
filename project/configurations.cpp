// The project system's configuration operations: listing names by flags,
// matching the batch-build setting, inheritance, creating and removing.

#include "project/projectsystem.h"

#include "project/propertyclass.h"
#include "support/wildcard.h"

#include <QSet>

namespace {

bool isPrivate(const ProjectElement *configuration)
{
    const char *hidden = nullptr;
    return configuration->XMLElement::findAttribute("hidden", hidden) && hidden && qstrcmp(hidden, "Yes") == 0;
}

} // namespace

QStringList ProjectSystem::configurationNames(ProjectElement *element, int flags)
{
    QStringList names;
    if (flags == AcceptedConfigurations) {
        if (!element || element->kind() != ProjectElement::Project)
            return names;
        for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
            if (child->kind() == ProjectElement::Configuration && child->displayName() != commonConfiguration &&
                hasRegisteredPropertiesOnly(child))
                names.append(child->displayName());
        }
        return names;
    }
    if (flags & WithCommon)
        names.append(commonConfiguration);
    ProjectElement *solution = element ? solutionElement(element) : m_solution.get();
    collectConfigurationNames(solution, names, flags);
    names.sort();
    if (names.isEmpty())
        names.append(commonConfiguration);
    return names;
}

void ProjectSystem::collectConfigurationNames(ProjectElement *element, QStringList &names, int flags)
{
    QSet<QString> present(names.cbegin(), names.cend());
    for (ProjectElement *level = element; level; level = level->parentElement()) {
        const auto &index = level->configurations();
        for (auto it = index.cbegin(); it != index.cend(); ++it) {
            const QString &name = it.key();
            if (present.contains(name))
                continue;
            bool wanted;
            if (isPrivate(it.value()))
                wanted = flags & PrivateConfigurations;
            else
                wanted = (flags & PublicConfigurations) && name != commonConfiguration &&
                         platformName(level, name) == defaultPlatformName(level, name);
            if (wanted) {
                names.append(name);
                present.insert(name);
            }
        }
    }
}

// The configurations that batch_build_configurations selects.
QStringList ProjectSystem::matchingConfigurations(ProjectElement *element, const QString &configuration)
{
    const QStringList entries = propertyValue(element, batchBuildConfigurationsProperty(), configuration)
                                    .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList result;
    if (entries.isEmpty())
        return result;
    const bool commonOnly = entries.size() == 1 && entries.first() == commonConfiguration;
    const QStringList candidates =
        configurationNames(element, commonOnly ? (WithCommon | PublicConfigurations) : PublicConfigurations);
    for (const QString &entry : entries) {
        if (!entry.contains(QLatin1Char('*'))) {
            const QString wanted = entry.toUpper();
            for (const QString &candidate : candidates) {
                if (candidate.toUpper() == wanted) {
                    result.append(candidate);
                    break;
                }
            }
            continue;
        }
        const QRegularExpression pattern = wildcardExpression(entry);
        for (const QString &candidate : candidates) {
            if (pattern.match(candidate).hasMatch())
                result.append(candidate);
        }
    }
    return result;
}

QStringList ProjectSystem::inheritedConfigurations(const ProjectElement *element, const QString &configuration) const
{
    const ProjectElement *solution = solutionElement(element);
    return solution ? solution->inheritedConfigurations(configuration) : QStringList();
}

// Stores the list as the solution configuration's inherited_configurations
// (creating the configuration when needed), rebuilds the table and emits
// configurationsChanged. An unchanged list does nothing.
void ProjectSystem::setInheritedConfigurations(ProjectElement *element, const QString &configuration,
                                               const QStringList &list)
{
    if (list == inheritedConfigurations(element, configuration))
        return;
    ProjectElement *solution = solutionElement(element);
    if (!solution)
        return;
    ProjectElement *child = solution->configuration(configuration);
    if (!child)
        child = createConfiguration(solution, configuration, PublicConfiguration);
    child->setAttribute(QStringLiteral("inherited_configurations"), list.join(QLatin1Char(';')));
    solution->updateInheritedConfigurations();
    Q_EMIT configurationsChanged(solution);
}

// Does not check for an existing configuration of the name.
ProjectElement *ProjectSystem::createConfiguration(ProjectElement *owner, const QString &name, int kind)
{
    if (!owner)
        return nullptr;
    m_propertyMemo.forget();
    std::unique_ptr<ProjectElement> created = createElement(QStringLiteral("configuration"));
    created->setDisplayName(name);
    ProjectElement *configuration = owner->appendChild(std::move(created));
    if (kind == InitialisedConfiguration)
        initialiseConfiguration(configuration);
    else if (kind == PrivateConfiguration)
        configuration->setAttribute(QStringLiteral("hidden"), QStringLiteral("Yes"));
    return configuration;
}

// Removes and deletes the configurations of the name in the whole subtree.
void ProjectSystem::removeConfiguration(ProjectElement *element, const QString &name)
{
    if (!element)
        return;
    ProjectElement *child = element->firstChildElement();
    while (child) {
        ProjectElement *next = child->nextSiblingElement();
        if (child->kind() == ProjectElement::Configuration) {
            if (child->displayName() == name)
                element->removeChild(child); // deleted here
        } else {
            removeConfiguration(child, name);
        }
        child = next;
    }
}

// The present set is the configurations the solution really has: the
// "Common" that configurationNames offers for an empty set is not one of
// them, and removing it would delete every "Common" configuration, with all
// its settings, from the whole tree.
// Creates the wanted names missing from the present set (flag 4 public,
// 2 private), removes the others, emits configurationsChanged.
void ProjectSystem::replaceConfigurations(ProjectElement *element, const QStringList &wanted, int flag)
{
    ProjectElement *solution = solutionElement(element);
    if (!solution)
        return;
    QStringList present;
    collectConfigurationNames(solution, present, flag);
    for (const QString &name : wanted) {
        if (present.contains(name))
            continue;
        createConfiguration(solution, name, flag == PrivateConfigurations ? PrivateConfiguration : PublicConfiguration);
        present.append(name); // a name wanted twice is made once
    }
    for (const QString &name : std::as_const(present)) {
        if (!wanted.contains(name))
            removeConfiguration(solution, name);
    }
    Q_EMIT configurationsChanged(solution);
}

ProjectElement *ProjectSystem::findConfiguration(ProjectElement *element, const QString &name, bool searchUp) const
{
    for (ProjectElement *level = element; level; level = searchUp ? level->parentElement() : nullptr) {
        if (ProjectElement *found = level->configuration(name))
            return found;
    }
    return nullptr;
}

bool ProjectSystem::renameConfiguration(ProjectElement *element, const QString &oldName, const QString &newName)
{
    if (!element)
        return false;
    if (oldName == newName)
        return true;
    if (!element->renameConfiguration(oldName, newName))
        return false;
    m_propertyMemo.forget();
    element->setModified(true);
    return true;
}

bool ProjectSystem::isSolution(const ProjectElement *element)
{
    return element && element->isKind(ProjectElement::Solution);
}

bool isPublicConfiguration(const ProjectElement *element)
{
    if (!element)
        return false;
    if (ProjectSystem::isSolution(element))
        return true;
    return element->isKind(ProjectElement::Configuration) && !element->hasAttribute(QStringLiteral("hidden"));
}

bool isPrivateConfiguration(const ProjectElement *element)
{
    if (!element)
        return false;
    if (ProjectSystem::isSolution(element))
        return true;
    return element->isKind(ProjectElement::Configuration) && element->hasAttribute(QStringLiteral("hidden"));
}

QChar forbiddenConfigurationCharacter(const QString &name)
{
    static const QString forbidden = QStringLiteral("/<>:\"\\|?*;");
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return c;
    }
    return QChar();
}
