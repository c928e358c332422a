// The studio object's construction, relays, settings, macros, solution,
// commands, product identity and message boxes. The other groups of
// methods are in javascriptstudiorecords.cpp, javascriptstudiofiles.cpp and
// javascriptstudioprocesses.cpp.

#include "mainwindow/product/javascriptstudioobject.h"

#include "console/terminalemulatorwindow.h"
#include "console/terminalwidget.h"
#include "framework/guibuilder/actions.h"
#include "help/historymanager.h"
#include "mainwindow/product/activeprojectselection.h"
#include "mainwindow/product/javascriptprocessobject.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "mainwindow/studiowindow/studiotoolwindows.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/productidentity.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QCoreApplication>

#include <exception>

namespace {

// The relays of the window's signals: one per source, each only when the
// source exists.
void connectWindowRelays(JavaScriptStudioObject *studio, StudioWindow *window)
{
    using Studio = JavaScriptStudioObject;
    QObject::connect(window, &StudioWindow::installedPackagesChanged, studio, &Studio::installedPackagesChanged);
    QObject::connect(window, &StudioWindow::onDebugRun, studio, &Studio::debugRunning);
    QObject::connect(window, &StudioWindow::onDebugStop, studio, &Studio::debugStopped);
    if (StudioSourceLocation *location = window->sourceLocation())
        QObject::connect(location, &StudioSourceLocation::sessionSettingChanged, studio,
                         &Studio::sessionSettingChanged);
    if (StudioSolution *solution = window->solution())
        QObject::connect(solution, &StudioSolution::recentSolutionsChanged, studio, &Studio::recentSolutionsChanged);
    StudioToolWindows *tools = StudioToolWindows::of(window);
    if (TerminalEmulatorWindow *terminal = tools ? tools->terminalEmulator() : nullptr) {
        if (TerminalWidget *widget = terminal->terminalWidget())
            QObject::connect(widget, &TextLogWidget::textAppended, studio, &Studio::terminalEmulatorTextAppended);
    }
}

// Runs one of the solution operations: an error that leaves it (the system's
// errors and the library's all derive from std::exception) is answered
// false; the operation that raised it reported it.
template<class Operation>
bool answersWithoutException(Operation operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool showMessageBox(int icon, const QString &heading, const QString &message)
{
    // An empty caption: the box shows the product name as its title.
    return StudioMessageBox::message(icon, mainWindow, QString(), heading, message, StudioDialog::Ok) ==
           StudioDialog::Ok;
}

} // namespace

JavaScriptStudioObject::JavaScriptStudioObject(QObject *parent) : QObject(parent)
{
    if (environmentSettings) {
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                &JavaScriptStudioObject::environmentSettingChanged);
        connect(environmentSettings, &EnvironmentSettings::userSettingChanged, this,
                &JavaScriptStudioObject::userSettingChanged);
    }
    if (mainWindow)
        connectWindowRelays(this, mainWindow);
    if (rssHistory)
        connect(rssHistory, &HistoryManager::changed, this, &JavaScriptStudioObject::newsFeedChanged);
    // debugUpdate has no source.
}

JavaScriptStudioObject::~JavaScriptStudioObject()
{
    for (const QPointer<JavaScriptProcessObject> &object : std::as_const(m_processObjects))
        delete object.data();
}

// ---- settings

QString JavaScriptStudioObject::getEnvironmentSetting(const QString &name)
{
    PropertyValue *value = environmentSettings ? environmentSettings->propertyValue(name) : nullptr;
    return value ? value->stringValue() : QString();
}

void JavaScriptStudioObject::setEnvironmentSetting(const QString &name, const QString &value)
{
    if (PropertyValue *setting = environmentSettings ? environmentSettings->propertyValue(name) : nullptr)
        setting->setStringValue(value);
}

QString JavaScriptStudioObject::getUserSetting(const QString &name)
{
    return environmentSettings ? environmentSettings->userSetting(name) : QString();
}

void JavaScriptStudioObject::setUserSetting(const QString &name, const QString &value)
{
    if (environmentSettings)
        environmentSettings->setUserSetting(name, value);
}

void JavaScriptStudioObject::removeUserSetting(const QString &name)
{
    if (environmentSettings)
        environmentSettings->removeUserSetting(name);
}

QString JavaScriptStudioObject::getSessionSetting(const QString &name)
{
    return mainWindow ? mainWindow->sessionSetting(name, QString()) : QString();
}

void JavaScriptStudioObject::setSessionSetting(const QString &name, const QString &value)
{
    if (mainWindow)
        mainWindow->setSessionSetting(name, value);
}

void JavaScriptStudioObject::removeSessionSetting(const QString &name)
{
    if (mainWindow)
        mainWindow->removeSessionSetting(name);
}

// ---- macros

QString JavaScriptStudioObject::getSystemMacro(const QString &name)
{
    MacroTable *macros = mainWindow ? mainWindow->macroTable() : nullptr;
    return macros ? macros->systemMacroValue(name) : QString();
}

QString JavaScriptStudioObject::getGlobalMacro(const QString &name)
{
    MacroTable *macros = mainWindow ? mainWindow->macroTable() : nullptr;
    return macros ? macros->globalMacro(name) : QString();
}

void JavaScriptStudioObject::setGlobalMacro(const QString &name, const QString &value)
{
    if (MacroTable *macros = mainWindow ? mainWindow->macroTable() : nullptr)
        macros->setGlobalMacro(name, value);
}

QString JavaScriptStudioObject::replaceMacros(const QString &string)
{
    MacroTable *macros = mainWindow ? mainWindow->macroTable() : nullptr;
    return macros ? macros->expand(MacroMap(), string, true, true) : string;
}

// ---- the solution

bool JavaScriptStudioObject::openSolution(const QString &filename, bool clearBuildLog)
{
    if (!mainWindow || !mainWindow->solution())
        return false;
    // Timers and repaints run before the load; user input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return answersWithoutException([&] { mainWindow->solution()->openSolution(filename, clearBuildLog); });
}

bool JavaScriptStudioObject::reloadSolution()
{
    if (!mainWindow || !mainWindow->solution())
        return false;
    return answersWithoutException([] { mainWindow->solution()->reloadProject(); });
}

bool JavaScriptStudioObject::setSolutionAttribute(const QString &name, const QString &value)
{
    ProjectSystem *system = mainWindow ? mainWindow->projectSystem() : nullptr;
    if (!system)
        return false;
    system->setElementProperty(system->solution(), name, value);
    return true;
}

QString JavaScriptStudioObject::getSolutionAttribute(const QString &name)
{
    ProjectSystem *system = mainWindow ? mainWindow->projectSystem() : nullptr;
    return system ? system->elementProperty(system->solution(), name) : QString();
}

// Success is read back: an unknown name falls back to the first project
// and answers false.
bool JavaScriptStudioObject::setActiveProject(const QString &name)
{
    if (!mainWindow)
        return false;
    if (!answersWithoutException([&] { setActiveProjectByName(mainWindow, name); }))
        return false;
    return getActiveProject() == name;
}

QString JavaScriptStudioObject::getActiveProject()
{
    return mainWindow ? mainWindow->activeProjectName() : QString();
}

void JavaScriptStudioObject::activateAction(const QString &name)
{
    if (commandTable)
        commandTable->activateAction(name);
}

// ---- product identity, links, message boxes

QString JavaScriptStudioObject::getStudioName()
{
    return QString::fromUtf8(productFullName());
}

QString JavaScriptStudioObject::getStudioVersion()
{
    return QString::fromUtf8(productFullVersionText());
}

int JavaScriptStudioObject::getStudioTargetNumber()
{
    return int(quint8(productCode()));
}

void JavaScriptStudioObject::openURL(const QString &url)
{
    if (StudioLinks *links = mainWindow ? studioLinks(mainWindow) : nullptr)
        links->linkClicked(url);
}

bool JavaScriptStudioObject::showWarningMessageBox(const QString &heading, const QString &message)
{
    return showMessageBox(StudioMessageBox::Warning, heading, message);
}

bool JavaScriptStudioObject::showErrorMessageBox(const QString &heading, const QString &message)
{
    return showMessageBox(StudioMessageBox::Critical, heading, message);
}
