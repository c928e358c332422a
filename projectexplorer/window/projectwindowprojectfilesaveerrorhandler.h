#pragma once

// What the Project window gives the solution saver for a solution or project
// file that cannot be written: a warning box naming the file and why it
// could not be written, with &Ignore, &Overwrite and Cancel. Ignore
// remembers to ignore further errors; Overwrite makes the file writable for
// its owner and lets the saver try again.

#include "project/solutioncreation.h"

#include <QString>

class QWidget;

// "Cannot write <path>: <reason>." (without the reason when none is known),
// as markup.
QString solutionSaveFailureText(const QString &path, const QString &reason);

class ProjectWindowProjectFileSaveErrorHandler : public ProjectFileSaveErrorHandler
{
public:
    // The box's parent; the file's path is resolved for the main window's
    // build configuration.
    explicit ProjectWindowProjectFileSaveErrorHandler(QWidget *parent) : m_parent(parent) {}

    // True only when the file was made writable, so the saver may write it.
    bool saveFailed(ProjectElement *element, const QString &reason) override;

    bool ignoreErrors = false;

private:
    QWidget *m_parent;
};
