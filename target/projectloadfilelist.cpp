#include "target/projectloadfilelist.h"

#include "project/projectelement.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "support/cnumber.h"
#include "support/hexception.h"
#include "support/path.h"
#include "target/loadfilefactory.h"

ProjectLoadFileList::ProjectLoadFileList(ProjectLoadFileListHelperFunctions *host, LoadFileFactory *factory,
                                         StandardProjectSystem *system)
    : m_host(host), m_factory(factory), m_system(system)
{
}

std::unique_ptr<LoadFileInterface> ProjectLoadFileList::openLoadFile(const Path &path, const char *format)
{
    if (path.isEmpty())
        throw HException("No executable to load");
    if (!path.exists())
        throw HException(path.fileName() + QStringLiteral(" does not exist."));
    if (format && *format) {
        if (std::unique_ptr<LoadFileInterface> file = m_factory->open(path.toString(), format))
            return file;
    }
    throw HException(QStringLiteral("Cannot load unknown load file type ") + path.fileName());
}

QString ProjectLoadFileList::projectValue(ProjectElement *project, const QString &key,
                                          const QString &configuration, bool expand) const
{
    const PropertyClass *definition = m_system->findPropertyClass(key);
    if (!project || !definition)
        return QString();
    const QString value = m_system->propertyValue(project, definition, configuration);
    return expand ? m_system->expandBuildMacros(project, value, configuration) : value;
}

QByteArray ProjectLoadFileList::loadFileFormat(const Path &path, ProjectElement *project,
                                               const QString &configuration)
{
    if (project) {
        const QString type = projectValue(project, QStringLiteral("external_load_file_type"), configuration, false);
        if (!type.isEmpty() && type != QLatin1String("Detect"))
            return type.toUtf8();
    }
    return QByteArray(m_factory->formatForFile(path.toString()));
}

// A load or start address property: empty is none; anything but a C number
// is an error rather than a silent 0. Load addresses are as wide as the
// sections they place (64 bits), so a 64-bit target's address is accepted.
static bool addressProperty(const QString &text, std::uint64_t &address)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    quint64 value = 0;
    if (!parseCNumber(trimmed, value))
        throw HException(QStringLiteral("invalid address \"%1\"").arg(text));
    address = value;
    return true;
}

void ProjectLoadFileList::addAdditionalLoadFiles(ProjectElement *project, const QString &configuration,
                                                 LoadFileList &list, bool flag)
{
    for (int i = 0; i < 4; ++i) {
        const QString suffix = i ? QString::number(i) : QString();
        QString name =
            projectValue(project, QStringLiteral("debug_additional_load_file") + suffix, configuration, true);
        if (name.isEmpty())
            continue;
        if (Path(name).isRelative()) {
            ProjectElement *enclosing = enclosingElement(project, ProjectElement::Project);
            name = (enclosing ? enclosing->directory() : QString()) + QLatin1Char('/') + name;
        }
        const Path path(name);
        if (!path.exists())
            throw HException(QStringLiteral("Additional Load File[%1] \"%2\" does not exist.").arg(i).arg(name));
        QByteArray format =
            projectValue(project, QStringLiteral("debug_additional_load_file_type") + suffix, configuration, false)
                .toUtf8();
        if (format.isEmpty() || format == "Detect")
            format = QByteArray(m_factory->formatForFile(name));
        std::unique_ptr<LoadFileInterface> file = openLoadFile(path, format.constData());
        if (!file->hasAddresses()) {
            std::uint64_t address = 0;
            addressProperty(projectValue(project, QStringLiteral("debug_additional_load_file_address") + suffix,
                                         configuration, false),
                            address);
            file->setLoadAddress(address);
        }
        appendLoadFile(list, std::move(file), name.toUtf8(), flag);
    }
}

LoadFileInterface *ProjectLoadFileList::loadProjectLoadFiles(ProjectElement *project, const QString &configuration,
                                                             LoadFileList &list)
{
    QString name = projectValue(project, QStringLiteral("external_build_file_name"), configuration, true);
    if (name.isEmpty())
        name = m_system->outputFile(project, configuration, true);
    if (name.isEmpty())
        return nullptr;
    const Path path(name);
    const QByteArray format = loadFileFormat(path, project, configuration);
    std::unique_ptr<LoadFileInterface> main =
        openProjectLoadFile(*this, path, format.constData(), project, configuration);
    addAdditionalLoadFiles(project, configuration, list, true);
    LoadFileInterface *opened = main.get();
    appendLoadFile(list, std::move(main), name.toUtf8(), true);
    return opened;
}

LoadFileInterface *ProjectLoadFileList::loadFiles(const QStringList &paths, LoadFileList &list)
{
    const QByteArray defaultFormat = defaultLoadFileFormat();
    std::uint64_t loadAddress = 0;
    std::uint64_t startAddress = 0;
    const bool hasLoadAddress = m_host->loadAddress(loadAddress);
    const bool hasStartAddress = m_host->startAddress(startAddress);
    LoadFileInterface *last = nullptr;
    for (const QString &name : paths) {
        QByteArray format = defaultFormat;
        if (format == "Detect") {
            format = QByteArray(m_factory->formatForFile(name));
            if (format.isEmpty())
                throw HException(QStringLiteral("Cannot determine type of file \"%1\"").arg(name));
        }
        std::unique_ptr<LoadFileInterface> file = m_factory->open(name, format.constData());
        if (!file)
            throw HException(QStringLiteral("Cannot load file \"%1\"").arg(name));
        if (!file->hasAddresses()) {
            if (!list.empty())
                throw HException("only one load file without address information can be specified");
            if (!hasLoadAddress)
                throw HException("no load address specified (-loadaddress option)");
            file->setLoadAddress(loadAddress);
        }
        if (!file->hasEntryPoint() && hasStartAddress)
            file->setEntryPoint(startAddress);
        last = file.get();
        appendLoadFile(list, std::move(file), name.toUtf8(), true);
    }
    return last;
}

void ProjectLoadFileList::closeLoadFiles(LoadFileList &list)
{
    for (LoadFileListEntry &entry : list) {
        if (entry.owner)
            m_factory->close(std::move(entry.owner));
    }
    list.clear();
}

std::unique_ptr<LoadFileInterface> openProjectLoadFile(ProjectLoadFileList &list, const Path &path,
                                                       const char *format, ProjectElement *project,
                                                       const QString &configuration)
{
    std::unique_ptr<LoadFileInterface> file = list.openLoadFile(path, format);
    if (!file->hasAddresses()) {
        std::uint64_t address = 0;
        const bool fromProject =
            project && addressProperty(list.projectValue(project, QStringLiteral("external_load_address"),
                                                         configuration, false),
                                       address);
        if (!fromProject && !list.host()->loadAddress(address))
            throw HException("No load address specified");
        file->setLoadAddress(address);
    }
    if (!file->hasEntryPoint() && project) {
        std::uint64_t start = 0;
        if (addressProperty(list.projectValue(project, QStringLiteral("external_start_address"), configuration,
                                              false),
                            start))
            file->setEntryPoint(start);
    }
    return file;
}
