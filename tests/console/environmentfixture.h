#pragma once

// The process's environment settings in a temporary folder, for console
// tests that read "Environment/...", "Debug Terminal/..." or "Terminal
// Emulator/..." settings. Make it in initTestCase and keep it for the run.

#include "settings/environment/environmentsettings.h"

#include <QTemporaryDir>

#include <memory>

namespace consoletest {

class EnvironmentFixture
{
public:
    EnvironmentFixture()
    {
        if (m_root.isValid())
            m_settings = std::make_unique<EnvironmentSettings>(false, m_root.filePath(QStringLiteral("shared")),
                                                               m_root.filePath(QStringLiteral("version")),
                                                               QStringList{QStringLiteral("UTF-8")});
    }
    EnvironmentSettings *settings() const { return m_settings.get(); }

private:
    QTemporaryDir m_root;
    std::unique_ptr<EnvironmentSettings> m_settings;
};

} // namespace consoletest
