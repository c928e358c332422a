#pragma once

// The package system's questions of an installation in the main window:
// message boxes, the directory and file dialogs, notes on the status bar,
// reopening the solution afterwards and the package pages; the settings an
// installation reads and writes are the environment's; a failed move of
// the packages directory is shown. The boxes and choosers are the package
// manager's dialogs (PackageUiDialogs); the window adds its actions.

#include "packages/manager/packageuidialogs.h"

class StudioWindow;

class StudioPackageDialogs : public PackageUiDialogs
{
public:
    explicit StudioPackageDialogs(StudioWindow *window);
    ~StudioPackageDialogs() override;
};
