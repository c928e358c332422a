#include "mainwindow/product/elfdwarfwindowhelpers.h"

#include "mainwindow/product/lumorawindow.h"
#include "projectexplorer/core/projectwindowinterface.h"

ProjectSystem *ElfDwarfWindowHelpers::projectSystem()
{
    return m_window.projectSystem();
}

ProjectElement *ElfDwarfWindowHelpers::project()
{
    ProjectWindowInterface *projects = m_window.projectWindow();
    return projects ? projects->activeProject() : nullptr;
}

QString ElfDwarfWindowHelpers::configuration()
{
    return m_window.buildConfiguration();
}

void ElfDwarfWindowHelpers::reportMessage(const QString &text)
{
    m_window.debugConsoleMessage(text);
}

ElfLoadParameters ElfDwarfWindowHelpers::loadParameters()
{
    ElfLoadParameters parameters;
    parameters.offset = loadOffset();
    parameters.ignoreAranges = ignoreAranges();
    parameters.ignoreFrame = ignoreFrame();
    parameters.useSections = loadSections();
    // As the load-file factory reads it: the cache keeps the low half.
    parameters.limit = static_cast<std::uint32_t>(loadOffsetLimit());
    return parameters;
}
