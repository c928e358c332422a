#pragma once

#include <QString>

#include <functional>

class PropertyValue;
class PropertyValueList;
class QPoint;
class QWidget;

// The property list of an options page: rows of property values under group
// heading rows, edited in place. The properties library supplies the full
// list through GuiHost::createOptionsPropertyList; without it the page uses
// PlainOptionsPropertyList. The list is a widget owned by its Qt parent;
// this interface lives as long as that widget.
class OptionsPropertyList
{
public:
    // What the page does when the list's current row changes and when the
    // user asks for a context menu (at a position in global coordinates).
    struct Reactions
    {
        std::function<void()> selectionChanged;
        std::function<void(const QPoint &)> contextMenuRequested;
    };

    virtual ~OptionsPropertyList() = default;

    virtual QWidget *widget() = 0;
    // Refills the list from `values` (not owned; it must outlive the list's
    // next fill): the values whose property page is `page` (every value for
    // an empty one) and whose group is `group` (any group for an empty one),
    // narrowed to those matching `search` (every value for an empty one).
    virtual void populate(const PropertyValueList *values, const QString &page, const QString &search,
                          const QString &group) = 0;
    // The value of the current row; null for a group row or without one.
    virtual PropertyValue *currentValue() const = 0;
    virtual void setReactions(const Reactions &reactions) = 0;
};
