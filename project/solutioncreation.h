#pragma once

// Creating, renaming and saving solutions: members of ProjectSystem
// (projectsystem.h) with their bodies in solutioncreation.cpp, and the two
// types of saving modified solutions.

#include "support/hexception.h"

#include <QString>

class ProjectElement;

// Asked when a solution element could not be saved, with why (the failed
// step and the system's words): true to try once more.
class ProjectFileSaveErrorHandler
{
public:
    virtual ~ProjectFileSaveErrorHandler() = default;
    virtual bool saveFailed(ProjectElement *solution, const QString &reason) = 0;
};

// Thrown when a modified solution element could not be saved; the text is
// "cannot save ", the element's file and, after ": ", why the last try
// failed (`reason`, empty when nothing said why).
class SolutionSaveError : public HException
{
public:
    SolutionSaveError(ProjectElement *element, const QString &reason);

    ProjectElement *element;
    QString reason;
};
