#pragma once

// The environment settings of the build log's text page, read where they
// are used (the settings object may come and go in tests).

class EnvironmentPropertyValue;

namespace buildlogsettings {

// The setting of a key; null without environment settings or key.
EnvironmentPropertyValue *setting(const char *key);
// A Boolean setting's value; false without the setting.
bool flag(const char *key);

} // namespace buildlogsettings
