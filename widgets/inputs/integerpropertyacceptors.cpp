/*
 * Loads a bound integer setting into a line edit or a spin box at construction and writes it back
 * in accept(), the line edit as text and the spin box as a number.
 */
#include "widgets/inputs/integerpropertyacceptors.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"

IntegerLineEditPropertyAcceptor::IntegerLineEditPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : QLineEdit(parent), PropertyAcceptorInterface(value)
{
    if (!value)
        return;
    setText(value->stringValue());
    setWhatsThis(value->description());
}

void IntegerLineEditPropertyAcceptor::accept()
{
    if (PropertyValue *value = propertyValue())
        value->setStringValue(text());
}

IntegerSpinBoxPropertyAcceptor::IntegerSpinBoxPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : QSpinBox(parent), PropertyAcceptorInterface(value)
{
    setSingleStep(1);
    if (!value)
        return;
    if (const PropertyClass *definition = value->propertyClass()) {
        // The range is set before the value because QSpinBox clamps setValue() to its current
        // range. That is 0 to 99 by default, so a stored 500 would come up as 99 if the order were
        // reversed.
        setRange(definition->minimum(), definition->maximum());
        if (!definition->specialValue().isEmpty())
            setSpecialValueText(definition->specialValue());
        if (!definition->suffix().isEmpty())
            setSuffix(QLatin1Char(' ') + definition->suffix());
    }
    setValue(value->intValue());
    setWhatsThis(value->description());
}

void IntegerSpinBoxPropertyAcceptor::accept()
{
    if (PropertyValue *bound = propertyValue())
        bound->setValue(value());
}
