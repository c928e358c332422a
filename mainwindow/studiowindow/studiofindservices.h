#pragma once

#include <QString>

struct FindParameters;

// The find window and the find-in-files dialog as the main window's searches
// use them. Each is found among the objects of later libraries
// (laterobjects.h): the find window as "FindWindow", the dialog as
// "FindFilesDialog"; without one the search is skipped.

// "FindWindow": runs a search or a replacement over a scope and shows the
// matches; its scope choices are the contexts of FindParameters.
class FindWindowService
{
public:
    virtual ~FindWindowService() = default;
    virtual void search(const FindParameters &parameters, bool replace) = 0;
    virtual void clearFindText() = 0;
    virtual void setScope(int context) = 0;
};

// "FindFilesDialog": the modal find-in-files dialog.
class FindFilesDialogService
{
public:
    virtual ~FindFilesDialogService() = default;
    virtual void setFindText(const QString &text) = 0;
    // Shows and activates the dialog, focuses its find field with the whole
    // text selected and runs it modally.
    virtual int runFocused() = 0;
};
