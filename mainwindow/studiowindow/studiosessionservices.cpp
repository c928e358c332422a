// The source location's session services: loading and unloading symbols,
// the search-path dialog, the session's search path and settings, the
// environment options dialog and the active project's tool-chain directory.

#include "mainwindow/studiowindow/studiosourcelocation.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugsearchpathdialog.h"
#include "framework/options/environmentoptionsdialog.h"
#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/controls/studiostatusbar.h"

#include <QIcon>

#include <memory>

namespace {

const QString globalSourcePathKey = QStringLiteral("Environment/Debugger/Source Path");
const QString loadSymbolsCaption = QStringLiteral("Load Symbols");

ProjectElement *activeProjectOf(StudioWindow *window)
{
    ProjectWindowInterface *projects = window->projectWindow();
    return projects ? projects->activeProject() : nullptr;
}

// The equals sign is part of the prefix so that a key cannot match a longer one: "Path" gives
// "Path=", which fits "Path=a" but not "PathMap=b".
QString keyPrefix(const QString &key)
{
    return key + QLatin1Char('=');
}

} // namespace

// ---- Symbols

QString StudioSourceLocation::symbolFile(const QString &caption)
{
    // The chooser starts in the active project's directory, or is given an empty one when the
    // project system or an active project is missing. Both callers take an empty result as no
    // choice and stop.
    ProjectSystem *system = m_window->projectSystem();
    ProjectElement *project = activeProjectOf(m_window);
    const QString directory = system && project ? system->elementDirectory(project) : QString();
    return m_chooser->openFileName(m_window, caption, directory, m_window->debugFileFilter());
}

void StudioSourceLocation::debugLoadSymbols()
{
    const QString file = symbolFile(loadSymbolsCaption);
    if (file.isEmpty())
        return;
    bool accepted = false;
    const QString address = m_chooser->text(loadSymbolsCaption, QStringLiteral("Enter Load Address"), &accepted);
    // A cancelled address ends the command: nothing is evaluated or loaded.
    if (!accepted)
        return;
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    if (!debugger)
        return;
    try {
        DebugContext context;
        context.frame = currentDebugContext();
        DebugValue value;
        // The address is an expression, so the debugger evaluates it first; one that fails to
        // parse throws here and no symbols are loaded. Without a current frame a null context is
        // passed instead of one with an empty frame.
        debugger->evaluate(context.frame ? &context : nullptr, address, value);
        debugger->loadSymbols(Path(file), value.rawBits(), ~quint64(0));
    } catch (const ParserException &error) {
        // Only parser errors end here, as a status bar message; other exceptions pass on to the
        // caller.
        if (StudioStatusBar *bar = m_window->studioStatusBar())
            bar->error(error.message());
    }
}

void StudioSourceLocation::debugUnLoadSymbols()
{
    const QString file = symbolFile(QStringLiteral("UnLoad Symbols"));
    if (file.isEmpty())
        return;
    // Unloading goes by the file alone, so no address is asked for.
    if (SymbolicDebuggerInterface *debugger = m_window->debugger())
        debugger->unloadSymbols(Path(file));
}

// ---- Search paths

void StudioSourceLocation::debugEditSearchPaths()
{
    EnvironmentPropertyValue *global = environmentSetting(globalSourcePathKey);
    // The dialog is given the current values and is read back only after it was accepted, so
    // cancelling changes nothing. A missing global setting is shown as an empty list and not
    // written back.
    auto dialog = std::make_unique<DebugSearchPathDialog>(global ? global->listValue() : QStringList(),
                                                          m_debugSearchPath, m_fileMap, m_searchPathOption, m_window);
    if (dialog->exec() != QDialog::Accepted)
        return;
    if (global)
        global->setStringList(dialog->globalSearchPath());
    m_debugSearchPath = dialog->sessionSearchPath();
    m_fileMap = dialog->fileMap();
    m_searchPathOption = dialog->useMatchingRootDirectories();
    // Files located so far were found with the earlier paths, so they are dropped once all the new
    // values are in place.
    m_window->clearLocatedFiles();
}

void StudioSourceLocation::setDebugSearchPath(const QStringList &paths)
{
    // A list holding one empty string, as splitting an empty text gives, counts as no paths. Only
    // that exact case is handled: a list of "" and "a" is kept as it is.
    if (paths.size() == 1 && paths.constFirst().isEmpty())
        m_debugSearchPath.clear();
    else
        m_debugSearchPath = paths;
}

// ---- Session settings: "key=value" entries, the first of a key counting.

QString StudioSourceLocation::sessionSetting(const QString &key, const QString &defaultValue) const
{
    const QString prefix = keyPrefix(key);
    for (const QString &entry : m_sessionSettings) {
        // Everything after the first equals sign is the value: for key "a", the entry "a=b=c"
        // gives "b=c". An entry "a=" gives an empty string, not the default.
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return defaultValue;
}

void StudioSourceLocation::setSessionSetting(const QString &key, const QString &value)
{
    const QString prefix = keyPrefix(key);
    for (QString &entry : m_sessionSettings) {
        if (!entry.startsWith(prefix))
            continue;
        // Setting the value it already has emits no signal.
        if (QStringView(entry).mid(prefix.size()) == value)
            return;
        // The loop variable is a reference, so this rewrites the list entry in place and keeps its
        // position. It is written before the signal, so a receiver that reads the setting gets the
        // new value, and the loop is left right after.
        entry = prefix + value;
        Q_EMIT sessionSettingChanged(key, value);
        return;
    }
    m_sessionSettings.append(prefix + value);
    Q_EMIT sessionSettingChanged(key, value);
}

void StudioSourceLocation::removeSessionSetting(const QString &key)
{
    const QString prefix = keyPrefix(key);
    for (qsizetype index = 0; index < m_sessionSettings.size(); ++index) {
        if (m_sessionSettings.at(index).startsWith(prefix)) {
            // Removal shifts the later entries, so the loop must not go on with this index; it
            // returns at once. No signal is emitted, and an absent key leaves the list unchanged.
            m_sessionSettings.removeAt(index);
            return;
        }
    }
}

// ---- Options and tool chain

void StudioSourceLocation::viewEnvironmentOptionsDialog(const QString &page)
{
    // The dialog is owned here and deleted on return; when the window makes none, the command does
    // nothing.
    std::unique_ptr<EnvironmentOptionsDialog> dialog(m_window->newEnvironmentOptionsDialog());
    if (!dialog)
        return;
    dialog->setWindowIcon(QIcon());
    // The page is chosen first because exec() does not return until the dialog is closed.
    dialog->showPage(page);
    dialog->exec();
}

// Resolves the property for the active project under the window's current build configuration. The
// result is empty without a project system, an active project or a definition of the property.
QString StudioSourceLocation::toolchainDirectory() const
{
    ProjectSystem *system = m_window->projectSystem();
    ProjectElement *project = activeProjectOf(m_window);
    if (!system || !project)
        return QString();
    const PropertyClass *definition = system->findPropertyClass(QStringLiteral("build_toolchain_directory"));
    return definition ? system->resolvedPropertyValue(project, definition, m_window->buildConfiguration())
                      : QString();
}

// ---- The window's slots

void StudioWindow::debugLoadSymbols()
{
    if (StudioSourceLocation *location = sourceLocation())
        location->debugLoadSymbols();
}

void StudioWindow::debugUnLoadSymbols()
{
    if (StudioSourceLocation *location = sourceLocation())
        location->debugUnLoadSymbols();
}

void StudioWindow::debugEditSearchPaths()
{
    if (StudioSourceLocation *location = sourceLocation())
        location->debugEditSearchPaths();
}
