/*
 * Fills one package's row and keeps it in step with the package record. The list inserts the row
 * first and then calls setup, which writes the columns, places the version chooser and clears the
 * mark. A user's pick runs from the chooser through onVersionSelected into the record, and from
 * there as a signal to the list. Marks go through setAction, which writes record and column
 * together.
 */
#include "packages/manager/packagemanagertreewidgetitem.h"

#include "packages/model/packagemarking.h"
#include "widgets/inputs/pathlistedit.h"

#include <QBrush>
#include <QTreeWidget>

PackageManagerTreeWidgetItem::PackageManagerTreeWidgetItem(PackageSystemPackageInfo *package)
    : m_package(package)
{
}

PackageManagerTreeWidgetItem::PackageManagerTreeWidgetItem(QTreeWidgetItem *parent, PackageSystemPackageInfo *package)
    : PackageManagerTreeWidgetItemInterface(parent), m_package(package)
{
}

QColor PackageManagerTreeWidgetItem::installedColor()
{
    return QColor(134, 210, 126);
}

QColor PackageManagerTreeWidgetItem::updateColor()
{
    return QColor(244, 151, 88);
}

void PackageManagerTreeWidgetItem::setup(QTreeWidget *tree, bool groupByVendor)
{
    QString text = m_package->titleWithLegacyNote();
    if (groupByVendor) {
        // With vendor "Acme" the title "Acme Camera" becomes "Camera": the vendor's length plus
        // one also drops the separator.
        const QString vendor = packageGroupVendor(*m_package);
        // The group header names the vendor already.
        if (text.startsWith(vendor))
            text = text.mid(vendor.size() + 1);
    }
    setText(0, text);
    const PackageVersionEntry *current = m_package->versionEntry(0);
    // Made in the viewport, where the tree puts its item widgets: moving
    // thousands of new choosers there costs seconds.
    m_chooser = new ComboBox(tree->viewport());
    m_chooser->setFocusPolicy(Qt::StrongFocus);
    connect(m_chooser, &QComboBox::textActivated, this, &PackageManagerTreeWidgetItem::onVersionSelected);
    // Connected by name because a plain QTreeWidget does not declare this slot. Renaming the slot
    // in the list still compiles and fails only at run time.
    connect(this, SIGNAL(selectedVersionChanged()), tree, SLOT(onItemSelectedVersionChanged()));
    // Without a current entry the text is empty, so fillChooser adds a blank line and makes it
    // current.
    fillChooser(current ? versionToString(current->version, true, false, false) : QString());
    tree->setItemWidget(this, 1, m_chooser);
    setText(2, packageTypeColumnText(m_package->kind));
    setText(3, m_package->statusText());
    const int status = m_package->status();
    if (status == PackageSystemPackageInfo::Installed)
        setForeground(3, installedColor());
    else if (status == PackageSystemPackageInfo::UpdateAvailable)
        setForeground(3, updateColor());
    // A rebuild of the list clears every mark.
    setAction(NoAction);
}

void PackageManagerTreeWidgetItem::fillChooser(const QString &current)
{
    QStringList entries;
    for (const auto &entry : m_package->versions)
        entries.append(versionToString(entry->version, true, false, false));
    // An installed version no longer offered stays choosable.
    if (!entries.contains(current))
        entries.append(current);
    m_chooser->addItems(entries);
    m_chooser->setCurrentIndex(int(entries.indexOf(current)));
}

void PackageManagerTreeWidgetItem::setAction(int code)
{
    m_package->setAction(code);
    setText(4, PackageSystemPackageInfo::actionTextOf(code));
}

QString PackageManagerTreeWidgetItem::selectedVersionText() const
{
    return m_chooser ? m_chooser->currentText() : QString();
}

void PackageManagerTreeWidgetItem::selectVersionText(const QString &text)
{
    if (!m_chooser)
        return;
    // An unknown text gives -1 and leaves the choice as it was. The package record is not touched
    // here.
    const int index = m_chooser->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_chooser->setCurrentIndex(index);
}

void PackageManagerTreeWidgetItem::onVersionSelected(const QString &text)
{
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    if (::selectVersionText(*m_package, text))
        Q_EMIT selectedVersionChanged();
}
