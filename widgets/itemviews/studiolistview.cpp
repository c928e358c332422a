/*
 * Implements a tree view with clickable row parts, a hovered link row, remembered column widths,
 * suspendable sorting and a message shown when no top-level row is visible. Pointer events are
 * resolved to a row first, and the row's style and hit test then decide whether the press is
 * handled here or by the base view. Column widths come from a setting at construction, are updated
 * while the user drags the header, are put back on viewport resizes and are written out on
 * destruction. The hovered row is held as a plain pointer, so it has to be dropped before that row
 * is deleted.
 */
#include "widgets/itemviews/studiolistview.h"

#include "widgets/itemviews/adornedlistviewitem.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/studiofonts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <QTreeWidgetItemIterator>

namespace {

// The alternating row colours, shared by all views and assigned by each.
QColor sharedRowColours[2];

// The widths kept in the setting: one decimal number per column but the
// last; a part that is not a decimal number leaves its column alone (-1).
QList<int> parseColumnWidths(const QString &text)
{
    // The text "120,x,80" gives 120, -1 and 80: an unreadable or negative part still takes its
    // place, so the widths after it stay with their own columns.
    QList<int> widths;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int width = part.toInt(&ok, 10);
        widths.append(ok && width >= 0 ? width : -1);
    }
    return widths;
}

} // namespace

StudioListView::StudioListView(QWidget *parent, const char *name, Qt::WindowFlags flags, int options)
    : QTx::ListView(parent, name, flags)
{
    sharedRowColours[0] = QColor(255, 255, 255);
    sharedRowColours[1] = QColor(240, 240, 240);
    header()->setFixedHeight(fontMetrics().lineSpacing() + 8);
    // Widths are kept only when the option is set and the view has a name, because the name is the
    // last part of the setting's key.
    if ((options & KeepColumnWidths) && name && *name)
        setUpColumnWidthSetting(parent, name);
    setContentsMargins(0, 0, 0, 0);
    if (options & DrawFrame) {
        setLineWidth(1);
        setFrameStyle(QFrame::Box | QFrame::Plain);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setItemMargin(0);
    setFocusPolicy(Qt::ClickFocus);
    header()->setSectionsMovable(false);
    // Qt reports the row under the pointer only while the mouse is tracked.
    setMouseTracking(true);
    connect(this, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *item) { hyperlinkOnItem(item); });
    connect(this, &QAbstractItemView::viewportEntered, this, &StudioListView::hyperlinkOnViewport);
    connect(header(), &QHeaderView::sectionResized, this, &StudioListView::headerSizeChange);
    // The filter lets the view see presses on the header, which is how a user's drag is told from
    // a resize made by code.
    header()->viewport()->installEventFilter(this);
}

StudioListView::~StudioListView()
{
    m_hyperlinkItem = nullptr;
    // The widths are read from the live header, so this has to run while the header still has its
    // columns.
    saveHeaderSettings();
    // The rows go while the view is whole: their destructors ask it. The
    // view's signals stay quiet meanwhile (the emptied selection, the lost
    // current row): the classes built on the view and the widgets around
    // it, whose slots they would reach, are already destroyed.
    const QSignalBlocker quiet(this);
    QTx::ListView::clear();
}

void StudioListView::setUpColumnWidthSetting(QWidget *parent, const char *name)
{
    // The key names the nearest dialog around the view, else its top-level
    // window. A view without a parent keeps nothing.
    QWidget *anchor = parent;
    // The walk stops at the first dialog, or at the widget that has no parent. A view named
    // "results" in a dialog whose object name is "Search" gets the key
    // "Environment/Search/Headers/results"; views with equal names under equally named anchors
    // share one entry.
    while (anchor && !anchor->inherits("QDialog") && anchor->parentWidget())
        anchor = anchor->parentWidget();
    if (!anchor)
        return;
    m_saveHeader = true;
    m_headerKey = QStringLiteral("Environment/%1/Headers/%2")
                      .arg(QString::fromLatin1(anchor->objectName().toLatin1()), QString::fromLatin1(name));
    m_headerProperty = std::make_unique<PropertyClass>(m_headerKey, PropertyClass::String, QString(), QString(),
                                                       QString(), QString(), QString(), 0);
    // The value object is built on the property's raw pointer, so the property is created first
    // and kept as a member. A non-null value also marks that this view keeps widths: restoring and
    // saving both test it.
    m_headerValue = std::make_unique<EnvironmentPropertyValue>(m_headerProperty.get(), 1);
    m_columnWidths = parseColumnWidths(m_headerValue->propertyValue());
}

QFont StudioListView::cellFont(const StudioListView *view, int column, bool bold, bool underline, bool monospace)
{
    const QFont viewFont = view ? view->font() : QFont();
    // Bold and underline apply to column 0 only, unless monospace is asked for, which takes all
    // three settings in any column.
    if (column >= 1 && !monospace)
        return viewFont;
    QFont font = monospace ? applicationMonospaceFont() : viewFont;
    // The weight is set both ways, so a cell that is not bold comes out normal even when the
    // view's own font is bold.
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(underline);
    return font;
}

QColor StudioListView::firstRowColor()
{
    return sharedRowColours[0];
}

QColor StudioListView::secondRowColor()
{
    return sharedRowColours[1];
}

void StudioListView::setDecorations(int decorations)
{
    if (decorations == m_decorations)
        return;
    m_decorations = decorations;
    viewport()->update();
}

void StudioListView::setEmptyMessage(const QString &text, int fill, double progress)
{
    m_emptyMessage.set(viewport(), text, fill, progress);
}

void StudioListView::setSorting(int column, bool ascending)
{
    // The choice is remembered as well as applied, so that the last resume after a suspension can
    // bring it back.
    m_sortColumn = column;
    m_sortAscending = ascending;
    QTx::ListView::setSorting(column, ascending);
}

bool StudioListView::hasVisibleTopLevelItem() const
{
    // Hidden rows do not count: a list whose top-level rows are all filtered out is treated like
    // an empty one.
    for (int index = 0; index < topLevelItemCount(); ++index) {
        if (!topLevelItem(index)->isHidden())
            return true;
    }
    return false;
}

void StudioListView::setOpenRecursive(QTreeWidgetItem *item, bool open)
{
    if (!item)
        return;
    setOpen(item, open);
    for (int index = 0; index < item->childCount(); ++index)
        setOpenRecursive(item->child(index), open);
}

void StudioListView::suspendSorting()
{
    // Suspensions nest. After two calls the first resume leaves the count at 1 and the rows
    // unsorted, and the second restores the order. The base method is called directly because this
    // class's own setSorting would overwrite the remembered column with -1.
    if (m_sortSuspensions++ == 0)
        QTx::ListView::setSorting(-1, m_sortAscending);
}

void StudioListView::resumeSorting()
{
    // A resume without a matching suspend is ignored, which keeps the count from going below zero.
    if (m_sortSuspensions == 0)
        return;
    if (--m_sortSuspensions == 0)
        QTx::ListView::setSorting(m_sortColumn, m_sortAscending);
}

void StudioListView::clear()
{
    // The hovered row is about to be deleted with the rest, so the pointer is dropped first.
    m_hyperlinkItem = nullptr;
    QTx::ListView::clear();
}

QSize StudioListView::sizeHint() const
{
    QSize hint = QTx::ListView::sizeHint();
    if (parentWidget() && parentWidget()->inherits("QMenu")) {
        // As a direct child of a menu the view asks for the width of a vertical scroll bar on top
        // of its usual hint.
        hint.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        hint.setHeight(10);
    }
    return hint;
}

QSize StudioListView::minimumSizeHint() const
{
    return header()->isHidden() ? QSize(40, 15) : QSize(40, 40);
}

bool StudioListView::eventFilter(QObject *object, QEvent *event)
{
    // The press state is only noted here; the event goes on to the base class, so the header works
    // as usual.
    if (object == header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return QTx::ListView::eventFilter(object, event);
}

void StudioListView::expandAll()
{
    // The iterator also visits the children of closed rows, and each row passes through setOpen,
    // so the rules that method applies to a row hold here too.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        setOpen(*it, true);
}

void StudioListView::collapseAll()
{
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        setOpen(*it, false);
}

void StudioListView::hyperlinkOnItem(QTreeWidgetItem *item)
{
    StudioListViewItem *previous = m_hyperlinkItem;
    // A row of another class gives null here, which ends the hover on the previous row. The new
    // pointer is stored before any repaint, so both rows are painted with the state already
    // changed.
    m_hyperlinkItem = dynamic_cast<StudioListViewItem *>(item);
    if (m_hyperlinkItem)
        m_hyperlinkItem->repaint();
    if (previous && previous != m_hyperlinkItem)
        previous->repaint();
}

void StudioListView::hyperlinkOnViewport()
{
    StudioListViewItem *previous = m_hyperlinkItem;
    m_hyperlinkItem = nullptr;
    if (previous)
        previous->repaint();
    viewport()->unsetCursor();
}

void StudioListView::updateAdornments(QTreeWidgetItem *item)
{
    // Only the current row carries its editing widgets.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (auto *adorned = dynamic_cast<AdornedListViewItem *>(*it))
            adorned->removeAdornment();
    }
    // A null item, or one of another class, shows nothing, so the call then only removes what the
    // rows carried.
    if (auto *adorned = dynamic_cast<AdornedListViewItem *>(item))
        adorned->showAdornment();
    QWidget *activate = nullptr;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        for (int column = 0; column < columnCount(); ++column) {
            if (QWidget *editor = itemWidget(*it, column)) {
                editor->update();
                // The first column that holds a widget wins: with editors in columns 1 and 2 of
                // the row, column 1 gets the focus. The focus is moved only after the walk is
                // done.
                if (*it == item && !activate)
                    activate = editor;
            }
        }
    }
    if (activate)
        activate->setFocus(Qt::OtherFocusReason);
}

void StudioListView::headerSizeChange(int section, int oldSize, int newSize)
{
    // Resizes made by code, such as those of restoreColumnWidths, arrive with the header not
    // pressed and so neither change the kept widths nor reach the signal.
    if (!m_headerPressed)
        return;
    // What the user sets is what later viewport resizes restore.
    if (section >= 0) {
        // Dragging section 2 to 90 while no widths are kept gives -1, -1, 90; the -1 entries leave
        // their columns alone on a restore.
        while (m_columnWidths.size() <= section)
            m_columnWidths.append(-1);
        m_columnWidths[section] = newSize;
    }
    Q_EMIT userHeaderSizeChange(section, oldSize, newSize);
}

void StudioListView::forgetRow(const StudioListViewItem *row)
{
    // Only the pointer is compared and the row is not touched, so this also works for a row that
    // is being destroyed.
    if (m_hyperlinkItem == row)
        m_hyperlinkItem = nullptr;
}

void StudioListView::leaveEvent(QEvent *event)
{
    // Leaving the view enters no other row, so the hover has to be ended here.
    StudioListViewItem *previous = m_hyperlinkItem;
    m_hyperlinkItem = nullptr;
    if (previous)
        previous->repaint();
    QTx::ListView::leaveEvent(event);
}

void StudioListView::resizeEvent(QResizeEvent *event)
{
    // The base handler may show or hide a scroll bar and thereby resize the viewport again. The
    // flag tells that nested viewport resize not to start another geometry update.
    m_inResize = true;
    QTx::ListView::resizeEvent(event);
    m_inResize = false;
}

bool StudioListView::focusNextPrevChild(bool)
{
    // Tab and Backtab never move the focus out of a list view.
    setFocus(Qt::OtherFocusReason);
    return true;
}

StudioListViewItem *StudioListView::studioRowAt(const QPoint &viewportPos) const
{
    return dynamic_cast<StudioListViewItem *>(itemAt(viewportPos));
}

bool StudioListView::isOnCheckBox(const StudioListViewItem *row, const QPoint &viewportPos) const
{
    if (!row || !row->checkable())
        return false;
    // Measured from where column 0's cell is painted (after the row's
    // indentation and the scrolling).
    const QRect cell = visualRect(indexFromItem(row, 0));
    const int x = viewportPos.x() - cell.left() - itemMargin();
    const int y = viewportPos.y() - cell.top();
    const int size = row->checkBoxSize();
    // For a box of 12 pixels this accepts x from 5 to 14 and y from 2 to 11, counted from the
    // cell's corner after the item margin is taken off x.
    return x >= 5 && x - 2 <= size && y >= 2 && y < size;
}

void StudioListView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    StudioListViewItem *row = studioRowAt(pos);
    if (!row) {
        QTx::ListView::mousePressEvent(event);
        return;
    }
    // A click on the box does not end the handling: the press goes on through the checks below and
    // can still select the row, open it or hit a part.
    if (row->isEnabled() && isEnabled() && isOnCheckBox(row, pos)) {
        row->checkBoxClicked();
        Q_EMIT checkboxClicked(row);
    }
    if (row->style() == StudioListViewItem::LinkStyle) {
        event->accept();
        if (event->button() != Qt::LeftButton)
            return;
        // A link row is selected by a left press in column 0 before the base class sees it; other
        // buttons are accepted and go no further.
        if (columnAt(pos.x()) == 0)
            row->setSelected(true);
        QTx::ListView::mousePressEvent(event);
        return;
    }
    // In rows that are neither normal nor links, the leftmost 18 pixels of the viewport act as the
    // open and close area, regardless of the row's depth.
    if (row->style() != StudioListViewItem::NormalStyle && pos.x() < 18) {
        event->accept();
        if (state() == QAbstractItemView::EditingState) {
            if (QWidget *editor = indexWidget(currentIndex())) {
                // An open in-place editor is sent Escape so that its edit is abandoned before the
                // rows move under it.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(editor, &escape);
            }
        }
        row->setOpen(!row->isOpen());
        return;
    }
    int part = 0;
    // A hit on one of the row's own parts uses up the press, so the base class does not change the
    // selection or the current row.
    if (row->hitTest(pos, &part)) {
        row->partClicked(part);
        return;
    }
    QTx::ListView::mousePressEvent(event);
}

void StudioListView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    bool onLink = false;
    if (StudioListViewItem *row = studioRowAt(pos)) {
        int part = 0;
        // The hand cursor appears where a press would act: over a part, or over column 0 of a link
        // row.
        onLink = row->hitTest(pos, &part)
              || (row->style() == StudioListViewItem::LinkStyle && columnAt(pos.x()) == 0);
    }
    if (onLink)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QTx::ListView::mouseMoveEvent(event);
}

void StudioListView::paintEvent(QPaintEvent *event)
{
    viewportPaintEvent(event);
}

bool StudioListView::viewportEvent(QEvent *event)
{
    // The base class handles the event first, so the extra resize work below starts from its
    // finished layout.
    const bool handled = QTx::ListView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        viewportResizeEvent(static_cast<QResizeEvent *>(event));
    return handled;
}

bool StudioListView::showsEmptyMessage() const
{
    return !m_emptyMessage.text().isEmpty() && !hasVisibleTopLevelItem();
}

void StudioListView::viewportPaintEvent(QPaintEvent *event)
{
    // The base class is named explicitly, since this class's paintEvent leads back here. The rows
    // are finished before the second painter opens on the same viewport.
    QTx::ListView::paintEvent(event);
    if (!showsEmptyMessage())
        return;
    QPainter painter(viewport());
    const QRect bounds = viewport()->rect();
    constexpr int centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const bool progress = m_emptyMessage.showsProgress();
    // With progress the plain badge lies under the part done.
    if (progress)
        paintBadge(StudioLinearGradient(33), &painter, m_emptyMessage.text(), font(), bounds, centre, -1, 15, 10, 8, 0);
    // Without progress this is the only badge and gets -1; at a progress of 0.4 it is drawn with
    // that value over the plain one.
    paintBadge(StudioLinearGradient(m_emptyMessage.fill()), &painter, m_emptyMessage.text(), font(), bounds, centre,
               progress ? m_emptyMessage.progress() : -1, 15, 10, 8, 0);
}

void StudioListView::viewportResizeEvent(QResizeEvent *)
{
    // A wrapped row's lines follow the width. A build log's step may hold a
    // hundred thousand of them: they are laid out again once.
    invalidateRowHeights([](const QTx::ListViewItem &row) {
        const auto *own = dynamic_cast<const StudioListViewItem *>(&row);
        return own && own->wrapText();
    });
    // The user's widths are put back before the geometry update, so the scroll bars are worked out
    // from the final columns.
    restoreColumnWidths();
    if (!m_inResize)
        updateGeometries();
    // The message is centred in the viewport, so a new size moves it and the whole area has to be
    // drawn again.
    if (showsEmptyMessage())
        viewport()->repaint();
}

void StudioListView::restoreColumnWidths()
{
    if (!m_headerValue)
        return;
    const int sections = header()->count();
    for (int section = 0; section < m_columnWidths.size() && section < sections; ++section) {
        // Columns marked -1 and those already at their kept width are skipped, which avoids
        // needless resize signals. Both bounds of the loop matter, because the setting may hold
        // more or fewer widths than the header has sections.
        if (m_columnWidths[section] >= 0 && header()->sectionSize(section) != m_columnWidths[section])
            header()->resizeSection(section, m_columnWidths[section]);
    }
}

int StudioListView::keptColumnWidth(int section) const
{
    // The result is -1 both for a section without an entry and for an entry that was never set.
    return section >= 0 && section < m_columnWidths.size() ? m_columnWidths.at(section) : -1;
}

void StudioListView::saveHeaderSettings()
{
    if (!m_headerValue)
        return;
    QStringList widths;
    // The last section is left out: sections of 120, 80 and 300 pixels are stored as "120,80". The
    // sizes are the header's present ones, not the list of kept widths.
    for (int section = 0; section < header()->count() - 1; ++section)
        widths.append(QString::number(header()->sectionSize(section)));
    m_headerValue->setPropertyValue(widths.join(QLatin1Char(',')));
}
