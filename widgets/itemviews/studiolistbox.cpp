/*
 * Implements a list box that can serve as a pop-up, and the heading and separator rows shown in
 * such lists. On showing, a pop-up list asks its rows for their widths and raises its own minimum
 * width to fit them. Presses reach it by two paths, the list's own event handler and the
 * viewport's mouse handler, and both put the same question to one test before hiding the list. The
 * keyboard-style steps work on the current row index, where -1 stands for no current row.
 */
#include "widgets/itemviews/studiolistbox.h"

#include "widgets/kernel/qt4compat.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

StudioListBox::StudioListBox(bool popup, QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QTx::ListBox(parent, name, flags), m_popup(popup)
{
}

StudioListBox::StudioListBox(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : StudioListBox(false, parent, name, flags)
{
}

QSize StudioListBox::minimumSizeHint() const
{
    // Layouts never reserve room for a pop-up list.
    return m_popup ? QSize(1, 1) : QTx::ListBox::minimumSizeHint();
}

void StudioListBox::showEvent(QShowEvent *event)
{
    if (m_popup) {
        const QScrollBar *bar = verticalScrollBar();
        // With a visible scroll bar of 16 pixels, a widest row of 130 and a parent of 100, extra
        // is 36 and the minimum width becomes 166; a parent of 200 would win instead.
        const int extra = (bar && bar->isVisible() ? bar->width() : 0) + 20;
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            if (const QTx::ListBoxItem *row = item(i))
                widest = qMax(widest, row->width(this));
        const int parentWidth = parentWidget() ? parentWidget()->width() : 0;
        setMinimumWidth(qMax(parentWidth, widest + extra));
    }
    QTx::ListBox::showEvent(event);
}

bool StudioListBox::hidesOnPressAt(const QPoint &globalPos) const
{
    // A list embedded in another widget never hides itself on a press, whatever its pop-up flag
    // says.
    if (parentWidget())
        return false;
    const QWidget *under = QApplication::widgetAt(globalPos);
    // The viewport and the scroll bars are descendants of the list, so presses on them count as
    // inside.
    return !under || (under != this && !isAncestorOf(under));
}

bool StudioListBox::event(QEvent *event)
{
    // Presses outside a pop-up window come to the list itself, not to its
    // viewport, where the scroll area would drop them.
    if (event->type() == QEvent::MouseButtonPress
        && hidesOnPressAt(static_cast<QMouseEvent *>(event)->globalPosition().toPoint())) {
        hide();
        event->accept();
        return true;
    }
    return QTx::ListBox::event(event);
}

void StudioListBox::mousePressEvent(QMouseEvent *event)
{
    // While the list holds the mouse, its viewport can also receive presses that lie outside, so
    // the test is repeated here on the global position.
    if (hidesOnPressAt(event->globalPosition().toPoint())) {
        hide();
        event->accept();
        return;
    }
    QTx::ListBox::mousePressEvent(event);
}

void StudioListBox::selectAndMakeCurrent(int index)
{
    setCurrentItem(index);
    setSelected(index, true);
}

void StudioListBox::selectNext(bool wrap)
{
    // Without a current row, -1 + 1 gives row 0, so the first step needs no case of its own.
    const int current = currentItem();
    if (current != count() - 1)
        setCurrentItem(current + 1);
    else if (wrap)
        selectAndMakeCurrent(0);
}

void StudioListBox::selectPrevious(bool wrap)
{
    const int current = currentItem();
    // With four rows, no current row leads to row 3 even without wrap, while row 0 goes to row 3
    // only with wrap.
    if (current > 0)
        setCurrentItem(current - 1);
    else if (current == -1 || wrap)
        selectAndMakeCurrent(count() - 1);
}

void StudioListBox::selectFirst()
{
    selectAndMakeCurrent(0);
}

void StudioListBox::selectLast()
{
    selectAndMakeCurrent(count() - 1);
}

bool StudioListBox::isLastCurrent() const
{
    // In an empty list without a current row both sides are -1, so this is true.
    return currentItem() == count() - 1;
}

bool StudioListBox::isFirstCurrent() const
{
    return currentItem() < 1;
}

ListBoxTitle::ListBoxTitle(QTx::ListBox *listbox, const QString &text)
    : QTx::ListBoxText(listbox, text)
{
    setSelectable(false);
}

int ListBoxTitle::width(const QTx::ListBox *list) const
{
    return QTx::ListBoxText::width(list) + 20;
}

void ListBoxTitle::paint(QPainter *painter)
{
    const QTx::ListBox *list = listBox();
    if (!list)
        return;
    // Preset 53 with its top and bottom edge lines.
    static const StudioLinearGradient band(821);
    // The band takes the viewport's width, not the row's own, so it reaches across the visible
    // list even when the text is short.
    const QRect row(0, 0, list->viewport()->width(), height(list));
    painter->save();
    band.paint(painter, QRectF(row), true, 0);
    QFont bold = painter->font();
    bold.setWeight(QTx::fontWeight(75));
    painter->setFont(bold);
    painter->setPen(list->palette().color(QPalette::Text));
    painter->drawText(row, Qt::AlignCenter, text());
    painter->restore();
}

ListBoxSeparator::ListBoxSeparator()
{
    setSelectable(false);
}

ListBoxSeparator::ListBoxSeparator(QTx::ListBox *listbox)
    : QTx::ListBoxText(listbox)
{
    setSelectable(false);
}

void ListBoxSeparator::paint(QPainter *painter)
{
    const QTx::ListBox *list = listBox();
    if (!list)
        return;
    const int rowHeight = height(list);
    painter->fillRect(QRect(0, 0, width(list), rowHeight), list->palette().brush(QPalette::Base));
    painter->setPen(list->palette().color(QPalette::Mid));
    painter->drawLine(0, rowHeight / 2, list->width() - 1, rowHeight / 2);
}

ListBoxTitleQt4::ListBoxTitleQt4(QListWidget *list, const QString &text)
    : QListWidgetItem(text, list, QListWidgetItem::Type)
{
    setTextAlignment(Qt::AlignCenter);
    // An item without flags is drawn as disabled; the explicit colour keeps the heading from being
    // greyed. It is read once here and does not follow later palette changes.
    if (list)
        setForeground(QBrush(list->palette().color(list->foregroundRole())));
    setFlags(Qt::NoItemFlags);
    QFont bold = font();
    bold.setWeight(QTx::fontWeight(75));
    setFont(bold);
}
