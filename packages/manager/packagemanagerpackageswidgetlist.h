#pragma once

// A plain package list for the package manager's first page: one row per
// package (title, version, status, action) in title order. A click in a
// row's status or action cell applies the click action, or takes it back.
// It stands in until the grouped package list with its version choosers
// is plugged in through the same interface.

#include "packages/manager/packagelistview.h"

#include <QMap>

class PackageSystem;
class QTreeWidget;
class QTreeWidgetItem;
struct PackageSystemPackageInfo;

class PackageManagerPlainList : public PackageListView
{
    Q_OBJECT

public:
    enum Column { TitleColumn, VersionColumn, StatusColumn, ActionColumn };

    explicit PackageManagerPlainList(PackageSystem &system, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    QTreeWidgetItem *item(const QString &name) const;

    QStringList packageNames() const override;
    bool isPackageHidden(const QString &name) const override;
    QStringList selectedPackageNames() const override;
    bool selectPackage(const QString &name) override;
    void showSelectedVersion(const QString &name) override;
    void refresh(bool keepState) override;
    void refreshPackageList() override;
    void filterStringChanged(const QString &text) override;
    void setStatusFilter(bool on, int status) override;
    bool statusFilterOn() const override { return m_statusOn; }
    int statusFilter() const override { return m_status; }
    bool legacyShown() const override { return m_legacy; }
    void setLegacyShown(bool on) override { m_legacy = on; }
    void refilter() override;
    void setEmptyMessage(const QString &text) override;
    void setClickAction(int action) override { m_clickAction = action; }
    void presetActions(int action, const QStringList &names) override;
    void markInstall(const QString &name) override;
    void markUpdate(const QString &name) override;

private:
    void cellClicked(QTreeWidgetItem *item, int column);
    void setAction(PackageSystemPackageInfo *package, int action);
    void updateRow(QTreeWidgetItem *item, const PackageSystemPackageInfo &package) const;
    bool shown(const PackageSystemPackageInfo &package) const;

    PackageSystem &m_system;
    QTreeWidget *m_tree = nullptr;
    QMap<QString, int> m_presets;
    QString m_filter;
    bool m_statusOn = false;
    int m_status = 0;
    bool m_legacy = false;
    int m_clickAction = 0;
};
