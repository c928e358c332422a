/*
 * Shows the usage rows as a tree with hand-painted gauges and decides when they are computed
 * again. A build that made a program marks the window stale; if visible it refreshes at once,
 * otherwise on its next show event. refresh borrows the active object file, fill turns it into
 * segment rows with section rows below them, and the open rows and scroll position are then
 * restored. Each row holds a copy of the data it paints, so painting needs no object file.
 */
#include "build/memoryusagewindow.h"

#include "build/buildhost.h"
#include "build/contextmenurun.h"
#include "icons/images.h"
#include "objectfile/objectfileinterface.h"
#include "project/projectsystem.h"
#include "support/memoryrange.h"
#include "settings/environment/sizedisplaystyle.h"
#include "support/gui/widgethelpers.h"
#include "widgets/itemviews/memoryusagemeter.h"
#include "widgets/kernel/progresspaint.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>

#include <memory>

namespace {

constexpr int hoverFill = 27;
constexpr int emptyTextFill = 3873;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;

// Both corners belong to the rectangle: left 2 and right 11 make it 10 pixels wide. The text
// positions in paintCell count on this.
QRect inclusive(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void paintGauge(QPainter *painter, int x, int y, int w, int h, std::uint64_t fullScale,
                const QList<GaugeSegment> &segments)
{
    // Below 3 pixels either way nothing would remain inside the one-pixel frame.
    if (w < 3 || h < 3)
        return;
    painter->save();
    painter->setPen(QColor(163, 163, 163));
    // Each line stops one pixel short of the corners: for x 0 and w 10 the top line runs from 1 to
    // 8.
    painter->drawLine(x + 1, y, x + w - 2, y);
    painter->drawLine(x + 1, y + h - 1, x + w - 2, y + h - 1);
    painter->drawLine(x, y + 1, x, y + h - 2);
    painter->drawLine(x + w - 1, y + 1, x + w - 1, y + h - 2);
    const QRect inner(x + 1, y + 1, w - 2, h - 2);
    // The grey bar goes first and the parts on top of it, so where parts overlap the later one in
    // the list shows.
    paintGaugeFill(painter, inner, Qt::gray);
    for (const GaugeSegment &segment : segments) {
        const QRect part = memoryMeterPartRect(inner, fullScale, {segment.offset, segment.size, segment.colour});
        if (!part.isEmpty())
            paintGaugeFill(painter, part, segment.colour);
    }
    painter->restore();
}

// ---- rows

MeterListViewItem::MeterListViewItem(const MemoryUsageRow &row, QTx::ListView *view, QTreeWidgetItem *after)
    : StudioListViewItem(view, after), m_row(row)
{
    // The window creates an item for each child, so the copies here would only double the data.
    // hasSections still works, as it reads the flag and not this list.
    m_row.children.clear();
    setText(0, m_row.title);
}

MeterListViewItem::MeterListViewItem(const MemoryUsageRow &row, QTreeWidgetItem *parent, QTreeWidgetItem *after)
    : StudioListViewItem(parent, after), m_row(row)
{
    m_row.children.clear();
    setText(0, m_row.title);
}

void MeterListViewItem::setup()
{
    // The base setup runs first so that the height set below is the one that stays.
    StudioListViewItem::setup();
    const int line = listView() ? listView()->fontMetrics().height() : 0;
    // The 26 pixels are 4 around the title line, 20 for the gauge and 2 below it. With a line
    // height of 16 a row is 42 high, or 60 with a usage line.
    setHeight(26 + line + (m_row.usageText.isEmpty() ? 0 : line + 2));
}

int MeterListViewItem::width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const
{
    // The 48 taken off a section row matches the indentation set in the list's constructor. A
    // header 300 wide gives 280 for a segment row and 232 for a section row.
    if (column == 0 && view)
        return view->header()->sectionSize(0) - 20 - (m_row.sections ? 0 : 48);
    return StudioListViewItem::width(metrics, view, column);
}

// Draws nothing, so keyboard focus adds no frame to a row.
void MeterListViewItem::paintFocus(QPainter *, const QPalette &, const QRect &)
{
}

void MeterListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int w, int alignment)
{
    if (column != 0) {
        StudioListViewItem::paintCell(painter, palette, column, w, alignment);
        return;
    }
    const int h = height();
    const QFontMetrics metrics = painter->fontMetrics();
    const int f = metrics.height();
    // A segment row leaves room on the left for the chip and the branch mark. A section row is
    // already indented by 48, so its 2 lines up with the 50 here and the gauges start at the same
    // place.
    const int x0 = m_row.sections ? 50 : 2;
    const StudioListView *view = studioListView();
    if (view && view->hyperlinkItem() == this) {
        StudioLinearGradient hover(hoverFill);
        hover.setLeftColor(QColor());
        hover.setRightColor(QColor());
        hover.paint(painter, QRectF(0, 0, w, h), true, 0);
    } else {
        painter->fillRect(0, 0, w, h, palette.color(QPalette::Base));
    }
    if (m_row.sections) {
        const QPixmap *chip = memoryChipPixmap();
        painter->drawPixmap(8, (h - chip->height()) / 2, *chip);
        // The mark needs real child items, whereas the indent above depends on the row's flag.
        if (childCount() > 0)
            painter->drawPixmap(40, h - 14, isExpanded() ? *branchExpandedPixmap() : *branchCollapsedPixmap());
    }
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(inclusive(x0, 2, w - 21, f + 1), textFlags, elideRight(m_row.title, metrics, w - x0));
    painter->setPen(palette.color(QPalette::Shadow));
    const int twoSpaces = metrics.horizontalAdvance(QStringLiteral("  "));
    if (!m_row.rangeText.isEmpty()) {
        // The range is set flush right, 20 pixels from the edge, but never closer to the title
        // than two spaces. With w 300 and a text 100 wide x is 180, unless the title reaches
        // further; then the range moves right and is elided.
        const int x = qMax(w - metrics.horizontalAdvance(m_row.rangeText) - 20,
                           x0 + metrics.horizontalAdvance(m_row.title) + twoSpaces);
        painter->drawText(inclusive(x, 2, w - 21, f + 1), textFlags, elideRight(m_row.rangeText, metrics, w - x - 20));
    }
    // The gauge is sized from the header, not from `w`, which is smaller for indented rows. With a
    // column of 300 it is 230 wide in both kinds of row, so section parts stand exactly under the
    // segment's.
    const int columnWidth = listView() ? listView()->header()->sectionSize(0) : w;
    paintGauge(painter, x0, f + 4, columnWidth - 70, 20, m_row.fullScale, m_row.gauge);
    // The usage line starts 2 pixels below the gauge, which covers f + 4 to f + 23.
    painter->drawText(inclusive(x0, f + 26, w - 21, 2 * f + 25), Qt::AlignTop | Qt::TextSingleLine,
                      elideRight(m_row.usageText, metrics, w - x0 - 20));
    if (!m_row.percentText.isEmpty()) {
        // Placed like the address range, but kept clear of the usage text instead of the title.
        const int x = qMax(w - 20 - metrics.horizontalAdvance(m_row.percentText),
                           x0 + metrics.horizontalAdvance(m_row.usageText) + twoSpaces);
        painter->drawText(inclusive(x, f + 26, w - 21, 2 * f + 25), textFlags,
                          elideRight(m_row.percentText, metrics, w - x - 20));
    }
}

// ---- the list

MemoryUsageListView::MemoryUsageListView(QWidget *parent) : StudioListView(parent)
{
    setRootIsDecorated(false);
    setDecorations(0);
    setSorting(-1);
    setIndentation(48);
    // The press handler opens and closes rows itself; expansion on double click as well could
    // toggle a row twice in one gesture.
    setExpandsOnDoubleClick(false);
}

void MemoryUsageListView::mousePressEvent(QMouseEvent *event)
{
    StudioListView::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    // The handler takes button numbers, 1 for left and 0 for the others. The row is null for a
    // press on empty space.
    mouseButtonPressed(event->button() == Qt::LeftButton ? 1 : 0, itemAt(at), event->globalPosition().toPoint(), 0);
    // The menu comes with the press.
    if (event->button() == Qt::RightButton)
        contextMenuRequested(itemAt(at), event->globalPosition().toPoint(), 0);
}

void MemoryUsageListView::mouseButtonPressed(int button, QTreeWidgetItem *row, const QPoint &, int)
{
    if (button == 1 && row)
        row->setExpanded(!row->isExpanded());
}

void MemoryUsageListView::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepted in any case, so the event does not travel on to the parent widget and bring up
    // another menu there.
    event->accept();
    // Without this a right click would ask for the menu twice; a request from the keyboard passes
    // on to the call below.
    if (event->reason() == QContextMenuEvent::Mouse)
        return; // the press brought the menu already
    contextMenuRequested(itemAt(event->pos()), event->globalPos(), 0);
}

QMenu *MemoryUsageListView::contextMenuFor(QTreeWidgetItem *row)
{
    // The cast yields null for a null row too, so a click on empty space ends at the next check.
    auto *meter = dynamic_cast<MeterListViewItem *>(row);
    if (!meter || meter->childCount() == 0)
        return nullptr;
    auto *menu = new StudioPopupMenu(this, "memory-usage-menu");
    if (meter->isExpanded()) {
        QAction *hide = menu->addAction(QStringLiteral("&Hide Memory Sections"));
        hide->setData(1);
        connect(hide, &QAction::triggered, this, [meter] { meter->setExpanded(false); });
    } else {
        QAction *show = menu->addAction(QStringLiteral("&Show Memory Sections"));
        show->setData(2);
        connect(show, &QAction::triggered, this, [meter] { meter->setExpanded(true); });
    }
    return menu;
}

void MemoryUsageListView::contextMenuRequested(QTreeWidgetItem *row, const QPoint &position, int)
{
    // Owns the menu until it has run. Deleting it here also takes it out of the view's children,
    // so menus don't pile up.
    std::unique_ptr<QMenu> menu(contextMenuFor(row));
    if (menu)
        contextmenurun::run(menu.get(), position);
}

// ---- the window

MemoryUsageWindow::MemoryUsageWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                                     const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags), m_listView(new MemoryUsageListView(this))
{
    m_listView->addColumn(QStringLiteral("Gauge"));
    m_listView->header()->hide();
    // Though hidden, the header still supplies the width for rows and gauges, so its one section
    // has to stretch with the window.
    m_listView->header()->setStretchLastSection(true);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setEmptyMessage(QStringLiteral("No usage information"), emptyTextFill, -1);
    boxLayout()->addWidget(m_listView);
}

QString MemoryUsageWindow::dockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Standard") ? QStringLiteral("*DockRightTop") : QStringLiteral("DockRightTop");
}

void MemoryUsageWindow::buildFinished(int, bool programBuilt)
{
    // A build that made no program leaves the rows and the stale mark as they were.
    if (programBuilt)
        reload();
}

void MemoryUsageWindow::invalidate()
{
    // Cleared before the visibility test, so a hidden window stays stale and showEvent catches up
    // later.
    m_upToDate = false;
    if (isVisible()) {
        refresh();
        m_upToDate = true;
    }
}

void MemoryUsageWindow::refreshIfStale()
{
    if (m_upToDate)
        return;
    refresh();
    m_upToDate = true;
}

void MemoryUsageWindow::showEvent(QShowEvent *event)
{
    StudioDockWindow::showEvent(event);
    refreshIfStale();
}

void MemoryUsageWindow::clear()
{
    // The stale mark is not touched: a list cleared while up to date stays empty until invalidate
    // or refresh is called.
    m_listView->clear();
}

void MemoryUsageWindow::refresh()
{
    // Scroll position and open rows must be read before the list is cleared, because that deletes
    // the items. Rows are remembered by title, the one thing that carries over to the new items,
    // so segments of the same name open together.
    const int scroll = m_listView->verticalScrollBar()->value();
    QSet<QString> open;
    for (int i = 0; i < m_listView->topLevelItemCount(); ++i) {
        if (m_listView->topLevelItem(i)->isExpanded())
            open.insert(m_listView->topLevelItem(i)->text(0));
    }
    m_listView->setUpdatesEnabled(false);
    m_listView->clear();
    // The object file is borrowed: it has to be given back, and only after fill has finished
    // reading its segments and sections. Without one the list stays empty.
    if (ObjectFileInterface *objectFile = buildHost()->activeObjectFile()) {
        fill(objectFile);
        buildHost()->releaseObjectFile(objectFile);
    }
    for (int i = 0; i < m_listView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_listView->topLevelItem(i);
        if (open.contains(row->text(0)))
            row->setExpanded(true);
    }
    // Comes after the rows are opened again, since closed rows make the list shorter and the
    // scroll bar would cut the value down to its smaller range.
    m_listView->verticalScrollBar()->setValue(scroll);
    m_listView->setUpdatesEnabled(true);
    m_listView->viewport()->update();
}

void MemoryUsageWindow::fill(ObjectFileInterface *objectFile)
{
    BuildHost *host = buildHost();
    std::vector<const SegmentInformation *> segments;
    // Owns segments made from the memory map. It must outlive the loop's call to usageRows, which
    // reads them through `segments`.
    std::vector<std::unique_ptr<SegmentInformation>> made;
    // Called only for an object file without segments. Without a project system or an active
    // project it returns false, and no rows appear.
    const auto memoryMap = [host](MemoryRangeList &ranges) {
        ProjectSystem *system = host->projectSystem();
        ProjectElement *project = host->activeProject();
        return system && project && system->memorySegments(project, host->buildConfiguration(), false, ranges);
    };
    memoryusage::usageSegments(objectFile, memoryMap, segments, made);
    std::vector<const SectionInformation *> sections;
    objectFile->getSections(sections);
    // Each new item is placed after the previous one, which keeps the address order of the rows.
    // Sections start again from null under every segment.
    QTreeWidgetItem *previous = nullptr;
    for (const MemoryUsageRow &row : memoryusage::usageRows(segments, sections, sizeDisplayStyle())) {
        auto *segmentRow = new MeterListViewItem(row, m_listView, previous);
        QTreeWidgetItem *previousSection = nullptr;
        for (const MemoryUsageRow &section : row.children)
            previousSection = new MeterListViewItem(section, segmentRow, previousSection);
        previous = segmentRow;
    }
}
