#include "mainwindow/studiowindow/studiocommandavailability.h"

#include "debugwindows/breakpointwindow.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/documents/edit.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/commandtarget.h"
#include "mainwindow/studiowindow/studiofocuschain.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiolocationlists.h"
#include "mainwindow/studiowindow/studioprinting.h"
#include "mainwindow/studiowindow/studioscriptobject.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "support/desktopservices.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/itemviews/studiolistview.h"

#include <QAction>
#include <QTreeWidget>

#include <iterator>

namespace {

// What a rule asks of the window's state.
enum class Need {
    Nothing,      // never: the command's receiver is not built
    PrintTarget,  // a document that prints itself has the focus
    FileManager,  // a desktop program shows folders
    EditorFile,   // ... and the active editor holds a file
    WebBrowser,   // a desktop program shows web pages
    HelpPage,     // a help page is shown
    ScriptEditor, // the focus is in the editor of a script
    SourceControl, // the solution has a source-control provider
    DocumentFile,  // the active editor holds a file
    Favorite,      // the focused window shows a page or document with a location
    SomethingOpen, // a solution or a document is open
    ShownDock,     // a dock window with a tool bar is shown
    BreakpointGroup, // a group row is selected in the Breakpoints window
    ServerDown,      // a language server stayed down
    PageAddress      // the product names a web address for the rule's page, and a browser shows it
};

struct Rule
{
    const char *command;
    Need need;
    const char *whyNot;
    // PageAddress: the redirect page the command opens (redirectAddress).
    const char *page = nullptr;
};

constexpr const char *noFileManager =
    "No file manager is installed: no desktop program opens folders (a desktop entry for inode/directory).";

constexpr const char *noWebBrowser =
    "No web browser is installed: xdg-open is missing, or no desktop program opens web pages (a desktop entry for "
    "x-scheme-handler/https or text/html) and $BROWSER names none.";

constexpr const char *noPageAddress =
    "This build names no web address for the page: there is nothing to open.";

constexpr const char *noBreakpointGroup =
    "No breakpoint group is selected: select one in the Breakpoints window (New Breakpoint Group makes one).";

constexpr const char *noShownDock =
    "The dock windows are hidden: show them first (View > Toggle Docks).";

// Whether a dock window that has a tool bar is shown: the tool-bar commands
// change nothing a user sees while every such window is hidden.
bool dockToolBarShown()
{
    for (QWidget *widget : StudioDockWindow::dockWindowList()) {
        const auto *dock = qobject_cast<const StudioDockWindow *>(widget);
        if (dock && dock->hasToolBar() && dock->isVisible())
            return true;
    }
    return false;
}

const Rule rules[] = {
    {"ViewFavoriteProperties", Need::Nothing, "Favorite properties are not available in this version."},
    {"ProjectLoadAndInstall", Need::Nothing, "Load and Install is not available in this version."},
    {"SourceControlShowStatus", Need::Nothing, "The source-control status window is not available in this version."},
    {"SourceControlShowHistory", Need::Nothing, "The source-control history is not available in this version."},
    {"SourceControlShowLog", Need::Nothing, "The source-control log is not available in this version."},
    {"SourceControlConfigure", Need::SourceControl,
     "The solution has no source-control provider: connect one first (Source Control > Connect)."},
    {"FilePrintPreview", Need::PrintTarget, "Nothing to preview: put the focus in a document that prints."},
    {"FileSelectInExplorer", Need::EditorFile, noFileManager},
    {"OpenProjectDirectory", Need::FileManager, noFileManager},
    {"OpenPackagesDirectory", Need::FileManager, noFileManager},
    {"OpenSamplesDirectory", Need::FileManager, noFileManager},
    {"OpenTargetsDirectory", Need::FileManager, noFileManager},
    {"OpenStudioDirectory", Need::FileManager, noFileManager},
    {"OpenStudioUserDirectory", Need::FileManager, noFileManager},
    {"HelpFAQ", Need::PageAddress, noWebBrowser, "faq"},
    {"HelpSuggestion", Need::PageAddress, noWebBrowser, "suggestion"},
    {"HelpSupport", Need::PageAddress, noWebBrowser, "support"},
    {"DownloadPackages", Need::PageAddress, noWebBrowser, "packages"},
    {"HelpZorvikHomePage", Need::WebBrowser, noWebBrowser},
    {"BrowserOpenExternal", Need::WebBrowser, noWebBrowser},
    {"HelpSyncContents", Need::HelpPage, "No help page is shown: open one from the Help menu first."},
    {"ScriptRun", Need::ScriptEditor,
     "No script to run: put the keyboard focus in the editor of a script (a .js or .fs file)."},
    {"FileCopyFullPath", Need::DocumentFile, "No document of a file is open: there is no path to copy."},
    {"AddToFavorites", Need::Favorite, "Put the keyboard focus in a document or web page to add it to the favorites."},
    {"FileSaveAll", Need::SomethingOpen, "No solution or document is open: there is nothing to save."},
    {"ViewHideDockToolbars", Need::ShownDock, noShownDock},
    {"ViewShowDockToolbars", Need::ShownDock, noShownDock},
    {"BreakpointEnableGroup", Need::BreakpointGroup, noBreakpointGroup},
    {"BreakpointDisableGroup", Need::BreakpointGroup, noBreakpointGroup},
    {"BreakpointDeleteGroup", Need::BreakpointGroup, noBreakpointGroup},
    {"RestartLanguageServer", Need::ServerDown,
     "No language server is down: clangd runs, or starts when a C or C++ file is opened."},
};

constexpr int ruleCount = int(std::size(rules));

// Whether a need is read from what has the keyboard focus (the focused
// document, the focused window's page) rather than from the window's state.
bool readsFocus(Need need)
{
    switch (need) {
    case Need::PrintTarget:
    case Need::EditorFile:
    case Need::ScriptEditor:
    case Need::DocumentFile:
    case Need::Favorite:
        return true;
    case Need::Nothing:
    case Need::FileManager:
    case Need::WebBrowser:
    case Need::HelpPage:
    case Need::SourceControl:
    case Need::SomethingOpen:
    case Need::ShownDock:
    case Need::BreakpointGroup:
    case Need::ServerDown:
    case Need::PageAddress:
        break;
    }
    return false;
}

} // namespace

StudioCommandAvailability::StudioCommandAvailability(StudioWindow *window)
    : QObject(window), m_window(window), m_fileManager(hasFileManager()), m_webBrowser(hasWebBrowser()),
      m_commands(ruleCount)
{
}

QStringList StudioCommandAvailability::ruledCommands()
{
    QStringList names;
    for (const Rule &rule : rules)
        names.append(QLatin1String(rule.command));
    return names;
}

void StudioCommandAvailability::refresh()
{
    refreshRules(false);
}

void StudioCommandAvailability::refreshStateRules()
{
    refreshRules(true);
}

void StudioCommandAvailability::refreshRules(bool stateOnly)
{
    watchBreakpointSelection();
    for (int row = 0; row < ruleCount; ++row) {
        if (stateOnly && readsFocus(rules[row].need))
            continue;
        QAction *command = tableCommand(rules[row].command);
        if (!command)
            continue;
        if (m_commands[row] != command) {
            m_commands[row] = command;
            // Code elsewhere that enables the command meets the rule again
            // at once (a disabled command's change leaves it as it is).
            connect(command, &QAction::changed, this, [this, row, command] {
                if (command->isEnabled() && !holds(row))
                    apply(row, command);
            });
        }
        apply(row, command);
    }
}

// Choosing a row of the Breakpoints window (the focus may stay in its
// list) decides the group commands at once.
void StudioCommandAvailability::watchBreakpointSelection()
{
    BreakpointWindow *breakpoints = BreakpointWindow::instance();
    QTreeWidget *list = breakpoints ? breakpoints->list() : nullptr;
    if (!list || list == m_breakpointList)
        return;
    m_breakpointList = list;
    connect(list, &QTreeWidget::itemSelectionChanged, this, &StudioCommandAvailability::refresh);
}

void StudioCommandAvailability::apply(int row, QAction *command)
{
    const bool available = holds(row);
    // An available command keeps the state its own rules gave it.
    if (available && commandUnavailableReason(command).isEmpty())
        return;
    setCommandAvailable(command, available, whyNot(row));
}

// A page without an address opens nowhere, with a browser or without.
QString StudioCommandAvailability::whyNot(int row) const
{
    const Rule &rule = rules[row];
    if (rule.need == Need::PageAddress && redirectAddress(QLatin1String(rule.page)).isEmpty())
        return QLatin1String(noPageAddress);
    return QLatin1String(rule.whyNot);
}

bool StudioCommandAvailability::holds(int row) const
{
    switch (rules[row].need) {
    case Need::Nothing:
        return false;
    case Need::PrintTarget: {
        const StudioPrinting *printing = studioPrinting(m_window);
        return printing && printing->printTarget();
    }
    case Need::FileManager:
        return m_fileManager;
    case Need::WebBrowser:
        return m_webBrowser;
    case Need::PageAddress:
        return m_webBrowser && !redirectAddress(QLatin1String(rules[row].page)).isEmpty();
    case Need::EditorFile: {
        const Edit *editor = commandEditor(*m_window);
        return m_fileManager && editor && !editor->path().isEmpty();
    }
    case Need::HelpPage: {
        const StudioLinks *links = studioLinks(m_window);
        return links && !links->currentPage().isEmpty();
    }
    case Need::ScriptEditor: {
        // Every code editor offers the slot; only a script's editor runs.
        const auto *editor = dynamic_cast<const Edit *>(StudioFocusChain::focusObjectWithSlot("runScript()"));
        return editor && StudioScriptObjects::isScriptFile(editor->path());
    }
    case Need::SourceControl:
        return currentSourceControlInterface != nullptr;
    case Need::DocumentFile: {
        const Edit *editor = commandEditor(*m_window);
        return editor && !editor->path().isEmpty();
    }
    case Need::Favorite:
        return StudioLocationLists::favoriteCandidate(*m_window) != nullptr;
    case Need::SomethingOpen:
        return !m_window->solutionFileName().isEmpty() || m_window->activeEditor(false) != nullptr;
    case Need::ShownDock:
        return dockToolBarShown();
    case Need::BreakpointGroup: {
        const BreakpointWindow *breakpoints = BreakpointWindow::instance();
        return breakpoints && breakpoints->selectedGroup();
    }
    case Need::ServerDown: {
        const StudioLanguageClient *client = studioLanguageClient(m_window);
        return client && client->hasServerDown();
    }
    }
    return false;
}

StudioCommandAvailability *studioCommandAvailability(const StudioWindow *window)
{
    return window ? window->findChild<StudioCommandAvailability *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
