// The ARM options of every link command: attribute warnings, byte order,
// the secure-gateway import library, and the target of the IDE's own linker
// or the exception-frame index of 64-bit targets.

#include "projectsystems/arm/armplatformprojectsystem.h"

#include "project/projectsystem.h"
#include "projectsystems/toolchain/toolchainoptionproperties.h"

namespace {

// The architecture names the IDE's own linker takes after "-mcpu=".
QString ownLinkerArchitectureName(ARMArchitecture architecture)
{
    switch (architecture) {
    case ARMv4T:
        return QStringLiteral("v4T");
    case ARMv5TE:
    case ARMv6:
        return QStringLiteral("v5TE");
    case ARMv6M:
        return QStringLiteral("6-M");
    case ARMv7M:
        return QStringLiteral("7-M");
    case ARMv7EM:
        return QStringLiteral("7E-M");
    case ARMv7R:
    case ARMv7A:
    case ARMv8A:
    case ARMv8R:
        return QStringLiteral("7-A");
    case ARMv8M_Baseline:
        return QStringLiteral("8-M.base");
    case ARMv8M_Mainline:
        return QStringLiteral("8-M.main");
    case ARMv81M_Mainline:
        return QStringLiteral("8.1-M.main");
    default:
        return QStringLiteral("unknown");
    }
}

} // namespace

void ARMPlatformProjectSystem::appendLinkerArgs(ProjectElement *element, const QString &configuration,
                                                QStringList &arguments)
{
    const QString yes = QStringLiteral("Yes");
    if (layerValue(element, QStringLiteral("arm_linker_no_enum_size_warning"), configuration) == yes)
        arguments.append(QStringLiteral("--no-enum-size-warning"));
    if (layerValue(element, QStringLiteral("arm_linker_no_wchar_size_warning"), configuration) == yes)
        arguments.append(QStringLiteral("--no-wchar-size-warning"));

    const QString endian = value(element, Endian, configuration);
    if (endian == QLatin1String("Little"))
        arguments.append(QStringLiteral("-EL"));
    else if (endian == QLatin1String("Big"))
        arguments.append(QStringLiteral("-EB"));
    else if (endian == QLatin1String("BE-8"))
        arguments << QStringLiteral("-EB") << QStringLiteral("--be8");

    const QString importLibrary =
        m_projectSystem->resolvedPropertyValue(element, m_definitions[CMSEImportLibraryFileName].get(), configuration);
    if (!importLibrary.isEmpty()) {
        arguments << QStringLiteral("--out-implib=") + importLibrary << QStringLiteral("--cmse-implib");
        const QString checkLibrary = m_projectSystem->resolvedPropertyValue(
            element, m_definitions[CheckCMSEImportLibraryFileName].get(), configuration);
        if (!checkLibrary.isEmpty())
            arguments.append(QStringLiteral("--in-implib=") + checkLibrary);
    }

    // The tool chain's own definition and text: the choice is not in the name
    // table, and any other spelling is not the own linker.
    if (ownLayerValue(element, QStringLiteral("arm_linker_variant"), configuration) == varnelVariant) {
        arguments.append(QStringLiteral("-mcpu=") + ownLinkerArchitectureName(architecture(element, configuration)));
    } else if (value(element, InstructionSet, configuration) == QLatin1String("ARM64")
               && (layerValue(element, QStringLiteral("arm_unwind_tables"), configuration) == yes
                   || layerValue(element, QStringLiteral("cpp_enable_exceptions"), configuration) == yes)) {
        arguments.append(QStringLiteral("--eh-frame-hdr"));
    }
}
