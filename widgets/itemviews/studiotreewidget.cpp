/*
 * Styles a tree, paints extras over its rows and puts row text on the clipboard. A colour scheme
 * change rebuilds the style sheets of the tree and its header. A paint lets Qt draw the rows
 * first, then adds either the empty message or the column lines. The paint also ends the stretch
 * begun by setStretchColumn(), so m_stretchColumn holds a column only from that call to the next
 * paint. The copy methods work only on rows that are StudioTreeWidgetItem.
 */
#include "widgets/itemviews/studiotreewidget.h"

#include "icons/images.h"
#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/selectionlook.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidgetItemIterator>

StudioTreeWidget::StudioTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    updateStyleSheet();
    connect(guiHost(), &GuiHost::colorSchemeUpdated, this, &StudioTreeWidget::updateStyleSheet);
}

QPalette StudioTreeWidget::currentPalette() const
{
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no argument.
    return ::currentPalette(this);
}

QColor StudioTreeWidget::gridLineColor() const
{
    const QStyleOptionViewItem option;
    // The style hint comes back as an int that holds a packed colour, hence the cast to QRgb.
    // fromRgb() ignores the alpha bits, so the colour is opaque.
    return QColor::fromRgb(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
}

void StudioTreeWidget::updateStyleSheet()
{
    // Read before the new sheet repolishes the tree and its palette.
    const QString button = currentPalette().color(QPalette::Button).name();
    // arg() binds to the first literal only, so a percent sign in the appended selection rules is
    // never taken for a placeholder.
    setStyleSheet(QStringLiteral("QTreeWidget{outline:0;selection-background-color:%1;} ")
                      .arg(selectionlook::styleSheetBrush(true))
                  + selectionlook::styleSheetRules(QStringLiteral("QTreeWidget::item"))
                  + QStringLiteral(" QTreeWidget::item:hover{background:transparent;}"));
    header()->setStyleSheet(QStringLiteral("QHeaderView::section{background-color:%1;border:1px solid %2;"
                                           "padding:4px;}")
                                .arg(button, gridLineColor().name()));
}

void StudioTreeWidget::setStretchColumn(int column)
{
    QHeaderView *sections = header();
    // A last section that still stretched would compete with the chosen column for the free width.
    sections->setStretchLastSection(false);
    // Qt checks the section only in debug builds.
    if (column >= 0 && column < sections->count())
        sections->setSectionResizeMode(column, QHeaderView::Stretch);
    // Remembered even when the header lacks the column; paintEvent() tests the range again before
    // it uses the value, as the column count may have changed by then.
    m_stretchColumn = column;
}

// With -1 no column stretches and every column is fitted to its contents.
void StudioTreeWidget::fitColumnsAndStretch(int column)
{
    setStretchColumn(column);
    for (int other = 0; other < columnCount(); ++other) {
        if (other != column)
            resizeColumnToContents(other);
    }
}

void StudioTreeWidget::setEmptyMessage(const QString &text, int fill, double progress)
{
    m_emptyMessage.set(viewport(), text, fill, progress);
}

// The iterator walks all levels depth first and stops at the first row not hidden, so only a tree
// with all rows hidden is walked to the end. The const_cast is there because the iterator takes a
// non-const tree; the walk only reads.
bool StudioTreeWidget::hasVisibleRow() const
{
    for (QTreeWidgetItemIterator it(const_cast<StudioTreeWidget *>(this)); *it; ++it) {
        if (!(*it)->isHidden())
            return true;
    }
    return false;
}

void StudioTreeWidget::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the message or the lines land on top of the rows. The
    // helpers open their own painters on the viewport, which Qt allows only during its paint
    // event.
    QTreeWidget::paintEvent(event);
    // hasVisibleRow() runs only when a message is set, which spares other trees the walk on each
    // paint. The message wins over the column lines.
    if (!m_emptyMessage.text().isEmpty() && !hasVisibleRow())
        paintEmptyMessage();
    else if (m_columnLines)
        paintColumnLines();
    if (m_stretchColumn != -1) {
        // The stretch column took the free width once; the user sizes it
        // from now on.
        if (m_stretchColumn >= 0 && m_stretchColumn < header()->count())
            header()->setSectionResizeMode(m_stretchColumn, QHeaderView::Interactive);
        m_stretchColumn = -1;
    }
}

void StudioTreeWidget::paintEmptyMessage()
{
    QPainter painter(viewport());
    const QRect bounds = viewport()->rect();
    constexpr int centre = Qt::AlignHCenter | Qt::AlignVCenter;
    // With progress, two badges with the same text and bounds are painted: the first with -1 in
    // the progress place, the second over it with the real fraction. The order matters, as the
    // later one covers the earlier. The stored fill code is not used in this case.
    if (m_emptyMessage.showsProgress()) {
        paintBadge(StudioLinearGradient(33), &painter, m_emptyMessage.text(), font(), bounds, centre, -1, 15, 10, 8, 0);
        paintBadge(StudioLinearGradient(35), &painter, m_emptyMessage.text(), font(), bounds, centre,
                   m_emptyMessage.progress(), 15, 10, 8, 0);
        return;
    }
    paintBadge(StudioLinearGradient(m_emptyMessage.fill()), &painter, m_emptyMessage.text(), font(), bounds, centre,
               -1, 15, 10, 8, 0);
}

void StudioTreeWidget::paintColumnLines()
{
    QPainter painter(viewport());
    painter.setPen(gridLineColor());
    const QHeaderView *sections = header();
    for (int section = 0; section < sections->count(); ++section) {
        if (sections->isSectionHidden(section) || sections->visualIndex(section) < 0)
            continue;
        // The position already includes horizontal scrolling and moved columns. The line takes the
        // section's last pixel: a section at 0 that is 100 wide gets it at x = 99.
        const int x = sections->sectionViewportPosition(section) + sections->sectionSize(section) - 1;
        painter.drawLine(x, 0, x, height());
    }
}

void StudioTreeWidget::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const QTreeWidgetItem *row = itemFromIndex(index);
    if (!row || row->childCount() == 0)
        return;
    // Top-level rows get no marker when the tree does not decorate its root, even if they have
    // children.
    if (!rootIsDecorated() && !row->parent())
        return;
    const QPixmap *marker = row->isExpanded() ? branchExpandedPixmap() : branchCollapsedPixmap();
    const int rowHeight = rect.height();
    // Half of row height plus marker width, counted back from the right edge, centres the marker
    // in the square. With a right edge of 39, a row height of 20 and a marker 10 wide, x is 39 -
    // 15 = 24.
    const int x = rect.right() - (rowHeight + marker->width()) / 2;
    const int y = rect.top() + (rowHeight - marker->height()) / 2;
    painter->drawPixmap(x, y, *marker);
}

void StudioTreeWidget::copy()
{
    // The cast also yields null when there is no current row, so the clipboard then keeps its
    // content.
    if (const auto *row = dynamic_cast<const StudioTreeWidgetItem *>(currentItem()))
        QApplication::clipboard()->setText(row->copyText(), QClipboard::Clipboard);
}

namespace {

// Adds a row before its children, depth first, so the lines follow the tree's order. A row two
// levels down gets an indent of 4. A row of another type ends the descent, so its children are
// left out with it.
void appendCopyLines(const QTreeWidgetItem *item, int indent, QStringList &lines)
{
    const auto *row = dynamic_cast<const StudioTreeWidgetItem *>(item);
    if (!row)
        return;
    lines.append(QString(indent, QLatin1Char(' ')) + row->copyText());
    for (int index = 0; index < item->childCount(); ++index)
        appendCopyLines(item->child(index), indent + 2, lines);
}

} // namespace

void StudioTreeWidget::copyAllText()
{
    QStringList lines;
    // Collapsed and hidden rows are copied too, as neither state is tested.
    for (int index = 0; index < topLevelItemCount(); ++index)
        appendCopyLines(topLevelItem(index), 0, lines);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
}
