#pragma once

// Environment settings of their own for one test function, in a fresh
// temporary folder: made from init(), dropped from cleanup(), so that no test
// sees what another one stored.

#include "settings/environment/environmentsettings.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class ScratchEnvironment
{
public:
    // False when the temporary folder cannot be made.
    bool make()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        if (!m_directory->isValid())
            return false;
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        return true;
    }
    void drop()
    {
        m_settings.reset();
        m_directory.reset();
    }

    EnvironmentSettings *settings() const { return m_settings.get(); }
    EnvironmentSettings *operator->() const { return m_settings.get(); }

private:
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
};
