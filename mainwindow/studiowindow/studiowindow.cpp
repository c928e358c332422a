#include "mainwindow/studiowindow/studiowindow.h"

#include "framework/docking/hud.h"

#include "mainwindow/studiowindow/studiodisplayfont.h"
#include "mainwindow/studiowindow/studiowebwindows.h"
// The Project window.
#include "mainwindow/studiowindow/studioprojectexplorer.h"
#include "mainwindow/studiowindow/studiopropertieswindow.h"
#include "mainwindow/studiowindow/studiotoolwindows.h"
#include "mainwindow/studiowindow/studiocomparisons.h"

#include "editor/core/codeedit.h"
#include "help/historymanager.h"
#include "framework/documents/locateinterface.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/deferredaction.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiobuildcommandshost.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "mainwindow/studiowindow/studioconsolehost.h"
#include "mainwindow/studiowindow/studioeditorwindows.h"
#include "mainwindow/studiowindow/studiomenus.h"
// Debug windows: their host and their window set.
#include "mainwindow/studiowindow/studiodebugwindowhost.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiopackagemanager.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/statereasons.h"
#include "mainwindow/studiowindow/studiocommandavailability.h"
#include "mainwindow/studiowindow/studioprinting.h"
#include "mainwindow/studiowindow/studiosolution.h"
// Reactions to setting changes, the error display and the window's own script system.
#include "mainwindow/studiowindow/studioerrordisplay.h"
#include "mainwindow/studiowindow/studioscriptsystem.h"
#include "mainwindow/studiowindow/studiosettingreactions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studioguihost.h"
#include "mainwindow/studiowindow/studiosourcecontrol.h"
#include "mainwindow/studiowindow/studiowindowfilecommands.h"
// Documents, tools, feeds, recording.
#include "mainwindow/studiowindow/studiodocuments.h"
#include "mainwindow/studiowindow/studiocompanions.h"
#include "mainwindow/studiowindow/studiooutline.h"
#include "mainwindow/studiowindow/studionavigation.h"
#include "mainwindow/studiowindow/studiodownloads.h"
#include "mainwindow/studiowindow/studiofind.h"
#include "mainwindow/studiowindow/studiohelp.h"
#include "mainwindow/studiowindow/studiolocationlists.h"
#include "mainwindow/studiowindow/studiorecentmenus.h"
#include "mainwindow/studiowindow/studiorecording.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/studiowindow/studiomaintenance.h"
#include "mainwindow/studiowindow/studiopendingchanges.h"
#include "mainwindow/studiowindow/studiosupportreport.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/studiomacros.h"
#include "support/filedialogfilters.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/actions/studioaction.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>

#include <algorithm>
#include <QTimer>

StudioWindow::StudioWindow(MacroTable *macros, const QString &projectTemplatesFile,
                           ProjectWindowMaker projectWindowMaker)
        : QMainWindow(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("Main Window"));
    m_macros = macros;
    m_projectTemplatesFile = projectTemplatesFile;
    publishWindow();
    // Before any window that paints in it is made.
    applyDisplayFontSetting();
    setUpColorScheme();
    createHistoryLists();
    createUpdateTimer();
    createCommands();
    registerFileTypes();
    registerParsersAndTools();
    buildLayout();
    createCommandWidgets();
    setInitialEnabledStates();
    registerStudioPackageManager(); // the update badges of the status bar, the package manager
    createStatusBar();
    connect(this, &StudioWindow::message, this, &StudioWindow::showMessage);
    startClockAndFileDialog();
    m_findInFilesDialog = LaterObjects::instance().create(QStringLiteral("FindFilesDialog"), this);
    setMacroRecordingStates();
    const QString textSize = QStringLiteral("Environment/Browser/Text Size");
    m_constructionCalls.append(QStringLiteral("settingChanged ") + textSize);
    settingChanged(textSize, QString(), QString());
    updateBrowseCommands();
    // The Output window with the main build log, the memory usage window.
    auto *buildLogs = new StudioBuildLogs(this);
    m_locateTarget = buildLogs->outputLocateTarget();
    createLaterObjects();
    // Builds from the main window: the build commands and their state.
    m_buildCommands =
        new StudioBuildCommands(std::make_unique<StudioBuildCommandsHost>(this), buildLogs->mainBuildLog(), this);
    // The Project window: made here, found among the later objects.
    new StudioProjectExplorer(this, projectWindowMaker);
    new StudioPendingChanges(this); // the Pending Changes window, docked at the bottom
    // Before any solution can open: its Project window connects a provider.
    m_sourceControl = std::make_unique<StudioSourceControl>(this);
    m_sourceControl->attachMenu(GUIBuilder::sourceControlFileMenu());
    m_consoleHost = std::make_unique<StudioConsoleHost>(this);
    // File, window and help commands; new files and items; configuration commands.
    createFileAndProjectCommands(this);
    // Debug windows: the host goes with the GUI host, first when the window goes.
    new StudioDebugWindowHost(this, m_guiHost.get());
    setDebugControl(new StudioDebugControl(this)); // starting, run control, call frames, session hooks
    new StudioPropertiesWindow(this); // the one Properties window
    new StudioToolWindows(this); // the Windows window, Disk Explorer, consoles and terminal emulator
    new StudioComparisons(this); // the verification dialog of binary comparisons, the merge dialog
    new StudioFind(this); // the Find window and the find-in-files dialog
    new StudioDownloads(this); // the Downloads window, before any requester
    new StudioHelp(this); // the help system with its contents window, and the help lookups
    new StudioCompanions(this); // the Bookmarks, clipboard ring and Errors windows
    new StudioNavigation(this); // the source navigator and References windows, the symbol pop-up's tree
    new StudioWebWindows(this); // the HTML watch window; the dashboard when first asked for
    setSourceLocation(new StudioSourceLocation(this)); // debug paths, symbols, search paths, session settings
    // Opening files by kind; loading and closing solutions with their sessions.
    m_fileOpening = new StudioFileOpening(this), m_solution = new StudioSolution(this);
    new StudioLinks(this), new StudioLocate(this), new StudioPackageCommands(this); // links, locating, packages
    new StudioBrowsing(this), new StudioLanguageClient(this); // bookmarks, waypoints, help browsing; language servers
    new StudioPrinting(this); // page setup, print preview and print
    new StudioCommandAvailability(this); // commands disabled, saying why, while what they need is missing
    connect(this, &StudioWindow::installedPackagesChanged, this, &StudioWindow::onInstalledPackagesChanged);
    std::fill(std::begin(m_reservedCommands), std::end(m_reservedCommands), nullptr);
    // Reactions to setting changes, the error display, the window's own script system.
    new StudioSettingReactions(this), new StudioErrorDisplay(this);
    m_scriptObjects = std::make_unique<StudioScriptObjects>(
        *this, [this](QObject *parent) { return createStudioScriptObject(parent); });
    m_scriptObjects->setOwnScripts(new StudioWindowScripts(
        this, [this](ESContext *context) { addScriptObjects(context); },
        [this](const QString &error) { displayError(error); }));
    makeClangFormatFile();
    // Menus and commands built by createGUI; the commands over the editor windows.
    new StudioMenus(this), new StudioEditorWindows(this);
    // Untitled documents and searches, tools and menu bar, feeds and cancellation, recording and search.
    new StudioDocuments(this), new StudioToolsMenu(this), new StudioLocationLists(this), new StudioRecording(this);
    new StudioRecentMenus(this); // File > Recent Files and Recent Solutions
    new StudioSupportReport(this), new StudioMaintenance(this); // the support report; environment maintenance
    // Window events, keys and status clock: the application-wide event filter.
    installWindowEvents(this);
    // The Outline window and the HTML preview, which follow the current editor.
    new StudioOutline(this);
}

StudioWindow::~StudioWindow()
{
    m_destroying = true;
    // The floating frames die with the window's children: going, a frame
    // would write settings whose reactions reach this window half
    // destroyed. They end with it, their list kept for the next start.
    HUD::endWithWindow(this);
    // A running build's step runners write to the build log as they end:
    // they go before the Output window that holds the log.
    delete m_buildCommands;
    m_buildCommands = nullptr;
    // Nothing may reach the window through the program-wide pointers once
    // it starts to go: the host first, then the pointers to its children.
    m_guiHost.reset();
    m_consoleHost.reset();
    m_sourceControl.reset();
    // The editors die with the window's children, after its members: they
    // must not report to it any more.
    for (CodeEdit *editor : std::as_const(codeEditorList))
        disconnect(editor, nullptr, this, nullptr);
    for (QWidget *editor : std::as_const(binaryEditorList))
        disconnect(editor, nullptr, this, nullptr);
    // So must pages that are no editors (a search result list, a web page).
    for (QWidget *page : findChildren<QWidget *>())
        disconnect(page, &QObject::destroyed, this, nullptr);
    if (mainWindow == this) {
        mainWindow = nullptr;
        commandTable = nullptr;
        std::fill(std::begin(showWindowActions), std::end(showWindowActions), nullptr);
        noOpenEditorsAction = nullptr;
        ribbon = nullptr;
    }
    for (const QPointer<QWidget> &widget : std::as_const(m_unplacedWidgets)) {
        if (widget && !widget->parent())
            delete widget.data();
    }
}

void StudioWindow::publishWindow()
{
    m_scriptSystem = LaterObjects::instance().create(QStringLiteral("StudioScriptSystem"), this);
    m_packageDirectoryValid = true;
    mainWindow = this;
    m_deferredReceiver = new DeferredActivationReceiver(this);
    m_guiHost = std::make_unique<StudioGuiHost>(this);
    setGuiHost(m_guiHost.get());
}

void StudioWindow::createUpdateTimer()
{
    m_updateTimer = new QTimer(this);
    connect(m_updateTimer, &QTimer::timeout, this, qOverload<>(&StudioWindow::updateGUI));
}

void StudioWindow::createCommands()
{
    setAcceptDrops(true);
    commandTable = new Actions(this);
    for (int n = 1; n <= showWindowActionCount; ++n) {
        const QByteArray name = QStringLiteral("(ShowWindow%1)").arg(n).toLatin1();
        auto *command = new StudioAction(this, name.constData(), true);
        command->setVisible(false);
        command->setIndex(n - 1);
        connect(command, &QAction::triggered, this, &StudioWindow::selectEditorByIndex);
        showWindowActions[n - 1] = command;
    }
    const QString noEditors = QStringLiteral("(No Open Editors)");
    noOpenEditorsAction = new StudioAction(noEditors, QIcon(), noEditors, QKeySequence(), this, "WindowNoOpenEditors");
    noOpenEditorsAction->setEnabled(false);
    noOpenEditorsAction->setVisible(false);
    createInsertHardTab();
    updateBrowseCommands();
    m_fullScreenMenuItemId = 0x12345678;
}

void StudioWindow::updateBrowseCommands()
{
    enableCommand("Browser.Forward", !m_browseForwardList.isEmpty(), QLatin1String(statereason::noBrowseForward));
    enableCommand("Browser.Back", !m_browseBackList.isEmpty(), QLatin1String(statereason::noBrowseBack));
}

void StudioWindow::startClockAndFileDialog()
{
    m_fileDialog = new FileDialog(this);
    addFileDialogFilters(::fileDialogFilters());
}

void StudioWindow::setMacroRecordingStates()
{
    const QList<std::pair<const char *, bool>> states{
        {"MacroStartRecording", true}, {"MacroPauseRecording", false}, {"MacroStopRecording", false},
        {"MacroPlayRecording", true}, {"MacroCancelRecording", false}};
    for (const auto &[name, enabled] : states)
        enableCommand(name, enabled, QLatin1String(statereason::noRecording));
}

void StudioWindow::createLaterObjects()
{
    const QStringList scriptClasses{QStringLiteral("BuiltinScript"), QStringLiteral("DebugScriptObjectClass"),
                                    QStringLiteral("QNSysESClass"), QStringLiteral("BinaryFileESClass"),
                                    QStringLiteral("BuildESClass")};
    for (int i = 0; i < scriptClasses.size(); ++i)
        m_scriptClasses[i] = LaterObjects::instance().create(scriptClasses.at(i), this);
}

void StudioWindow::makeClangFormatFile()
{
    const QString path = userDataDirectory() + QStringLiteral("/studio-clang-format.yaml");
    if (!QFileInfo::exists(path)) {
        m_constructionCalls.append(QStringLiteral("writeClangFormatFile ") + path);
        writeClangFormatFile(path);
    }
}

QStringList StudioWindow::perspectiveNames()
{
    return {QStringLiteral("Welcome"), QStringLiteral("Standard"), QStringLiteral("Debug"),
            QStringLiteral("Properties")};
}

QStringList StudioWindow::perspectives() const
{
    QStringList names = perspectiveNames();
    if (environmentSettings) {
        if (const EnvironmentPropertyValue *value =
                environmentSettings->setting(QStringLiteral("Environment/Perspectives")))
            names += value->listValue();
    }
    return names;
}

void StudioWindow::addFileDialogFilters(const FileDialogFilterTable &table)
{
    for (const QString &row : table.rows) {
        const QString patterns = filterPatterns(row, QStringLiteral(";"));
        m_fileDialog->addFilter(patterns, QStringLiteral("%1 (%2)").arg(filterName(row), patterns));
    }
    if (!table.rows.isEmpty())
        m_fileDialog->setDefaultFilter(filterPatterns(table.rows.first(), QStringLiteral(";")));
}

// --- Setting changes and the clang-format file (studiosettingreactions.h).

void StudioWindow::settingChanged(const QString &key, const QString &value, const QString &previous)
{
    Q_UNUSED(value);
    Q_UNUSED(previous);
    if (StudioSettingReactions *reactions = StudioSettingReactions::of(this))
        reactions->settingChanged(key);
}

bool StudioWindow::writeClangFormatFile(const QString &path)
{
    return StudioSettingReactions::writeClangFormatFile(path);
}

void StudioWindow::openFile(const QString &path, int writeState, WindowGroup *group)
{
    m_fileOpening->openFile(Path(path), writeState, group);
}

void StudioWindow::addScriptObjects(ESContext *context)
{
    m_scriptObjects->fill(context);
}

// The product layer's object, once its library registers the factory.
QObject *StudioWindow::createStudioScriptObject(QObject *parent)
{
    return LaterObjects::instance().create(QStringLiteral("JavaScriptStudioObject"), parent);
}

void StudioWindow::runScript(const Path &file, const QString &text)
{
    if (!m_scriptObjects->run(file, text))
        Q_EMIT message(QStringLiteral("No script engine registered for this file"));
}

StudioScriptRunner *StudioWindow::scriptRunner() const
{
    return m_scriptObjects->runner();
}
