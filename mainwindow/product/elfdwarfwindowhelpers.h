#pragma once

#include "debugger/symbolic/elfdwarfdebuggerprojecthelperfunctions.h"
#include "debugger/symbolic/elfdwarffiles.h"

class LumoraWindow;

// The ELF/DWARF debugger's and the ELF load-file factory's questions about
// the product window's active project: the project window's active project
// in the window's build configuration, messages to the debug console.
class ElfDwarfWindowHelpers : public ElfDwarfDebuggerProjectHelperFunctions
{
public:
    explicit ElfDwarfWindowHelpers(LumoraWindow &window) : m_window(window) {}

    ProjectSystem *projectSystem() override;
    ProjectElement *project() override;
    QString configuration() override;
    void reportMessage(const QString &text) override;

    // The load parameters of an ELF file read for the active project.
    ElfLoadParameters loadParameters();

private:
    LumoraWindow &m_window;
};
