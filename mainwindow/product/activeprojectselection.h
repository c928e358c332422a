#pragma once

class QString;
class StudioWindow;

// Makes the project of that name in the window's solution the Project
// window's active project; an empty or unknown name makes the first
// project of the tree active. Nothing without a Project window.
void setActiveProjectByName(StudioWindow *window, const QString &name);
