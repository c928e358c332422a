#pragma once

#include <QWidget>

class PropertyListView;
class PropertyValueList;
class QTreeWidgetItem;
class StudioLabel;

// The panel in which the user sets property values before something is
// created from them (the new-project wizard's common settings page): a
// caption, the values grouped by category without badges, and the
// description of the selected property. A plain widget that the caller puts
// into its own dialog or wizard. Edits go straight into the caller's
// values, which must outlive the panel; the caller reads them afterwards.
class PropertiesChooserDialog : public QWidget
{
    Q_OBJECT

public:
    PropertiesChooserDialog(QWidget *parent, PropertyValueList *values);

    PropertyListView *listView() const { return m_listView; }
    StudioLabel *descriptionLabel() const { return m_descriptionLabel; }

    // The description text for a row: the property's short title in bold
    // and its description, or "(No Property)" for any other row.
    static QString descriptionText(const QTreeWidgetItem *row);

public Q_SLOTS:
    void propertySelected(QTreeWidgetItem *row);

private:
    PropertyListView *m_listView;
    StudioLabel *m_descriptionLabel;
};
