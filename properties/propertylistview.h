#pragma once

// The two-column list ("Property", "Setting") in which every property editor
// shows a set of property values: one PropertyListViewItem per value under a
// header row per group, in-cell editors on the current row, and a context
// menu per row (use the inherited value, open or import a named file, mark a
// favourite, copy the value, the name, the save name or an XML attribute).
// fillPropertyListView (fillpropertylistview.h) fills it.
//
// Rows never own their values: the owner keeps its PropertyValueList alive
// while rows show it. Every fill or clear deletes all rows, so row pointers
// and propertyItems() entries are valid only until then.
//
// Favourites: this base keeps none; subclasses supply them through the four
// favourite operations, and hear of stored values through valueChanged().
// The list is also an options page's property list (OptionsPropertyList).

#include "framework/options/optionspropertylist.h"
#include "widgets/itemviews/studiolistview.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class PropertyClass;
class PropertyListViewDynamicTip;
class PropertyListViewItem;
class PropertyValue;
class PropertyValueList;
class QContextMenuEvent;
class StudioListViewItem;

class PropertyListView : public StudioListView, public OptionsPropertyList
{
    Q_OBJECT

public:
    // The names of the groups that lead the list, with their sort priorities.
    static const QString favoritesGroup;   // -3
    static const QString informationGroup; // -2
    static const QString buildMacrosGroup; // -1
    static const QString miscellaneousGroup;

    // One entry of a row's context menu and the slot it calls.
    struct MenuEntry
    {
        QString text;
        const char *slot;
        bool favoriteIcon;
    };

    // Filled with every value, grouped, favourites honoured. `options` are
    // StudioListView's (KeepColumnWidths, DrawFrame).
    PropertyListView(QWidget *parent, PropertyValueList *values, const char *name = nullptr, int options = 0);
    // Empty until its owner fills it.
    explicit PropertyListView(QWidget *parent = nullptr, const char *name = nullptr, int options = 0);
    ~PropertyListView() override;

    bool showBadges() const { return m_showBadges; }
    // Both flags apply to rows created afterwards.
    void setShowBadges(bool show) { m_showBadges = show; }
    bool groupHeaderStyle() const { return m_groupHeaderStyle; }
    void setGroupHeaderStyle(bool header) { m_groupHeaderStyle = header; }
    bool isGrouped() const { return m_grouped; }
    void setGrouped(bool grouped) { m_grouped = grouped; }

    // The row made for each property definition by the last fill.
    const std::map<const PropertyClass *, PropertyListViewItem *> &propertyItems() const { return m_propertyItems; }
    void setPropertyItem(const PropertyClass *property, PropertyListViewItem *row);
    // The group row of that name, made when missing.
    StudioListViewItem *groupItem(const QString &group);
    // Deletes every row and forgets them.
    void clear() override;
    // Widens the "Property" column towards its widest title (never narrows
    // it) up to half the list's width: the fill calls it, so titles are not
    // cut while there is room, and the "Setting" column keeps its share.
    void widenPropertyColumn();
    // Sorts as the base does; a header click still never re-sorts.
    void setSorting(int column, bool ascending = true) override;

    // The row with that first-column text becomes current.
    virtual void selectProperty(const QString &name);
    virtual bool favoritesEnabled() const;
    // Whether favorites() holds the key (case-sensitive).
    virtual bool isFavorite(const QString &key) const;
    virtual QStringList favorites() const;
    virtual void setFavorites(const QStringList &keys);
    // A row stored a new text into its value.
    virtual void valueChanged(PropertyValue *value);

    // The context menu of a row, in order; empty: no menu.
    QList<MenuEntry> contextMenuEntries(const QTreeWidgetItem *row) const;
    // The current row when it is a property row, else null.
    PropertyListViewItem *currentPropertyItem() const;

    // The clipboard texts of the copy commands.
    static QString propertyNameText(const PropertyClass &property);
    // key = "value", the value escaped so that the attribute stays well formed.
    static QString xmlAttributeText(const PropertyClass &property, const QString &value);

    // OptionsPropertyList. The list of an options page, named as the page
    // asks (what GuiHost::createOptionsPropertyList answers).
    static PropertyListView *createForOptionsPage(QWidget *parent, const QString &objectName);
    QWidget *widget() override { return this; }
    void populate(const PropertyValueList *values, const QString &page, const QString &search,
                  const QString &group) override;
    PropertyValue *currentValue() const override;
    void setReactions(const Reactions &reactions) override { m_reactions = reactions; }

public Q_SLOTS:
    void itemPressed(QTreeWidgetItem *row, const QPoint &globalPos, int column);
    void itemDoubleClicked(QTreeWidgetItem *row, const QPoint &pos, int column);
    void contextMenuRequested(QTreeWidgetItem *row, const QPoint &globalPos, int column);
    void saveGroupSettings();
    void toggleFavorite();
    void copyPropertyValue();
    void copyPropertyName();
    void copyPropertySaveName();
    void copyPropertyXMLAttribute();
    void useInheritedValue();
    void importFileFromProperty();
    void openFileFromProperty();

Q_SIGNALS:
    // The current row changed or a row was pressed: owners show its
    // description.
    void selectionChanged(QTreeWidgetItem *row);

protected:
    using StudioListView::selectionChanged;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void viewportResizeEvent(QResizeEvent *event) override;
    // Runs the menu modally at the global position.
    virtual void execContextMenu(const QList<MenuEntry> &entries, const QPoint &globalPos);

private:
    void setUp();
    void currentRowChanged(QTreeWidgetItem *current);
    void copyText(const QString &text) const;
    void fitPropertyColumn();

    std::map<const PropertyClass *, PropertyListViewItem *> m_propertyItems;
    std::unique_ptr<PropertyListViewDynamicTip> m_dynamicTip;
    bool m_grouped = false;
    bool m_groupHeaderStyle = true;
    bool m_showBadges = true;
    // The widest "Property" title the fills have shown.
    int m_propertyTitlesWidth = 0;
    Reactions m_reactions;
};
