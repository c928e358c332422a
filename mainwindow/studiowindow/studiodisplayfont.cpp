/*
 * Picks the shared display font from the environment setting and stores it.
 */
#include "mainwindow/studiowindow/studiodisplayfont.h"

#include "editor/companions/defaultmonospacefont.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/fontsetting.h"
#include "support/gui/studiofonts.h"

#include <QFontInfo>

void applyDisplayFontSetting()
{
    const QFont fallback = defaultMonospaceFont(-1);
    const EnvironmentPropertyValue *value = environmentSetting(QStringLiteral("Environment/Application Monospace Font"));
    QFont font = value ? fontSetting(*value, fallback) : fallback;
    // QFont holds only the request; QFontInfo tells what the system matched, so a substituted
    // family is caught here. The requested point size is kept.
    if (!QFontInfo(font).fixedPitch())
        font = defaultMonospaceFont(font.pointSize());
    setSharedDisplayFont(font);
}
