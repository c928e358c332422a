#include "mainwindow/product/elfdwarflumorawindow.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "debugger/symbolic/elfdwarfloadfilefactory.h"
#include "debugger/symbolic/elfobjectfileviews.h"
#include "framework/documents/filetypes.h"
#include "widgets/dialogs/filedialog.h"
#include "mainwindow/product/elfdwarfdisassemblyservices.h"
#include "mainwindow/product/elfdwarffiletype.h"
#include "mainwindow/product/elfdwarfwindowhelpers.h"
#include "mainwindow/product/lumorafiletypes.h"
#include "mainwindow/product/script/elffileesclass.h"
#include "mainwindow/product/studioobjdumpview.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/filedialogfilters.h"
#include "support/hexception.h"

namespace {

// The machines this window knows by name but has no disassembler for.
struct UnsupportedMachine
{
    std::uint16_t machine;
    const char *name;
};

constexpr UnsupportedMachine unsupportedMachines[] = {
    {2, "SPARC"}, {3, "x86"}, {8, "MIPS"}, {20, "PowerPC"}, {22, "S390"}, {42, "SuperH"}, {50, "IA-64"},
    {62, "x86-64"},
};

constexpr std::uint16_t machineARM = 40;
constexpr std::uint16_t machineAArch64 = 183;
constexpr std::uint16_t machineRISCV = 243;

[[noreturn]] void notSupported(const char *machine)
{
    throw HException(QLatin1String(machine) + QStringLiteral(" disassembly not supported."));
}

QStringList settingList(const char *key)
{
    const EnvironmentPropertyValue *value = environmentSetting(QLatin1String(key));
    return value ? value->listValue() : QStringList();
}

// The project's property as resolved for the configuration; empty when the
// project system does not define it.
QString resolvedProperty(ProjectSystem *system, ProjectElement *project, const QString &configuration,
                         const char *key)
{
    if (!system || !project)
        return QString();
    const PropertyClass *definition = system->findPropertyClass(project, QLatin1String(key));
    return definition ? system->resolvedPropertyValue(project, definition, configuration) : QString();
}

} // namespace

ElfDwarfLumoraWindow::ElfDwarfLumoraWindow(MacroTable *macros, const QString &projectTemplatesFile)
    : LumoraWindow(macros, projectTemplatesFile),
      m_helpers(std::make_unique<ElfDwarfWindowHelpers>(*this)),
      m_elfFiles(std::make_unique<ElfDwarfFiles>()),
      m_objectViews(std::make_unique<ElfObjectFileViews>(*m_elfFiles)),
      m_disassemblyServices(std::make_unique<ElfDwarfDisassemblyServices>(*this))
{
    registerElfFileTypes();
    m_loadFiles = std::make_unique<ElfDwarfLoadFileFactory>(m_helpers.get(), m_elfFiles.get(), m_executablePatterns);
    setLoadFileFactory(m_loadFiles.get());
    // Load files open as this window's load-file views.
    setLoadFileDisassemblyFactory([this](StudioWindow *, const Path &path, const char *format,
                                         ProjectElement *element, const QString &configuration) {
        return createLoadFileView(path, format, element, configuration);
    });
}

ElfDwarfLumoraWindow::~ElfDwarfLumoraWindow()
{
    setLoadFileDisassemblyFactory({});
    setLoadFileFactory(nullptr);
}

// Objects, libraries and executables, each group with the extensions its
// setting lists: a file type per extension, a filter row and patterns.
void ElfDwarfLumoraWindow::registerElfFileTypes()
{
    struct Group
    {
        const char *setting;
        const char *typeName;
        const char *title;
        bool elf;
    };
    static constexpr Group groups[] = {
        {"ElfDwarf/Environment/Object File Extensions", "Object File", "Object Files", true},
        {"ElfDwarf/Environment/Archive File Extensions", "Library File", "Library Files", false},
        {"ElfDwarf/Environment/Executable File Extensions", "Executable File", "Executable Files", true},
    };
    FileTypeHandler *handler = windowFileTypeHandler(*this);
    for (const Group &group : groups) {
        const QStringList extensions = settingList(group.setting);
        // A group without extensions would only add an empty filter row.
        if (extensions.isEmpty())
            continue;
        const QString name = QLatin1String(group.typeName);
        QStringList patterns;
        for (const QString &extension : extensions) {
            FileType *type = group.elf ? static_cast<FileType *>(new ElfDwarfFileType(
                                             name, FileType::Disassemble, FileType::Disassemble, handler))
                                       : new FileType(name, true, 0, 0, true, handler, nullptr,
                                                      FileType::NoLanguage, QString());
            fileTypes().registerExtension(extension, type);
            patterns << QStringLiteral("*.") + extension;
        }
        const QString title = QLatin1String(group.title);
        const QString entry = title + QLatin1Char('|') + extensions.join(QLatin1Char(';'));
        m_filterEntries << entry;
        addFileDialogFilter(::fileDialogFilters(), entry);
        if (fileDialog())
            fileDialog()->addFilter(patterns.join(QLatin1Char(';')), title);
        if (group.elf && !qstrcmp(group.typeName, "Executable File"))
            m_executablePatterns = patterns.join(QLatin1Char(';'));
    }
}

ObjectFileInterface *ElfDwarfLumoraWindow::openObjectFile(const Path &path, bool withoutDebugInformation)
{
    return m_objectViews->open(path, withoutDebugInformation, m_helpers->loadParameters());
}

void ElfDwarfLumoraWindow::closeObjectFile(ObjectFileInterface *file)
{
    m_objectViews->close(file);
}

ElfDwarfFile *ElfDwarfLumoraWindow::openElfFile(const Path &path)
{
    if (!ElfFile::isElfFile(path.toString(), nullptr))
        return nullptr;
    const ElfLoadParameters reading = m_helpers->loadParameters();
    try {
        return m_elfFiles->open(path, true, reading.offset, reading.ignoreAranges, reading.ignoreFrame,
                                reading.useSections, reading.limit);
    } catch (const HException &) {
        return nullptr;
    }
}

void ElfDwarfLumoraWindow::releaseElfFile(ElfDwarfFile *file)
{
    // Every use is counted by the cache, the views' uses among them: giving
    // this one back never takes the file from a view that still holds it.
    m_elfFiles->close(file);
}

void ElfDwarfLumoraWindow::elfHeaderText(ElfDwarfFile *file, QStringList &lines)
{
    if (file && file->elfFile())
        file->elfFile()->dumpElfHeader(lines);
}

void ElfDwarfLumoraWindow::disassembleSection(ElfDwarfFile *file, const ElfSection &section, QStringList &lines,
                                              AddressLineIndex &index)
{
    if (!file || !file->elfFile() || section.sh_size == 0)
        return;
    const std::uint16_t machine = file->elfFile()->e_machine;
    switch (machine) {
    case machineARM:
        disassembleARM(file, section, lines, index);
        return;
    case machineAArch64:
        disassembleARM64(file, section, lines, index);
        return;
    case machineRISCV:
        disassembleRISCV(file, section, lines, index);
        return;
    default:
        break;
    }
    for (const UnsupportedMachine &known : unsupportedMachines) {
        if (known.machine == machine)
            notSupported(known.name);
    }
}

void ElfDwarfLumoraWindow::disassembleARM(ElfDwarfFile *, const ElfSection &, QStringList &, AddressLineIndex &)
{
    notSupported("ARM");
}

void ElfDwarfLumoraWindow::disassembleRISCV(ElfDwarfFile *, const ElfSection &, QStringList &, AddressLineIndex &)
{
    notSupported("RISCV");
}

void ElfDwarfLumoraWindow::disassembleARM64(ElfDwarfFile *, const ElfSection &, QStringList &, AddressLineIndex &)
{
    notSupported("ARM64");
}

QString ElfDwarfLumoraWindow::objdumpProgram() const
{
    ProjectWindowInterface *projects = projectWindow();
    ProjectElement *project = projects ? projects->activeProject() : nullptr;
    const QString configuration = buildConfiguration();
    const QString directory = resolvedProperty(projectSystem(), project, configuration, "build_toolchain_directory");
    // Without a tool-chain directory the window's own tool chain is found
    // on the search path by its prefixed name.
    if (directory.isEmpty())
        return defaultToolPrefix() + QStringLiteral("objdump");
    const QString prefix = resolvedProperty(projectSystem(), project, configuration, "gcc_prefix");
    return directory + QLatin1Char('/') + prefix + QStringLiteral("objdump");
}

CodeEdit *ElfDwarfLumoraWindow::createDisassemblyEditor(FileType *type, const Path &path, ProjectElement *element)
{
    if (auto *loadFile = dynamic_cast<LoadFileFileType *>(type))
        return createLoadFileView(path, loadFile->formatName(), element, buildConfiguration());
    if (!environmentSettingOn(QStringLiteral("ElfDwarf/Environment/Use Objdump For Disassembly"))
        && hasSectionDisassembler()) {
        auto *view = new StudioElfDisassemblyView(this, path, *m_disassemblyServices);
        view->refreshMarks();
        return view;
    }
    auto *view = new StudioObjdumpView(this, path, objdumpProgram(),
                                       environmentSettingOn(QStringLiteral("Environment/Debugger/Disassembly Show Source")));
    view->refreshMarks();
    return view;
}

CodeEdit *ElfDwarfLumoraWindow::createLoadFileView(const Path &path, const char *formatName, ProjectElement *element,
                                                   const QString &configuration)
{
    auto *view = new StudioLoadFileView(this, path, *m_disassemblyServices, QByteArray(formatName), element,
                                        configuration);
    // The first build reports a failure; later refreshes do not.
    view->refreshMarks(true);
    return view;
}

void ElfDwarfLumoraWindow::addScriptObjects(ESContext *context)
{
    LumoraWindow::addScriptObjects(context);
    if (!context)
        return;
    if (!m_elfFileClass)
        m_elfFileClass = std::make_unique<ElfFileESClass>();
    m_elfFileClass->makePrototype(context);
}

bool ElfDwarfLumoraWindow::closeSolution()
{
    if (!LumoraWindow::closeSolution())
        return false;
    m_objectViews->retire();
    return true;
}
