#pragma once

// One row of a PropertyListView: a property value with the property's short
// title in the first column and the formatted value in the second, a
// "modified"/"inherits" badge for project values set here or taken from
// elsewhere, and in-cell editors while the row is current (a line edit, a
// drop-down of choices, or the button that opens the property's editor
// dialog). Storing a value into a public build configuration asks first.
//
// A row never owns its value: the owner of the list keeps the value list
// alive while the rows exist. Every refill of the list deletes its rows.

#include "widgets/itemviews/adornedlistviewitem.h"
#include "widgets/menus/qtxtooltip.h"

#include <QString>

class PropertyValue;

class PropertyListViewItem : public AdornedListViewItem
{
    Q_OBJECT

public:
    // The run-time kind of a property row.
    static constexpr int Rtti = 4096;

    // What the value column shows: the text, or "None" in italics.
    struct ValueDisplay
    {
        QString text;
        bool none = false;
    };

    // At top level or under `parent`, after `after` (null: first).
    PropertyListViewItem(QTx::ListView *view, QTreeWidgetItem *after, PropertyValue *value, bool showBadges);
    PropertyListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, PropertyValue *value, bool showBadges);
    ~PropertyListViewItem() override;

    int rtti() const override { return Rtti; }
    PropertyValue *propertyValue() const { return m_value; }
    // Shows another value; repaints when its text differs from the old one's.
    void setPropertyValue(PropertyValue *value);
    bool showsBadges() const { return m_showBadges; }
    // The public configuration for which the user last agreed to store.
    QString confirmedConfiguration() const { return m_confirmedConfiguration; }

    // Column 0 answers the property's short title and cannot be set (a
    // warning is logged); other columns keep the texts set on them.
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;

    // HTML lines naming where the value is inherited from; empty for a value
    // that is not a project value or inherits nothing.
    QString inheritsText() const;
    // "modified", "inherits" or "modified;inherits" in column 1 (index 0)
    // of a project value while badges are shown; empty otherwise.
    QString badgeText(int column, int index) const override;
    // The value column's text for a value.
    static ValueDisplay displayValue(const PropertyValue &value);

    // Rows under a group report 20 pixels more in column 0: the list draws
    // no tree indentation.
    int width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const override;
    // By the value column: non-project values first, then set values, then
    // the others; sort priority next; then by name.
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

    // The in-cell editors chosen by the property's type.
    void showAdornment() override;

public Q_SLOTS:
    // Takes the entry chosen in the open popup.
    void setValue() override;
    // Stores typed text (the line edit's changes).
    void setValue(const QString &text);
    // Stores `text` into `value` (the row's value or a clone of it), first
    // asking when it goes into a public configuration.
    void setValue(PropertyValue *value, const QString &text);
    // The button was used: the choice popup, or the editor dialog.
    void editProperty() override;
    void editPropertyUsingDialog();

private:
    bool asksBeforeStoring(const PropertyValue *value) const;
    bool confirmPublicSetting(const PropertyValue *value);
    void restoreLineEdit(const PropertyValue *value);
    bool editsWithDialog() const;
    void paintValue(QPainter *painter, const QPalette &palette, int x, int height);

    PropertyValue *m_value;
    QString m_confirmedConfiguration;
    bool m_showBadges;
};

// The tool tip over property rows: where the row's value is inherited from.
class PropertyListViewDynamicTip : public QTx::ToolTip
{
public:
    explicit PropertyListViewDynamicTip(QWidget *viewport);

protected:
    void maybeTip(const QPoint &position) override;
};
