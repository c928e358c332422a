// The favourite properties of the Project window's context menu: one entry
// per favourite value an element sets in "Common" and in the
// configurations the build configuration inherits, each editing its own
// copy of the value through a delegate that belongs to the menu.

#include "projectexplorer/window/projectwindowcontextmenu.h"

#include "projectexplorer/tree/projectexplorerimages.h"
#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectwindow.h"
#include "projectexplorer/window/propertyeditordelegate.h"

#include "icons/iconregistry.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "widgets/menus/studiopopupmenu.h"

// Fills a menu in two steps: addFavoriteProperties picks the configurations and where their
// entries go, and addFavoriteEntries filters the values of one configuration and turns each match
// into an action. Common's entries go straight into the given menu, unless the common-folder
// setting puts them in a submenu like those of the inherited configurations. Both return how much
// they added, and a zero from the inner one drops the submenu. The outer total mixes direct
// entries with submenus, so it tells whether anything was added, not how many values.
int ProjectWindowContextMenu::addFavoriteProperties(StudioPopupMenu *menu, ProjectElement *element)
{
    ProjectSystem *system = systemOf(element);
    if (!element || !system || !ProjectExplorerSettings::flag("Context Menu Show Favorites"))
        return 0;
    QStringList configurations = system->inheritedConfigurations(element, configuration());
    int count = 0;
    // With two favourites in Common and one of two inherited configurations having some, the
    // setting off gives 2 + 1 = 3; with it on, Common is the first submenu and the count is 1 + 1
    // = 2.
    if (ProjectExplorerSettings::flag("Context Menu Common Folder"))
        configurations.prepend(QStringLiteral("Common"));
    else
        count = addFavoriteEntries(menu, element, QStringLiteral("Common"));
    for (const QString &name : configurations) {
        auto submenu = std::make_unique<StudioPopupMenu>(menu);
        // On zero the unique_ptr deletes the submenu as the loop moves on, so no empty submenu
        // shows; otherwise ownership is released below.
        if (addFavoriteEntries(submenu.get(), element, name) == 0)
            continue;
        submenu->setTitle(name);
        submenu->setIcon(QIcon(*projectExplorerImage(QStringLiteral("configurationPixmap"))));
        submenu->removeShortcuts();
        menu->addMenu(submenu.release());
        ++count;
    }
    return count;
}

int ProjectWindowContextMenu::addFavoriteEntries(StudioPopupMenu *menu, ProjectElement *element,
                                                 const QString &configurationName)
{
    ProjectSystem *system = systemOf(element);
    if (!element || !system || !ProjectExplorerSettings::flag("Context Menu Show Favorites"))
        return 0;
    const QStringList favorites = ProjectExplorerSettings::list("Favorite Properties");
    ProjectElement *configurationElement = element->configuration(configurationName);
    if (!configurationElement)
        return 0;
    const std::unique_ptr<PropertyValueList> values =
        system->configurationSettingValues(element, configurationElement);
    int count = 0;
    for (const PropertyValue *value : *values) {
        const PropertyClass *definition = value ? value->propertyClass() : nullptr;
        if (!definition || !favorites.contains(definition->name(), Qt::CaseSensitive))
            continue;
        // A non-configurable property is offered under Common only, even if another configuration
        // yields a value for it.
        if (!definition->isConfigurable() && configurationName != QLatin1String("Common"))
            continue;
        const FavoriteEntryText text = favoriteEntryText(definition->shortDescription(), ProjectItem::propertyDisplayText(value));
        QAction *entry = menu->addAction(*favoritesIcon(), text.text);
        if (!text.toolTip.isEmpty())
            entry->setToolTip(text.toolTip);
        // The delegate is the menu's: it goes when the menu goes.
        auto *delegate = new PropertyEditorDelegate(*value, &w, menu);
        // The delegate is also the receiver, so Qt drops the connection when it is destroyed.
        QObject::connect(entry, &QAction::triggered, delegate, &PropertyEditorDelegate::editProperty);
        ++count;
    }
    return count;
}
