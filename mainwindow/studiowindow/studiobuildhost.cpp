/*
 * Answers the build log, the memory usage window and the tool commands from the main window's
 * current state, and registers itself as the global build host for its lifetime. Editors cross
 * this interface as plain QWidget pointers and are cast back on return, so a widget of another
 * type is ignored instead of misused. The Output window is not stored but looked up through the
 * window's StudioBuildLogs child on each request. Helpers the window may not have, such as the
 * build commands or the Project window, are tested before use.
 */
#include "mainwindow/studiowindow/studiobuildhost.h"

#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "build/buildlog.h"
#include "console/outputwindow.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiofilecommands.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "widgets/controls/studioprogressbar.h"

#include <QAction>
#include <QFileInfo>

StudioBuildHost::StudioBuildHost(StudioWindow *window) : m_window(window)
{
    // From here on buildHost() gives this object to its callers, so the window passed in must
    // already be usable.
    setBuildHost(this);
}

StudioBuildHost::~StudioBuildHost()
{
    // Unregisters only if this object is still the registered host; a host installed later would
    // otherwise be removed by the end of an earlier one.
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
        // A name the command table does not have is skipped, so the list can be shorter than the
        // names but never holds null; the order is that of the names.
        if (QAction *command = tableCommand(name))
            commands.append(command);
    }
    return commands;
}

// Each code editor keeps its own incremental find bar; whichever is open goes.
void StudioBuildHost::closeEditorFindBox()
{
    // findChildren searches all levels, so a bar is found although it is not a direct child of the
    // editor.
    for (CodeEdit *editor : m_window->codeEditors()) {
        // The bar is a child of one of the editor's views.
        for (CodeEditFindIncrementalDialog *bar : editor->findChildren<CodeEditFindIncrementalDialog *>()) {
            bar->hide();
            // hide() takes the bar off the screen at once, while deletion waits for the event
            // loop, so a call that came from the bar itself can still return through it.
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
    // Without build commands the path stays empty and the test below ends the request.
    const Path path = builds ? builds->outputFile(activeProject(), buildConfiguration()) : Path();
    // The path only says where the output would go. Before a first build, or when a directory has
    // that name, isFile() is false and the result is null.
    if (path.isEmpty() || !QFileInfo(path.toString()).isFile())
        return nullptr;
    // The second argument asks for the sections only. The caller hands the file back through
    // releaseObjectFile().
    return m_window->openObjectFile(path, true);
}

void StudioBuildHost::releaseObjectFile(ObjectFileInterface *file)
{
    // Null is accepted, so the result of activeObjectFile() can be passed here without a test.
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

namespace {

OutputWindow *outputWindowOf(const StudioWindow *window)
{
    // The empty name matches any object name, so the type decides. StudioBuildLogs is created with
    // the window as its QObject parent, which is why searching direct children is enough.
    auto *logs = window->findChild<StudioBuildLogs *>(QString(), Qt::FindDirectChildrenOnly);
    return logs ? logs->outputWindow() : nullptr;
}

} // namespace

// The Output window takes the log as a view of that title (it becomes the
// log's parent); the log's locations and messages reach the window as the
// main build log's do.
void StudioBuildHost::connectBuildLog(BuildLog *log, const QString &title)
{
    if (!log)
        return;
    // The two steps are independent: without an Output window the log is still wired for
    // locations, and without a locate object it still becomes a view.
    if (OutputWindow *output = outputWindowOf(m_window))
        output->addBuildLog(log, title);
    if (StudioLocate *locate = studioLocate(m_window))
        locate->wireBuildLog(log);
}

void StudioBuildHost::raiseOutputView(const QString &title)
{
    if (OutputWindow *output = outputWindowOf(m_window))
        output->raiseView(title);
}

void StudioBuildHost::showOutputWindow()
{
    if (OutputWindow *output = outputWindowOf(m_window))
        m_window->showWindow(output);
}

bool StudioBuildHost::externalEditorSpecified() const
{
    StudioFileCommands *files = StudioFileCommands::of(m_window);
    // Without file commands the answer is false, the same as when no external editor is set.
    return files && files->externalEditorSpecified();
}

void StudioBuildHost::openWithExternalEditor(const QString &path)
{
    if (StudioFileCommands *files = StudioFileCommands::of(m_window))
        files->openWithExternalEditor(Path(path));
}

QWidget *StudioBuildHost::findCodeEdit(const QString &path) const
{
    return m_window->findCodeEdit(Path(path), 0);
}

QWidget *StudioBuildHost::newTextEditor(const QString &nameTemplate)
{
    return m_window->newTextEditor(nameTemplate);
}

void StudioBuildHost::focusEdit(QWidget *editor)
{
    // Null or a widget that is not an Edit casts to null, and the focus then stays where it is.
    if (Edit *edit = dynamic_cast<Edit *>(editor))
        m_window->focusEdit(edit);
}

QWidget *StudioBuildHost::activeCodeEdit() const
{
    return m_window->activeCodeEdit(0);
}

void StudioBuildHost::sourceFormat(QWidget *codeEdit)
{
    if (auto *editor = qobject_cast<CodeEdit *>(codeEdit))
        editor->sourceFormat();
}

void StudioBuildHost::loadFile(QWidget *codeEdit, const QString &path)
{
    if (auto *editor = qobject_cast<CodeEdit *>(codeEdit))
        editor->load(Path(path));
}

FileStamp StudioBuildHost::loadedFileStamp(QWidget *editor) const
{
    const Edit *edit = dynamic_cast<const Edit *>(editor);
    // A widget that is not an Edit gets a default-constructed stamp, so callers have no null to
    // handle.
    return edit ? edit->fileStamp() : FileStamp();
}

ProjectElement *StudioBuildHost::currentProjectElement() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    return projects ? projects->currentElement() : nullptr;
}
