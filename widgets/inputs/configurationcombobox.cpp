/*
 * Fills a combo box with configuration names grouped under title rows. setElement rebuilds the
 * rows for an element and then picks the current one through selectText. Row 0 is a title and
 * stands for the main window's build configuration, which configuration() relies on.
 */
#include "widgets/inputs/configurationcombobox.h"

#include "icons/images.h"
#include "project/projectsystem.h"
#include "support/gui/guihost.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QListWidget>

ConfigurationComboBox::ConfigurationComboBox(QWidget *parent, const char *name)
    : StudioComboBox(parent, name), m_list(new QListWidget(this))
{
    setDuplicatesEnabled(false);
    setInsertPolicy(QComboBox::NoInsert);
    // The model must be set before the view: a QListWidget can't take another model, and setView
    // would try to give it the combo box's old one.
    setModel(m_list->model());
    setView(m_list);
}

void ConfigurationComboBox::addGroup(const QString &title, const QStringList &names, const QPixmap &icon)
{
    new ListBoxTitleQt4(m_list, title);
    for (const QString &name : names)
        new QListWidgetItem(QIcon(icon), name, m_list);
}

void ConfigurationComboBox::setElement(ProjectElement *element, const QString &text)
{
    // Read before the list is cleared, which would lose both.
    const int previousIndex = currentIndex();
    const QString previousText = currentText();
    m_element = element;
    m_list->clear();
    ProjectSystem *system = guiHost()->projectSystem();
    if (system && element) {
        addGroup(QStringLiteral("Public Configurations"),
                 system->configurationNames(element, ProjectSystem::PublicConfigurations), *configurationsPixmap());
        addGroup(QStringLiteral("Private Configurations"),
                 system->configurationNames(element, ProjectSystem::WithCommon | ProjectSystem::PrivateConfigurations),
                 *privateConfigurationPixmap());
        const QStringList loaders = system->configurationNames(element, ProjectSystem::AcceptedConfigurations);
        // The loader title appears only with entries under it, whereas the public and private
        // titles are added even when empty.
        if (!loaders.isEmpty())
            addGroup(QStringLiteral("Loader Configurations"), loaders, *privateConfigurationPixmap());
    }
    setCurrentIndex(0);
    if (!text.isEmpty())
        selectText(text);
    else if (previousIndex > 0)
        selectText(previousText);
}

// Case counts in the search. In an empty list there is no current row (-1), so the text is
// dropped.
void ConfigurationComboBox::selectText(const QString &text)
{
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
    else if (currentIndex() >= 0)
        setItemText(currentIndex(), text);
}

QString ConfigurationComboBox::configuration() const
{
    if (currentIndex() == 0)
        return guiHost()->buildConfiguration();
    return currentText();
}
