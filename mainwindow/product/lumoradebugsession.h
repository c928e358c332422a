#pragma once

#include "target/loadfile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class DebugProject;
class HException;
class LumoraWindow;
class ProjectElement;
class TargetInterface;

// The debug session of the product window over all its debug projects: the
// start sequence (target, symbols and load files of every entry, processor
// check, download, start-up breakpoints, start or attach), the run control
// of the active entry or of all, the polls that notice stops and a lost
// connection, the end of the session, an entry taken out after an error,
// and the cycle counter. The window owns it and forwards its operations;
// the session reaches the window's target, debuggers and selectors through
// the window's public members.
class LumoraDebugSession : public QObject
{
    Q_OBJECT

public:
    explicit LumoraDebugSession(LumoraWindow &window);
    ~LumoraDebugSession() override;

    // ---- the start sequence (lumoradebugsession.cpp)
    // Modes 1 (reset), 3 (load), 7 (step into), 11 (run to main), 16 (attach).
    void debugStart(ProjectElement *project, const QString &configuration, int mode);
    // True to go on: the check is off, the project names no processor, the
    // target matches it, or the user answers Yes to the mismatch box.
    bool checkTargetProcessor(ProjectElement *project, const QString &configuration);
    // Appends the load files of the additional load projects and their debug
    // project names.
    void loadAdditionalProjects(ProjectElement *project, const QString &configuration, LoadFileList &records,
                                QStringList &names);
    void setStartupCompletionBreakpoint(ProjectElement *project, const QString &configuration);
    void openDebugTerminalLog(ProjectElement *project, const QString &configuration, bool truncate);
    // A target interface the session made for a start that found none
    // connected (the "GDB" target); null when none was made.
    TargetInterface *createdTarget() const { return m_createdTarget.get(); }
    // Gives back the target made for a start unless it is the one kept.
    void releaseCreatedTarget(TargetInterface *kept);

    // ---- run control, polls, stop and the cycle counter (lumoradebugruncontrol.cpp)
    void go(bool all);
    void breakExecution(bool all);
    // Both throw DebuggerBreakpointFailure again after stopping the poll.
    void step(bool into, bool instruction, bool all);
    void stepOut(bool flag);
    void pollDebugger();
    void pollExternalDisconnection();
    void reportDebugEntryError(DebugProject *entry, const QString &message);
    void stopDebugging(bool lost);
    // Throws HException "Download Stopped" while a download runs.
    void debugStopClicked();
    void cycleCounterReset();
    void cycleCounterPause();
    void cycleCounterStart();
    quint64 cycleCount() const;
    void updateCycleCounter();

    // Re-applies the Breakpoints window's breakpoints; the number of the
    // enabled ones (0 without the window).
    static int applyBreakpoints();

private:
    void connectTarget(ProjectElement *project, const QString &configuration);
    void runStart(ProjectElement *project, const QString &configuration, int mode);
    bool sharesFirstProgram(const DebugProject *entry, ProjectElement *project,
                            const QStringList &additionalConfigurations) const;
    void openEntries(ProjectElement *project, const QStringList &additionalConfigurations,
                     QStringList &loadedAsAdditional);
    void openEntry(DebugProject *entry, ProjectElement *project, const QStringList &additionalConfigurations,
                   QStringList &loadedAsAdditional);
    void prepareEntries(int mode, const QStringList &loadedAsAdditional);
    void loadExceptions(DebugProject &entry);
    QStringList startEntries(int mode);
    void fillProjectSelector(const QStringList &names);
    void finishStart(ProjectElement *project, const QString &configuration);
    void failStart(const HException &failure);
    void makeActive(DebugProject *entry);
    void pollOne();
    void pollSeveral();
    void endPollWith(const QString &text);
    void showEntryIcons();
    void setTargetRow(int row, int icon, bool current);

    LumoraWindow &m_window;
    std::unique_ptr<TargetInterface> m_createdTarget;
    QString m_completionPoint;
    QString m_previousDirectory;
    // The perspective in effect when the start began.
    QString m_startPerspective;
    // Set while a poll of the external disconnection or of the debuggers
    // runs: message boxes they show run the event loop, which fires the
    // timers again.
    bool m_inExternalPoll = false;
    bool m_inDebuggerPoll = false;
};
