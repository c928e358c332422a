// The window's own entries to the file, new-item and configuration
// commands: hooks that other code reaches on the window, passed on to the
// collaborators that hold the commands.

#include "mainwindow/studiowindow/studiowindowfilecommands.h"

#include "mainwindow/studiowindow/studioconfigurationcommands.h"

void createFileAndProjectCommands(StudioWindow *window)
{
    new StudioConfigurationCommands(window);
}
