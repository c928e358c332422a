/*
 * Supplies the host the editor talks to and the answers it gets when no other host is installed.
 * One static pointer holds the installed host; editorHost() reads it on each call and falls back
 * to a built-in default object, so callers always get a host. The remaining methods are the
 * neutral answers (null, false, empty or no action) that an installed host overrides one by one.
 */
#include "editor/core/editorhost.h"

#include "editor/core/codeedit.h"
#include "editor/core/codeeditfileoperations.h"
#include "support/gui/guihost.h"

#include <QApplication>
#include <QString>
#include <QStringList>

namespace {

EditorHost *&installedHost()
{
    // Returned by reference, so setEditorHost() can assign through it; null means that the default
    // host answers.
    static EditorHost *host = nullptr;
    return host;
}

} // namespace

void EditorHost::beep()
{
    QApplication::beep();
}

CodeEdit *EditorHost::locateTextEditor(const Path &path, int column, int line)
{
    auto *editor = qobject_cast<CodeEdit *>(guiHost()->openTextFile(path.toString(), 0, QString(), QPixmap(), nullptr));
    if (editor && line > 0)
        editor->gotoLine(line, column);
    return editor;
}

EditorHost *editorHost()
{
    static EditorHost defaultHost;
    EditorHost *host = installedHost();
    return host ? host : &defaultHost;
}

void setEditorHost(EditorHost *host)
{
    // Only the pointer is kept: a host must stay alive while installed, and its owner passes null
    // before destroying it.
    installedHost() = host;
}

void EditorHost::applicationStarted()
{
    CodeEditFileOperations::removeExpiredAutoRecoveryFilesOnce();
}

// --- The defaults: no windows, no project, nothing done.

EditorDebugWindows *EditorHost::debugWindows()
{
    // One stateless object serves all callers, which can therefore use the default answer without
    // a null test.
    static EditorDebugWindows none;
    return &none;
}

ProjectElement *EditorHost::elementForFile(const Path &)
{
    return nullptr;
}

bool EditorHost::isCOrCppFile(ProjectElement *)
{
    return false;
}

bool EditorHost::canCheckSyntax(ProjectElement *)
{
    return false;
}

void EditorHost::runSyntaxChecker(ProjectElement *) {}

QString EditorHost::sourceControlItemPath()
{
    return QString();
}

bool EditorHost::solutionEditable()
{
    return false;
}

QStringList EditorHost::projectNames()
{
    return {};
}

void EditorHost::addFileToProject(const QString &, const QString &) {}
void EditorHost::setToolsElement(ProjectElement *) {}

QMenu *EditorHost::toolsMenu()
{
    return nullptr;
}

bool EditorHost::hasWebSearches()
{
    return false;
}

void EditorHost::addWebSearches(QMenu *) {}
void EditorHost::switchSourceHeader(const Path &) {}

CodeEdit *EditorHost::findEditor(const Path &)
{
    return nullptr;
}

BuildLogSink *EditorHost::codeFormatterLog()
{
    return nullptr;
}

int EditorDebugWindows::findSourceBreakpoint(const Path &, int, bool *isTracePoint)
{
    // The caller may pass null when it does not care; otherwise the variable is set even though no
    // breakpoint was found.
    if (isTracePoint)
        *isTracePoint = false;
    return 0;
}

void EditorDebugWindows::setBreakpoint(const Path &, int, int) {}
void EditorDebugWindows::setExpressionBreakpoint(const Path &, int, const QString &) {}
void EditorDebugWindows::editBreakpoint(const Path &, int) {}
void EditorDebugWindows::locateDisassembly(qint64) {}
void EditorDebugWindows::addWatch(const Path &, int, const QString &) {}
void EditorDebugWindows::removeWatch(const QString &) {}
void EditorDebugWindows::showWatchWindow() {}
void EditorDebugWindows::locateMemory(const QString &, const QString &) {}
void EditorDebugWindows::quickWatch(CodeEdit *, const Path &, int, const QString &) {}
void EditorDebugWindows::runScript(const Path &, const QString &) {}
