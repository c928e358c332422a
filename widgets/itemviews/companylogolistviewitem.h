#pragma once

// A top-level vendor group of the new-project dialog: it shows the vendor's
// logo (or, for a vendor without one, a badge with the name) instead of
// text, below a thin separator line, and it cannot be collapsed.

#include "widgets/itemviews/studiolistviewitem.h"

// The vendor's logo, or for a vendor without one a badge with the name in
// the font; made once per vendor and kept for the life of the process.
const QPixmap *vendorLogoPixmap(const QString &vendor, const QFont &font);

class CompanyLogoListViewItem : public StudioListViewItem
{
public:
    CompanyLogoListViewItem(QTx::ListView *view, QTreeWidgetItem *after, const QString &vendor);

    // The logo in column 0, none elsewhere.
    QPixmap pixmap(int column) const override;
    // Opening passes; closing is ignored.
    void setOpen(bool open);
    // The logo's height + 50, plus 30 unless this is the topmost group.
    void updateHeight() override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

    // The topmost visible group: no separator line and 30 pixels less room
    // above the logo. Call setup() after changing it.
    bool isFirst() const { return m_first; }
    void setFirst(bool first) { m_first = first; }
    // Shared by every row of the vendor; it lives as long as the process.
    const QPixmap *logo() const { return m_logo; }

    // The separator's colour, (224, 224, 224).
    static QColor separatorColor();

private:
    const QPixmap *m_logo;
    bool m_first = false;
};
