#include "settings/environment/hoststudioenvironmentsettings.h"

namespace {

using T = PropertyClass;
using F = EnvironmentSettingRow::Form;
using L = EnvironmentSettingRow::Loop;
using X = EnvironmentSettingRow::Extra;

// key, key tail, loop, type, form, minimum, maximum, special value, suffix, default, extra
const EnvironmentSettingRow gccHostRows[] = {
    {"Debug Terminal/Debug Terminal Command Line", nullptr, L::None, T::String, F::G, 0, 0, nullptr, nullptr,
     nullptr, X::None},
    {"Debug Terminal/TTY", nullptr, L::None, T::String, F::G, 0, 0, nullptr, nullptr, nullptr, X::None},
};

} // namespace

HostStudioEnvironmentSettings::HostStudioEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory,
                                                             const QString &versionDirectory,
                                                             const QStringList &codecNames)
    : EnvironmentSettings(startSaveTimer, sharedDirectory, versionDirectory, codecNames)
{
}

GCCHostStudioEnvironmentSettings::GCCHostStudioEnvironmentSettings(bool startSaveTimer,
                                                                   const QString &sharedDirectory,
                                                                   const QString &versionDirectory,
                                                                   const QStringList &codecNames)
    : HostStudioEnvironmentSettings(startSaveTimer, sharedDirectory, versionDirectory, codecNames),
      m_first(defineSettings(gccHostRows))
{
}
