#pragma once

// Creating, renaming and saving solutions: members of ProjectSystem
// (projectsystem.h) with their bodies in solutioncreation.cpp, and the two
// types of saving modified solutions.

#include "support/hexception.h"

class ProjectElement;

// Asked when a solution element could not be saved: true to try once more.
class ProjectFileSaveErrorHandler
{
public:
    virtual ~ProjectFileSaveErrorHandler() = default;
    virtual bool saveFailed(ProjectElement *solution) = 0;
};

// Thrown when a modified solution element could not be saved; the text is
// "cannot save " and the element's file.
class SolutionSaveError : public HException
{
public:
    explicit SolutionSaveError(ProjectElement *element);

    ProjectElement *element;
};
