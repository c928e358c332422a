#include "project/linkedsolution.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/path.h"
#include "support/productidentity.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Fills the list of files being read for one link and empties it again
// afterwards, however the link ends: entries left behind would make a later
// read of the same solution fail as already loaded.
class LinkChain
{
public:
    explicit LinkChain(QStringList &chain) : m_chain(chain), m_saved(chain) { m_chain.clear(); }
    ~LinkChain() { m_chain = m_saved; }
    LinkChain(const LinkChain &) = delete;
    LinkChain &operator=(const LinkChain &) = delete;

private:
    QStringList &m_chain;
    QStringList m_saved;
};

// The target attribute as a decimal number; false when absent or not one.
bool solutionTarget(const ProjectElement *solution, int &target)
{
    QString text;
    if (!solution->findAttribute(QStringLiteral("target"), text))
        return false;
    bool ok = false;
    target = text.toInt(&ok, 10);
    return ok;
}

} // namespace

QString incompatibleTargetMessage(int targetCode)
{
    const char *kindName = productTargetKindName(targetCode);
    const QString shown = kindName ? QString::fromLatin1(kindName) : QString::number(targetCode);
    return QStringLiteral("incompatible solution target (%1)").arg(shown);
}

// Links the solution file under the solution element, or answers the
// existing link of the same stored name. Throws SolutionLoadError.
ProjectElement *ProjectSystem::linkSolution(ProjectElement *element, const QString &fileName,
                                            ProjectFileNotFoundErrorHandler *handler,
                                            ProjectLoadProgressInterface *progress)
{
    if (!element)
        return nullptr;
    const LinkChain chain(m_solutionFiles.loadChain());
    // The linking solution and everything above it are "being read": a file
    // that links any of them back is refused instead of read forever.
    for (ProjectElement *level = element; level; level = level->parentElement()) {
        level->resolvePaths(commonConfiguration);
        if (!level->resolvedPath().isEmpty())
            m_solutionFiles.loadChain().append(QDir::cleanPath(level->resolvedPath().absoluteFilePath()));
    }
    element->resolvePaths(commonConfiguration);
    const QString base = element->resolvedPath().isEmpty() ? QString() : element->resolvedPath().dirPath(true);

    QString path;
    QString storedName;
    if (fileName.contains(QLatin1Char('$'))) {
        storedName = fileName;
        path = m_macros->expandMacros(fileName);
    } else {
        QString absolute = fileName;
        if (QFileInfo(absolute).isRelative() && !base.isEmpty())
            absolute = base + QLatin1Char('/') + absolute;
        absolute = QDir::cleanPath(QFileInfo(absolute).absoluteFilePath());
        storedName = relativeOrAbsolutePath(base, absolute);
        path = storedName;
    }

    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->hasAttribute(QStringLiteral("file_name")) && child->fileName() == storedName)
            return child;
    }

    std::unique_ptr<ProjectElement> linked = readSolutionFile(base, path, handler, progress, QStringLiteral(""));
    int target = 0;
    if (solutionTarget(linked.get(), target) && target != targetCode(element, QString()))
        throw SolutionLoadError(base, false, incompatibleTargetMessage(target), -1, -1);

    // Not setFileName: that would drop the path the reader resolved.
    linked->setAttribute(QStringLiteral("file_name"), storedName);
    linked->setLinked(true);
    linked->setCanModify(true);
    if (m_trackChanges)
        linked->setModified(false);
    ProjectElement *result = element->appendChild(std::move(linked));
    refreshSolution(nullptr);
    return result;
}
