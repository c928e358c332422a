/*
 * Implements the vendor rows of the package tree and the header widget laid over each. The row
 * creates its header in setup() and passes itself along, so that the header can read the row's
 * child count and expanded state while painting and can expand it on a click. Painting also
 * records where the count badge lies, and the mouse handlers test against that rectangle.
 */
#include "packages/manager/packagemanagercompanylogo.h"

#include "widgets/itemviews/companylogolistviewitem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>

PackageManagerCompanyLogoListViewItem::PackageManagerCompanyLogoListViewItem(const QString &vendor)
    : m_vendor(vendor), m_rank(vendor == QLatin1String("Generic") ? 1 : 3)
{
}

// The row must already be in the tree, since spanning and item widgets have no effect on an item
// outside one. Without a tree nothing is made and the header stays null, which updateHeader()
// allows for.
void PackageManagerCompanyLogoListViewItem::setup(QTreeWidget *tree, bool)
{
    if (!tree)
        return;
    setFirstColumnSpanned(true);
    m_header = new PackageManagerCompanyLogoWidget(m_vendor, this, tree);
    // The row is as high as the header wants; item widgets do not size rows.
    setSizeHint(0, QSize(m_header->minimumWidth(), m_header->minimumHeight()));
    tree->setItemWidget(this, 0, m_header);
}

bool PackageManagerCompanyLogoListViewItem::operator<(const QTreeWidgetItem &other) const
{
    const auto *group = dynamic_cast<const PackageManagerCompanyLogoListViewItem *>(&other);
    if (!group)
        return QTreeWidgetItem::operator<(other);
    // Rank goes before the name, so "Generic" (1) comes ahead of "Acme" (3) despite the alphabet.
    // Within a rank the comparison is case-sensitive: "Zeta" sorts before "acme".
    if (m_rank != group->m_rank)
        return m_rank < group->m_rank;
    return m_vendor < group->m_vendor;
}

void PackageManagerCompanyLogoListViewItem::updateHeader()
{
    if (m_header)
        m_header->update();
}

PackageManagerCompanyLogoWidget::PackageManagerCompanyLogoWidget(const QString &vendor,
                                                                 PackageManagerCompanyLogoListViewItem *row,
                                                                 QWidget *parent)
    : QWidget(parent), m_row(row)
{
    // One drawing of vendor logos and name badges for every list.
    if (const QPixmap *logo = vendorLogoPixmap(vendor, font()))
        m_logo = *logo;
    // The logo is painted 20 pixels down, which leaves 5 below it: a logo 40 high gives 65.
    // setup() takes the row's height from this value.
    setMinimumHeight(m_logo.height() + 25);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
}

QString PackageManagerCompanyLogoWidget::countText(int count)
{
    return count == 1 ? QStringLiteral("1 Package") : QString::number(count) + QStringLiteral(" Packages");
}

void PackageManagerCompanyLogoWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(10, 20, m_logo);
    if (m_row->isExpanded()) {
        // An empty rectangle contains no point, so an open group shows no hand cursor and ignores
        // clicks where the badge was.
        m_badgeRect = QRect();
        return;
    }
    const QString text = countText(m_row->childCount());
    const QFontMetrics metrics(font());
    const QRect bounds = metrics.boundingRect(text);
    const int tw = bounds.width();
    const int th = bounds.height();
    const int a = metrics.ascent();
    const int w = width();
    const int h = height();
    // Both corners are inclusive, making the badge 16 wider and 8 higher than the text bounds.
    // With w 300, h 65, tw 70, th 15 and a 12 it runs from (202, 29) to (287, 51), so 86 by 23;
    // the text then starts at x 210 with its baseline at 45.
    m_badgeRect = QRect(QPoint(w - 28 - tw, h - 24 - a), QPoint(w - 13, h - 17 - a + th));
    const int radius = m_badgeRect.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().brush(QPalette::Window));
    painter.drawRoundedRect(m_badgeRect, radius, radius);
    painter.setPen(palette().color(QPalette::Link));
    painter.setFont(font());
    painter.drawText(w - 20 - tw, h - 20, text);
}

void PackageManagerCompanyLogoWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (m_badgeRect.contains(event->position().toPoint()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void PackageManagerCompanyLogoWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && m_badgeRect.contains(event->position().toPoint()))
        m_row->setExpanded(true);
}
