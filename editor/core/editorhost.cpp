#include "editor/core/editorhost.h"

#include "editor/core/codeeditfileoperations.h"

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
