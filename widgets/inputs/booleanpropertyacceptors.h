#pragma once

// Editors of a Boolean setting for option pages and property dialogs: they
// show the value when made and store it only when accept() is called,
// through the Boolean setter (choice 1 when on, 0 when off, so an enumeration
// of two values takes its second value for on and its first for off).

#include "widgets/inputs/propertyacceptorinterface.h"
#include "widgets/itemviews/studiolistview.h" // completes the row's view pointer
#include "widgets/itemviews/studiolistviewitem.h"

#include <QCheckBox>

// A check box without a text of its own (the page puts a label beside it).
// Without a value, accept() stores nothing.
class BooleanCheckBoxPropertyAcceptor : public QCheckBox, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    BooleanCheckBoxPropertyAcceptor(QWidget *parent, PropertyValue *value);

    void accept() override;
};

// A check-box row of a list, at the top level or under a row. A click on its
// check box turns it over; it has no what's-this text (a row is no widget).
class BooleanCheckListItemPropertyAcceptor : public StudioListViewItem, public PropertyAcceptorInterface
{
public:
    BooleanCheckListItemPropertyAcceptor(QTx::ListView *list, const QString &text, PropertyValue *value);
    BooleanCheckListItemPropertyAcceptor(QTreeWidgetItem *parent, const QString &text, PropertyValue *value);

    void accept() override;
    bool hitTest(const QPoint &viewportPos, int *part) override;
    void partClicked(int part) override;

private:
    void init();
};
