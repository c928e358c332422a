/*
 * Shows one entry of the build log as a row of the tree, either as a two-line card at the top
 * level or as an ordinary list row. BuildLog calls refresh() when the entry changes. That copies
 * texts, icon and open state into the row and keeps the timing texts, while painting reads
 * counters and flags straight from the entry. A counter change therefore needs a repaint, and a
 * changed timing text needs a refresh. The row does not own its entry, so it must be deleted
 * before the entry is.
 */
#include "build/buildlogitem.h"

#include "build/buildlogsettings.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "project/buildlogentry.h"
#include "project/buildlogsink.h"
#include "project/buildlogtiming.h"
#include "settings/environment/sizedisplaystyle.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/progresspaint.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int redBadgeFill = 3856;    // dark red with every edge
constexpr int yellowBadgeFill = 3844; // yellow
constexpr int purpleBadgeFill = 3864; // dark purple
constexpr int blueBadgeFill = 3868;   // light blue
constexpr int greenBadgeFill = 3882;  // green
const QColor separatorColor(224, 224, 224);
// TextSingleLine turns a line break in a message into a space, so a long message cannot spill into
// the card's other line.
constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// The painter's font at four fifths of its size, never below 8 points.
QFont smallFont(const QFont &font)
{
    // 15 points become 12, while 9 give 7 and are raised to 8. A font sized in pixels reports -1
    // points and keeps its size.
    QFont small = font;
    if (font.pointSize() > 0)
        small.setPointSize(qMax(8, font.pointSize() * 4 / 5));
    return small;
}

QString countText(int count, const char *one, const char *many)
{
    // The text for one is used as it stands, and the other needs a %1 for the number: 3 gives "3
    // Errors", 0 gives "0 Errors".
    return count == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(count);
}

QRect inclusive(int left, int top, int right, int bottom)
{
    // A QRect made of two points includes both, so left 0 and right w - 11 are w - 10 pixels wide.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

BuildLogItem::BuildLogItem(QTx::ListView *view, QTreeWidgetItem *after, BuildLogEntry *entry)
    : StudioListViewItem(view, after), m_entry(entry)
{
    setPixmap(0, *blankPixmap());
}

// Rows of a batch start here without a place in the tree. BuildLog fills them first and then adds
// them below their parent.
BuildLogItem::BuildLogItem(StudioListView *view, BuildLogEntry *entry) : StudioListViewItem(view), m_entry(entry)
{
    setPixmap(0, *blankPixmap());
}

void BuildLogItem::refresh()
{
    if (!m_entry)
        return;
    // Compared before setText() below, after which the two texts would always be equal. Only a
    // wrapping message can change the number of lines.
    const bool heightMayChange = text(0) != m_entry->messageText() && m_entry->wraps();
    setText(0, m_entry->messageText());
    setText(1, m_entry->statusText());
    setBold(m_entry->isBold());
    setUnderline(m_entry->isUnderlined());
    setWrapText(m_entry->wraps());
    // A step's row is refreshed for each diagnostic counted below it: what
    // has not changed is not set again, which would have the tree view
    // measure the row anew.
    if (const QPixmap icon = iconPixmap(); icon.cacheKey() != pixmap(0).cacheKey())
        setPixmap(0, icon);
    if (m_entry->highlightLength() > 0)
        setMatchHighlight(m_entry->highlightStart(), m_entry->highlightLength(), QColor(m_entry->highlightColor()));
    const Qt::ItemFlags dragging = m_entry->isDragEnabled() ? flags() | Qt::ItemIsDragEnabled
                                                            : flags() & ~Qt::ItemIsDragEnabled;
    if (dragging != flags())
        setFlags(dragging);
    // Both texts are worked out for the entry's own time stamp, not for the moment of painting,
    // and stay the same until the next refresh. resultBadge() also takes an empty m_timing as a
    // sign that there may be nothing to show.
    const QDateTime updated = m_entry->timingUpdated();
    m_timing = buildlogtiming::timingText(*m_entry, updated);
    m_rate = buildlogtiming::rateText(*m_entry, updated, sizeDisplayStyle());
    // An entry without children can be opened here but not closed. A row outside the tree cannot
    // expand at all, so BuildLog::NewRows::placeBelow() opens the batch's rows once they are
    // added.
    if (isExpanded() != m_entry->isOpen() && (m_entry->childCount() > 0 || m_entry->isOpen()))
        setExpanded(m_entry->isOpen());
    if (heightMayChange)
        invalidateHeight();
}

bool BuildLogItem::isCard() const
{
    // A row still waiting to be added below its parent has no parent() either, so it can count as
    // a card until then. A null entry is never a card, which lets the card painting use m_entry
    // unchecked.
    return !parent() && m_entry && !(m_entry->flags() & BuildLogFlag::ResultRow);
}

void BuildLogItem::setOwnPixmap(const QPixmap &pixmap)
{
    // Kept apart from the entry's icon because refresh() would otherwise put that icon back. A
    // null pixmap returns the row to the entry's icon.
    m_ownPixmap = pixmap;
    setPixmap(0, iconPixmap());
    repaint();
}

QPixmap BuildLogItem::iconPixmap() const
{
    if (!m_ownPixmap.isNull())
        return m_ownPixmap;
    // Blank and Empty differ: Blank gives the blank picture, Empty a null pixmap. A row without an
    // entry counts as Blank.
    switch (m_entry ? m_entry->icon() : BuildLogIcon::Blank) {
    case BuildLogIcon::Blank: return *blankPixmap();
    case BuildLogIcon::Empty: return QPixmap();
    case BuildLogIcon::GreenDot: return *greenDotPixmap();
    case BuildLogIcon::AlignLeft: return *alignLeftPixmap();
    case BuildLogIcon::Note: return *notePixmap();
    case BuildLogIcon::Warning: return *warningPixmap();
    case BuildLogIcon::Error: return *errorPixmap();
    case BuildLogIcon::Stopped: return *stoppedStepPixmap();
    }
    return QPixmap();
}

QPixmap BuildLogItem::cardIcon() const
{
    const unsigned flags = m_entry->flags();
    // Tested first, since a stopped task may still be timed and unfinished and would otherwise go
    // on showing a running frame.
    if (flags & BuildLogFlag::Terminated)
        return *clipboardCrossPixmap();
    // A warning or an error at the top is no task: it shows its kind,
    // never the tick of one that ended well.
    if (m_entry->isTopLevelDiagnostic())
        return m_entry->kind() == BuildLogFlag::Warning ? *clipboardWarningPixmap() : *clipboardCrossPixmap();
    if ((flags & BuildLogFlag::Timed) && !m_entry->isFinished()) {
        static QPixmap *(*const frames[])() = {clipboardPixmap, clipboardOneLinePixmap, clipboardTwoLinesPixmap,
                                               clipboardThreeLinesPixmap};
        // A frame number outside 0 to 3 falls back to the first picture, so 5 shows the plain
        // clipboard.
        const int frame = m_entry->runningFrame();
        return *frames[frame >= 0 && frame < 4 ? frame : 0]();
    }
    // Without a status text, the last visible row is still undecided. A row added below turns it
    // into a tick or a cross, and BuildLog::entryAdded() repaints the previous row when that
    // happens.
    if (m_entry->statusText().isEmpty() && !hasRowBelow())
        return *clipboardPixmap();
    // Warnings alone still give the tick.
    if (m_entry->kind() >= BuildLogFlag::Error || m_entry->errorCount() > 0)
        return *clipboardCrossPixmap();
    return *clipboardCheckPixmap();
}

bool BuildLogItem::hasRowBelow() const
{
    // itemBelow() goes by what is visible, so the children of a closed card do not count, but the
    // next card does.
    return treeWidget() && treeWidget()->itemBelow(this);
}

QString BuildLogItem::secondaryText() const
{
    if (!m_entry->statusText().isEmpty())
        return m_entry->statusText();
    // Without a status text, the newest child's message stands in, so the line follows the step as
    // its rows arrive.
    if (BuildLogEntry *last = m_entry->lastChild())
        return last->messageText();
    // 0 of 0 steps reads "Pending", while 0 of 5 already reads "Working" as long as the entry is
    // unfinished.
    if ((m_entry->flags() & BuildLogFlag::Timed) && m_entry->doneSteps() == 0 && m_entry->totalSteps() == 0)
        return QStringLiteral("Pending");
    if (!m_entry->isFinished())
        return QStringLiteral("Working");
    return QString();
}

QString BuildLogItem::secondLine() const
{
    const QString target = m_entry->targetText();
    const QString secondary = secondaryText();
    // The separator appears only between two texts: "app" and "Working" give "app · Working", and
    // "app" alone stays "app".
    if (target.isEmpty())
        return secondary;
    return secondary.isEmpty() ? target : target + QStringLiteral(" \u00B7 ") + secondary;
}

QString BuildLogItem::shownText() const
{
    if (!isCard())
        return text(0);
    QString shown = m_entry->messageText() + QLatin1Char('\n') + secondLine();
    // Only the first badge that has text is added, the same one paintMessage() draws, so a copied
    // card reads as it looks. Target "app", status "Failed" and 2 errors with 1 warning give "app
    // · Failed · 2 Errors".
    for (int index = 0; m_entry->isFinished() && index < 3; ++index) {
        const QString badge = badgeText(0, index);
        if (!badge.isEmpty())
            return shown + QStringLiteral(" \u00B7 ") + badge;
    }
    return shown;
}

QVariant BuildLogItem::data(int column, int role) const
{
    // A card's lines are cut at the window's edge: its tip holds them whole.
    if (role == Qt::ToolTipRole && column == 0 && isCard())
        return QString(m_entry->messageText() + QLatin1Char('\n') + secondLine());
    return StudioListViewItem::data(column, role);
}

QString BuildLogItem::resultBadge(int *fill) const
{
    // The worst result wins: 3 errors and 5 warnings give a red "3". `fill` must not be null, and
    // it is written only when a text is returned.
    const BuildLogEntry &e = *m_entry;
    if (m_timing.isEmpty() && e.errorCount() <= 0 && e.warningCount() <= 0 && e.remarkCount() <= 0)
        return QString();
    if (e.errorCount() > 0) {
        *fill = redBadgeFill;
        return QString::number(e.errorCount());
    }
    if (e.warningCount() > 0) {
        *fill = yellowBadgeFill;
        return QString::number(e.warningCount());
    }
    if (e.remarkCount() > 0) {
        *fill = purpleBadgeFill;
        return QString::number(e.remarkCount());
    }
    // Reached only with a timing text and no errors, warnings or remarks, so a stopped task that
    // counted errors shows their number instead of the dots.
    if (e.flags() & BuildLogFlag::Terminated) {
        *fill = blueBadgeFill;
        return QString(3, QChar(0x00B7));
    }
    *fill = (e.flags() & BuildLogFlag::SuccessFill) ? greenBadgeFill : blueBadgeFill;
    return QStringLiteral("OK");
}

QString BuildLogItem::badgeText(int column, int index) const
{
    if (column != 0 || !m_entry)
        return QString();
    // Counts are shown only for an entry with children; an entry without any can show just its own
    // badge text.
    const bool hasChildren = m_entry->childCount() > 0;
    switch (index) {
    case 0:
        // The entry's own badge takes the place of the error count only. Warnings and notes keep
        // their indexes, though a card shows just the first that has text.
        if (!m_entry->badgeText().isEmpty())
            return m_entry->badgeText();
        return hasChildren && m_entry->errorCount() > 0 ? countText(m_entry->errorCount(), "1 Error", "%1 Errors")
                                                         : QString();
    case 1:
        return hasChildren && m_entry->warningCount() > 0
                   ? countText(m_entry->warningCount(), "1 Warning", "%1 Warnings")
                   : QString();
    case 2:
        return hasChildren && m_entry->noteCount() > 0 ? countText(m_entry->noteCount(), "1 Note", "%1 Notes")
                                                        : QString();
    default:
        return QString();
    }
}

int BuildLogItem::width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const
{
    const auto *studioView = qobject_cast<const StudioListView *>(view);
    if (column == 0 && studioView && m_entry && !isCard()) {
        // Measured in the row's own font, since bold text is wider than the metrics passed in may
        // allow for. The message counts as one unwrapped line, plus 10 pixels.
        QFont font = studioView->font();
        font.setBold(m_entry->isBold());
        font.setUnderline(m_entry->isUnderlined());
        return QFontMetrics(font).horizontalAdvance(m_entry->messageText()) + 10;
    }
    return StudioListViewItem::width(metrics, view, column);
}

void BuildLogItem::updateHeight()
{
    if (isCard() && listView()) {
        // Room for two lines of the list's font: a font 16 pixels high gives a card of 40. The
        // painting splits this height in halves.
        setHeight(2 * listView()->fontMetrics().height() + 8);
        return;
    }
    StudioListViewItem::updateHeight();
}

void BuildLogItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    if (!isCard()) {
        StudioListViewItem::paintCell(painter, palette, column, width, alignment);
        return;
    }
    const int h = height();
    // Each column paints its own background across its whole cell. The selection takes precedence
    // over the entry's gradient.
    painter->fillRect(0, 0, width, h, palette.color(QPalette::Base));
    if (isSelected())
        paintSelection(painter, palette, QRect(0, 0, width, h));
    else if (m_entry->fill() != 0)
        StudioLinearGradient(m_entry->fill()).paint(painter, QRectF(0, 0, width, h), true, 0);
    painter->setPen(palette.color(QPalette::Text));
    if (column == 1)
        paintStatus(painter, palette, width);
    else if (column == 0)
        paintMessage(painter, palette, width);
    // Drawn last so that the contents do not cover it, and with its own pen because the painting
    // above may have changed it. The first row has no line.
    if (itemAbove()) {
        painter->setPen(separatorColor);
        painter->drawLine(0, 0, width - 1, 0);
    }
}

void BuildLogItem::paintStatus(QPainter *painter, const QPalette &palette, int w)
{
    const BuildLogEntry &e = *m_entry;
    const int h = height();
    const QFont small = smallFont(painter->font());
    painter->setFont(small);
    const int line = QFontMetrics(small).height();
    // y0 divides the column: the steps go above it, the rate below. With h 40 and a line of 12,
    // the steps take pixels 7 to 18 and the rate 21 to 32.
    int y0 = h / 2;
    if (e.totalSteps() >= 2 && !e.isFinished() && buildlogsettings::showsProgressBar()) {
        // With the same sizes the bar is 7 high and starts at 9. y0 then moves to 36, which puts
        // the steps below the bar, at 23 to 34. The rate is not affected, as it needs a finished
        // entry and the bar an unfinished one.
        const int bar = int(line * 0.6);
        paintProgressBar(painter, palette.color(QPalette::Base), 10, (h - line - 18) / 2 - bar / 2 + 7, w - 20, bar,
                         e.totalSteps(), e.doneSteps());
        y0 = h - 4;
    }
    if (buildlogsettings::showsEstimate()) {
        const QString steps = buildlogtiming::stepText(e, m_timing, sizeDisplayStyle());
        if (!steps.isEmpty())
            painter->drawText(inclusive(10, y0 - line - 1, w - 1, y0 - 2), textFlags, steps);
    }
    if (e.isFinished() && !m_rate.isEmpty()) {
        if (e.fill() == 0)
            painter->setPen(palette.color(QPalette::Shadow));
        painter->drawText(inclusive(10, y0 + 1, w - 1, y0 + line), textFlags, m_rate);
    }
    if (!e.isFinished()) {
        // While the task runs, errors hide the warnings: 2 errors and 5 warnings show a red 2.
        // With neither, no badge is drawn.
        const int count = e.errorCount() > 0 ? e.errorCount() : e.warningCount();
        if (count > 0)
            paintBadge(StudioLinearGradient(e.errorCount() > 0 ? redBadgeFill : yellowBadgeFill), painter,
                       QString::number(count), small, inclusive(0, 0, w - 11, h - 1), Qt::AlignRight | Qt::AlignBottom,
                       -1, 3, 2, 4, 30);
        return;
    }
    // resultBadge() leaves this alone when it returns no text, and then no badge is painted.
    int fill = 0;
    const QString result = resultBadge(&fill);
    if (!result.isEmpty() && !(e.flags() & BuildLogFlag::NoBadge))
        paintBadge(StudioLinearGradient(fill), painter, result, small, inclusive(0, 0, w - 11, h - 1),
                   Qt::AlignRight | Qt::AlignVCenter, -1, 3, 6, 7, 30);
}

void BuildLogItem::paintMessage(QPainter *painter, const QPalette &palette, int w)
{
    const int h = height();
    const QPixmap icon = cardIcon();
    const QString secondary = secondLine();
    painter->drawPixmap(7, 4, icon);
    const int p = icon.width();
    painter->drawText(inclusive(p + 13, 2, p + w - 1, h / 2 + 1), textFlags, m_entry->messageText());
    QFont small = smallFont(painter->font());
    // Keeps the second line at normal weight even when the painter's font is bold.
    small.setWeight(QFont::Normal);
    painter->setFont(small);
    if (m_entry->fill() == 0)
        painter->setPen(palette.color(QPalette::Shadow));
    painter->drawText(inclusive(p + 13, h / 2, p + w - 1, h / 2 + h / 2 - 3), textFlags, secondary);
    if (m_entry->isFinished()) {
        // The second line starts at p + 13, so x lies 8 pixels past its end and the badge another
        // 8 further. An icon 16 wide and a text of 100 give x 137 and a badge from 145.
        const int x = p + QFontMetrics(small).horizontalAdvance(secondary) + 21;
        for (int index = 0; index < 3; ++index) {
            const QString badge = badgeText(0, index);
            if (badge.isEmpty())
                continue;
            const StudioListView *view = studioListView();
            const bool focused = view && view->hasFocus();
            const bool hovered = view && view->hyperlinkItem() == this;
            paintBadge(StudioLinearGradient::selectionGradient(focused, isSelected(), hovered), painter, badge,
                       badgeFont(), inclusive(x + 8, h / 2, w - 1, 2 * (h / 2) - 1), Qt::AlignLeft | Qt::AlignVCenter,
                       -1, 5, 0, 7, 0);
            break;
        }
    }
    // The entry's children decide, not the row's, so the marker shows even while their rows wait
    // for a batch. BuildLog::taskMouseButtonPressed() toggles the card for a press up to x 29,
    // which must go on covering the marker's place.
    if (m_entry->childCount() > 0)
        painter->drawPixmap(20, h - 16, isExpanded() ? *branchExpandedPixmap() : *branchCollapsedPixmap());
}
