#include "editor/document/codeeditbackups.h"

#include "support/filesystem.h"

#include <algorithm>
#include <utility>

namespace {

int &backupDepthValue()
{
    static int depth = 1;
    return depth;
}

} // namespace

void setBackupDepth(int depth)
{
    backupDepthValue() = std::clamp(depth, 0, 9);
}

int backupDepth()
{
    return backupDepthValue();
}

Path backupFileName(const Path &path, int n)
{
    return Path(backupName(path.toString(), n, BackupNames::Bak));
}

void rotateBackups(const Path &path)
{
    // Kept aside, not moved: the file stays in place until its successor is
    // complete and renamed over it.
    placeFirstBackup(path.toString(), keepAsideForBackup(path.toString()), backupDepth(), BackupNames::Bak);
}

SaveSideFile copyAsideForBackup(const Path &path)
{
    return keepAsideForBackup(path.toString());
}

void keepAsFirstBackup(const Path &path, SaveSideFile oldCopy)
{
    placeFirstBackup(path.toString(), std::move(oldCopy), backupDepth(), BackupNames::Bak);
}
