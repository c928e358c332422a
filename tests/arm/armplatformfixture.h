#pragma once

// A recording stand-in for the tool-chain project system that the ARM
// platform part is constructed against: the project-system base for names
// and values, stand-ins for the lower layers' definitions, and records of
// what the part adds to the per-kind sets and the build-macro definitions.

#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "projectsystems/arm/armplatformhost.h"
#include "projectsystems/arm/armplatformprojectsystem.h"
#include "project/builder.h"
#include "settings/macros/macropropertyclass.h"
#include "tests/project/recordingbuilder.h"
#include "tests/project/solutiontreefixture.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <map>
#include <memory>
#include <set>

class RecordingHost : public ARMPlatformHost
{
public:
    SolutionTree tree;
    std::map<int, std::set<const PropertyClass *>> kindProperties;
    QList<MacroPropertyClass *> buildMacros;
    std::map<QString, std::unique_ptr<PropertyClass>> lowerLayer;
    QSet<QString> missingLowerLayerKeys;

    // The lower layers' definitions whose defaults the ARM part sets, with
    // defaults of their own that the ARM ones must replace.
    RecordingHost()
    {
        const char *keys[] = {"property_groups_file_path", "linker_keep_symbols",     "gcc_entry_point",
                              "gcc_omit_frame_pointer",    "gcc_short_enum",          "debug_cpu_registers_file",
                              "gcc_target",                "cpp_enable_exceptions",   "cpp_enable_rtti",
                              "gcc_no_common",             "arm_math_errno", "compiler_diagnostics_show_caret"};
        for (const char *key : keys) {
            lowerLayer[QString::fromLatin1(key)] =
                testDefinition(QString::fromLatin1(key), PropertyClass::String, QStringLiteral("lower"));
        }
    }

    ProjectSystem *platformProjectSystem() override { return &tree.system; }
    void addPlatformKindProperty(PropertyClass *definition, int outputKind) override
    {
        kindProperties[outputKind].insert(definition);
    }
    void addPlatformBuildMacroDefinition(MacroPropertyClass *definition) override
    {
        if (!buildMacros.contains(definition))
            buildMacros.append(definition);
    }
    PropertyClass *lowerLayerDefinition(const QString &key) override
    {
        if (missingLowerLayerKeys.contains(key))
            return nullptr;
        auto it = lowerLayer.find(key);
        return it == lowerLayer.end() ? nullptr : it->second.get();
    }

    // The kinds ("C", "C++", "asm", "exe") a definition was added to.
    QStringList kindsOf(const PropertyClass *definition) const
    {
        QStringList kinds;
        const std::pair<int, const char *> names[] = {{2, "C"}, {3, "C++"}, {4, "asm"}, {7, "exe"}};
        for (const auto &[kind, name] : names) {
            auto it = kindProperties.find(kind);
            if (it != kindProperties.end() && it->second.count(definition))
                kinds.append(QString::fromLatin1(name));
        }
        return kinds;
    }
    bool inAnyKind(const PropertyClass *definition) const
    {
        for (const auto &entry : kindProperties) {
            if (entry.second.count(definition))
                return true;
        }
        return false;
    }

    // What importing a command line does for the platform's definitions: each
    // option that a ProjectPropertyClass of the name table maps to a choice
    // sets that choice and is blanked, so it is not passed on.
    void importOptions(ProjectElement *element, const QString &configuration, QStringList &options)
    {
        for (PropertyClass *definition : tree.system.propertyTable()) {
            auto *projectDefinition = dynamic_cast<ProjectPropertyClass *>(definition);
            if (!projectDefinition)
                continue;
            for (QString &option : options) {
                const QString choice = projectDefinition->choiceForOption(option);
                if (!choice.isEmpty()) {
                    tree.system.setPropertyValue(element, definition, configuration, choice);
                    option.clear();
                }
            }
        }
    }
};

