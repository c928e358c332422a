#pragma once

// The property editors of folders: the file filter of a folder
// (FilterEditor, a combo box of the file dialogs' pattern lists) and a
// dynamic folder's four settings (DynamicFolderEditor, which applies them
// itself on OK through the Project window and ends rejected, so that its
// caller writes no value).

#include "properties/propertyeditor.h"

#include <memory>

class FileSelectorComboBox;
class ProjectSystem;
class QCheckBox;
class QLabel;
class StudioComboBox;
class StudioLineEdit;

// A line edit with a hint that stays visible while it has the focus.
StudioLineEdit *hintedLineEdit(QWidget *parent, const char *name, const QString &hint);


class FilterEditor : public PropertyEditor
{
    Q_OBJECT

public:
    FilterEditor(PropertyValue *value, QWidget *mainWindow, const char *name = nullptr);

    void setPropertyValue(PropertyValue *value) override;
    QString value() const override;

    QLabel *folderLabel() const { return m_folderLabel; }
    StudioComboBox *filterCombo() const { return m_filter; }

private:
    QLabel *m_folderLabel = nullptr;
    StudioComboBox *m_filter = nullptr;
};

class DynamicFolderEditor : public PropertyEditor
{
    Q_OBJECT

public:
    DynamicFolderEditor(PropertyValue *value, QWidget *mainWindow, const char *name = nullptr);

    void setPropertyValue(PropertyValue *value) override;
    // The editor never yields a single value.
    QString value() const override;

    FileSelectorComboBox *sourceFolderField() const { return m_sourceFolder; }
    StudioLineEdit *filterField() const { return m_filter; }
    StudioLineEdit *excludeField() const { return m_exclude; }
    QCheckBox *recurseBox() const { return m_recurse; }

public Q_SLOTS:
    void accept() override;

private:
    FileSelectorComboBox *m_sourceFolder = nullptr;
    StudioLineEdit *m_filter = nullptr;
    StudioLineEdit *m_exclude = nullptr;
    QCheckBox *m_recurse = nullptr;
};

// Whether the definition is one of the project system's four dynamic-folder
// properties, or its folder filter.
bool isDynamicFolderProperty(const ProjectSystem *system, const PropertyClass *definition);
bool isFolderFilterProperty(const ProjectSystem *system, const PropertyClass *definition);
// The FilterEditor or DynamicFolderEditor for such a value, else null.
std::unique_ptr<PropertyEditor> createFolderPropertyEditor(PropertyValue *value, QWidget *parent,
                                                           const ProjectSystem *system);
