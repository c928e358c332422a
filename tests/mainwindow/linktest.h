#pragma once

// What the tests of links, locating and package commands share: an
// installation directory of their own, a package system and a package
// manager dialog that record what the window asks of them, and a Project
// window whose loads are counted.

#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "project/packagelookup.h"
#include "support/hexception.h"
#include "support/installation.h"
#include "tests/mainwindow/solutiontest.h"

#include <QDialog>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

// The installation directory is <temporary>/ide while the object lives.
struct TestInstallation
{
    TestInstallation()
    {
        QDir(directory.path()).mkpath(QStringLiteral("ide/bin"));
        QDir(directory.path()).mkpath(QStringLiteral("ide/html"));
        setInstallDirectory(directory.filePath(QStringLiteral("ide/bin/studio")), 1);
    }
    ~TestInstallation()
    {
        // A folder that does not exist gives the empty directory the tests
        // start with.
        setInstallDirectory((previous.isEmpty() ? directory.filePath(QStringLiteral("gone")) : previous)
                                + QStringLiteral("/bin/studio"),
                            1);
    }
    QString root() const { return installDirectory().toString(); }

    QString previous = installDirectory().toString();
    QTemporaryDir directory;
};

// The package system: a list of packages (name -> installed, title), the
// names a manual installation reports as required, the missing
// dependencies, the package directory and the package page.
class RecordingPackageSystem : public QObject,
                               public PackageLookup,
                               public PackageCommandService,
                               public PackageInstallService
{
public:
    struct Entry
    {
        bool installed = false;
        QString title;
    };

    RecordingPackageSystem() { LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), this); }

    Answer findPackage(const QString &name) const override
    {
        Answer answer;
        if (!list.contains(name))
            return answer;
        answer.known = answer.applicable = true;
        answer.installed = list.value(name).installed;
        answer.title = list.value(name).title;
        return answer;
    }
    QStringList manualInstallPackages() override
    {
        ++manualInstalls;
        return requiredByInstalled;
    }
    QList<Package> missingDependencies() const override { return missing; }
    bool setPackageDirectory(const QString &directory, int flags) override
    {
        directories.append(directory + QLatin1Char('|') + QString::number(flags));
        const bool changed = directory != current;
        current = directory;
        return changed;
    }
    void packagesPage(const QString &url, QString &body, QString &title) override
    {
        pages.append(url);
        body = QStringLiteral("<p>Installed packages</p>");
        title = QStringLiteral("Packages");
    }
    void installPackageFile(const QString &path, const QString &, bool) override { installedFiles.append(path); }

    QHash<QString, Entry> list;
    QStringList requiredByInstalled;
    QList<Package> missing;
    QString current;
    QStringList directories;
    QStringList pages;
    QStringList installedFiles;
    int manualInstalls = 0;
};

// The package manager dialogs made while the object lives: every call on
// them in one record ("setAction 1", "selectPackages A,B", "run", ...); each
// shows packages as `hasPackages` says and is closed with `result`.
class RecordingPackageDialogs
{
public:
    RecordingPackageDialogs()
    {
        LaterObjects::instance().registerFactory(QStringLiteral("PackageManagerDialog"),
                                                 [this](QObject *parent) -> QObject * { return new Dialog(this, parent); });
    }
    ~RecordingPackageDialogs() { LaterObjects::instance().unregisterFactory(QStringLiteral("PackageManagerDialog")); }

    QStringList calls;
    int made = 0;
    bool hasPackages = true;
    int result = QDialog::Accepted;

private:
    class Dialog : public QObject, public PackageManagerDialogInterface
    {
    public:
        Dialog(RecordingPackageDialogs *record, QObject *parent) : QObject(parent), m_record(record) { ++record->made; }
        void setAction(int action) override { log(QStringLiteral("setAction %1").arg(action)); }
        void setDisplayOption(int option) override { log(QStringLiteral("setDisplayOption %1").arg(option)); }
        bool hasPackages() const override { return m_record->hasPackages; }
        void selectPackages(const QStringList &names) override { log(QStringLiteral("selectPackages ") + names.join(',')); }
        void selectPackageInfos(const QStringList &names) override
        {
            log(QStringLiteral("selectPackageInfos ") + names.join(','));
        }
        void selectUpdate(const QString &name) override { log(QStringLiteral("selectUpdate ") + name); }
        void selectAllUpdates() override { log(QStringLiteral("selectAllUpdates")); }
        void markPackages(int action, const QStringList &names) override
        {
            log(QStringLiteral("markPackages %1 ").arg(action) + names.join(','));
        }
        int run() override
        {
            log(QStringLiteral("run"));
            return m_record->result;
        }

    private:
        void log(const QString &call) const { m_record->calls.append(call); }
        RecordingPackageDialogs *m_record;
    };
};

// A Project window whose solution loads are recorded (and fail when asked
// to, as a load that meets a broken file does).
class LoadCountingProjectWindow : public TestProjectWindow
{
public:
    bool loadSolution(ProjectSystem *system, const QString &path, ProjectLoadProgressInterface *progress,
                      bool clearBuildLog) override
    {
        loads.append(path);
        if (failLoads)
            throw HException("the solution file is damaged");
        return TestProjectWindow::loadSolution(system, path, progress, clearBuildLog);
    }
    QStringList loads;
    bool failLoads = false;
};

// The external web browser is a program that cannot be started: each
// address handed to it raises the window's "Cannot start external web
// browser" box at once, so a test sees every hand-over without waiting.
inline void useMissingBrowser(StudioSettings &settings, const QTemporaryDir &directory)
{
    settings.set(QStringLiteral("Environment/External Web Browser"), directory.filePath(QStringLiteral("no-browser")));
}

inline int browserBoxes(const DialogAnswers &answers)
{
    int count = 0;
    for (const AnsweredDialog &dialog : answers.answered)
        count += dialog.heading == QLatin1String("Cannot start external web browser");
    return count;
}
