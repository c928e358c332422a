#pragma once

#include "projectsystems/arm/armprojectsystem.h"

#include <QString>

class MacroTable;

using MyProjectSystemBase = ARMProjectSystem;

// The converter's project system: the importers set every property through
// it. It adds nothing to its base.
class MyProjectSystem : public MyProjectSystemBase
{
public:
    // The project-template path is the converter's option value at the time
    // of the call; no project types, mode 0.
    MyProjectSystem(MacroTable *macroTable, const QString &templatesPath);
    ~MyProjectSystem() override;
};
