#pragma once

#include "settings/environment/environmentsettings.h"

// The settings of the target-oriented IDE: targets and their connection.
class LumoraEnvironmentSettings : public EnvironmentSettings
{
public:
    LumoraEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory, const QString &versionDirectory,
                              const QStringList &codecNames);

    EnvironmentPropertyValue *targets() const { return tableSetting(m_first + 0); }
    EnvironmentPropertyValue *initialisedTargets() const { return tableSetting(m_first + 1); }
    EnvironmentPropertyValue *autoConnect() const { return tableSetting(m_first + 2); }
    EnvironmentPropertyValue *autoDisconnect() const { return tableSetting(m_first + 3); }
    EnvironmentPropertyValue *identify() const { return tableSetting(m_first + 4); }
    EnvironmentPropertyValue *enableLoadVerification() const { return tableSetting(m_first + 5); }
    EnvironmentPropertyValue *enableProcessorCheck() const { return tableSetting(m_first + 6); }
    EnvironmentPropertyValue *enableDifferentialDownload() const { return tableSetting(m_first + 7); }
    EnvironmentPropertyValue *backgroundTargetScan() const { return tableSetting(m_first + 8); }

private:
    int m_first = 0;
};
