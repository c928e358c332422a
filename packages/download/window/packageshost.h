#pragma once

// What the package windows ask of the main window, which installs the one
// host; without a host (tests, tools) each question gets its "no" answer.

class BuildLog;
class QString;

class PackagesHost
{
public:
    virtual ~PackagesHost();
    // Whether the Output window exists, to show logs in.
    virtual bool outputWindowExists() const = 0;
    // Shows the log as a view of the Output window under `name` and wires
    // its messages and locations like the build logs'.
    virtual void registerNetworkLog(BuildLog *log, const QString &name) = 0;
};

// The installed host (not owned), or null.
PackagesHost *packagesHost();
void setPackagesHost(PackagesHost *host);

// The host's answers, false and nothing without one.
bool packagesOutputWindowExists();
void packagesRegisterNetworkLog(BuildLog *log, const QString &name);
