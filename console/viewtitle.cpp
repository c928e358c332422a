#include "console/viewtitle.h"

QString withoutAmpersands(const QString &text)
{
    QString title = text;
    return title.remove(QLatin1Char('&'));
}
