/*
 * Turns the registry's file actions into calls on the window, its file opener and its solution.
 * Viewing falls through to editing for everything but packages, and editing chooses between the
 * binary and the text editor. Loading alone keeps state between calls, the m_loading flag, which
 * stops a load from starting inside another.
 */
#include "mainwindow/studiowindow/studiofiletypeactions.h"

#include "editor/core/codeedit.h"
#include "framework/documents/concretefiletypes.h"
#include "framework/documents/edit.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include <QFileInfo>
#include <QScopedValueRollback>

StudioFileTypeActions::StudioFileTypeActions(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioFileTypeActions"));
}

bool StudioFileTypeActions::onFileView(FileType *type, const Path &file, ProjectElement *element)
{
    if (dynamic_cast<PackageFileType *>(type)) {
        // Installed through the package system's own dialogs: the user is
        // asked before anything is installed.
        if (auto *packages = dynamic_cast<PackageInstallService *>(
                LaterObjects::instance().object(QStringLiteral("PackageSystem"))))
            packages->installPackageFile(file.toString(), QFileInfo(file.toString()).completeBaseName(), true);
        // Also true when no package system is registered: nothing is installed then, yet the
        // package still does not fall through to an editor.
        return true;
    }
    return onFileEdit(type, file, element);
}

// The product layer's window makes the disassembly editor; the window then
// holds it as one of its editors, in the main docking area.
bool StudioFileTypeActions::onFileDisassemble(FileType *type, const Path &file, ProjectElement *element)
{
    CodeEdit *editor = m_window->createDisassemblyEditor(type, file, element);
    if (!editor)
        return false;
    m_window->addEditor(editor, nullptr);
    return true;
}

bool StudioFileTypeActions::onFileEdit(FileType *type, const Path &file, ProjectElement *)
{
    // A null type is accepted: it gives an empty icon and leads to the text editor.
    const QPixmap icon = type ? *type->pixmap() : QPixmap();
    if (type && type->isBinary())
        return m_window->fileOpening()->openBinaryFile(file, 0, icon, nullptr) != nullptr;
    return m_window->openTextFile(file, 0, QString(), icon) != nullptr;
}

bool StudioFileTypeActions::onFileLoad(FileType *type, const Path &file, ProjectElement *)
{
    if (!dynamic_cast<ProjectFileType *>(type))
        return false;
    // A second request made while openSolution is still on the stack counts as handled and is
    // dropped, not queued.
    if (m_loading)
        return true;
    // Resets the flag on every way out, exceptions included; left set, it would make each later
    // load a silent no-op.
    const QScopedValueRollback loading(m_loading, true);
    m_window->solution()->openSolution(file.toString(), true);
    // Says that the request was taken, not that the solution loaded.
    return true;
}

bool StudioFileTypeActions::onFileRun(FileType *, const Path &, ProjectElement *element)
{
    return element != nullptr;
}

bool StudioFileTypeActions::onFileCompile(FileType *, const Path &, ProjectElement *element)
{
    return element != nullptr;
}

bool StudioFileTypeActions::onFileBuild(FileType *, const Path &, ProjectElement *element)
{
    return element != nullptr;
}
