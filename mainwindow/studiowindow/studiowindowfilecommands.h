#pragma once

class StudioWindow;

// Makes the window's collaborators of the file, window and help commands,
// the new files and items and the project configuration commands, and
// connects the directory and file commands that carry a macro text.
void createFileAndProjectCommands(StudioWindow *window);
