#pragma once

#include "project/propertyvalue.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QByteArray>

class TargetInterface;

// One row of the Targets window: a target interface it refers to and never
// owns (the main window may hold it as the connected target, the copy
// clipboard its values), the type name it was made from, how many targets
// of it were last reported present and the favourite mark. Favourites sort
// first (rank -1) and show the favourites picture; other rows show the
// interface's state picture as it was when the row was made.
class TargetInterfaceListViewItem : public StudioListViewItem
{
public:
    TargetInterfaceListViewItem(QTx::ListView *view, QTreeWidgetItem *after, TargetInterface *target,
                                const QByteArray &typeName, bool scan);

    TargetInterface *target() const { return m_target; }
    QByteArray typeName() const { return m_typeName; }
    int presentCount() const { return m_presentCount; }
    void setPresentCount(int count) { m_presentCount = count; }
    bool favourite() const { return m_favourite; }
    // Sets the mark, the sort rank and the picture.
    void setFavourite(bool favourite);
    // "Connected", else "Present" or "%1 Present" for a present count.
    QString badgeText(int column, int index) const override;

    static TargetInterfaceListViewItem *of(QTreeWidgetItem *row);

private:
    void updatePicture();

    TargetInterface *m_target;
    QByteArray m_typeName;
    int m_presentCount = 0;
    bool m_favourite = false;
};

// A live property value of a target shown in the Properties window: it
// reads and writes the target's own value, and a change stores the target
// list again (through the Targets window of the running IDE).
class TargetWindowPropertyValue : public PropertyValue
{
public:
    explicit TargetWindowPropertyValue(PropertyValue *live);

    std::unique_ptr<PropertyValue> clone() const override;
    void setPropertyValue(const QString &text) override;
    QString propertyValue() const override;

private:
    PropertyValue *m_live;
};
