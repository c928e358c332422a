#pragma once

// The "Build Configurations" dialog: creates, renames and removes the
// configurations of a solution and chooses, for every public configuration,
// the private ones it inherits. Every change goes into the solution model at
// once; the only button, OK, tells the main window and the Project window
// (PropertyEditorHost::configurationsChanged).
//
// Here "private" means any "hidden" attribute, whatever its value (the
// configuration chooser of the properties dialog lists only hidden="Yes").

#include "properties/propertyeditor.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QString>

class ConfigurationEditor;
class ProjectElement;
class ProjectSystem;
class QLabel;
class StudioListView;
class TitleItemWithButtons;

// A configuration row. `initialName` is the name it was made with, empty
// for a row being created. An in-place rename that loses the focus is
// cancelled, as Escape cancels it.
class ConfigurationListViewItem : public StudioListViewItem
{
public:
    ConfigurationListViewItem(QTreeWidgetItem *parent, const QString &name, ConfigurationEditor *editor);

    QString initialName() const { return m_initialName; }
    void startRename(int column) override;
    void cancelRename(int column) override;
    // The in-place editor stored the typed text.
    void okRename(int column);

private:
    ConfigurationEditor *m_editor;
    QString m_initialName;
};

class ConfigurationEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit ConfigurationEditor(PropertyValue *value = nullptr, QWidget *parent = nullptr,
                                 const char *name = nullptr);
    ~ConfigurationEditor() override;

    QString value() const override { return QStringLiteral("THIS_SHOULD_NOT_HAPPEN"); }

    void setSolution(ProjectElement *solution);
    ProjectElement *solution() const { return m_solution; }
    void refresh();
    void fill();
    void addConfigurationRows(QTreeWidgetItem *heading, bool publicRows);
    void addInheritanceRows(QTreeWidgetItem *row, const QString &name);
    StudioListViewItem *findOrAddRow(QTreeWidgetItem *parent, const QString &text, const QPixmap &pixmap,
                                     int priority);
    // Creates or renames after the user named a row: `typed` as typed,
    // `initialName` empty for a new row, `privateRow` for a row under the
    // private heading. Runs from the event loop, after the in-place editor
    // has closed (the list is rebuilt).
    void applyName(const QString &typed, const QString &initialName, bool privateRow);
    void setTitle(const QString &text);

    StudioListView *configurationListView() const { return m_configurationListView; }
    QLabel *solutionLabel() const { return m_solutionLabel; }
    TitleItemWithButtons *publicHeading() const { return m_publicHeading; }
    TitleItemWithButtons *privateHeading() const { return m_privateHeading; }

public Q_SLOTS:
    void accept() override;
    void doubleClicked(QTreeWidgetItem *row);
    void createPublicConfiguration();
    void createPrivateConfiguration();
    void removeConfiguration();
    void renameConfiguration();
    void currentChanged(QTreeWidgetItem *row);
    void contextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int column);

private:
    friend class ConfigurationListViewItem;
    ProjectSystem *system() const;
    void createConfiguration(TitleItemWithButtons *heading);
    void renamed(QTreeWidgetItem *row, int column);

    ProjectElement *m_solution = nullptr;
    StudioListView *m_configurationListView = nullptr;
    QLabel *m_solutionLabel = nullptr;
    TitleItemWithButtons *m_publicHeading = nullptr;
    TitleItemWithButtons *m_privateHeading = nullptr;
};

// The editor of the `inherited_configurations` property: one check row per
// private configuration of the value's element; the checked names, joined
// with ";", are the new value.
class InheritedConfigurationEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit InheritedConfigurationEditor(PropertyValue *value = nullptr, QWidget *parent = nullptr,
                                          const char *name = nullptr);

    void setPropertyValue(PropertyValue *value) override;
    QString value() const override;
    void fill();

    ProjectElement *element() const { return m_element; }
    StudioListView *configurationListView() const { return m_configurationListView; }
    QLabel *configurationLabel() const { return m_configurationLabel; }
    QLabel *solutionLabel() const { return m_solutionLabel; }

public Q_SLOTS:
    void doubleClicked(QTreeWidgetItem *row);

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    ProjectElement *m_element = nullptr;
    StudioListView *m_configurationListView = nullptr;
    QLabel *m_configurationLabel = nullptr;
    QLabel *m_solutionLabel = nullptr;
};

// Toggles the check mark of a checkable studio row (and repaints it);
// null for any other row.
StudioListViewItem *toggleCheckRow(QTreeWidgetItem *row);
