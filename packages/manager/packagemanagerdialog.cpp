/*
 * Drives the package wizard from marking to outcome. Page changes arrive in pageSelected(), which
 * picks the step by page title: the summary is computed, the run is started or the results are
 * shown. The run object holds the flags computed for the summary, and the later steps use them, so
 * computeSummary() has to come before runProgress(). The mark functions set actions through the
 * list and then jump to the summary. While a run is active, list changes are only noted and caught
 * up with afterwards.
 */
#include "packages/manager/packagemanagerdialog.h"

#include "packages/manager/packagelistview.h"
#include "packages/manager/packagemanagerdialogrun.h"
#include "packages/manager/packagemanagerpackageswidget.h"
#include "packages/manager/packagemanagerprogresswidget.h"
#include "packages/manager/packagemanagersummarywidget.h"
#include "packages/model/packagesystem.h"
#include "support/gui/widgethelpers.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QPushButton>

namespace {

const char titleSelect[] = "Select Packages";
const char titleSummary[] = "Summary";
const char titleModified[] = "Modified Files";
const char titleProgress[] = "Progress";
const char titleFinished[] = "Finished";

QSize defaultSize()
{
    return sizeForChars(QFont(), 120, 2);
}

} // namespace

// The pages come first, because the run takes a reference to the progress page. The closing
// actionsChanged() sets the first page's Next button from actions that the package records may
// already carry.
PackageManagerDialog::PackageManagerDialog(QWidget *parent, PackageSystem &system, PackageListView *list,
                                           PackageManagerDownloads *downloads)
    : StudioWizard(parent, "Package Manager", true, "Package Manager Dialog", defaultSize()), m_system(system)
{
    setWindowTitle(QStringLiteral("Package Manager"));
    m_packagesPage = new PackageManagerPackagesWidget(system, list, this);
    connect(list, &PackageListView::actionsChanged, this, &PackageManagerDialog::actionsChanged);
    m_summaryPage = new PackageManagerSummaryWidget(this);
    m_progressPage = new PackageManagerProgressWidget(this);
    m_finishedPage = new PackageManagerSummaryWidget(this);
    m_run = std::make_unique<PackageManagerRun>(system, downloads, *m_progressPage);
    // The run knows no dialogs; it calls back here when packages without a usable checksum need
    // the user's consent.
    m_run->setUnverifiedQuestion([this](const QStringList &titles) { return askUnverified(this, titles); });
    addPage(m_packagesPage, QLatin1String(titleSelect));
    addPage(m_summaryPage, QLatin1String(titleSummary));
    addPage(m_progressPage, QLatin1String(titleProgress));
    addPage(m_finishedPage, QLatin1String(titleFinished));
    setBackEnabled(m_summaryPage, true);
    setNextEnabled(m_packagesPage, false);
    // The progress page offers neither Next nor Back: runProgress() itself moves on when the run
    // completes.
    setNextEnabled(m_progressPage, false);
    setBackEnabled(m_progressPage, false);
    setFinishEnabled(m_finishedPage, true);
    setNextEnabled(m_finishedPage, false);
    setBackEnabled(m_finishedPage, false);
    connect(this, &StudioWizard::selected, this, &PackageManagerDialog::pageSelected);
    connect(&system, &PackageSystem::packageListChanged, this, &PackageManagerDialog::listChanged);
    connect(&system, &PackageSystem::progress, m_run.get(), &PackageManagerRun::setPackageSystemProgress);
    actionsChanged();
}

PackageManagerDialog::~PackageManagerDialog() = default;

// A run can let events through, so this may be called in the middle of one. The rows are then left
// as they are, and runProgress() does the refresh once the run is over.
void PackageManagerDialog::listChanged()
{
    if (m_running) {
        m_refreshPending = true;
        return;
    }
    m_packagesPage->refresh();
}

// The title decides, not the page, as the summary page serves two steps: under "Summary" it is
// computed, under "Modified Files" it must keep the warning that runProgress() put there.
void PackageManagerDialog::pageSelected(const QString &title)
{
    if (title == QLatin1String(titleSelect)) {
        // Back at the selection the marks may change, so the page gets its usual title again and
        // the check for modified files is due once more.
        setTitle(m_summaryPage, QLatin1String(titleSummary));
        m_analysisPending = true;
    } else if (title == QLatin1String(titleSummary)) {
        computeSummary();
    } else if (title == QLatin1String(titleModified)) {
        // The user has now seen the warning. The next entry to the progress page therefore skips
        // the check and executes; otherwise it would lead back here each time.
        m_analysisPending = false;
    } else if (title == QLatin1String(titleProgress)) {
        runProgress();
    } else if (title == QLatin1String(titleFinished)) {
        showFinished();
    }
}

void PackageManagerDialog::computeSummary()
{
    // The names include hidden rows, so a package marked before a filter hid it still counts.
    m_run->computeFlags(m_packagesPage->packageList()->packageNames());
    const bool work = m_run->anyWork();
    setNextEnabled(m_summaryPage, work);
    if (work) {
        m_summaryPage->setHeading(QStringLiteral("<p>The package manager will carry out the following actions:</p>"));
        m_summaryPage->setHtml(m_run->actionsHtml(false));
        m_summaryPage->setFooter(QStringLiteral(
            "<p>Click the <b>Next</b> button to proceed, the <b>Back</b> button to change selection or the "
            "<b>Cancel</b> button to terminate the installation.</p>"));
    } else {
        m_summaryPage->setHeading(QStringLiteral("<p>No actions have been selected.</p>"));
        m_summaryPage->setHtml(QString());
        m_summaryPage->setFooter(QStringLiteral(
            "<p>Click the <b>Back</b> button to change selection or the <b>Cancel</b> button to terminate the "
            "installation.</p>"));
    }
}

void PackageManagerDialog::runProgress()
{
    // Guards against a second start should the progress page be selected again while a run lets
    // events through.
    if (m_running)
        return;
    m_running = true;
    // The check for modified files matters only if something is to be removed, and only until its
    // warning has been shown.
    if (m_analysisPending && m_run->removeCount() > 0) {
        const QString warning = m_run->modifiedFilesHtml();
        // Cancelled during the check: nothing is executed and no result page appears, but
        // listeners still learn that the run has ended.
        if (m_run->cancelled()) {
            m_running = false;
            Q_EMIT runFinished();
            return;
        }
        if (!warning.isEmpty()) {
            // Cleared before leaving, or the next visit to the progress page would be turned away
            // by the guard at the top. runFinished() is not emitted, since the run is merely
            // waiting for the user's answer.
            m_running = false;
            setTitle(m_summaryPage, QLatin1String(titleModified));
            m_summaryPage->setHeading(QStringLiteral("The following modified files will be removed:"));
            m_summaryPage->setHtml(warning);
            showPage(m_summaryPage);
            return;
        }
    }
    const bool completed = m_run->execute();
    // Cleared before the refresh and the page change, so that list changes from here on are
    // handled at once. The refresh makes up for those noted during the run, however many there
    // were.
    m_running = false;
    if (m_refreshPending) {
        m_refreshPending = false;
        m_packagesPage->refresh();
    }
    // Selecting the page leads through pageSelected() to showFinished(), while a run that did not
    // complete stays on the progress page. The signal is emitted in both cases, after the page
    // change.
    if (completed)
        showPage(m_finishedPage);
    Q_EMIT runFinished();
}

void PackageManagerDialog::showFinished()
{
    m_finishedPage->setHeading(QStringLiteral("<p>The installation has finished:</p>"));
    m_finishedPage->setHtml(m_run->actionsHtml(true));
    // Brings the rows up to date with what the run changed, keeping the list's state; the results
    // are already written to the page by then.
    m_packagesPage->packageList()->refresh(true);
}

QString PackageManagerDialog::actionsHtml(bool withResults) const
{
    return m_run->actionsHtml(withResults);
}

// No is both the default and the Escape answer, so only a deliberate Yes lets unverified packages
// through.
bool PackageManagerDialog::askUnverified(QWidget *parent, const QStringList &titles)
{
    QString text = QStringLiteral("These packages have no checksum that could be verified:\n\n");
    for (const QString &title : titles)
        text += QStringLiteral("    ") + title + QLatin1Char('\n');
    text += QStringLiteral("\nDo you want to install them anyway?");
    const int answer = StudioMessageBox::message(StudioMessageBox::Warning, parent, QStringLiteral("Package Manager"),
                                                 QStringLiteral("Unverified packages"), text,
                                                 StudioDialog::Yes, StudioDialog::No | StudioDialog::DefaultButton
                                                     | StudioDialog::EscapeButton);
    return answer == StudioDialog::Yes;
}

void PackageManagerDialog::reject()
{
    // Only the progress page asks first. Any answer but Yes keeps the wizard open and the run
    // uncancelled.
    if (currentPage() == m_progressPage) {
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, this, QStringLiteral("Package Manager"), QStringLiteral("Cancel Installation?"),
            QStringLiteral("This operation will stop the installation.\n\nDo you want to stop the installation?"),
            StudioDialog::Yes | StudioDialog::DefaultButton, StudioDialog::No | StudioDialog::EscapeButton);
        if (answer != StudioDialog::Yes)
            return;
    }
    // Done before the wizard closes, and on every page, so that a run still in progress is told to
    // stop.
    m_run->cancel();
    StudioWizard::reject();
}

// Next is available as soon as one listed package has a non-zero action, so the search stops at
// the first. Names the package system does not know are skipped.
void PackageManagerDialog::actionsChanged()
{
    bool any = false;
    for (const QString &name : m_packagesPage->packageList()->packageNames()) {
        const PackageSystemPackageInfo *package = m_system.packageByName(name);
        if (package && package->action() != 0) {
            any = true;
            break;
        }
    }
    setNextEnabled(m_packagesPage, any);
}

// Names missing from the list are skipped, and the first one found becomes the selected row. With
// b and c listed, a request for a, b, c marks b and c, selects b and opens the summary; if none is
// listed, the page stays as it is.
void PackageManagerDialog::markForInstall(const QStringList &names)
{
    PackageListView *list = m_packagesPage->packageList();
    bool found = false;
    for (const QString &name : names) {
        if (!list->packageNames().contains(name))
            continue;
        list->markInstall(name);
        if (!found)
            list->selectPackage(name);
        found = true;
    }
    if (found)
        showPage(m_summaryPage);
}

// Null entries are dropped, and the rest go by name, so a package also has to be in the list to be
// marked.
void PackageManagerDialog::markForInstall(const QList<PackageSystemPackageInfo *> &packages)
{
    QStringList names;
    for (const PackageSystemPackageInfo *package : packages)
        if (package)
            names.append(package->name);
    markForInstall(names);
}

// False means that the package is unknown or not listed. True does not promise an update: a
// package without one is left unmarked, yet its selected version still moves to the first in its
// list.
bool PackageManagerDialog::selectUpdate(const QString &name)
{
    PackageListView *list = m_packagesPage->packageList();
    PackageSystemPackageInfo *package = m_system.packageByName(name);
    if (!package || !list->packageNames().contains(name))
        return false;
    if (package->isUpdateAvailable())
        list->markUpdate(name);
    // This is a bare pointer to an entry of the record's own version list, which may be empty. The
    // row is told afterwards, because its chooser shows what the record holds.
    if (!package->versions.empty())
        package->selected = package->versions.front().get();
    list->showSelectedVersion(name);
    return true;
}

void PackageManagerDialog::markForUpdate(const QString &name)
{
    if (!selectUpdate(name))
        return;
    m_packagesPage->packageList()->selectPackage(name);
    showPage(m_summaryPage);
}

// Opens the summary even if no package had an update; with no other action marked,
// computeSummary() then says so and keeps Next disabled.
void PackageManagerDialog::markAllForUpdate()
{
    for (const QString &name : m_packagesPage->packageList()->packageNames())
        selectUpdate(name);
    showPage(m_summaryPage);
}

void PackageManagerDialog::setFilterText(const QString &text)
{
    m_packagesPage->setFilterText(text);
}

void PackageManagerDialog::setStatusFilter(int status)
{
    m_packagesPage->setStatusFilter(status);
}

void PackageManagerDialog::clearStatusFilter()
{
    m_packagesPage->clearStatusFilter();
}

// One row that passes the filters is enough; an empty list gives false.
bool PackageManagerDialog::hasVisiblePackages() const
{
    PackageListView *list = m_packagesPage->packageList();
    const QStringList names = list->packageNames();
    return std::any_of(names.begin(), names.end(),
                       [list](const QString &name) { return !list->isPackageHidden(name); });
}

void PackageManagerDialog::setClickAction(int action)
{
    m_packagesPage->setClickAction(action);
}

void PackageManagerDialog::presetActions(int action, const QStringList &names)
{
    m_packagesPage->presetActions(action, names);
}
