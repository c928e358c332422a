#pragma once

#include "settings/environment/environmentsettings.h"

// The settings of the host IDE: the common ones only.
class HostStudioEnvironmentSettings : public EnvironmentSettings
{
public:
    HostStudioEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory,
                                  const QString &versionDirectory, const QStringList &codecNames);
};

// The host IDE with GCC: the terminal that debugged programs run in.
class GCCHostStudioEnvironmentSettings : public HostStudioEnvironmentSettings
{
public:
    GCCHostStudioEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory,
                                     const QString &versionDirectory, const QStringList &codecNames);

    EnvironmentPropertyValue *debugTerminalCommandLine() const { return tableSetting(m_first + 0); }
    EnvironmentPropertyValue *debugTerminalTty() const { return tableSetting(m_first + 1); }

private:
    int m_first = 0;
};
