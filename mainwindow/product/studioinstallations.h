#pragma once

#include "settings/macros/installationrecord.h"

#include <QStringList>

#include <memory>
#include <vector>

// One installed version of the IDE: the record of its product name, version
// and executable, and starting it.
struct Installation : InstallationRecord
{
    using InstallationRecord::InstallationRecord;

    // Parses the dotted text into the record's version.
    void setVersion(const QString &text);
    // "major.minor", with ".revision" when asked and present.
    QString versionText(bool withRevision) const;
    // Starts the executable with the arguments, without waiting for it;
    // false when it could not start.
    bool launch(const QStringList &arguments) const;
};

// The product names of a product code (0: every name); empty for a code
// not in the table.
QStringList productNamesOfCode(int code);
// "A", "A or B", "A, B or C".
QString joinProductNames(const QStringList &names);

// The installed versions of the IDE for a product code, found below the
// install roots as "<root>/<Product> <version>/bin/<executable>" (a
// "bin/version.txt" there gives the version), sorted by product name and,
// within a product, newest first. Unless one of them is this IDE (the same
// product name and major.minor), the running IDE's own record is added.
class StudioInstallations
{
public:
    StudioInstallations(int code, bool latestOnly, const QStringList &roots = defaultRoots(),
                        const QString &executableName = QStringLiteral("studio"));

    const std::vector<std::unique_ptr<Installation>> &installations() const { return m_installations; }
    // The distinct product names, sorted.
    QStringList productNames() const;

    // The parent of this installation's root.
    static QStringList defaultRoots();
    // Whether the record is this running IDE: the same executable, as its
    // canonical path says.
    static bool isThisIde(const Installation &installation);

private:
    void scan(const QString &root, const QStringList &names, const QString &executableName, bool &foundThis);
    void insertSorted(std::unique_ptr<Installation> installation);
    void keepLatestOnly();

    std::vector<std::unique_ptr<Installation>> m_installations;
};

// The launcher's settings and check.
// False when the process-wide launcher flag is off (nothing turns it off),
// else "Environment/Launcher Enabled".
bool isLauncherEnabled();
// Where the launcher looks for installations; empty: the default roots.
void setLauncherInstallRoots(const QStringList &roots);
QStringList launcherInstallRoots();
// 0: open the files here; 1: another installation was started with them,
// or the user declined to open them; 255: the chooser was cancelled.
int checkSolutionFiles(const QStringList &paths);
int checkSolutionFile(const QString &path);
