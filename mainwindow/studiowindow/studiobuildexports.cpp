#include "mainwindow/studiowindow/studiobuildcommands.h"

void StudioBuildCommands::exportBuildToEditor(ProjectElement *, bool, bool)
{
}

void StudioBuildCommands::exportMakefile(ProjectElement *)
{
}

void StudioBuildCommands::showCompilationDatabase(ProjectElement *)
{
}
