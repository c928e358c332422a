#pragma once

// The environment settings the history tests' lists and windows keep their
// settings in: both stores in a temporary directory, for one test object.

#include "settings/environment/environmentsettings.h"

#include <QTemporaryDir>

#include <memory>

namespace helptest {

class HistorySettings
{
public:
    void start()
    {
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory.filePath(QStringLiteral("shared")),
                                                           m_directory.filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
    }
    void stop() { m_settings.reset(); }
    bool isValid() const { return m_directory.isValid(); }

private:
    QTemporaryDir m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
};

} // namespace helptest
