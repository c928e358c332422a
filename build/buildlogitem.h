#pragma once

#include "widgets/itemviews/studiolistviewitem.h"

#include <QPixmap>
#include <QString>

class BuildLogEntry;

// One row of the build log's tree, mirroring one entry of the log's model
// (the model owns the entry; the log deletes the row before the entry
// goes). Rows below the top level, and top-level result rows, paint as
// plain list rows; every other top-level row is a card: two lines with a
// clipboard icon, the message, a secondary text and the outcome's badge, and
// a Status column with progress, steps, estimate, elapsed time, rate and
// counter badges.
class BuildLogItem : public StudioListViewItem
{
public:
    // The run-time kind of build log rows.
    static constexpr int RTTI = 0x4275;

    BuildLogItem(QTx::ListView *view, QTreeWidgetItem *after, BuildLogEntry *entry);
    // A row of `view` that the caller adds below one of its rows.
    BuildLogItem(StudioListView *view, BuildLogEntry *entry);

    int rtti() const override { return RTTI; }
    BuildLogEntry *entry() const { return m_entry; }

    // Takes the entry's texts, flags, icon, open state and timing again.
    // What the row paints from the entry itself (counters, badges, the
    // card's second line) shows at the list's next repaint, which the
    // caller asks for.
    void refresh();
    // A two-line card (a top-level row that is no result row).
    bool isCard() const;

    // The pixmap the log's owner set for the row; while not null it is the
    // row's icon whatever the counters say.
    QPixmap ownPixmap() const { return m_ownPixmap; }
    void setOwnPixmap(const QPixmap &pixmap);
    // The row's icon as the entry's counters (or the own pixmap) choose it.
    QPixmap iconPixmap() const;
    // The card's icon: cross, running frame, empty clipboard or check; the
    // warning mark or the cross for a warning or an error of its own.
    QPixmap cardIcon() const;
    // The card's second line.
    QString secondaryText() const;
    // The second line as painted: the group's target, when it has one,
    // before the secondary text.
    QString secondLine() const;
    // What the row reads, as Copy Line copies it: a card's message, then on
    // a line of its own the second line and, once finished, its first
    // counter badge after " · "; any other row's text.
    QString shownText() const;
    // The finished card's result badge and its fill; an empty text for none.
    QString resultBadge(int *fill) const;
    QString timingText() const { return m_timing; }
    QString rateText() const { return m_rate; }

    int width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    void updateHeight() override;
    QString badgeText(int column, int index) const override;
    // A card's tip: its message and second line, whole.
    QVariant data(int column, int role) const override;
    bool paintsOwnBranchMark() const override { return isCard(); }

private:
    void paintStatus(QPainter *painter, const QPalette &palette, int width);
    void paintMessage(QPainter *painter, const QPalette &palette, int width);
    bool hasRowBelow() const;

    BuildLogEntry *m_entry;
    QPixmap m_ownPixmap;
    QString m_timing;
    QString m_rate;
};
