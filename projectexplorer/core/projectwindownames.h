#pragma once

// The names the Project window stores when it adds files, makes folders
// dynamic and pastes elements: absolute paths are written relative to a
// replace macro (tried in list order) or to the project's directory, and a
// pasted element gets a name no sibling has.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A replace macro: its name and its value (a directory, or empty).
using ReplaceMacro = QPair<QString, QString>;

// The "file_name" stored for a file added at `path`: a relative path as it
// is; else "$(M)/dir/file" or "$(M)/file" for the first macro whose
// directory holds the file's directory (no ".." step); else relative to the
// project directory where a relative path exists, else absolute.
QString storedFileName(const QString &path, const QList<ReplaceMacro> &macros, const QString &projectDirectory);

// The source folder stored for a dynamic folder: a relative path as it is;
// else "$(M)/rest" or "$(M)" for the first macro at or above it; else
// relative to the project directory ("." for the directory itself) where a
// relative path exists, else absolute.
QString storedSourceFolder(const QString &path, const QList<ReplaceMacro> &macros, const QString &projectDirectory);

// `name` when no sibling has it, else "Copy of " + name, else
// "Copy (n) " + name for the first free n from 2.
QString pasteName(const QString &name, const QStringList &siblings);
