#pragma once

// The dynamic tool tip of the history list: over a rich-text row the target
// of the link under the mouse, over a location row what the cell under the
// mouse means (the location, how to rate it, whether a click pins it or
// subscribes to its feed).

#include "widgets/menus/qtxtooltip.h"

#include <QList>
#include <QRect>
#include <QString>

// What the tip reads from the history list (HistoryListView implements it);
// the tip finds it as the parent of the viewport it watches.
class FeedTipSource
{
public:
    enum RowKind { NoRow, RichTextRow, LocationRow };
    // Column kinds: the bookmark field a column shows.
    enum ColumnKind { TitleColumn = 1, RatingColumn = 3, LocationColumn = 4, PinnedColumn = 10 };

    virtual ~FeedTipSource() = default;
    // The kind of the row at a viewport position and its rectangle.
    virtual RowKind rowKindAt(const QPoint &position) const = 0;
    virtual QRect rowRect(const QPoint &position) const = 0;
    // Rich-text rows: the link target at `textPoint` of the row's laid-out
    // text; empty away from links.
    virtual QString anchorAt(const QPoint &position, const QPoint &textPoint) const = 0;
    // Location rows: the URL of the row's bookmark.
    virtual QString locationUrl(const QPoint &position) const = 0;
    // One kind per column, in logical order.
    virtual QList<int> columnKinds() const = 0;
    // The logical column under a viewport x (the header's offset included),
    // and a column's position and width.
    virtual int columnAt(int x) const = 0;
    virtual int columnPosition(int column) const = 0;
    virtual int columnWidth(int column) const = 0;
};

class RSSTip : public QTx::ToolTip
{
    Q_OBJECT

public:
    // Watches the history list's viewport.
    explicit RSSTip(QWidget *viewport);

    // The tip for a viewport position: its rectangle and text; an empty
    // text for none.
    QPair<QRect, QString> tipAt(const QPoint &position) const;
    // The text of a location row's cell of that column kind.
    static QString locationTip(int columnKind, const QString &url);

protected:
    void maybeTip(const QPoint &position) override;
};
