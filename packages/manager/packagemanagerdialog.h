#pragma once

// The package manager: a wizard in which the user marks actions on
// packages ("Select Packages"), reviews them ("Summary", or "Modified
// Files" when packages to remove hold edited files), watches them carried
// out ("Progress") and reads the outcome per package ("Finished").

#include "widgets/dialogs/studiowizard.h"

#include <QStringList>

#include <memory>

class PackageListView;
class PackageManagerDownloads;
class PackageManagerPackagesWidget;
class PackageManagerProgressWidget;
class PackageManagerRun;
class PackageManagerSummaryWidget;
class PackageSystem;
struct PackageSystemPackageInfo;

class PackageManagerDialog : public StudioWizard
{
    Q_OBJECT

public:
    // Takes the list as page 1's; downloads may be null (no download
    // starts: such rows fail).
    PackageManagerDialog(QWidget *parent, PackageSystem &system, PackageListView *list,
                         PackageManagerDownloads *downloads);
    ~PackageManagerDialog() override;

    PackageManagerPackagesWidget *packagesPage() const { return m_packagesPage; }
    PackageManagerSummaryWidget *summaryPage() const { return m_summaryPage; }
    PackageManagerProgressWidget *progressPage() const { return m_progressPage; }
    PackageManagerSummaryWidget *finishedPage() const { return m_finishedPage; }
    PackageManagerRun &runState() const { return *m_run; }

    void markForInstall(const QStringList &names);
    void markForInstall(const QList<PackageSystemPackageInfo *> &packages);
    void markForUpdate(const QString &name);
    void markAllForUpdate();
    void setFilterText(const QString &text);
    void setStatusFilter(int status);
    void clearStatusFilter();
    bool hasVisiblePackages() const;
    void setClickAction(int action);
    void presetActions(int action, const QStringList &names);

    // The summary of the actions, with the results when asked.
    QString actionsHtml(bool withResults) const;

public Q_SLOTS:
    void pageSelected(const QString &title);
    void reject() override;
    void actionsChanged();

Q_SIGNALS:
    // The run has ended (shown the Finished page or was cancelled).
    void runFinished();

private:
    void computeSummary();
    void runProgress();
    void showFinished();
    void listChanged();
    bool selectUpdate(const QString &name);
    static bool askUnverified(QWidget *parent, const QStringList &titles);

    PackageSystem &m_system;
    PackageManagerPackagesWidget *m_packagesPage = nullptr;
    PackageManagerSummaryWidget *m_summaryPage = nullptr;
    PackageManagerProgressWidget *m_progressPage = nullptr;
    PackageManagerSummaryWidget *m_finishedPage = nullptr;
    std::unique_ptr<PackageManagerRun> m_run;
    bool m_analysisPending = true;
    bool m_running = false;
    // A list refresh asked for while the run let events happen.
    bool m_refreshPending = false;
};
