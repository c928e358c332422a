/*
 * Picks a search field's badge from its text first and the match count second, so an empty field
 * shows none even with a positive count.
 */
#include "widgets/inputs/matchcountbadge.h"

#include "widgets/inputs/studiolineedit.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QObject>

void setMatchCountBadge(StudioLineEdit &field, qint64 count, const QString &countText)
{
    if (field.text().isEmpty())
        field.setBadge(QString());
    else if (count > 0)
        field.setBadge(countText.arg(count));
    else
        field.setBadge(QObject::tr("No match"), StudioLinearGradient(noMatchBadgeFill));
}
