#include "widgets/kernel/showpopup.h"

#include <QPoint>
#include <QWidget>

void showPopupAt(QWidget *widget, const QPoint &position, int width)
{
    if (!widget)
        return;
    widget->move(position);
    widget->setFixedWidth(width);
    widget->show();
    widget->setFocus(Qt::OtherFocusReason);
}
