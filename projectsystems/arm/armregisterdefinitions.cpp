// Register definitions of ARM projects read from CMSIS-SVD device files.

#include "projectsystems/arm/armplatformprojectsystem.h"

#include "project/projectsystem.h"
#include "svd/cortexmsvdfile.h"

#include <memory>

namespace {

// Interrupt numbers 0 to 495 can be named.
constexpr int svdInterruptCapacity = 496;

} // namespace

MemoryMap *ARMPlatformProjectSystem::loadRegisterDefinitions(ProjectElement *element, const QString &configuration,
                                                             const QString &fileName)
{
    MacroTable *macros = m_projectSystem ? m_projectSystem->macros() : nullptr;
    if (!macros)
        return nullptr;
    auto document = std::make_unique<CortexMSVDFile>(*macros);
    document->allocateInterruptNames(svdInterruptCapacity);
    if (!document->loadFile(fileName, 0))
        return nullptr;
    document->addCorePeripherals(hasCMSE(element, configuration));
    return document.release();
}
