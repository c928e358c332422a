#include "help/errorswindow.h"

#include "help/historymanager.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QBoxLayout>
#include <QHeaderView>

#include <algorithm>
#include <limits>

namespace errorswindow {

// The record fields of the columns: title, file, project; and the
// creation serial number the rows are ordered by.
constexpr int titleField = 1;
constexpr int fileField = 5;
constexpr int projectField = 15;
constexpr int serialField = 24;

} // namespace errorswindow

ErrorsWindow::ErrorsWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                           const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags),
      m_manager(std::make_unique<HistoryManager>(QString(), 1))
{
    m_list = new StudioListView(this, "ErrorsList");
    for (const char *column : {"Title", "File", "Project"})
        m_list->addColumn(tr(column));
    m_list->setAllColumnsShowFocus(true);
    m_list->setItemMargin(1);
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(true);
    boxLayout()->addWidget(m_list, 100);
    setFocusProxy(m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) { openRow(row); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *row) { openRow(row); });
    connect(m_manager.get(), &HistoryManager::changed, this, &ErrorsWindow::populate);
    clearHistory();
}

ErrorsWindow::~ErrorsWindow()
{
    disconnect(m_manager.get(), nullptr, this, nullptr);
}

QString ErrorsWindow::dockSite(const QString &perspective) const
{
    Q_UNUSED(perspective);
    return defaultDockSite();
}

void ErrorsWindow::recordDiagnostic(const Bookmark &bookmark)
{
    if (bookmark.severity() <= 0)
        return;
    Bookmark copy = bookmark;
    // The manager reports the change, which shows the rows again.
    m_manager->store(copy);
}

void ErrorsWindow::clearHistory()
{
    // The manager reports the change (also when it was empty).
    m_manager->clear();
}

void ErrorsWindow::populate()
{
    m_list->clear();
    m_shown = m_manager->items({0, errorswindow::serialField, 0}, std::numeric_limits<int>::max());
    std::stable_sort(m_shown.begin(), m_shown.end(),
                     [](const Bookmark &a, const Bookmark &b) { return a.serial() < b.serial(); });
    QTreeWidgetItem *after = nullptr;
    for (Bookmark &record : m_shown) {
        after = new StudioListViewItem(m_list, after, record.text(errorswindow::titleField),
                                       record.text(errorswindow::fileField), record.text(errorswindow::projectField));
    }
}

void ErrorsWindow::openRow(QTreeWidgetItem *row)
{
    const int index = m_list->indexOfTopLevelItem(row);
    if (index >= 0 && index < m_shown.size())
        Q_EMIT locateBookmark(m_shown.at(index));
}
