// LumoraWindow's operations of the target connection, the debug projects
// and the register descriptions: each hands over to the collaborator that
// does the work.

#include "mainwindow/product/lumorawindow.h"

#include "mainwindow/product/lumoradebugprojects.h"
#include "mainwindow/product/lumoraregisterdescriptions.h"
#include "mainwindow/product/lumoratargetconnections.h"
#include "support/xmldocument.h"
#include "target/targetinterface.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QTimer>

// ---- The target connection

void LumoraWindow::connectTargetInterface(TargetInterface *target, bool interactive, ProjectElement *project,
                                          const QString &configuration)
{
    m_targetConnections->connectTargetInterface(target, interactive, project, configuration);
}

void LumoraWindow::disconnectTargetInterface(bool afterError)
{
    m_targetConnections->disconnectTargetInterface(afterError);
}

void LumoraWindow::clearTargetConnection()
{
    m_targetConnections->clearTargetConnection();
}

void LumoraWindow::setTargetProject(ProjectElement *project, const QString &configuration)
{
    m_targetConnections->setTargetProject(project, configuration);
}

void LumoraWindow::setExploredTargetInterface(TargetInterface *target)
{
    m_targetConnections->setExploredTargetInterface(target);
}

void LumoraWindow::connectionLost(const QString &message)
{
    m_targetConnections->connectionLost(message);
}

void LumoraWindow::logTargetError(const QString &text)
{
    m_targetConnections->logTargetError(text);
}

void LumoraWindow::showTargetError(const QString &text)
{
    m_targetConnections->showTargetError(text);
}

void LumoraWindow::reportTargetServerError(const QString &text)
{
    m_targetConnections->reportTargetServerError(text);
}

void LumoraWindow::stopTargetProgram()
{
    m_targetConnections->stopTargetProgram();
}

void LumoraWindow::exitTargetProgram(int)
{
    m_targetConnections->exitTargetProgram();
}

void LumoraWindow::buildConfigurationChanged(ProjectElement *, const QString &)
{
    TargetInterface *target = targetInterface();
    if (target && target->isConnected())
        connectTargetInterface(nullptr, true, nullptr, QString());
}

// The debug sessions end with the connection's debuggers; a debug session
// of its own replaces this.
void LumoraWindow::stopDebugging(bool)
{
    m_debugTimer->stop();
    if (state() == DebugRunning || state() == DebugStopped)
        debugStopClicked();
}

void LumoraWindow::reportDebugEntryError(DebugProject *entry, const QString &text)
{
    if (!entry)
        return;
    entry->failed = true;
    if (TargetInterface *target = targetInterface())
        target->debugProjectFailed(entry->project, text);
    displayError(text, false);
}

// The upload dialog comes with the load operations; until then the command
// says so rather than doing nothing.
void LumoraWindow::showUploadDialog()
{
    showMessage(QStringLiteral("Uploading target memory is not available in this window."));
}

// ---- The debug projects

const QList<DebugProject *> &LumoraWindow::debugProjects() const
{
    return m_debugProjectList->entries();
}

DebugProject *LumoraWindow::activeDebugProject() const
{
    return m_debugProjectList->active();
}

int LumoraWindow::debugProjectCount() const
{
    return m_debugProjectList->count();
}

ProjectElement *LumoraWindow::debugProjectAt(int n, QString &configuration) const
{
    return m_debugProjectList->projectAt(n, configuration);
}

SymbolicDebuggerInterface *LumoraWindow::firstDebugger()
{
    return m_debugProjectList->firstDebugger();
}

SymbolicDebuggerInterface *LumoraWindow::nextDebugger()
{
    return m_debugProjectList->nextDebugger();
}

QString LumoraWindow::activeDebugProjectName() const
{
    return m_debugProjectList->activeProjectName();
}

ProjectElement *LumoraWindow::debugSession(int index, QString &configuration)
{
    return m_debugProjectList->projectAt(index, configuration);
}

SymbolicDebuggerInterface *LumoraWindow::debuggerFor(ProjectElement *project, const QString &configuration)
{
    return m_debugProjectList->debuggerFor(project, configuration);
}

ProjectElement *LumoraWindow::debugProjectElement()
{
    return m_debugProjectList->activeProject();
}

QString LumoraWindow::debugConfiguration()
{
    return m_debugProjectList->activeConfiguration();
}

void LumoraWindow::showDebugProject(ProjectElement *project, const QString &configuration)
{
    m_debugProjectList->showDebugProject(project, configuration);
}

void LumoraWindow::switchProjectSelected(int index)
{
    m_debugProjectList->select(index);
}

void LumoraWindow::switchProjectMenuAboutToShow()
{
    m_debugProjectList->fillSwitchMenu(m_switchProjectMenu);
}

void LumoraWindow::switchThreadSelected(int) {}

// ---- The register descriptions

XMLDocument *LumoraWindow::loadCPURegisters(QString &error)
{
    return m_registerDescriptions->loadCPURegisters(targetInterface(), error);
}

void LumoraWindow::releaseCPURegisters(XMLDocument *document)
{
    delete document;
}

bool LumoraWindow::elementApplies(const XMLElement *element)
{
    return LumoraRegisterDescriptions::elementApplies(targetInterface(), element);
}

MemoryMap *LumoraWindow::loadRegisterDescription(QString &error)
{
    return m_registerDescriptions->load(targetInterface(), error);
}

void LumoraWindow::releaseRegisterDescription(MemoryMap *document)
{
    m_registerDescriptions->release(document);
}
