#include "widgets/itemviews/bookmarkitem.h"

#include "widgets/kernel/bookmarkfill.h"

#include "support/bookmark.h"
#include "support/path.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPixmap>

#include <algorithm>
#include <limits>

namespace {

// Other rows compare with a bookmark row by their own rules, which put a row
// of a lower sort priority first in both directions. Bookmark rows take the
// lowest priority so that those rules agree with `BookmarkItem::compare`:
// every row of another class comes after every bookmark row.
constexpr int bookmarkRowSortPriority = std::numeric_limits<int>::min();

int bookmarkOrder(int first, int second)
{
    return first < second ? -1 : first > second ? 1 : 0;
}

} // namespace

BookmarkItem::BookmarkItem(QTx::ListView *view, QTreeWidgetItem *after)
    : StudioListViewItem(view, after)
{
    init();
    widthChanged(-1);
}

BookmarkItem::BookmarkItem(QTx::ListView *view, QTreeWidgetItem *after, const Path &path, int line, int column,
                           int color)
    : StudioListViewItem(view, after)
{
    init();
    m_number = 0;
    m_color = color;
    setPath(path.toString());
    setLine(line);
    setColumn(column);
    setDragEnabled(true);
}

BookmarkItem::~BookmarkItem() = default;

void BookmarkItem::init()
{
    // A Qt 3 row is not draggable until it is made so.
    setFlags(flags() & ~Qt::ItemIsDragEnabled);
    setSortPriority(bookmarkRowSortPriority);
}

void BookmarkItem::setExtra(const QString &text)
{
    m_extra = text;
}

void BookmarkItem::setPath(const QString &path)
{
    setDragEnabled(!path.isNull());
    m_path = path;
    widthChanged(-1);
    repaint();
}

void BookmarkItem::setLine(int line)
{
    m_line = line;
    widthChanged(-1);
    repaint();
}

void BookmarkItem::setColumn(int column)
{
    m_column = column;
    widthChanged(-1);
}

void BookmarkItem::setNumber(int number)
{
    m_number = number;
    QTx::ListView *view = listView();
    if (view && view->isSortingEnabled())
        view->sortItems(view->sortColumn(), view->header()->sortIndicatorOrder());
}

void BookmarkItem::setColor(int color)
{
    m_color = color;
    repaint();
}

void BookmarkItem::setDragEnabled(bool enabled)
{
    setFlags(enabled ? flags() | Qt::ItemIsDragEnabled : flags() & ~Qt::ItemIsDragEnabled);
}

QString BookmarkItem::text(int column) const
{
    switch (column) {
    case 1:
        return QStringLiteral("%1 : %2").arg(QFileInfo(m_path).fileName()).arg(qint64(m_line) + 1);
    case 2:
        return m_extra;
    default:
        return QString();
    }
}

QVariant BookmarkItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(column);
    return StudioListViewItem::data(column, role);
}

QPixmap BookmarkItem::pixmap(int column) const
{
    return column == 0 ? *bookmarkFillPixmap(m_color) : QPixmap();
}

int BookmarkItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    const auto *mark = dynamic_cast<const BookmarkItem *>(other);
    if (!mark) {
        // Qt sorts in descending order by asking the right row whether it
        // comes before the left one: turning the answer with the direction
        // keeps the other rows after the bookmark rows both ways.
        return !other || ascending ? -1 : 1;
    }
    if (column == 0) {
        if (const int order = bookmarkOrder(m_color, mark->m_color))
            return order;
        column = 1;
    }
    if (column == 1) {
        if (const int order = m_path.compare(mark->m_path))
            return order < 0 ? -1 : 1;
        if (const int order = bookmarkOrder(m_line, mark->m_line))
            return order;
        column = 2;
    }
    return QTx::ListViewItem::compare(other, column, ascending);
}

int BookmarkList::compareItems(const BookmarkItem *first, const BookmarkItem *second)
{
    // The lines come from the session file: their difference may not fit.
    const qint64 difference = qint64(first->line()) - qint64(second->line());
    return int(std::clamp<qint64>(difference, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void BookmarkList::sort()
{
    std::stable_sort(begin(), end(), [](const BookmarkItem *first, const BookmarkItem *second) {
        return compareItems(first, second) < 0;
    });
}

Bookmark BookmarkItem::toBookmark() const
{
    Bookmark bookmark;
    bookmark.setUrl(m_path);
    bookmark.setLine(m_line + 1);
    bookmark.setColumn(m_column + 1);
    bookmark.setTitle(m_extra.isEmpty() ? QFileInfo(m_path).fileName() : m_extra);
    bookmark.setFill(m_color);
    return bookmark;
}
