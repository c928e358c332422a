#pragma once

// Environment settings for the editor tests: a temporary set for a test's
// lifetime, and setting one value from its text.

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace editortest {

// Sets an environment setting from its text; the key must exist.
inline void setSetting(const char *key, const QString &text)
{
    EnvironmentPropertyValue *value = environmentSettings->setting(QString::fromLatin1(key));
    QVERIFY2(value, key);
    value->setPropertyValue(text);
}

// Environment settings in a temporary directory, for a test's lifetime.
class TemporarySettings
{
public:
    TemporarySettings()
        : settings(std::make_unique<EnvironmentSettings>(false, root.filePath(QStringLiteral("shared")),
                                                         root.filePath(QStringLiteral("version")),
                                                         QStringList{QStringLiteral("UTF-8")}))
    {
        // The IDE's default, which settings made without the GUI texts lack:
        // an editor folds only while its folding margin is on.
        if (EnvironmentPropertyValue *margin = settings->setting(QStringLiteral("Text Editor/Fold Gutter")))
            margin->setValue(true);
    }

    QTemporaryDir root;
    std::unique_ptr<EnvironmentSettings> settings;
};

} // namespace editortest
