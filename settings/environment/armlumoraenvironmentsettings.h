#pragma once

#include "settings/environment/elfdwarflumoraenvironmentsettings.h"

// The ARM IDE's settings; the converter creates this one at start-up.
class ARMLumoraEnvironmentSettings : public ElfDwarfLumoraEnvironmentSettings
{
public:
    ARMLumoraEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory,
                                 const QString &versionDirectory, const QStringList &codecNames);

    // "ARM/Build/StudioDir Directory": "$(StudioDir)" unless the GUI string
    // table gives a default.
    EnvironmentPropertyValue *studioDirDirectory() const { return tableSetting(m_first); }

private:
    int m_first = 0;
};
