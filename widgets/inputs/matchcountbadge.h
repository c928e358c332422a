#pragma once

#include <QtGlobal>

class QString;
class StudioLineEdit;

// The fill of the "No match" badge of search fields.
constexpr int noMatchBadgeFill = 3841;

// The badge of a search field over the number of rows its text matches:
// none while the field is empty, `countText` with the count for "%1" in
// the default colours, else "No match" in the no-match fill. The field
// repaints only when the badge changed.
void setMatchCountBadge(StudioLineEdit &field, qint64 count, const QString &countText);
