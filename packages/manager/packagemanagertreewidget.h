#pragma once

// The list of every package the package system knows, one row per package
// ("Title", "Version", "Type", "Status", "Action"), under one group row per
// vendor while sorted by title with grouping on ("Environment/Package/Show
// Logos": "No" flat, "Smart" following the search text, else grouped). A
// sub-package sits under its parent package's row. Clicks, the context menu
// and presets mark packages by the marking rules (packagemarking.h); the
// marks live in the package records and every rebuild clears them. A
// search text with the prefixes "Status:", "Type:", "Action:", "Title:" and
// "Depends:", a status filter and the legacy switch hide rows, never remove
// them. The list does not fill itself: its owner calls refresh().

#include "packages/model/packagerecord.h"
#include "packages/model/packagetable.h"
#include "widgets/itemviews/studiotreewidget.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class PackageManagerTreeWidgetItem;
class PackageMarking;
class PackageMarkingQuestions;
class PackageSystem;
class StudioPopupMenu;
struct PackageDownload;

class PackageManagerTreeWidget : public StudioTreeWidget
{
    Q_OBJECT

public:
    using Items = QList<PackageManagerTreeWidgetItem *>;

    // The list of the system's packages (the process-wide one by default).
    explicit PackageManagerTreeWidget(QWidget *parent = nullptr, PackageSystem *system = nullptr);
    ~PackageManagerTreeWidget() override;

    QString filterText() const { return m_filterText; }
    bool statusFilterEnabled() const { return m_statusFilterEnabled; }
    PackageSystemPackageInfo::PackageStatus statusFilter() const { return m_statusFilter; }
    bool showLegacyPackages() const { return m_showLegacyPackages; }
    bool groupByVendor() const { return m_groupByVendor; }
    // The rows were built under vendor groups at the last refresh.
    bool isGrouped() const { return m_grouped; }
    int clickAction() const;
    // The action a click toggles (0: the ordinary cycle).
    void setClickAction(int action);
    // Applied to the named packages after every refresh; 0 for none.
    void setPresetAction(int action, const QStringList &names);

    // The first package row of that package name, in tree order.
    PackageManagerTreeWidgetItem *findPackageItem(const QString &name) const;
    Items selectedPackageItems() const;
    Items packageItems() const;
    Items visiblePackageItems() const;
    bool hasVisiblePackages() const;
    // The single selected package row; none for none or several.
    PackageManagerTreeWidgetItem *selectedPackageItem() const;
    bool hasNoActions() const;

    // The marking rules on rows; each ends with actionsChanged().
    void toggleAction(PackageManagerTreeWidgetItem *item);
    void markInstall(const Items &items);
    void markRemove(const Items &items);
    void markUpdate(const Items &items, bool force);
    void markReinstall(const Items &items);
    void markDownloadOnly(const Items &items);
    void cancelActions(const Items &items);

    // The context menu for the row under the point, as it would be shown.
    std::unique_ptr<StudioPopupMenu> contextMenu(const QPoint &pos);

public Q_SLOTS:
    void refresh(bool selectFirst = true);
    void filterStringChanged(const QString &text);
    void setStatusFilter(PackageSystemPackageInfo::PackageStatus status);
    void clearStatusFilter();
    void setShowLegacyPackages(bool show);
    void applyFilter(bool selectFirst);
    void installSelected();
    void removeSelected();
    void reinstallSelected();
    void updateSelected();
    void cancelSelected();
    void copyPackageURL();
    void collapseGroup();
    void expandGroup();
    void collapseAllGroups();
    void expandAllGroups();
    // Empties the list and downloads the package lists again; a failure
    // comes back to packageListRefreshDownloadError.
    void refreshPackageList();
    void packageListRefreshDownloadError(const PackageDownload &info);
    // Marks Install what installed packages need and is not installed;
    // actionsChanged() only when a mark changed.
    void markMissingDependencies();
    void onHeaderClicked(int column);
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);
    void onItemCollapsed(QTreeWidgetItem *item);
    void onItemSelectedVersionChanged();
    void onCustomContextMenuRequested(const QPoint &pos);

Q_SIGNALS:
    void actionsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Rows;

    void buildRows(Items &made);
    void applyPreset();
    void filterRows();
    void hideEmptyGroups();
    void selectAfterFilter(bool selectFirst);
    PackageManagerTreeWidgetItem *currentPackageItem() const;
    static QList<PackageSystemPackageInfo *> packagesOf(const Items &items);

    PackageSystem *m_system;
    PackageTable m_noTable;
    std::unique_ptr<Rows> m_rows;
    std::unique_ptr<PackageMarkingQuestions> m_questions;
    std::unique_ptr<PackageMarking> m_marking;

    QString m_filterText;
    bool m_statusFilterEnabled = false;
    bool m_showLegacyPackages = false;
    bool m_groupByVendor = true;
    bool m_grouped = false;
    PackageSystemPackageInfo::PackageStatus m_statusFilter = PackageSystemPackageInfo::NotInstalled;
    int m_presetAction = 0;
    QStringList m_presetPackages;
    bool m_resized = false;
};
