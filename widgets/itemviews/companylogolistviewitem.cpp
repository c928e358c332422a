#include "widgets/itemviews/companylogolistviewitem.h"

#include "icons/vendorlogos.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QHash>
#include <QHeaderView>
#include <QPainter>

namespace {

// Logos by vendor name, made on first use; their pixmaps are never freed
// (rows keep plain pointers to them).
// The logos live as long as the process: the table is never destroyed, so
// that no pixmap outlives it unreferenced or is freed after the application
// object is gone.
QHash<QString, const QPixmap *> &vendorLogoCache()
{
    static auto *cache = new QHash<QString, const QPixmap *>;
    return *cache;
}

const QPixmap *makeVendorLogo(const QString &vendor, const QFont &font)
{
    uint length = 0;
    if (const unsigned char *data = vendorLogoData(vendor, length)) {
        auto *logo = new QPixmap;
        if (logo->loadFromData(data, length, "PNG"))
            return logo;
        delete logo;
    }
    // Preset 35 with a border on all four edges.
    return new QPixmap(badgePixmap(StudioLinearGradient(0xF23), vendor, font, 20, 15, 7));
}

} // namespace

const QPixmap *vendorLogoPixmap(const QString &vendor, const QFont &font)
{
    QHash<QString, const QPixmap *> &cache = vendorLogoCache();
    auto found = cache.constFind(vendor);
    if (found != cache.constEnd())
        return found.value();
    const QPixmap *logo = makeVendorLogo(vendor, font);
    cache.insert(vendor, logo);
    return logo;
}

CompanyLogoListViewItem::CompanyLogoListViewItem(QTx::ListView *view, QTreeWidgetItem *after,
                                                 const QString &vendor)
    : StudioListViewItem(view, after, vendor),
      m_logo(vendorLogoPixmap(vendor, view ? view->font() : QFont()))
{
    // A double click must not close the group either.
    setOpenOnDoubleClick(false);
}

QColor CompanyLogoListViewItem::separatorColor()
{
    return QColor(224, 224, 224);
}

QPixmap CompanyLogoListViewItem::pixmap(int column) const
{
    return column == 0 && m_logo ? *m_logo : QPixmap();
}

void CompanyLogoListViewItem::setOpen(bool open)
{
    if (open)
        StudioListViewItem::setOpen(true);
}

void CompanyLogoListViewItem::updateHeight()
{
    const int logoHeight = m_logo ? m_logo->height() : 0;
    setHeight(logoHeight + 50 + (m_first ? 0 : 30));
}

void CompanyLogoListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int)
{
    const int h = height();
    painter->fillRect(QRect(0, 0, width - 1, h - 1), palette.color(QPalette::Base));
    if (!m_first) {
        painter->setPen(separatorColor());
        painter->drawLine(0, 30, width - 1, 30);
    }
    if (column != 0 || !m_logo)
        return;
    int offset = 0;
    if (QTx::ListView *view = listView())
        offset = view->header()->sectionPosition(0);
    painter->drawPixmap(20 - offset, h - m_logo->height() - 20, *m_logo);
}
