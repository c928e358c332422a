#include "projectexplorer/wizards/foldereditors.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectwindow.h"

#include "project/dynamicfolderpropertyvalue.h"
#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "support/filedialogfilters.h"
#include "support/gui/widgethelpers.h"
#include "widgets/controls/studioframe.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

namespace {

QVBoxLayout *paintedMainLayout(StudioDialog *dialog)
{
    StudioFrame *frame = dialog->mainFrame();
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    return layout;
}

void addTitleBand(StudioDialog *dialog, const QString &caption, const QString &title)
{
    dialog->setCaption(caption);
    dialog->addTitle(title);
    if (dialog->titleLabel())
        dialog->titleLabel()->setMinimumWidth(450);
}

QLabel *addLabel(QVBoxLayout *layout, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, layout->parentWidget());
    label->setBuddy(buddy);
    layout->addWidget(label);
    return label;
}

ProjectElement *boundElement(PropertyValue *value)
{
    if (auto *dynamic = dynamic_cast<DynamicFolderPropertyValue *>(value))
        return dynamic->folder();
    auto *project = dynamic_cast<ProjectPropertyValue *>(value);
    return project && project->projectSystem() ? project->element() : nullptr;
}

} // namespace

StudioLineEdit *hintedLineEdit(QWidget *parent, const char *name, const QString &hint)
{
    auto *edit = new StudioLineEdit(parent, name);
    edit->setHintText(hint);
    // The hint stays while the field has the focus.
    edit->setHintAlwaysShown(true);
    return edit;
}

bool isDynamicFolderProperty(const ProjectSystem *system, const PropertyClass *definition)
{
    return system && definition
           && (definition == system->dynamicFolderPathProperty() || definition == system->dynamicFolderFilterProperty()
               || definition == system->dynamicFolderRecurseProperty()
               || definition == system->dynamicFolderExcludeProperty());
}

bool isFolderFilterProperty(const ProjectSystem *system, const PropertyClass *definition)
{
    return system && definition && definition == system->folderFilterProperty();
}

std::unique_ptr<PropertyEditor> createFolderPropertyEditor(PropertyValue *value, QWidget *parent,
                                                           const ProjectSystem *system)
{
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    if (isFolderFilterProperty(system, definition))
        return std::make_unique<FilterEditor>(value, parent);
    if (isDynamicFolderProperty(system, definition))
        return std::make_unique<DynamicFolderEditor>(value, parent);
    return nullptr;
}

FilterEditor::FilterEditor(PropertyValue *value, QWidget *mainWindow, const char *name)
    : PropertyEditor(value, mainWindow, name)
{
    addTitleBand(this, QStringLiteral("Filter"), QStringLiteral("Set Filter"));
    QVBoxLayout *layout = paintedMainLayout(this);
    m_folderLabel = new QLabel(QStringLiteral("Folder:"), mainFrame());
    layout->addWidget(m_folderLabel);
    m_filter = new StudioComboBox(mainFrame(), "FilterEdit:flat");
    m_filter->setEditable(true);
    addLabel(layout, QStringLiteral("&Filter:"), m_filter);
    layout->addWidget(m_filter);
    for (const QString &row : fileDialogFilters().rows)
        m_filter->addItem(filterExtensionsText(row));
    m_filter->setEditText(QString());
    buttonFrame(false);
    setButtons(int(Ok) | DefaultButton, int(Cancel) | EscapeButton);
    addDescriptionLabel();
    setPropertyValue(value);
}

void FilterEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    if (ProjectElement *element = boundElement(value)) {
        m_folderLabel->setText(QStringLiteral("Folder:  ") + element->displayName());
        m_filter->setEditText(value->propertyValue());
    } else {
        m_folderLabel->setText(QStringLiteral("Folder:"));
        m_filter->setEditText(QString());
    }
}

QString FilterEditor::value() const
{
    return m_filter->currentText();
}

DynamicFolderEditor::DynamicFolderEditor(PropertyValue *value, QWidget *mainWindow, const char *name)
    : PropertyEditor(value, mainWindow, name)
{
    resize(sizeForChars(font(), 90, 2));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    addTitleBand(this, QStringLiteral("Dynamic Folder"), QStringLiteral("Set Dynamic Folder Properties"));
    QVBoxLayout *layout = paintedMainLayout(this);
    QWidget *frame = mainFrame();
    m_sourceFolder = new FileSelectorComboBox(1, frame, "DynamicFolderEditorDir:flat");
    m_sourceFolder->lineEdit()->setHintText(QStringLiteral("Where to find the files"));
    m_sourceFolder->lineEdit()->setHintAlwaysShown(true);
    addLabel(layout, QStringLiteral("&Source folder:"), m_sourceFolder->lineEdit());
    layout->addWidget(m_sourceFolder);
    layout->addSpacing(6);
    m_filter = hintedLineEdit(frame, "DynamicFolderEditorFilter:flat", QStringLiteral("Example: *.c;*.cpp"));
    addLabel(layout, QStringLiteral("&Filter specification:"), m_filter);
    layout->addWidget(m_filter);
    layout->addSpacing(6);
    // Both fields carry this object name; code reaches them through members.
    m_exclude = hintedLineEdit(frame, "DynamicFolderEditorFilter:flat", QStringLiteral("Example: subdirectory;*.o"));
    addLabel(layout, QStringLiteral("&Exclude specification:"), m_exclude);
    layout->addWidget(m_exclude);
    layout->addSpacing(7);
    m_recurse = new QCheckBox(QStringLiteral("&Recurse into subdirectories"), frame);
    layout->addWidget(m_recurse);
    layout->addStretch();
    buttonFrame(false);
    setButtons(int(Ok) | DefaultButton, int(Cancel) | EscapeButton);
    setPropertyValue(value);
}

void DynamicFolderEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    ProjectElement *element = boundElement(value);
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    QString path;
    QString filter;
    bool recurse = false;
    QString exclude;
    if (!system || !isDynamicFolderProperty(system, value->propertyClass())
        || !system->dynamicFolderSettings(element, path, filter, recurse, exclude)) {
        path.clear();
        filter.clear();
        recurse = false;
        exclude.clear();
    }
    m_sourceFolder->setFileName(path);
    m_filter->setText(filter);
    m_recurse->setChecked(recurse);
    m_exclude->setText(exclude);
}

QString DynamicFolderEditor::value() const
{
    return QStringLiteral("THIS_SHOULD_NOT_HAPPEN");
}

void DynamicFolderEditor::accept()
{
    ProjectElement *element = boundElement(propertyValue());
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    ProjectWindow *window = ProjectWindow::instance();
    if (system && window && isDynamicFolderProperty(system, propertyValue()->propertyClass())) {
        if (ProjectItem *item = window->itemOf(element))
            window->applyDynamicFolder(item, m_sourceFolder->fileName(), m_filter->text(), m_recurse->isChecked(),
                                       m_exclude->text());
    }
    // The settings are applied: the caller must write no value back.
    reject();
}
