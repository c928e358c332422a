#pragma once

#include "mainwindow/studiowindow/studiodebugwindowhost.h"

#include <QString>

class BuildLog;
class HException;
class LumoraWindow;
class ProjectElement;
class TargetInterface;

// The product window's connection to its target: connecting one target
// interface for the active project with the projects it depends on and its
// further configurations (one debug project each), disconnecting it, the
// connection's cells of the target status field, the target errors and the
// target I/O server's requests to stop or end the program. The window owns
// it; LumoraWindow's operations of the same names forward here.
class LumoraTargetConnections : public TargetConnector
{
public:
    explicit LumoraTargetConnections(LumoraWindow &window);
    LumoraTargetConnections(const LumoraTargetConnections &) = delete;
    LumoraTargetConnections &operator=(const LumoraTargetConnections &) = delete;

    // Disconnects the current target (interactive: asks before a debug
    // session is stopped, and a refusal changes nothing), then connects the
    // given one; null only disconnects. A failed connection is logged, shown
    // when interactive, and ends disconnected. A required project that is
    // missing or no executable throws before anything changes.
    void connectTargetInterface(TargetInterface *target, bool interactive, ProjectElement *project,
                                const QString &configuration);
    void disconnectTargetInterface(bool afterError);
    // The debug projects released, the status cells and cycle counter reset.
    void clearTargetConnection();
    // The status field of no connection: " Disconnected ", with the target
    // to connect next in parentheses when there is one.
    void showDisconnected();
    void setTargetProject(ProjectElement *project, const QString &configuration);
    void setExploredTargetInterface(TargetInterface *target);
    void connectionLost(const QString &message);

    // The Targets window's requests.
    TargetInterface *connectedTarget() const override;
    void connectTarget(TargetInterface *target, bool ask, ProjectElement *project,
                       const QString &configuration) override;
    // A target that goes while connected takes its connection along.
    void forgetTarget(TargetInterface *target) override;

    // The target log (the Output window's "&Target" view, else the build
    // log), raised: the row of what ended an operation, an error reading
    // "Failed" or a stop the user asked for reading "Cancelled".
    void logTargetError(const QString &text);
    void logTargetCancel(const QString &text);
    // The one or the other, as the exception tells (StudioCancelException:
    // the user's stop).
    void logTargetEnd(const HException &error);
    // The same error row, without raising the log, and the error shown.
    void showTargetError(const QString &text);

    // Requests of the target I/O server; each acts only while the target is
    // busy or a debug session runs.
    void reportTargetServerError(const QString &text);
    void stopTargetProgram();
    // Throws HException "exit", the normal end of the target program.
    void exitTargetProgram();

    // The status cell of a device at `index` (counted from 0): the last of
    // the target status field's cells takes every device beyond it.
    static int statusCell(int index);

private:
    bool actsOnTarget() const;
    // The log's view made the Output window's current one; the log, or null.
    BuildLog *raiseTargetLog();
    void openConnection(TargetInterface *target, ProjectElement *project, const QString &configuration);
    void connectDebugProjects(TargetInterface *target, ProjectElement *project, const QString &configuration);
    void connectDependentProjects(TargetInterface *target, ProjectElement *project, const QString &configuration);
    void connectAdditionalConfigurations(TargetInterface *target, ProjectElement *project,
                                         const QString &configuration);
    void requireExecutable(ProjectElement *project, const QString &configuration);
    void showConnectedCells(TargetInterface *target);
    void showDeviceCell(int cell, const QString &device);
    void setStatusCell(int cell, const QString &text, bool connected);
    void refreshTargetsWindow();
    QString propertyText(ProjectElement *project, const char *key, const QString &configuration) const;
    bool isExecutable(ProjectElement *project, const QString &configuration) const;

    LumoraWindow &m_window;
};
