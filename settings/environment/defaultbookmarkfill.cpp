#include "settings/environment/defaultbookmarkfill.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/environment/flagcolours.h"

int defaultBookmarkFill()
{
    if (!environmentSettings)
        return 0;
    const PropertyValue *value = environmentSettings->setting(QStringLiteral("Environment/Bookmark Default Fill"));
    return value ? bookmarkFillFromName(value->propertyValue()) : 0;
}
