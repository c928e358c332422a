#pragma once

// The environment settings the package manager reads, by key.

#include <QString>

// The setting's text; empty when it is unset or unknown.
QString packageManagerSetting(const char *key);
// True exactly when the setting reads "Yes".
bool packageManagerSettingIsYes(const char *key);
