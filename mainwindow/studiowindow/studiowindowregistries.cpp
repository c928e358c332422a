// The registries the main window fills while it is built: the history
// lists, the file types, the colouring parsers and the built-in tools.

#include "mainwindow/studiowindow/studiofiletypeactions.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include "build/builtintools.h"
#include "help/historymanager.h"
#include "framework/documents/concretefiletypes.h"
#include "mainwindow/studiowindow/standinparsers.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/productidentity.h"

namespace {

struct HistoryRow
{
    HistoryManager **list;
    const char *key;
    int mode;
};

} // namespace

// The lists outlive every window: a later window in the same process (tests
// build several) finds them made and keeps them.
void StudioWindow::createHistoryLists()
{
    const HistoryRow rows[] = {
        {&fileHistory, "Environment/File History", 0},
        {&projectHistory, "Environment/Project History", 0},
        {&browserHistory, "Environment/Browser/History", 1},
        {&browserFavorites, "Environment/Browser/Favorites", 1},
        {&autoAddedFavorites, "Environment/Browser/Favorites Auto Added", 1},
        {&packageDocuments, "", 1},
        {&taskHistory, "Environment/Task History", 1},
        {&rssHistory, "Environment/RSS History", 1},
        {&waypointHistory, "", 1},
        {&extraHistory, "", 0},
    };
    for (const HistoryRow &row : rows) {
        if (!*row.list)
            *row.list = new HistoryManager(QString::fromLatin1(row.key), row.mode);
    }
}

void StudioWindow::registerFileTypes()
{
    registerStudioFileTypes(m_fileTypes, new StudioFileTypeActions(this), cppSupported(), QString::fromLatin1(extraAssemblerSuffix()));
    FileTypes::setInstance(&m_fileTypes);
}

// The parser registry is program-wide and outlives the window: it is
// filled once.
void StudioWindow::registerParsersAndTools()
{
    static bool parsersRegistered = false;
    if (!parsersRegistered) {
        registerCodeEditParsers();
        parsersRegistered = true;
    }
    m_builtInTools = createInternalTools(this);
}
