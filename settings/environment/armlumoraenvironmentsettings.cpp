#include "settings/environment/armlumoraenvironmentsettings.h"

namespace {

using T = PropertyClass;
using F = EnvironmentSettingRow::Form;
using L = EnvironmentSettingRow::Loop;
using X = EnvironmentSettingRow::Extra;

// key, key tail, loop, type, form, minimum, maximum, special value, suffix, default, extra
const EnvironmentSettingRow armRows[] = {
    {"ARM/Build/StudioDir Directory", nullptr, L::None, T::DirPath, F::G, 0, 0, nullptr, nullptr, "$(StudioDir)",
     X::DefaultWhenEmpty},
};

} // namespace

ARMLumoraEnvironmentSettings::ARMLumoraEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory,
                                                           const QString &versionDirectory,
                                                           const QStringList &codecNames)
    : ElfDwarfLumoraEnvironmentSettings(startSaveTimer, sharedDirectory, versionDirectory, codecNames),
      m_first(defineSettings(armRows))
{
}
