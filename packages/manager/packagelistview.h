#pragma once

// What the package manager's pages need of the package list: its rows by
// package name, the selection, the filters, the marking operations and the
// two signals. The list widget implements it; the pages never touch its
// rows, so a list rebuilt under them leaves nothing dangling. The actions
// themselves live on the package records (PackageSystemPackageInfo::action).

#include <QString>
#include <QStringList>
#include <QWidget>

class PackageListView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    ~PackageListView() override;

    // Every package row in list order, hidden rows included.
    virtual QStringList packageNames() const = 0;
    virtual bool isPackageHidden(const QString &name) const = 0;
    // The selected rows that are not hidden, in list order.
    virtual QStringList selectedPackageNames() const = 0;
    // Selects the row and scrolls it into view; false when there is none.
    virtual bool selectPackage(const QString &name) = 0;
    // The row's version chooser shows the record's selected version.
    virtual void showSelectedVersion(const QString &name) = 0;

    // Rebuilds the rows from the package system.
    virtual void refresh(bool keepState) = 0;
    // The refresh button: the package lists downloaded again.
    virtual void refreshPackageList() = 0;
    virtual void filterStringChanged(const QString &text) = 0;
    virtual void setStatusFilter(bool on, int status) = 0;
    virtual bool statusFilterOn() const = 0;
    virtual int statusFilter() const = 0;
    virtual bool legacyShown() const = 0;
    virtual void setLegacyShown(bool on) = 0;
    // Filters again, selecting the first visible row when none is selected.
    virtual void refilter() = 0;
    virtual void setEmptyMessage(const QString &text) = 0;

    // The action a click on a row's status or action cell applies.
    virtual void setClickAction(int action) = 0;
    // The action for those packages, applied at the next refresh.
    virtual void presetActions(int action, const QStringList &names) = 0;
    // Install with the dependencies; update only when one is available.
    virtual void markInstall(const QString &name) = 0;
    virtual void markUpdate(const QString &name) = 0;

Q_SIGNALS:
    void itemSelectionChanged();
    void actionsChanged();
};
