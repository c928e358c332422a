#include "help/errorswindow.h"

#include "help/historylistview.h"
#include "help/historymanager.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"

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
}

void ErrorsWindow::populate()
{
    listView()->populate();
}

void ErrorsWindow::followBuildLog(BuildLogModel *log)
{
    const auto keep = [this](BuildLogEntry *entry, bool unlessKept) {
        if (!entry || entry->locationKind() < 1)
            return;
        Bookmark record = entry->location();
        if (unlessKept && manager() && manager()->contains(record))
            return;
        recordDiagnostic(record);
    };
    connect(log, &BuildLogModel::diagnosticAdded, this, [keep](BuildLogEntry *entry) { keep(entry, false); });
    // A diagnostic joins the navigation list when a group around it ends:
    // kept as it came, it is not stored again then (nor its remark's copy).
    connect(log, &BuildLogModel::entryLocated, this, [keep](BuildLogEntry *entry) { keep(entry, true); });
    connect(log, &BuildLogModel::cleared, this, &ErrorsWindow::clearHistory);
}
