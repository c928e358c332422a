// The window's own entries to the file, new-item and configuration
// commands: hooks that other code reaches on the window, passed on to the
// collaborators that hold the commands.

#include "mainwindow/studiowindow/studiowindowfilecommands.h"

#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/studioconfigurationcommands.h"
#include "mainwindow/studiowindow/studiofilecommands.h"
#include "mainwindow/studiowindow/studionewitems.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "widgets/actions/studioaction.h"

#include <QCursor>

void createFileAndProjectCommands(StudioWindow *window)
{
    auto *files = new StudioFileCommands(window);
    new StudioNewItems(window);
    new StudioConfigurationCommands(window);
    for (const char *name : {"OpenPackagesDirectory", "OpenSamplesDirectory", "OpenTargetsDirectory",
                             "OpenStudioDirectory", "OpenProjectDirectory", "OpenStudioUserDirectory"}) {
        if (auto *command = qobject_cast<StudioAction *>(tableCommand(name)))
            // By signature: the GUI build's table connects the same pair
            // and must see this connection to leave it single.
            QObject::connect(command, SIGNAL(activated()), files, SLOT(openInFileExplorer()));
    }
}

void StudioWindow::runProjectOpenDialog(QWidget *parent, int kind)
{
    if (StudioFileCommands *files = StudioFileCommands::of(this))
        files->runProjectOpenDialog(parent, kind);
}

void StudioWindow::fileOpenFileClicked()
{
    if (StudioFileCommands *files = StudioFileCommands::of(this))
        files->fileOpenFileClicked();
}

void StudioWindow::addNewFileToActiveProject()
{
    if (StudioNewItems *items = StudioNewItems::of(this))
        items->addNewFileToActiveProject();
}

QMenu *StudioWindow::createPopupMenu()
{
    // The dock menu runs here and stays; Qt would delete a menu answered.
    if (StudioFileCommands *files = StudioFileCommands::of(this))
        files->showDockMenu(QCursor::pos());
    return nullptr;
}
