/*
 * Forwards construction to the base class, fixing its last two arguments.
 */
#include "converter/myprojectsystem.h"

MyProjectSystem::MyProjectSystem(MacroTable *macroTable, const QString &templatesPath)
    : MyProjectSystemBase(macroTable, templatesPath, QStringList(), 0)
{
}

MyProjectSystem::~MyProjectSystem() = default;
