#include "mainwindow/studiowindow/studioeditorhost.h"

#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "build/buildlog.h"
#include "mainwindow/studiowindow/outsidewaits.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studionavigation.h"
#include "navigation/references/referenceswindow.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentsettings.h"
#include "support/bookmark.h"
#include "support/path.h"

#include <QAction>
#include <QFileInfo>
#include <QUrl>

StudioEditorHost::StudioEditorHost(StudioWindow *window, QObject *parent)
    : QObject(parent), m_window(window), m_debugWindows(window), m_debugger(window)
{
    setEditorHost(this);
}

StudioEditorHost::~StudioEditorHost()
{
    if (editorHost() == this)
        setEditorHost(nullptr);
}

int StudioEditorHost::nestedEventDepth() const
{
    return OutsideWaits::waitDepth();
}

EditorDebugger *StudioEditorHost::editorDebugger()
{
    return m_debugger.current() ? &m_debugger : nullptr;
}

void StudioEditorHost::requestDefinition(const CodeEditBufferPosition &position, const Path &path,
                                         LanguageServer::Server *server)
{
    if (StudioLanguageClient *client = studioLanguageClient(m_window))
        client->goToDefinition(position, path, server);
}

void StudioEditorHost::requestDeclaration(const CodeEditBufferPosition &position, const Path &path,
                                          LanguageServer::Server *server)
{
    if (StudioLanguageClient *client = studioLanguageClient(m_window))
        client->goToDeclaration(position, path, server);
}

void StudioEditorHost::requestRename(const CodeEditBufferPosition &position, const QString &uri,
                                     const QString &newName, LanguageServer::Server *server)
{
    // The editor names its document by URI; the client's editor form takes
    // the file, whose URI it makes the same way.
    const QUrl url(uri);
    if (!url.isLocalFile())
        return;
    if (StudioLanguageClient *client = studioLanguageClient(m_window))
        client->renameSymbol(position, Path(url.toLocalFile()), newName, server);
}

void StudioEditorHost::findReferences(const QString &uri, const CodeEditBufferPosition &position)
{
    StudioNavigation *navigation = studioNavigation(m_window);
    ReferencesWindow *window = navigation ? navigation->referencesWindow() : nullptr;
    if (!window)
        return;
    LanguageServer::Position start;
    start.line = position.line;
    start.character = position.column;
    window->findReferences(uri, start);
}

void StudioEditorHost::applyDocumentChanges(const JSON::Value &edit)
{
    if (StudioLanguageClient *client = studioLanguageClient(m_window))
        client->applyDocumentChanges(edit);
}

bool StudioEditorHost::goToBookmarkWithSnapback(const Path &path, int line, int column, const QString &textToSelect)
{
    StudioBrowsing *browsing = studioBrowsing(m_window);
    if (!browsing)
        return false;
    const Bookmark place(path, line, column < 0 ? 1 : column, QString(), 0, 0, 0, QString(), 0);
    return browsing->goToBookmarkWithSnapback(place, textToSelect) != nullptr;
}

void StudioEditorHost::findInFiles()
{
    Actions *actions = Actions::current();
    QAction *command = actions ? actions->findCommand(QStringLiteral("ToolFindInFiles")) : nullptr;
    if (command && command->isEnabled())
        command->trigger();
}

void StudioEditorHost::switchSourceHeader(const Path &path)
{
    if (StudioLanguageClient *client = studioLanguageClient(m_window))
        client->switchSourceHeader(path);
}

bool StudioEditorHost::hasWebSearches()
{
    StudioToolsMenu *tools = StudioToolsMenu::of(m_window);
    return tools && tools->hasSearchProviders();
}

void StudioEditorHost::addWebSearches(QMenu *menu)
{
    if (StudioToolsMenu *tools = StudioToolsMenu::of(m_window))
        tools->addSearchProvidersTo(menu);
}

ProjectElement *StudioEditorHost::elementForFile(const Path &path)
{
    ProjectSystem *system = m_window->projectSystem();
    if (!system || !system->solution() || path.isEmpty())
        return nullptr;
    ProjectElement *element = system->findElementForFile(system->solution(), m_window->buildConfiguration(), path);
    return element && system->isFile(element) ? element : nullptr;
}

bool StudioEditorHost::isCOrCppFile(ProjectElement *element)
{
    ProjectSystem *system = m_window->projectSystem();
    return element && system
        && isCOrCppFileExtension(QFileInfo(system->elementFileName(element)).suffix().toLower());
}

bool StudioEditorHost::canCheckSyntax(ProjectElement *element)
{
    ProjectSystem *system = m_window->projectSystem();
    return element && system && system->canCheckSyntax(element, m_window->buildConfiguration());
}

void StudioEditorHost::runSyntaxChecker(ProjectElement *element)
{
    if (StudioToolsMenu *tools = StudioToolsMenu::of(m_window); tools && element)
        tools->checkSyntax(element);
}

BuildLogSink *StudioEditorHost::codeFormatterLog()
{
    StudioToolsMenu *tools = StudioToolsMenu::of(m_window);
    BuildLog *log = tools ? tools->codeFormatterLog() : nullptr;
    return log ? log->sink() : nullptr;
}
