#include "mainwindow/studiowindow/studioguihost.h"

#include "help/historymanager.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"

StudioGuiHost::StudioGuiHost(StudioWindow *window) : m_window(window) {}

QWidget *StudioGuiHost::mainWindow() const
{
    return m_window;
}

QIcon StudioGuiHost::mainWindowIcon() const
{
    return m_window->windowIcon();
}

MacroTable *StudioGuiHost::macroTable() const
{
    return m_window->macroTable();
}

ProjectSystem *StudioGuiHost::projectSystem() const
{
    return m_window->projectSystem();
}

int StudioGuiHost::mainWindowState() const
{
    return m_window->state();
}

QStringList StudioGuiHost::perspectiveNames() const
{
    return m_window->perspectives();
}

void StudioGuiHost::openFile(const QString &path)
{
    m_window->openFile(path, 0);
}

BookmarkHistory *StudioGuiHost::recentFilesHistory() const
{
    return fileHistory;
}

BookmarkHistory *StudioGuiHost::recentProjectsHistory() const
{
    return projectHistory;
}
