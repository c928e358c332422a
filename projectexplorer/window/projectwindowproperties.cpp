// The Project window's property commands: the editor chooser for one
// value, editing a property row in place, the element's property
// dialog with its changes forgotten on request, stepping through property
// rows, favourites, and the notifications of changed properties and
// projects that queue rows for a properties refresh.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/propertyeditorfactory.h"
#include "properties/propertylistdialog.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QAction>
#include <QDateTime>
#include <QPointer>
#include <QTreeWidgetItemIterator>

namespace projectwindowproperties {

// The configuration a property row's value is set in: its configuration
// node's name, else "Common".
QString rowConfiguration(const ProjectItem *row)
{
    if (const auto *value = dynamic_cast<const ProjectPropertyValue *>(row->propertyValue()))
        return value->configuration();
    const auto *parent = dynamic_cast<const ProjectItem *>(row->parent());
    return parent && parent->isConfigurationNode() ? parent->text(0) : QStringLiteral("Common");
}

// The property row of the owner's key in the configuration, looked up
// again below the owner's row (through its properties and configuration
// nodes), or null when the rows were rebuilt without it.
ProjectItem *findPropertyRow(ProjectItem *ownerRow, const QString &key, const QString &configuration)
{
    if (!ownerRow)
        return nullptr;
    for (int i = 0; i < ownerRow->childCount(); ++i) {
        auto *row = dynamic_cast<ProjectItem *>(ownerRow->child(i));
        if (!row)
            continue;
        if (row->isProperty() && row->propertyValue() && row->propertyValue()->propertyClass()
            && row->propertyValue()->propertyClass()->name() == key && rowConfiguration(row) == configuration)
            return row;
        if (row->isKind(ProjectItem::PropertiesNode) || row->isConfigurationNode()) {
            if (ProjectItem *found = findPropertyRow(row, key, configuration))
                return found;
        }
    }
    return nullptr;
}

// The element shown by the row or by the nearest row above it.
ProjectElement *nearestElement(ProjectItem *row)
{
    for (; row; row = dynamic_cast<ProjectItem *>(row->parent())) {
        if (row->element())
            return row->element();
    }
    return nullptr;
}

void showStatus(const QString &text)
{
    projectExplorerHost()->showMessage(text);
}

} // namespace projectwindowproperties

void ProjectWindow::runPropertyEditor(PropertyValue *value, QString &text, bool &accepted)
{
    text.clear();
    accepted = false;
    if (!value || !value->propertyClass())
        return;
    QWidget *parent = guiHost() ? guiHost()->mainWindow() : nullptr;
    if (std::unique_ptr<PropertyEditor> own = projectExplorerHost()->createPropertyEditor(value, parent))
        runPropertyEditorDialog(std::move(own), value, &text, &accepted);
    else
        editPropertyValueByType(value, parent, &text, &accepted);
    // A cancelled editor leaves no text.
    if (!accepted)
        text.clear();
}

void ProjectWindow::editProperty()
{
    using namespace projectwindowproperties;
    ProjectItem *item = currentItem();
    if (!item || !item->isProperty() || !item->propertyValue() || !item->propertyValue()->propertyClass())
        return;
    // The editor works on a copy: while it runs, a refresh may rebuild the
    // property rows and take the row's own value with them.
    std::unique_ptr<PropertyValue> copy = item->propertyValue()->clone();
    if (!copy)
        return;
    const QString key = copy->propertyClass()->name();
    const QString configuration = rowConfiguration(item);
    ProjectElement *owner = item->propertyOwner();
    QString text;
    bool accepted = false;
    runPropertyEditor(copy.get(), text, accepted);
    if (!accepted)
        return;
    ProjectItem *row = findPropertyRow(itemOf(owner), key, configuration);
    PropertyValue *target = row ? row->propertyValue() : copy.get();
    // For a project property this sets the element's value in its configuration.
    target->setPropertyValue(text);
    if (row)
        row->setText(0, copy->propertyClass()->shortDescription() + QStringLiteral(": ") + text);
    repaintAll();
    refresh(false);
}

void ProjectWindow::focusProperties()
{
    using namespace projectwindowproperties;
    refresh(false);
    ProjectItem *item = currentItem();
    if (!item)
        return;
    QString configuration = QStringLiteral("Common");
    ProjectElement *element = item->element();
    if (item->isConfigurationNode()) {
        configuration = item->text(0);
        element = nearestElement(item);
    }
    if (!element)
        return;
    ProjectSystem *system = element->projectSystem();
    QWidget *parent = guiHost() ? guiHost()->mainWindow() : nullptr;
    auto dialog = std::make_unique<PropertyListDialog>(parent, element, configuration);
    const QDateTime opened = QDateTime::currentDateTime();
    const QPointer<PropertyListDialog> guard(dialog.get());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!guard) {
        (void)dialog.release();
        return;
    }
    dialog.reset();
    if (accepted) {
        requestRefresh(madeItemOf(element), RefreshProperties);
        projectExplorerHost()->checkPackageDependencies();
        return;
    }
    // Only changes made while the dialog was open are offered for forgetting.
    if (!system || system->propertyChangeLog().isEmpty() || system->propertyChangeLog().newest().time < opened)
        return;
    PropertyValue *showAgain = environmentSettings
                                   ? environmentSettings->setting(
                                         QStringLiteral("Project Explorer/Confirm Reject Property Changes"))
                                   : nullptr;
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, this, QString(), QStringLiteral("Confirm forget changes"),
        QStringLiteral("Are you sure you wish to forget changes?"),
        StudioDialog::Yes | StudioMessageBox::SkipWhenFalse,
        StudioDialog::No | StudioDialog::DefaultButton | StudioDialog::EscapeButton, 0, showAgain);
    if (answer != StudioDialog::Yes)
        return;
    system->rollBackPropertyChanges(opened);
    requestRefresh(madeItemOf(element), RefreshProperties);
    projectExplorerHost()->checkPackageDependencies();
}

void ProjectWindow::nextProperty()
{
    ProjectItem *current = currentItem();
    ProjectItem *found = nullptr;
    if (current) {
        QTreeWidgetItemIterator it(current);
        for (++it; *it && !found; ++it) {
            auto *row = dynamic_cast<ProjectItem *>(*it);
            if (row && row->isProperty())
                found = row;
        }
    }
    if (!found) {
        projectwindowproperties::showStatus(QStringLiteral("No more properties"));
        return;
    }
    m_listView->setCurrentItem(found);
    m_listView->scrollToItem(found);
}

void ProjectWindow::previousProperty()
{
    ProjectItem *current = currentItem();
    ProjectItem *found = nullptr;
    for (QTreeWidgetItemIterator it(m_listView); *it && *it != current; ++it) {
        auto *row = dynamic_cast<ProjectItem *>(*it);
        if (row && row->isProperty())
            found = row;
    }
    if (!found) {
        projectwindowproperties::showStatus(QStringLiteral("No previous properties"));
        return;
    }
    m_listView->setCurrentItem(found);
    m_listView->scrollToItem(found);
}

void ProjectWindow::toggleFavorite()
{
    ProjectItem *item = currentItem();
    if (!item || !item->isProperty() || !item->propertyValue() || !item->propertyValue()->propertyClass())
        return;
    EnvironmentPropertyValue *setting =
        ProjectExplorerSettings::value(ProjectExplorerSettings::key("Favorite Properties"));
    if (!setting)
        return;
    const QString key = item->propertyValue()->propertyClass()->name();
    QStringList list = setting->listValue();
    // While favourites are not grouped the row is no favourite, so the key
    // goes in again even when it is listed.
    if (item->isFavoriteProperty())
        list.removeAll(key);
    else
        list.append(key);
    setting->setStringList(list);
}

void ProjectWindow::setPerspective(const QString &perspective)
{
    QAction *command = projectExplorerHost()->command(QStringLiteral("ViewProperties"));
    if (!command)
        return;
    const bool blocked = command->blockSignals(true);
    command->setChecked(perspective == QLatin1String("Properties"));
    command->blockSignals(blocked);
}

void ProjectWindow::projectPropertiesChanged(ProjectElement *element)
{
    requestRefresh(madeItemOf(element), RefreshProperties);
    projectExplorerHost()->checkPackageDependencies();
}

void ProjectWindow::propertyChanged(ProjectElement *element, const QString &, const PropertyClass *)
{
    ProjectItem *item = madeItemOf(element);
    if (!item)
        return;
    requestRefresh(item, RefreshProperties);
    updateFileTexts(item->child(0));
}

void ProjectWindow::projectChanged(ProjectElement *element)
{
    if (ProjectItem *item = madeItemOf(element))
        updateFileTexts(item->child(0));
}

void ProjectWindow::updateFileTexts(QTreeWidgetItem *first)
{
    QTreeWidgetItem *parent = first ? first->parent() : nullptr;
    if (!first || !parent)
        return;
    for (int i = parent->indexOfChild(first); i < parent->childCount(); ++i) {
        auto *row = dynamic_cast<ProjectItem *>(parent->child(i));
        if (!row)
            continue;
        if (row->isFolder())
            updateFileTexts(row->child(0));
        else if (row->isFile())
            row->updateText();
    }
}

void ProjectWindow::setProjectPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                            const QString &configuration, const QString &value)
{
    ProjectElement *project = element;
    while (project && !project->isKind(ProjectElement::Project))
        project = project->parentElement();
    ProjectSystem *system = project ? project->projectSystem() : nullptr;
    if (!system || !definition)
        return;
    system->setPropertyValue(project, definition, configuration, value);
    requestRefresh(madeItemOf(project), RefreshProperties);
    projectExplorerHost()->checkPackageDependencies();
}
