#include "settings/environment/lumoraenvironmentsettings.h"

namespace {

using T = PropertyClass;
using F = EnvironmentSettingRow::Form;
using L = EnvironmentSettingRow::Loop;
using X = EnvironmentSettingRow::Extra;

// key, key tail, loop, type, form, minimum, maximum, special value, suffix, default, extra
const EnvironmentSettingRow lumoraRows[] = {
    {"Target/Targets", nullptr, L::None, T::String, F::I, 0, 0, nullptr, nullptr, "", X::None},
    {"Target/Initialised Targets", nullptr, L::None, T::StringList, F::I, 0, 0, nullptr, nullptr, "", X::None},
    {"Target/Auto Connect", nullptr, L::None, T::Boolean, F::G, 0, 0, nullptr, nullptr, nullptr, X::None},
    {"Target/Auto Disconnect", nullptr, L::None, T::Boolean, F::G, 0, 0, nullptr, nullptr, nullptr, X::None},
    {"Target/Identify", nullptr, L::None, T::Boolean, F::G, 0, 0, nullptr, nullptr, nullptr, X::None},
    {"Target/Enable Load Verification", nullptr, L::None, T::Boolean, F::G, 0, 0, nullptr, nullptr, nullptr, X::None},
    {"Target/Enable Processor Check", nullptr, L::None, T::Boolean, F::G, 0, 0, nullptr, nullptr, nullptr, X::None},
    {"Target/Enable Differential Download", nullptr, L::None, T::Boolean, F::G, 0, 0, nullptr, nullptr, nullptr,
     X::None},
    {"Environment/Targets Window/Background Target Scan", nullptr, L::None, T::Boolean, F::G, 0, 0, nullptr,
     nullptr, nullptr, X::None},
};

} // namespace

LumoraEnvironmentSettings::LumoraEnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory,
                                                     const QString &versionDirectory, const QStringList &codecNames)
    : EnvironmentSettings(startSaveTimer, sharedDirectory, versionDirectory, codecNames),
      m_first(defineSettings(lumoraRows))
{
}
