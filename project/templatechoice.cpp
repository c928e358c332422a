#include "project/templatechoice.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/propertyclass.h"

namespace {

// Element children up to the first child that is not an element.
template<typename Visit>
void forEachLeadingElement(XMLElement *parent, Visit visit)
{
    for (XMLNode *node = parent ? parent->firstChild() : nullptr; node && node->isElement(); node = node->nextSibling()) {
        if (!visit(static_cast<XMLElement *>(node)))
            return;
    }
}

} // namespace

ChooseInfoPropertyValue::ChooseInfoPropertyValue(XMLElement *chooseNode, ProjectElement *target,
                                                 const QString &configuration)
    : m_chooseNode(chooseNode), m_target(target), m_configuration(configuration)
{
    QStringList names;
    forEachLeadingElement(chooseNode, [&names](XMLElement *child) {
        if (child->nameBytes() == "choice")
            names.append(templateAttribute(child, "name"));
        return true;
    });
    m_ownDefinition = std::make_unique<PropertyClass>(
        QString(), PropertyClass::Enumeration, names, QString(), QStringLiteral("Choose"),
        templateAttribute(chooseNode, "name"), QString(), templateAttribute(chooseNode, "default"), 0, quint8(0));
    setDefinition(m_ownDefinition.get());
}

ChooseInfoPropertyValue::~ChooseInfoPropertyValue() = default;

void ChooseInfoPropertyValue::setDefinition(const PropertyClass *definition)
{
    if (!definition)
        return;
    PropertyValue::setDefinition(definition);
    setReadOnly(definition->isReadOnly());
    setPropertyValue(definition->defaultValue());
    // A template's choice is no setting of the environment: it stays out of
    // the listing of changed settings.
    setReportable(false);
}

void ChooseInfoPropertyValue::setPropertyValue(const QString &text)
{
    m_choice = text;
    XMLElement *chosen = nullptr;
    forEachLeadingElement(m_chooseNode, [&](XMLElement *child) {
        if (child->nameBytes() == "choice" && child->hasAttribute("name") && templateAttribute(child, "name") == text) {
            chosen = child;
            return false;
        }
        return true;
    });
    if (chosen)
        applyChoice(chosen);
}

void ChooseInfoPropertyValue::applyChoice(XMLElement *choice)
{
    // The target's own project system: there is no other in the converter
    // or in a test.
    ProjectSystem *system = m_target ? m_target->projectSystem() : nullptr;
    if (!system)
        return;
    forEachLeadingElement(choice, [&](XMLElement *setting) {
        const QString name = templateAttribute(setting, "name");
        const QString value = templateAttribute(setting, "value");
        if (setting->nameBytes() == "property") {
            if (const PropertyClass *definition = system->findPropertyClass(name))
                system->setPropertyValue(m_target, definition, m_configuration, value);
        } else if (setting->nameBytes() == "propertygroup") {
            PropertyValueGroupAccess *groups = system->propertyValueGroupAccess();
            const PropertyClass *group =
                groups ? groups->findGroup(m_target, m_configuration, name,
                                           system->isCppProject(m_target, m_configuration))
                       : nullptr;
            if (group) {
                if (std::unique_ptr<PropertyValue> groupValue = groups->groupValue(group, m_target, m_configuration))
                    groupValue->setPropertyValue(value);
            }
        }
        return true;
    });
}
