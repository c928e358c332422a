/*
 * Converts between QFont and its text form, so that settings store fonts as strings.
 */
#include "support/gui/fontsetting.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"

QFont fontSetting(const PropertyValue &value, const QFont &fallback)
{
    QString text = value.propertyValue();
    // Without a property class there is no default text, and an empty value goes to the fallback.
    if (text.isEmpty() && value.propertyClass())
        text = value.propertyClass()->defaultValue();
    if (text.isEmpty())
        return fallback;
    QFont font;
    font.fromString(text);
    return font;
}

void setFontSetting(PropertyValue &value, const QFont &font)
{
    value.setPropertyValue(font.toString());
}
