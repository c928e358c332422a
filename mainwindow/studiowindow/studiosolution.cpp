#include "mainwindow/studiowindow/studiosolution.h"

#include "debugwindows/variablewindowhooks.h"
#include "editor/core/codeedit.h"
#include "help/historymanager.h"
#include "framework/docking/hud.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/edit.h"
#include "framework/documents/editguard.h"
#include "framework/guibuilder/actions.h"
#include "framework/startup/sessionfile.h"
#include "framework/startup/studioprojectloadprogress.h"
#include "mainwindow/studiowindow/deferredaction.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/standinprojectwindow.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/buildlogmodel.h"
#include "project/projectsystem.h"
#include "project/propertyvaluegroup.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/productidentity.h"
#include "target/studiocancelexception.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/dialogs/studiosavefilesdialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>
#include <QTimer>

namespace {

// Screen updates and history recording stay off while a solution loads or
// closes; the noted state comes back at every exit, also when an
// exception passes.
class SolutionDisplaySuspension
{
public:
    explicit SolutionDisplaySuspension(StudioWindow *window) : m_window(window), m_wasOn(window->displayEnabled())
    {
        if (m_wasOn)
            m_window->setDisplayEnabled(false);
    }
    ~SolutionDisplaySuspension() { restore(); }
    void restore()
    {
        if (m_wasOn)
            m_window->setDisplayEnabled(true);
        m_wasOn = false;
    }
    SolutionDisplaySuspension(const SolutionDisplaySuspension &) = delete;
    SolutionDisplaySuspension &operator=(const SolutionDisplaySuspension &) = delete;

private:
    StudioWindow *m_window;
    bool m_wasOn;
};

// The load-command handler of a project system for one load; the one it
// had before comes back.
class SolutionConsentInstallation
{
public:
    SolutionConsentInstallation(ProjectSystem *system, SolutionLoadCommandHandler *handler)
        : m_system(system), m_previous(system->loadCommandHandler())
    {
        m_system->setLoadCommandHandler(handler);
    }
    ~SolutionConsentInstallation() { m_system->setLoadCommandHandler(m_previous); }
    SolutionConsentInstallation(const SolutionConsentInstallation &) = delete;
    SolutionConsentInstallation &operator=(const SolutionConsentInstallation &) = delete;

private:
    ProjectSystem *m_system;
    SolutionLoadCommandHandler *m_previous;
};

int solutionQuestion(QWidget *parent, const QString &caption, const QString &heading, const QString &text,
                     int button0, int button1, int button2 = 0)
{
    return StudioMessageBox::message(StudioMessageBox::Warning, parent, caption, heading, text, button0, button1,
                                     button2)
           & int(StudioDialog::CodeMask);
}

void solutionError(QWidget *parent, const QString &heading, const QString &text)
{
    StudioMessageBox::message(StudioMessageBox::Critical, parent, QString(), heading, text, int(StudioDialog::Ok));
}

constexpr int solutionDefaultButton = int(StudioDialog::DefaultButton);
constexpr int solutionEscapeButton = int(StudioDialog::EscapeButton);

// The window's hidden chooser whose object name begins with `prefix`.
QComboBox *solutionChooser(const StudioWindow *window, const QString &prefix)
{
    for (QObject *widget : window->commandWidgets()) {
        auto *combo = qobject_cast<QComboBox *>(widget);
        if (combo && combo->objectName().startsWith(prefix))
            return combo;
    }
    return nullptr;
}

// The build log that a load reports to, when its library registered one.
BuildLogModel *solutionBuildLog()
{
    return registeredBuildLogModel();
}

// How many missing files the load's warning names; the rest are counted.
constexpr int namedMissingFiles = 20;

// The warning of a load whose files are not all on disk (a converted
// workspace opened before its sources are there, files moved away): one
// row naming them, each as the user knows it beside the solution; empty
// when every file is there.
QString missingFilesWarning(ProjectSystem &system, const QString &configuration, const QString &directory)
{
    // A file in several projects (one per target of a converted project)
    // is named once; the set keeps that quick for a large solution whose
    // files are all missing.
    QStringList missing;
    QSet<QString> named;
    for (ProjectElement *file : system.fileElements(system.solution())) {
        if (system.fileExists(file, configuration))
            continue;
        const QString name = logRowText(QDir::cleanPath(system.absolutePath(file, configuration)), directory);
        if (!named.contains(name)) {
            named.insert(name);
            missing.append(name);
        }
    }
    if (missing.isEmpty())
        return QString();
    const qsizetype more = missing.size() - namedMissingFiles;
    QString text = QStringLiteral("Files of the solution not found: ")
                   + QStringList(missing.mid(0, namedMissingFiles)).join(QStringLiteral(", "));
    if (more > 0)
        text += QStringLiteral(" and %1 more").arg(more);
    return text;
}

// The warnings of the property groups files the solution's projects name
// that do not load (a pipe or a device, a file that is not there or does
// not parse): the groups they were to give are not there, and the user
// hears why. Each file is named as the user knows it beside the solution.
QStringList groupFileWarnings(ProjectSystem *system, const QString &configuration, const QString &directory)
{
    QStringList warnings;
    const QMap<QString, QStringList> files = unloadedGroupFiles(system, configuration);
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QString text = groupFileLoadWarning(logRowText(file.key(), directory),
                                            system->propertyValueGroups().loadFailures().value(file.key()),
                                            file.value());
        text[0] = text.at(0).toUpper();
        warnings.append(text);
    }
    return warnings;
}

// Whether the registered script system runs a script.
bool solutionScriptIsRunning()
{
    QObject *scripts = LaterObjects::instance().object(QStringLiteral("StudioScriptSystem"));
    bool running = false;
    if (scripts && scripts->metaObject()->indexOfMethod("isRunning()") >= 0)
        QMetaObject::invokeMethod(scripts, "isRunning", Qt::DirectConnection, Q_RETURN_ARG(bool, running));
    return running;
}

} // namespace

StudioSolution::StudioSolution(StudioWindow *window)
    : QObject(window), m_window(window), m_consent(window),
      m_standInProjectWindow(std::make_unique<StandInProjectWindow>())
{
    setObjectName(QStringLiteral("StudioSolution"));
    if (projectHistory)
        connect(projectHistory, &HistoryManager::changed, this, &StudioSolution::projectHistoryChanged);
}

StudioSolution::~StudioSolution() = default;

ProjectSystem *StudioSolution::projectSystem() const
{
    return m_window->projectSystem();
}

ProjectWindowInterface *StudioSolution::projectWindow() const
{
    ProjectWindowInterface *registered = m_window->projectWindow();
    return registered ? registered : m_standInProjectWindow.get();
}

void StudioSolution::setRestoredConfiguration(const QString &buildConfiguration, const QString &activeProject)
{
    m_restoredBuildConfiguration = buildConfiguration;
    m_restoredActiveProject = activeProject;
}

QString StudioSolution::sessionFilePathFor(const QString &solutionFile)
{
    const QFileInfo file(solutionFile);
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".kws");
}

QString StudioSolution::sessionFilePath() const
{
    if (!m_window->solutionFileName().isEmpty())
        return sessionFilePathFor(m_window->solutionFileName());
    ProjectSystem *system = projectSystem();
    ProjectElement *solution = system ? system->solution() : nullptr;
    return solution ? sessionFilePathFor(system->elementFilePath(solution, m_window->buildConfiguration()))
                    : QString();
}

// ---- loading

bool StudioSolution::loadSolution(const QString &path, bool clearBuildLog)
{
    m_loadFailure.clear();
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        if (projectHistory)
            projectHistory->removeUrl(path);
        projectHistoryChanged();
        m_loadFailure = QStringLiteral("the file cannot be read");
        solutionError(m_window, QStringLiteral("Can't load project file"),
                      QStringLiteral("The project file '%1' cannot be read.").arg(path));
        return false;
    }
    bool loaded = false;
    bool filesMissing = false;
    {
        SolutionDisplaySuspension display(m_window);
        if (!(projectSystem() ? tryCloseSolution(QStringLiteral("Close")) : closeAllEditors()))
            return false;
        m_window->setState(StudioWindow::Building);
        QCoreApplication::sendPostedEvents();
        const QDateTime start = QDateTime::currentDateTime();
        StudioProjectLoadProgress progress(solutionBuildLog());
        if (ProjectSystem *system = projectSystem()) {
            // The user's consent stands in front of the load commands while
            // this load reads; the system may outlive the window.
            SolutionConsentInstallation consent(system, &m_consent);
            // A failed load ends like any other: the state goes back to
            // idle and the display comes back; the error is shown.
            try {
                loaded = projectWindow()->loadSolution(system, path, &progress, clearBuildLog);
            } catch (const StudioCancelException &) {
                m_loadFailure = QStringLiteral("the load was cancelled");
            } catch (const HException &error) {
                m_loadFailure = error.text();
                solutionError(m_window, QStringLiteral("Cannot load solution"),
                              QStringLiteral("%1: %2").arg(path, error.text()));
            }
        }
        // Whatever happens after the read, the window ends idle.
        const auto finish = qScopeGuard([this] {
            if (waypointHistory)
                waypointHistory->clear();
            HUD::removeUnusedHUDs();
            m_window->setState(StudioWindow::Idle);
        });
        if (loaded) {
            // A packaged solution loads the file it was unpacked to.
            const QString unpacked = projectWindow()->loadedSolutionFileName();
            const QString loadedPath = unpacked.isEmpty() ? path : unpacked;
            filesMissing = restoreSession(loadedPath, progress, start);
            m_window->setSolutionFileName(loadedPath);
            m_window->updatePackageDirectory();
            checkPackageDependencies();
            // A language server the last solution's files brought down gets
            // its chance again.
            if (StudioLanguageClient *client = studioLanguageClient(m_window))
                client->restartLanguageServers();
            m_window->afterSolutionLoaded();
        }
    }
    if (!m_window->solutionFileName().isEmpty()) {
        m_window->setPerspective(QStringLiteral("Standard"));
        // The build log names the files not found (and the group files
        // that do not load): without them the editor area may stay empty,
        // the build fails, and the log is where the user looks first.
        if (StudioBuildCommands *builds = filesMissing ? m_window->builds() : nullptr)
            builds->showBuildLog();
        Q_EMIT solutionLoaded(Path(m_window->solutionFileName()));
    }
    if (WindowGroup *main = m_window->mainWindowGroup()) {
        if (QWidget *page = main->activeWidget())
            QCoreApplication::postEvent(this, new DeferredFocusEvent(page));
    }
    return loaded;
}

bool StudioSolution::restoreSession(const QString &path, StudioProjectLoadProgress &progress, const QDateTime &start)
{
    bool filesMissing = false;
    ProjectSystem *system = projectSystem();
    progress.begin(QStringLiteral("Restoring state from previous session"), 2);
    progress.begin(QStringLiteral("Preparing to load data"), 2);
    if (projectHistory) {
        // No position: the entry names the file alone.
        Bookmark entry(path, -1, -1, system->elementName(system->solution()), 0, 0, 0, QString(), 0);
        projectHistory->add(entry);
    }
    m_window->refreshState();
    progress.end();
    progress.begin(QStringLiteral("Loading session data from file"), 2);
    // A session that does not read (a hostile or damaged file beside the
    // solution) leaves the windows as they start; the Output window names it.
    QString sessionError;
    readSessionFile(guiHost()->sessionObjects(), sessionFilePathFor(path), &sessionError);
    progress.end();
    ProjectWindowInterface *projects = projectWindow();
    projects->expandActiveProject(system);
    projects->connectSourceControl();
    progress.end();
    if (BuildLogModel *log = solutionBuildLog()) {
        const QString directory = QFileInfo(path).path();
        if (!sessionError.isEmpty())
            log->addWarning(QStringLiteral("Cannot restore the previous session: ") + logRowText(sessionError, directory));
        const QString missing = missingFilesWarning(*system, m_window->buildConfiguration(), directory);
        if (!missing.isEmpty())
            log->addWarning(missing);
        const QStringList groups = groupFileWarnings(system, m_window->buildConfiguration(), directory);
        for (const QString &warning : groups)
            log->addWarning(warning);
        // A group file that does not load takes the definitions, include
        // folders and libraries it gives from every build: told as the
        // files not found are.
        filesMissing = !missing.isEmpty() || !groups.isEmpty();
        log->addSuccess(QString::fromLatin1(ideFamilyName()) + QStringLiteral(" is ready to use"), 0x1446000, start,
                        int(system->projectNames().size()));
    }
    return filesMissing;
}

// ---- closing

bool StudioSolution::refusesToClose(const QString &operation)
{
    QString reason;
    const int state = m_window->state();
    if (state == StudioWindow::DebugRunning || state == StudioWindow::DebugStopped)
        reason = QStringLiteral("You cannot exit or close a solution while debugging.");
    else if (state == StudioWindow::Building)
        reason = QStringLiteral("You cannot exit or close a solution while building.");
    else if (solutionScriptIsRunning())
        reason = QStringLiteral("You cannot exit or close a solution while a script is running.");
    if (reason.isEmpty())
        return false;
    solutionError(m_window, operation, reason);
    return true;
}

bool StudioSolution::tryCloseSolution(const QString &operation)
{
    SolutionDisplaySuspension display(m_window);
    if (refusesToClose(operation) || !queryCloseUntitledEditors() || !querySaveSolution())
        return false;
    saveSession();
    // The session holds the watches now: the Watch windows start empty.
    VariableWindowHooks::clearWatches();
    if (!closeAllEditors())
        return false;
    forgetSolution();
    return true;
}

void StudioSolution::forgetSolution()
{
    ProjectSystem *system = projectSystem();
    projectWindow()->closeSolution(system);
    // The call graph and the Symbols window hold symbols of the solution's
    // programs, the source navigator and the References window symbols and
    // lines of its files; the Outline window the rows of one of them.
    for (const char *name :
         {"CallGraphWindow", "SymbolsWindow", "SourceNavigatorWindow", "ReferencesWindow", "OutlineWindow"})
        if (QObject *window = LaterObjects::instance().object(QString::fromLatin1(name)))
            QMetaObject::invokeMethod(window, "clear", Qt::DirectConnection);
    m_window->setSolutionFileName(QString());
    // What this solution's session restored is no value for the next one.
    setRestoredConfiguration(QString(), QString());
    clearSessionState(guiHost()->sessionObjects());
    if (waypointHistory)
        waypointHistory->clear();
    m_window->updatePackageDirectory();
    for (const QString &prefix : {QStringLiteral("build-configuration-combo"), QStringLiteral("build-active-project-combo")}) {
        if (QComboBox *chooser = solutionChooser(m_window, prefix))
            chooser->clear();
    }
    m_window->refreshState();
}

bool StudioSolution::queryCloseUntitledEditors()
{
    // Each question runs an event loop, in which editors may close: each is
    // held by a guard, and one that went is passed over.
    QList<QPointer<CodeEdit>> editors;
    for (CodeEdit *editor : m_window->codeEditors())
        editors.append(editor);
    for (const QPointer<CodeEdit> &editor : std::as_const(editors)) {
        // An untitled document has a name but no place on disk yet.
        if (!editor || (editor->hasFileName() && QFileInfo(editor->path().toString()).isAbsolute()))
            continue;
        const int answer = editor->queryClose();
        if (answer < 0)
            return false;
        // Not to be saved: the save-files question leaves it out.
        if (answer == 0 && editor)
            editor->setUnmodified();
    }
    return true;
}

bool StudioSolution::querySaveSolution()
{
    ProjectSystem *system = projectSystem();
    if (!system || !system->solutionModified())
        return true;
    const int answer =
        solutionQuestion(m_window, QString(), QStringLiteral("Solution has changed"),
                         QStringLiteral("Do you want to save the changes made to the current solution?"),
                         int(StudioDialog::Yes) | solutionDefaultButton, int(StudioDialog::No),
                         int(StudioDialog::Cancel) | solutionEscapeButton);
    // The solution is looked up again after the question.
    if (answer == StudioDialog::Yes)
        return projectSystem() == system && projectWindow()->saveSolution(system);
    return answer == StudioDialog::No;
}

bool StudioSolution::closeAllEditors()
{
    const QList<Edit *> editors = m_window->editors();
    // The question, and each close, run event loops: the editors are held
    // by guards, and one that went is passed over.
    QList<EditGuard> guarded;
    for (Edit *editor : editors)
        guarded.append(EditGuard(editor));
    if (!askSaveModifiedEditors(editors))
        return false;
    for (const EditGuard &editor : std::as_const(guarded)) {
        if (editor)
            editor.get()->close(true);
    }
    return true;
}

bool StudioSolution::askSaveModifiedEditors(const QList<Edit *> &editors)
{
    QList<Edit *> modified;
    QStringList paths;
    for (Edit *editor : editors) {
        if (editor->isModified()) {
            modified.append(editor);
            paths.append(editor->path().toString());
        }
    }
    if (modified.isEmpty())
        return true;
    // The dialog runs an event loop, in which editors may close (one that
    // went has nothing left to save), and so may each save's question.
    QList<EditGuard> guarded;
    for (Edit *editor : modified)
        guarded.append(EditGuard(editor));
    StudioSaveFilesDialog dialog(paths, m_window);
    switch (dialog.exec()) {
    case StudioSaveFilesDialog::Save:
        for (const EditGuard &editor : std::as_const(guarded)) {
            if (editor && !editor.get()->save())
                return false;
        }
        return true;
    case StudioSaveFilesDialog::DontSave:
        for (const EditGuard &editor : std::as_const(guarded)) {
            if (editor)
                editor.get()->setUnmodified();
        }
        return true;
    default:
        return false;
    }
}

bool StudioSolution::saveSession()
{
    const QString current = m_window->solutionFileName();
    // The owner's write bit decides, not access(): root may write anything.
    if (!current.isEmpty() && !QFileInfo(current).permission(QFileDevice::WriteOwner))
        return true;
    const QString path = sessionFilePath();
    if (!projectSystem() || path.isEmpty())
        return true;
    for (;;) {
        if (writeSessionFile(guiHost()->sessionObjects(), path))
            return true;
        Q_EMIT m_window->message(QStringLiteral("Cannot save session file"));
        const int answer = solutionQuestion(m_window, QString(), QStringLiteral("Cannot save session file"),
                                            QStringLiteral("Cannot open ") + path + QStringLiteral(" for writing."),
                                            int(StudioDialog::Retry) | solutionDefaultButton, int(StudioDialog::Ignore),
                                            int(StudioDialog::Cancel) | solutionEscapeButton);
        if (answer == StudioDialog::Ignore)
            return false;
        if (answer != StudioDialog::Retry)
            throw StudioCancelException();
    }
}

// ---- commands

void StudioSolution::closeSolution()
{
    runGuardedCommand(m_window, [this] {
        if (m_window->state() == StudioWindow::Building) {
            // The close waits for the build to stop instead of blocking.
            if (ProjectSystem *system = projectSystem())
                system->cancelBuild();
            QTimer::singleShot(0, this, &StudioSolution::closeSolution);
            return;
        }
        if (tryCloseSolution(QStringLiteral("Close")))
            m_window->setPerspective(QStringLiteral("Welcome"));
    });
}

bool StudioSolution::canCheckProjectChanged()
{
    return !m_window->isTargetConnected();
}

void StudioSolution::checkProjectChanged()
{
    runGuardedCommand(m_window, [this] {
        ProjectSystem *system = projectSystem();
        if (m_window->state() != StudioWindow::Idle || m_loadingSolution || !system
            || !projectWindow()->checkExternalChanges(system))
            return;
        const QString text =
            system->solutionModified()
                ? QStringLiteral("The project file been modified within ") + QString::fromLatin1(ideFamilyName())
                      + QStringLiteral(" and has also been modified externally.\n\nDo you want to re-load the project?")
                : QStringLiteral("The project file been modified externally.\n\nDo you want to re-load the project?");
        const int answer = solutionQuestion(m_window, QStringLiteral("Project System"),
                                            QStringLiteral("Project modified externally"), text,
                                            int(StudioDialog::Yes) | solutionDefaultButton,
                                            int(StudioDialog::No) | solutionEscapeButton);
        if (answer != StudioDialog::Yes) {
            system->acceptExternalChanges();
            return;
        }
        if (!m_window->solutionFileName().isEmpty())
            guardedLoad(m_window->solutionFileName());
    });
}

void StudioSolution::solutionFileSaved(Edit *editor)
{
    const QString solutionFile = m_window->solutionFileName();
    if (!editor || solutionFile.isEmpty() || m_window->state() != StudioWindow::Idle || !canCheckProjectChanged())
        return;
    if (QFileInfo(editor->path().toString()).canonicalFilePath() == QFileInfo(solutionFile).canonicalFilePath())
        QTimer::singleShot(0, this, &StudioSolution::checkProjectChanged);
}

void StudioSolution::guardedLoad(const QString &path)
{
    if (m_loadingSolution)
        return;
    const QScopedValueRollback loading(m_loadingSolution, true);
    loadSolution(path, true);
}

void StudioSolution::reloadProject()
{
    runGuardedCommand(m_window, [this] {
        if (!m_window->solutionFileName().isEmpty())
            guardedLoad(m_window->solutionFileName());
    });
}

void StudioSolution::openLastProject()
{
    runGuardedCommand(m_window, [this] {
        Bookmark last;
        if (projectHistory && projectHistory->lastVisited(last))
            guardedLoad(last.url());
    });
}

bool StudioSolution::openSolution(const QString &path, bool clearBuildLog)
{
    bool loaded = false;
    runGuardedCommand(m_window, [this, &path, clearBuildLog, &loaded] {
        if (m_loadingSolution)
            return;
        const QScopedValueRollback loading(m_loadingSolution, true);
        loaded = loadSolution(path, clearBuildLog);
    });
    return loaded;
}

void StudioSolution::projectHistoryChanged()
{
    if (StudioAction *reload = commandTable ? commandTable->command(Actions::ProjectReload) : nullptr) {
        Bookmark last;
        const bool any = projectHistory && projectHistory->lastVisited(last);
        reload->setEnabled(any);
        reload->setMenuTextArgument(any ? last.title() : QStringLiteral("Project"));
    }
    Q_EMIT recentSolutionsChanged();
}

void StudioSolution::fileOpenSolutionClicked()
{
    runGuardedCommand(m_window, [this] {
        QString directory;
        if (ProjectSystem *system = projectSystem())
            directory = system->elementFileDirectory(system->solution(), m_window->buildConfiguration(), true);
        else if (environmentSettings)
            if (EnvironmentPropertyValue *setting =
                    environmentSettings->setting(QStringLiteral("Environment/General/Solution Directory")))
                directory = setting->propertyValue();
        const QString file = QFileDialog::getOpenFileName(m_window, QStringLiteral("Open Solution"), directory,
                                                          QStringLiteral("Solution Files (*.kwp *.kwr *.qxProject)"));
        if (!file.isEmpty())
            guardedLoad(file);
    });
}

void StudioSolution::checkPackageDependencies()
{
    if (StudioBuildCommands *builds = m_window->builds()) {
        builds->invalidatePackageDependencies();
        builds->checkPackageDependencies();
    }
}

bool StudioSolution::saveModifiedEditors()
{
    bool saved = true;
    for (Edit *editor : m_window->editors()) {
        if (editor->isModified() && !editor->path().isEmpty())
            saved = editor->save() && saved;
    }
    return saved;
}

void StudioSolution::fileSaveAllClicked()
{
    runGuardedCommand(m_window, [this] {
        if (ProjectSystem *system = projectSystem())
            projectWindow()->saveSolution(system);
        saveModifiedEditors();
        saveSession();
        m_window->updateEditor();
    });
}

void StudioSolution::fileSaveAllAndExit()
{
    runGuardedCommand(m_window, [this] {
        if (ProjectSystem *system = projectSystem())
            projectWindow()->saveSolution(system);
        const bool saved = saveModifiedEditors();
        saveSession();
        if (saved)
            m_window->close();
    });
}

void StudioSolution::applySessionConfiguration()
{
    if (QComboBox *chooser = solutionChooser(m_window, QStringLiteral("build-configuration-combo"))) {
        chooser->addItem(m_restoredBuildConfiguration);
        chooser->setCurrentIndex(0);
    }
    projectWindow()->selectActiveProject(m_restoredActiveProject, m_restoredBuildConfiguration);
}

bool StudioSolution::event(QEvent *event)
{
    if (auto *focus = dynamic_cast<DeferredFocusEvent *>(event)) {
        focus->focus();
        return true;
    }
    return QObject::event(event);
}

// ---- the window's values kept in the session file

QString StudioWindow::activeProjectName() const
{
    ProjectElement *project = m_projectSystem && m_solution ? m_solution->projectWindow()->activeProject() : nullptr;
    return project ? m_projectSystem->elementName(project) : QString();
}

void StudioWindow::setRestoredBuildConfiguration(const QString &name)
{
    if (m_solution)
        m_solution->setRestoredConfiguration(name, m_solution->restoredActiveProject());
}

void StudioWindow::setRestoredActiveProject(const QString &name)
{
    if (m_solution)
        m_solution->setRestoredConfiguration(m_solution->restoredBuildConfiguration(), name);
}
