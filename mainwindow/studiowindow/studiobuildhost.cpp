#include "mainwindow/studiowindow/studiobuildhost.h"

#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "widgets/controls/studioprogressbar.h"

#include <QAction>
#include <QFileInfo>

StudioBuildHost::StudioBuildHost(StudioWindow *window) : m_window(window)
{
    setBuildHost(this);
}

StudioBuildHost::~StudioBuildHost()
{
    if (buildHost() == this)
        setBuildHost(nullptr);
}

bool StudioBuildHost::isBuilding() const
{
    return m_window->state() == StudioWindow::Building;
}

bool StudioBuildHost::isTargetBusy() const
{
    return m_window->isTargetBusy();
}

QList<QAction *> StudioBuildHost::buildLogCommands() const
{
    QList<QAction *> commands;
    for (const char *name : {"BuildShowCommandLinesOn", "BuildShowBuildInformation", "BuildShowRawErrorOutput"}) {
        if (QAction *command = tableCommand(name))
            commands.append(command);
    }
    return commands;
}

// Each code editor keeps its own incremental find bar; whichever is open goes.
void StudioBuildHost::closeEditorFindBox()
{
    for (CodeEdit *editor : m_window->codeEditors()) {
        if (CodeEditFindIncrementalDialog *bar = editor->incrementalFindBar.data()) {
            bar->hide();
            bar->deleteLater();
        }
    }
}

void StudioBuildHost::setBuildProgress(int done, int total)
{
    for (QWidget *field : m_window->statusFields()) {
        if (auto *bar = qobject_cast<StudioProgressBar *>(field))
            bar->setProgress(done, total);
    }
}

ObjectFileInterface *StudioBuildHost::activeObjectFile()
{
    StudioBuildCommands *builds = m_window->builds();
    const Path path = builds ? builds->outputFile(activeProject(), buildConfiguration()) : Path();
    if (path.isEmpty() || !QFileInfo(path.toString()).isFile())
        return nullptr;
    return m_window->openObjectFile(path, true);
}

void StudioBuildHost::releaseObjectFile(ObjectFileInterface *file)
{
    if (file)
        m_window->closeObjectFile(file);
}

ProjectSystem *StudioBuildHost::projectSystem() const
{
    return m_window->projectSystem();
}

ProjectElement *StudioBuildHost::activeProject() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    return projects ? projects->activeProject() : nullptr;
}

QString StudioBuildHost::buildConfiguration() const
{
    return m_window->buildConfiguration();
}
