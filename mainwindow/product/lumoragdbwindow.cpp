/*
 * Implements the main window that debugs ARM programs through gdb, and the factory that turns a
 * target kind's name into a target interface. The window's constructor creates the helper,
 * factory, project system and load-file list and lends raw pointers to the base window; the
 * destructor takes them back in a fixed order before the objects die. A debugger is made by
 * createDebugger(), started through startEntryDebugger() and given up in destroyDebugger(), which
 * puts off the deletion while a wait for gdb is running. Interfaces of the "GDB" kind find the
 * current debugger through a callback.
 */
#include "mainwindow/product/lumoragdbwindow.h"

#include "mainwindow/product/armsectiondisassembler.h"
#include "debugger/symbolic/elfdwarffile.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"

#include "debugger/host/gdbhosttargetinterface.h"
#include "debugger/host/tools/gccdiagnosticparser.h"
#include "mainwindow/product/hostdebuggerservices.h"
#include "mainwindow/product/importers.h"
#include "mainwindow/product/lumoragdbdebugger.h"
#include "mainwindow/product/lumoragdbprojectsystem.h"
#include "mainwindow/product/lumoragdbtargetinterface.h"
#include "mainwindow/product/lumoratargethelper.h"
#include "mainwindow/product/outputwindowlookup.h"
#include "mainwindow/product/targetwindowadapter.h"
#include "mainwindow/studiowindow/studiodebugwindowhost.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "target/gdbservertargetinterface.h"
#include "target/serialloadertargetinterface.h"

#include <QByteArray>
#include <QMetaObject>

#include <memory>

namespace {

const char *const gdbTargetName = "GDB";

} // namespace

LumoraGDBTargetInterfaceFactory::LumoraGDBTargetInterfaceFactory(TargetInterfaceHelperFunctions *helperFunctions,
                                                                 std::function<LumoraGDBDebugger *()> debugger)
    : GDBHostTargetInterfaceFactory(helperFunctions), m_debugger(std::move(debugger))
{
    // The names entered here are the ones create(name) accepts. A kind added here without a branch
    // there would yield null when it is chosen.
    addEntry(gdbTargetName, QByteArray());
    addEntry(GdbServerTargetInterface::KindName, QByteArray());
    addEntry(SerialLoaderTargetInterface::KindName, QByteArray());
}

// The callback is passed on rather than a debugger pointer, since the current debugger can be
// another one, or none, by the time the interface asks for it.
std::unique_ptr<TargetInterface> LumoraGDBTargetInterfaceFactory::create()
{
    return std::make_unique<LumoraGDBTargetInterface>(helperFunctions(), m_debugger);
}

std::unique_ptr<TargetInterface> LumoraGDBTargetInterfaceFactory::create(const QByteArray &name)
{
    // QByteArray compares with a C string by content, so the match is exact and case-sensitive:
    // "GDB" gets an interface, "gdb" falls through to null.
    if (name == gdbTargetName)
        return create();
    if (name == GdbServerTargetInterface::KindName)
        return std::make_unique<GdbServerTargetInterface>(helperFunctions());
    if (name == SerialLoaderTargetInterface::KindName)
        return std::make_unique<SerialLoaderTargetInterface>(helperFunctions());
    return nullptr;
}

// Members are initialised in the order the class declares them, and the arguments rely on it: the
// factory takes the helper's pointer, the load-file list the project system's. The lambda asks for
// debugger() when it is called and yields null if there is none or it is of another type.
LumoraGDBWindow::LumoraGDBWindow(MacroTable *macros, const QString &projectTemplatesFile)
    : ElfDwarfLumoraWindow(macros, projectTemplatesFile),
      m_targetHelper(std::make_unique<ElfDwarfStudioProjectTargetInterfaceHelperFunctions>(this, elfFiles())),
      m_targets(std::make_unique<LumoraGDBTargetInterfaceFactory>(
          m_targetHelper.get(), [this] { return dynamic_cast<LumoraGDBDebugger *>(debugger()); })),
      m_system(std::make_unique<LumoraGDBProjectSystem>(macros, projectTemplatesFile)),
      m_loadFileList(std::make_unique<ProjectLoadFileList>(this, loadFileFactory(), m_system.get())),
      m_services(std::make_unique<HostDebuggerServices>(this, productOutputWindow()))
{
    // The base window gets raw pointers here while the unique_ptr members keep ownership, so the
    // destructor resets each of these four to null.
    setTargetHelper(m_targetHelper.get());
    setTargetInterfaceFactory(m_targets.get());
    setLoadFileList(m_loadFileList.get());
    setProjectSystem(m_system.get());
    connectProjectSystem();
    // gdb reaches its target itself: a debug start needs no connection first.
    setAutoConnectTarget(selectTargetInterfaceName());
    setAutoConnectCapabilities(GDBHostTargetInterface::hostCapabilities);
    // The Targets window offers this window's target kinds and answers its
    // target questions.
    m_targetWindow = std::make_unique<TargetWindowAdapter>();
    setTargetWindowHooks(m_targetWindow.get());
    if (auto *host = dynamic_cast<StudioDebugWindowHost *>(debugWindowHost()))
        host->registerTargetInterfaceFactory(m_targets.get());
}

std::unique_ptr<ImportProjectHelperFunctions> LumoraGDBWindow::createImportHelper()
{
    return std::make_unique<ProductImportHelper>(projectSystem(), [this](const QString &text) { displayError(text); });
}

std::unique_ptr<DiagnosticParser> LumoraGDBWindow::createDiagnosticParser()
{
    return std::make_unique<GCCDiagnosticParser>();
}

LumoraGDBWindow::~LumoraGDBWindow()
{
    // The sessions end while their project system and host are there; the
    // solution goes before the project system, the Project window's rows
    // (which point into it) before the solution.
    clearDebugProjects();
    disconnectProjectSystem();
    // Without a Project window there are no rows to remove first, so the project system closes its
    // solution directly.
    if (ProjectWindowInterface *projects = projectWindow())
        projects->closeSolution(m_system.get());
    else
        m_system->closeSolution();
    // The members are destroyed after this body but before the base class destructor runs, so the
    // base must not hold pointers to them by then.
    setProjectSystem(nullptr);
    setLoadFileList(nullptr);
    setTargetInterfaceFactory(nullptr);
    // The factory has to leave the host while m_targets still owns it, or the host would be left
    // with a pointer to a deleted object.
    if (auto *host = dynamic_cast<StudioDebugWindowHost *>(debugWindowHost()))
        host->unregisterTargetInterfaceFactory(m_targets.get());
    setTargetWindowHooks(nullptr);
    setTargetHelper(nullptr);
}

// The arguments are not used here: project and configuration reach gdb later, in
// startEntryDebugger(). The caller owns the returned raw pointer until it hands it to
// destroyDebugger().
SymbolicDebuggerInterface *LumoraGDBWindow::createDebugger(ProjectElement *, const QString &, TargetInterface *)
{
    auto debugger = std::make_unique<LumoraGDBDebugger>(debugTerminalWindow()->terminal());
    debugger->setHost(m_services.get());
    debugger->setErrorReporter([this](const QString &text) { displayError(text); });
    return debugger.release();
}

namespace {

// Deletes the debugger once no wait of its gdb is on the stack: asked from
// the window's events inside such a wait, the deletion is posted (again
// until that wait has returned).
void deleteWhenIdle(QObject *context, std::shared_ptr<SymbolicDebuggerInterface> debugger)
{
    auto *gdb = dynamic_cast<GDBHostDebugger *>(debugger.get());
    // Returning drops this reference, and the last one to go deletes the debugger. One that is not
    // a GDBHostDebugger has no gdb wait to respect and goes at once.
    if (!gdb || !gdb->isWaiting())
        return;
    // The lambda's copy of the pointer keeps the debugger alive until the event loop gets to the
    // call. Queued delivery lets the present stack unwind first; a direct call would recurse with
    // the wait still active.
    QMetaObject::invokeMethod(context, [context, debugger] { deleteWhenIdle(context, debugger); },
                              Qt::QueuedConnection);
}

} // namespace

void LumoraGDBWindow::destroyDebugger(ProjectElement *, SymbolicDebuggerInterface *debugger)
{
    // Takes back the ownership that createDebugger() released, so the debugger is deleted even if
    // stopping it throws.
    std::shared_ptr<SymbolicDebuggerInterface> owned(debugger);
    if (auto *gdb = dynamic_cast<GDBHostDebugger *>(debugger))
        gdb->stopDebugger();
    deleteWhenIdle(this, std::move(owned));
}

QString LumoraGDBWindow::selectTargetInterfaceName()
{
    return QLatin1String(gdbTargetName);
}

std::unique_ptr<TargetInterface> LumoraGDBWindow::createTargetInterface(const QByteArray &name)
{
    return m_targets->create(name);
}

void LumoraGDBWindow::startEntryDebugger(DebugProject &entry, bool attach)
{
    // The cast gives null for an entry without a debugger as well as for one of another type, and
    // both are left alone.
    if (auto *gdb = dynamic_cast<LumoraGDBDebugger *>(entry.debugger))
        gdb->startDebugger(entry.project, entry.configuration, attach);
}

QStringList LumoraGDBWindow::loadFileMachineOptions() const
{
    return {QStringLiteral("-m"), QStringLiteral("arm"), QStringLiteral("-M"), QStringLiteral("force-thumb")};
}

void LumoraGDBWindow::disassembleARM(ElfDwarfFile *file, const ElfSection &section, QStringList &lines,
                                     AddressLineIndex &index)
{
    // Without a file, or without its ELF data, nothing is added to the lines or the index.
    const ElfFile *elf = file ? file->elfFile() : nullptr;
    if (!elf)
        return;
    for (std::uint32_t i = 0; i < elf->getSectionCount(); ++i) {
        // The section is recognised by the address of its object, since names can repeat; it must
        // therefore belong to this very ElfFile. The disassembler wants its index, so the fourth
        // section is passed as 3.
        if (elf->getSection(i) == &section) {
            ArmSectionDisassembler(*elf).disassemble(i, lines, index);
            return;
        }
    }
}
