/*
 * Sets up a history window over its own record list, fills that list from a build log's signals,
 * and shows a notice once there are more records than rows. Records arrive through
 * recordDiagnostic, and the manager's change signal then starts a zero-delay timer that refreshes
 * the notice. The list view itself is refilled by populate.
 */
#include "help/errorswindow.h"

#include "help/historylistview.h"
#include "help/historymanager.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "support/numberformat.h"

#include <QBoxLayout>
#include <QLabel>

ErrorsWindow::ErrorsWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                           const char *objectName, Qt::WindowFlags flags)
    : HistoryWindow(std::make_unique<HistoryManager>(QString(), 1), title, icon, name, parent, objectName, flags)
{
    // Title, file and project; grouped by nothing, severity, file or
    // project; in the order the diagnostics were made.
    const HistorySortKeys byCreation{NoField, SerialField, NoField};
    setGroupSettings({TitleField, FileField, ProjectField}, {NoField, SeverityField, FileField, ProjectField},
                     byCreation);
    setFlatSortKeys(byCreation);
    listView()->setRootIsDecorated(false);
    groupView();

    m_cutNotice = new QLabel(this);
    m_cutNotice->setObjectName(QStringLiteral("ErrorsWindowCutNotice"));
    m_cutNotice->setContentsMargins(4, 2, 4, 2);
    m_cutNotice->hide();
    // Inserted at the list's own index, the label pushes the list down and so sits directly above
    // it.
    boxLayout()->insertWidget(boxLayout()->indexOf(listView()), m_cutNotice);
    m_noticeUpdate.setSingleShot(true);
    m_noticeUpdate.setInterval(0);
    connect(&m_noticeUpdate, &QTimer::timeout, this, &ErrorsWindow::updateCutNotice);
    if (HistoryManager *records = manager())
        connect(records, &HistoryManager::changed, this, [this] {
            // While the timer is pending, further changes need nothing: the notice reads the count
            // when the timer fires, so a burst of 100 records updates it once.
            if (!m_noticeUpdate.isActive())
                m_noticeUpdate.start();
        });
}

QString ErrorsWindow::cutNotice() const
{
    const int records = manager() ? manager()->count() : 0;
    // At exactly rowLimit records all of them fit, so the notice starts with one more. Without a
    // manager the count is 0.
    if (records <= HistoryListView::rowLimit)
        return QString();
    return QStringLiteral("%1 of %2 shown; the Output lists them all.")
        .arg(formatNumber(HistoryListView::rowLimit), formatNumber(records));
}

void ErrorsWindow::updateCutNotice()
{
    const QString text = cutNotice();
    m_cutNotice->setText(text);
    m_cutNotice->setVisible(!text.isEmpty());
}

void ErrorsWindow::populate()
{
    listView()->populate();
}

void ErrorsWindow::followBuildLog(BuildLogModel *log)
{
    const auto keep = [this](BuildLogEntry *entry, bool unlessKept) {
        // Entries whose location kind is below 1 have no place to record.
        if (!entry || entry->locationKind() < 1)
            return;
        Bookmark record = entry->location();
        // Only the entryLocated path asks this. A new diagnostic is passed on without the test,
        // even if an equal record is already there.
        if (unlessKept && manager() && manager()->contains(record))
            return;
        recordDiagnostic(record);
    };
    connect(log, &BuildLogModel::diagnosticAdded, this, [keep](BuildLogEntry *entry) { keep(entry, false); });
    // A diagnostic joins the navigation list when a group around it ends:
    // kept as it came, it is not stored again then (nor its remark's copy).
    connect(log, &BuildLogModel::entryLocated, this, [keep](BuildLogEntry *entry) { keep(entry, true); });
    // The records are the window's own copies, so they would outlast the log's entries if clearing
    // were not passed on.
    connect(log, &BuildLogModel::cleared, this, &ErrorsWindow::clearHistory);
}
