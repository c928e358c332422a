/*
 * Answers each question by asking guiHost() afresh, so a DebugWindowHost holds no state of its own
 * that could go stale. A file-level pointer names the installed host; debugWindowHost() reads it
 * on each call and otherwise hands out a static object.
 */
#include "debugwindows/debugwindowhost.h"

#include "support/gui/guihost.h"

namespace {

DebugWindowHost *installedDebugWindowHost = nullptr;

} // namespace

DebugWindowHost::DebugWindowHost(QObject *parent)
    : QObject(parent)
{
}

DebugWindowHost::~DebugWindowHost()
{
    // Only the installed host clears the pointer: one already replaced by another can be destroyed
    // without uninstalling its successor.
    if (installedDebugWindowHost == this)
        installedDebugWindowHost = nullptr;
}

int DebugWindowHost::mainWindowState() const
{
    return guiHost()->mainWindowState();
}

SymbolicDebuggerInterface *DebugWindowHost::debugger() const
{
    return guiHost()->debugger();
}

QList<SymbolicDebuggerInterface *> DebugWindowHost::debuggers() const
{
    if (SymbolicDebuggerInterface *current = debugger())
        return {current};
    return {};
}

bool DebugWindowHost::isTargetConnected() const
{
    return guiHost()->isTargetConnected();
}

ProjectSystem *DebugWindowHost::projectSystem() const
{
    return guiHost()->projectSystem();
}

QString DebugWindowHost::buildConfiguration() const
{
    return guiHost()->buildConfiguration();
}

ProjectElement *DebugWindowHost::activeProject() const
{
    return guiHost()->activeProject();
}

Path DebugWindowHost::debugSourcePath(const Path &path, QString *scopeText) const
{
    QString sourceName;
    const Path found = guiHost()->debugSourcePath(path, sourceName);
    // The name is always fetched into a local, since GuiHost takes a reference while scopeText may
    // be null.
    if (scopeText)
        *scopeText = sourceName;
    return found;
}

void DebugWindowHost::exportToTextEditor(const QString &title, const QStringList &lines)
{
    guiHost()->exportToTextEditor(title, lines);
}

void DebugWindowHost::showError(const QString &text)
{
    guiHost()->showStatusText(text);
}

DebugWindowHost *debugWindowHost()
{
    if (installedDebugWindowHost)
        return installedDebugWindowHost;
    static DebugWindowHost standIn;
    return &standIn;
}

void setDebugWindowHost(DebugWindowHost *host)
{
    // The host replaced here is not deleted.
    installedDebugWindowHost = host;
}
