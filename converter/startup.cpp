/*
 * Prepares the macro table, configuration and environment settings that a conversion works with.
 * The constructor loads the configuration; formUserData then sets the root directory, builds the
 * settings object from it and extends the same macro table. Directories pass between these steps
 * through free functions, so the order of calls matters.
 */
#include "converter/startup.h"

#include "project/builtinproperties.h"
#include "settings/environment/armlumoraenvironmentsettings.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/hoststudioenvironmentsettings.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/startupconfiguration.h"
#include "settings/macros/studiomacros.h"
#include "support/installation.h"

ConverterStartup::ConverterStartup() : m_macros(std::make_unique<MacroTable>())
{
    setInstallDirectory(executablePath(), 1);
    // Reads back the directory set just above, so the two calls cannot be swapped.
    StartupConfiguration::instance(m_macros.get()).load(installDirectory().toString());
}

ConverterStartup::~ConverterStartup()
{
    // The settings object writes its files when destroyed; the converter
    // changes no setting, so they are left as they are.
    (void)m_settings.release();
}

// Call once per object: a second call would replace m_settings, and destroying the first settings
// object writes its files.
void ConverterStartup::formUserData(bool given, const QString &rootUserDirectory, Settings settings)
{
    const StartupConfiguration &configuration = StartupConfiguration::instance(m_macros.get());
    // The flag alone decides, so an empty directory that was given still overrides the
    // configuration.
    setRootUserDirectory(given ? rootUserDirectory : configuration.setting(QStringLiteral("root-user-dir")));

    // The settings object makes itself the process's environment settings.
    if (settings == Settings::GCCHost)
        m_settings = std::make_unique<GCCHostStudioEnvironmentSettings>(
            false, ::rootUserDirectory(), userDataDirectory(), textCodecNames(true, true));
    else
        m_settings = std::make_unique<ARMLumoraEnvironmentSettings>(false, ::rootUserDirectory(), userDataDirectory(),
                                                                    textCodecNames(true, true));
    defineStudioMacros(*m_macros, installDirectory().toString());

    const EnvironmentPropertyValue *destination =
        m_settings->setting(QStringLiteral("Environment/Package/Destination Directory"));
    // Only an absent setting selects the default; one present but empty is passed on empty.
    const QString packages = destination ? destination->stringValue() : QStringLiteral("$(StudioUserDir)/packages");
    setPackagesDirectory(*m_macros, packages);
}
