/*
 * Works out the history list's tool tip from the row and cell under the mouse. maybeTip is the
 * entry: it checks that the viewport's parent is a FeedTipSource, asks tipAt for a rectangle and a
 * text, and hands both to tip(). tipAt turns the position into a point of a row's rich text or
 * into a column's cell, and locationTip words the latter. RSSTip keeps no state of its own, so the
 * list is read anew each time.
 */
#include "help/rsstip.h"

#include <QWidget>

namespace {

// The rich text of a row starts this far from the row's corner.
constexpr int richTextLeft = 32;
constexpr int richTextTop = 4;
// A link's tip stays while the mouse is this close.
constexpr int linkTipReach = 10;

// Goes by the ending alone and minds case: "news.xml" is a feed, "news.XML" and "news.xml?a=1" are
// not.
bool isFeedUrl(const QString &url)
{
    return url.endsWith(QLatin1String(".rss")) || url.endsWith(QLatin1String(".xml")) ||
           url.endsWith(QLatin1String(".atom"));
}

} // namespace

RSSTip::RSSTip(QWidget *viewport) : QTx::ToolTip(viewport) {}

QString RSSTip::locationTip(int columnKind, const QString &url)
{
    switch (columnKind) {
    case FeedTipSource::TitleColumn:
    case FeedTipSource::LocationColumn: return url;
    case FeedTipSource::RatingColumn: return tr("Set rating for this item");
    case FeedTipSource::PinnedColumn:
        if (url.isEmpty())
            return QString();
        return isFeedUrl(url) ? tr("Subscribe to feed") : tr("Pin item to the dashboard");
    default: return QString();
    }
}

QPair<QRect, QString> RSSTip::tipAt(const QPoint &position) const
{
    const QWidget *viewport = parentWidget();
    const auto *list = viewport ? dynamic_cast<const FeedTipSource *>(viewport->parentWidget()) : nullptr;
    if (!list)
        return {};
    const QRect row = list->rowRect(position);
    switch (list->rowKindAt(position)) {
    case FeedTipSource::RichTextRow: {
        // With the row's corner at (0, 100), a mouse at (50, 110) asks for the link at (18, 6) of
        // the text.
        const QPoint textPoint(position.x() - row.left() - richTextLeft, position.y() - row.top() - richTextTop);
        const QString target = list->anchorAt(position, textPoint);
        if (target.isEmpty())
            return {};
        const QPoint reach(linkTipReach, linkTipReach);
        // Both corners belong to the rectangle: a mouse at (100, 50) gives (90, 40) to (110, 60),
        // 21 pixels each way.
        return {QRect(position - reach, position + reach), target};
    }
    case FeedTipSource::LocationRow: {
        const int column = list->columnAt(position.x());
        const QList<int> kinds = list->columnKinds();
        // A position off the columns gives kind -1, for which locationTip returns an empty text.
        const int kind = column >= 0 && column < kinds.size() ? kinds.at(column) : -1;
        const QRect cell(row.left() + list->columnPosition(column), row.top(), list->columnWidth(column),
                         row.height());
        return {cell, locationTip(kind, list->locationUrl(position))};
    }
    default: return {};
    }
}

void RSSTip::maybeTip(const QPoint &position)
{
    const QWidget *viewport = parentWidget();
    if (!viewport || !dynamic_cast<const FeedTipSource *>(viewport->parentWidget()))
        return;
    const auto [rect, text] = tipAt(position);
    if (text.isEmpty() && rect.isNull())
        return; // no link under the mouse: nothing to show or hide
    tip(rect, text); // an empty text hides a tip that is showing
}
