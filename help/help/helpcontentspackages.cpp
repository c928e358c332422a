// The package part of the help contents: the records of the package-files
// list as group headings, package entries, their own help contents and
// their files by category.

#include "help/help/helpcontentswindow.h"

#include "help/help/helpsystem.h"
#include "help/historymanager.h"
#include "help/historysortkeys.h"
#include "support/bookmark.h"

namespace {

// The order is shared with groupOf() and with the slots of m_groups, so a title moved here must
// move there too.
const char *const groupTitles[] = {"Libraries", "CPU Support", "Board Support"};
const QString packagesUrl = QStringLiteral("dynamic://packages");
const QString packageDocsUrl = QStringLiteral("dynamic://packages/docs/");

// The board test comes first, so a title with both "Board Support" and "CPU Support" gives 2. A
// title with none of the phrases, an empty one included, falls under "Libraries".
int groupOf(const QString &packageTitle)
{
    if (packageTitle.contains(QLatin1String("Board Support")))
        return 2;
    if (packageTitle.contains(QLatin1String("CPU Support")) || packageTitle.contains(QLatin1String("Core Support")))
        return 1;
    return 0;
}

QString shownCategory(const QString &category)
{
    if (category.isEmpty())
        return QStringLiteral("Uncategorized");
    return category == QLatin1String("ZZ") ? QStringLiteral("Other Files") : category;
}

// A copy of a record for an entry of its own: its cached icon is for the
// fields it had.
Bookmark entryRecord(const Bookmark &record, const QString &url, const QString &title)
{
    Bookmark copy = record;
    copy.setUrl(url);
    copy.setTitle(title);
    copy.clearCachedPixmap();
    return copy;
}

ContentsListViewItem *addEntry(ContentsListViewItem *parent, const Bookmark &record, bool draggable)
{
    auto *entry = new ContentsListViewItem(parent, record, QString());
    // The drag flag is set or removed explicitly, whatever flags the new row starts with.
    entry->setFlags(draggable ? entry->flags() | Qt::ItemIsDragEnabled : entry->flags() & ~Qt::ItemIsDragEnabled);
    return entry;
}

} // namespace

void HelpContentsWindow::setPackageFiles(HistoryManager *list)
{
    // Without this the former list would go on starting rebuilds after its replacement.
    if (m_packageFiles)
        disconnect(m_packageFiles, nullptr, this, nullptr);
    m_packageFiles = list;
    if (list)
        connect(list, &HistoryManager::changed, this, &HelpContentsWindow::deferredPopulatePackages);
}

// Returns the slot itself, so that a caller can store a new heading through it. The stored pointer
// is first looked for among the top-level items, before anything uses the heading.
ContentsListViewItem *&HelpContentsWindow::groupSlot(int index)
{
    // A heading the view deleted (its contents were cleared) is forgotten.
    ContentsListViewItem *&heading = m_groups[index];
    if (heading && m_contents->indexOfTopLevelItem(heading) < 0)
        heading = nullptr;
    return heading;
}

ContentsListViewItem *HelpContentsWindow::packageGroup(const QString &title) const
{
    for (int i = 0; i < 3; ++i) {
        // The cast is needed because groupSlot() may reset a stale slot even during a look-up.
        if (title == QLatin1String(groupTitles[i]))
            return const_cast<HelpContentsWindow *>(this)->groupSlot(i);
    }
    return nullptr;
}

void HelpContentsWindow::deferredPopulatePackages()
{
    // Another call restarts the timer, so a burst of changes leads to one rebuild, a second after
    // the last of them.
    m_packageTimer.start(1000);
}

void HelpContentsWindow::preparePackageGroup(ContentsListViewItem *&heading, const QString &title,
                                             const QString &url)
{
    // A heading that is still there is only emptied, so it keeps its place among the top-level
    // entries.
    if (heading) {
        qDeleteAll(heading->takeChildren());
        return;
    }
    heading = new ContentsListViewItem(m_contents, title, url, QString());
    heading->setExpanded(true);
    heading->setPackageGroup(true);
}

void HelpContentsWindow::deletePackageGroups()
{
    for (int i = 0; i < 3; ++i) {
        delete groupSlot(i);
        m_groups[i] = nullptr;
    }
}

void HelpContentsWindow::populatePackages()
{
    // A rebuild running now also covers one that was still waiting.
    m_packageTimer.stop();
    m_contents->dropUrlTable();
    if (!m_packageFiles) {
        deletePackageGroups();
        return;
    }
    ++m_packageRebuilds;
    for (int i = 0; i < 3; ++i)
        preparePackageGroup(groupSlot(i), QLatin1String(groupTitles[i]), packagesUrl);
    const QList<Bookmark> records = m_packageFiles->items({17, 9, 1}, 9999);
    if (records.isEmpty()) {
        deletePackageGroups();
        m_contents->dropUrlTable();
        return;
    }
    // The two entries being filled. A new one starts when a record's value differs from the one
    // before, so the records of a package, and those of a category within it, must be adjacent or
    // their headings would repeat.
    ContentsListViewItem *package = nullptr;
    ContentsListViewItem *category = nullptr;
    QString previousPackages;
    QString previousCategory;
    for (const Bookmark &record : records) {
        const QString packages = record.origin();
        if (!package || packages != previousPackages) {
            previousPackages = packages;
            // The next package may begin with the category the last one ended with, and still
            // needs a heading of its own.
            previousCategory.clear();
            category = nullptr;
            const QStringList parts = packages.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            const QString name = parts.value(0);
            const QString title = parts.value(1);
            package = addEntry(m_groups[groupOf(title)], entryRecord(record, packageDocsUrl + name, title), true);
        }
        if (record.url().endsWith(QLatin1String("contents.bin"))) {
            // A package's damaged file adds nothing (its reader said why).
            const int before = package->childCount();
            // Rows from a failed read come after those counted before it, so deleting at that
            // index until the count is back removes just the partial contents.
            if (m_system && !m_system->readIndexFile(record.url(), package)) {
                while (package->childCount() > before)
                    delete package->child(before);
            }
            continue;
        }
        const QString shown = shownCategory(record.category());
        if (!category || shown != previousCategory) {
            previousCategory = shown;
            const QString url = shown == QLatin1String("Package Documentation")
                                    ? packageDocsUrl + packages.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0)
                                    : QString();
            Bookmark heading = entryRecord(record, url, shown);
            heading.setCategory(shown);
            category = addEntry(package, heading, !url.isEmpty());
            category->setExpanded(true);
        }
        addEntry(category, record, !record.url().isEmpty());
    }
    // An empty heading is hidden, not deleted, so the next rebuild finds it in its slot and can
    // fill it again.
    for (ContentsListViewItem *heading : m_groups)
        heading->setHidden(heading->childCount() == 0);
    m_contents->dropUrlTable();
}
