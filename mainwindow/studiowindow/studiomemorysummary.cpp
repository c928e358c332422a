#include "mainwindow/studiowindow/studiobuildcommands.h"

void StudioBuildCommands::showMemorySummary(ProjectElement *, const QString &)
{
}
