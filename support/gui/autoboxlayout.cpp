#include "support/gui/autoboxlayout.h"

namespace QTx {

AutoBoxLayout::AutoBoxLayout(QWidget *parent)
    : QBoxLayout(QBoxLayout::LeftToRight, parent)
{
}

int AutoBoxLayout::switchLimit() const
{
    if (m_switchWidth != -1)
        return m_switchWidth;
    int sum = 0;
    for (int i = 0; i < count(); ++i) {
        if (const QLayoutItem *item = itemAt(i))
            sum += item->minimumSize().width();
    }
    return sum;
}

void AutoBoxLayout::setGeometry(const QRect &rect)
{
    const Direction wanted = rect.width() < switchLimit() ? TopToBottom : LeftToRight;
    // Only a real change: setDirection invalidates the layout, and doing so on
    // every pass would keep asking for another one.
    if (direction() != wanted)
        setDirection(wanted);
    QBoxLayout::setGeometry(rect);
}

} // namespace QTx
