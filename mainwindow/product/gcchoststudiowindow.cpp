#include "mainwindow/product/gcchoststudiowindow.h"

#include "debugger/host/gcchoststudiowindowdebugger.h"
#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbnumber.h"
#include "debugger/host/gdbsessionsettings.h"
#include "debugger/host/tools/gccdiagnosticparser.h"
#include "debugger/host/tools/gcchostobjectfileinterface.h"
#include "mainwindow/product/elfdwarffiletype.h"
#include "mainwindow/product/hostdebuggerservices.h"
#include "mainwindow/product/lumorafiletypes.h"
#include "mainwindow/product/objdumpviewhook.h"
#include "mainwindow/product/studioobjdumpview.h"
#include "mainwindow/studiowindow/studiofiletypeactions.h"
#include "project/projectelement.h"
#include "project/solutionfile.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "projectsystems/gcc/gcchostprojectsystem.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "support/filedialogfilters.h"
#include "support/hexception.h"
#include "support/installation.h"
#include "widgets/dialogs/filedialog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <optional>

namespace {

// The window's debugger: what gdb reports goes to the user.
class WindowDebugger : public GCCHostStudioWindowDebugger
{
public:
    explicit WindowDebugger(HostStudioWindow *window) : GCCHostStudioWindowDebugger(window), m_window(window) {}

    void reportError(const QString &text) override
    {
        GCCHostStudioWindowDebugger::reportError(text);
        m_window->displayError(text);
    }

private:
    HostStudioWindow *m_window;
};

const char *const gccDirectoryMacro = "GCCDIR";

// The host's gcc directory as "$(GCCDIR)", unless something defined it.
void defineGccDirectory(MacroTable &macros)
{
    const QString name = QLatin1String(gccDirectoryMacro);
    if (!macros.systemMacroValue(name).isEmpty() || !macros.globalMacro(name).isEmpty())
        return;
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    macros.setSystemMacro(name, gcc.isEmpty() ? QStringLiteral("/usr/bin") : QFileInfo(gcc).absolutePath(),
                          QStringLiteral("The directory of the host's GCC and gdb."));
}

// A symbol gdb names plainly: main, else the first global function whose
// name is a C identifier; null when the file has none.
const SymbolInformation *referenceSymbol(GCCHostObjectFileInterface &file)
{
    const SymbolInformation *main = file.findSymbol(QStringLiteral("main"));
    if (main && main->getKind() == SymbolKindCode)
        return main;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    file.rewindSymbols();
    while (const SymbolInformation *symbol = file.nextSymbol()) {
        if (symbol->getKind() == SymbolKindCode && !symbol->getIsLocal()
            && identifier.match(symbol->getName()).hasMatch())
            return symbol;
    }
    return nullptr;
}

// How far the program gdb runs lies from the addresses it was linked for
// (a position-independent program is moved when it starts): gdb's address
// of a symbol less the file's. The file keeps it for the session: gdb's
// answer is waited for in full (shown once it lasts), also behind one gdb
// owes. Nothing when gdb gives none.
std::optional<std::uint64_t> runTimeOffset(GDBHostDebugger &debugger, GCCHostObjectFileInterface &file)
{
    const SymbolInformation *symbol = referenceSymbol(file);
    const std::optional<QString> expression =
        symbol ? gdbcommandtext::miQuoted(QStringLiteral("&(") + symbol->getName() + QLatin1Char(')')) : std::nullopt;
    if (!expression)
        return std::nullopt;
    GDBMIResult results;
    if (debugger.executeWaited(QStringLiteral("-data-evaluate-expression ") + *expression, &results)
        != QLatin1String("done"))
        return std::nullopt;
    const std::optional<quint64> address = gdbUnsignedNumber(gdbValueWord(results.stringValue(u"value")));
    if (!address)
        return std::nullopt;
    return *address - symbol->getStart();
}

} // namespace

GCCHostStudioWindow::GCCHostStudioWindow(MacroTable *macros, const QString &projectTemplatesFile)
    : HostStudioWindow(macros, projectTemplatesFile)
{
    auto debugger = std::make_unique<WindowDebugger>(this);
    debugger->setHost(debuggerServices());
    setDebugger(std::move(debugger));
    if (macros) {
        defineStudioMacros(*macros, installDirectory().toString());
        defineGccDirectory(*macros);
    }
    registerFileTypes();
    createProjectSystem();
    // Program files open as objdump's disassembly, with the project's tool
    // chain's objdump unless a program is named.
    setObjdumpViewFactory([this](QWidget *parent, const Path &program, const QString &objdump) -> CodeEdit * {
        QString tool = objdump;
        if (tool.isEmpty()) {
            const QString directory = toolChainDirectory();
            tool = directory.isEmpty() ? QStringLiteral("objdump") : directory + QStringLiteral("/objdump");
        }
        auto *view = new StudioObjdumpView(parent, program, tool, false);
        view->refreshMarks();
        return view;
    });
}

GCCHostStudioWindow::~GCCHostStudioWindow()
{
    setObjdumpViewFactory(nullptr);
    // The session and the solution refer to the project system: both go
    // first, the Project window's rows before the solution.
    stopDebugging(false);
    if (ProjectWindowInterface *projects = projectWindow())
        projects->closeSolution(m_system.get());
    else
        m_system->closeSolution();
    setProjectSystem(nullptr);
}

void GCCHostStudioWindow::registerFileTypes()
{
    struct Row
    {
        const char *extension;
        const char *typeName;
        bool elf;
    };
    static constexpr Row rows[] = {
        {"o", "Object File", true},
        {"a", "Library File", false},
        {"", "Executable File", true},
    };
    // The window's own file-type actions carry the actions out (a
    // disassembly opens as one of the window's editors).
    FileTypeHandler *handler = windowFileTypeHandler(*this);
    for (const Row &row : rows) {
        const QString extension = QLatin1String(row.extension);
        const QString name = QLatin1String(row.typeName);
        // Opening a program file disassembles it: the action offered is
        // also the default one (the default is a mask of the offered bits).
        FileType *type = row.elf ? static_cast<FileType *>(new ElfDwarfFileType(name, FileType::Disassemble,
                                                                                FileType::Disassemble, handler))
                                 : new FileType(name, true, 0, 1, true, handler, nullptr, FileType::NoLanguage,
                                                QString());
        fileTypes().registerExtension(extension, type);
        addFileDialogFilter(::fileDialogFilters(), name + QStringLiteral("s|") + extension);
        fileDialog()->addFilter(QStringLiteral("*.") + extension, name + QLatin1Char('s'));
    }
}

void GCCHostStudioWindow::createProjectSystem()
{
    m_system = std::make_unique<GCCHostProjectSystem>(macroTable(), projectTemplatesFile(), QString(), QStringList(),
                                                      QStringLiteral("$(GCCDIR)"), false, false, true, false, false,
                                                      true);
    setProjectSystem(m_system.get());
}

QString GCCHostStudioWindow::toolChainDirectory()
{
    ProjectWindowInterface *projects = projectWindow();
    ProjectElement *project = projects ? projects->activeProject() : nullptr;
    return projectProperty(project, buildConfiguration(), "build_toolchain_directory", true);
}

std::unique_ptr<DiagnosticParser> GCCHostStudioWindow::createDiagnosticParser()
{
    return std::make_unique<GCCDiagnosticParser>();
}

// The program of a debug session is described where it runs, as gdb sees
// it; any other file (and the program outside a session) at its link-time
// addresses.
ObjectFileInterface *GCCHostStudioWindow::openObjectFile(const Path &path, bool)
{
    auto file = std::make_unique<GCCHostObjectFileInterface>(path, toolChainDirectory());
    if (GDBHostDebugger *running = sessionDebuggerOf(path)) {
        if (const std::optional<std::uint64_t> offset = runTimeOffset(*running, *file))
            file->setLoadOffset(*offset);
    }
    return file.release();
}

GDBHostDebugger *GCCHostStudioWindow::sessionDebuggerOf(const Path &path) const
{
    if (state() != DebugRunning && state() != DebugStopped)
        return nullptr;
    auto *gdb = dynamic_cast<GDBHostDebugger *>(debugger());
    if (!gdb || !gdb->isRunning())
        return nullptr;
    const QString program = QDir::cleanPath(QFileInfo(path.toString()).absoluteFilePath());
    for (const QString &loaded : gdb->loadedFiles()) {
        if (QDir::cleanPath(QFileInfo(loaded).absoluteFilePath()) == program)
            return gdb;
    }
    return nullptr;
}

void GCCHostStudioWindow::closeObjectFile(ObjectFileInterface *file)
{
    delete file;
}

CodeEdit *GCCHostStudioWindow::createDisassemblyEditor(FileType *, const Path &path, ProjectElement *)
{
    return createObjdumpView(this, path, QString());
}

void GCCHostStudioWindow::debugExecute(ProjectElement *project, const QString &configuration)
{
    ProjectSystem *system = projectSystem();
    if (!system || !project
        || projectProperty(project, configuration, "debug_run_in_terminal", false) != QLatin1String("Yes")) {
        HostStudioWindow::debugExecute(project, configuration);
        return;
    }
    // Split before the macros are expanded: a value cannot add a word.
    const QString command =
        GCCHostStudioWindowDebugger::environmentSettingText("Debug Terminal/Debug Terminal Command Line").trimmed();
    QStringList words = system->expandBuildMacrosInList(project, splitCommandLine(command), configuration);
    words.removeAll(QString());
    if (words.isEmpty()) {
        HostStudioWindow::debugExecute(project, configuration);
        return;
    }
    const QString terminal = words.takeFirst();
    words << system->outputFilePath(project, configuration, 1)
          << GDBSessionSettings::readProgramArguments(*system, project, configuration);
    const QString directory = projectProperty(project, configuration, "debug_working_directory", true);
    if (!QProcess::startDetached(terminal, words, directory))
        throw HException(QStringLiteral("Cannot start terminal '") + terminal
                         + QStringLiteral("'. Check 'Debug > Debug Terminal Command Line' environment option."));
}
