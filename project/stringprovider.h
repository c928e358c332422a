#pragma once

#include <QString>

// The GUI string table as property definitions see it: the text for a key
// such as "name.page". One provider serves the whole process; the GUI builder
// installs it, and before that (always, in the converter) there is none.
class StringProvider
{
public:
    virtual ~StringProvider() = default;
    virtual QString string(const QString &key) const = 0;

    // The process-wide provider, or null. Not owned: the installer keeps it
    // alive until it installs null again.
    static const StringProvider *instance();
    static void setInstance(const StringProvider *provider);
};
