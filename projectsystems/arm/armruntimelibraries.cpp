// The ARM runtime libraries of a link and the linker symbols through which
// the runtime's startup code learns its stack and heap sizes and its debug
// I/O mechanism.

#include "projectsystems/arm/armplatformprojectsystem.h"

#include "project/projectsystem.h"

namespace {

// ARMv6T2, the M-profile architectures and an unknown one all give false. False therefore does not
// mean M-profile, and callers test for that separately.
bool isClassicArchitecture(ARMArchitecture architecture)
{
    switch (architecture) {
    case ARMv4T:
    case ARMv5TE:
    case ARMv6:
    case ARMv7R:
    case ARMv7A:
    case ARMv8A:
    case ARMv8R:
        return true;
    default:
        return false;
    }
}

// Keeps a definition complete when no size is set: an empty heap size gives "__HEAPSIZE__=0" and
// not a symbol with nothing after the equals sign.
QString sizeText(const QString &size)
{
    return size.isEmpty() ? QStringLiteral("0") : size;
}

} // namespace

// Appends to the caller's list and leaves existing entries alone. The result is true even when
// nothing was added. Building a name needs m_projectSystem to be set.
bool ARMPlatformProjectSystem::appendRuntimeLibraries(ProjectElement *element, const QString &configuration,
                                                      const QString &libraryDirectory, QStringList &libraries)
{
    // The directory and $(LibExt) are expanded together; ".a" never is.
    const auto library = [&](const char *name) -> QString {
        // With the directory "out" and $(LibExt) expanding to "_x", the name "cm" becomes
        // "out/libcm_x.a".
        const QString text = libraryDirectory + QLatin1String("/lib") + QLatin1String(name)
                             + QLatin1String("$(LibExt)");
        return m_projectSystem->expandBuildMacros(element, text, configuration) + QLatin1String(".a");
    };
    if (value(element, LinkDebugIOType, configuration) != QLatin1String("None"))
        libraries.append(library("debugio"));
    // The two groups exclude each other, so at most one of the libraries is added; an architecture
    // in neither group adds none.
    const ARMArchitecture effective = architecture(element, configuration);
    if (isClassicArchitecture(effective))
        libraries.append(library("arm"));
    else if (isMainlineMProfileArchitecture(effective))
        libraries.append(library("cm"));
    return true;
}

QStringList ARMPlatformProjectSystem::linkerSymbolDefinitions(ProjectElement *element,
                                                              const QString &configuration)
{
    const auto size = [&](Definition which) { return sizeText(value(element, which, configuration)); };
    const ARMArchitecture effective = architecture(element, configuration);

    QStringList definitions;
    // The M profile runs on a main and a process stack and has no IRQ, FIQ, supervisor, abort or
    // undefined modes. Their symbols are still defined, as zero, so that references to them
    // resolve.
    if (isMProfileArchitecture(effective)) {
        definitions << QStringLiteral("__STACKSIZE__=") + size(MainStackSize)
                    << QStringLiteral("__STACKSIZE_PROCESS__=") + size(ProcessStackSize)
                    << QStringLiteral("__STACKSIZE_IRQ__=0") << QStringLiteral("__STACKSIZE_FIQ__=0")
                    << QStringLiteral("__STACKSIZE_SVC__=0") << QStringLiteral("__STACKSIZE_ABT__=0")
                    << QStringLiteral("__STACKSIZE_UND__=0");
    } else {
        definitions << QStringLiteral("__STACKSIZE__=") + size(UserSystemStackSize);
        // For ARM64 the stack part ends with "__STACKSIZE__"; the mode symbols are left undefined,
        // not set to zero.
        if (value(element, InstructionSet, configuration) != QLatin1String("ARM64")) {
            definitions << QStringLiteral("__STACKSIZE_IRQ__=") + size(IRQStackSize)
                        << QStringLiteral("__STACKSIZE_FIQ__=") + size(FIQStackSize)
                        << QStringLiteral("__STACKSIZE_SVC__=") + size(SupervisorStackSize)
                        << QStringLiteral("__STACKSIZE_ABT__=") + size(AbortStackSize)
                        << QStringLiteral("__STACKSIZE_UND__=") + size(UndefinedStackSize);
        }
    }
    definitions << QStringLiteral("__HEAPSIZE__=") + size(HeapSize);

    // Without the runtime's own libraries there is no debug operation to select.
    if (layerValue(element, QStringLiteral("use_external_gcc"), configuration) == QLatin1String("Yes")
        || layerValue(element, QStringLiteral("link_include_standard_libraries"), configuration)
               == QLatin1String("No"))
        return definitions;

    // A value that matches none of the names below, "None" among them, leaves the operation empty,
    // and then no debug symbol is defined.
    const QString debugIO = value(element, LinkDebugIOType, configuration);
    QString operation;
    if (debugIO == QLatin1String("Default")) {
        // The order matters: ARMv7EM is also an M-profile architecture, so it has to be tested
        // before the general case or Cortex-M7 would get "mempoll". As it stands, Cortex-M7 gets
        // "bkpt" and Cortex-M4 "mempoll". ARMv6T2 is named because isClassicArchitecture does not
        // include it.
        if (isClassicArchitecture(effective) || effective == ARMv6T2)
            operation = QStringLiteral("dcc");
        else if (effective == ARMv7EM)
            operation = coreType(element, configuration) == CortexM7 ? QStringLiteral("bkpt")
                                                                     : QStringLiteral("mempoll");
        else if (isMProfileArchitecture(effective))
            operation = QStringLiteral("mempoll");
    } else if (debugIO == QLatin1String("Breakpoint")) {
        operation = QStringLiteral("bkpt");
    } else if (debugIO == QLatin1String("DCC")) {
        operation = QStringLiteral("dcc");
    } else if (debugIO == QLatin1String("Memory Poll")) {
        operation = QStringLiteral("mempoll");
    }
    // "DCC", for instance, yields "__do_debug_operation=__do_debug_operation_dcc", which binds the
    // generic name to one implementation at link time.
    if (!operation.isEmpty())
        definitions.append(QStringLiteral("__do_debug_operation=__do_debug_operation_") + operation);
    return definitions;
}
