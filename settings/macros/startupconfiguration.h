#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>

#include <functional>

class MacroTable;

// The installation's start-up configuration: "bin/config.xml" below the
// installation directory, read once through the XML preprocessor (attribute
// expansion on). Anywhere in the file, in document order:
//   <setting name=".." value=".." [expand="no"]/>              named settings
//   <system-macro name=".." value=".." [expand="no"]/>         system macro values
//   <environment-variable name=".." value=".." [expand="no"]/> process environment
// Values may refer to $(StudioDir), $(UserHomeDir) and $(UserDataDir); every
// other reference is removed (see expandConfigurationValue). The kept document
// also carries environment-setting definitions, packages to install and GUI
// customisations for the parts that read them.
class StartupConfiguration
{
public:
    // A configuration of its own (tests, tools); the process has one through
    // instance(). The table receives the system macros; it is not owned.
    explicit StartupConfiguration(MacroTable *macros);

    // The process's configuration, created by the first call with its table;
    // later calls ignore the argument. Never destroyed.
    static StartupConfiguration &instance(MacroTable *macros);

    // Reads the file the first time only, also when it is missing or broken.
    // A broken file is reported to the diagnostic log ("error") and changes
    // nothing.
    void load(const QString &installationDirectory);
    bool isLoaded() const { return m_loaded; }

    // The stored text (an empty value too), else the default.
    QString setting(const QString &name, const QString &defaultValue = QString()) const;
    void setSetting(const QString &name, const QString &value) { m_settings.insert(name, value); }
    const QMap<QString, QString> &settings() const { return m_settings; }

    // The packages that "package" elements name and that are not installed
    // yet, each with the local file to install it from ("url" with macros
    // expanded). The package system answers whether a name is installed.
    // An element without "url", or whose URL is no local file, is reported
    // to the diagnostic log ("error") and passed over.
    QMap<QString, QString> packagesToInstall(const std::function<bool(const QString &name)> &isInstalled) const;

    // Applies the "environment-setting" elements to the process's environment
    // settings: an existing setting takes "value" and "default-value", a new
    // one is defined from the element's attributes. Does nothing while no
    // environment settings object exists. Defined beside the environment
    // settings, which this header must not depend on.
    void defineEnvironmentSettings() const;

    // The preprocessed document of the last successful load.
    const QDomDocument &document() const { return m_document; }
    MacroTable *macroTable() const { return m_macros; }

private:
    QDomDocument m_document;
    bool m_loaded = false;
    QMap<QString, QString> m_settings;
    MacroTable *m_macros;
};

// The name under which the environment-settings code knows the same object.
using InstallationConfiguration = StartupConfiguration;

// The value of a setting, system-macro or environment-variable element:
// its "value", unchanged when "expand" is "no" in any letter case; otherwise
// every "$(name)" is replaced, scanning again from the start after each
// replacement: StudioDir by the installation directory, UserHomeDir by the
// home directory, UserDataDir by the user's data directory, any other name
// (an empty one too) by nothing. A "$(" without a later ")" ends the scan.
// A directory that keeps bringing references back stops the scan after
// maximumConfigurationReplacements replacements, with a warning.
QString expandConfigurationValue(const QDomElement &element, const QString &studioDirectory);
constexpr int maximumConfigurationReplacements = 256;
