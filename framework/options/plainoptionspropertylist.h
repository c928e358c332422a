#pragma once

#include "framework/options/optionspropertylist.h"
#include "widgets/itemviews/studiotreewidget.h"

#include <QStringList>

class PropertyValue;

// The property list an options page uses when the host supplies none: a
// heading row per group ("(Miscellaneous)" for values without one), under
// it a row per value with the value's short title and its text. The text is
// edited in place and written through the value's setter; a row always
// shows the value's current text. A search keeps the values for which every
// word of the lower-cased search occurs in the short title, the group or
// the key.
class PlainOptionsPropertyList : public StudioTreeWidget, public OptionsPropertyList
{
    Q_OBJECT

public:
    PlainOptionsPropertyList(QWidget *parent, const QString &objectName);

    QWidget *widget() override { return this; }
    void populate(const PropertyValueList *values, const QString &page, const QString &search,
                  const QString &group) override;
    PropertyValue *currentValue() const override;
    void setReactions(const Reactions &reactions) override;

    // The heading of a value's group.
    static QString groupTitle(const PropertyValue &value);
    // Whether every one of the words (lower case) occurs in the value's short
    // title, group or key.
    static bool matches(const PropertyValue &value, const QStringList &words);

private:
    Reactions m_reactions;
};
