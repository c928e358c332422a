#pragma once

#include <QString>

#include <memory>

class EnvironmentSettings;
class MacroTable;

// The framework services a conversion needs, prepared in two steps so that
// "-rootuserdir" from the command line can take effect before anything is
// formed from the root user data directory:
//   the constructor: the system macro table, the installation directories
//     (one level above the executable's) and the installation's
//     "bin/config.xml";
//   formUserData: the root user data directory (the command line's, else the
//     configuration's "root-user-dir", else TESSARY_ROOT_USER_DIR, else the
//     default), the ARM environment settings, the studio macros and the
//     package-directory macros.
// Failures throw HException. Nothing is written outside the user data
// directory.
class ConverterStartup
{
public:
    ConverterStartup();
    ~ConverterStartup();
    ConverterStartup(const ConverterStartup &) = delete;
    ConverterStartup &operator=(const ConverterStartup &) = delete;

    // Which environment settings the user data is formed with: the ARM
    // product's, or the GCC host IDE's.
    enum class Settings { ARM, GCCHost };

    // `rootUserDirectory` is used when `given` is set.
    void formUserData(bool given, const QString &rootUserDirectory, Settings settings = Settings::ARM);

    MacroTable *macroTable() const { return m_macros.get(); }

private:
    std::unique_ptr<MacroTable> m_macros;
    std::unique_ptr<EnvironmentSettings> m_settings;
};
