/*
 * Builds the group and address rows of the execution-count list, orders them and draws the group
 * bars. Both row kinds reach the window and the debugger through one shared host pointer, so a bar
 * is scaled and an address text fetched when the row is painted or read, not when it is made.
 */
#include "editor/companions/executioncountitems.h"

#include "support/numberformat.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int countBarFill = 3894;
constexpr int addressColumn = 2;

ExecutionCountHost *&countHost()
{
    static ExecutionCountHost *host = nullptr;
    return host;
}

// Every column in the application font.
void useApplicationFont(QTreeWidgetItem *item)
{
    for (int column = 0; column < 8; ++column)
        item->setFont(column, QApplication::font());
}

} // namespace

// The pointer is not owned: pass null before the host is destroyed, since rows go on using it.
void setExecutionCountHost(ExecutionCountHost *host)
{
    countHost() = host;
}

TopLevelCountItem::TopLevelCountItem(QTx::ListView *view, const QString &label)
    : StudioListViewItem(view, nullptr, QString(), QString(), label)
{
    useApplicationFont(this);
    invalidateHeight();
    repaint();
}

int TopLevelCountItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    const auto *group = dynamic_cast<const TopLevelCountItem *>(other);
    if (!group)
        return StudioListViewItem::compare(other, column, ascending);
    return total < group->total ? -1 : total == group->total ? 0 : 1;
}

// The 4 pixels are the 2-pixel margins paintCell leaves at both ends. Total 50, largest 200 and
// width 104 give 50 / 200 x 100 = 25. Holding the scale to at least 1 prevents a division by zero.
int TopLevelCountItem::barLength(int width) const
{
    const int largest = countHost() ? qMax(1, countHost()->largestTotal()) : 1;
    const int length = int(float(total) / float(largest) * float(width - 4));
    return qMax(1, length);
}

void TopLevelCountItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width,
                                  int alignment)
{
    if (column != 1) {
        StudioListViewItem::paintCell(painter, palette, column, width, alignment);
        return;
    }
    painter->fillRect(QRect(0, 0, width, height()), palette.color(QPalette::Base));
    StudioLinearGradient bar(countBarFill);
    const QColor edge(163, 163, 163);
    bar.setLeftColor(edge);
    bar.setRightColor(edge);
    bar.setTopColor(edge);
    bar.setBottomColor(edge);
    bar.paint(painter, QRectF(2, 2, barLength(width), height() - 4), true, 0);
}

EListViewItem::EListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, quint64 address, int count,
                             const QString &detail)
    : StudioListViewItem(parent, after, formatNumber(count), detail), count(count), address(address)
{
    useApplicationFont(this);
}

QString EListViewItem::text(int column) const
{
    if (column != addressColumn)
        return QTreeWidgetItem::text(column);
    if (!addressText.isEmpty())
        return addressText;
    const QString answer = countHost() ? countHost()->addressText(address) : QString();
    // Padded to eight digits at least: 0x1a2b reads 0x00001a2b.
    if (answer.isEmpty()) // asked again next time; the fallback is not kept
        return QString::asprintf("0x%08llx", static_cast<unsigned long long>(address));
    addressText = answer;
    return answer;
}

// Views read cells through data(), so the late address text must be supplied here too. text()
// answers this column without its base, which would call data() again and recurse.
QVariant EListViewItem::data(int column, int role) const
{
    if (column == addressColumn && role == Qt::DisplayRole)
        return text(column);
    return StudioListViewItem::data(column, role);
}

// 0x1000 against 0x2000 gives 1, so a descending sort puts 0x1000 first. A subtraction could
// overflow the int result.
int EListViewItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    const auto *row = dynamic_cast<const EListViewItem *>(other);
    if (!row)
        return StudioListViewItem::compare(other, column, ascending);
    return address < row->address ? 1 : address == row->address ? 0 : -1;
}
