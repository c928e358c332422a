#include "editor/core/editorhost.h"

#include "editor/core/codeedit.h"
#include "editor/core/codeeditfileoperations.h"
#include "support/gui/guihost.h"

#include <QApplication>

namespace {

EditorHost *&installedHost()
{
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
    installedHost() = host;
}

void EditorHost::applicationStarted()
{
    CodeEditFileOperations::removeExpiredAutoRecoveryFilesOnce();
}
