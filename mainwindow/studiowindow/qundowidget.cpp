/*
 * Shows a list of steps over a label that counts how many are picked. The list handles the mouse
 * itself: moving selects a run of rows from the top and writes the count to the label of its
 * parent, and releasing reports the row, then closes the menu two levels up. Both steps find their
 * partners through the parent chain, so the list must stay a direct child of the widget holding
 * the label.
 */
#include "mainwindow/studiowindow/qundowidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int listWidth = 170;

} // namespace

QMyListBox::QMyListBox(QWidget *parent) : QListWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true); // the label follows the pointer
}

void QMyListBox::mouseMoveEvent(QMouseEvent *event)
{
    QListWidgetItem *item = itemAt(event->position().toPoint());
    if (!item)
        return;
    const int index = row(item);
    for (int n = 0; n < count(); ++n)
        this->item(n)->setSelected(n <= index);
    auto *holder = qobject_cast<QUndoWidget *>(parentWidget());
    if (!holder)
        return;
    // The last row the list shows: the top row plus the rows that fit.
    const QListWidgetItem *top = itemAt(QPoint(0, 0));
    // The row height is at least 1 because the size hint is -1 for an empty list and the next line
    // divides by it.
    const int rowHeight = qMax(1, sizeHintForRow(0));
    // With row 4 on top, a viewport 100 high and rows 20 high, this gives 4 + 5 - 1 = 8.
    const int lastVisible = (top ? row(top) : 0) + qMax(1, viewport()->height() / rowHeight) - 1;
    const int k = qMin(index, lastVisible);
    // Rows count from 0, so pointing at row 2 reads "3 Actions".
    holder->label()->setText(k < 1 ? QStringLiteral("%1 1 Action").arg(holder->verb())
                                   : QStringLiteral("%1 %2 Actions").arg(holder->verb()).arg(k + 1));
}

void QMyListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QListWidgetItem *item = itemAt(event->position().toPoint());
    if (!item)
        return;
    Q_EMIT selected(row(item));
    QWidget *holder = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (isVisible() && qobject_cast<QMenu *>(holder))
        holder->close();
}

QUndoWidget::QUndoWidget(QWidget *parent, const QString &verb)
        : QWidget(parent), m_list(new QMyListBox(this)), m_label(new QLabel(this)), m_verb(verb)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setUniformItemSizes(true);
    m_list->setFixedWidth(listWidth);
    // Lets several rows stay selected together, which the selection loop in mouseMoveEvent relies
    // on.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    column->addWidget(m_list);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(3, 3, 3, 3);
    m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label->setMidLineWidth(3);
    m_label->setMargin(3);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(QStringLiteral("%1 1 Action").arg(verb));
    row->addWidget(m_label);
    column->addLayout(row);
}
