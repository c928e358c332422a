/*
 * Opens and closes the window's target connection and keeps the status cells, the target log and
 * the debug project list in step with it. The main way in is connectTargetInterface: it drops an
 * existing connection, lets openConnection attach the target and its debug projects, then updates
 * the cells and signals the result. Disconnecting ends in clearTargetConnection, which resets the
 * window even when the target's own disconnect throws. The window holds the current target, so the
 * methods read it back from there after each step that may have changed it. Failures travel as
 * HException, a user's stop as StudioCancelException.
 */
#include "mainwindow/product/lumoratargetconnections.h"

#include "build/buildlog.h"
#include "console/javascriptconsole.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "icons/images.h"
#include "mainwindow/product/lumoradebugprojects.h"
#include "mainwindow/product/lumoratargethelper.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/outputwindowlookup.h"
#include "mainwindow/product/targetlogtask.h"
#include "mainwindow/product/targetwindowhooks.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/overridecursor.h"
#include "support/gui/waitcursor.h"
#include "support/hexception.h"
#include "target/studiocancelexception.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetinterfacepropertyvalue.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QScopeGuard>
#include <QTimer>

namespace {

constexpr int externalDisconnectInterval = 1000;
constexpr int targetLogErrorFlags = 0x2000000;

// Runs the step in a group of the target log that says how the step
// ended: closed with an empty text ("Completed") when it returns,
// "Cancelled" or "Failed" when it throws (the exception goes on, and its
// text is logged where it is handled).
template <typename Step>
void inTargetLogGroup(TargetInterface *target, const QString &title, Step step)
{
    TargetInterfaceHelperFunctions *helper = target ? target->helperFunctions() : nullptr;
    if (!helper) {
        // Without a target or helper the step still runs, and its exceptions pass through; only
        // the log group is left out.
        step();
        return;
    }
    helper->beginGroup(title, 1, false, false);
    try {
        step();
    } catch (const StudioCancelException &) {
        helper->endUnfinishedGroup(true, QString());
        // A bare throw keeps the exception's type, which openConnection needs later to tell a
        // cancellation from a failure.
        throw;
    } catch (...) {
        helper->endUnfinishedGroup(false, QString());
        throw;
    }
    helper->endGroup(QString());
}

// A ';'-separated list of names; line breaks are not part of the value.
QStringList nameList(QString text)
{
    // Line breaks go before the split, so "boot;\nradio;" gives "boot" and "radio", with no empty
    // name for the trailing separator.
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString deviceTypeText(TargetInterface *target)
{
    TargetInterfacePropertyValue *device = target->deviceTypeValue();
    return device ? device->stringValue() : QString();
}

// Null when the window has no field of that name or the field is not a TextIconLabel; callers then
// skip the status display.
TextIconLabel *targetStatusField(LumoraWindow &window)
{
    for (QWidget *field : window.statusFields()) {
        if (field->objectName() == QLatin1String("TargetStatus"))
            return qobject_cast<TextIconLabel *>(field);
    }
    return nullptr;
}

QWidget *cycleCounterField(LumoraWindow &window)
{
    for (QWidget *field : window.statusFields()) {
        if (field->objectName() == QLatin1String("SecondIcon"))
            return field;
    }
    return nullptr;
}

} // namespace

LumoraTargetConnections::LumoraTargetConnections(LumoraWindow &window) : m_window(window) {}

int LumoraTargetConnections::statusCell(int index)
{
    // Clamps instead of failing: with a SegmentCount of 4, indexes 0 to 3 stay as they are and
    // index 5 becomes 3, so surplus devices land in the last cell.
    return qBound(0, index, TextIconLabel::SegmentCount - 1);
}

bool LumoraTargetConnections::actsOnTarget() const
{
    const int state = m_window.state();
    // True while the target is busy or a debug session is running or stopped. The methods that act
    // on server errors and program stops do nothing otherwise.
    return m_window.isTargetBusy() || state == StudioWindow::DebugRunning || state == StudioWindow::DebugStopped;
}

QString LumoraTargetConnections::propertyText(ProjectElement *project, const char *key,
                                              const QString &configuration) const
{
    ProjectSystem *system = m_window.projectSystem();
    const PropertyClass *definition = system ? system->findPropertyClass(QLatin1String(key)) : nullptr;
    // A missing project, a missing project system and an unknown property all read as empty text,
    // so a caller that gets text back knows that the project and the system exist.
    if (!project || !definition)
        return QString();
    return system->propertyValue(project, definition, configuration);
}

bool LumoraTargetConnections::isExecutable(ProjectElement *project, const QString &configuration) const
{
    ProjectSystem *system = m_window.projectSystem();
    if (!system || !project)
        return false;
    // A standard project system decides for itself; with others the project type's name decides.
    if (auto *standard = dynamic_cast<StandardProjectSystem *>(system))
        return standard->isExecutableProject(project, configuration);
    const QString type = system->projectType(project, configuration);
    return type == QLatin1String("Executable") || type == QLatin1String("Externally Built Executable");
}

// Unlike isExecutable, which lets callers skip a project, this throws with the reason, so a
// connection attempt ends before anything has been changed.
void LumoraTargetConnections::requireExecutable(ProjectElement *project, const QString &configuration)
{
    if (!project)
        throw HException("Cannot connect: no active project");
    ProjectSystem *system = m_window.projectSystem();
    const QString type = system ? system->projectType(project, configuration) : QString();
    if (type != QLatin1String("Executable") && type != QLatin1String("Externally Built Executable"))
        throw HException("Cannot connect: active project is not an executable");
}

// With a null target this only disconnects. An interactive call asks before it stops debugging and
// shows errors in the window; a silent one stops without asking and keeps connection errors out of
// the window, though openConnection has already logged those raised while connecting. An error
// from requireExecutable goes to the caller in both cases.
void LumoraTargetConnections::connectTargetInterface(TargetInterface *target, bool interactive,
                                                     ProjectElement *project, const QString &configuration)
{
    const WaitCursor wait;
    // Checked first, so that a project that cannot be debugged does not cost the user the existing
    // connection.
    if (target && m_window.requiresExecutableProject())
        requireExecutable(project, configuration);
    if (JavaScriptConsole *console = javaScriptConsole())
        console->deleteContext();
    if (m_window.targetInterface()) {
        bool afterError = false;
        if (interactive) {
            // A refusal ends the call with the old target still connected.
            if (!m_window.confirmStopDebugging())
                return;
        } else {
            m_window.debugTimer()->stop();
            try {
                m_window.stopDebugging(false);
            } catch (const HException &) {
                // A failed stop does not keep the old connection open; it is passed on, so that
                // the target is disconnected as after an error.
                afterError = true;
            }
        }
        disconnectTargetInterface(afterError);
    }
    if (target) {
        try {
            openConnection(target, project, configuration);
        } catch (const StudioCancelException &) {
            // The user's own stop is no error to show: its row says so.
        } catch (const HException &error) {
            if (interactive)
                m_window.displayError(error.text(), false);
        }
    }
    refreshTargetsWindow();
    // Read back from the window because openConnection clears it on failure. The name and
    // capabilities are therefore remembered only for a connection that succeeded, and an earlier
    // remembered target survives a failed attempt.
    if (TargetInterface *connected = m_window.targetInterface()) {
        showConnectedCells(connected);
        m_window.m_autoConnectTarget = connected->name();
        m_window.m_autoConnectCapabilities = connected->capabilities();
        // Emitted last, when the cells and the remembered target are already up to date for the
        // listeners.
        Q_EMIT m_window.onConnect();
    }
    m_window.refreshState();
}

TargetInterface *LumoraTargetConnections::connectedTarget() const
{
    return m_window.targetInterface();
}

void LumoraTargetConnections::connectTarget(TargetInterface *target, bool ask, ProjectElement *project,
                                            const QString &configuration)
{
    connectTargetInterface(target, ask, project, configuration);
}

void LumoraTargetConnections::forgetTarget(TargetInterface *target)
{
    // Clears the window's state without calling disconnect on the target. Any target other than
    // the current one is ignored.
    if (target && target == m_window.targetInterface())
        clearTargetConnection();
}

void LumoraTargetConnections::openConnection(TargetInterface *target, ProjectElement *project,
                                             const QString &configuration)
{
    try {
        // The window gets the target before preConnect is emitted, so listeners can already find
        // it, and disconnectTargetInterface can find it again if a later step throws.
        m_window.setTargetInterface(target);
        Q_EMIT m_window.preConnect();
        target->setProject(project, configuration);
        try {
            connectDebugProjects(target, project, configuration);
        } catch (const HException &error) {
            // Logged here, before the outer handler disconnects, so the log entry is added while
            // the target is still the window's current one.
            logTargetEnd(error);
            throw;
        }
        // The timer runs only for targets that can notice a lost link; clearTargetConnection stops
        // it.
        if (target->canDetectDisconnection())
            m_window.externalDisconnectTimer()->start(externalDisconnectInterval);
        m_window.showMessage(QStringLiteral("Connected target interface \"%1\"").arg(target->name()));
    } catch (const HException &error) {
        // The text and the kind of error are taken before the disconnect, which changes the state
        // of the target and the window. The error is then thrown anew as one of two types, so that
        // connectTargetInterface can pass over a cancellation in silence.
        const QString text = error.text();
        const bool cancelled = isCancellation(error);
        disconnectTargetInterface(false);
        if (cancelled)
            throw StudioCancelException(text);
        throw HException(text);
    }
}

// The connection and its debug projects: the project itself, those it
// depends on and its further configurations.
void LumoraTargetConnections::connectDebugProjects(TargetInterface *target, ProjectElement *project,
                                                   const QString &configuration)
{
    const QString link = target->connection();
    {
        // The title is built in pieces: target "Sim" with link "usb" gives "Connecting 'Sim' using
        // 'usb'", and without a link just "Connecting 'Sim'".
        QString title = QStringLiteral("Connecting '") + target->name();
        if (!link.isEmpty())
            title += QStringLiteral("' using '") + link;
        inTargetLogGroup(target, title + QLatin1Char('\''), [&] {
            target->connect(link, environmentSettingOn(QStringLiteral("Target/Identify")));
        });
    }
    // The main project enters the list first, ahead of dependent projects and further
    // configurations.
    m_window.debugProjectList().append(project, configuration);
    connectDependentProjects(target, project, configuration);
    connectAdditionalConfigurations(target, project, configuration);
    // The steps above may each have switched the target to another project, so the main one is set
    // again and is current when connecting ends.
    if (project)
        setTargetProject(project, configuration);
}

void LumoraTargetConnections::connectDependentProjects(TargetInterface *target, ProjectElement *project,
                                                       const QString &configuration)
{
    // The property holds "No" or nothing for none, "Yes" for the project system's own
    // dependencies, or a list of names such as "boot;radio". Text other than empty also proves
    // that the project and the system exist, which the code below relies on.
    const QString value = propertyText(project, "debug_dependent_projects", configuration);
    if (value.isEmpty() || value == QLatin1String("No"))
        return;
    ProjectSystem *system = m_window.projectSystem();
    ProjectElement *solution = system->solution();
    const QStringList names =
        value == QLatin1String("Yes") ? system->dependencyNames(project, configuration) : nameList(value);
    for (const QString &name : names) {
        ProjectElement *dependent = solution ? solution->findProject(name) : project->findProject(name);
        // Names that are not found and projects that are not executable are skipped without an
        // error, so one stale name does not stop the connection.
        if (!dependent || !isExecutable(dependent, configuration))
            continue;
        inTargetLogGroup(target, QStringLiteral("Connecting ") + system->configurationName(dependent),
                         [&] { setTargetProject(dependent, configuration); });
        // Appended only after the target has accepted the project; if that step throws, the entry
        // is not added and the whole connection is given up.
        m_window.debugProjectList().append(dependent, configuration);
    }
}

void LumoraTargetConnections::connectAdditionalConfigurations(TargetInterface *target, ProjectElement *project,
                                                              const QString &configuration)
{
    const QString value = propertyText(project, "debug_additional_configurations", configuration);
    // Further configurations of the same project are attached only when the target can debug.
    if (value.isEmpty() || !(target->capabilities() & LumoraWindow::CanDebug))
        return;
    for (const QString &additional : nameList(value)) {
        if (!isExecutable(project, additional))
            continue;
        inTargetLogGroup(target, QStringLiteral("Connecting ") + additional,
                         [&] { setTargetProject(project, additional); });
        m_window.debugProjectList().append(project, additional);
    }
}

void LumoraTargetConnections::disconnectTargetInterface(bool afterError)
{
    TargetInterface *target = m_window.targetInterface();
    if (!target)
        return;
    // A disconnect that fails still leaves the window without the target.
    const auto clear = qScopeGuard([this] { clearTargetConnection(); });
    if (target->isConnected()) {
        // The children are removed and the message shown only after a disconnect that did not
        // throw. The guard above runs either way, and also for a target that was never connected,
        // such as one whose connect failed.
        target->disconnect(afterError);
        if (TargetWindowHooks *targets = m_window.targetWindowHooks())
            targets->removeTargetChildren(target);
        m_window.showMessage(QStringLiteral("Disconnected target interface \"%1\"").arg(target->name()));
    }
}

void LumoraTargetConnections::showDisconnected()
{
    TextIconLabel *field = targetStatusField(m_window);
    if (!field)
        return;
    // All cells are emptied first, since showDeviceCell reads the last cell's text to decide
    // whether devices share it, and old text would be taken for a device.
    field->clear();
    const QString name = m_window.autoConnectTarget();
    // With a remembered target "Sim" the first cell reads " Disconnected (Sim) ".
    setStatusCell(0, name.isEmpty() ? QStringLiteral(" Disconnected ")
                                    : QStringLiteral(" Disconnected (") + name + QLatin1Char(')'),
                  false);
}

void LumoraTargetConnections::clearTargetConnection()
{
    showDisconnected();
    m_window.cycleCounterResetAction()->setEnabled(false);
    m_window.cycleCounterPauseAction()->setEnabled(false);
    m_window.cycleCounterStartAction()->setEnabled(false);
    if (QWidget *cycles = cycleCounterField(m_window))
        cycles->hide();
    m_window.externalDisconnectTimer()->stop();
    // The target and the debug projects are let go before onDisconnect is emitted, so its
    // listeners see a window that is already without a target.
    m_window.setTargetInterface(nullptr);
    m_window.debugProjectList().release();
    Q_EMIT m_window.onDisconnect();
}

void LumoraTargetConnections::setTargetProject(ProjectElement *project, const QString &configuration)
{
    TargetInterface *target = m_window.targetInterface();
    if (!target)
        return;
    // The project is set before the capabilities are read, so the cycle counter is shown or hidden
    // as the target reports it for this project.
    target->setProject(project, configuration);
    QWidget *cycles = cycleCounterField(m_window);
    const bool counts = target->capabilities() & (LumoraWindow::CountsCycles | LumoraWindow::CountsInstructions);
    if (cycles)
        cycles->setVisible(counts);
    // A target that counts neither cycles nor instructions has the field hidden and leaves the
    // three actions as they were.
    if (!counts)
        return;
    // A running counter can be reset or paused, a halted one only started.
    const bool running = target->cycleCounterRunning();
    m_window.cycleCounterResetAction()->setEnabled(running);
    m_window.cycleCounterPauseAction()->setEnabled(running);
    m_window.cycleCounterStartAction()->setEnabled(!running);
}

// Makes the target current without connecting it: no signals from here, no debug projects and no
// status cells. A null target just clears the window's pointer.
void LumoraTargetConnections::setExploredTargetInterface(TargetInterface *target)
{
    m_window.setTargetInterface(target);
    ProjectWindowInterface *projects = m_window.projectWindow();
    if (target)
        target->setProject(projects ? projects->activeProject() : nullptr, m_window.buildConfiguration());
}

void LumoraTargetConnections::connectionLost(const QString &message)
{
    // Debugging stops while the target is still set; the disconnect then clears it, and the
    // message is logged and shown last.
    m_window.stopDebugging(true);
    disconnectTargetInterface(true);
    logTargetError(message);
    m_window.displayError(message, false);
}

void LumoraTargetConnections::logTargetError(const QString &text)
{
    if (BuildLog *log = raiseTargetLog())
        TargetLogTask::addFailure(log, text, targetLogErrorFlags);
}

void LumoraTargetConnections::logTargetEnd(const HException &error)
{
    if (isCancellation(error))
        logTargetCancel(error.text());
    else
        logTargetError(error.text());
}

void LumoraTargetConnections::logTargetCancel(const QString &text)
{
    if (BuildLog *log = raiseTargetLog())
        TargetLogTask::addCancellation(log, text, LumoraTargetHelper::TargetEntry);
}

// Brings the target view to the front and returns its log, or null when there is no output window,
// in which case callers log nothing.
BuildLog *LumoraTargetConnections::raiseTargetLog()
{
    OutputWindow *output = productOutputWindow();
    if (!output)
        return nullptr;
    const TargetOutputView view(output);
    output->raiseView(view.name());
    m_window.showWindow(output);
    return view.log();
}

void LumoraTargetConnections::showTargetError(const QString &text)
{
    // Adds the entry without raising the target view, unlike logTargetError, and also shows the
    // text in the window.
    TargetLogTask::addFailure(TargetOutputView(productOutputWindow()).log(), text, 0);
    m_window.displayError(text, false);
}

void LumoraTargetConnections::reportTargetServerError(const QString &text)
{
    if (!actsOnTarget())
        return;
    // The debugger is stopped before the message box opens, so the program is not left running
    // while the user reads it.
    if (SymbolicDebuggerInterface *current = m_window.debugger())
        current->stop();
    m_window.showError(text);
    StudioMessageBox::message(StudioMessageBox::Critical, &m_window, QString(), QStringLiteral("Target server error"),
                              text, int(StudioDialog::Ok) | int(StudioDialog::DefaultButton));
}

void LumoraTargetConnections::stopTargetProgram()
{
    if (!actsOnTarget())
        return;
    if (SymbolicDebuggerInterface *current = m_window.debugger())
        current->stop();
}

void LumoraTargetConnections::exitTargetProgram()
{
    // The exception unwinds the caller, so the code after the call does not run; with no target in
    // action the method simply returns.
    if (actsOnTarget())
        throw HException("exit");
}

// With one debug project the device and the target share the first cell;
// with more, each distinct device gets a cell of its own.
void LumoraTargetConnections::showConnectedCells(TargetInterface *target)
{
    const QList<DebugProject *> &entries = m_window.debugProjects();
    if (entries.size() < 2) {
        const QString device = deviceTypeText(target);
        // Device "M4" on target "Sim" gives " M4 on Sim "; without a device name it is " Sim ".
        const QString shown = device.isEmpty() ? QString(QLatin1Char(' ') + target->name())
                                               : QString(device + QStringLiteral(" on ") + target->name());
        setStatusCell(0, shown + QLatin1Char(' '), true);
        return;
    }
    int nextCell = 0;
    for (int index = 0; index < entries.size(); ++index) {
        DebugProject *entry = entries.at(index);
        // The device type is read for the project the target is set to, so each entry is made
        // current in turn.
        target->setProject(entry->project, entry->configuration);
        entry->deviceName = deviceTypeText(target);
        entry->targetsRow = -1;
        for (int earlier = 0; earlier < index; ++earlier) {
            const DebugProject *before = entries.at(earlier);
            // Entries with the same device share the earlier one's cell: devices A, B, A get rows
            // 0, 1, 0, and only two cells are written.
            if (before->deviceName == entry->deviceName && before->targetsRow >= 0) {
                entry->targetsRow = before->targetsRow;
                break;
            }
        }
        if (entry->targetsRow >= 0)
            continue;
        entry->targetsRow = statusCell(nextCell++);
        showDeviceCell(entry->targetsRow, entry->deviceName);
    }
    // The loop leaves the target on the last entry, so the active debug project is set again.
    if (DebugProject *active = m_window.activeDebugProject())
        target->setProject(active->project, active->configuration);
}

// A cell of its own per device; past the last cell the devices share it,
// its text listing them all.
void LumoraTargetConnections::showDeviceCell(int cell, const QString &device)
{
    TextIconLabel *field = targetStatusField(m_window);
    const QString shown = field ? field->text(cell).trimmed() : QString();
    // Only the last cell can be shared. If it already shows " C ", adding D makes it " C, D ";
    // other cells are overwritten.
    const bool shared = cell == TextIconLabel::SegmentCount - 1 && !shown.isEmpty();
    setStatusCell(cell, QLatin1Char(' ') + (shared ? shown + QStringLiteral(", ") : QString()) + device + QLatin1Char(' '),
                  true);
}

void LumoraTargetConnections::setStatusCell(int cell, const QString &text, bool connected)
{
    TextIconLabel *field = targetStatusField(m_window);
    if (!field)
        return;
    field->setText(cell, text);
    QPixmap *icon = connected ? targetIdlePixmap() : targetDisconnectedPixmap();
    // Without an icon an empty pixmap is set, so the icon of the previous state does not stay
    // behind.
    field->setPixmap(cell, icon ? *icon : QPixmap());
}

void LumoraTargetConnections::refreshTargetsWindow()
{
    // Also called after a failed or dropped connection, when the target passed on is null.
    if (TargetWindowHooks *targets = m_window.targetWindowHooks())
        targets->showTargetInterface(m_window.targetInterface());
    // Every command that asks for a target (or its absence) follows.
    m_window.updateGUI();
}
