// Run control of the product window's debug session over its entries, the
// polls that notice stops and a lost target, the end of the session, an
// entry taken out after an error, and the cycle counter.

#include "mainwindow/product/lumoradebugsession.h"

#include "console/debugterminalwidget.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "icons/images.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiodebugwindows.h"
#include "mainwindow/studiowindow/studioscriptsystem.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/studioutilities.h"
#include "support/hexception.h"
#include "target/projectloadfilelist.h"
#include "target/targetinterface.h"
#include "widgets/actions/studioaction.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/inputs/studiocombobox.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

enum TargetIcon { Running, Stopped, Disconnected };

// The window's script system runs a script.
bool scriptRunning()
{
    QObject *registered = LaterObjects::instance().object(QStringLiteral("StudioScriptSystem"));
    auto *runner = dynamic_cast<StudioScriptRunner *>(registered);
    return runner && runner->isRunning();
}

QString entryName(LumoraWindow &window, const DebugProject *entry)
{
    ProjectSystem *system = window.projectSystem();
    return system ? system->debugProjectName(entry->project, entry->configuration) : QString();
}

} // namespace

// ---- Run control

void LumoraDebugSession::go(bool all)
{
    m_window.debugTimer()->start(1);
    m_window.showMessage(QString());
    DebugProject *active = m_window.activeDebugProject();
    if (active && !active->failed) {
        try {
            active->debugger->go(0);
            active->stopped = false;
        } catch (const HException &failure) {
            reportDebugEntryError(active, failure.text());
        }
    }
    if (!all)
        return;
    for (DebugProject *entry : m_window.debugProjects()) {
        if (entry == active || !entry->stopped || entry->failed)
            continue;
        m_window.targetInterface()->setProject(entry->project, entry->configuration);
        try {
            entry->debugger->go(0);
            entry->stopped = false;
        } catch (const HException &failure) {
            reportDebugEntryError(entry, failure.text());
        }
    }
}

void LumoraDebugSession::breakExecution(bool all)
{
    DebugProject *active = m_window.activeDebugProject();
    if (active && !active->failed)
        active->debugger->stop();
    if (!all)
        return;
    for (DebugProject *entry : m_window.debugProjects()) {
        if (entry == active || entry->stopped || entry->failed)
            continue;
        m_window.targetInterface()->setProject(entry->project, entry->configuration);
        try {
            entry->debugger->stop();
        } catch (const HException &failure) {
            reportDebugEntryError(entry, failure.text());
        }
    }
}

void LumoraDebugSession::step(bool into, bool instruction, bool all)
{
    m_window.debugTimer()->start(1);
    m_window.showMessage(QString());
    const auto stepOne = [&](DebugProject *entry) {
        if (into)
            entry->debugger->stepInto(instruction);
        else
            entry->debugger->stepOver(instruction);
        entry->stopped = false;
    };
    try {
        DebugProject *active = m_window.activeDebugProject();
        if (!active)
            return;
        stepOne(active);
        if (!all)
            return;
        for (DebugProject *entry : m_window.debugProjects()) {
            if (entry == active)
                continue;
            m_window.targetInterface()->setProject(entry->project, entry->configuration);
            stepOne(entry);
        }
    } catch (const DebuggerBreakpointFailure &) {
        m_window.debugTimer()->stop();
        throw;
    }
}

void LumoraDebugSession::stepOut(bool)
{
    m_window.debugTimer()->start(1);
    m_window.showMessage(QString());
    DebugProject *active = m_window.activeDebugProject();
    if (!active)
        return;
    try {
        active->debugger->stepOut();
        active->stopped = false;
    } catch (const DebuggerBreakpointFailure &) {
        m_window.debugTimer()->stop();
        throw;
    }
}

// ---- The polls

void LumoraDebugSession::pollDebugger()
{
    // A message box shown from here runs the event loop, which fires the
    // timer again.
    if (m_inDebuggerPoll || m_window.debugProjects().isEmpty())
        return;
    const QScopedValueRollback leave(m_inDebuggerPoll, true);
    try {
        if (m_window.debugProjects().size() == 1)
            pollOne();
        else
            pollSeveral();
    } catch (const HException &failure) {
        endPollWith(failure.text());
    }
}

void LumoraDebugSession::pollOne()
{
    DebugProject *entry = m_window.debugProjects().first();
    SymbolicDebuggerInterface *debugger = m_window.debugger();
    if (debugger && debugger->isStopped()) {
        const bool resume = debugger->handleStartupBreakpoints();
        applyBreakpoints();
        m_window.sourceBreakpointStateChanged(Path(), 0);
        if (resume) {
            debugger->go(0);
        } else {
            m_window.debugTimer()->stop();
            m_window.debuggerStopped();
            TargetInterface *target = m_window.targetInterface();
            m_window.showMessage(target ? target->stopStatusText() : QString());
            entry->stopped = true;
        }
    } else {
        m_window.showMessage(QString());
    }
    setTargetRow(0, entry->stopped ? Stopped : Running, false);
}

void LumoraDebugSession::pollSeveral()
{
    const QList<DebugProject *> entries = m_window.debugProjects();
    int firstStopped = -1;
    for (int n = 0; n < entries.size(); ++n) {
        DebugProject *entry = entries.at(n);
        if (entry->stopped || entry->failed)
            continue;
        try {
            m_window.targetInterface()->setProject(entry->project, entry->configuration);
            entry->stopped = entry->debugger->isStopped();
        } catch (const HException &failure) {
            reportDebugEntryError(entry, failure.text());
        }
        if (!entry->stopped || entry->failed)
            continue;
        if (entry->debugger->handleStartupBreakpoints()) {
            entry->debugger->go(0);
            entry->stopped = false;
        } else if (firstStopped < 0) {
            firstStopped = n;
        }
    }
    if (firstStopped >= 0) {
        m_window.switchProjectSelected(firstStopped);
    } else if (DebugProject *active = m_window.activeDebugProject()) {
        m_window.setTargetProject(active->project, active->configuration);
    }
    showEntryIcons();
}

void LumoraDebugSession::showEntryIcons()
{
    for (DebugProject *entry : m_window.debugProjects()) {
        if (entry->targetsRow == -1)
            continue;
        if (entry->failed)
            setTargetRow(entry->targetsRow, Disconnected, false);
        else
            setTargetRow(entry->targetsRow, entry->stopped ? Stopped : Running,
                         entry == m_window.activeDebugProject());
    }
}

void LumoraDebugSession::setTargetRow(int row, int icon, bool current)
{
    auto *field = qobject_cast<TextIconLabel *>(m_window.statusFields().value(0));
    if (!field || row < 0)
        return;
    QPixmap *pixmap = icon == Running ? targetRunningPixmap()
                      : icon == Stopped ? targetStoppedPixmap()
                                        : targetDisconnectedPixmap();
    if (pixmap)
        field->setPixmap(row, *pixmap);
    field->setBold(row, current);
}

// Ends the session after an error of a poll; "exit" (the program ended)
// is no error.
void LumoraDebugSession::endPollWith(const QString &text)
{
    m_window.debugTimer()->stop();
    stopDebugging(true);
    m_window.disconnectTargetInterface(true);
    if (text == QLatin1String("exit"))
        return;
    m_window.logTargetError(text);
    m_window.displayError(text, true);
}

void LumoraDebugSession::pollExternalDisconnection()
{
    TargetInterface *target = m_window.targetInterface();
    if (m_inExternalPoll || scriptRunning() || !target || !m_window.isTargetConnected()
        || m_window.isTargetBusy())
        return;
    const QScopedValueRollback leave(m_inExternalPoll, true);
    const QList<DebugProject *> entries = m_window.debugProjects();
    try {
        if (entries.size() <= 1 && (!target->isConnected() || target->connectionLost())) {
            endPollWith(QStringLiteral("Target connection has been lost"));
            return;
        }
        const int state = m_window.state();
        if (state != StudioWindow::DebugRunning && state != StudioWindow::DebugStopped) {
            DebugProject *active = m_window.activeDebugProject();
            if (entries.size() >= 2) {
                for (DebugProject *entry : entries) {
                    if (entry->targetsRow == -1 || entry->failed)
                        continue;
                    try {
                        target->setProject(entry->project, entry->configuration);
                        setTargetRow(entry->targetsRow, entry->debugger->isStopped() ? Stopped : Running,
                                     entry == active);
                    } catch (const HException &failure) {
                        reportDebugEntryError(entry, failure.text());
                    }
                }
                if (active)
                    target->setProject(active->project, active->configuration);
            } else if (active) {
                setTargetRow(0, active->debugger->isStopped() ? Stopped : Running, false);
            }
        }
        DebugProject *active = m_window.activeDebugProject();
        if (active && !active->failed) {
            try {
                updateCycleCounter();
            } catch (const HException &failure) {
                reportDebugEntryError(active, failure.text());
            }
        }
    } catch (const HException &failure) {
        endPollWith(failure.text());
    }
}

// ---- Entries, the stop and the cycle counter

void LumoraDebugSession::reportDebugEntryError(DebugProject *entry, const QString &message)
{
    entry->failed = true;
    if (TargetInterface *target = m_window.targetInterface())
        target->debugProjectFailed(entry->project, message);
    setTargetRow(entry->targetsRow, Disconnected, false);
    const QString name = entryName(m_window, entry);
    m_window.logTargetError(name + QLatin1Char(':') + message);
    StudioComboBox *combo = m_window.switchProjectComboBox();
    const int index = combo->findText(name, Qt::MatchExactly);
    if (index < 0)
        return;
    combo->removeItem(index);
    m_window.switchProjectAction()->removeItem(index);
}

void LumoraDebugSession::stopDebugging(bool lost)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_window.debugTimer()->stop();
    m_window.debugTerminalWindow()->terminal()->setLogFile(QString(), false);
    // The window leaves the session first (painted at once) and says it is
    // stopping; then the debuggers end.
    const bool inSession =
        m_window.state() == StudioWindow::DebugRunning || m_window.state() == StudioWindow::DebugStopped;
    if (inSession) {
        m_window.showMessage(QStringLiteral("Stopping the debug session..."));
        m_window.debugSessionStopped();
    }
    for (DebugProject *entry : m_window.debugProjects()) {
        entry->debugger->unloadSymbols(Path());
        const bool leaveRunning =
            !lost && m_window.projectProperty(entry->project, entry->configuration, "debug_leave_target_running",
                                              false) == QLatin1String("Yes");
        entry->debugger->endSession(leaveRunning);
        if (ProjectLoadFileList *list = m_window.loadFileList())
            list->closeLoadFiles(entry->loadFiles);
        entry->loadFiles.clear();
        entry->mainLoadFile = nullptr;
    }
    if (TargetInterface *target = m_window.targetInterface())
        target->finishAccess(!lost);
    // The directory the session started in comes back.
    if (!m_previousDirectory.isEmpty())
        QDir::setCurrent(std::exchange(m_previousDirectory, QString()));
    if (!lost)
        m_window.switchProjectSelected(0);
    if (inSession)
        m_window.showMessage(QString());
    // The state left the session before the debuggers and the target's
    // access ended: the commands that wait for those are worked out now.
    m_window.updateGUI();
}

void LumoraDebugSession::debugStopClicked()
{
    TargetInterface *target = m_window.targetInterface();
    if ((target && m_window.isTargetConnected() && m_window.isTargetBusy()) || m_window.downloadInProgress())
        throw HException(QStringLiteral("Download Stopped"));
    m_window.debugTimer()->stop();
    if (!environmentSettingOn(QStringLiteral("Target/Auto Disconnect")))
        stopDebugging(false);
    else
        m_window.connectTargetInterface(nullptr, false, nullptr, QString());
}

namespace {

void setCounterActions(LumoraWindow &window, bool running)
{
    window.cycleCounterResetAction()->setEnabled(running);
    window.cycleCounterPauseAction()->setEnabled(running);
    window.cycleCounterStartAction()->setEnabled(!running);
}

} // namespace

void LumoraDebugSession::cycleCounterReset()
{
    if (TargetInterface *target = m_window.targetInterface())
        target->setCycleCounter(true, true);
    setCounterActions(m_window, true);
}

void LumoraDebugSession::cycleCounterPause()
{
    if (TargetInterface *target = m_window.targetInterface())
        target->setCycleCounter(false, false);
    setCounterActions(m_window, false);
}

void LumoraDebugSession::cycleCounterStart()
{
    if (TargetInterface *target = m_window.targetInterface())
        target->setCycleCounter(true, false);
    setCounterActions(m_window, true);
}

quint64 LumoraDebugSession::cycleCount() const
{
    TargetInterface *target = m_window.targetInterface();
    return target && m_window.isTargetConnected() ? target->cycleCount() : 0;
}

void LumoraDebugSession::updateCycleCounter()
{
    TargetInterface *target = m_window.targetInterface();
    if (!target)
        return;
    const quint32 capabilities = target->capabilities();
    QString format;
    if (capabilities & LumoraWindow::CountsCycles)
        format = QStringLiteral(" %1 Cycles ");
    else if (capabilities & LumoraWindow::CountsInstructions)
        format = QStringLiteral(" %1 Instructions ");
    else
        return;
    auto *field = qobject_cast<StudioLabel *>(m_window.statusFields().value(1));
    if (!field)
        return;
    const QString text = format.arg(formatWithThousandsSeparators(cycleCount()), 0, QLatin1Char(' '));
    if (auto *icons = qobject_cast<TextIconLabel *>(field))
        icons->setText(0, text);
    else
        field->setText(text);
}
