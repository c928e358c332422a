#pragma once

// Readers of one environment setting for the editor; without a settings
// object, or for a key none defines, the fallback.

#include <QString>

class EnvironmentPropertyValue;

namespace codeEditSettings {

EnvironmentPropertyValue *value(const QString &key);
bool boolean(const char *key, bool fallback);
int integer(const QString &key, int fallback);
int integer(const char *key, int fallback);
QString text(const char *key);

} // namespace codeEditSettings
