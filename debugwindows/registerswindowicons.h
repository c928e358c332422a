#pragma once

#include <QIcon>

// The Registers windows' icons: those of the icon registry where it has
// one ("dropdown", "editGoTo", "refresh", "blueCircleRefresh", "editCopy",
// "file", "options", the five "viewBase..." formats), the variable views'
// "character" and "properties", and pictograms of their own: "cpuRegisters",
// "hideCPURegisters", "hideRegisterGroup", "locateMemory", "addToWatch",
// "unchanged" (a register whose value did not change) and "changed". An
// unknown name gives a null icon.
QIcon registersWindowIcon(const char *name);
