/*
 * Connects a check box and a check-box row to a Boolean PropertyValue. Both read the value once
 * while being constructed, and clicks then change only the check mark until accept() writes it
 * back. A null value is allowed and leaves the editor unchecked.
 */
#include "widgets/inputs/booleanpropertyacceptors.h"

#include "project/propertyvalue.h"
#include "widgets/itemviews/studiolistview.h"

namespace {

// The part a click on the row's check box reports.
constexpr int checkBoxPart = 1;

} // namespace

BooleanCheckBoxPropertyAcceptor::BooleanCheckBoxPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : QCheckBox(parent), PropertyAcceptorInterface(value)
{
    if (!value)
        return;
    setChecked(value->booleanValue());
    setWhatsThis(value->description());
}

void BooleanCheckBoxPropertyAcceptor::accept()
{
    if (PropertyValue *value = propertyValue())
        value->setValue(isChecked());
}

// The last top-level row is passed as the predecessor, so rows appear in the order in which they
// are made.
BooleanCheckListItemPropertyAcceptor::BooleanCheckListItemPropertyAcceptor(QTx::ListView *list,
                                                                           const QString &text,
                                                                           PropertyValue *value)
    : StudioListViewItem(list, lastTopLevelItem(list), text), PropertyAcceptorInterface(value)
{
    init();
}

BooleanCheckListItemPropertyAcceptor::BooleanCheckListItemPropertyAcceptor(QTreeWidgetItem *parent,
                                                                           const QString &text,
                                                                           PropertyValue *value)
    : StudioListViewItem(parent, lastChildItem(parent), text), PropertyAcceptorInterface(value)
{
    init();
}

// Shared by both constructors, so that top-level and child rows start alike.
void BooleanCheckListItemPropertyAcceptor::init()
{
    setCheckable(true);
    if (PropertyValue *value = propertyValue())
        setChecked(value->booleanValue());
}

void BooleanCheckListItemPropertyAcceptor::accept()
{
    if (PropertyValue *value = propertyValue())
        value->setValue(isChecked());
}

// Writes *part only when it returns true. A disabled row, or one not in a StudioListView, never
// reports a hit and so can't be turned over by a click.
bool BooleanCheckListItemPropertyAcceptor::hitTest(const QPoint &viewportPos, int *part)
{
    const StudioListView *view = studioListView();
    if (!view || !isEnabled() || !view->isOnCheckBox(this, viewportPos))
        return false;
    *part = checkBoxPart;
    return true;
}

void BooleanCheckListItemPropertyAcceptor::partClicked(int part)
{
    if (part == checkBoxPart)
        setChecked(!isChecked());
}
