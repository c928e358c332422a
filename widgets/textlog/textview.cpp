/*
 * Sets up two kinds of text log view and builds the difference view's context menu. The difference
 * view reaches its owner by two pointers: the DiffViewOwner interface for counting and stepping
 * through differences, and a QObject for calling the keep slot by name. A right click fills a
 * fresh menu from the owner's current state, and the chosen item calls back into the owner.
 */
#include "widgets/textlog/textview.h"

#include "support/gui/guihost.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QContextMenuEvent>
#include <QMetaObject>

namespace {
constexpr int ansiRedIndex = 1;
}

TextView::TextView(QWidget *parent) : TextLogWidget(parent)
{
    // With this policy Qt leaves the context menu event to the parent widget.
    setContextMenuPolicy(Qt::NoContextMenu);
    setCursorStyle(NoCursor);
    setKeepEscapesOnCopy(false);
    setFollowOutput(false);
}

QSize TextView::sizeHint() const
{
    return contentsSizeFor(columnCount(), 25);
}

QColor TextView::ansiColor(int index, bool bright) const
{
    if (index == ansiRedIndex)
        return guiHost()->schemeColor(QStringLiteral("error"));
    return TextLogWidget::ansiColor(index, bright);
}

bool TextView::showsSelection() const
{
    return true;
}

DiffTextView::DiffTextView(QWidget *ownerWidget, DiffViewOwner *owner, const char *keepSlot)
    : TextLogWidget(ownerWidget), m_owner(owner), m_ownerObject(ownerWidget), m_keepSlot(keepSlot)
{
    setCursorStyle(NoCursor);
    setKeepEscapesOnCopy(false);
    setSelectionBackgroundIndex(textlogstyle::DefaultBackground);
}

QByteArray DiffTextView::keepMethodName() const
{
    // A connect signature carries a one-digit kind code in front and the
    // parameter list behind; invokeMethod wants the bare name.
    QByteArray name = m_keepSlot;
    // "1keepLeftChange()" first loses the "1", then is cut at the parenthesis, now at index 14. A
    // plain name passes through unchanged.
    if (!name.isEmpty() && name.at(0) >= '0' && name.at(0) <= '9')
        name.remove(0, 1);
    const qsizetype parenthesis = name.indexOf('(');
    if (parenthesis >= 0)
        name.truncate(parenthesis);
    return name;
}

QColor DiffTextView::selectionColor() const
{
    return m_selectionColour;
}

bool DiffTextView::showsSelection() const
{
    return true;
}

void DiffTextView::fillContextMenu(QMenu *menu)
{
    addContextMenuItems(menu);
    const int differences = m_owner->differenceCount();
    // With one difference only the locate item appears; stepping needs at least two.
    if (differences > 0) {
        menu->addSeparator();
        if (differences > 1) {
            menu->addAction(tr("&Next Difference"), this, [this] { m_owner->nextDifference(); });
            menu->addAction(tr("P&revious Difference"), this, [this] { m_owner->prevDifference(); });
        }
        menu->addAction(tr("&Locate Difference"), this, [this] { m_owner->locateDifference(); });
    }
    // A view whose keep slot the owner does not have (the middle view) offers
    // no item that would do nothing.
    const QByteArray method = keepMethodName() + "()";
    // The lookup matches the full signature, so only a keep method without parameters is found. An
    // empty slot name gives "()", which matches nothing.
    if (m_owner->isMergeMode() && m_ownerObject->metaObject()->indexOfMethod(method.constData()) >= 0) {
        menu->addSeparator();
        menu->addAction(tr("&Keep Change"), this, &DiffTextView::keepChange);
    }
}

void DiffTextView::keepChange()
{
    QMetaObject::invokeMethod(m_ownerObject, keepMethodName().constData());
}

void DiffTextView::contextMenuEvent(QContextMenuEvent *event)
{
    StudioPopupMenu menu(this);
    fillContextMenu(&menu);
    menu.removeShortcuts();
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}
