#pragma once

// A template's choice between named alternatives ("choose" with "choice"
// children), offered as an enumeration value on the new-project wizard's
// property page. Selecting an alternative applies its settings.

#include "project/propertyvalue.h"

#include <QString>

#include <memory>

class ProjectElement;
class XMLElement;

class ChooseInfoPropertyValue : public PropertyValue
{
public:
    // Binds the value to a new enumeration of the alternatives, which
    // selects the default alternative (and applies its settings) at once.
    ChooseInfoPropertyValue(XMLElement *chooseNode, ProjectElement *target, const QString &configuration);
    ~ChooseInfoPropertyValue() override;

    // The alternatives' settings cannot be applied twice: no copies.
    std::unique_ptr<PropertyValue> clone() const override { return nullptr; }
    // Binds to the definition and selects its default; null changes nothing.
    void setDefinition(const PropertyClass *definition);
    // Selects the alternative of that name and applies its settings through
    // the target's own project system; a name without an alternative is only
    // stored.
    void setPropertyValue(const QString &text) override;
    QString propertyValue() const override { return m_choice; }

    XMLElement *chooseNode() const { return m_chooseNode; }
    ProjectElement *target() const { return m_target; }
    QString configuration() const { return m_configuration; }

private:
    void applyChoice(XMLElement *choice);

    XMLElement *m_chooseNode;
    ProjectElement *m_target;
    QString m_configuration;
    QString m_choice;
    // The enumeration made for this value lives as long as the value.
    std::unique_ptr<PropertyClass> m_ownDefinition;
};
