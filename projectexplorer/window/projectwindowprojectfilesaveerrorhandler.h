#pragma once

// What the Project window gives the solution saver for a solution or project
// file that cannot be written: a warning box with &Ignore, &Overwrite and
// Cancel. Ignore remembers to ignore further errors; Overwrite makes the
// file writable for its owner and lets the saver try again.

#include "project/solutioncreation.h"

class QWidget;

class ProjectWindowProjectFileSaveErrorHandler : public ProjectFileSaveErrorHandler
{
public:
    // The box's parent; the file's path is resolved for the main window's
    // build configuration.
    explicit ProjectWindowProjectFileSaveErrorHandler(QWidget *parent) : m_parent(parent) {}

    // True only when the file was made writable, so the saver may write it.
    bool saveFailed(ProjectElement *element) override;

    bool ignoreErrors = false;

private:
    QWidget *m_parent;
};
