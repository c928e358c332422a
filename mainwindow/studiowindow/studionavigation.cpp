/*
 * Creates the source navigator, References and Symbols dock windows and serves as the navigation
 * host that navigation code calls back into. Requests for locations, file lines and object files
 * go to the main window, while language questions go through its language client, so an answer is
 * only as available as the part behind it. Those parts are looked up at the time of the call. The
 * constructor installs the object in the shared host slot once its windows are placed, and the
 * destructor takes it out again.
 */
#include "mainwindow/studiowindow/studionavigation.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "editor/core/codeedit.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofindservices.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "languageserver/position.h"
#include "navigation/references/referenceswindow.h"
#include "navigation/symbols/sourcenavigatorwindow.h"
#include "navigation/symbols/symboltreewidget.h"

StudioNavigation::StudioNavigation(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioNavigation"));
    m_navigator = new SourceNavigatorWindow(tr("Source Navigator"), *sourceNavigatorIcon(), "SourceNavigatorWindow",
                                            window, "SourceNavigatorWindow");
    placeDockWindowClosed(window, m_navigator);
    m_references = new ReferencesWindow(tr("References"), *editFindReferencesIcon(), "ReferencesWindow", window,
                                        "ReferencesWindow");
    placeDockWindowClosed(window, m_references);
    m_symbols = new SymbolsWindow(tr("Symbols"), QIcon(*groupBySectionPixmap()), "SymbolsWindow", window,
                                  "SymbolsWindow");
    placeDockWindowClosed(window, m_symbols);
    setNavigationHost(this);
    installSymbolTreeFactory();
}

StudioNavigation::~StudioNavigation()
{
    // Compared first because the slot may hold a newer host: with A made and then B, destroying A
    // must leave B installed.
    if (navigationHost() == this)
        setNavigationHost(nullptr);
}

void StudioNavigation::openLocation(int line, int character, const QString &uri)
{
    // Line and character are passed on unchanged, so callers must already count them the way the
    // main window does.
    LanguageServer::Position position;
    position.line = line;
    position.character = character;
    m_window->goToLocation(position, uri);
}

void StudioNavigation::goToDeclaration(int line, int character, const QString &uri)
{
    LanguageServer::Position position;
    position.line = line;
    position.character = character;
    // Without a language client the request is dropped silently; there is no fallback to a plain
    // text search.
    if (StudioLanguageClient *client = studioLanguageClient(m_window))
        client->goToDeclaration(position, uri);
}

void StudioNavigation::fileLines(const Path &path, QStringList &lines)
{
    // Assigns rather than appends: whatever the caller had in the list is gone afterwards.
    lines = m_window->fileLines(path);
}

LanguageServer::Server *StudioNavigation::languageServer()
{
    StudioLanguageClient *client = studioLanguageClient(m_window);
    return client ? client->languageServerForKind(1) : nullptr;
}

ObjectFileInterface *StudioNavigation::openObjectFile(const Path &path, bool sectionsOnly)
{
    return m_window->openObjectFile(path, sectionsOnly);
}

void StudioNavigation::releaseObjectFile(ObjectFileInterface *file)
{
    // Null is accepted, so the result of a failed open can be handed back untested.
    if (file)
        m_window->closeObjectFile(file);
}

ObjectFileInterface *StudioNavigation::activeObjectFile(bool sectionsOnly)
{
    StudioToolsMenu *tools = StudioToolsMenu::of(m_window);
    return tools ? tools->activeObjectFile(sectionsOnly) : nullptr;
}

QStringList StudioNavigation::debuggerLoadFileNames()
{
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    // Not loadFileNames: gdb holds the program's symbols itself, and its
    // program still has an object file to list.
    return debugger ? debugger->loadedFiles() : QStringList();
}

CodeEdit *StudioNavigation::locateSourceFile(const QString &loadFile, const Path &path)
{
    return m_window->locateSourceFile(loadFile, path);
}

void StudioNavigation::focusEdit(CodeEdit *editor)
{
    if (editor)
        m_window->focusEdit(editor);
}

void StudioNavigation::findInFiles(const FindParameters &parameters)
{
    // The cast from QObject to the service interface gives null both for an unregistered window
    // and for one without that interface; either way no search starts.
    if (auto *find = dynamic_cast<FindWindowService *>(LaterObjects::instance().object(QStringLiteral("FindWindow"))))
        find->search(parameters, false);
}

StudioNavigation *studioNavigation(const StudioWindow *window)
{
    // Found by object name among direct children, so the name set in the constructor and this one
    // must stay equal.
    return window ? window->findChild<StudioNavigation *>(QStringLiteral("StudioNavigation"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}
