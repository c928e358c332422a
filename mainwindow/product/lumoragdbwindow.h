#pragma once

#include "debugger/host/gdbhosttargetinterfacefactory.h"
#include "mainwindow/product/elfdwarflumorawindow.h"

#include <functional>
#include <memory>

class TargetWindowAdapter;
class HostDebuggerServices;
class LumoraGDBDebugger;
class LumoraGDBProjectSystem;
class LumoraTargetHelper;

// The target kinds the product window offers: the "GDB" target (gdb does the
// work: download, debug, attach), a GDB server reached over the GDB remote
// protocol, and the serial loader. create() makes the "GDB" target.
class LumoraGDBTargetInterfaceFactory : public GDBHostTargetInterfaceFactory
{
public:
    // `debugger` answers the debugger of the current debug project, which
    // resets the board of a "GDB" target.
    LumoraGDBTargetInterfaceFactory(TargetInterfaceHelperFunctions *helperFunctions,
                                    std::function<LumoraGDBDebugger *()> debugger);

    // A new interface of the named kind; null for a name not offered.
    std::unique_ptr<TargetInterface> create(const QByteArray &name);
    std::unique_ptr<TargetInterface> create() override;

private:
    std::function<LumoraGDBDebugger *()> m_debugger;
};

// The product window that `studio` starts: its programs are loaded and
// debugged with gdb. ELF program images and their views come from the
// ELF/DWARF window below it, the project's load files over them, the target
// kinds of
// LumoraGDBTargetInterfaceFactory ("GDB" chosen when a debug start finds no
// connected target), one gdb debugger per debug project, and the converter's
// project system with the gdb session properties.
class LumoraGDBWindow : public ElfDwarfLumoraWindow
{
    Q_OBJECT

public:
    LumoraGDBWindow(MacroTable *macros, const QString &projectTemplatesFile);
    ~LumoraGDBWindow() override;

    LumoraGDBProjectSystem *gdbProjectSystem() const { return m_system.get(); }
    HostDebuggerServices *debuggerServices() const { return m_services.get(); }

    // A LumoraGDBDebugger whose host is this window.
    SymbolicDebuggerInterface *createDebugger(ProjectElement *project, const QString &configuration,
                                              TargetInterface *target) override;
    // Stops gdb, then deletes the debugger.
    void destroyDebugger(ProjectElement *project, SymbolicDebuggerInterface *debugger) override;
    // No project importer is offered yet.
    // Its errors go to the window's error display.
    std::unique_ptr<ImportProjectHelperFunctions> createImportHelper() override;
    // Its builds run the GNU tool chain: the compilers', assembler's and
    // linker's messages are read as the host window reads them.
    std::unique_ptr<DiagnosticParser> createDiagnosticParser() override;
    // "GDB": the target gdb itself reaches.
    QString selectTargetInterfaceName() override;
    // Its programs run on Cortex-M cores: the ARM tool chain's objdump, and
    // load-file bytes read as Thumb code.
    QString defaultToolPrefix() const override { return QStringLiteral("arm-none-eabi-"); }
    QStringList loadFileMachineOptions() const override;
    // ARM and Thumb code is disassembled here (the built-in ELF view);
    // other machines still say they are not supported.
    bool hasSectionDisassembler() const override { return true; }
    void disassembleARM(ElfDwarfFile *file, const ElfSection &section, QStringList &lines,
                        AddressLineIndex &index) override;
    std::unique_ptr<TargetInterface> createTargetInterface(const QByteArray &name) override;
    // The entry's gdb, for its project's program, connected to the target.
    void startEntryDebugger(DebugProject &entry, bool attach) override;

private:
    std::unique_ptr<LumoraTargetHelper> m_targetHelper;
    std::unique_ptr<LumoraGDBTargetInterfaceFactory> m_targets;
    std::unique_ptr<LumoraGDBProjectSystem> m_system;
    std::unique_ptr<ProjectLoadFileList> m_loadFileList;
    std::unique_ptr<HostDebuggerServices> m_services;
    std::unique_ptr<TargetWindowAdapter> m_targetWindow;
};
