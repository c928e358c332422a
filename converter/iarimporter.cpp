#include "converter/iarimporter.h"

#include "converter/importcontext.h"
#include "converter/workspaceutilities.h"
#include "project/projectsystem.h"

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

ProjectElement *importIarWorkspace(ProjectSystem *projectSystem, const QString &path,
                                   const ConverterOptions &, ImportContext &context)
{
    const QFileInfo workspace(context.filePath(path));
    const QString directory = workspace.absolutePath();
    // Read before the solution exists: creating it makes its directory, which
    // a workspace that cannot be read must not leave behind.
    const ForeignXmlDocument document = loadXmlDocument(path, context.baseDirectory);
    ProjectElement *solution =
        projectSystem->newSolution(workspace.completeBaseName(), directory, iarTargetCode);

    const QList<ForeignXmlElement> projects = document.elementsByTagName(QStringLiteral("project"));
    QStringList notCarriedOver;
    for (int i = 0; i < projects.size(); ++i) {
        // Batch-build members name a project by a "project" element holding
        // just its name; only elements with a "path" refer to project files.
        const ForeignXmlElement project = projects.at(i);
        if (childElement(project, QStringLiteral("path")).isNull())
            continue;
        const QString text = childText(project, QStringLiteral("path")).trimmed();
        loadXmlDocument(iarProjectPath(text, directory), directory);
        notCarriedOver.append(text);
    }
    // The solution holds none of them: the user hears so instead of
    // finding out.
    if (!notCarriedOver.isEmpty())
        printWarning(QStringLiteral("projects not carried over from %1: %2")
                         .arg(path, notCarriedOver.join(QStringLiteral(", "))));
    return solution;
}
