#include "mainwindow/studiowindow/studiosourcecontrol.h"

#include "mainwindow/studiowindow/studiosourcecontrolui.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "settings/environment/environmentsettings.h"
#include "support/installation.h"

#include <QAction>
#include <QMenu>

StudioSourceControl::StudioSourceControl(StudioWindow *window)
    : m_system(std::make_unique<SourceCodeControlSystem>(installDirectory().toString(), window->macroTable())),
      m_ui(std::make_unique<StudioSourceControlUi>(window))
{
    m_system->readProviders();
    m_system->loadProviders();
    sourceCodeControlSystem = m_system.get();
    SourceControl::instance().setUi(m_ui.get());
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { settingChanged(key); });
}

StudioSourceControl::~StudioSourceControl()
{
    if (SourceControl::instance().ui() == m_ui.get())
        SourceControl::instance().setUi(nullptr);
    if (sourceCodeControlSystem == m_system.get()) {
        sourceCodeControlSystem = nullptr;
        currentSourceControlInterface = nullptr;
    }
    removeExtraItems();
}

void StudioSourceControl::settingChanged(const QString &key)
{
    if (key.startsWith(QLatin1String(settingsPrefix)))
        m_system->settingChanged(key);
}

void StudioSourceControl::attachMenu(QMenu *menu)
{
    if (!menu || menu == m_menu)
        return;
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    removeExtraItems();
    m_menu = menu;
    connect(menu, &QMenu::aboutToShow, this, &StudioSourceControl::sourceControlMenuAboutToShow);
}

void StudioSourceControl::sourceControlMenuAboutToShow()
{
    if (!m_menu || !m_system->currentProvider())
        return;
    removeExtraItems();
    const QStringList names = m_system->extraCommands();
    for (int id = 0; id < names.size(); ++id) {
        QAction *item = m_menu->addAction(names[id]);
        connect(item, &QAction::triggered, this, [this, id] {
            activatedExtraCommand(id);
            runExtraCommand();
        });
        m_extraItems.append(item);
    }
    m_selectedExtraCommand.clear();
}

QList<QAction *> StudioSourceControl::extraItems() const
{
    QList<QAction *> items;
    for (const QPointer<QAction> &item : m_extraItems)
        if (item)
            items.append(item.data());
    return items;
}

void StudioSourceControl::removeExtraItems()
{
    for (const QPointer<QAction> &item : std::as_const(m_extraItems))
        delete item.data();
    m_extraItems.clear();
}

void StudioSourceControl::activatedExtraCommand(int id)
{
    const QStringList names = m_system->currentProvider() ? m_system->extraCommands() : QStringList();
    m_selectedExtraCommand = id >= 0 && id < names.size() ? names[id] : QString();
}

void StudioSourceControl::runExtraCommand()
{
    if (m_selectedExtraCommand.isEmpty() || !m_system->currentProvider())
        return;
    SourceControl::instance().runExtraCommand(m_selectedExtraCommand);
}
