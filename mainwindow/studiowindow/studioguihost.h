#pragma once

#include "support/gui/guihost.h"

class StudioWindow;

// The main window as the host of the GUI libraries below it: answers their
// questions from the window and the program-wide history lists. Installed
// by the window's constructor; its destruction (before the window's
// children go) uninstalls it, so guiHost() never answers a dead window.
class StudioGuiHost : public GuiHost
{
    Q_OBJECT
public:
    explicit StudioGuiHost(StudioWindow *window);

    QWidget *mainWindow() const override;
    QIcon mainWindowIcon() const override;
    MacroTable *macroTable() const override;
    ProjectSystem *projectSystem() const override;
    ProjectElement *activeProject() const override { return nullptr; }
    void closeActiveMenu() override {}
    void openLink(const QString &text) override { Q_UNUSED(text); }
    int mainWindowState() const override;
    QStringList perspectiveNames() const override;
    void openFile(const QString &path) override;
    BookmarkHistory *recentFilesHistory() const override;
    BookmarkHistory *recentProjectsHistory() const override;
    // The editor's colour-scheme page (studiowindowcolorscheme.cpp).
    QWidget *createColorSchemesPage(QWidget *parent) override;

private:
    StudioWindow *m_window;
};
