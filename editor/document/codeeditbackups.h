#pragma once

// Backups beside saved files, kept by the code editor's document and the
// binary editor: the depth is process-wide (0 to 9, 1 at start).

#include "support/path.h"
#include "support/savesidefile.h"

#include <QString>

void setBackupDepth(int depth);
int backupDepth();
// P + ".bak" for 1, P + ".bak." + n for 2 to 9.
Path backupFileName(const Path &path, int n);
// Drops the oldest backup, shifts the others and keeps the file as its first
// backup; nothing changes when there is no file to keep.
void rotateBackups(const Path &path);
// The same in two halves for a save that may still fail (support/filesystem.h,
// keepAsideForBackup and placeFirstBackup): the old file kept aside beside
// it, by a hard link where possible, else by a copy (not held when there is
// no file or it could not be kept; removed when dropped unplaced), and,
// once the save has succeeded, the shift of the backups with that file as
// the first one. Nothing held shifts nothing: a save that could keep
// nothing aside loses no backup.
SaveSideFile copyAsideForBackup(const Path &path);
void keepAsFirstBackup(const Path &path, SaveSideFile oldCopy);
