#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

class ProjectElement;
class ProjectSystem;

// What the importers share: reading foreign XML files, DOM look-ups, path
// texts, the working-directory stack, directory walks and a few solution-tree
// operations. Failures throw HException with a message for the user.

// The file parsed by Qt's DOM (no namespace processing). Throws "Cannot open
// <path> for reading", or the parser's message followed by " line: <n>
// column: <n>".
QDomDocument loadXmlDocument(const QString &path);

// The first direct child element named exactly `tagName`; null when none.
QDomElement childElement(const QDomElement &parent, const QString &tagName);
// The text of that child when its first child node is text or CDATA, else
// empty (also when the child is missing).
QString childText(const QDomElement &parent, const QString &tagName);

// True for "/..." and for a drive path ("C:/...", "C:\..."), which foreign
// workspaces written elsewhere hold.
bool isAbsoluteWorkspacePath(const QString &path);
// A ';'-separated list of directories relative to the project directory in
// "$(ProjectDir)" form: "." becomes "$(ProjectDir)", a relative directory
// "$(ProjectDir)/dir"; absolute directories stay as they are (normalised).
// Empty parts are dropped.
QString projectDirectoryList(const QString &list);
// Resolves a workspace's path text against the directory of the file that
// holds it: '\' becomes '/', relative paths are joined to `baseDirectory`.
QString resolveWorkspacePath(const QString &path, const QString &baseDirectory);

// Remembers the working directory and, for a non-empty `dir`, changes to it.
// A null `dir` only remembers. Throws "directory <dir> does not exist" when a
// non-null `dir` names nothing, "cannot change to directory <dir>" when the
// change fails.
void pushDirectory(const QString &dir);
// Returns to the directory remembered last (nothing on an empty stack).
// Throws "cannot change to directory <dir>" when that fails.
void popDirectory();
int directoryStackDepth();

// Appends "<dir>/<...>/<name>" for every file below `dir` (hidden entries
// included) whose name the wildcard matches as a whole; depth first, entries
// of a directory in name order ignoring case. A directory reached again
// (through a symbolic link) is not entered twice, and a link to a directory
// outside `dir` is not followed.
void findFiles(const QString &dir, const QString &pattern, QStringList &list);

// Adds the source files below `dir` (suffixes c, cpp, cxx, h, hpp, hxx, txt,
// asm, s; exactly, case-sensitively) that no file filter of the options
// excludes, with sub-folders for sub-directories; directories whose names
// begin with '.' are skipped, none is entered twice, and a link to a
// directory outside `root` (by default `dir`) is not followed. File paths are
// stored as "<dir>/<name>", unchanged.
void addDirectoryContents(ProjectSystem *projectSystem, ProjectElement *folder, const QString &dir,
                          const QString &root = QString());
bool isSourceFileName(const QString &fileName);

// When the property's values in "Debug" and "Release" are equal, sets that
// value in "Common" and drops the element's own settings in the two.
void hoistCommonSetting(ProjectSystem *projectSystem, ProjectElement *element, const QString &propertyName);

// A new, unsaved solution named `name` (file `<directory>/<name>.kwp`),
// attributes "version" 2 and "target" `targetCode` (when not 0); it becomes
// the project system's solution.
ProjectElement *createSolution(ProjectSystem *projectSystem, const QString &name, const QString &directory,
                               int targetCode);
