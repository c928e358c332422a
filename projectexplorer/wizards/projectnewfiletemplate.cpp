#include "projectexplorer/wizards/projectnewfiletemplate.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"
#include "support/gui/checkedfile.h"
#include "support/path.h"

#include <QFileInfo>

bool ProjectNewFileTemplate::createEmptyFile(const QString &path)
{
    QTx::QCheckedFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    return true;
}

ProjectElement *ProjectNewFileTemplate::create(ProjectWindowItem *folderItem, const QString &path,
                                               const QMap<QString, QString> &)
{
    if (!folderItem) {
        createEmptyFile(path);
        projectExplorerHost()->openFile(path);
        return nullptr;
    }
    ProjectWindow *window = ProjectWindow::instance();
    auto *folder = dynamic_cast<ProjectItem *>(folderItem);
    ProjectItem *added = window && folder ? window->addFileToProject(folder, path, false) : nullptr;
    if (!added || !added->element())
        return nullptr;
    const QString absolute = added->filePath();
    makeParentDirectory(absolute);
    createEmptyFile(absolute);
    projectExplorerHost()->openFile(absolute);
    return added->element();
}

ProjectElement *MyNewFileTemplate::create(ProjectWindowItem *, const QString &path, const QMap<QString, QString> &)
{
    createEmptyFile(path);
    // Only a file that is there goes into the CMakeLists file: one that
    // could not be made would name a source that does not exist.
    if (!QFileInfo(path).isFile())
        return nullptr;
    projectExplorerHost()->openFile(path);
    m_createdFileName = path;
    return nullptr;
}
