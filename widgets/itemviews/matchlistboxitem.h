#pragma once

// The row of a type-to-narrow list: an icon, the match text with the
// characters that matched the filter in red, and an optional badge at the
// right end. The row's own list text stays empty, so the list's keyboard
// search never sees the match text; choosers compare `match().text`.

#include "framework/choosers/matchiterator.h"
#include "widgets/itemviews/listbox.h"

class MatchListBoxItem : public QTx::ListBoxItem
{
public:
    // Not in a list yet: the caller inserts it. The list fills the
    // background and sets the pen before the row paints.
    explicit MatchListBoxItem(const MatchIterator::Match &match);

    const MatchIterator::Match &match() const { return m_match; }
    // Replaces the badge of the row's match (an empty text removes it).
    void setBadge(const QString &badge);

    // The list font's height, or the icon's when it is taller, plus 2.
    int height(const QTx::ListBox *list) const override;
    // The match text's width in the list font plus 24; the badge is not counted.
    int width(const QTx::ListBox *list) const override;
    void paint(QPainter *painter) override;

private:
    void paintText(QPainter *painter, const QRect &textRect) const;
    void paintBadge(QPainter *painter, int rowHeight) const;

    MatchIterator::Match m_match;
};
