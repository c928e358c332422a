#pragma once

#include "settings/environment/lumoraenvironmentsettings.h"

// Object-file settings of the ELF/DWARF layer.
class ElfDwarfLumoraEnvironmentSettings : public LumoraEnvironmentSettings
{
public:
    ElfDwarfLumoraEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory,
                                      const QString &versionDirectory, const QStringList &codecNames);

    EnvironmentPropertyValue *executableFileExtensions() const { return m_values[0]; }
    EnvironmentPropertyValue *archiveFileExtensions() const { return m_values[1]; }
    EnvironmentPropertyValue *objectFileExtensions() const { return m_values[2]; }
    EnvironmentPropertyValue *showElfHeader() const { return m_values[3]; }
    EnvironmentPropertyValue *useObjdumpForDisassembly() const { return m_values[4]; }

private:
    std::vector<EnvironmentPropertyValue *> m_values;
};
