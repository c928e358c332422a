#pragma once

// The package manager's first page over the grouped package list: the list
// with vendor groups, version choosers and the marking rules
// (PackageManagerTreeWidget), seen by the pages through PackageListView,
// by package name.

#include "packages/manager/packagelistview.h"

class PackageManagerTreeWidget;
class PackageManagerTreeWidgetItem;
class PackageSystem;

class PackageManagerGroupedList : public PackageListView
{
    Q_OBJECT

public:
    explicit PackageManagerGroupedList(PackageSystem &system, QWidget *parent = nullptr);
    ~PackageManagerGroupedList() override;

    PackageManagerTreeWidget *tree() const { return m_tree; }

    QStringList packageNames() const override;
    bool isPackageHidden(const QString &name) const override;
    QStringList selectedPackageNames() const override;
    bool selectPackage(const QString &name) override;
    void showSelectedVersion(const QString &name) override;
    void refresh(bool keepState) override;
    void refreshPackageList() override;
    void filterStringChanged(const QString &text) override;
    void setStatusFilter(bool on, int status) override;
    bool statusFilterOn() const override;
    int statusFilter() const override;
    bool legacyShown() const override;
    void setLegacyShown(bool on) override;
    void refilter() override;
    void setEmptyMessage(const QString &text) override;
    void setClickAction(int action) override;
    void presetActions(int action, const QStringList &names) override;
    void markInstall(const QString &name) override;
    void markUpdate(const QString &name) override;

private:
    PackageManagerTreeWidgetItem *row(const QString &name) const;

    PackageManagerTreeWidget *m_tree;
};
