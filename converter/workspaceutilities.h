#pragma once

#include "converter/foreignxmldocument.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

class ProjectElement;
class ProjectSystem;

// What the importers share: reading foreign XML files, DOM look-ups, path
// texts, directory walks and a few solution-tree operations. Relative paths
// are resolved against a directory the caller names, never against the
// process's working directory. Failures throw HException with a message for
// the user.

// The file parsed as XML without namespace processing; a relative `path` is
// taken from `baseDirectory`. Throws "Cannot open <path> for reading", the
// limit the file goes past (foreignxml.h), or "<path>: " and the parser's
// message followed by " line: <n> column: <n>".
// With `collapse`, the elements it names are read as ForeignXmlCollapse says.
// The messages name the file `shownName`, or `path` when that is empty.
ForeignXmlDocument loadXmlDocument(const QString &path, const QString &baseDirectory,
                                   const ForeignXmlCollapse *collapse = nullptr, const QString &shownName = {});

// The first direct child element named exactly `tagName`; null when none.
ForeignXmlElement childElement(const ForeignXmlElement &parent, const QString &tagName);
// The text of that child when its first child node is text or CDATA, else
// empty (also when the child is missing).
QString childText(const ForeignXmlElement &parent, const QString &tagName);
// The same text as UTF-8 bytes, valid while the document lives.
QByteArrayView childTextBytes(const ForeignXmlElement &parent, const QString &tagName);

// True for "/..." and for a drive path ("C:/...", "C:\..."), which foreign
// workspaces written elsewhere hold.
bool isAbsoluteWorkspacePath(const QString &path);
// "warning: <text>" on standard error: the conversion goes on.
void printWarning(const QString &text);
// A progress line on standard output. The lines are part of the result: one
// that cannot be written (a reader that went away, a full disk) throws at
// once, before the solution being written is put in place.
void printLine(const QString &text);

// Refuses an input of the command line (a null one: the working directory)
// that cannot be converted as it stands, with a message that begins with the
// input as given and says what it is: "'' is no file or directory", "ws: a
// link that points to itself", a link in a loop or to nothing, a relative
// input when the working directory cannot be named (a path longer than the
// system takes). An input that names nothing gets the importer's own message for
// it: "directory <input> does not exist" for a directory, "Cannot open
// <input> for reading: <reason>" for a file.
void checkInputPath(const QString &input, const QString &baseDirectory, bool directory);

// A path element of a foreign workspace as the converter writes it: the
// white space around it (blanks, tabs, line ends) trimmed, then every '\'
// made '/' and one trailing '/' dropped (toForwardSlashes). White space
// inside stays: a folder may be called "My Inc".
QString workspacePath(const QString &text);
// The entries of a list of a foreign workspace, separated by ';' or line
// ends, each trimmed of the white space around it; entries blank after
// trimming are dropped.
QStringList workspaceListEntries(const QString &list);

// A list of directories relative to the project directory (entries as
// workspaceListEntries takes them) in "$(ProjectDir)" form, separated by
// ';': "." becomes "$(ProjectDir)", a relative directory
// "$(ProjectDir)/dir"; absolute directories stay as they are (each entry
// made a workspacePath).
QString projectDirectoryList(const QString &list);
// Resolves a workspace's path text against the directory of the file that
// holds it: '\' becomes '/', relative paths are joined to `baseDirectory`.
QString resolveWorkspacePath(const QString &path, const QString &baseDirectory);

// Bytes as a reader can see them: printable ASCII as it is, a backslash and
// every other byte as "\xNN".
QString escapedBytes(const QByteArray &bytes);
// The message for a file name that cannot be decoded (no valid UTF-8): says
// so and names the bytes, escaped.
QString undecodableNameMessage(const QByteArray &bytes);

// The directory that `dir` names, a relative `dir` taken from
// `baseDirectory`: absolute, with symbolic links resolved. A null `dir` names
// the base directory. Throws "directory <dir> does not exist" when nothing of
// that name exists and "cannot change to directory <dir>" when it is no
// directory.
QString workspaceDirectory(const QString &dir, const QString &baseDirectory);

// Appends "<dir>/<...>/<name>" for every file below `dir` (taken from
// `baseDirectory` when relative; hidden entries included) whose name the
// wildcard matches as a whole; depth first, entries of a directory in name
// order ignoring case. A directory reached again (through a symbolic link) is
// not entered twice, and a link to a directory outside `dir` is not followed.
// Version-control directories (.git, .svn, .hg, .bzr) are not entered. A
// directory that cannot be listed (unreadable, or holding a name that cannot
// be decoded: undecodableNameMessage) is an error, since what lies below it
// would be lost unseen; one whose name begins with '.' is passed over with a
// warning instead (no source file is ever taken from such a directory). Matching
// entries that are no regular file (directories, devices) go to `others`
// when given, so that the caller can refuse them rather than pass them over.
void findFiles(const QString &baseDirectory, const QString &dir, const QString &pattern, QStringList &list,
               QStringList *others = nullptr);

// Adds the source files below `dir` (taken from `baseDirectory` when
// relative; suffixes c, cpp, cxx, h, hpp, hxx, txt, asm, s; exactly,
// case-sensitively) whose names no pattern of `fileFilters` matches, with
// sub-folders for sub-directories; directories whose names begin with '.' are
// skipped, none is entered twice, and a link to a directory outside `root`
// (by default `dir`) is not followed. File paths are stored as
// "<dir>/<name>", unchanged. An entry whose name cannot be decoded is an
// error, as for findFiles.
void addDirectoryContents(ProjectSystem *projectSystem, ProjectElement *folder, const QString &baseDirectory,
                          const QString &dir, const QList<QRegularExpression> &fileFilters,
                          const QString &root = QString());
bool isSourceFileName(const QString &fileName);

// When the property's values in "Debug" and "Release" are equal, sets that
// value in "Common" and drops the element's own settings in the two.
void hoistCommonSetting(ProjectSystem *projectSystem, ProjectElement *element, const QString &propertyName);

// Sets the element's own value of `key` in the configuration. Through the
// registered definition when the project system has one, else as the
// attribute of the element's configuration child (created when missing), so
// that the value reaches the solution file either way.
void setConverterProperty(ProjectSystem *projectSystem, ProjectElement *element, const QString &key,
                          const QString &configuration, const QString &value);
// Sets each "property=value" of the command line's "-P" options in
// "Common" of the project; names no definition is registered for are
// passed over without a message.
void setExtraProperties(ProjectSystem *projectSystem, ProjectElement *project, const QStringList &extraProperties);
// The warnings for the "-P" settings setExtraProperties leaves out, since
// no property of the converter's project system has their name: "-P
// <setting> is not carried into the solution: the converter knows no
// property <name>", once for each setting.
QStringList unknownExtraPropertyWarnings(ProjectSystem *projectSystem, const QStringList &extraProperties);
// Warns of each "-P" setting (once: `reported` holds those warned of) that
// the importer's own values replaced in the project: another value in
// "Common", or one of the project's own in another configuration where a
// value is no list that adds to Common's. "-P build_output_directory=out is
// overwritten by uvision2kwp in project Blinky".
void warnOverwrittenExtraProperties(ProjectSystem *projectSystem, ProjectElement *project,
                                    const QStringList &extraProperties, const QString &command,
                                    QSet<QString> &reported);
// Moves a value that "Debug" and "Release" share to "Common", also for keys
// no definition is registered for.
void hoistConverterSetting(ProjectSystem *projectSystem, ProjectElement *element, const QString &key);
// The same over the named configurations: a value all of them set alike
// (and not empty) moves to "Common".
void hoistConverterSetting(ProjectSystem *projectSystem, ProjectElement *element, const QString &key,
                           const QStringList &configurations);
