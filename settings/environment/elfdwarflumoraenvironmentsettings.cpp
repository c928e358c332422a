#include "settings/environment/elfdwarflumoraenvironmentsettings.h"

namespace {

using T = PropertyClass;
using F = EnvironmentSettingRow::Form;
using L = EnvironmentSettingRow::Loop;
using X = EnvironmentSettingRow::Extra;

// key, key tail, loop, type, form, minimum, maximum, special value, suffix, default, extra
const EnvironmentSettingRow elfDwarfRows[] = {
    {"ElfDwarf/Environment/Executable File Extensions", nullptr, L::None, T::StringList, F::G, 0, 0, nullptr,
     nullptr, nullptr, X::None},
    {"ElfDwarf/Environment/Archive File Extensions", nullptr, L::None, T::StringList, F::G, 0, 0, nullptr, nullptr,
     nullptr, X::None},
    {"ElfDwarf/Environment/Object File Extensions", nullptr, L::None, T::StringList, F::G, 0, 0, nullptr, nullptr,
     nullptr, X::None},
    {"ElfDwarf/Environment/Show ELF Header", nullptr, L::None, T::Boolean, F::G, 0, 0, nullptr, nullptr, nullptr,
     X::None},
    {"ElfDwarf/Environment/Use Objdump For Disassembly", nullptr, L::None, T::Boolean, F::G, 0, 0, nullptr,
     nullptr, nullptr, X::None},
};

} // namespace

ElfDwarfLumoraEnvironmentSettings::ElfDwarfLumoraEnvironmentSettings(bool startSaveTimer,
                                                                     const QString &sharedDirectory,
                                                                     const QString &versionDirectory,
                                                                     const QStringList &codecNames)
    : LumoraEnvironmentSettings(startSaveTimer, sharedDirectory, versionDirectory, codecNames),
      m_first(defineSettings(elfDwarfRows))
{
}
