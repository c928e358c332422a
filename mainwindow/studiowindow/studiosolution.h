#pragma once

#include "mainwindow/studiowindow/studioloadconsent.h"
#include "support/path.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class Edit;
class ProjectSystem;
class QDateTime;
class StudioProjectLoadProgress;
class ProjectWindowInterface;
class StudioWindow;

// The main window's one solution: loading a solution file (closing the
// previous one first, reporting progress in the Build log, restoring the
// session), closing it and when closing is refused, the session file and
// where it lies, external changes of the solution file, and the commands
// around them (Open Solution, Close Solution, Reload, open the last
// solution, the Reload label, Save All, Save All and Exit).
//
// The slots the event loop can call catch at their entry: a cancellation
// ends the command quietly with everything as it was, any other error is
// shown, and the load guard is reset. loadSolution, tryCloseSolution and
// saveSession let exceptions pass to their caller.
//
// A child of the window, reached through StudioWindow::solution(). Steps
// that need the Project window use the registered one, else a stand-in
// that works on the project system alone.
class StudioSolution : public QObject
{
    Q_OBJECT
public:
    explicit StudioSolution(StudioWindow *window);
    ~StudioSolution() override;

    // Set while a load started by a command runs; those commands do
    // nothing meanwhile.
    bool isLoadingSolution() const { return m_loadingSolution; }
    // The session file of a solution file: its directory as given (not
    // made absolute), its name up to the last dot, ".kws".
    static QString sessionFilePathFor(const QString &solutionFile);
    // That of the loaded solution (the path it was loaded by); empty
    // without a solution.
    QString sessionFilePath() const;
    // The values a session file stored for the window.
    QString restoredBuildConfiguration() const { return m_restoredBuildConfiguration; }
    QString restoredActiveProject() const { return m_restoredActiveProject; }
    void setRestoredConfiguration(const QString &buildConfiguration, const QString &activeProject);
    // The Project window's solution operations: the registered window,
    // else the stand-in.
    ProjectWindowInterface *projectWindow() const;
    StudioLoadConsent &loadConsent() { return m_consent; }

    // Loads a solution file (see the class comment for what passes on).
    // True when the file (or, for a packaged solution, the file it was
    // unpacked to) is now the loaded solution.
    bool loadSolution(const QString &path, bool clearBuildLog);
    // Why the last load that began left no solution (the reason its report
    // gave, its subject named); empty after one that loaded.
    QString loadFailure() const { return m_loadFailure; }
    // The report of a failed load tells the reason (StudioProjectExplorer).
    void noteLoadFailure(const QString &reason) { m_loadFailure = reason; }
    // Closes the loaded solution after its checks; `operation` heads a
    // refusal ("Close", "Exit", "Restarting", ...). True when closed.
    virtual bool tryCloseSolution(const QString &operation);
    bool closeAllEditors();
    bool askSaveModifiedEditors(const QList<Edit *> &editors);
    bool queryCloseUntitledEditors();
    bool querySaveSolution();

public Q_SLOTS:
    void closeSolution();
    // True when written, or when nothing is to be written; false when a
    // failed write was ignored. Cancel throws StudioCancelException.
    bool saveSession();
    bool canCheckProjectChanged();
    void checkProjectChanged();
    void reloadProject();
    void openLastProject();
    void projectHistoryChanged();
    void fileOpenSolutionClicked();
    void fileSaveAllClicked();
    void fileSaveAllAndExit();
    void applySessionConfiguration();
    // Loads a solution unless one is loading; true when it loaded.
    bool openSolution(const QString &path, bool clearBuildLog);
    // An editor saved a file: when it is the solution file itself, the
    // external-change check runs from the event loop.
    void solutionFileSaved(Edit *editor);
    // A loaded solution's packages are checked again by the build commands.
    virtual void checkPackageDependencies();

Q_SIGNALS:
    void solutionLoaded(const Path &path);
    void recentSolutionsChanged();

protected:
    // Gives the focus that a load deferred to the page it named.
    bool event(QEvent *event) override;

private:
    // Runs `load` with the guard set unless a load runs; errors are shown.
    void guardedLoad(const QString &path);
    bool refusesToClose(const QString &operation);
    void forgetSolution();
    // True when files of the solution are not on disk or its group files do
    // not load (the log names them).
    bool restoreSession(const QString &path, StudioProjectLoadProgress &progress, const QDateTime &start);
    bool saveModifiedEditors();
    ProjectSystem *projectSystem() const;

    StudioWindow *m_window;
    bool m_loadingSolution = false;
    QString m_restoredBuildConfiguration;
    QString m_restoredActiveProject;
    QString m_loadFailure;
    StudioLoadConsent m_consent;
    std::unique_ptr<ProjectWindowInterface> m_standInProjectWindow;
};
