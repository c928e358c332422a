#pragma once

#include "settings/environment/environmentsettings.h"

// The settings of the target-oriented IDE: targets and their connection.
class LumoraEnvironmentSettings : public EnvironmentSettings
{
public:
    LumoraEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory, const QString &versionDirectory,
                              const QStringList &codecNames);

    EnvironmentPropertyValue *targets() const { return m_values[0]; }
    EnvironmentPropertyValue *initialisedTargets() const { return m_values[1]; }
    EnvironmentPropertyValue *autoConnect() const { return m_values[2]; }
    EnvironmentPropertyValue *autoDisconnect() const { return m_values[3]; }
    EnvironmentPropertyValue *identify() const { return m_values[4]; }
    EnvironmentPropertyValue *enableLoadVerification() const { return m_values[5]; }
    EnvironmentPropertyValue *enableProcessorCheck() const { return m_values[6]; }
    EnvironmentPropertyValue *enableDifferentialDownload() const { return m_values[7]; }
    EnvironmentPropertyValue *backgroundTargetScan() const { return m_values[8]; }

private:
    std::vector<EnvironmentPropertyValue *> m_values;
};
