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
        if (!loaders.isEmpty())
            addGroup(QStringLiteral("Loader Configurations"), loaders, *privateConfigurationPixmap());
    }
    if (!text.isEmpty())
        setCurrentText(text);
    else if (previousIndex != 0 && previousIndex >= 0)
        setCurrentText(previousText);
    else
        setCurrentIndex(0);
}
