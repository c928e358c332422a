#include "mainwindow/product/lumoradebugprojects.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/breakpointwindow.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "project/projectsystem.h"
#include "support/hexception.h"
#include "support/path.h"
#include "target/targetinterface.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/inputs/studiocombobox.h"

#include <QMenu>
#include <QSignalBlocker>

#include <memory>

LumoraDebugProjects::LumoraDebugProjects(LumoraWindow &window) : m_window(window) {}

LumoraDebugProjects::~LumoraDebugProjects()
{
    qDeleteAll(m_entries);
}

DebugProject *LumoraDebugProjects::append(ProjectElement *project, const QString &configuration)
{
    auto entry = std::make_unique<DebugProject>();
    entry->project = project;
    entry->configuration = configuration;
    entry->debugger = m_window.createDebugger(project, configuration, m_window.targetInterface());
    m_entries.append(entry.get());
    if (!m_active)
        m_active = entry.get();
    return entry.release();
}

void LumoraDebugProjects::release()
{
    const QList<DebugProject *> entries = std::exchange(m_entries, {});
    m_active = nullptr;
    m_iterator = -1;
    for (DebugProject *entry : entries) {
        if (entry->debugger)
            m_window.destroyDebugger(entry->project, entry->debugger);
        delete entry;
    }
}

ProjectElement *LumoraDebugProjects::projectAt(int n, QString &configuration) const
{
    if (n == 0) {
        if (!m_active)
            return nullptr;
        configuration = m_active->configuration;
        return m_active->project;
    }
    int counted = 0;
    for (DebugProject *entry : m_entries) {
        if (entry == m_active || ++counted != n)
            continue;
        configuration = entry->configuration;
        return entry->project;
    }
    return nullptr;
}

SymbolicDebuggerInterface *LumoraDebugProjects::firstDebugger()
{
    if (m_entries.size() == 1)
        return m_entries.first()->debugger;
    m_iterator = 0;
    return debuggerAtIterator();
}

SymbolicDebuggerInterface *LumoraDebugProjects::nextDebugger()
{
    if (m_entries.size() <= 1)
        return nullptr;
    return debuggerAtIterator();
}

// The entry at the iterator with the target in its context, the iterator
// moved on; past the end the target is back in the active entry's context.
SymbolicDebuggerInterface *LumoraDebugProjects::debuggerAtIterator()
{
    TargetInterface *target = m_window.targetInterface();
    if (m_iterator < 0 || m_iterator >= m_entries.size()) {
        if (target && m_active)
            target->setProject(m_active->project, m_active->configuration);
        m_iterator = -1;
        return nullptr;
    }
    DebugProject *entry = m_entries.at(m_iterator++);
    if (target)
        target->setProject(entry->project, entry->configuration);
    return entry->debugger;
}

QString LumoraDebugProjects::activeProjectName() const
{
    ProjectSystem *system = m_window.projectSystem();
    return m_active && system ? system->configurationName(m_active->project) : QString();
}

SymbolicDebuggerInterface *LumoraDebugProjects::debuggerFor(ProjectElement *project,
                                                            const QString &configuration) const
{
    for (DebugProject *entry : m_entries) {
        if (entry->project == project && entry->configuration == configuration)
            return entry->debugger;
    }
    return nullptr;
}

ProjectElement *LumoraDebugProjects::activeProject() const
{
    return m_active ? m_active->project : nullptr;
}

QString LumoraDebugProjects::activeConfiguration() const
{
    return m_active ? m_active->configuration : QString();
}

void LumoraDebugProjects::select(int index)
{
    DebugProject *entry = m_entries.value(index);
    if (!entry || entry->failed)
        return;
    m_window.setTargetProject(entry->project, entry->configuration);
    m_active = entry;
    {
        const QSignalBlocker comboBlock(m_window.switchProjectComboBox());
        const QSignalBlocker actionBlock(m_window.switchProjectAction());
        m_window.switchProjectComboBox()->setCurrentIndex(index);
        m_window.switchProjectAction()->setCurrentItem(index);
    }
    const int state = m_window.state();
    if (!m_window.isTargetBusy() && state != StudioWindow::DebugRunning && state != StudioWindow::DebugStopped)
        return;
    followSelection(entry);
}

// The debug windows move to the entry's debugger, stopped or running as it is.
void LumoraDebugProjects::followSelection(DebugProject *entry)
{
    if (auto *breakpoints =
            qobject_cast<BreakpointWindow *>(LaterObjects::instance().object(QStringLiteral("BreakpointsWindow"))))
        breakpoints->applyBreakpoints();
    m_window.sourceBreakpointStateChanged(Path(), 0);
    Q_EMIT m_window.switchingDebugger(entry->project, entry->configuration);
    try {
        if (entry->debugger && entry->debugger->isStopped()) {
            m_window.setState(StudioWindow::DebugStopped);
            return;
        }
    } catch (const HException &error) {
        m_window.reportDebugEntryError(entry, error.text());
    }
    m_window.setState(StudioWindow::DebugRunning);
}

void LumoraDebugProjects::fillSwitchMenu(QMenu *menu)
{
    menu->clear();
    if (m_entries.size() == 1)
        return;
    if (m_entries.isEmpty()) {
        setCommandAvailable(menu->addAction(QStringLiteral("(Not connected)")), false,
                            QStringLiteral("No debug session is running: the menu lists the programs of one "
                                           "(Debug > Start Debugging)."));
        return;
    }
    ProjectSystem *system = m_window.projectSystem();
    for (int index = 0; index < m_entries.size(); ++index) {
        DebugProject *entry = m_entries.at(index);
        if (entry->failed)
            continue;
        const QString text = system ? system->debugProjectName(entry->project, entry->configuration)
                                    : entry->configuration;
        QAction *item = menu->addAction(text);
        item->setData(index);
        item->setCheckable(true);
        item->setChecked(entry == m_active);
        QObject::connect(item, &QAction::triggered, &m_window, [this, index] { m_window.switchProjectSelected(index); });
    }
}

void LumoraDebugProjects::showDebugProject(ProjectElement *project, const QString &configuration)
{
    if (m_entries.size() < 2)
        return;
    SymbolicDebuggerInterface *current = m_window.debugger();
    for (int index = 0; index < m_entries.size(); ++index) {
        const DebugProject *entry = m_entries.at(index);
        if (entry->debugger != current && entry->project == project && entry->configuration == configuration) {
            m_window.switchProjectSelected(index);
            return;
        }
    }
}
