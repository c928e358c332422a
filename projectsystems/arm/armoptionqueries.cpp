// The small questions the argument builders and the other platform
// operations ask about a node's ARM settings. Values are compared as stored:
// a macro reference is not expanded, so "$(Core)" names no core.

#include "projectsystems/arm/armplatformprojectsystem.h"
#include "projectsystems/arm/armplatformhost.h"
#include "projectsystems/arm/armnames.h"

#include "project/projectsystem.h"
#include "project/propertyclass.h"

namespace {

using namespace ArmChoices;

} // namespace

// Compares the exact text, so an empty value or "yes" in lower case counts as not set.
bool ARMPlatformProjectSystem::isYes(ProjectElement *element, Definition which, const QString &configuration)
{
    return value(element, which, configuration) == yes;
}

// Finds a property that has no entry in this class's own definitions by its key. An unregistered
// key gives a null string, which compares unequal to "Yes" and so reads as switched off.
QString ARMPlatformProjectSystem::layerValue(ProjectElement *element, const QString &key,
                                             const QString &configuration)
{
    const PropertyClass *definition = m_projectSystem->findPropertyClass(key);
    return definition ? m_projectSystem->propertyValue(element, definition, configuration) : QString();
}

// Asks the host for the lower layer's definition first, and looks the key up in the project system
// only when the host has none. The two routes may lead to different definitions of one key, so
// this is not interchangeable with layerValue.
QString ARMPlatformProjectSystem::ownLayerValue(ProjectElement *element, const QString &key,
                                                const QString &configuration)
{
    if (const PropertyClass *definition = m_host->lowerLayerDefinition(key))
        return m_projectSystem->propertyValue(element, definition, configuration);
    return layerValue(element, key, configuration);
}

// BE-8 counts as big-endian here, so code that must tell the two forms apart has to ask isBE8 as
// well.
bool ARMPlatformProjectSystem::isBigEndian(ProjectElement *element, const QString &configuration)
{
    const QString endian = value(element, Endian, configuration);
    return endian == QLatin1String("Big") || endian == QLatin1String("BE-8");
}

bool ARMPlatformProjectSystem::isBE8(ProjectElement *element, const QString &configuration)
{
    return value(element, Endian, configuration) == QLatin1String("BE-8");
}

// The architecture comes from the caller and is not read from the element. For the three
// architectures tested first, the stored choice is not even looked at.
QString ARMPlatformProjectSystem::floatingPointABI(ProjectElement *element, const QString &configuration,
                                                   int architecture)
{
    // These architectures have no floating-point hardware to pass values in.
    if (architecture == ARMv4T || architecture == ARMv6M || architecture == ARMv8M_Baseline)
        return QStringLiteral("Soft");
    const QString abi = value(element, FPABI, configuration);
    // "None" is reported as "Soft", so callers need no case of their own for it; other stored
    // texts pass through unchanged.
    return abi == none ? QStringLiteral("Soft") : abi;
}

QString ARMPlatformProjectSystem::instructionSet(ProjectElement *element, const QString &configuration)
{
    return value(element, InstructionSet, configuration);
}

// Only the exact text "None" means no FPU; every other value, an empty one included, counts as
// having one.
bool ARMPlatformProjectSystem::hasFPU(ProjectElement *element, const QString &configuration)
{
    return value(element, FPUType, configuration) != none;
}

// Goes by the end of the name: "VFPv3-D16" and "FPv5-SP-D16" match, "VFPv3-D32" and "FP-ARMv8" do
// not.
bool ARMPlatformProjectSystem::hasD16FPU(ProjectElement *element, const QString &configuration)
{
    return value(element, FPUType, configuration).endsWith(QLatin1String("D16"));
}

// The hyphens on both sides are part of the test: "FPv4-SP-D16" matches, "FPv5-D16" does not.
bool ARMPlatformProjectSystem::hasSinglePrecisionFPU(ProjectElement *element, const QString &configuration)
{
    return value(element, FPUType, configuration).contains(QLatin1String("-SP-"));
}

bool ARMPlatformProjectSystem::hasCMSE(ProjectElement *element, const QString &configuration)
{
    return isYes(element, V8MHasCMSE, configuration);
}

// Like hasFPU, this treats every text other than "None" as present.
bool ARMPlatformProjectSystem::hasMVE(ProjectElement *element, const QString &configuration)
{
    return value(element, V81MMVEType, configuration) != none;
}

bool ARMPlatformProjectSystem::hasMonitorMode(ProjectElement *element, const QString &configuration)
{
    return isYes(element, HasMonitorMode, configuration);
}

bool ARMPlatformProjectSystem::hasHypervisorMode(ProjectElement *element, const QString &configuration)
{
    return isYes(element, HasHypervisorMode, configuration);
}

bool ARMPlatformProjectSystem::hasVectorCatch(ProjectElement *element, const QString &configuration)
{
    return isYes(element, HasVectorCatch, configuration);
}

bool ARMPlatformProjectSystem::displayDCC(ProjectElement *element, const QString &configuration)
{
    return isYes(element, DisplayDCC, configuration);
}

bool ARMPlatformProjectSystem::useAlternativeLDRDisassembly(ProjectElement *element, const QString &configuration)
{
    return isYes(element, AlternativeLDRDisassembly, configuration);
}

QString ARMPlatformProjectSystem::debugIOImplementation(ProjectElement *element, const QString &configuration)
{
    return value(element, DebugIOImplementation, configuration);
}

QString ARMPlatformProjectSystem::coprocessorDisassembly(ProjectElement *element, const QString &configuration)
{
    return value(element, CoprocessorDisassembly, configuration);
}

// Stores the text as given, without testing it against the choices; isCoreTypeChoice does that
// test. The parameter `value` hides the method of the same name inside this body.
void ARMPlatformProjectSystem::setCoreType(ProjectElement *element, const QString &configuration,
                                           const QString &value)
{
    m_projectSystem->setPropertyValue(element, m_definitions[CoreType].get(), configuration, value);
}

// Tests against the choices the property definition offers, not against the core name table, so
// the answer follows whatever list that definition holds.
bool ARMPlatformProjectSystem::isCoreTypeChoice(const QString &name) const
{
    return m_definitions[CoreType]->choices().contains(name);
}

// Gives two answers: the result tells whether the setting was understood, and `allowed` tells
// whether unaligned access is permitted. `allowed` means something only when the result is true.
bool ARMPlatformProjectSystem::unalignedAccess(ProjectElement *element, const QString &configuration,
                                               bool &allowed)
{
    allowed = false;
    const QString access = value(element, UnalignedAccess, configuration);
    if (access == QLatin1String("Auto")) {
        // "Auto" decides by architecture: v7M reaches the default and allows unaligned access,
        // while v6M leaves it off. An architecture added to the enum is allowed unless it is
        // listed here.
        switch (architecture(element, configuration)) {
        case ARMArchitectureUnknown:
        case ARMv4T:
        case ARMv5TE:
        case ARMv6M:
        case ARMv8M_Baseline:
            break;
        default:
            allowed = true;
        }
        return true;
    }
    if (access == yes) {
        allowed = true;
        return true;
    }
    // "No" is understood and leaves `allowed` false from the top; any other text, an empty one
    // too, returns false.
    return access == QLatin1String("No");
}
