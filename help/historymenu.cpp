/*
 * Fills the popup of a history list and turns a chosen entry back into its record. populateMenu
 * takes sorted copies from the manager, lets the presenter word headings and entries, and gives
 * each entry its index in that order. A trigger runs through selectMenuAction to selectMenuItem,
 * which asks the manager for the list again and emits linkClicked for the record at that index.
 * Both requests must use the same keys and limit, or an index would point at another record.
 */
#include "help/historymenu.h"

#include "help/historymanager.h"
#include "framework/documents/abbreviatepath.h"
#include "framework/documents/bookmarkpictures.h"
#include "framework/documents/filetypes.h"
#include "framework/guibuilder/menutitle.h"
#include "framework/guibuilder/objectnames.h"
#include "support/datetext.h"

#include <QAction>
#include <QUrl>

namespace {

// A heading row of the menu: the keyboard passes over it.
void addHeading(QMenu *menu, const QString &text)
{
    auto *heading = new MenuTitleAction(text, menu);
    heading->setSeparator(true);
    menu->addAction(heading);
}

QString withoutFirstLabel(const QString &name)
{
    return name.section(QLatin1Char('.'), 1);
}

QString withoutLastLabel(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

} // namespace

// ---- the presenter

QString BookmarkPresenter::siteText(const QString &url)
{
    const QString host = QUrl(url).host();
    if (host.isEmpty())
        return QStringLiteral("<Computer>");
    QString name = host;
    if (name.startsWith(QLatin1String("www.")))
        name = withoutFirstLabel(name);
    name = withoutLastLabel(name);
    static const char *const generic[] = {".co", ".ac", ".org", ".com", ".edu", ".biz", ".mil", ".info", ".int"};
    if (name.contains(QLatin1Char('.'))) {
        for (const char *label : generic) {
            if (name.endsWith(QLatin1String(label))) {
                name = withoutLastLabel(name);
                break;
            }
        }
    }
    // A host made of this prefix word and one last label is already down to the bare word here and
    // keeps it.
    if (name.contains(QLatin1Char('.')) && name.startsWith(QLatin1String("zorvik.")))
        name = withoutFirstLabel(name);
    return QStringLiteral("%1 (%2)").arg(name, host);
}

QString BookmarkPresenter::groupText(Bookmark record) const
{
    switch (m_groupField) {
    case RatingField:
        return record.rating() < 1 ? QStringLiteral("Unrated") : QStringLiteral("%1 Star").arg(record.rating());
    case HitsField:
        return QString::number(record.hits());
    case LastVisitedField:
        // Only the date goes in, so the time of day does not split a group.
        return dateGroupName(record.lastVisited().date());
    case CategoryField:
        return record.category();
    case PinField:
        return record.pinned() ? QStringLiteral("Pinned") : QStringLiteral("Unpinned");
    case SiteField:
        return siteText(record.url());
    default:
        return record.title();
    }
}

QString BookmarkPresenter::itemText(Bookmark record) const
{
    switch (m_itemMode) {
    case 2:
        return record.url();
    case 3:
    case 4: {
        QString text = abbreviatePath(record.url(), 1, 40);
        // Qt draws the text after a tab in a menu's shortcut column; an empty title gets no tab.
        if (m_itemMode == 3 && !record.title().isEmpty())
            text += QLatin1Char('\t') + record.title();
        return text;
    }
    case 5: {
        const QString host = QUrl(record.url()).host();
        return host.isEmpty() ? QStringLiteral("<Computer>") : host;
    }
    default:
        return record.title();
    }
}

QString BookmarkPresenter::toolTip(Bookmark record) const
{
    return m_itemMode == 0 ? record.url() : QString();
}

// ---- the menu

HistoryMenu::HistoryMenu(HistoryManager *manager, const HistorySortKeys *keys, const BookmarkPresenter *presenter,
                         QWidget *parent, const char *name, int maximumItems, QAction *manageAction)
    : StudioPopupMenu(parent, name),
      m_manager(manager),
      m_keys(keys),
      m_presenter(presenter),
      m_maximumItems(maximumItems),
      m_manageAction(manageAction)
{
    connect(this, &QMenu::aboutToShow, this, &HistoryMenu::populateMenu);
    if (name)
        registerObjectName(this);
    // Headings are separators, and QMenu by default hides one at the top of a menu and merges
    // neighbours.
    setSeparatorsCollapsible(false);
}

void HistoryMenu::populateMenu()
{
    clear();
    // The QPointer turns null when the manager is destroyed; the menu then shows as empty.
    const QList<Bookmark> records =
        m_manager && m_keys ? m_manager->items(*m_keys, 9999) : QList<Bookmark>();
    if (records.isEmpty()) {
        addAction(tr("(No History)"))->setEnabled(false);
        return;
    }
    QSet<QString> seen;
    const qsizetype count = std::min<qsizetype>(records.size(), std::max(0, m_maximumItems));
    for (qsizetype i = 0; i < count; ++i) {
        Bookmark record = records.at(i);
        const QString heading = m_presenter ? m_presenter->groupText(record) : QString();
        // When the keys do not sort by the group field, groups A, B, A give two headings, and the
        // third record stands under B.
        if (!heading.isEmpty() && !seen.contains(heading)) {
            seen.insert(heading);
            addHeading(this, heading);
        }
        QAction *entry = addAction(m_presenter ? m_presenter->itemText(record) : record.title());
        if (QPixmap *icon = bookmarkPixmap(record, TitleField, FileTypes::instance()))
            entry->setIcon(*icon);
        entry->setToolTip(m_presenter ? m_presenter->toolTip(record) : QString());
        entry->setData(int(i));
        connect(entry, &QAction::triggered, this, &HistoryMenu::selectMenuAction);
    }
    if (m_manageAction) {
        addHeading(this, tr("Manage %1  ").arg(m_manageAction->text()));
        addAction(m_manageAction);
    }
}

void HistoryMenu::selectMenuAction()
{
    // sender() is null unless a signal led here, so a direct call does nothing.
    if (auto *entry = qobject_cast<QAction *>(sender()))
        selectMenuItem(entry->data().toInt());
}

void HistoryMenu::selectMenuItem(int index)
{
    if (!m_manager || !m_keys)
        return;
    const QList<Bookmark> records = m_manager->items(*m_keys, 9999);
    // With 10 records, -1 becomes 9, the last, and -11 becomes -1, which is rejected below.
    const qsizetype at = index < 0 ? records.size() + index : index;
    if (at >= 0 && at < records.size())
        Q_EMIT linkClicked(records.at(at));
}
