#include "mainwindow/product/lumoragdbprojectsystem.h"

LumoraGDBProjectSystem::LumoraGDBProjectSystem(MacroTable *macroTable, const QString &templatesPath)
    : MyProjectSystem(macroTable, templatesPath)
{
    m_debugOptions.registerWith(*this);
}

LumoraGDBProjectSystem::~LumoraGDBProjectSystem() = default;

void LumoraGDBProjectSystem::addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                                     PropertyClassSet &set)
{
    MyProjectSystem::addRegisteredProperties(element, configuration, set);
    m_debugOptions.addTo(set);
}
