#include "help/errorswindow.h"

#include "help/historylistview.h"
#include "help/historymanager.h"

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
