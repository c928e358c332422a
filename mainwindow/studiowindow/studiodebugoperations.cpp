// The bodies of the window's debug operations: the product layer's
// optional ones do nothing here, the others hand over to the window's debug
// control.

#include "mainwindow/studiowindow/studiodebugoperations.h"

#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include <QApplication>

namespace {

// Editors of this kind show the disassembly.
constexpr int disassemblyEditorKind = 2;

} // namespace

// Where a product layer keeps these empty bodies, the call returns without effect or error. A
// start differs: the debug control asks canStartDebugging() first and throws when it says no.
void StudioDebugOperations::programProject(ProjectElement *, const QString &) {}
void StudioDebugOperations::continueExecution(bool) {}
void StudioDebugOperations::breakExecution(bool) {}
void StudioDebugOperations::step(bool, bool, bool) {}
void StudioDebugOperations::stepOut(Frame *) {}

void StudioDebugOperations::startDebugOperation(ProjectElement *project, const QString &configuration, int flags)
{
    // Without a debug control the request is dropped. Exceptions of the control pass through to
    // the caller.
    if (m_debugControl)
        m_debugControl->startDebugOperation(project, configuration, flags);
}

void StudioDebugOperations::doDebug()
{
    // Calls the reporting variant, since this is reached from timers: an HException becomes a
    // message and does not travel into the event loop.
    if (m_debugControl)
        m_debugControl->carryOutAndReport();
}

void StudioDebugOperations::selectCallFrame(int frame)
{
    if (m_debugControl)
        m_debugControl->showCallFrame(frame);
}

void StudioDebugOperations::clearCallFrames()
{
    if (m_debugControl)
        m_debugControl->clearCallFrames();
}

void StudioDebugOperations::locateEditor(Frame *frame)
{
    if (m_debugControl)
        m_debugControl->locateEditor(frame);
}

CodeEdit *StudioDebugOperations::locateSourceFile(const QString &sourceName, const Path &debugPath)
{
    // Answered by the source location, not the debug control; null when the window has none.
    return sourceLocation() ? sourceLocation()->locateSourceFile(sourceName, debugPath) : nullptr;
}

bool StudioDebugOperations::disassemblyFocused()
{
    // The focus may be on a child inside an editor, so the search climbs through the parents. The
    // first CodeEdit met decides, even if another lies further out; no focus at all gives false.
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        // The class is tested by name, so its header is not needed here.
        if (auto *editor = qobject_cast<CodeEdit *>(widget))
            return editor->kind() == disassemblyEditorKind || editor->inherits("DisassemblyCodeEdit");
    }
    return false;
}

void StudioDebugOperations::beginDebugSession(ProjectElement *project, const QString &configuration)
{
    if (m_debugControl)
        m_debugControl->beginDebugSession(project, configuration);
}

void StudioDebugOperations::switchDebugSession(ProjectElement *project, const QString &configuration)
{
    if (m_debugControl)
        m_debugControl->switchDebugSession(project, configuration);
}

void StudioDebugOperations::debuggerStopped()
{
    if (m_debugControl)
        m_debugControl->debuggerStopped();
}

void StudioDebugOperations::debugSessionStopped()
{
    if (m_debugControl)
        m_debugControl->debugSessionStopped();
}

// ---- The look-up caches.

bool StudioDebugOperations::findLocatedFile(const QString &sourceName, const Path &debugPath, Path &local)
{
    // Without a control the result is false and `local` keeps its value.
    return m_debugControl && m_debugControl->locatedSources().find(sourceName, debugPath, local);
}

void StudioDebugOperations::clearLocatedFiles()
{
    // Called at the end of a session too, so a path found in one session is not reused in the
    // next.
    if (m_debugControl)
        m_debugControl->locatedSources().clear();
}

ProjectElement *StudioDebugOperations::sourceFileOwner(const Path &local, QString &configuration)
{
    // Null stands both for a file without a known owner and for a window without a control.
    return m_debugControl ? m_debugControl->locatedSources().owner(local, configuration) : nullptr;
}

bool StudioDebugOperations::findProjectFileElement(ProjectElement *project, const QString &configuration,
                                                   const Path &file, Path &located)
{
    // Does not consult the located sources: the control asks the project system at each call.
    return m_debugControl && m_debugControl->findProjectFileElement(project, configuration, file, located);
}

// ---- The window's own slots.

void StudioWindow::callFrameSelected(int index)
{
    // The slot stays on the window, while the choice is handled by the control; without one it is
    // ignored.
    if (StudioDebugControl *control = debugControl())
        control->callFrameSelected(index);
}

void StudioWindow::updateDebugState()
{
    // Refreshes nothing when the window has no control.
    if (StudioDebugControl *control = debugControl())
        control->updateDebugState();
}
