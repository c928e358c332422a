#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class MacroTable;

// Where the user's data lives and the macros that name the installation, the
// user's directories and the product ("$(StudioDir)", "$(StudioUserDir)",
// "$(PackagesDir)", ...). Start-up order: the macro table; the installation
// directory; the start-up configuration; setRootUserDirectory(its
// "root-user-dir" setting); the environment settings; defineStudioMacros;
// setPackagesDirectory.

// The root of the user data. Stored as given (an empty text too); when the
// stored text is empty at a call it becomes TESSARY_ROOT_USER_DIR when that
// is set, else the company's folder in the user's data directory
// ($XDG_DATA_HOME, default ~/.local/share).
void setRootUserDirectory(const QString &directory);
QString rootUserDirectory();
// The versioned user data: root, "/", the product's full name, "/v" and the
// major version ("<root>/Tessary for ARM/v5").
QString userDataDirectory();

// Where defineStudioMacros takes the global macros from: the environment
// settings install a source that fills the list with the "name=value" items
// of their "Environment/Macros/Global Macros" setting and answers true; with
// no source (or a false answer) the table's global macros stay as they are.
using GlobalMacroSource = std::function<bool(QStringList &items)>;
void setGlobalMacroSource(GlobalMacroSource source);

// Stores the studio macros (versions, names, directories, executable names
// and file extensions) as system macros, then reloads the global macros.
void defineStudioMacros(MacroTable &table, const QString &installationDirectory);

// Remembers the table as the package system's, expands the directory text
// with it and defines PackagesDir, TargetsDir and SamplesDir; then creates
// the targets directory and, when it has none, the user's "frequencies.xml"
// that includes the installation's list. Throws HException "cannot create
// <targets>/frequencies.xml" when that file cannot be made.
void setPackagesDirectory(MacroTable &table, const QString &directory);
MacroTable *packageMacroTable();
void setPackageMacroTable(MacroTable *table);

// The path names the installation directory or something below it. Both
// texts are normalised first ('\' as '/', "." and empty components dropped,
// ".." folded), then compared by whole components, case-sensitively:
// "/opt/app-x" is not inside "/opt/app", "/opt/y/../app/lib" is. False while
// the installation directory is not set.
bool isInsideInstallDirectory(const QString &path);

// The earliest creation time of the installation's bin, html, html/images,
// include and lib folders, found on the first call and kept; null when none
// exists.
QDateTime installDate();

// The active project's tool-chain directory as the main window sees it. This
// build has no main window: always a null text.
QString activeToolchainDirectory();
