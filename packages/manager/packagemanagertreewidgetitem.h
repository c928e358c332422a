#pragma once

// The rows of the package list: one row per package with its version
// chooser in column 1, its type, status and action; the list sets each row
// up after inserting it. The package's action code and selected version
// live in the package record, not in the row, so that the package manager's
// later pages read them from the package system.

#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QObject>
#include <QString>

class ComboBox;
class QTreeWidget;
struct PackageDownload;
struct PackageSystemPackageInfo;

class PackageManagerTreeWidgetItemInterface : public StudioTreeWidgetItem
{
public:
    using StudioTreeWidgetItem::StudioTreeWidgetItem;

    // Called once by the list after inserting the item.
    virtual void setup(QTreeWidget *tree, bool groupByVendor) = 0;
};

class PackageManagerTreeWidgetItem : public QObject, public PackageManagerTreeWidgetItemInterface
{
    Q_OBJECT

public:
    explicit PackageManagerTreeWidgetItem(PackageSystemPackageInfo *package);
    // A sub-package under its parent package's row.
    PackageManagerTreeWidgetItem(QTreeWidgetItem *parent, PackageSystemPackageInfo *package);

    PackageSystemPackageInfo *package() const { return m_package; }
    ComboBox *chooser() const { return m_chooser; }

    // Title without the vendor prefix while grouping, chooser, type, status
    // and a cleared mark.
    void setup(QTreeWidget *tree, bool groupByVendor) override;
    // Stores the code in the package and shows its text; emits nothing.
    void setAction(int code);
    QString selectedVersionText() const;
    // Makes current the entry of exactly that text, without `activated`.
    void selectVersionText(const QString &text);

    // The colours of an installed package's and an update's status.
    static QColor installedColor();
    static QColor updateColor();

    // What the package manager keeps of the row while it runs; the row only
    // starts them.
    const PackageDownload *downloadInfo() const { return m_downloadInfo; }
    void setDownloadInfo(const PackageDownload *info) { m_downloadInfo = info; }
    int savedAction() const { return m_savedAction; }
    void setSavedAction(int code) { m_savedAction = code; }
    int runFlags() const { return m_runFlags; }
    void setRunFlags(int flags) { m_runFlags = flags; }
    const QString &resultText() const { return m_resultText; }
    void setResultText(const QString &text) { m_resultText = text; }
    int downloadPercent() const { return m_downloadPercent; }
    void setDownloadPercent(int percent) { m_downloadPercent = percent; }

public Q_SLOTS:
    // The user picked an entry: the package selects the version it names.
    void onVersionSelected(const QString &text);

Q_SIGNALS:
    void selectedVersionChanged();

private:
    void fillChooser(const QString &current);

    PackageSystemPackageInfo *m_package;
    ComboBox *m_chooser = nullptr;
    const PackageDownload *m_downloadInfo = nullptr;
    int m_savedAction = 0;
    int m_runFlags = 0;
    QString m_resultText;
    int m_downloadPercent = 0;
};
