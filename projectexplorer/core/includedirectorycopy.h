#pragma once

// Copies an include directory of an installation into a project: every
// file and directory below the source, recreated below the destination.
// Symbolic links to directories are not followed (a link loop would never
// end; a link out of the tree would copy what is not the include tree), and
// the copy goes no deeper than a bound; each is an error in the log naming
// the directory. A file that cannot be copied is an error too; the copy
// goes on with the next entry.

#include <QString>

class BuildLogSink;

constexpr int maximumIncludeCopyDepth = 64;

// False when anything was left out or failed.
bool copyIncludeDirectory(const QString &source, const QString &destination, BuildLogSink *log);
