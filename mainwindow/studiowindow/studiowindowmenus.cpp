// The window's entries to its GUI build and to the menus rebuilt when they
// open; the work is StudioMenus' (studiomenus.h).

#include "mainwindow/studiowindow/studiomenus.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "widgets/menus/studiopopupmenu.h"

namespace {

// Looks the popup up by object name among the window's descendants and passes it to the given
// StudioMenus member, so the AboutToShow methods differ only in a name and a fill function. The
// name must equal the menu's objectName exactly. A missing menu or a window without StudioMenus
// changes nothing.
template <typename Fill>
void fillMenu(StudioWindow *window, const char *name, Fill fill)
{
    StudioMenus *menus = StudioMenus::of(window);
    auto *menu = window->findChild<StudioPopupMenu *>(QLatin1String(name));
    if (menus && menu)
        (menus->*fill)(menu);
}

} // namespace

void StudioWindow::createGUI()
{
    if (StudioMenus *menus = StudioMenus::of(this))
        menus->build();
}

void StudioWindow::logMenuAboutToShow()
{
    fillMenu(this, "LogMenu", &StudioMenus::fillLogMenu);
}

void StudioWindow::toolbarMenuAboutToShow()
{
    fillMenu(this, "ToolbarMenu", &StudioMenus::fillToolbarMenu);
}

void StudioWindow::activeProjectMenuAboutToShow()
{
    fillMenu(this, "ActiveProjectMenu", &StudioMenus::fillActiveProjectMenu);
}

// The object name looked up is BuildConfigurationMenu, which does not follow the method's own
// name.
void StudioWindow::activeConfigurationMenuAboutToShow()
{
    fillMenu(this, "BuildConfigurationMenu", &StudioMenus::fillConfigurationMenu);
}

void StudioWindow::activePerspectiveMenuAboutToShow()
{
    fillMenu(this, "ActivePerspectiveMenu", &StudioMenus::fillPerspectiveMenu);
}
