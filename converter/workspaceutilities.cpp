#include "converter/workspaceutilities.h"

#include "converter/converteroptions.h"
#include "converter/foreignxml.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/directorywalker.h"
#include "support/hexception.h"
#include "support/path.h"
#include "support/wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

QStringList &directoryStack()
{
    static QStringList stack; // newest first
    return stack;
}

void changeDirectory(const QString &dir)
{
    if (!QDir::setCurrent(dir))
        throw HException(QString(QStringLiteral("cannot change to directory ") + dir).toStdString());
}

// The walks over a workspace: links to directories are followed while they
// stay inside the workspace (a link to "/" would walk the whole file
// system), and each real directory is entered once.
DirectoryWalker workspaceWalker(const QString &root, QDir::Filters listing)
{
    DirectoryWalker walker(DirectoryWalker::LinkPolicy::StayInsideRoot);
    walker.setRoot(root);
    walker.setListing(listing, QDir::Name | QDir::IgnoreCase);
    return walker;
}

} // namespace

QDomDocument loadXmlDocument(const QString &path)
{
    QFile file(path);
    // (An empty name is refused before Qt warns about it.)
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw HException(QString(QStringLiteral("Cannot open ") + path + QStringLiteral(" for reading")).toStdString());
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(readForeignXml(file, path), false, &message, &line, &column))
        throw HException(QStringLiteral("%1 line: %2 column: %3").arg(message).arg(line).arg(column).toStdString());
    return document;
}

QDomElement childElement(const QDomElement &parent, const QString &tagName)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == tagName)
            return child;
    }
    return QDomElement();
}

QString childText(const QDomElement &parent, const QString &tagName)
{
    const QDomNode first = childElement(parent, tagName).firstChild();
    if (first.isText()) // CDATA sections are text nodes too
        return first.toText().data();
    return QString();
}

bool isAbsoluteWorkspacePath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return true;
    return path.size() >= 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':')
           && (path.at(2) == QLatin1Char('/') || path.at(2) == QLatin1Char('\\'));
}

QString projectDirectoryList(const QString &list)
{
    QStringList rewritten;
    const QStringList parts = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString directory = toForwardSlashes(part);
        if (directory == QLatin1String("."))
            rewritten.append(QStringLiteral("$(ProjectDir)"));
        else if (isAbsoluteWorkspacePath(directory))
            rewritten.append(directory);
        else
            rewritten.append(QStringLiteral("$(ProjectDir)/") + directory);
    }
    return rewritten.join(QLatin1Char(';'));
}

QString resolveWorkspacePath(const QString &path, const QString &baseDirectory)
{
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (result.isEmpty() || isAbsoluteWorkspacePath(result))
        return result;
    return baseDirectory + QLatin1Char('/') + result;
}

void pushDirectory(const QString &dir)
{
    if (!dir.isNull() && !QFileInfo::exists(dir))
        throw HException(QString(QStringLiteral("directory ") + dir + QStringLiteral(" does not exist")).toStdString());
    directoryStack().prepend(QDir::currentPath());
    if (!dir.isEmpty()) {
        try {
            changeDirectory(dir);
        } catch (...) {
            directoryStack().removeFirst();
            throw;
        }
    }
}

void popDirectory()
{
    QStringList &stack = directoryStack();
    if (stack.isEmpty())
        return;
    const QString dir = stack.takeFirst();
    changeDirectory(dir);
}

int directoryStackDepth()
{
    return int(directoryStack().size());
}

void findFiles(const QString &dir, const QString &pattern, QStringList &list)
{
    const QRegularExpression expression = wildcardExpression(pattern);
    const auto visit = [&](const DirectoryWalker::Entry &entry) {
        if (entry.info.isFile() && expression.match(entry.name).hasMatch())
            list.append(entry.path);
        return DirectoryWalker::Action::Enter;
    };
    workspaceWalker(dir, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System).walk(dir, visit);
}

bool isSourceFileName(const QString &fileName)
{
    static const QStringList kinds = {QStringLiteral("c"),   QStringLiteral("cpp"), QStringLiteral("cxx"),
                                      QStringLiteral("h"),   QStringLiteral("hpp"), QStringLiteral("hxx"),
                                      QStringLiteral("txt"), QStringLiteral("asm"), QStringLiteral("s")};
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    return dot >= 0 && kinds.contains(fileName.mid(dot + 1));
}

void addDirectoryContents(ProjectSystem *projectSystem, ProjectElement *folder, const QString &dir,
                          const QString &root)
{
    const ConverterOptions &options = converterOptions();
    std::vector<ProjectElement *> folders{folder};
    const auto visit = [&](const DirectoryWalker::Entry &entry) {
        if (entry.isDirectory) {
            if (entry.name.startsWith(QLatin1Char('.')))
                return DirectoryWalker::Action::Skip;
            // A directory met again gets its folder, left empty.
            folders.push_back(projectSystem->addFolder(folders.back(), entry.name, QString()));
            return DirectoryWalker::Action::Enter;
        }
        if (entry.info.isFile() && isSourceFileName(entry.name) && !isFilteredOut(options.fileFilters, entry.name))
            projectSystem->addFile(folders.back(), entry.path);
        return DirectoryWalker::Action::Skip;
    };
    workspaceWalker(root.isEmpty() ? dir : root, QDir::Dirs | QDir::Files)
        .walk(dir, visit, [&folders](const DirectoryWalker::Entry &) { folders.pop_back(); });
}

void hoistCommonSetting(ProjectSystem *projectSystem, ProjectElement *element, const QString &propertyName)
{
    const PropertyClass *definition = projectSystem->findPropertyClass(propertyName);
    if (!definition)
        return;
    const QString debug = projectSystem->propertyValue(element, definition, QStringLiteral("Debug"));
    const QString release = projectSystem->propertyValue(element, definition, QStringLiteral("Release"));
    if (debug != release)
        return;
    projectSystem->setPropertyValue(element, definition, commonConfiguration, debug);
    projectSystem->revertPropertyValue(element, definition, QStringLiteral("Debug"));
    projectSystem->revertPropertyValue(element, definition, QStringLiteral("Release"));
}

ProjectElement *createSolution(ProjectSystem *projectSystem, const QString &name, const QString &directory,
                               int targetCode)
{
    std::unique_ptr<ProjectElement> solution = projectSystem->createElement(QStringLiteral("solution"));
    solution->setDisplayName(name);
    solution->setAttribute(QStringLiteral("version"), QStringLiteral("2"));
    if (targetCode != 0)
        solution->setAttribute(QStringLiteral("target"), QString::number(targetCode));
    const QString file = directory + QLatin1Char('/') + name + QStringLiteral(".kwp");
    solution->setResolvedPath(file);
    if (QFileInfo::exists(file))
        solution->setModificationTime(QFileInfo(file).lastModified());
    projectSystem->setSolution(std::move(solution));
    projectSystem->refreshSolution();
    return projectSystem->solution();
}
