#include "converter/iarimporter.h"

#include "converter/workspaceutilities.h"

#include <QDomNodeList>
#include <QFileInfo>

namespace {
const int iarTargetCode = 8;
}

QString iarProjectPath(const QString &text, const QString &workspaceDirectory)
{
    QString path = text;
    path.replace(QStringLiteral("$WS_DIR$"), workspaceDirectory);
    return resolveWorkspacePath(path, workspaceDirectory);
}

ProjectElement *importIarWorkspace(ProjectSystem *projectSystem, const QString &path)
{
    const QFileInfo workspace(path);
    const QString directory = workspace.absolutePath();
    ProjectElement *solution = createSolution(projectSystem, workspace.completeBaseName(), directory, iarTargetCode);

    const QDomDocument document = loadXmlDocument(path);
    const QDomNodeList projects = document.elementsByTagName(QStringLiteral("project"));
    for (int i = 0; i < projects.size(); ++i) {
        // Batch-build members name a project by a "project" element holding
        // just its name; only elements with a "path" refer to project files.
        const QDomElement project = projects.at(i).toElement();
        if (childElement(project, QStringLiteral("path")).isNull())
            continue;
        loadXmlDocument(iarProjectPath(childText(project, QStringLiteral("path")), directory));
    }
    return solution;
}
