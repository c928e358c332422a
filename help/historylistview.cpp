/*
 * Fills a tree widget with the records a HistoryManager hands out and turns double clicks, keys,
 * drops and pastes into calls on that manager or into signals. setGroupView and setFlatView choose
 * the form, its columns and the order, then rebuild the rows; populate repeats the fill for the
 * form in force. A row keeps its own copy of its record, so a change in the manager shows after a
 * refill or, for a new last row, through appendRecord. m_mode, m_order and m_fields are read by
 * the rows while they are constructed and must be set before a fill.
 */
#include "help/historylistview.h"

#include "help/historymanager.h"
#include "help/historywindow.h"
#include "help/newsrows.h"
#include "framework/documents/bookmarkdragobject.h"
#include "framework/documents/bookmarkpictures.h"
#include "framework/documents/filetypes.h"
#include "icons/images.h"
#include "support/diagnosticlog.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The picture of a record's icon column: the importance, the stars of the
// rating, the pin.
QPixmap cellPixmap(const Bookmark &record, int field)
{
    const int rating = record.rating();
    switch (field) {
    // Ratings 1 and 2 get the low picture and 4 and up the red exclamation mark; 0 and 3 leave the
    // cell without one.
    case ImportanceField:
        if (rating == 1 || rating == 2)
            return *lowRatingPixmap();
        return rating >= 4 ? *redExclamationPixmap() : QPixmap();
    case RatingField: {
        QPixmap *const stars[] = {unratedPixmap(),      rating1StarPixmap(),  rating2StarsPixmap(),
                                  rating3StarsPixmap(), rating4StarsPixmap(), rating5StarsPixmap()};
        // The rating is the index into the array. One outside 1 to 5 takes entry 0, the unrated
        // picture, so a rating of 7 does not read past the six entries.
        return *stars[rating >= 1 && rating <= 5 ? rating : 0];
    }
    case PinField:
        return record.pinned() ? *pinnedPixmap() : *unpinnedPixmap();
    default:
        return QPixmap();
    }
}

// Dropped or pasted text longer than this is cut.
constexpr qsizetype largestDroppedText = 1024 * 1024;

// The first line of a dropped text is the record's address only when it is
// a web, FTP or mail address; anything else (an IDE link, a file, a script)
// makes a note.
QString droppedAddress(const QString &firstLine)
{
    // Strict parsing rejects characters a URL may not hold instead of repairing them: an address
    // followed by a space and more words is invalid and becomes a note.
    const QUrl url(firstLine.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool address = url.isValid() && !url.host().isEmpty()
                         && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                             || scheme == QLatin1String("ftp"));
    // A mailto URL has no host, its address is in the path, so it would fail the test above and
    // needs its own.
    const bool mail = url.isValid() && scheme == QLatin1String("mailto") && !url.path().isEmpty();
    return address || mail ? firstLine.trimmed() : QString();
}

// A note or an address from dropped or pasted text.
Bookmark recordFromText(QString text)
{
    // The cut comes before the title is taken, so title and content both stay within the limit.
    // The limit counts UTF-16 units (1,048,576), not bytes.
    if (text.size() > largestDroppedText) {
        if (logMask & LogWarnings)
            logMessage("warning", LogNewline, "Dropped text of %lld characters cut to %lld", qlonglong(text.size()),
                       qlonglong(largestDroppedText));
        text.truncate(largestDroppedText);
    }
    Bookmark record;
    // A text without a line break is its own title in full. The content below keeps the whole
    // text, first line included.
    const QString title = text.section(QLatin1Char('\n'), 0, 0);
    record.setTitle(title);
    record.setContent(text);
    record.setUrl(droppedAddress(title));
    return record;
}

} // namespace

// ---- rows

HyperlinkListViewItem::HyperlinkListViewItem(QTx::ListView *view, QTreeWidgetItem *after, const Bookmark &record)
    : StudioListViewItem(view, after), m_bookmark(record)
{
    // updateCells finds the list through treeWidget(), so this has to run after the base
    // constructor has placed the row in the view.
    setUpRow();
}

HyperlinkListViewItem::HyperlinkListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const Bookmark &record)
    : StudioListViewItem(parent, after), m_bookmark(record)
{
    setUpRow();
}

// Runs once, at construction: dragging follows the address the record has at that moment, and a
// later updateCells does not revisit the flag.
void HyperlinkListViewItem::setUpRow()
{
    Qt::ItemFlags itemFlags = flags();
    itemFlags.setFlag(Qt::ItemIsDragEnabled, !m_bookmark.url().isEmpty());
    setFlags(itemFlags);
    setStyle(LinkStyle);
    updateCells();
}

// Call this after changing the record through bookmark(): that accessor hands out a plain
// reference and updates no cell by itself.
void HyperlinkListViewItem::updateCells()
{
    auto *list = dynamic_cast<HistoryListView *>(treeWidget());
    if (!list)
        return;
    const HistorySortKeys order = list->order();
    for (int column = 0; column < list->columnCount(); ++column) {
        // setFlatView does not clear m_fields, which can still hold the columns of an earlier
        // group view, so the flat view's single column is fixed to the title here.
        const int field = list->mode() == 0 ? TitleField : list->columnField(column);
        QString text;
        switch (field) {
        case ImportanceField:
        case RatingField:
        case PinField:
            break; // icon columns
        case LastVisitedField:
        case LastClosedField:
        case PublishedField:
            text = m_bookmark.value(field).toDateTime().toString();
            break;
        case SeverityField:
            text = m_bookmark.text(SeverityField);
            break;
        case NoField:
        case TitleField:
            text = m_bookmark.title();
            break;
        default:
            // Other fields show their own text (the file, the project, ...).
            text = m_bookmark.text(field);
        }
        setText(column, text);
        QPixmap icon;
        // The first column's icon comes from the sort order, not from the column's own field, so
        // the same record can get another icon under another order.
        if (column == 0) {
            // The icon of the grouping field, else of the second key (the
            // serial shown as the pin).
            const int key = order.primary != 0 ? order.primary
                                               : (order.secondary == SerialField ? UnpinnedFirstField : order.secondary);
            if (QPixmap *pixmap = bookmarkPixmap(m_bookmark, key, FileTypes::instance()))
                icon = *pixmap;
        } else {
            icon = cellPixmap(m_bookmark, field);
        }
        // Set even when no picture was found: the empty pixmap replaces one left by an earlier
        // update.
        setPixmap(column, icon);
    }
}

// ---- the list

HistoryListView::HistoryListView(HistoryManager *manager, QWidget *parent, const char *name)
    : StudioListView(parent, name), m_manager(manager)
{
    // Row order is insertion order, as the fills pass the preceding row to each new one. Sorting
    // by the view would break that, and with it appendRecord's comparison with the last row.
    setSortingEnabled(false);
    setSorting(-1);
    setAcceptDrops(true);
    // Item views receive drag and drop events through their viewport, so it has to accept drops
    // too.
    viewport()->setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) { openRSSItem(row); });
}

void HistoryListView::showResultDisplay()
{
    // No groups: by relevance, then by title.
    setGroupView(HistorySortKeys{NoField, RelevanceField, TitleField}, {TitleField});
}

// With the column count back at 0, the columns added next line up again with the entries of
// m_fields, and addFieldColumn can tell the first column from later ones.
void HistoryListView::resetColumns()
{
    clear();
    setColumnCount(0);
}

void HistoryListView::setGroupView(const HistorySortKeys &order, const QList<int> &fields)
{
    // Mode, order and fields have to be in place before populateGroups, because updateCells reads
    // them as each row is constructed.
    m_mode = 1;
    m_order = order;
    resetColumns();
    header()->show();
    m_fields.clear();
    for (int field : fields)
        addFieldColumn(field);
    setAllColumnsShowFocus(true);
    // The first column, the record's title, takes the room the others
    // leave: a diagnostic's text is what the list is read for, the last
    // column (an Errors window's project) is often empty.
    header()->setStretchLastSection(false);
    // An empty field list leaves the header without a section 0 whose resize mode could be set.
    if (columnCount() > 0)
        header()->setSectionResizeMode(0, QHeaderView::Stretch);
    populateGroups();
}

void HistoryListView::setFlatView(const HistorySortKeys &order)
{
    m_mode = 0;
    m_order = order;
    resetColumns();
    header()->hide();
    addColumn(QStringLiteral("Title"));
    setAllColumnsShowFocus(true);
    // Reverses what a former group view set, so that the one column fills the width.
    header()->setStretchLastSection(true);
    populateFlat();
}

void HistoryListView::setOrder(const HistorySortKeys &order)
{
    // A refill discards the rows and with them the current one, so an unchanged order stops here.
    if (order == m_order)
        return;
    m_order = order;
    // The first heading takes the name of the new primary key; the cells below it still follow
    // m_fields.
    if (columnCount() > 0)
        headerItem()->setText(0, Bookmark::attributeTitle(order.primary));
    populate();
}

void HistoryListView::addFieldColumn(int field)
{
    // The importance column after another column has no heading: its icons
    // speak for themselves.
    const QString heading =
        field == ImportanceField && columnCount() > 0 ? QString() : Bookmark::attributeTitle(field);
    addColumn(heading);
    // columnField looks a field up by column number, so each column added here needs exactly one
    // entry, in the same order.
    m_fields.append(field);
}

int HistoryListView::columnField(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields.at(column) : 0;
}

void HistoryListView::populate()
{
    // Modes other than 0 fill as groups, including 2, a list not yet set up.
    if (m_mode == 0)
        populateFlat();
    else
        populateGroups();
}

void HistoryListView::populateGroups()
{
    // Clearing comes before the manager test: a list without a manager ends up empty, and the fill
    // is not counted.
    clear();
    if (!m_manager)
        return;
    ++m_fills;
    // Pairs with resumeSorting in endFill, so the loop must not return early.
    suspendSorting();
    // Starts empty, so leading records with an empty group text get no heading. Texts "", "A",
    // "A", "B" give one plain top-level row, then heading A with two records and heading B with
    // one.
    QString lastGroup;
    QTreeWidgetItem *group = nullptr;
    QTreeWidgetItem *lastTop = nullptr;
    QTreeWidgetItem *lastChild = nullptr;
    for (Bookmark record : m_manager->items(m_order, rowLimit)) {
        if (m_order.primary != 0) {
            const QString text = record.text(m_order.primary);
            // Compares with the preceding record alone, which relies on the manager's sorting by
            // the primary key: equal texts that were not adjacent would get two headings.
            if (text != lastGroup) {
                lastGroup = text;
                auto *heading = new StudioListViewItem(this, lastTop, text);
                heading->setStyle(StudioListViewItem::TitleStyle);
                heading->setFlags(heading->flags() & ~Qt::ItemIsSelectable);
                heading->setExpanded(true);
                group = lastTop = heading;
                // A null predecessor makes the next record the first child. The last row of the
                // former group is no child of the new heading and could not serve as its
                // predecessor.
                lastChild = nullptr;
            }
        }
        if (group)
            lastChild = new HyperlinkListViewItem(group, lastChild, record);
        else
            lastTop = new HyperlinkListViewItem(this, lastTop, record);
    }
    endFill();
}

void HistoryListView::populateFlat()
{
    clear();
    if (!m_manager)
        return;
    ++m_fills;
    suspendSorting();
    QString lastGroup;
    // Headings, news rows and content rows are all top-level here, chained by this one pointer in
    // display order. layoutRows depends on that, as it visits top-level rows alone.
    QTreeWidgetItem *previous = nullptr;
    for (Bookmark record : m_manager->items(m_order, rowLimit)) {
        if (m_order.primary != 0 && record.text(m_order.primary) != lastGroup) {
            lastGroup = record.text(m_order.primary);
            auto *heading = new StudioListViewItem(this, previous, lastGroup);
            heading->setPixmap(0, bookmarkAttributePixmap(record, m_order.primary, FileTypes::instance()));
            heading->setStyle(StudioListViewItem::TitleStyle);
            heading->setFlags(heading->flags() & ~Qt::ItemIsSelectable);
            previous = heading;
        }
        previous = new RSSListViewItem(this, previous, record);
        // Content worth a row of its own follows its news row.
        const QString content = record.content().simplified();
        // simplified() has collapsed white space, so content of blanks alone counts as empty, and
        // a "<p></p>" surrounded by line breaks is still recognised as an empty paragraph.
        if (!content.isEmpty() && content != QLatin1String("<p></p>"))
            previous = new RichTextItem(this, previous, record);
    }
    endFill();
    // New rows have not been measured yet, and a refill brings no resize event that would do it.
    layoutRows();
}

bool HistoryListView::appendRecord(Bookmark &record)
{
    // Only the group view without group rows lists the records one a row,
    // in the manager's order.
    if (!m_manager || m_mode != 1 || m_order.primary != 0)
        return false;
    const int count = topLevelItemCount();
    HyperlinkListViewItem *last = count > 0 ? linkRow(topLevelItem(count - 1)) : nullptr;
    // A record equal to the last row under the order is not less than it and is appended. With
    // rows by ascending serial ending at 7, serial 8 is appended, while 5 belongs further up and
    // asks for a refill.
    if (count > 0 && (!last || historyItemLessThan(record, last->bookmark(), m_order)))
        return false;
    // Past the limit the fill would leave it out as well.
    if (count < rowLimit)
        new HyperlinkListViewItem(this, last, record);
    return true;
}

void HistoryListView::endFill()
{
    resumeSorting();
    // Turning the view's sorting off makes the header unclickable; its
    // clicks regroup and reorder the list.
    header()->setSectionsClickable(true);
}

FeedTipSource::RowKind HistoryListView::rowKindAt(const QPoint &position) const
{
    // Null over empty space. The casts pass null through, so that gives NoRow, as a heading does.
    QTreeWidgetItem *row = itemAt(position);
    if (dynamic_cast<RichTextItem *>(row))
        return RichTextRow;
    return linkRow(row) ? LocationRow : NoRow;
}

QRect HistoryListView::rowRect(const QPoint &position) const
{
    QTreeWidgetItem *row = itemAt(position);
    return row ? visualItemRect(row) : QRect();
}

QString HistoryListView::anchorAt(const QPoint &position, const QPoint &textPoint) const
{
    auto *content = dynamic_cast<RichTextItem *>(itemAt(position));
    return content ? content->anchorAt(textPoint) : QString();
}

QString HistoryListView::locationUrl(const QPoint &position) const
{
    HyperlinkListViewItem *row = linkRow(itemAt(position));
    return row ? row->bookmark().url() : QString();
}

QList<int> HistoryListView::columnKinds() const
{
    // The flat view's one column is the title.
    return m_mode == 0 ? QList<int>{TitleField} : m_fields;
}

int HistoryListView::columnPosition(int column) const
{
    // The viewport position takes horizontal scrolling into account, so it can be compared with
    // mouse positions in the viewport.
    return header()->sectionViewportPosition(column);
}

void HistoryListView::layoutRows()
{
    if (m_mode != 0)
        return;
    const int width = viewport()->width();
    for (int row = 0; row < topLevelItemCount(); ++row) {
        // Headings match neither cast and are passed over.
        QTreeWidgetItem *item = topLevelItem(row);
        if (auto *news = dynamic_cast<RSSListViewItem *>(item))
            news->layout(width);
        else if (auto *content = dynamic_cast<RichTextItem *>(item))
            content->layout(width);
    }
    setColumnWidth(0, width);
}

void HistoryListView::viewportResizeEvent(QResizeEvent *event)
{
    StudioListView::viewportResizeEvent(event);
    layoutRows();
}

HyperlinkListViewItem *HistoryListView::linkRow(QTreeWidgetItem *row)
{
    // Null in gives null out, so callers can hand over itemAt() or currentItem() unchecked.
    return dynamic_cast<HyperlinkListViewItem *>(row);
}

void HistoryListView::openRSSItem(QTreeWidgetItem *row)
{
    HyperlinkListViewItem *link = linkRow(row);
    if (!link)
        return;
    // Opening must not record the place opened as a visit of this list.
    if (m_manager)
        m_manager->setEnabled(false);
    // Recording is off just for slots that run during the emit; a queued connection would deliver
    // after it is on again.
    Q_EMIT locateBookmark(link->bookmark());
    if (m_manager)
        m_manager->setEnabled(true);
}

void HistoryListView::step(int delta)
{
    // Every row in list order, group rows included, as the user sees them.
    QList<QTreeWidgetItem *> rows;
    // The iterator also visits the children of collapsed groups, so stepping does not skip their
    // records.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        rows.append(*it);
    if (rows.isEmpty())
        return;
    const qsizetype current = currentItem() ? rows.indexOf(currentItem()) : -1;
    // Steps wrap around. With five rows, +1 from row 4 gives 5 and so row 0, and -1 from row 0
    // gives -1 and so row 4. Without a current row, +1 starts at row 0 and -1 at row 4.
    qsizetype next = current < 0 ? (delta > 0 ? 0 : rows.size() - 1) : current + delta;
    if (next < 0 || next >= rows.size())
        next = delta > 0 ? 0 : rows.size() - 1;
    // Opens a collapsed heading as the step leaves it, since going down its first child is the
    // next row.
    if (current >= 0)
        rows.at(current)->setExpanded(true);
    setCurrentItem(rows.at(next));
    scrollToItem(rows.at(next));
    // A heading holds no record, so landing on one moves the current row but opens nothing.
    openRSSItem(rows.at(next));
}

void HistoryListView::locateNext()
{
    step(1);
}

void HistoryListView::locatePrevious()
{
    step(-1);
}

void HistoryListView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The key codes of the digits are consecutive, so Key_3 minus Key_0 is rating 3. Digits 6 to 9
    // go on to the base class.
    if (key >= Qt::Key_0 && key <= Qt::Key_5) {
        // The window that owns the list rates; a list elsewhere (the news
        // window's) has none, and the digits go to the list itself.
        for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
            if (auto *window = qobject_cast<HistoryWindow *>(up)) {
                // Accepting and returning keeps the digit from the parent widgets and from the
                // item view's keyboard search.
                event->accept();
                window->setSelectedRating(key - Qt::Key_0);
                return;
            }
        }
    }
    StudioListView::keyPressEvent(event);
}

bool HistoryListView::canDecode(const QMimeData *data)
{
    // Tests the formats on offer, not their content: data accepted here can still fail to decode
    // in dropData, which then adds nothing.
    return data && (data->hasFormat(BookmarkDragObject::mimeType()) || data->hasUrls() || data->hasText());
}

void HistoryListView::dropData(const QMimeData *data)
{
    if (!data || !m_manager)
        return;
    Bookmark record;
    // Data with a bookmark or URLs often offers plain text too, so text is the fallback. A failed
    // decode ends the drop and does not turn to the text.
    if (data->hasFormat(BookmarkDragObject::mimeType()) || data->hasUrls()) {
        if (!BookmarkDragObject::decode(data, record))
            return;
    } else if (data->hasText()) {
        record = recordFromText(data->text());
    } else {
        return;
    }
    m_manager->store(record);
    // setCategory looks the record up by its UUID, so it must be stored first. It changes the
    // manager's copy, not this one, hence the refill from the manager.
    m_manager->setCategory(record, QStringLiteral("Inbox"));
    populate();
}

void HistoryListView::paste()
{
    // The clipboard may give null, which canDecode turns down.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (canDecode(data))
        dropData(data);
}

void HistoryListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (canDecode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Repeats the test of dragEnterEvent, because the item view's own handler would judge the move by
// the model's formats and the row under the cursor.
void HistoryListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (canDecode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HistoryListView::dropEvent(QDropEvent *event)
{
    if (!canDecode(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The list stores nothing itself here; the receiver has to act on the drop. The event lives no
    // longer than this call, so the slot must run directly, not queued.
    Q_EMIT dropped(event);
}

void HistoryListView::startDrag(Qt::DropActions actions)
{
    // The offered actions do not matter, since the drag is started as a copy. The item view's own
    // startDrag, which removes rows after a move, is not called.
    Q_UNUSED(actions);
    HyperlinkListViewItem *link = linkRow(currentItem());
    if (!link || link->bookmark().url().isEmpty())
        return;
    auto *drag = new BookmarkDragObject(this, "bookmark drag", link->bookmark());
    drag->dragCopy();
}
