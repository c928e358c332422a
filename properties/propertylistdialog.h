#pragma once

// The project properties dialog: every property of one element of the
// solution tree in one configuration, pages and groups on the left, the
// rows of the chosen page or group on the right, a search box, a
// "modified only" filter and a description pane that also says where an
// inherited value comes from. Two tool buttons move to the parent element
// and back again.
//
// Rows store their edits into the model at once; the dialog applies nothing
// on OK and undoes nothing on Cancel. Reloads run through zero-delay timers
// while rows may still show values of the list being replaced, so a
// replaced list is kept (not deleted) until the dialog dies.

#include "properties/propertylistview.h"
#include "widgets/dialogs/studiodialog.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class ConfigurationComboBox;
class ProjectElement;
class PropertyListDialog;
class PropertyValueList;
class QCheckBox;
class QTextBrowser;
class QToolButton;
class SearchBox;
class StudioListView;

class PropertyListDialogPropertyListView : public PropertyListView
{
    Q_OBJECT

public:
    PropertyListDialogPropertyListView(PropertyListDialog *dialog, QWidget *parent);
    // A value of a property with option flag bit 0 reloads the dialog (later).
    void valueChanged(PropertyValue *value) override;

private:
    PropertyListDialog *m_dialog;
};

class PropertyListDialog : public StudioDialog
{
    Q_OBJECT

public:
    // `element` must not be null.
    PropertyListDialog(QWidget *parent, ProjectElement *element, const QString &configuration);
    ~PropertyListDialog() override;

    // "Solution", "Configuration", "Project", "Folder", "File"; empty else.
    static QString kindWord(const ProjectElement *element);
    // The pane's text for a row (rich text; titles and names escaped).
    static QString descriptionText(const QTreeWidgetItem *row);

    void updateTitle();

    ProjectElement *element() const { return m_element; }
    const QList<ProjectElement *> &backStack() const { return m_backStack; }
    StudioListView *groupListView() const { return m_groupListView; }
    PropertyListDialogPropertyListView *propertyListView() const { return m_propertyListView; }
    PropertyValueList *propertyValues() const { return m_propertyValues.get(); }
    int retiredListCount() const { return int(m_retiredPropertyValues.size()); }
    QTextBrowser *descriptionBrowser() const { return m_descriptionBrowser; }
    ConfigurationComboBox *configurationComboBox() const { return m_configurationComboBox; }
    SearchBox *searchBox() const { return m_searchBox; }
    QCheckBox *showModifiedCheckBox() const { return m_showModifiedCheckBox; }
    QToolButton *upButton() const { return m_upButton; }
    QToolButton *downButton() const { return m_downButton; }

public Q_SLOTS:
    void groupSelected();
    void propertySelected(QTreeWidgetItem *item);
    void configurationChanged();
    void searchTextChanged();
    void showModifiedStateChanged(int state);
    void up();
    void down();

private:
    void buildLayout();
    void reloadChooser();
    // Selects the first property row after the group row of that text.
    bool selectFirstRowOfGroup(const QString &group);

    ProjectElement *m_element;
    QList<ProjectElement *> m_backStack;
    StudioListView *m_groupListView = nullptr;
    PropertyListDialogPropertyListView *m_propertyListView = nullptr;
    std::unique_ptr<PropertyValueList> m_propertyValues;
    std::vector<std::unique_ptr<PropertyValueList>> m_retiredPropertyValues;
    QTextBrowser *m_descriptionBrowser = nullptr;
    ConfigurationComboBox *m_configurationComboBox = nullptr;
    SearchBox *m_searchBox = nullptr;
    QCheckBox *m_showModifiedCheckBox = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
};
