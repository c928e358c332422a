#pragma once

// Environment settings of a temporary root holding the two settings the
// tests of setting-bound commands and controls bind to: a Boolean ("Test/Wrap
// Lines", default "No") and an enumeration ("Test/Colour": Red, Green, Blue;
// default Blue). The global environment settings are these while they live.

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QTemporaryDir>

struct BoundSettings
{
    QTemporaryDir directory;
    EnvironmentSettings settings{false, directory.filePath(QStringLiteral("shared")),
                                 directory.filePath(QStringLiteral("version")), {QStringLiteral("UTF-8")}};
    EnvironmentPropertyValue *flag = settings.adoptSetting(
        std::make_unique<PropertyClass>(QStringLiteral("Test/Wrap Lines"), QStringLiteral("(Internal)"),
                                        QStringLiteral("Test"), QStringLiteral("Wrap Lines"),
                                        QStringLiteral("Wrap long lines at the window edge"), false, 0),
        EnvironmentSettings::VersionStore);
    EnvironmentPropertyValue *choice = settings.adoptSetting(
        std::make_unique<PropertyClass>(QStringLiteral("Test/Colour"), PropertyClass::Enumeration,
                                        QStringList{QStringLiteral("Red"), QStringLiteral("Green"),
                                                    QStringLiteral("Blue")},
                                        QStringLiteral("(Internal)"), QStringLiteral("Test"), QStringLiteral("Colour"),
                                        QStringLiteral("The colour"), QStringLiteral("Blue"), 0, 0),
        EnvironmentSettings::VersionStore);
};
