#pragma once

#include "settings/environment/lumoraenvironmentsettings.h"

// Object-file settings of the ELF/DWARF layer.
class ElfDwarfLumoraEnvironmentSettings : public LumoraEnvironmentSettings
{
public:
    ElfDwarfLumoraEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory,
                                      const QString &versionDirectory, const QStringList &codecNames);

    EnvironmentPropertyValue *executableFileExtensions() const { return tableSetting(m_first + 0); }
    EnvironmentPropertyValue *archiveFileExtensions() const { return tableSetting(m_first + 1); }
    EnvironmentPropertyValue *objectFileExtensions() const { return tableSetting(m_first + 2); }
    EnvironmentPropertyValue *showElfHeader() const { return tableSetting(m_first + 3); }
    EnvironmentPropertyValue *useObjdumpForDisassembly() const { return tableSetting(m_first + 4); }

private:
    int m_first = 0;
};
