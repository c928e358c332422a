#include "help/historysortkeys.h"

#include "support/bookmark.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace {

// -1, 0 or 1 as `a` is smaller than, equal to or larger than `b`; values of
// different or unknown types are equal (no key of the table gives them).
int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return 0;
    switch (a.metaType().id()) {
    case QMetaType::Bool:
        return int(a.toBool()) - int(b.toBool());
    case QMetaType::Int: {
        const int x = a.toInt();
        const int y = b.toInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QString:
        // QString::compare is by UTF-16 code units, not by locale.
        return qBound(-1, a.toString().compare(b.toString()), 1);
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default:
        return 0;
    }
}

} // namespace

bool isSortField(int field)
{
    return (field >= 1 && field <= 12) || (field >= 15 && field <= 17) || (field >= 19 && field <= 26);
}

bool sortsDescending(int field)
{
    switch (field) {
    case ImportanceField:
    case RatingField:
    case HitsField:
    case LastVisitedField:
    case LastClosedField:
    case PinField:
    case PublishedField:
    case SeverityField:
    case CreatedField:
    case RelevanceField:
        return true;
    default:
        return false;
    }
}

bool HistoryItemOrder::operator()(Bookmark &a, Bookmark &b) const
{
    for (const int field : {m_keys.primary, m_keys.secondary, m_keys.tertiary}) {
        if (!isSortField(field))
            continue;
        const int order = compareValues(a.value(field), b.value(field));
        if (order != 0)
            return sortsDescending(field) ? order > 0 : order < 0;
    }
    return false;
}

bool historyItemLessThan(Bookmark &a, Bookmark &b, const HistorySortKeys &keys)
{
    return HistoryItemOrder(keys)(a, b);
}
