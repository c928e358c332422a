#include "converter/workspaceutilities.h"

#include "converter/converteroptions.h"
#include "converter/importcontext.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/domlookup.h"
#include "support/hexception.h"
#include "support/path.h"
#include "support/wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// A directory's canonical path enters the set once: a walk that meets it
// again has come round through a symbolic link and stops there.
bool firstVisit(const QString &dir, QSet<QString> &visited)
{
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    if (visited.contains(canonical))
        return false;
    visited.insert(canonical);
    return true;
}

const QDir::SortFlags byNameIgnoringCase = QDir::Name | QDir::IgnoreCase;

// A directory on the walk: where it lies, and the path text the walk reports
// for it (relative when the walk started from a relative directory).
struct WalkedDirectory
{
    QString location;
    QString shown;

    WalkedDirectory entry(const QString &name) const
    {
        return {location + QLatin1Char('/') + name, shown + QLatin1Char('/') + name};
    }
};

void findFilesBelow(const WalkedDirectory &dir, const QRegularExpression &pattern, QStringList &list,
                    QSet<QString> &visited)
{
    if (!firstVisit(dir.location, visited))
        return;
    const QFileInfoList entries = QDir(dir.location).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, byNameIgnoringCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            findFilesBelow(dir.entry(entry.fileName()), pattern, list, visited);
        else if (entry.isFile() && pattern.match(entry.fileName()).hasMatch())
            list.append(dir.entry(entry.fileName()).shown);
    }
}

void addContentsBelow(ProjectSystem *projectSystem, ProjectElement *folder, const WalkedDirectory &dir,
                      const QList<QRegularExpression> &fileFilters, QSet<QString> &visited)
{
    if (!firstVisit(dir.location, visited))
        return;
    const QFileInfoList entries = QDir(dir.location).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                                                   byNameIgnoringCase);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (name.startsWith(QLatin1Char('.')))
                continue;
            ProjectElement *child = projectSystem->addFolder(folder, name, QString());
            addContentsBelow(projectSystem, child, dir.entry(name), fileFilters, visited);
        } else if (entry.isFile() && isSourceFileName(name) && !isFilteredOut(fileFilters, name)) {
            projectSystem->addFile(folder, dir.entry(name).shown);
        }
    }
}

} // namespace

QDomDocument loadXmlDocument(const QString &path, const QString &baseDirectory)
{
    QFile file(ImportContext::pathFrom(baseDirectory, path));
    // (An empty name is refused before Qt warns about it.)
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw HException(QString(QStringLiteral("Cannot open ") + path + QStringLiteral(" for reading")).toStdString());
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, false, &message, &line, &column))
        throw HException(QStringLiteral("%1 line: %2 column: %3").arg(message).arg(line).arg(column).toStdString());
    return document;
}

QDomElement childElement(const QDomElement &parent, const QString &tagName)
{
    return domChildElement(parent, tagName);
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

QString workspaceDirectory(const QString &dir, const QString &baseDirectory)
{
    const QFileInfo directory(dir.isNull() ? baseDirectory : ImportContext::pathFrom(baseDirectory, dir));
    if (!dir.isNull() && !directory.exists())
        throw HException(QString(QStringLiteral("directory ") + dir + QStringLiteral(" does not exist")).toStdString());
    // The messages are those of a converter that changed into the directory.
    if (!directory.isDir())
        throw HException(QString(QStringLiteral("cannot change to directory ") + dir).toStdString());
    return directory.canonicalFilePath();
}

void findFiles(const QString &baseDirectory, const QString &dir, const QString &pattern, QStringList &list)
{
    QSet<QString> visited;
    findFilesBelow({ImportContext::pathFrom(baseDirectory, dir), dir}, wildcardExpression(pattern), list, visited);
}

bool isSourceFileName(const QString &fileName)
{
    static const QStringList kinds = {QStringLiteral("c"),   QStringLiteral("cpp"), QStringLiteral("cxx"),
                                      QStringLiteral("h"),   QStringLiteral("hpp"), QStringLiteral("hxx"),
                                      QStringLiteral("txt"), QStringLiteral("asm"), QStringLiteral("s")};
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    return dot >= 0 && kinds.contains(fileName.mid(dot + 1));
}

void addDirectoryContents(ProjectSystem *projectSystem, ProjectElement *folder, const QString &baseDirectory,
                          const QString &dir, const QList<QRegularExpression> &fileFilters)
{
    QSet<QString> visited;
    addContentsBelow(projectSystem, folder, {ImportContext::pathFrom(baseDirectory, dir), dir}, fileFilters, visited);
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
    projectSystem->setPropertyValue(element, definition, QStringLiteral("Common"), debug);
    projectSystem->revertPropertyValue(element, definition, QStringLiteral("Debug"));
    projectSystem->revertPropertyValue(element, definition, QStringLiteral("Release"));
}

void setConverterProperty(ProjectSystem *projectSystem, ProjectElement *element, const QString &key,
                          const QString &configuration, const QString &value)
{
    if (const PropertyClass *definition = projectSystem->findPropertyClass(key)) {
        projectSystem->setPropertyValue(element, definition, configuration, value);
        return;
    }
    ProjectElement *child = element->configuration(configuration);
    if (!child)
        child = projectSystem->createConfiguration(element, configuration, ProjectSystem::PublicConfiguration);
    projectSystem->setElementProperty(child, key, value);
}

void hoistConverterSetting(ProjectSystem *projectSystem, ProjectElement *element, const QString &key)
{
    if (projectSystem->findPropertyClass(key)) {
        hoistCommonSetting(projectSystem, element, key);
        return;
    }
    ProjectElement *debug = element->configuration(QStringLiteral("Debug"));
    ProjectElement *release = element->configuration(QStringLiteral("Release"));
    const QString debugValue = debug ? debug->attribute(key) : QString();
    const QString releaseValue = release ? release->attribute(key) : QString();
    if (debugValue != releaseValue || debugValue.isEmpty())
        return;
    setConverterProperty(projectSystem, element, key, QStringLiteral("Common"), debugValue);
    debug->removeAttribute(key);
    release->removeAttribute(key);
}
