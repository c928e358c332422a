#pragma once

#include "debugger/symbolic/symbolicdebuggeraddress.h"
#include "mainwindow/studiowindow/studiotargetqueries.h"
#include "support/path.h"

#include <QString>
#include <QStringList>

class CodeEdit;
class DebugSearchFileMap;
class EnvironmentOptionsDialog;
class Frame;
class ProjectElement;
class StudioSourceLocation;

// The main window's source location and session services as the window's
// own operations: debug paths resolved to local files and back, source
// lines for the debugger, the evaluation context of the debug windows, the
// session's search path, file map and settings, and the product layer's
// hooks they use. StudioDebugOperations derives from it, so these are
// members of the window; the bodies hand over to the window's source
// location (studiosourcelocation.h), a child of the window that also offers
// the slots of these commands.
class StudioSourceOperations : public StudioTargetQueries
{
public:
    // ---- Debug paths and local files.
    // The local file of a path named by the debug information; empty when
    // there is none. Only with `prompt` may the user be asked.
    virtual Path resolveSourcePath(const Path &debugPath, bool prompt);
    // The path under which the debug information names a local file (empty
    // when it names none) and the source (load file) name it gives it.
    Path debugSourcePath(const Path &file, QString &sourceName);
    // Line `line` (1 the first) of a source file; empty outside the file.
    QString sourceLine(const Path &file, int line);
    // The selected frame while stopped (or connected); null otherwise.
    Frame *currentDebugContext() const;

    // ---- Session state (kept in the session file through the window's
    // properties).
    QStringList debugSearchPath() const;
    // One empty text clears the path, any other list replaces it.
    void setDebugSearchPath(const QStringList &paths);
    // Debug path and local path in turn, in path order.
    QStringList debugSearchFileMap() const;
    void setDebugSearchFileMap(const QStringList &list);
    QStringList sessionSettings() const;
    void setSessionSettings(const QStringList &settings);
    QString sessionSetting(const QString &key, const QString &defaultValue) const;
    void setSessionSetting(const QString &key, const QString &value);
    void removeSessionSetting(const QString &key);
    DebugSearchFileMap &searchFileMap();

    // ---- Supplied by the product layer; the defaults are those of a
    // window with one debug session at most.
    // The program of session `index` (0 the current one) and its
    // configuration.
    virtual ProjectElement *debugSession(int index, QString &configuration);
    virtual SymbolicDebuggerInterface *debuggerFor(ProjectElement *project, const QString &configuration);
    virtual ProjectElement *debugProjectElement();
    virtual QString debugConfiguration();
    // The file-dialog filter of symbol files.
    virtual QString debugFileFilter() const { return QString(); }
    // The options dialog, owned by the caller.
    virtual EnvironmentOptionsDialog *newEnvironmentOptionsDialog();
    // The tool-chain directory of the active project, macros expanded.
    QString toolchainDirectory() const;

    StudioSourceLocation *sourceLocation() const { return m_sourceLocation; }

protected:
    void setSourceLocation(StudioSourceLocation *location) { m_sourceLocation = location; }

private:
    StudioSourceLocation *m_sourceLocation = nullptr;
};
