#include "settings/macros/installationrecord.h"

#include "settings/macros/version.h"

InstallationRecord::InstallationRecord(const QString &name, const QString &version, const QString &path)
    : name(name), path(path)
{
    parseVersion(version, &major, &minor, &revision, &extra, &buildId);
}
