/*
 * Holds the state of a studio row and keeps its width, height and sort position in step with it;
 * the painting methods read that state later. The setters compare with the stored value and return
 * when nothing changes, then ask for as much as the change needs: new column widths, a new height,
 * a repaint or a re-sort. Heights can also be put off: a flag marks them stale, and the next
 * layout or paint works them out. Every constructor leaves a guarded pointer to the studio view,
 * which stays null in a view of another class and turns hovering and row decorations off for that
 * row.
 */
#include "widgets/itemviews/studiolistviewitem.h"

#include "widgets/itemviews/studiolistview.h"

#include "support/gui/studiofonts.h"

#include <QFontMetrics>
#include <QHeaderView>

StudioListView *StudioListViewItem::studioListView() const
{
    return m_studioListView.data();
}

StudioListViewItem::StudioListViewItem(QTx::ListView *view, QTreeWidgetItem *after)
    : QTx::ListViewItem(view, after)
{
    init();
}

StudioListViewItem::StudioListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after)
    : QTx::ListViewItem(parent, after)
{
    init();
}

StudioListViewItem::StudioListViewItem(QTx::ListView *view, QTreeWidgetItem *after, const QString &text0,
                                       const QString &text1, const QString &text2, const QString &text3,
                                       const QString &text4, const QString &text5, const QString &text6,
                                       const QString &text7)
    : QTx::ListViewItem(view, after, text0, text1, text2, text3, text4, text5, text6, text7)
{
    init();
}

StudioListViewItem::StudioListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text0,
                                       const QString &text1, const QString &text2, const QString &text3,
                                       const QString &text4, const QString &text5, const QString &text6,
                                       const QString &text7)
    : QTx::ListViewItem(parent, after, text0, text1, text2, text3, text4, text5, text6, text7)
{
    init();
}

// The base receives no parent and no view, so init() would have nothing to look up; the view
// passed in is stored directly instead.
StudioListViewItem::StudioListViewItem(StudioListView *view)
    : QTx::ListViewItem(static_cast<QTreeWidgetItem *>(nullptr), nullptr), m_studioListView(view)
{
}

// Must run after the base constructor, which puts the row into its view. The cast gives null for a
// view that is not a StudioListView, so users of the pointer have to test it.
void StudioListViewItem::init()
{
    m_studioListView = qobject_cast<StudioListView *>(listView());
}

StudioListViewItem::~StudioListViewItem()
{
    // The view must not paint or hover a row that is gone.
    if (m_studioListView)
        m_studioListView->forgetRow(this);
}

void StudioListViewItem::removeItem(QTreeWidgetItem *child)
{
    takeItem(child);
}

// Marks the height stale without measuring; setup() or the next paintCell() runs updateHeight()
// and clears the mark.
void StudioListViewItem::invalidateHeight()
{
    m_heightDirty = true;
    QTx::ListViewItem::invalidateHeight();
}

// Starts from the base width and adds the room that the studio painters use for gaps, pictures and
// the check box. Without a view there is no studio cell font to compare with, so the correction
// for styled text is left out.
int StudioListViewItem::width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const
{
    int w = QTx::ListViewItem::width(metrics, view, column);
    w += pixmap(column).isNull() ? 15 : 18;
    if (column == 0 && m_leadingPixmap)
        w += m_leadingPixmap->width() + 3;
    if (m_checkable)
        w += QTx::checkListButtonSize(view) + 3;
    if (!view)
        return w;
    const auto *studioView = qobject_cast<const StudioListView *>(view);
    // Swaps the text's plain width for its width in the cell's real font, plus 10 spare pixels.
    // With w at 75, a text 50 wide plain and 58 wide in bold gives 75 + 58 - 50 + 10 = 93.
    if (studioView && column > 0 && (m_bold || m_underline || m_monospace)) {
        const QString cellText = text(column);
        const int plain = metrics.horizontalAdvance(cellText);
        const QFont font = StudioListView::cellFont(studioView, column, m_bold, m_underline, m_monospace);
        const int styled = QFontMetrics(font).horizontalAdvance(cellText);
        return w + styled - plain + 10;
    }
    return w;
}

// A row of another class, or one of equal priority, falls through to the base comparison. Sorting
// in descending order, a row of priority 2 asked against one of priority 1 answers -1, which makes
// Qt place priority 1 first, just as in ascending order.
int StudioListViewItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    const auto *row = dynamic_cast<const StudioListViewItem *>(other);
    if (row && row->m_sortPriority != m_sortPriority) {
        // Qt sorts in descending order by asking the right row whether it
        // comes before the left one: turning the answer with the direction
        // keeps the groups ascending both ways.
        const bool groupFirst = m_sortPriority < row->m_sortPriority;
        return groupFirst == ascending ? -1 : 1;
    }
    return QTx::ListViewItem::compare(other, column, ascending);
}

// The base goes first because updateHeight() returns without setting a height for a plain row, and
// what the base did must then stand.
void StudioListViewItem::setup()
{
    QTx::ListViewItem::setup();
    updateHeight();
    m_heightDirty = false;
}

void StudioListViewItem::paintFocus(QPainter *, const QPalette &, const QRect &)
{
}

// Keeps its own copy; a null pixmap removes the picture, so leadingPixmap() returns null rather
// than an empty pixmap.
void StudioListViewItem::setLeadingPixmap(const QPixmap &pixmap)
{
    m_leadingPixmap.reset(pixmap.isNull() ? nullptr : new QPixmap(pixmap));
    widthChanged(-1);
    repaint();
}

const QPixmap *StudioListViewItem::leadingPixmap() const
{
    return m_leadingPixmap.get();
}

// A row outside any view falls back to the application's default palette.
QColor StudioListViewItem::textColor(int column) const
{
    const auto found = m_columnTextColors.constFind(column);
    if (found != m_columnTextColors.constEnd())
        return found.value();
    const QTx::ListView *view = listView();
    return view ? view->currentPalette().color(QPalette::Text) : QPalette().color(QPalette::Text);
}

int StudioListViewItem::columnFill(int column) const
{
    return m_columnFills ? m_columnFills->value(column, 0) : 0;
}

// Setting 0 on a row without fills returns at the first test, so the map is not created until a
// first nonzero fill arrives. Storing 0 removes the entry, as columnFill() reads a missing one as
// 0.
void StudioListViewItem::setColumnFill(int column, int fill)
{
    if (columnFill(column) == fill)
        return;
    if (!m_columnFills)
        m_columnFills = std::make_unique<QMap<int, int>>();
    if (fill == 0)
        m_columnFills->remove(column);
    else
        m_columnFills->insert(column, fill);
    repaint();
}

void StudioListViewItem::setBold(bool bold)
{
    if (bold == m_bold)
        return;
    m_bold = bold;
    widthChanged(-1);
    repaint();
}

void StudioListViewItem::setUnderline(bool underline)
{
    if (underline == m_underline)
        return;
    m_underline = underline;
    widthChanged(-1);
    updateHeight();
    repaint();
}

void StudioListViewItem::setMonospace(bool monospace)
{
    if (monospace == m_monospace)
        return;
    m_monospace = monospace;
    widthChanged(-1);
    updateHeight();
    repaint();
}

// AutomaticStyle is resolved from the row's place at the moment of the call: no parent gives a
// title, one ancestor a subtitle, more a normal row. The row must therefore already hang where it
// belongs, and moving it later does not change its style. As the automatic value is not stored,
// passing it again resolves it again.
void StudioListViewItem::setStyle(int style)
{
    if (style == m_style)
        return;
    if (style != AutomaticStyle) {
        m_style = style;
        if (style != NormalStyle && style != LinkStyle)
            setSelectable(false);
    } else if (!parent()) {
        m_style = TitleStyle;
        setSelectable(false);
    } else if (!parent()->parent()) {
        m_style = SubtitleStyle;
        setSelectable(false);
    } else {
        m_style = NormalStyle;
    }
    widthChanged(-1);
    updateHeight();
    repaint();
}

// The weight is set both ways, so a bold view font still gives normal text for a row that is not
// bold. Unless the row is monospace it must be in a view; updateHeight() makes sure of that before
// calling.
QFont StudioListViewItem::rowFont() const
{
    QFont font = m_monospace ? applicationMonospaceFont() : listView()->font();
    font.setWeight(m_bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(m_underline);
    return font;
}

// Breaks the text at spaces, filling each line greedily. Runs of spaces collapse to one, and a
// word wider than the room gets a line of its own instead of being split. An empty text gives no
// lines.
QStringList StudioListViewItem::wrappedLines(const QFontMetrics &metrics) const
{
    const QPixmap icon = pixmap(0);
    int indent = listView()->itemMargin() + 4;
    // Mirrors the steps of paintFullRow(): 2 before the icon, a slot at least 16 wide, 5 after it.
    // An icon 12 or 16 wide gives 23, one 24 wide gives 31.
    if (!icon.isNull())
        indent = icon.width() < 16 ? 23 : icon.width() + 7;
    const int levels = depth() + (listView()->rootIsDecorated() ? 1 : 0);
    // In a column 300 wide with two levels of 20 and an indent of 23, the room is 300 - 40 - 23 -
    // 6 = 231.
    const int room = listView()->columnWidth(0) - levels * listView()->treeStepSize() - indent - 6;
    QStringList lines;
    const QStringList words = text(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= room)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines.append(word);
    }
    return lines;
}

// The first line shares its height with the pixmap and each further line adds one text height.
// Three lines of 15 beside a pixmap 16 high need 16 + 30 = 46; an empty text counts as one line.
int StudioListViewItem::wrappedTextHeight(const QFontMetrics &metrics, int pixmapHeight) const
{
    const qsizetype lines = qMax<qsizetype>(1, wrappedLines(metrics).size());
    return qMax(pixmapHeight, metrics.height()) + int(lines - 1) * metrics.height();
}

// Band and title heights depend on the view's font alone: with a line height of 15 a subtitle gets
// 17 and a title 37, the half pixel being cut off.
void StudioListViewItem::updateHeight()
{
    const auto *view = qobject_cast<const StudioListView *>(listView());
    if (!view)
        return;
    const int lineHeight = view->fontMetrics().height();
    if (m_style == SubtitleStyle || m_style == SelectableSubtitleStyle) {
        setHeight(lineHeight + 2);
        return;
    }
    if (m_style == TitleStyle) {
        setHeight(int(2.5 * lineHeight));
        return;
    }
    // A plain normal row keeps the height it already has, which spares measuring a font for it. A
    // link row goes on to be measured even when plain.
    if (m_style == NormalStyle && !m_bold && !m_underline && !m_monospace && !m_wrapText)
        return;
    const QFontMetrics metrics(rowFont());
    const int pixmapHeight = pixmap(0).isNull() ? 0 : pixmap(0).height();
    int h = m_wrapText ? wrappedTextHeight(metrics, pixmapHeight) : qMax(pixmapHeight, metrics.height());
    h += 2 * view->itemMargin();
    // The global strut of Qt 3 is 0 x 0 here.
    setHeight(qMax(h, 0));
}

// An override is asked for index 0 by title rows and for 0, 1 and 2 by the full-row layout, which
// draws the first text that is not empty.
QString StudioListViewItem::badgeText(int, int) const
{
    return QString();
}

QString StudioListViewItem::annotation(int, int) const
{
    return QString();
}

QPixmap StudioListViewItem::badge() const
{
    return m_badge ? *m_badge : QPixmap();
}

// A repaint is enough, since neither width() nor updateHeight() counts the badge.
void StudioListViewItem::setBadge(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        m_badge.reset();
    else
        m_badge = std::make_unique<QPixmap>(pixmap);
    repaint();
}

// A row without active parts leaves the part untouched, so callers may read it only after a true
// result.
bool StudioListViewItem::hitTest(const QPoint &, int *)
{
    return false;
}

void StudioListViewItem::partClicked(int)
{
}

// An entry here also keeps its colour while the row is selected in the full-row layout, so setting
// a column to the palette's text colour is not the same as removing the entry.
void StudioListViewItem::setColumnTextColor(int column, const QColor &color)
{
    if (color.isValid()) {
        if (m_columnTextColors.value(column) == color && m_columnTextColors.contains(column))
            return;
        m_columnTextColors.insert(column, color);
    } else if (!m_columnTextColors.remove(column)) {
        return;
    }
    repaint();
}

void StudioListViewItem::setColumnHighlight(int column, int fill)
{
    // Covers the columns that exist now; columns added later get no highlight, and a row outside a
    // view is left unchanged.
    if (column < 0) {
        const int columns = listView() ? listView()->columnCount() : 0;
        for (int each = 0; each < columns; ++each)
            setColumnHighlight(each, fill);
        return;
    }
    if (!m_columnHighlights)
        m_columnHighlights = std::make_unique<QMap<int, int>>();
    const auto found = m_columnHighlights->find(column);
    if (found == m_columnHighlights->end()) {
        // A stored 0 reads the same as no entry, so a first 0 changes nothing on screen and needs
        // no repaint.
        m_columnHighlights->insert(column, fill);
        if (fill == 0)
            return;
    } else if (found.value() == fill) {
        return;
    } else {
        found.value() = fill;
    }
    repaint();
}

int StudioListViewItem::columnHighlight(int column) const
{
    return m_columnHighlights ? m_columnHighlights->value(column, 0) : 0;
}

// A negative start or a length below 1 switches the match off. While a match is on, the first
// column is drawn as a single line even if wrapping is set.
void StudioListViewItem::setMatchHighlight(int start, int length, const QColor &color)
{
    if (start == m_matchStart && length == m_matchLength && color == m_matchColor)
        return;
    m_matchStart = start;
    m_matchLength = length;
    m_matchColor = color;
    repaint();
}

// Takes the opposite of the colour stored in the row above without recomputing that one, so the
// row above has to be up to date first. Three rows from the top come out white, grey, white; a row
// above without a colour yet makes this one white.
void StudioListViewItem::updateRowColor()
{
    const StudioListView *view = m_studioListView.data();
    if (!view || !(view->decorations() & StudioListView::AlternatingRows))
        return;
    if (view->topLevelItem(0) == this) {
        m_rowColor = StudioListView::firstRowColor();
        return;
    }
    const auto *above = dynamic_cast<const StudioListViewItem *>(view->itemAbove(this));
    m_rowColor = above && above->m_rowColor == StudioListView::firstRowColor() ? StudioListView::secondRowColor()
                                                                                : StudioListView::firstRowColor();
}

// Refreshes the stored colour on every call, because rows inserted, hidden or opened above change
// which colour this one needs. The cast is there because that cache is written from a const
// method.
QColor StudioListViewItem::backgroundColor() const
{
    if (m_studioListView && (m_studioListView->decorations() & StudioListView::AlternatingRows)) {
        const_cast<StudioListViewItem *>(this)->updateRowColor();
        return m_rowColor;
    }
    const QTx::ListView *view = listView();
    return view ? view->currentPalette().color(QPalette::Base) : QPalette().color(QPalette::Base);
}

void StudioListViewItem::setPlainTextColumn(int column)
{
    if (column == m_plainTextColumn)
        return;
    m_plainTextColumn = column;
    repaint();
}

void StudioListViewItem::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    repaint();
}

void StudioListViewItem::setSortPriority(int priority)
{
    if (priority == m_sortPriority)
        return;
    m_sortPriority = priority;
    QTreeWidget *view = treeWidget();
    // With sorting switched off the new priority is just stored, and counts the next time the rows
    // are sorted.
    if (!view || !view->isSortingEnabled() || view->sortColumn() < 0)
        return;
    const Qt::SortOrder order = view->header()->sortIndicatorOrder();
    if (QTreeWidgetItem *above = parent())
        above->sortChildren(view->sortColumn(), order);
    else
        view->sortItems(view->sortColumn(), order);
}

void StudioListViewItem::setCheckable(bool checkable)
{
    if (checkable == m_checkable)
        return;
    m_checkable = checkable;
    widthChanged(-1);
    repaint();
}

void StudioListViewItem::setWrapText(bool wrap)
{
    if (wrap == m_wrapText)
        return;
    m_wrapText = wrap;
    // A row not measured yet is measured before it is first laid out (a
    // build log makes rows by the thousand, most never shown).
    if (isMeasured())
        updateHeight();
    repaint();
}

bool StudioListViewItem::viewHasFocus() const
{
    const QTx::ListView *view = listView();
    return view && view->hasFocus();
}

bool StudioListViewItem::isHovered() const
{
    return m_studioListView && m_studioListView->hyperlinkItem() == this;
}

// A Qt font carries either a point size or a pixel size and reports -1 for the other, hence the
// two branches. The result is cut to a whole number: 9 points become 8.
QFont StudioListViewItem::badgeFont() const
{
    QFont font = listView() ? listView()->font() : QFont();
    if (font.pointSize() > 0)
        font.setPointSize(int(font.pointSize() * 0.9));
    else if (font.pixelSize() > 0)
        font.setPixelSize(int(font.pixelSize() * 0.9));
    return font;
}

// The same limit that paintCompact() and paintRoundCheckBox() put on the box they draw; keep the
// three in step.
int StudioListViewItem::checkBoxSize() const
{
    return qMin(QTx::checkListButtonSize(listView()), height());
}

StudioListViewItem *lastTopLevelItem(const QTreeWidget *view)
{
    const int count = view ? view->topLevelItemCount() : 0;
    return count ? dynamic_cast<StudioListViewItem *>(view->topLevelItem(count - 1)) : nullptr;
}

StudioListViewItem *lastChildItem(const QTreeWidgetItem *item)
{
    const int count = item ? item->childCount() : 0;
    return count ? dynamic_cast<StudioListViewItem *>(item->child(count - 1)) : nullptr;
}
