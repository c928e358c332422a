#include "converter/workspaceutilities.h"

#include "converter/converteroptions.h"
#include "converter/foreignxml.h"
#include "converter/importcontext.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/directorywalker.h"
#include "support/hexception.h"
#include "support/path.h"
#include "support/wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// Qt's listings leave out names that are no valid UTF-8 and pass over a
// directory they cannot read: a walk looks at each directory it enters
// itself, and refuses such a name or directory instead of passing over what
// lies below it unseen.
void refuseUndecodableNames(const QString &directory)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(directory));
    DIR *listing = ::opendir(path.constData());
    // What an unreadable directory holds would be missing from the
    // solution without a word.
    if (!listing)
        throw HException(QStringLiteral("cannot read directory %1: %2")
                             .arg(QDir::cleanPath(directory), QString::fromLocal8Bit(std::strerror(errno))));
    QByteArray found;
    while (const dirent *item = ::readdir(listing)) {
        const QByteArray name(item->d_name);
        if (QFile::encodeName(QFile::decodeName(name)) != name) {
            found = path + '/' + name;
            break;
        }
    }
    ::closedir(listing);
    if (!found.isEmpty())
        throw HException(undecodableNameMessage(found));
}

// A source file the build could not read (no permission, a link to
// nothing, no regular file) would fail it later, far from the cause.
void refuseUnreadableFile(const QString &file)
{
    const QString path = QDir::cleanPath(file);
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || ::access(name.constData(), R_OK) != 0)
        throw HException(QStringLiteral("cannot read file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISREG(status.st_mode))
        throw HException(QStringLiteral("cannot read file %1: not a regular file").arg(path));
}

} // namespace

QString escapedBytes(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString undecodableNameMessage(const QByteArray &bytes)
{
    return QStringLiteral("cannot decode the name ") + escapedBytes(bytes) + QStringLiteral(" (not valid UTF-8)");
}

// Opens a foreign project file for reading, refusing anything but a regular
// file: opening a FIFO would block until someone writes to it, a device may
// never end. The descriptor is opened without blocking and then examined, so
// that nothing can swap the file between the look and the open.
namespace {

void openRegularFile(QFile &file, const QString &path)
{
    const QString cannotOpen = QStringLiteral("Cannot open ") + path + QStringLiteral(" for reading");
    // (An empty name is refused before Qt warns about it.)
    if (path.isEmpty())
        throw HException(cannotOpen + QStringLiteral(": no file name"));
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw HException(cannotOpen + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw HException(cannotOpen + QStringLiteral(": not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw HException(cannotOpen + QStringLiteral(": ") + file.errorString());
    }
}

} // namespace

ForeignXmlDocument loadXmlDocument(const QString &path, const QString &baseDirectory,
                                   const ForeignXmlCollapse *collapse)
{
    QFile file(ImportContext::pathFrom(baseDirectory, path));
    openRegularFile(file, path);
    return ForeignXmlDocument::read(file, path, collapse);
}

ForeignXmlElement childElement(const ForeignXmlElement &parent, const QString &tagName)
{
    // (A null name would mean any element.)
    return tagName.isEmpty() ? ForeignXmlElement() : parent.firstChildElement(tagName);
}

QString childText(const ForeignXmlElement &parent, const QString &tagName)
{
    const ForeignXmlNode first = childElement(parent, tagName).firstChild();
    if (first.isText()) // CDATA sections too
        return first.nodeValue();
    return QString();
}

QByteArrayView childTextBytes(const ForeignXmlElement &parent, const QString &tagName)
{
    return childElement(parent, tagName).firstChild().textBytes();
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
        throw HException(QString(QStringLiteral("directory ") + dir + QStringLiteral(" does not exist")));
    // The messages are those of a converter that changed into the directory.
    if (!directory.isDir())
        throw HException(QString(QStringLiteral("cannot change to directory ") + dir));
    return directory.canonicalFilePath();
}

void findFiles(const QString &baseDirectory, const QString &dir, const QString &pattern, QStringList &list,
               QStringList *others)
{
    // The walk runs over the directory where it lies; the paths it reports
    // lead from `dir` as the caller wrote it.
    const QString location = ImportContext::pathFrom(baseDirectory, dir);
    const QRegularExpression expression = wildcardExpression(pattern);
    refuseUndecodableNames(location);
    const auto visit = [&](const DirectoryWalker::Entry &entry) {
        if (entry.isDirectory && !entry.isRevisit)
            refuseUndecodableNames(entry.path);
        if (expression.match(entry.name).hasMatch()) {
            if (entry.info.isFile())
                list.append(dir + QLatin1Char('/') + entry.relativePath);
            else if (others && !entry.isRevisit)
                others->append(dir + QLatin1Char('/') + entry.relativePath);
        }
        return DirectoryWalker::Action::Enter;
    };
    workspaceWalker(location, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System).walk(location, visit);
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
                          const QString &dir, const QList<QRegularExpression> &fileFilters, const QString &root)
{
    const QString location = ImportContext::pathFrom(baseDirectory, dir);
    std::vector<ProjectElement *> folders{folder};
    refuseUndecodableNames(location);
    const auto visit = [&](const DirectoryWalker::Entry &entry) {
        if (entry.isDirectory) {
            if (entry.name.startsWith(QLatin1Char('.')))
                return DirectoryWalker::Action::Skip;
            if (!entry.isRevisit)
                refuseUndecodableNames(entry.path);
            // A directory met again gets its folder, left empty.
            folders.push_back(projectSystem->addFolder(folders.back(), entry.name, QString()));
            return DirectoryWalker::Action::Enter;
        }
        if (isSourceFileName(entry.name) && !isFilteredOut(fileFilters, entry.name)) {
            refuseUnreadableFile(entry.path);
            projectSystem->addFile(folders.back(), dir + QLatin1Char('/') + entry.relativePath);
        }
        return DirectoryWalker::Action::Skip;
    };
    workspaceWalker(root.isEmpty() ? location : root, QDir::Dirs | QDir::Files)
        .walk(location, visit, [&folders](const DirectoryWalker::Entry &) { folders.pop_back(); });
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

void setExtraProperties(ProjectSystem *projectSystem, ProjectElement *project, const QStringList &extraProperties)
{
    for (const QString &setting : extraProperties) {
        QString property;
        QString value;
        if (splitPropertySetting(setting, property, value) && projectSystem->findPropertyClass(property))
            setConverterProperty(projectSystem, project, property, commonConfiguration, value);
    }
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
    setConverterProperty(projectSystem, element, key, commonConfiguration, debugValue);
    debug->removeAttribute(key);
    release->removeAttribute(key);
}

void hoistConverterSetting(ProjectSystem *projectSystem, ProjectElement *element, const QString &key,
                           const QStringList &configurations)
{
    if (configurations.isEmpty())
        return;
    QString shared;
    for (const QString &name : configurations) {
        const ProjectElement *configuration = element->configuration(name);
        const QString value = configuration ? configuration->attribute(key) : QString();
        if (value.isEmpty() || (name != configurations.first() && value != shared))
            return;
        shared = value;
    }
    const PropertyClass *definition = projectSystem->findPropertyClass(key);
    for (const QString &name : configurations) {
        if (definition)
            projectSystem->revertPropertyValue(element, definition, name);
        else
            element->configuration(name)->removeAttribute(key);
    }
    setConverterProperty(projectSystem, element, key, commonConfiguration, shared);
}
