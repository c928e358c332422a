#include "mainwindow/product/lumorawindow.h"

#include "console/debugterminalwidget.h"
#include "console/outputwindow.h"
#include "build/buildlog.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugger/symbolic/hostfileaccess.h"
#include "debugger/symbolic/targetioserver.h"
#include "debugwindows/model/callstacktext.h"
#include "debugwindows/targetcommandreasons.h"
#include "debugwindows/targetwindow.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/objectnames.h"
#include "mainwindow/product/lumoradebugsession.h"
#include "mainwindow/product/lumorafiletypes.h"
#include "mainwindow/product/importers.h"
#include "mainwindow/product/lumoraloadoperations.h"
#include "mainwindow/product/lumoraprojectwindow.h"
#include "mainwindow/product/lumoraenvironmentoptionsdialog.h"
#include "mainwindow/product/lumoradebugprojects.h"
#include "mainwindow/product/lumorapropertyeditorhost.h"
#include "mainwindow/product/lumoraregisterdescriptions.h"
#include "mainwindow/product/lumoratargetconnections.h"
#include "mainwindow/product/solutionopening.h"
#include "mainwindow/product/staplscriptruns.h"
#include "mainwindow/product/outputwindowlookup.h"
#include "mainwindow/product/projectpropertytext.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/product/targetwindowhooks.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiodebugwindowhost.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiosettingreactions.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"
#include "stapl/staplparser.h"
#include "script/escontext.h"
#include "script/esnativeglobal.h"
#include "script/esname.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "support/elementsearch.h"
#include "support/gui/widgethelpers.h"
#include "support/installation.h"
#include "support/hexception.h"
#include "support/xmldocument.h"
#include "target/jtaginterface.h"
#include "target/targetinterface.h"
#include "target/targetinterfacefactory.h"
#include "target/targetinterfacehelperfunctions.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/actions/studioaction.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

LumoraWindow *lumoraWindow = nullptr;

namespace {

LumoraWindow::ConstructionProbe &constructionProbe()
{
    static LumoraWindow::ConstructionProbe probe;
    return probe;
}

constexpr int emptyFrameFill = 3873;
constexpr int switchProjectWidth = 130;
constexpr int switchFrameWidth = 230;

const char *const unityBuildKey = "Environment/Build/Disable Unity Build";

QIcon iconOf(QPixmap *pixmap)
{
    return pixmap ? QIcon(*pixmap) : QIcon();
}

// Whether the property-value group defines preprocessor symbols: one of its
// entries holds a "cdefine" element.
bool groupDefinesSymbols(const PropertyValueGroupClass *group)
{
    const XMLElement *element = group->groupElement();
    if (!element)
        return false;
    for (XMLElement *entry : namedElements(element->firstChild(), "groupEntry", false)) {
        if (findNamedElement(entry->firstChild(), "cdefine", true))
            return true;
    }
    return false;
}

} // namespace

// The releases of the construction steps made so far; when a step throws
// they run in reverse order as the exception leaves the constructor.
class LumoraWindow::ConstructionSteps
{
public:
    ~ConstructionSteps()
    {
        for (auto release = m_releases.rbegin(); release != m_releases.rend(); ++release)
            (*release)();
    }

    // A finished step: its release, then the probe.
    void done(int step, std::function<void()> release)
    {
        m_releases.push_back(std::move(release));
        if (constructionProbe())
            constructionProbe()(step);
    }
    void dismiss() { m_releases.clear(); }

private:
    std::vector<std::function<void()>> m_releases;
};

void LumoraWindow::setConstructionProbe(ConstructionProbe probe)
{
    constructionProbe() = std::move(probe);
}

LumoraWindow::LumoraWindow(MacroTable *macros, const QString &projectTemplatesFile)
    : StudioWindow(macros, projectTemplatesFile, &LumoraWindow::createProjectWindow),
      m_loadOperations(std::make_unique<LumoraLoadOperations>(*this)),
      m_debugProjectList(std::make_unique<LumoraDebugProjects>(*this)),
      m_registerDescriptions(std::make_unique<LumoraRegisterDescriptions>(macros)),
      m_targetConnections(std::make_unique<LumoraTargetConnections>(*this))
{
    ConstructionSteps steps;
    lumoraWindow = this;
    // The Targets window connects through this window.
    auto *debugHost = dynamic_cast<StudioDebugWindowHost *>(debugWindowHost());
    if (debugHost)
        debugHost->setTargetConnector(m_targetConnections.get());
    // The debug session's project and configuration lists get their editors.
    new LumoraPropertyEditorHost(this);
    steps.done(1, [this, debugHost] {
        if (debugHost)
            debugHost->setTargetConnector(nullptr);
        if (lumoraWindow == this)
            lumoraWindow = nullptr;
    });
    createSelectors(steps);
    registerFileTypes(steps);
    // The SVF and STAPL colouring parsers are among the IDE's registered
    // parsers (the base window registers them once).
    steps.done(6, [] {});
    if (macros)
        defineStudioMacros(*macros, installDirectory().toString());
    steps.done(7, [] {});
    createTargetCommands(steps);
    createDebugTerminal(steps);
    m_targetIOServer = std::make_unique<TargetIOServer>(*this, *m_debugTerminalWindow->terminal());
    setTargetIOServer(m_targetIOServer.get());
    steps.done(10, [this] {
        setTargetIOServer(nullptr);
        m_targetIOServer.reset();
    });
    createCycleCounterCommands(steps);
    createTimers(steps);
    createImportCommands(steps);
    m_session = std::make_unique<LumoraDebugSession>(*this);
    m_staplRuns = std::make_unique<STAPLScriptRuns>(*this);
    steps.dismiss();
}

LumoraWindow::~LumoraWindow()
{
    m_debugTimer->stop();
    m_externalDisconnectTimer->stop();
    // The debuggers went with the connection (the concrete window, which
    // makes and destroys them, is gone by now): the entries alone remain,
    // and go with their list.
    setTargetIOServer(nullptr);
    m_targetIOServer.reset();
    if (auto *debugHost = dynamic_cast<StudioDebugWindowHost *>(debugWindowHost()))
        debugHost->setTargetConnector(nullptr);
    if (lumoraWindow == this)
        lumoraWindow = nullptr;
}

// Steps 2 to 4: the debug project and frame selectors.
void LumoraWindow::createSelectors(ConstructionSteps &steps)
{
    m_switchProjectAction = new StudioComboAction(QStringLiteral("Active Debug Project"), iconOf(projectPixmap()),
                                                  QStringLiteral("S&witch Project"), QKeySequence(), this,
                                                  "DebugSwitchProjectAction");
    m_switchProjectAction->setStretch(0);
    m_switchProjectAction->setMinimumWidth(switchProjectWidth);
    connect(m_switchProjectAction, &StudioComboAction::activated, this, &LumoraWindow::switchProjectSelected);
    steps.done(2, [this] { delete std::exchange(m_switchProjectAction, nullptr); });

    const auto label = [this](const char *style, const char *text, const char *name) {
        auto *made = new StudioLabel(QLatin1String(text), this, style);
        made->hide();
        GUIBuilder::registerWidget(made, QLatin1String(name));
        return made;
    };
    const auto combo = [this](const char *style, int width, const char *tip, const char *name) {
        auto *made = new StudioComboBox(false, this, style);
        made->setDuplicatesEnabled(false);
        made->setInsertPolicy(QComboBox::NoInsert);
        made->setFocusPolicy(Qt::NoFocus);
        made->setMinimumWidth(width);
        made->setToolTip(QLatin1String(tip));
        made->hide();
        GUIBuilder::registerWidget(made, QLatin1String(name));
        return made;
    };
    m_switchProjectLabel = label("switch-project-label:gradient", " Project: ", "SwitchProjectLabel");
    m_switchProjectComboBox = combo("switch-project-combo::gradient", switchProjectWidth, "Switch the debug project.",
                                    "SwitchProjectComboBox");
    connect(m_switchProjectComboBox, qOverload<int>(&QComboBox::activated), this,
            &LumoraWindow::switchProjectSelected);
    steps.done(3, [this] {
        delete std::exchange(m_switchProjectComboBox, nullptr);
        delete std::exchange(m_switchProjectLabel, nullptr);
    });
    m_switchFrameLabel = label("switch-frame-label:gradient", " Frame: ", "SwitchFrameLabel");
    m_switchFrameComboBox = combo("switch-frame-combo::gradient", switchFrameWidth, "Switch the debug frame.",
                                  "SwitchFrameComboBox");
    connect(m_switchFrameComboBox, qOverload<int>(&QComboBox::activated), this, &LumoraWindow::switchFrameSelected);
    steps.done(4, [this] {
        delete std::exchange(m_switchFrameComboBox, nullptr);
        delete std::exchange(m_switchFrameLabel, nullptr);
    });
}

// Step 5: the memory-map, load-file and STAPL script file types.
void LumoraWindow::registerFileTypes(ConstructionSteps &steps)
{
    // The registry owns the types; they go with the window.
    registerLumoraFileTypes(*this, fileTypes());
    steps.done(5, [] {});
}

// Step 8: the download and verify menus and the upload command.
void LumoraWindow::createTargetCommands(ConstructionSteps &steps)
{
    m_targetDownloadMenu = new StudioPopupMenu(this, "TargetDownloadMenu");
    registerObjectName(m_targetDownloadMenu);
    m_uploadConnectedAction = new StudioAction(this, "TargetUploadConnected");
    m_uploadConnectedAction->setEnabled(false);
    registerObjectName(m_uploadConnectedAction);
    m_targetVerifyMenu = new StudioPopupMenu(this, "TargetVerifyMenu");
    registerObjectName(m_targetVerifyMenu);
    connect(m_targetDownloadMenu, &QMenu::aboutToShow, this,
            [this] { m_loadOperations->fillDownloadMenu(m_targetDownloadMenu); });
    connect(m_targetVerifyMenu, &QMenu::aboutToShow, this,
            [this] { m_loadOperations->fillVerifyMenu(m_targetVerifyMenu); });
    // The command reports what the upload throws.
    connect(m_uploadConnectedAction, &QAction::triggered, this, [this] {
        try {
            showUploadDialog();
        } catch (const HException &error) {
            displayError(error.text());
        }
    });
    steps.done(8, [this] {
        delete std::exchange(m_targetVerifyMenu, nullptr);
        delete std::exchange(m_uploadConnectedAction, nullptr);
        delete std::exchange(m_targetDownloadMenu, nullptr);
    });
}

// Step 9: the "&Debug Terminal", closed at its site.
void LumoraWindow::createDebugTerminal(ConstructionSteps &steps)
{
    m_debugTerminalWindow = new TargetIOServerWindow(QStringLiteral("&Debug Terminal"), iconOf(debugTerminalPixmap()),
                                                     "DebugTerminalWindow", this, "$ide_debug_terminal_window");
    if (StudioAction *show = m_debugTerminalWindow->showCommand())
        show->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    m_debugTerminalWindow->hide();
    if (WindowGroup *site = WindowGroup::groupByName(m_debugTerminalWindow->dockSiteName(perspective())))
        site->addWidget(m_debugTerminalWindow, PageHidden);
    LaterObjects::instance().registerObject(QStringLiteral("DebugTerminalWindow"), m_debugTerminalWindow);
    steps.done(9, [this] { delete std::exchange(m_debugTerminalWindow, nullptr); });
}

// Step 11: the cycle-counter commands, disabled until a target counts.
void LumoraWindow::createCycleCounterCommands(ConstructionSteps &steps)
{
    const auto command = [this](QPixmap *icon, const char *name) {
        auto *made = new StudioAction(iconOf(icon), this, name);
        made->setEnabled(false);
        return made;
    };
    m_cycleCounterResetAction = command(cycleCounterResetPixmap(), "DebugCycleCounterReset");
    m_cycleCounterPauseAction = command(cycleCounterPausePixmap(), "DebugCycleCounterPause");
    m_cycleCounterStartAction = command(cycleCounterStartPixmap(), "DebugCycleCounterStart");
    steps.done(11, [this] {
        delete std::exchange(m_cycleCounterStartAction, nullptr);
        delete std::exchange(m_cycleCounterPauseAction, nullptr);
        delete std::exchange(m_cycleCounterResetAction, nullptr);
    });
}

// Steps 12 and 13: the two poll timers, stopped, and the switch-project menu.
void LumoraWindow::createTimers(ConstructionSteps &steps)
{
    m_externalDisconnectTimer = new QTimer(this);
    m_externalDisconnectTimer->setObjectName(QStringLiteral("external-disconnect-timer"));
    m_debugTimer = new QTimer(this);
    m_debugTimer->setObjectName(QStringLiteral("lumora-debug-timer"));
    steps.done(12, [this] {
        delete std::exchange(m_debugTimer, nullptr);
        delete std::exchange(m_externalDisconnectTimer, nullptr);
    });
    m_switchProjectMenu = new StudioPopupMenu(this, "DebugSwitchProject");
    registerObjectName(m_switchProjectMenu);
    connect(m_switchProjectMenu, &QMenu::aboutToShow, this, &LumoraWindow::switchProjectMenuAboutToShow);
    steps.done(13, [this] { delete std::exchange(m_switchProjectMenu, nullptr); });
}

// Step 14: the project importer commands.
void LumoraWindow::createImportCommands(ConstructionSteps &steps)
{
    static const char *const names[] = {"FileImportProjectEclipse", "FileImportProjectGPDSC",
                                        "FileImportProjectIAR",     "FileImportProjectKeil",
                                        "FileImportProjectKeil2",   "FileImportCMakeGeneratedNinja"};
    m_importers = new ProjectImporters(*this);
    for (int index = 0; index < 6; ++index) {
        m_importActions[index] = new StudioAction(QIcon(*importIcon()), this, names[index]);
        registerObjectName(m_importActions[index]);
        m_importers->connectCommand(m_importActions[index]);
    }
    steps.done(14, [this] {
        for (int index = 5; index >= 0; --index)
            delete std::exchange(m_importActions[index], nullptr);
        delete std::exchange(m_importers, nullptr);
    });
}

ProjectWindow *LumoraWindow::createProjectWindow(StudioWindow *window)
{
    return new LumoraProjectWindow(QStringLiteral("&Project Explorer"), iconOf(projectExplorerPixmap()),
                                   "ProjectExplorerWindow", window, "$ide_project_explorer");
}

LumoraProjectWindow *LumoraWindow::lumoraProjectWindow() const
{
    return qobject_cast<LumoraProjectWindow *>(
        LaterObjects::instance().object(QStringLiteral("ProjectWindow")));
}

QList<StudioAction *> LumoraWindow::importActions() const
{
    return QList<StudioAction *>(std::begin(m_importActions), std::end(m_importActions));
}

QString LumoraWindow::selectTargetInterfaceName()
{
    return QString();
}

// ---- Target queries

quint32 LumoraWindow::capabilities() const
{
    TargetInterface *target = targetInterface();
    return target ? target->capabilities() : m_autoConnectCapabilities;
}

QString LumoraWindow::targetName() const
{
    TargetInterface *target = targetInterface();
    return target ? target->name() : QStringLiteral("none");
}

bool LumoraWindow::isTargetConnected() const
{
    TargetInterface *target = targetInterface();
    return target && target->isConnected();
}

bool LumoraWindow::isTargetAutoConnectable() const
{
    return !m_autoConnectTarget.isEmpty();
}

bool LumoraWindow::canStartDebugging() const
{
    return capabilities() & CanDebug;
}

bool LumoraWindow::canAttach() const
{
    return capabilities() & CanAttach;
}

bool LumoraWindow::canExecute() const
{
    return capabilities() & CanExecute;
}

bool LumoraWindow::canLoad() const
{
    return capabilities() & CanDownload;
}

bool LumoraWindow::canAccessMemory() const
{
    const quint32 both = CanRead | CanWrite;
    return targetInterface() && (targetInterface()->capabilities() & both) == both;
}

bool LumoraWindow::canVerify() const
{
    return (capabilities() & (CanVerify | NoVerify)) == CanVerify;
}

bool LumoraWindow::canRestart() const
{
    return targetInterface() && (targetInterface()->capabilities() & CanReset);
}

bool LumoraWindow::isTargetBusy() const
{
    // A load or verification in progress; an access bracket of the
    // connected target counts as one.
    return downloadInProgress() || (targetInterface() && targetInterface()->accessDepth() > 0);
}

int LumoraWindow::debugSessionCount() const
{
    return m_debugProjectList->count();
}

SymbolicDebuggerInterface *LumoraWindow::debugger() const
{
    DebugProject *active = m_debugProjectList->active();
    return active ? active->debugger : nullptr;
}

// ---- Debug state and selectors

void LumoraWindow::updateDebugActions()
{
    StudioWindow::updateDebugActions();
    if (state() != DebugRunning && state() != DebugStopped)
        return;
    const int active = int(debugProjects().indexOf(activeDebugProject()));
    {
        const QSignalBlocker comboBlock(m_switchProjectComboBox);
        const QSignalBlocker actionBlock(m_switchProjectAction);
        m_switchProjectComboBox->setCurrentIndex(active);
        m_switchProjectAction->setCurrentItem(active);
    }
    TargetInterface *target = targetInterface();
    if (target && (target->capabilities() & CountsCycles)) {
        const bool running = target->cycleCounterRunning();
        m_cycleCounterResetAction->setEnabled(running);
        m_cycleCounterPauseAction->setEnabled(running);
        m_cycleCounterStartAction->setEnabled(!running);
    }
}

void LumoraWindow::updateDebugState()
{
    StudioWindow::updateDebugState();
    m_switchFrameComboBox->clear();
    SymbolicDebuggerInterface *current = debugger();
    if (state() != DebugStopped || !current)
        return;
    DebuggerFrameSource frames(current);
    const QIcon icon = iconOf(functionSymbolPixmap());
    const QStringList lines = callStackText(frames, false);
    for (const QString &line : lines)
        m_switchFrameComboBox->addItem(icon, line);
    const QSignalBlocker block(m_switchFrameComboBox);
    // The frame the window shows (a stop shown again keeps the chosen one).
    m_switchFrameComboBox->setCurrentIndex(int(lines.size()) - 1 - std::max(0, selectedFrame()));
}

void LumoraWindow::selectCallFrame(int level)
{
    StudioWindow::selectCallFrame(level);
    if (state() == DebugStopped) {
        SymbolicDebuggerInterface *current = debugger();
        const int count = current ? current->frameCount() : 0;
        const QSignalBlocker block(m_switchFrameComboBox);
        m_switchFrameComboBox->setCurrentIndex(count - 1 - level);
        return;
    }
    m_switchFrameComboBox->clear();
    m_switchFrameComboBox->setEmptyText(state() == DebugRunning ? QStringLiteral("Running...")
                                                                : QStringLiteral("Not debugging"),
                                        StudioLinearGradient(emptyFrameFill));
    if (!isTargetBusy() && state() != DebugRunning && state() != DebugStopped)
        clearSelectors();
}

void LumoraWindow::clearSelectors()
{
    m_switchProjectAction->clear();
    m_switchProjectComboBox->clear();
}

bool LumoraWindow::confirmStopDebugging()
{
    if (!isTargetBusy() && state() != DebugRunning && state() != DebugStopped)
        return true;
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, this, QStringLiteral("Debugger"), QStringLiteral("Stop debugging?"),
        QStringLiteral("This operation needs to stop the debugger.  Stop the debugger?"),
        int(StudioDialog::Yes) | int(StudioDialog::DefaultButton) | int(StudioMessageBox::SkipWhenFalse),
        int(StudioDialog::Cancel) | int(StudioDialog::EscapeButton), 0,
        environmentSetting(QStringLiteral("Environment/Build/Confirm Debugger Stop")));
    if (answer != StudioDialog::Yes)
        return false;
    debugStopClicked();
    return true;
}

bool LumoraWindow::closeSolution()
{
    if (!confirmStopDebugging())
        return false;
    connectTargetInterface(nullptr, true, nullptr, QString());
    if (StudioSolution *open = solution())
        open->closeSolution();
    return true;
}

void LumoraWindow::createGUI()
{
    StudioWindow::createGUI();
    connectTargetInterface(nullptr, true, nullptr, QString());
    if (!targetInterface())
        m_targetConnections->showDisconnected();
    connectStatusFields();
    EnvironmentPropertyValue *unity = environmentSetting(QLatin1String(unityBuildKey));
    if (unity)
        connect(unity, &EnvironmentPropertyValue::changed, this, &LumoraWindow::environmentPropertyChanged);
}

// The target status field opens the Targets window's menu (its double
// click the Targets window); the cycle-counter field its commands.
void LumoraWindow::connectStatusFields()
{
    const QList<QWidget *> &fields = statusFields();
    if (auto *target = qobject_cast<StudioLabel *>(fields.value(0))) {
        connect(target, &StudioLabel::contextMenuRequested, this, &LumoraWindow::targetContextMenuRequested);
        connect(target, &StudioLabel::doubleClicked, this, [this] {
            if (m_targetWindowHooks && m_targetWindowHooks->showCommand())
                m_targetWindowHooks->showCommand()->trigger();
        });
    }
    if (auto *cycles = qobject_cast<StudioLabel *>(fields.value(1))) {
        connect(cycles, &StudioLabel::contextMenuRequested, this, &LumoraWindow::cycleCounterMenuRequested);
        connect(cycles, &StudioLabel::doubleClicked, m_cycleCounterResetAction, &QAction::trigger);
    }
}

void LumoraWindow::targetContextMenuRequested(const QPoint &point)
{
    QMenu *menu = m_targetWindowHooks ? m_targetWindowHooks->targetMenu() : nullptr;
    if (!menu)
        return;
    clearMenuShortcuts(menu);
    menu->exec(point);
}

void LumoraWindow::cycleCounterMenuRequested(const QPoint &point)
{
    StudioPopupMenu menu(this);
    menu.addAction(m_cycleCounterStartAction);
    menu.addAction(m_cycleCounterPauseAction);
    menu.addAction(m_cycleCounterResetAction);
    clearMenuShortcuts(&menu);
    menu.exec(point);
}

void LumoraWindow::environmentPropertyChanged(EnvironmentPropertyValue *value)
{
    ProjectSystem *system = projectSystem();
    if (!system || !value || value != environmentSetting(QLatin1String(unityBuildKey)))
        return;
    // The unity files are gone or wanted again: the folders list their files anew.
    system->clearAllFolderFileNames();
}

LumoraWindow::PropertyChangeEffects LumoraWindow::propertyChangeEffects(const PropertyClass *property)
{
    PropertyChangeEffects effects;
    if (!property)
        return effects;
    const QString key = property->name();
    const auto *group = dynamic_cast<const PropertyValueGroupClass *>(property);
    effects.compileCommands = property->group() == QLatin1String("Preprocessor")
                              || (group && groupDefinesSymbols(group)) || key == QLatin1String("clang_gnu_version");
    effects.packageDependencies = group || key == QLatin1String("package_dependencies")
                                  || key.endsWith(QLatin1String("_architecture"))
                                  || key.endsWith(QLatin1String("_core_type"));
    return effects;
}

void LumoraWindow::propertyChanged(ProjectElement *, const QString &, const PropertyClass *property)
{
    const PropertyChangeEffects effects = propertyChangeEffects(property);
    if (effects.compileCommands) {
        if (StudioSettingReactions *reactions = StudioSettingReactions::of(this))
            reactions->updateClangdCompilationCommands();
    }
    if (effects.packageDependencies) {
        if (StudioBuildCommands *commands = builds())
            commands->invalidatePackageDependencies();
    }
}

void LumoraWindow::addScriptObjects(ESContext *context)
{
    StudioWindow::addScriptObjects(context);
    if (!context)
        return;
    if (ESNativeGlobal *global = context->nativeGlobal()) {
        if (MacroTable *macros = macroTable())
            global->addLoadPath(macros->systemMacroValue(QStringLiteral("PackagesDir")));
    }
    TargetInterface *target = targetInterface();
    if (!target || !target->isConnected())
        return;
    auto *helper = dynamic_cast<ProjectTargetInterfaceHelperFunctions *>(targetHelper());
    ESObject *object = context->newObject(context->objectPrototype(), helper);
    context->put(context->globalObject(), esIntern(QStringLiteral("TargetInterface")), ESValue::object(object));
    target->defineScriptMethods(context, nullptr, object);
}

EnvironmentOptionsDialog *LumoraWindow::newEnvironmentOptionsDialog()
{
    return new LumoraEnvironmentOptionsDialog(this);
}

void LumoraWindow::showTargetOutput(bool clearLog)
{
    if (!environmentSettingOn(QStringLiteral("Debugging/Show Transcript On Load")))
        return;
    if (!clearLog)
        return;
    OutputWindow *output = productOutputWindow();
    if (!output)
        return;
    const QString view = QStringLiteral("&Target");
    if (auto *log = qobject_cast<BuildLog *>(output->view(view)))
        log->clear();
    output->raiseView(view);
    showWindow(output);
}

DebugProject *LumoraWindow::appendDebugProject(ProjectElement *project, const QString &configuration)
{
    return m_debugProjectList->append(project, configuration);
}

void LumoraWindow::clearDebugProjects()
{
    m_debugProjectList->release();
}

// ---- Target commands

namespace {

bool connectedTarget(TargetInterface *target)
{
    return target && target->isConnected();
}

bool hasCapability(TargetInterface *target, quint32 bit)
{
    return target && (target->capabilities() & bit);
}

bool canExplore(TargetInterface *target)
{
    auto *jtag = dynamic_cast<TargetJTAGInterface *>(target);
    return jtag && jtag->canExploreScanChain();
}

} // namespace

void LumoraWindow::updateTargetCommands()
{
    const bool busy = isTargetBusy();
    const bool debugging = state() == DebugRunning || state() == DebugStopped;
    if (m_targetWindowHooks) {
        TargetInterface *selected = m_targetWindowHooks->currentTarget();
        TargetInterface *connected = targetInterface();
        const bool locked = busy || debugging;
        const bool selectedUp = connectedTarget(selected);
        const bool connectedUp = connectedTarget(connected);
        const QString selectedName = selected ? selected->name() : QString();
        const QString connectedName = connected ? connected->name() : QString();
        struct Row
        {
            const char *name;
            const QString *argument;
            bool enabled;
            TargetCommandNeeds needs;
        };
        const auto memoryCommand = [&](quint32 bit) { return !locked && selectedUp && hasCapability(selected, bit); };
        // The needs of a memory command and of a reset, as the target lacks them.
        const auto memoryNeeds = [&](quint32 bit) {
            return TargetCommandNeeds{.selected = true,
                                      .noSession = true,
                                      .incapable = hasCapability(selected, bit)
                                                       ? nullptr
                                                       : "The selected target has no such memory operation."};
        };
        const char *cannotReset = "The target cannot be reset.";
        const Row rows[] = {
            {"TargetConnectSelected", &selectedName, selected && !selectedUp,
             {.selected = true, .connected = false, .idle = false}},
            {"TargetDisconnectSelected", nullptr, selectedUp && !busy, {.selected = true}},
            {"TargetDisconnectConnected", &connectedName, connectedUp && !busy, {}},
            {"TargetReconnectSelected", nullptr, selectedUp && !busy, {.selected = true}},
            {"TargetReconnectConnected", &connectedName, connectedUp && !busy, {}},
            {"TargetResetSelected", nullptr, selectedUp && hasCapability(selected, CanReset),
             {.selected = true, .idle = false, .incapable = hasCapability(selected, CanReset) ? nullptr : cannotReset}},
            {"TargetResetConnected", &connectedName,
             !locked && connectedUp && !busy && hasCapability(connected, CanReset),
             {.noSession = true, .incapable = hasCapability(connected, CanReset) ? nullptr : cannotReset}},
            {"EraseAllConnected", nullptr, memoryCommand(0x800), memoryNeeds(0x800)},
            {"EraseMemoryRangeConnected", nullptr, memoryCommand(0x100), memoryNeeds(0x100)},
            {"BlankCheckAllConnected", nullptr, memoryCommand(0x80000), memoryNeeds(0x80000)},
            {"LockAllConnected", nullptr, memoryCommand(0x4000), memoryNeeds(0x4000)},
            {"LockMemoryRangeConnected", nullptr, memoryCommand(0x2000), memoryNeeds(0x2000)},
            {"UnlockAllConnected", nullptr, memoryCommand(0x10000), memoryNeeds(0x10000)},
            {"UnlockMemoryRangeConnected", nullptr, memoryCommand(0x8000), memoryNeeds(0x8000)},
            {"ExploreSelectedTarget", nullptr, !locked && selected && !selectedUp && canExplore(selected),
             {.selected = true,
              .connected = false,
              .noSession = true,
              .incapable = canExplore(selected) ? nullptr : "The selected target has no scan chain to explore."}},
            {"ProgramConnectedTarget", nullptr, TargetWindow::canProgram(selected, busy, debugging),
             {.selected = true, .noSession = true, .incapable = "The selected target has no memory to program."}},
        };
        for (const Row &row : rows) {
            QAction *command = m_targetWindowHooks->command(QLatin1String(row.name));
            if (!command)
                continue;
            if (row.argument) {
                if (auto *studio = qobject_cast<StudioAction *>(command))
                    studio->setMenuTextArgument(*row.argument);
            }
            setCommandAvailable(command, row.enabled,
                                targetCommandWhyNot(row.needs.selected ? selected : connected, busy, debugging, row.needs));
        }
    }
    setCommandAvailable(m_uploadConnectedAction, isTargetConnected() && !busy && !debugging,
                        targetCommandWhyNot(targetInterface(), busy, debugging, {.noSession = true}));
}

// Their states follow the session, the builds, the connection and the
// target's load sessions: the window's refresh after any of these works
// them out again with the rest of its commands.
void LumoraWindow::updateGUI()
{
    StudioWindow::updateGUI();
    if (!isDestroying() && !QCoreApplication::closingDown())
        updateTargetCommands();
}

void LumoraWindow::connectProjectSystem()
{
    // The main window's own wiring first: the project system's news for the
    // Project window.
    if (StudioToolsMenu *tools = StudioToolsMenu::of(this))
        tools->connectProjectSystem();
    ProjectSystem *system = projectSystem();
    if (!system)
        return;
    connect(system, &ProjectSystem::propertyChanged, this, &LumoraWindow::propertyChanged, Qt::UniqueConnection);
    if (m_targetWindowHooks) {
        for (TargetInterface *target : m_targetWindowHooks->targetInterfaces())
            target->setProjectSystem(system);
    }
}

void LumoraWindow::disconnectProjectSystem()
{
    if (StudioToolsMenu *tools = StudioToolsMenu::of(this))
        tools->disconnectProjectSystem();
    if (ProjectSystem *system = projectSystem())
        disconnect(system, &ProjectSystem::propertyChanged, this, &LumoraWindow::propertyChanged);
    if (m_targetWindowHooks) {
        for (TargetInterface *target : m_targetWindowHooks->targetInterfaces())
            target->setProjectSystem(nullptr);
    }
}

// ---- Debug operations

void LumoraWindow::debugStopClicked()
{
    // During an upload the stop command cancels it and nothing else.
    if (m_loadOperations->cancelUpload())
        return;
    m_session->debugStopClicked();
}

void LumoraWindow::debugRestartClicked()
{
    if (debugProjects().isEmpty() || !isTargetConnected()) {
        displayError(QStringLiteral("The target cannot restart: no debug session runs."));
        return;
    }
    // A command's slot: what the restart throws is reported here.
    try {
        m_loadOperations->debugRestart();
    } catch (const HException &error) {
        displayError(error.text());
    }
}

void LumoraWindow::startDebugging(ProjectElement *project, const QString &configuration, int flags)
{
    debugStart(project, configuration, flags);
}

void LumoraWindow::debugStart(ProjectElement *project, const QString &configuration, int mode)
{
    m_session->debugStart(project, configuration, mode);
}

void LumoraWindow::continueExecution(bool all)
{
    m_session->go(all);
}

void LumoraWindow::breakExecution(bool all)
{
    m_session->breakExecution(all);
}

void LumoraWindow::step(bool into, bool instruction, bool all)
{
    m_session->step(into, instruction, all);
}

void LumoraWindow::stepOut(Frame *)
{
    m_session->stepOut(false);
}

void LumoraWindow::debuggerStopped()
{
    updateCycleCounter();
    StudioWindow::debuggerStopped();
}

void LumoraWindow::stopDebugging(bool lost)
{
    m_session->stopDebugging(lost);
}

void LumoraWindow::reportDebugEntryError(DebugProject *entry, const QString &message)
{
    m_session->reportDebugEntryError(entry, message);
}

void LumoraWindow::updateCycleCounter()
{
    m_session->updateCycleCounter();
}

void LumoraWindow::pollDebugger()
{
    m_session->pollDebugger();
}

void LumoraWindow::pollExternalDisconnection()
{
    m_session->pollExternalDisconnection();
}

void LumoraWindow::cycleCounterReset()
{
    m_session->cycleCounterReset();
}

void LumoraWindow::cycleCounterPause()
{
    m_session->cycleCounterPause();
}

void LumoraWindow::cycleCounterStart()
{
    m_session->cycleCounterStart();
}

quint64 LumoraWindow::cycleCount() const
{
    return m_session->cycleCount();
}

QString LumoraWindow::projectProperty(ProjectElement *project, const QString &configuration, const char *key,
                                      bool resolved) const
{
    return projectPropertyText(projectSystem(), project, configuration, key, resolved);
}

void LumoraWindow::setShowTerminalFlags(bool onOutput, bool onInput)
{
    m_showTerminalOnOutput = onOutput;
    m_showTerminalOnInput = onInput;
}

void LumoraWindow::runScript(const Path &file, const QString &text)
{
    if (!STAPLScriptRuns::isSTAPLScript(file.toString())) {
        StudioWindow::runScript(file, text);
        return;
    }
    const std::unique_ptr<STAPLParser> parser = m_staplRuns->newParser();
    runSTAPLScript(*parser, file.toString(), text);
}

void LumoraWindow::runSTAPLScript(STAPLParser &parser, const QString &path, const QString &text)
{
    m_staplRuns->run(parser, path, text);
}

// ---- Target kinds and the loads of the session

std::unique_ptr<TargetInterface> LumoraWindow::createTargetInterface(const QByteArray &)
{
    return m_targetInterfaceFactory ? m_targetInterfaceFactory->create() : nullptr;
}

void LumoraWindow::startEntryDebugger(DebugProject &, bool) {}

void LumoraWindow::forgetLoadFiles(DebugProject &entry)
{
    m_loadOperations->forgetLoadFiles(entry.loadFiles);
}

void LumoraWindow::downloadProject(ProjectElement *project, const QString &configuration)
{
    if (!m_loadOperations->debugExecuteVerify(project, configuration, true))
        displayError(QStringLiteral("Downloading to the target is not available: no target is connected."));
}

void LumoraWindow::verifyProject(ProjectElement *project, const QString &configuration)
{
    if (!m_loadOperations->debugExecuteVerify(project, configuration, false))
        displayError(QStringLiteral("Verifying the target is not available: no target is connected."));
}

void LumoraWindow::switchFrameSelected(int index)
{
    // The combo box lists the outermost frame first.
    if (state() != DebugStopped || !debugger())
        return;
    selectCallFrame(m_switchFrameComboBox->count() - 1 - index);
}

// ---- Target I/O server and load-file list callbacks

void LumoraWindow::debugConsoleMessage(const QString &text)
{
    // The status bar: the program's terminal is the program's alone.
    showMessage(text);
}


// ---- Qt properties

QString LumoraWindow::autoConnectTarget() const
{
    return targetInterface() ? targetInterface()->name() : m_autoConnectTarget;
}

void LumoraWindow::setAutoConnectTarget(const QString &name)
{
    m_autoConnectTarget = name;
    connectTargetInterface(nullptr, true, nullptr, QString());
}

uint LumoraWindow::autoConnectCapabilities() const
{
    return targetInterface() ? targetInterface()->capabilities() : m_autoConnectCapabilities;
}

void LumoraWindow::setAutoConnectCapabilities(uint bits)
{
    m_autoConnectCapabilities = bits;
}

// ---- The solution

bool LumoraWindow::loadSolutionFile(const QString &path, QString &error)
{
    return ::loadSolutionFile(*this, path, error) == SolutionOpening::Loaded;
}

CodeEdit *LumoraWindow::openFirstCSource()
{
    m_editor = ::openFirstCSource(*this);
    return m_editor;
}
