#include "framework/docking/widgetstripseparator.h"

#include "widgets/kernel/qt4compat.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

WidgetStripSeparator::WidgetStripSeparator(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    QTx::setObjectName(this, name);
    setEnabled(false);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

WidgetStripSeparator::~WidgetStripSeparator() = default;

QStyleOption WidgetStripSeparator::separatorOption() const
{
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    return option;
}

QSize WidgetStripSeparator::sizeHint() const
{
    const QStyleOption option = separatorOption();
    const int extent = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, &option, this);
    return QSize(extent, extent);
}

void WidgetStripSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QStyleOption option = separatorOption();
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}
