#pragma once

// The package system's questions of an installation in the main window:
// message boxes, the directory and file dialogs, notes on the status bar,
// reopening the solution afterwards and the package pages; the settings an
// installation reads and writes are the environment's; a failed move of
// the packages directory is shown. The package manager's dialogs
// (PackageUiDialogs) serve all but the installation's boxes.

#include "packages/manager/packageuidialogs.h"

#include <QPointer>

class StudioWindow;

class StudioPackageDialogs : public PackageUiDialogs
{
public:
    explicit StudioPackageDialogs(StudioWindow *window);
    ~StudioPackageDialogs() override;

    // The installation's boxes keep Qt's message box: it offers every
    // button of a set (the studio box takes three).
    int message(const Message &box) override;

private:
    QPointer<StudioWindow> m_window;
};
