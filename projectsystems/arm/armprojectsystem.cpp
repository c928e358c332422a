#include "projectsystems/arm/armprojectsystem.h"

#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "settings/macros/macropropertyclass.h"

#include <typeinfo>

namespace {

const QString flashLoaderAttribute = QStringLiteral("arm_target_flash_loader_file_path");

// A value given in double quotes is stored without them.
QString unquoted(const QString &text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

ARMProjectSystem::ARMProjectSystem(MacroTable *macroTable, const QString &templatesPath,
                                   const QStringList &projectTypes, int mode)
    : ZorvikGCCProjectSystem(macroTable, templatesPath, projectTypes, mode != 0)
{
    // The part registers its definitions with this object and takes the
    // lower layers' definitions as the keys of its defaults, so it can only
    // be made once the layers below are complete. A throw from here on
    // destroys the part (member) before the layers (bases).
    m_platform = std::make_unique<ARMPlatformProjectSystem>(static_cast<ARMPlatformHost *>(this), false);
    m_platform->applyPlatformDefaults();
    builtin(BuiltinProperty::Platform)->setDefaultValue(QStringLiteral("ARM"));
}

ARMProjectSystem::~ARMProjectSystem()
{
    // The solution's value caches and the name table refer to the part's
    // definitions: close the one and clear the other while they still exist.
    closeSolution();
    withdrawPlatformDefinitions();
    m_platform.reset();
}

void ARMProjectSystem::withdrawPlatformDefinitions()
{
    for (int which = 0; which < ARMPlatformProjectSystem::DefinitionCount; ++which) {
        const PropertyClass *definition = m_platform->definition(ARMPlatformProjectSystem::Definition(which));
        if (definition && findPropertyClass(definition->name()) == definition)
            removePropertyClass(definition);
    }
    // The build-macro set is kept behind a read-only accessor, like the
    // lower layers enter their definitions into it.
    auto &macros = const_cast<QList<MacroPropertyClass *> &>(buildMacroDefinitions());
    for (int which = 0; which < ARMPlatformProjectSystem::BuildMacroCount; ++which)
        macros.removeAll(const_cast<MacroPropertyClass *>(
            m_platform->buildMacro(ARMPlatformProjectSystem::BuildMacro(which))));
}

void ARMProjectSystem::setPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                        const QString &configuration, const QString &value)
{
    ZorvikGCCProjectSystem::setPropertyValue(element, definition, configuration, value);
    // The part writes the architecture and instruction set through this
    // setter; those are other definitions, so this does not recurse further.
    if (m_platform && definition && definition == m_platform->definition(ARMPlatformProjectSystem::CoreType))
        m_platform->completeCoreType(element, configuration);
}

bool ARMProjectSystem::hasRegisteredPropertiesOnly(ProjectElement *configurationElement)
{
    if (!configurationElement || !configurationElement->hasAttribute(flashLoaderAttribute))
        return false;
    return ZorvikGCCProjectSystem::hasRegisteredPropertiesOnly(configurationElement);
}

void ARMProjectSystem::initialiseConfiguration(ProjectElement *configurationElement)
{
    if (configurationElement)
        setElementProperty(configurationElement, flashLoaderAttribute, QString());
}

void ARMProjectSystem::setUnquotedValue(ProjectElement *element, ARMPlatformProjectSystem::Definition which,
                                        const QString &configuration, const QString &text)
{
    setPropertyValue(element, m_platform->definition(which), configuration, unquoted(text));
}

bool ARMProjectSystem::importImportLibraryOption(ProjectElement *element, const QString &configuration,
                                                 const QString &option)
{
    static const QString outImplib = QStringLiteral("--out-implib=");
    static const QString inImplib = QStringLiteral("--in-implib=");
    if (option == QLatin1String("--cmse-implib"))
        return true;
    if (option.startsWith(outImplib)) {
        setUnquotedValue(element, ARMPlatformProjectSystem::CMSEImportLibraryFileName, configuration,
                         option.mid(outImplib.size()));
        return true;
    }
    if (option.startsWith(inImplib)) {
        setUnquotedValue(element, ARMPlatformProjectSystem::CheckCMSEImportLibraryFileName, configuration,
                         option.mid(inImplib.size()));
        return true;
    }
    return false;
}

bool ARMProjectSystem::importToolChainOptions(ProjectElement *element, const QString &configuration,
                                              QStringList &options)
{
    static const QString wlPrefix = QStringLiteral("-Wl,");
    bool taken = false;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString option = options.at(i);
        if (option.startsWith(wlPrefix)) {
            if (importImportLibraryOption(element, configuration, option.mid(wlPrefix.size()))) {
                options[i].clear();
                taken = true;
            }
        } else if (option == QLatin1String("-Xlinker") && i + 1 < options.size()) {
            // The pair is examined together; an option of someone else's stays
            // with its "-Xlinker" for the GCC layer.
            if (importImportLibraryOption(element, configuration, options.at(i + 1))) {
                options[i].clear();
                options[i + 1].clear();
                taken = true;
            }
            ++i;
        }
    }
    const bool gccTaken = GCCProjectSystem::importToolChainOptions(element, configuration, options);
    return taken || gccTaken;
}

PlatformProjectSystem *ARMProjectSystem::platform(ProjectElement *, const QString &)
{
    return m_platform.get();
}

void ARMProjectSystem::addPlatformKindProperty(PropertyClass *definition, int outputKind)
{
    addKindProperty(definition, outputKind);
}

bool ARMProjectSystem::toolMacrosKeepInputName() const
{
    // The tool chain's macros: the standard system's names (the GCC
    // system's with an external GCC), the ARM platform's fixed names and the
    // tool paths of fixed rows. A class derived from this one may add its
    // own and answers for itself.
    return typeid(*this) == typeid(ARMProjectSystem);
}

void ARMProjectSystem::addPlatformBuildMacroDefinition(MacroPropertyClass *definition)
{
    auto &macros = const_cast<QList<MacroPropertyClass *> &>(buildMacroDefinitions());
    if (definition && !macros.contains(definition))
        macros.append(definition);
}

PropertyClass *ARMProjectSystem::lowerLayerDefinition(const QString &key)
{
    // The layers hand their definitions out read-only; their defaults are
    // what the part adjusts, so the owning layer's object is the one wanted,
    // not whatever has since been registered under the key.
    for (int id = 0; id < toolchainOptionCount; ++id) {
        const PropertyClass *definition = option(ToolchainOption(id));
        if (definition && definition->name() == key)
            return const_cast<PropertyClass *>(definition);
    }
    for (int id = 0; id < gccOptionCount; ++id) {
        const PropertyClass *definition = option(GccOption(id));
        if (definition && definition->name() == key)
            return const_cast<PropertyClass *>(definition);
    }
    if (PropertyClass *definition = standardProperty(key))
        return definition;
    for (int id = 0; id < builtinPropertyCount; ++id) {
        PropertyClass *definition = builtin(BuiltinProperty(id));
        if (definition && definition->name() == key)
            return definition;
    }
    return nullptr;
}
