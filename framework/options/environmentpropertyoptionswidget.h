#pragma once

#include <QString>
#include <QWidget>

class OptionsPropertyList;
class PropertyValueList;
class QPoint;
class QVBoxLayout;
class StudioLabel;

// One page of the environment options dialog: the property values of one
// settings page in a property list, edited in place (each edit goes through
// the value, so a setting is stored at once), a description label under the
// list explaining the current row, "Set to default value" in the context
// menu of a row that can be changed and differs from its default, and the
// rows narrowed to the dialog's search text.
//
// The list comes from GuiHost::createOptionsPropertyList, else it is the
// plain list. Only the list presentation exists: a page asked for the sheet
// of labelled editors (list mode off) shows the list as well, since no
// dialog of the IDE uses the sheet.
class EnvironmentPropertyOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    // `values` is not owned and must outlive the page; an empty `pageFilter`
    // shows every value of the list.
    EnvironmentPropertyOptionsWidget(QWidget *parent, const QString &objectName, const PropertyValueList *values,
                                     const QString &pageFilter, bool listMode, int spacing);

    OptionsPropertyList *propertyList() const { return m_propertyList; }
    QVBoxLayout *pageLayout() const { return m_pageLayout; }
    StudioLabel *descriptionLabel() const { return m_descriptionLabel; }

public Q_SLOTS:
    // Refills the list with the values matching the search text.
    void setPropertyFilter(const QString &text);
    // Shows the description of the list's current row.
    void propertySelected();
    // Offers "Set to default value" for the current row at a global position.
    void contextMenuRequested(const QPoint &position);

private:
    StudioLabel *m_descriptionLabel = nullptr;
    OptionsPropertyList *m_propertyList = nullptr;
    QString m_pageFilter;
    const PropertyValueList *m_values;
    QVBoxLayout *m_pageLayout = nullptr;
};
