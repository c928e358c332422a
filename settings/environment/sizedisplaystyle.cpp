#include "settings/environment/sizedisplaystyle.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

int sizeDisplayStyle()
{
    if (!environmentSettings)
        return 0;
    const PropertyValue *value = environmentSettings->setting(QStringLiteral("Environment/Size Display Unit"));
    if (!value)
        return 0;
    const int style = value->intValue();
    return style >= 0 && style <= 2 ? style : 0;
}
