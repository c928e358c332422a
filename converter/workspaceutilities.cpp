#include "converter/workspaceutilities.h"

#include "converter/converteroptions.h"
#include "converter/foreignxml.h"
#include "converter/importcontext.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/directorywalker.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "support/path.h"
#include "support/wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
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

// What an entry whose path passes the system's limit is, asked relative to
// its directory (its own path cannot be used).
bool isDirectoryEntry(DIR *listing, const dirent *item)
{
    if (item->d_type != DT_UNKNOWN)
        return item->d_type == DT_DIR;
    struct stat status {};
    return ::fstatat(::dirfd(listing), item->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

// Qt's listings leave out names that are no valid UTF-8 and entries whose
// path is longer than the system takes, and pass over a directory they
// cannot read: a walk looks at each directory it enters itself. The answer
// is what keeps it from being listed whole (empty when nothing does). A
// path past the limit is refused rather than read through descriptors:
// neither the IDE, nor the build's tools, nor the converter's own checks
// could open the files of a solution that named it.
QString listingProblem(const QString &directory)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(directory));
    DIR *listing = ::opendir(path.constData());
    if (!listing)
        return QStringLiteral("cannot read directory %1: %2")
            .arg(QDir::cleanPath(directory), QString::fromLocal8Bit(std::strerror(errno)));
    QString problem;
    while (const dirent *item = ::readdir(listing)) {
        const QByteArray name(item->d_name);
        if (QFile::encodeName(QFile::decodeName(name)) != name) {
            problem = undecodableNameMessage(path + '/' + name);
            break;
        }
        // The terminating zero counts against the limit too.
        if (path.size() + 1 + name.size() >= PATH_MAX && name != "." && name != "..") {
            problem = QStringLiteral("cannot read %1 %2: %3")
                          .arg(isDirectoryEntry(listing, item) ? QStringLiteral("directory") : QStringLiteral("file"),
                               QFile::decodeName(path + '/' + name), QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
            break;
        }
    }
    ::closedir(listing);
    return problem;
}

// A directory that may hold what a solution carries is refused when it
// cannot be listed whole, instead of passing over what lies below it unseen.
void refuseUndecodableNames(const QString &directory)
{
    const QString problem = listingProblem(directory);
    if (!problem.isEmpty())
        throw HException(problem);
}

// Version control keeps its own files there, never a project or a source of
// one: the search for projects does not enter them (a large repository's
// objects would cost time, an unreadable one would stop the run).
bool isVersionControlDirectory(const QString &name)
{
    return name == QLatin1String(".git") || name == QLatin1String(".svn") || name == QLatin1String(".hg")
           || name == QLatin1String(".bzr");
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

// What a symbolic link whose target cannot be reached is.
QString brokenLinkText(const QByteArray &link, int error)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    target.resize(length < 0 ? 0 : qsizetype(length));
    if (error == ELOOP) {
        // Its target (taken from the link's directory when relative) is the
        // link itself, or a link on the way back to it.
        const QFileInfo self(QFile::decodeName(link));
        const QString to = QFile::decodeName(target);
        const bool toItself = QDir::cleanPath(QDir::isAbsolutePath(to) ? to : self.path() + QLatin1Char('/') + to)
                              == QDir::cleanPath(self.filePath());
        return toItself ? QStringLiteral("a link that points to itself") : QStringLiteral("a link in a loop of links");
    }
    return QStringLiteral("a link to %1, which %2")
        .arg(QFile::decodeName(target),
             error == ENOENT ? QStringLiteral("does not exist") : QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

void printWarning(const QString &text)
{
    std::fprintf(stderr, "warning: %s\n", text.toLocal8Bit().constData());
}

void printLine(const QString &text)
{
    if (std::printf("%s\n", text.toLocal8Bit().constData()) < 0 || std::fflush(stdout) != 0)
        throw HException("cannot write standard output");
}

void checkInputPath(const QString &input, const QString &baseDirectory, bool directory)
{
    if (input.isEmpty() && !input.isNull())
        throw HException(QStringLiteral("'' is no file or directory"));
    if (baseDirectory.isEmpty() && !QDir::isAbsolutePath(input)) {
        // Qt answers an empty working directory when the system cannot name it.
        QByteArray probe(PATH_MAX, '\0');
        const int error = ::getcwd(probe.data(), size_t(probe.size())) ? 0 : errno;
        // (The C library answers ERANGE for a path longer than the buffer.)
        const QString why = error == ENAMETOOLONG || error == ERANGE
                                ? QStringLiteral("whose path is longer than the system takes (%1 bytes)").arg(PATH_MAX)
                                : QStringLiteral("which the system cannot name: ")
                                      + QString::fromLocal8Bit(std::strerror(error));
        throw HException(input.isNull() ? QString(QStringLiteral("cannot convert the working directory, ") + why)
                                        : input + QStringLiteral(": cannot be found from the working directory, ")
                                              + why);
    }
    if (input.isNull())
        return;
    const QByteArray path = QFile::encodeName(ImportContext::pathFrom(baseDirectory, input));
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        const int error = errno;
        if (directory && error == ENOENT)
            throw HException(QStringLiteral("directory ") + input + QStringLiteral(" does not exist"));
        const QString lead = directory ? QString(input + QStringLiteral(": "))
                                       : QStringLiteral("Cannot open ") + input + QStringLiteral(" for reading: ");
        throw HException(lead + QString::fromLocal8Bit(std::strerror(error)));
    }
    if (S_ISLNK(status.st_mode) && ::stat(path.constData(), &status) != 0)
        throw HException(input + QStringLiteral(": ") + brokenLinkText(path, errno));
}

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

namespace {

// A foreign project file is opened only when it is a regular file
// (support/inputfile.h): a FIFO would block the run, a device may never end.
void openForeignFile(QFile &file, const QString &path)
{
    const QString cannotOpen = QStringLiteral("Cannot open ") + path + QStringLiteral(" for reading");
    // (An empty name is refused before Qt warns about it.)
    if (path.isEmpty())
        throw HException(cannotOpen + QStringLiteral(": no file name"));
    // The size is the reader's to bound (readForeignXml): its message names
    // the file alone.
    const QString refused = openRegularFile(file, unboundedInputFileSize);
    if (!refused.isEmpty())
        throw HException(cannotOpen + QStringLiteral(": ") + refused);
}

} // namespace

ForeignXmlDocument loadXmlDocument(const QString &path, const QString &baseDirectory,
                                   const ForeignXmlCollapse *collapse, const QString &shownName)
{
    const QString name = shownName.isEmpty() ? path : shownName;
    QFile file(ImportContext::pathFrom(baseDirectory, path));
    openForeignFile(file, name);
    return ForeignXmlDocument::read(file, name, collapse);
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

QString workspacePath(const QString &text)
{
    return toForwardSlashes(text.trimmed());
}

QStringList workspaceListEntries(const QString &list)
{
    QStringList entries;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list.at(i) != QLatin1Char(';') && list.at(i) != QLatin1Char('\n')
            && list.at(i) != QLatin1Char('\r'))
            continue;
        const QString entry = list.mid(start, i - start).trimmed();
        if (!entry.isEmpty())
            entries.append(entry);
        start = i + 1;
    }
    return entries;
}

QString projectDirectoryList(const QString &list)
{
    QStringList rewritten;
    const QStringList parts = workspaceListEntries(list);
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
        if (entry.isDirectory && isVersionControlDirectory(entry.name))
            return DirectoryWalker::Action::Skip;
        if (entry.isDirectory && !entry.isRevisit) {
            const QString problem = listingProblem(entry.path);
            // No source file is taken from a directory whose name begins
            // with '.' (tool settings, caches): one that cannot be read
            // stops nothing, but the user hears of it.
            if (!problem.isEmpty() && entry.name.startsWith(QLatin1Char('.'))) {
                printWarning(problem + QStringLiteral("; passed over in the search for projects"));
                return DirectoryWalker::Action::Skip;
            }
            if (!problem.isEmpty())
                throw HException(problem);
        }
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

QStringList unknownExtraPropertyWarnings(ProjectSystem *projectSystem, const QStringList &extraProperties)
{
    QStringList warnings;
    for (const QString &setting : extraProperties) {
        QString property;
        QString value;
        if (!splitPropertySetting(setting, property, value) || projectSystem->findPropertyClass(property))
            continue;
        const QString warning = QStringLiteral("-P %1 is not carried into the solution: the converter knows no "
                                               "property %2")
                                    .arg(setting, property);
        if (!warnings.contains(warning))
            warnings.append(warning);
    }
    return warnings;
}

void warnOverwrittenExtraProperties(ProjectSystem *projectSystem, ProjectElement *project,
                                    const QStringList &extraProperties, const QString &command,
                                    QSet<QString> &reported)
{
    for (const QString &setting : extraProperties) {
        QString property;
        QString value;
        const PropertyClass *definition = splitPropertySetting(setting, property, value)
                                              ? projectSystem->findPropertyClass(property)
                                              : nullptr;
        if (!definition || reported.contains(setting))
            continue;
        QString where;
        const ProjectElement *common = project->configuration(commonConfiguration);
        if (!common || common->attribute(property) != value) {
            where = commonConfiguration;
        } else if (definition->type() != PropertyClass::StringList) {
            for (const ProjectElement *child = project->firstChildElement(); child && where.isEmpty();
                 child = child->nextSiblingElement()) {
                if (child->kind() == ProjectElement::Configuration && child != common && child->hasAttribute(property))
                    where = child->displayName();
            }
        }
        if (where.isEmpty())
            continue;
        reported.insert(setting);
        printWarning(QStringLiteral("-P %1 is overwritten by %2 in project %3 (configuration %4)")
                         .arg(setting, command, projectSystem->elementName(project), where));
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
