#pragma once

// A vendor group of the package list: a row spanning all columns whose
// header widget shows the vendor's logo (or a badge with its name) and,
// while the group is collapsed, a badge with the number of its packages
// that expands the group when clicked.

#include "packages/manager/packagemanagertreewidgetitem.h"

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class PackageManagerCompanyLogoWidget;

class PackageManagerCompanyLogoListViewItem : public PackageManagerTreeWidgetItemInterface
{
public:
    explicit PackageManagerCompanyLogoListViewItem(const QString &vendor);

    QString vendorName() const { return m_vendor; }
    // 1 for "Generic", which sorts first; 3 for every other vendor.
    int rank() const { return m_rank; }
    PackageManagerCompanyLogoWidget *header() const { return m_header; }

    void setup(QTreeWidget *tree, bool groupByVendor) override;
    // Groups by rank, then by vendor name; other rows as the base does.
    bool operator<(const QTreeWidgetItem &other) const override;
    void updateHeader();

private:
    QString m_vendor;
    int m_rank;
    PackageManagerCompanyLogoWidget *m_header = nullptr;
};

class PackageManagerCompanyLogoWidget : public QWidget
{
    Q_OBJECT

public:
    PackageManagerCompanyLogoWidget(const QString &vendor, PackageManagerCompanyLogoListViewItem *row,
                                    QWidget *parent);

    const QPixmap &logo() const { return m_logo; }
    // Where the count badge was drawn last; empty while the group is open.
    QRect badgeRect() const { return m_badgeRect; }
    // "1 Package" or the count and " Packages".
    static QString countText(int count);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    PackageManagerCompanyLogoListViewItem *m_row;
    QPixmap m_logo;
    QRect m_badgeRect;
};
