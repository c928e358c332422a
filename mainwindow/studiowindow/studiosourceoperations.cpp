// The bodies of the window's source-location operations: they hand over to
// the window's source location; the product layer's hooks have the
// defaults of a window with one debug session at most.

#include "mainwindow/studiowindow/studiosourceoperations.h"

#include "framework/options/environmentoptionsdialog.h"
#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "mainwindow/studiowindow/studiowindow.h"

namespace {

// Gives null when the object is not a complete StudioWindow, as while its base classes are being
// constructed or destroyed. debugProjectElement and debugConfiguration allow for that.
StudioWindow *windowOf(StudioSourceOperations *operations)
{
    return dynamic_cast<StudioWindow *>(operations);
}

} // namespace

// Like the other forwarding operations, gives an empty answer until setSourceLocation has supplied
// a location.
Path StudioSourceOperations::resolveSourcePath(const Path &debugPath, bool prompt)
{
    return m_sourceLocation ? m_sourceLocation->resolveSourcePath(debugPath, prompt) : Path();
}

Path StudioSourceOperations::debugSourcePath(const Path &file, QString &sourceName)
{
    // Cleared here too, so the caller never keeps an old name when there is no location.
    sourceName.clear();
    return m_sourceLocation ? m_sourceLocation->debugSourcePath(file, sourceName) : Path();
}

QString StudioSourceOperations::sourceLine(const Path &file, int line)
{
    return m_sourceLocation ? m_sourceLocation->sourceLine(file, line) : QString();
}

Frame *StudioSourceOperations::currentDebugContext() const
{
    return m_sourceLocation ? m_sourceLocation->currentDebugContext() : nullptr;
}

QStringList StudioSourceOperations::debugSearchPath() const
{
    return m_sourceLocation ? m_sourceLocation->debugSearchPath() : QStringList();
}

void StudioSourceOperations::setDebugSearchPath(const QStringList &paths)
{
    if (m_sourceLocation)
        m_sourceLocation->setDebugSearchPath(paths);
}

QStringList StudioSourceOperations::debugSearchFileMap() const
{
    return m_sourceLocation ? m_sourceLocation->debugSearchFileMap() : QStringList();
}

void StudioSourceOperations::setDebugSearchFileMap(const QStringList &list)
{
    if (m_sourceLocation)
        m_sourceLocation->setDebugSearchFileMap(list);
}

QStringList StudioSourceOperations::sessionSettings() const
{
    return m_sourceLocation ? m_sourceLocation->sessionSettings() : QStringList();
}

void StudioSourceOperations::setSessionSettings(const QStringList &settings)
{
    if (m_sourceLocation)
        m_sourceLocation->setSessionSettings(settings);
}

QString StudioSourceOperations::sessionSetting(const QString &key, const QString &defaultValue) const
{
    // Without a location each key counts as unset, and the caller's default comes back.
    return m_sourceLocation ? m_sourceLocation->sessionSetting(key, defaultValue) : defaultValue;
}

void StudioSourceOperations::setSessionSetting(const QString &key, const QString &value)
{
    if (m_sourceLocation)
        m_sourceLocation->setSessionSetting(key, value);
}

void StudioSourceOperations::removeSessionSetting(const QString &key)
{
    if (m_sourceLocation)
        m_sourceLocation->removeSessionSetting(key);
}

DebugSearchFileMap &StudioSourceOperations::searchFileMap()
{
    // The function returns a reference, so without a location it needs a map that outlives the
    // call.
    static DebugSearchFileMap none;
    return m_sourceLocation ? m_sourceLocation->fileMap() : none;
}

ProjectElement *StudioSourceOperations::debugSession(int index, QString &configuration)
{
    // For any index but 0 the configuration is left untouched; callers must test the returned
    // project first.
    if (index != 0)
        return nullptr;
    configuration = debugConfiguration();
    return debugProjectElement();
}

// Ignores both arguments, since the single session has the window's one debugger. A layer with
// several sessions has to override this together with debugSession, as debugSourceFromSessions
// passes the result of one to the other.
SymbolicDebuggerInterface *StudioSourceOperations::debuggerFor(ProjectElement *, const QString &)
{
    return debugger();
}

// Null when there is no window or no debug control, so callers must expect a session without a
// project.
ProjectElement *StudioSourceOperations::debugProjectElement()
{
    StudioWindow *window = windowOf(this);
    StudioDebugControl *control = window ? window->debugControl() : nullptr;
    return control ? control->debugProject() : nullptr;
}

// By default a program is debugged in the configuration that is selected for building.
QString StudioSourceOperations::debugConfiguration()
{
    StudioWindow *window = windowOf(this);
    return window ? window->buildConfiguration() : QString();
}

EnvironmentOptionsDialog *StudioSourceOperations::newEnvironmentOptionsDialog()
{
    return new EnvironmentOptionsDialog(windowOf(this));
}

QString StudioSourceOperations::toolchainDirectory() const
{
    return m_sourceLocation ? m_sourceLocation->toolchainDirectory() : QString();
}
