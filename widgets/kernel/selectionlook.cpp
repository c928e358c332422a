#include "widgets/kernel/selectionlook.h"

#include "widgets/kernel/studiolineargradient.h"

#include <QPainter>
#include <QRect>
#include <QStringList>

namespace selectionlook {

const StudioLinearGradient &gradient(bool focused)
{
    static const StudioLinearGradient withFocus(40);
    static const StudioLinearGradient withoutFocus(41);
    return focused ? withFocus : withoutFocus;
}

QColor textColor(bool focused)
{
    const QColor colour = gradient(focused).textColor();
    return colour.isValid() ? colour : QColor(Qt::black);
}

void paint(QPainter *painter, const QRect &rect, bool focused)
{
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    gradient(focused).paint(painter, QRectF(rect), true, 0);
    painter->restore();
}

namespace {

QString sheetBackground(const StudioLinearGradient &fill)
{
    const QMap<float, QColor> &stops = fill.stops();
    if (stops.size() == 1)
        return stops.first().name();
    QStringList parts;
    for (auto stop = stops.constBegin(); stop != stops.constEnd(); ++stop)
        parts << QStringLiteral("stop:%1 %2").arg(stop.key()).arg(stop.value().name());
    return QStringLiteral("qlineargradient(x1:0,y1:0,x2:0,y2:1,%1)").arg(parts.join(u','));
}

} // namespace

QString styleSheetBrush(bool focused)
{
    return sheetBackground(gradient(focused));
}

namespace {

QString rule(const QString &selector, bool focused)
{
    return QStringLiteral("%1{color:%2;background:%3;}")
        .arg(selector, textColor(focused).name(), styleSheetBrush(focused));
}

} // namespace

QString styleSheetRules(const QString &itemSelector)
{
    return rule(itemSelector + QStringLiteral(":selected"), true) + u' '
         + rule(itemSelector + QStringLiteral(":hover:selected"), true) + u' '
         + rule(itemSelector + QStringLiteral(":selected:!active"), false);
}

} // namespace selectionlook
