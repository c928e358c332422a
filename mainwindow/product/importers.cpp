/*
 * Imports projects of other tools through plug-in libraries, one table row per menu command. A
 * command's activation leads to a file question, then to the plug-in of that kind, which builds a
 * solution in the window's project system by way of a helper. That solution is closed again and
 * opened from the path the plug-in returned, as a solution on disk would be. The order in
 * runPlugin matters: the importer must exist before the user's solution is closed, and must be
 * released before its library is unloaded.
 */
#include "mainwindow/product/importers.h"

#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/dynamiclibrary.h"
#include "support/installation.h"
#include "widgets/actions/studioaction.h"

#include <QFileDialog>

// The two Keil rows differ only in command and kind: both load importKeil, and the kind string
// handed to mkImporter tells them apart.
const ImportKind ProjectImporters::kinds[6] = {
    {"FileImportProjectEclipse", "Eclipse", "Eclipse Project", "Eclipse (.project)", "importEclipse"},
    {"FileImportProjectGPDSC", "GPDSC", "CMSIS Project", "CMSIS (*.cpdsc *.gpdsc *.cprj)", "importGPDSC"},
    {"FileImportProjectIAR", "IAR", "IAR EWARM", "IAR EWARM (*.ewp *.eww)", "importIAR"},
    {"FileImportProjectKeil", "Keil ARMCC", "Keil MDK", "Keil MDK (*.uvproj *.uvprojx *.uvmpw)", "importKeil"},
    {"FileImportProjectKeil2", "Keil ARMCLANG", "Keil MDK", "Keil MDK (*.uvproj *.uvprojx *.uvmpw)", "importKeil"},
    {"FileImportCMakeGeneratedNinja", "Ninja", "CMake Generated Ninja", "Ninja (*.ninja)",
     "importCMakeGeneratedNinja"},
};

// Fixed rather than read from the macro table: no definition of a macro
// can steer which file is loaded.
const char *const ProjectImporters::libraryExtension = ".so";

namespace {

// One question shared by all importers, constructed on first use, so it can be set before any
// window exists.
ProjectImporters::FileQuestion &fileQuestion()
{
    static ProjectImporters::FileQuestion question;
    return question;
}

QString askInputFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    if (fileQuestion())
        return fileQuestion()(parent, caption, directory, filter);
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

} // namespace

ProjectImporters::ProjectImporters(LumoraWindow &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("ProjectImporters"));
}

void ProjectImporters::setFileQuestion(FileQuestion question)
{
    // An empty question brings the ordinary file dialog back.
    fileQuestion() = std::move(question);
}

void ProjectImporters::connectCommand(StudioAction *command)
{
    // A null command, or one whose object name is in no row, is left unconnected.
    for (const ImportKind &row : kinds) {
        if (command && command->objectName() == QLatin1String(row.command)) {
            // The lambda holds its own copy of the kind, and the connection ends with this object.
            const QString kind = QLatin1String(row.kind);
            connect(command, &StudioAction::activated, this, [this, kind] { runImport(kind); });
        }
    }
}

const ImportKind *ProjectImporters::kindOf(const QString &kind)
{
    for (const ImportKind &row : kinds) {
        const QLatin1String text(row.kind);
        // Any kind beginning with "Keil" matches the first Keil row, so "Keil ARMCLANG" yields the
        // "Keil ARMCC" row. Caption, filter and library are the same in both; callers must keep
        // their own kind string and not take the row's.
        if (text.startsWith(QLatin1String("Keil")) ? kind.startsWith(QLatin1String("Keil")) : kind == text)
            return &row;
    }
    return nullptr;
}

QString ProjectImporters::libraryPath(const QString &kind)
{
    const ImportKind *row = kindOf(kind);
    if (!row)
        return QString();
    // For "IAR" this is the installation directory followed by "/bin/importIAR.so".
    return installDirectory().toString() + QStringLiteral("/bin/") + QLatin1String(row->library) +
           QLatin1String(libraryExtension);
}

QString ProjectImporters::startDirectory() const
{
    if (ProjectSystem *system = m_window.projectSystem()) {
        ProjectElement *solution = system->solution();
        return solution ? system->elementFileDirectory(solution, m_window.buildConfiguration(), true) : QString();
    }
    const EnvironmentPropertyValue *value = environmentSetting(QStringLiteral("Environment/General/Solution Directory"));
    return value ? value->propertyValue() : QString();
}

// True means that no solution stands in the way, also when there is no project system. Both steps
// that can refuse come first, so a refusal leaves the target interface and the project system's
// solution alone.
bool ProjectImporters::closeOpenSolution()
{
    ProjectSystem *system = m_window.projectSystem();
    if (!system)
        return true;
    if (!m_window.confirmStopDebugging())
        return false;
    if (StudioSolution *open = m_window.solution(); open && !open->tryCloseSolution(QStringLiteral("Close")))
        return false;
    m_window.connectTargetInterface(nullptr, true, nullptr, QString());
    // Asked afresh, since the steps above may already have closed it.
    if (system->solution())
        system->closeSolution();
    return true;
}

// The open solution stays until there is something to import: a file was
// chosen and its kind's plug-in made an importer. Cancelling the question,
// a missing plug-in or a refused close leave it as it was.
void ProjectImporters::runImport(const QString &kind)
{
    const ImportKind *row = kindOf(kind);
    if (!row)
        return;
    const QString input = askInputFile(&m_window, QLatin1String(row->caption), startDirectory(),
                                       QLatin1String(row->filter));
    if (input.isEmpty())
        return;
    // The caller's kind is passed, not the row's, which keeps the two Keil variants distinct.
    runPlugin(kind, libraryPath(kind), input);
}

void ProjectImporters::runPlugin(const QString &kind, const QString &library, const QString &input)
{
    LibraryHandle handle = openLibrary(library);
    if (!handle) {
        m_window.displayError(QStringLiteral("error loading dll: ") + libraryError());
        return;
    }
    const auto make = reinterpret_cast<MakeImporterFunction>(librarySymbol(handle, "mkImporter"));
    const auto release = reinterpret_cast<DeleteImporterFunction>(librarySymbol(handle, "delImporter"));
    // The helper is deleted through its virtual destructor once the plug-in
    // is done with it. It works on the window's project system, which
    // stays while the solution in it is closed.
    std::unique_ptr<ImportProjectHelperFunctions> helper = m_window.createImportHelper();
    // Without delImporter nothing is made, because the importer could not be given back to the
    // plug-in that allocated it.
    ProjectImporter *importer = make && release && helper ? make(helper.get(), kind) : nullptr;
    if (!importer) {
        closeLibrary(handle);
        m_window.displayError(QStringLiteral("failed to create importer"));
        return;
    }
    QString errorText;
    QString solutionPath;
    const bool closed = closeOpenSolution();
    if (closed) {
        // The log is the import's from here on; an import that never began
        // (no plug-in, no importer, the close refused) leaves the old one.
        if (StudioBuildCommands *builds = m_window.builds())
            builds->clearAndShowBuildLog();
        // The handler finishes before the library is unloaded, so an exception object whose code
        // lives in the plug-in is destroyed while that code is still mapped.
        try {
            solutionPath = importer->import(input, errorText);
        } catch (...) {
            // Whatever the plug-in throws ends the import, not the IDE.
            errorText = QStringLiteral("The importer failed on ") + input;
        }
        // Runs after a failure too, so a half-built solution does not stay in the project system.
        if (ProjectSystem *system = m_window.projectSystem(); system && system->solution())
            system->closeSolution();
    }
    // The importer's code is in the library and it was given a pointer to the helper: it goes
    // first, then the library, then the helper.
    release(importer);
    closeLibrary(handle);
    helper.reset();
    // A refused close returns only here, after the plug-in has been cleaned up.
    if (!closed)
        return;
    if (!errorText.isEmpty()) {
        m_window.displayError(errorText, true);
        return;
    }
    // Neither an error nor a path: there is nothing to open.
    if (solutionPath.isEmpty())
        return;
    if (StudioSolution *open = m_window.solution())
        open->openSolution(solutionPath, false);
    if (ProjectSystem *system = m_window.projectSystem())
        if (ProjectWindowInterface *projects = m_window.projectWindow())
            projects->saveSolution(system);
}
