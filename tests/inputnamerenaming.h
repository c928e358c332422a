#pragma once

// A project system whose tool macros give InputName a value of their own, on
// top of those of the system it derives from: the names of its files' outputs
// must follow that value, however the names are expanded.

#include "project/projectelement.h"
#include "settings/macros/macrotable.h"

#include <QString>

template <typename System>
class InputNameRenaming : public System
{
public:
    using System::System;
    void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) override
    {
        System::addToolMacros(element, configuration, macros);
        macros.insert(QStringLiteral("InputName"), QStringLiteral("renamed"));
    }
};
