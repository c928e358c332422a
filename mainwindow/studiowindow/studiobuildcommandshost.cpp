/*
 * Carries out the requests of the build commands on the main window, so those commands can work
 * through the abstract host alone. Most calls go straight through to the window, and nothing is
 * cached here, so each answer reflects the window at that moment. Building and debugging share the
 * window's single state value: one method writes it, another reads it. The remaining methods add a
 * step of their own, such as updating log marks before a repaint or picking the progress bars out
 * of the status fields.
 */
#include "mainwindow/studiowindow/studiobuildcommandshost.h"

#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/diagnosticparser.h"
#include "support/path.h"
#include "widgets/controls/studioprogressbar.h"

ProjectSystem *StudioBuildCommandsHost::projectSystem() const
{
    return m_window->projectSystem();
}

ProjectWindowInterface *StudioBuildCommandsHost::projectWindow() const
{
    return m_window->projectWindow();
}

QString StudioBuildCommandsHost::buildConfiguration() const
{
    return m_window->buildConfiguration();
}

bool StudioBuildCommandsHost::isDebugging() const
{
    // A stopped session still counts as debugging, so both states are tested.
    return m_window->state() == StudioWindow::DebugRunning || m_window->state() == StudioWindow::DebugStopped;
}

void StudioBuildCommandsHost::setBuilding(bool building)
{
    // The state before the build is not remembered: the end of a build gives Idle whatever the
    // window was doing earlier.
    m_window->setState(building ? StudioWindow::Building : StudioWindow::Idle);
}

bool StudioBuildCommandsHost::confirmStopDebugging()
{
    return m_window->confirmStopDebugging();
}

QList<Edit *> StudioBuildCommandsHost::editorsToSave() const
{
    return m_window->editors();
}

void StudioBuildCommandsHost::saveSettings()
{
    m_window->saveSettings();
}

void StudioBuildCommandsHost::refreshEditors()
{
    // The log's messages of the build mark their lines in the margins.
    for (CodeEdit *editor : m_window->codeEditors()) {
        // Marks first, then the repaint request, so that what is drawn already has the new marks.
        editor->updateBuildLogMarks();
        editor->requestRepaint();
    }
    m_window->refreshEditors();
}

CodeEdit *StudioBuildCommandsHost::findTextEditor(const Path &path) const
{
    return m_window->findCodeEdit(path, 0);
}

CodeEdit *StudioBuildCommandsHost::newTextEditor(const QString &nameTemplate)
{
    return m_window->newTextEditor(nameTemplate);
}

std::unique_ptr<DiagnosticParser> StudioBuildCommandsHost::createDiagnosticParser()
{
    return m_window->createDiagnosticParser();
}

void StudioBuildCommandsHost::deleteDiagnosticParser(std::unique_ptr<DiagnosticParser> parser)
{
    // A unique_ptr cannot be copied, so the move is needed to pass ownership on to the window; the
    // parameter is empty afterwards.
    m_window->deleteDiagnosticParser(std::move(parser));
}

ObjectFileInterface *StudioBuildCommandsHost::openObjectFile(const Path &path, bool sectionsOnly)
{
    return m_window->openObjectFile(path, sectionsOnly);
}

void StudioBuildCommandsHost::closeObjectFile(ObjectFileInterface *file)
{
    m_window->closeObjectFile(file);
}

void StudioBuildCommandsHost::runAfterBuildAction()
{
    m_window->doDebug();
}

void StudioBuildCommandsHost::installPackages(const QStringList &names)
{
    m_window->installPackages(names);
}

QWidget *StudioBuildCommandsHost::dialogParent() const
{
    return m_window;
}

void StudioBuildCommandsHost::showMessage(const QString &text)
{
    m_window->showMessage(text);
}

void StudioBuildCommandsHost::announce(const QString &text)
{
    // Emits the window's own signal, which Qt permits from outside because signals are public; the
    // text reaches whatever is connected to it.
    Q_EMIT m_window->message(text);
}

void StudioBuildCommandsHost::setBuildErrorCounts(int errors, int warnings, int notes)
{
    m_window->setBuildErrorCounts(errors, warnings, notes);
}

void StudioBuildCommandsHost::showBuildProgress(bool on, bool reset)
{
    // With on and reset both true a bar is cleared before it appears; with both false it is hidden
    // and keeps its progress.
    for (QWidget *field : m_window->statusFields()) {
        auto *bar = qobject_cast<StudioProgressBar *>(field);
        // The status fields are mixed widgets, and the cast gives null for those that are not
        // progress bars.
        if (!bar)
            continue;
        if (reset)
            bar->reset();
        bar->setVisible(on);
    }
}

void StudioBuildCommandsHost::showWindow(QWidget *window)
{
    m_window->showWindow(window);
}

void StudioBuildCommandsHost::followLocations(LocateInterface *locate, QWidget *window)
{
    m_window->setLocateTarget(locate);
    // A null window keeps the last locate window as it was, while the locate target above is
    // replaced in either case.
    if (window)
        m_window->setLastLocateWindow(window);
}

void StudioBuildCommandsHost::forgetSourceLines()
{
    if (StudioSourceLocation *location = m_window->sourceLocation())
        location->clearSourceLines();
}
