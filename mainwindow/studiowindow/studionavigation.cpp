#include "mainwindow/studiowindow/studionavigation.h"

#include "icons/iconregistry.h"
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
    setNavigationHost(this);
    installSymbolTreeFactory();
}

StudioNavigation::~StudioNavigation()
{
    if (navigationHost() == this)
        setNavigationHost(nullptr);
}

void StudioNavigation::openLocation(int line, int character, const QString &uri)
{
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
    if (StudioLanguageClient *client = studioLanguageClient(m_window))
        client->goToDeclaration(position, uri);
}

void StudioNavigation::fileLines(const Path &path, QStringList &lines)
{
    lines = m_window->fileLines(path);
}

LanguageServer::Server *StudioNavigation::languageServer()
{
    StudioLanguageClient *client = studioLanguageClient(m_window);
    return client ? client->languageServerForKind(1) : nullptr;
}

StudioNavigation *studioNavigation(const StudioWindow *window)
{
    return window ? window->findChild<StudioNavigation *>(QStringLiteral("StudioNavigation"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}
