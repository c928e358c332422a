#pragma once

#include "debugger/symbolic/lumoradebuggerhelperfunctions.h"
#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "debugger/symbolic/targetioserverhelperfunctions.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "target/loadfile.h"
#include "target/projectloadfilelist.h"

#include <QList>
#include <QMap>

#include <functional>
#include <memory>

class CodeEdit;
class DebugTerminalWidget;
class EnvironmentPropertyValue;
class ImportProjectHelperFunctions;
class LoadFileFactory;
class LumoraDebugProjects;
class LumoraRegisterDescriptions;
class LumoraTargetConnections;
class LumoraLoadOperations;
class LumoraDebugSession;
class LumoraProjectWindow;
class STAPLParser;
class STAPLScriptRuns;
class ProjectLoadFileList;
class ProjectImporters;
class StudioComboAction;
class StudioComboBox;
class StudioLabel;
class StudioPopupMenu;
class SymbolicDebuggerInterface;
class TargetIOServer;
class TargetIOServerWindow;
class TargetMemoryInterface;
class TargetInterface;
class TargetInterfaceFactory;
class TargetWindowHooks;
class XMLDocument;
class QMenu;

// One project and configuration debugged through the target connection.
struct DebugProject
{
    ProjectElement *project = nullptr;
    QString configuration;
    SymbolicDebuggerInterface *debugger = nullptr; // made by createDebugger, given back to destroyDebugger
    QString startLocation;
    LoadFileInterface *mainLoadFile = nullptr;
    LoadFileList loadFiles; // its own file, then those of additional load projects
    bool stopped = false;
    QString deviceName;
    int targetsRow = -1; // its cell in the target status field; -1 none
    bool failed = false;
};

// The main window of the embedded-target product: a StudioWindow that
// connects to a target through a TargetInterface, loads and verifies load
// files, debugs one or more projects over the connection and shows the
// target program's console in the "&Debug Terminal". It answers the main
// window's target queries from the connected interface (or, unconnected,
// from the capability bits remembered of the last one) and keeps its debug
// project and frame selectors in step with the main-window state.
//
// Abstract: the concrete window supplies the load-file factory, the
// target-interface factory, the project load-file list and the debugger of
// each debug project. Exactly one exists; `lumoraWindow` points to it.
class LumoraWindow : public StudioWindow,
                     public TargetIOServerHelperFunctions,
                     public ProjectLoadFileListHelperFunctions,
                     public StudioWindowDebuggerHelperFunctions,
                     public LumoraDebuggerHelperFunctions
{
    Q_OBJECT
    Q_PROPERTY(QString autoConnectTarget READ autoConnectTarget WRITE setAutoConnectTarget)
    Q_PROPERTY(uint autoConnectCapabilities READ autoConnectCapabilities WRITE setAutoConnectCapabilities)

public:
    // The capability bits of a target interface as this window reads them.
    enum Capability : quint32 {
        CanRead = 0x1, CanWrite = 0x2, CanDownload = 0x4, CanVerify = 0x8, CanReset = 0x10, CanDebug = 0x20,
        CanExecute = 0x40, CountsCycles = 0x200, CanAttach = 0x400, CountsInstructions = 0x1000,
        NoVerify = 0x20000
    };

    // The construction steps, in order; the probe (tests only) is called
    // after each with its number and may throw.
    static constexpr int constructionStepCount = 14;
    using ConstructionProbe = std::function<void(int step)>;
    static void setConstructionProbe(ConstructionProbe probe);

    // Throws what a step throws, after releasing the steps before it in
    // reverse order.
    LumoraWindow(MacroTable *macros, const QString &projectTemplatesFile);
    ~LumoraWindow() override;

    static ProjectWindow *createProjectWindow(StudioWindow *window); // the one, made by the base window
    LumoraProjectWindow *lumoraProjectWindow() const;
    // ---- Supplied by the concrete window.
    virtual SymbolicDebuggerInterface *createDebugger(ProjectElement *project, const QString &configuration,
                                                      TargetInterface *target) = 0;
    virtual void destroyDebugger(ProjectElement *project, SymbolicDebuggerInterface *debugger) = 0;
    virtual std::unique_ptr<ImportProjectHelperFunctions> createImportHelper() = 0; // one import's (importers.h)
    LoadFileFactory *loadFileFactory() const { return m_loadFileFactory; }
    TargetInterfaceFactory *targetInterfaceFactory() const { return m_targetInterfaceFactory; }
    ProjectLoadFileList *loadFileList() const { return m_loadFileList; }
    // The target to make when a debug start finds none to connect; empty here.
    virtual QString selectTargetInterfaceName();
    virtual bool requiresExecutableProject() const { return false; }
    // The Targets window, when one is there (null: its steps are skipped).
    TargetWindowHooks *targetWindowHooks() const { return m_targetWindowHooks; }
    void setTargetWindowHooks(TargetWindowHooks *hooks) { m_targetWindowHooks = hooks; }

    // ---- The target queries.
    QString targetName() const override;
    bool isTargetConnected() const override;
    bool isTargetAutoConnectable() const override;
    bool canStartDebugging() const override;
    bool canAttach() const override;
    bool canExecute() const override;
    bool canLoad() const override;
    bool canAccessMemory() const override;
    bool canVerify() const override;
    bool canRestart() const override;
    bool isTargetBusy() const override;
    int debugSessionCount() const override;
    SymbolicDebuggerInterface *debugger() const override;
    // The capability bits the queries read: the connected interface's,
    // else those remembered.
    quint32 capabilities() const;

    // ---- Debug state and selectors.
    void updateDebugActions() override;
    void updateDebugState() override;
    void selectCallFrame(int level) override;
    bool confirmStopDebugging() override;
    // Refused while the user keeps the debugger running; otherwise the
    // target is disconnected and the solution closed.
    virtual bool closeSolution();
    void createGUI() override;
    void addScriptObjects(ESContext *context) override;
    QObject *createStudioScriptObject(QObject *parent) override; // a LumoraJavaScriptStudioObject
    EnvironmentOptionsDialog *newEnvironmentOptionsDialog() override;
    // The Targets window's commands and the upload command; every updateGUI refreshes them too.
    virtual void updateTargetCommands(); void updateGUI() override;
    // The project system's property changes reach propertyChanged; the
    // Targets window's interfaces get the project system.
    void connectProjectSystem();
    void disconnectProjectSystem();
    // Shows the target log when "Debugging/Show Transcript On Load" is on,
    // cleared first when `clearLog`.
    void showTargetOutput(bool clearLog);
    // ---- The target connection (lumoratargetconnections.h; connecting is a slot).
    void disconnectTargetInterface(bool afterError);
    void clearTargetConnection();
    void setTargetProject(ProjectElement *project, const QString &configuration);
    void setExploredTargetInterface(TargetInterface *target);
    void connectionLost(const QString &message);
    LumoraTargetConnections &targetConnections() const { return *m_targetConnections; }
    // Ends the debug sessions of the connection.
    virtual void stopDebugging(bool afterError);
    // A debug project whose debugger failed leaves the session.
    virtual void reportDebugEntryError(DebugProject *entry, const QString &text);

    // ---- The debug projects (lumoradebugprojects.h).
    LumoraDebugProjects &debugProjectList() const { return *m_debugProjectList; }
    int debugProjectCount() const;
    ProjectElement *debugProjectAt(int n, QString &configuration) const;
    SymbolicDebuggerInterface *firstDebugger();
    SymbolicDebuggerInterface *nextDebugger();
    QString activeDebugProjectName() const;
    ProjectElement *debugSession(int index, QString &configuration) override;
    SymbolicDebuggerInterface *debuggerFor(ProjectElement *project, const QString &configuration) override;
    ProjectElement *debugProjectElement() override;
    QString debugConfiguration() override;
    void showDebugProject(ProjectElement *project, const QString &configuration);

    // ---- The register descriptions (lumoraregisterdescriptions.h).
    XMLDocument *loadCPURegisters(QString &error) override;
    void releaseCPURegisters(XMLDocument *document) override;
    bool elementApplies(const XMLElement *element) override;
    MemoryMap *loadRegisterDescription(QString &error) override;
    void releaseRegisterDescription(MemoryMap *document) override;
    LumoraRegisterDescriptions &registerDescriptions() const { return *m_registerDescriptions; }

    // ---- The target program's debug I/O (lumoratargetio.cpp).
    // The debug I/O request handed to the target I/O server unchanged.
    void serveDebugIO(TargetMemoryInterface *data, TargetMemoryInterface *code, int requestCode, uint32_t a,
                      bool align8);
    // The semihosting and system-call requests, to the server as well.
    int serveDebugIOCall(TargetMemoryInterface *memory, int operation, uint64_t parameter, bool align8,
                         bool is64Bit, bool aarch64ArgumentList);
    int serveDebugIOChar(TargetMemoryInterface *memory, int number, uint64_t argument0, uint64_t argument1,
                         uint64_t argument2);
    // A new program run: the server's per-run state reset.
    void resetDebugIO(const QStringList &arguments, const QStringList &projectFolders = {});
    // The load address asked of the user ("Specify Load Address"); a text
    // that is no C number is refused and asked again. False when cancelled.
    bool askLoadAddress(std::uint64_t &address);
    // The question of askLoadAddress; tests answer it (an empty function
    // restores the input dialog). False: cancelled.
    using LoadAddressQuestion = std::function<bool(QWidget *parent, const QString &error, QString &text)>;
    static void setLoadAddressQuestion(LoadAddressQuestion question);

    // ---- The debug operations. The session (lumoradebugsession.h) does
    // the work; these hand over to it.
    LumoraDebugSession &debugSession() const { return *m_session; }
    // Modes 1, 3, 7, 11 and 16 run debugStart.
    void startDebugging(ProjectElement *project, const QString &configuration, int flags) override;
    void debugStart(ProjectElement *project, const QString &configuration, int mode);
    void continueExecution(bool all) override;
    void breakExecution(bool all) override;
    void step(bool into, bool instruction, bool all) override;
    void stepOut(Frame *frame) override;
    void debuggerStopped() override;
    void updateCycleCounter();
    // The project property by key, resolved or raw; empty when undefined.
    QString projectProperty(ProjectElement *project, const QString &configuration, const char *key,
                            bool resolved) const;
    void setShowTerminalFlags(bool onOutput, bool onInput);
    // STAPL files (".jam", ".stapl", ".stp") run on the connected target's
    // JTAG interface with their reports in the "STAPL Script" log; other
    // scripts as the base runs them.
    void runScript(const Path &file, const QString &text) override;
    void runSTAPLScript(STAPLParser &parser, const QString &path, const QString &text);
    STAPLScriptRuns &staplRuns() const { return *m_staplRuns; }
    // ---- What the session asks of the target kinds and the loads: a new
    // target of the kind, the start of an entry's debugger and the
    // forgetting of its load files.
    virtual std::unique_ptr<TargetInterface> createTargetInterface(const QByteArray &name);
    virtual void startEntryDebugger(DebugProject &entry, bool attach);
    virtual void forgetLoadFiles(DebugProject &entry);
    void downloadProject(ProjectElement *project, const QString &configuration) override;
    void verifyProject(ProjectElement *project, const QString &configuration) override;
    // Programs the project into the region and with the operations of the
    // programming options (lumoraloadoperations.h).
    void programProject(ProjectElement *project, const QString &configuration) override;

    // ---- Load files on the connected target: the list operations here,
    // the rest (one file, forgetting files, the Download File and Verify
    // File menus, the programming options) on loadOperations().
    // The window that downloads through its debugger overrides it.
    virtual void downloadLoadFiles(LoadFileList &files, bool restart);
    void verifyLoadFiles(LoadFileList &files, bool restart, bool reportSuccess, bool finalPass);
    LumoraLoadOperations &loadOperations() const { return *m_loadOperations; }
    void setActiveDebugProject(DebugProject *entry);

    // ---- Target I/O server and load-file list callbacks.
    void reportTargetServerError(const QString &text) override;
    void stopTargetProgram() override;
    void inputRequested() override;
    void outputWritten() override;
    void exitTargetProgram(int status) override;
    void debugLoad(const QString &fileName, uint64_t value, const QString &symbolName) override;
    void debugUnload(const QString &fileName) override;
    void printExpression(const QString &expression) override;
    void debugConsoleMessage(const QString &text) override;
    // askLoadAddress; the start address is 0.
    bool loadAddress(std::uint64_t &address) override;
    bool startAddress(std::uint64_t &address) override;

    // ---- Qt properties.
    QString autoConnectTarget() const;
    void setAutoConnectTarget(const QString &name);
    uint autoConnectCapabilities() const;
    void setAutoConnectCapabilities(uint bits);

    // ---- Members the tests and later parts read.
    TargetIOServerWindow *debugTerminalWindow() const { return m_debugTerminalWindow; }
    DebugTerminalWidget *debugTerminal() const; // the text log inside it; null before it exists
    const QList<DebugProject *> &debugProjects() const;
    DebugProject *activeDebugProject() const;
    bool downloadInProgress() const;
    StudioAction *cycleCounterResetAction() const { return m_cycleCounterResetAction; }
    StudioAction *cycleCounterPauseAction() const { return m_cycleCounterPauseAction; }
    StudioAction *cycleCounterStartAction() const { return m_cycleCounterStartAction; }
    StudioPopupMenu *targetDownloadMenu() const { return m_targetDownloadMenu; }
    StudioAction *uploadConnectedAction() const { return m_uploadConnectedAction; }
    StudioPopupMenu *targetVerifyMenu() const { return m_targetVerifyMenu; }
    QTimer *externalDisconnectTimer() const { return m_externalDisconnectTimer; }
    QTimer *debugTimer() const { return m_debugTimer; }
    StudioPopupMenu *switchProjectMenu() const { return m_switchProjectMenu; }
    StudioComboAction *switchProjectAction() const { return m_switchProjectAction; }
    StudioLabel *switchProjectLabel() const { return m_switchProjectLabel; }
    StudioComboBox *switchProjectComboBox() const { return m_switchProjectComboBox; }
    StudioLabel *switchFrameLabel() const { return m_switchFrameLabel; }
    StudioComboBox *switchFrameComboBox() const { return m_switchFrameComboBox; }
    QList<StudioAction *> importActions() const;

    // Loads the solution file as the Open Solution command does; false
    // (with `error` set) when it is not loaded.
    bool loadSolutionFile(const QString &path, QString &error);
    // Opens the first C source file of the loaded solution on disk; null
    // when there is none or it cannot be read.
    CodeEdit *openFirstCSource();
    CodeEdit *editor() const { return m_editor; }

public Q_SLOTS:
    // Disconnects the connected target, then connects the given one for the
    // project with its dependent projects and further configurations (a null
    // target only disconnects).
    virtual void connectTargetInterface(TargetInterface *target, bool interactive, ProjectElement *project,
                                        const QString &configuration);
    // Also invoked by name (queued) by a debugger whose program ended.
    void debugStopClicked() override;
    void debugRestartClicked() override;
    void debugExecuteVerify(ProjectElement *project, const QString &configuration, bool execute);
    // Runs the upload dialog and uploads the chosen target memory.
    void showUploadDialog();
    void targetContextMenuRequested(const QPoint &point);
    void cycleCounterMenuRequested(const QPoint &point);
    void environmentPropertyChanged(EnvironmentPropertyValue *value);
    void switchProjectSelected(int index);
    void switchProjectMenuAboutToShow();
    void switchThreadSelected(int index);
    void switchFrameSelected(int index);
    void buildConfigurationChanged(ProjectElement *project, const QString &configuration);
    void logTargetError(const QString &text);
    void showTargetError(const QString &text);
    void propertyChanged(ProjectElement *element, const QString &configuration, const PropertyClass *property);
    void pollDebugger();
    void pollExternalDisconnection();
    void cycleCounterReset();
    void cycleCounterPause();
    void cycleCounterStart();
    quint64 cycleCount() const;

public:
    // What a changed project property asks for: the language server's
    // compile commands refreshed, the package dependencies checked again.
    struct PropertyChangeEffects
    {
        bool compileCommands = false;
        bool packageDependencies = false;
    };
    static PropertyChangeEffects propertyChangeEffects(const PropertyClass *property);

protected:
    void setLoadFileFactory(LoadFileFactory *factory) { m_loadFileFactory = factory; }
    void setTargetInterfaceFactory(TargetInterfaceFactory *factory) { m_targetInterfaceFactory = factory; }
    void setLoadFileList(ProjectLoadFileList *list) { m_loadFileList = list; }
    // Ends every debug session; the connection's entries go with their debuggers.
    void clearDebugProjects();
    // A new entry for the project and configuration with its debugger
    // (createDebugger with the connected target); the first becomes active.
    DebugProject *appendDebugProject(ProjectElement *project, const QString &configuration);

private:
    class ConstructionSteps;
    void createSelectors(ConstructionSteps &steps);
    void registerFileTypes(ConstructionSteps &steps);
    void createTargetCommands(ConstructionSteps &steps);
    void createDebugTerminal(ConstructionSteps &steps);
    void createCycleCounterCommands(ConstructionSteps &steps);
    void createTimers(ConstructionSteps &steps);
    void createImportCommands(ConstructionSteps &steps);
    void connectStatusFields();
    void clearSelectors();

    TargetIOServerWindow *m_debugTerminalWindow = nullptr;
    LoadFileFactory *m_loadFileFactory = nullptr;
    TargetInterfaceFactory *m_targetInterfaceFactory = nullptr;
    ProjectLoadFileList *m_loadFileList = nullptr;
    std::unique_ptr<LumoraLoadOperations> m_loadOperations;
    StudioAction *m_cycleCounterPauseAction = nullptr;
    StudioAction *m_cycleCounterStartAction = nullptr;
    StudioAction *m_cycleCounterResetAction = nullptr;
    StudioPopupMenu *m_targetDownloadMenu = nullptr;
    StudioAction *m_uploadConnectedAction = nullptr;
    StudioPopupMenu *m_targetVerifyMenu = nullptr;
    QTimer *m_externalDisconnectTimer = nullptr;
    QTimer *m_debugTimer = nullptr;
    QString m_autoConnectTarget;
    quint32 m_autoConnectCapabilities = 0;
    bool m_showTerminalOnOutput = false;
    bool m_showTerminalOnInput = false;
    StudioPopupMenu *m_switchProjectMenu = nullptr;
    std::unique_ptr<LumoraDebugProjects> m_debugProjectList;
    StudioComboAction *m_switchProjectAction = nullptr;
    StudioLabel *m_switchProjectLabel = nullptr;
    StudioComboBox *m_switchProjectComboBox = nullptr;
    StudioLabel *m_switchFrameLabel = nullptr;
    StudioComboBox *m_switchFrameComboBox = nullptr;
    std::unique_ptr<LumoraRegisterDescriptions> m_registerDescriptions;
    StudioAction *m_importActions[6] = {};
    ProjectImporters *m_importers = nullptr; // a child: the import commands' receiver
    std::unique_ptr<TargetIOServer> m_targetIOServer;
    TargetWindowHooks *m_targetWindowHooks = nullptr;
    CodeEdit *m_editor = nullptr;
    std::unique_ptr<LumoraTargetConnections> m_targetConnections;
    friend class LumoraTargetConnections; // sets the connected target and what auto-connects
    std::unique_ptr<LumoraDebugSession> m_session;
    std::unique_ptr<STAPLScriptRuns> m_staplRuns;
};

// The one product window while it exists; null before and after.
extern LumoraWindow *lumoraWindow;
