#pragma once

#include "mainwindow/product/hoststudiowindow.h"

#include <memory>

class GCCHostProjectSystem;
class GDBHostDebugger;

// The host IDE's window for programs built with the host's GCC and debugged
// with gdb: the GCC host project system (its tool chain "$(GCCDIR)", the
// directory of the host's gcc unless the macro table says otherwise), the
// gdb debugger bound to this window, GCC diagnostics for the build, the
// object-file view from size and nm, the objdump disassembly view, the file
// types of object files ("o"), libraries ("a") and executables (no
// extension), and a program run in an external terminal when its project
// asks for one.
class GCCHostStudioWindow : public HostStudioWindow
{
    Q_OBJECT

public:
    GCCHostStudioWindow(MacroTable *macros, const QString &projectTemplatesFile);
    ~GCCHostStudioWindow() override;

    GCCHostProjectSystem *hostProjectSystem() const { return m_system.get(); }

    std::unique_ptr<DiagnosticParser> createDiagnosticParser() override;
    ObjectFileInterface *openObjectFile(const Path &path, bool sectionsOnly) override;
    void closeObjectFile(ObjectFileInterface *file) override;
    // The objdump view of a program file (objdumpviewhook.h); null while no
    // view is offered.
    CodeEdit *createDisassemblyEditor(FileType *type, const Path &path, ProjectElement *element) override;
    // In the external terminal ("Debug Terminal/Debug Terminal Command
    // Line") when `debug_run_in_terminal` is exactly "Yes" and the command
    // is not empty; otherwise directly. Throws HException when the terminal
    // cannot start.
    void debugExecute(ProjectElement *project, const QString &configuration) override;

private:
    void registerFileTypes();
    void createProjectSystem();
    // The active project's tool-chain directory; empty (the search path)
    // without one.
    QString toolChainDirectory();
    // The gdb of the debug session whose program the file is; null when
    // no session runs it.
    GDBHostDebugger *sessionDebuggerOf(const Path &path) const;

    std::unique_ptr<GCCHostProjectSystem> m_system;
};
