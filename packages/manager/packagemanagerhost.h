#pragma once

// What the package manager's widgets ask of the main window.

#include <QString>

class PackageManagerHost
{
public:
    virtual ~PackageManagerHost();
    // Runs the package manager on the available updates.
    virtual void updatePackages() = 0;
    // A short note for the user.
    virtual void showMessage(const QString &text) = 0;
    // Opens the link; untrusted ones go to the external browser.
    virtual void openLink(const QString &url, bool trusted) = 0;
};
