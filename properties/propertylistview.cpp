/*
 * Turns a tree widget into a property list: the constructors set up the columns and the signal
 * wiring, a fill adds group and property rows, and mouse and menu events become actions on those
 * rows. The command slots take no row argument and work on the current row, so the event handlers
 * make the row under the pointer current before a command can run. Each command checks again that
 * this row carries a project value with a property definition. Handlers that call out to code
 * which may refill the list look the row up again, or compare its address, before using it.
 */
#include "properties/propertylistview.h"

#include "properties/fillpropertylistview.h"
#include "properties/propertyeditorhost.h"
#include "properties/propertylistviewitem.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"
#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

namespace {

// The empty list's badge.
constexpr int noMatchesFill = 3873;
// StudioListView's decorations: none of the grid or row colours, since the
// property rows draw their own grid.
constexpr int propertyListDecorations = 0x100;
// Presses this far into column 0 open and close a group.
constexpr int groupToggleWidth = 20;

// Exact, case-sensitive match on the group's title. Any other title, "(Miscellaneous)" included,
// gets 0 and so no precedence from here.
int groupSortPriority(const QString &group)
{
    if (group == PropertyListView::favoritesGroup)
        return -3;
    if (group == PropertyListView::informationGroup)
        return -2;
    if (group == PropertyListView::buildMacrosGroup)
        return -1;
    return 0;
}

// A null row, a row without a value and a value of some other class all give null, so callers need
// just one test. Settings that are not project values drop out of the project commands this way.
ProjectPropertyValue *projectValueOf(const PropertyListViewItem *row)
{
    return row ? dynamic_cast<ProjectPropertyValue *>(row->propertyValue()) : nullptr;
}

// Decides whether a row's menu offers to open, and perhaps import, the file that the value names.
bool namesFile(const PropertyClass *property)
{
    return property->type() == PropertyClass::FileName || property->type() == PropertyClass::ProjFileName;
}

} // namespace

// These titles double as keys: groupItem() and groupSortPriority() compare them with row texts, so
// changing one changes which group is found. They are constructed during static initialisation, so
// static initialisers in other source files must not read them.
const QString PropertyListView::favoritesGroup = QStringLiteral("(Favorites)");
const QString PropertyListView::informationGroup = QStringLiteral("(Information)");
const QString PropertyListView::buildMacrosGroup = QStringLiteral("(Build Macro Values)");
const QString PropertyListView::miscellaneousGroup = QStringLiteral("(Miscellaneous)");

PropertyListView::PropertyListView(QWidget *parent, PropertyValueList *values, const char *name, int options)
    : StudioListView(parent, name, {}, options)
{
    // The columns and the sorting must exist before rows arrive. Virtual calls made during the
    // fill below reach this class's versions, not those of a subclass still under construction, so
    // favoritesEnabled() answers false here; a subclass with its own favourites uses the other
    // constructor and fills later.
    setUp();
    fillPropertyListView(this, values, QString(), QString(), false, QString(), false);
}

PropertyListView::PropertyListView(QWidget *parent, const char *name, int options)
    : StudioListView(parent, name, {}, options)
{
    setUp();
}

PropertyListView::~PropertyListView()
{
    // The tip and the map go before the rows, so neither is left referring to rows while they are
    // being deleted.
    m_dynamicTip.reset();
    m_propertyItems.clear();
    // The rows go while this part of the list still exists, and without
    // telling anybody: a current row that goes is no news to the owner.
    disconnect(this, &QTreeWidget::currentItemChanged, this, nullptr);
    // The blocker ends with this body; the disconnect above stays in force while the base classes
    // are destroyed.
    const QSignalBlocker quiet(this);
    StudioListView::clear();
}

void PropertyListView::setUp()
{
    setIndentation(0);
    setRootIsDecorated(false);
    setEmptyMessage(QStringLiteral("No matches"), noMatchesFill, -1.0);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    addColumn(QStringLiteral("Property"));
    addColumn(QStringLiteral("Setting"));
    header()->setStretchLastSection(true);
    m_dynamicTip = std::make_unique<PropertyListViewDynamicTip>(viewport());
    setAllColumnsShowFocus(true);
    // Reaches the override below, which also cuts the header's sort connection. The indicator is
    // hidden after this call because turning sorting on in Qt shows it again.
    setSorting(0, true);
    header()->setSortIndicatorShown(false);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { currentRowChanged(current); });
    connect(this, &QTreeWidget::itemExpanded, this, &PropertyListView::saveGroupSettings);
    connect(this, &QTreeWidget::itemCollapsed, this, &PropertyListView::saveGroupSettings);
    // A drag of the header that would push the values out of sight stops
    // where they keep their share.
    connect(this, &StudioListView::userHeaderSizeChange, this, [this] { fitPropertyColumn(); });
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDecorations(propertyListDecorations);
}

// Runs for each change of the current row, also with null when no row is current any more. The
// adornments are updated before listeners hear of the change. The options page's callback is
// optional and is tested before use.
void PropertyListView::currentRowChanged(QTreeWidgetItem *current)
{
    updateAdornments(current);
    Q_EMIT selectionChanged(current);
    if (m_reactions.selectionChanged)
        m_reactions.selectionChanged();
}

void PropertyListView::setSorting(int column, bool ascending)
{
    // Must come before the disconnect: this call can make the very connection that the disconnect
    // removes. As that happens on each call, the two belong together, and a connection of this
    // list's own to sortIndicatorChanged would be cut as well.
    StudioListView::setSorting(column, ascending);
    // Clicking a header never re-sorts this list (Qt connects the header
    // whenever sorting is turned on); an owner may sort on its own.
    disconnect(header(), &QHeaderView::sortIndicatorChanged, this, nullptr);
}

void PropertyListView::widenPropertyColumn()
{
    // Keeps the largest hint seen so far, even across clear(): after titles 180 wide, a refill
    // that needs 120 still asks for 180. The negative hint of a list without rows loses against
    // the starting 0.
    m_propertyTitlesWidth = qMax(m_propertyTitlesWidth, sizeHintForColumn(0));
    fitPropertyColumn();
}

// The titles are measured where rows show: a list filled before it was
// laid out measures again once it has rows in sight.
void PropertyListView::viewportResizeEvent(QResizeEvent *event)
{
    StudioListView::viewportResizeEvent(event);
    // Needed even if the titles measure the same as before, because both limits in
    // fitPropertyColumn() depend on the new viewport width.
    widenPropertyColumn();
}

// The names get what their widest title needs, up to half the width, and
// what the user gave them by dragging the header (or the stored layout
// keeps), up to three quarters of it: the horizontal scroll bar is off, so
// a "Property" column as wide as the list would hide every value.
void PropertyListView::fitPropertyColumn()
{
    const int room = viewport()->width();
    if (room <= 0)
        return;
    // A negative kept width means that none is stored, so the titles decide. With a room of 400, a
    // kept width of 350 becomes 300, a kept 100 stays 100, and without a kept width titles of 260
    // get 200 and titles of 120 get 120.
    const int kept = keptColumnWidth(0);
    const int wanted = kept >= 0 ? qMin(kept, room * 3 / 4) : qMin(m_propertyTitlesWidth, room / 2);
    // A width of 0 means nothing has been measured yet and leaves the column alone; an unchanged
    // width is not set again.
    if (wanted > 0 && columnWidth(0) != wanted)
        setColumnWidth(0, wanted);
}

void PropertyListView::setPropertyItem(const PropertyClass *property, PropertyListViewItem *row)
{
    // The last row registered for a definition wins. The map does not own the rows, so its entries
    // must be dropped whenever the rows are deleted.
    m_propertyItems[property] = row;
}

// Looks through the top-level rows for an exact title, so asking twice for one group gives the
// same row. If a top-level row of another class bears that title, the result is null and no group
// is made.
StudioListViewItem *PropertyListView::groupItem(const QString &group)
{
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem *row = topLevelItem(index);
        if (row->text(0) == group)
            return dynamic_cast<StudioListViewItem *>(row);
    }
    // The tree owns the new row, which is placed after the last top-level row present.
    auto *row = new StudioListViewItem(this, lastTopLevelItem(this));
    row->setBold(true);
    row->setText(0, group);
    row->setStyle(m_groupHeaderStyle ? 3 : 1);
    row->setOpen(true);
    row->setPixmap(0, *blueSquarePixmap());
    row->setSortPriority(groupSortPriority(group));
    return row;
}

void PropertyListView::clear()
{
    // Forgets the hover row with the rows.
    StudioListView::clear();
    m_propertyItems.clear();
}

void PropertyListView::selectProperty(const QString &name)
{
    // A current row that already matches stays current, even if an earlier row has the same title.
    if (currentItem() && currentItem()->text(0) == name)
        return;
    // Compares displayed titles, not save names, and also visits group rows and rows inside closed
    // groups. The first match in tree order wins; without a match the current row stays as it is.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->text(0) == name) {
            setCurrentItem(*it);
            return;
        }
    }
}

bool PropertyListView::favoritesEnabled() const
{
    return false;
}

bool PropertyListView::isFavorite(const QString &key) const
{
    // Asks the virtual favorites(), so a subclass that overrides only the list gets matching
    // answers here.
    return favorites().contains(key, Qt::CaseSensitive);
}

QStringList PropertyListView::favorites() const
{
    return QStringList();
}

void PropertyListView::setFavorites(const QStringList &keys)
{
    Q_UNUSED(keys);
}

void PropertyListView::valueChanged(PropertyValue *value)
{
    Q_UNUSED(value);
}

// Two checks guard the casts: type() shows that the row is a QTx::ListViewItem, and only then may
// rtti() be asked whether it is a property row. Group rows and an empty list give null.
PropertyListViewItem *PropertyListView::currentPropertyItem() const
{
    QTreeWidgetItem *row = currentItem();
    auto *listRow = row && row->type() == QTx::ListViewItem::Type ? static_cast<QTx::ListViewItem *>(row) : nullptr;
    return listRow && listRow->rtti() == PropertyListViewItem::Rtti ? static_cast<PropertyListViewItem *>(listRow)
                                                                     : nullptr;
}

PropertyValue *PropertyListView::currentValue() const
{
    PropertyListViewItem *row = currentPropertyItem();
    return row ? row->propertyValue() : nullptr;
}

PropertyListView *PropertyListView::createForOptionsPage(QWidget *parent, const QString &objectName)
{
    // The Latin-1 bytes live only until the end of this statement and cannot hold every character,
    // so the full name is set separately afterwards.
    auto *list = new PropertyListView(parent, objectName.toLatin1().constData());
    list->setObjectName(objectName);
    return list;
}

void PropertyListView::populate(const PropertyValueList *values, const QString &page, const QString &search,
                                const QString &group)
{
    fillPropertyListView(this, values, page, search, false, group, false);
}

QString PropertyListView::propertyNameText(const PropertyClass &property)
{
    // An empty page or group leaves no empty step behind.
    QStringList steps{property.page(), property.group(), property.shortDescription()};
    // A null QString equals an empty one, so both kinds go. Page "Build", no group and title
    // "Output" give "Build > Output".
    steps.removeAll(QString());
    return steps.join(QStringLiteral(" > "));
}

QString PropertyListView::xmlAttributeText(const PropertyClass &property, const QString &value)
{
    QString escaped = value;
    // The ampersand must be replaced first; done later, it would also escape the ampersands that
    // the other two replacements insert. A greater-than sign may stand as it is in an attribute
    // value.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return property.name() + QStringLiteral(" = \"") + escaped + QLatin1Char('"');
}

// An empty result also tells contextMenuRequested() to let the options page offer its menu, so a
// row whose value is not a project value has to yield no entries.
QList<PropertyListView::MenuEntry> PropertyListView::contextMenuEntries(const QTreeWidgetItem *row) const
{
    const auto *listRow = row && row->type() == QTx::ListViewItem::Type
                              ? static_cast<const QTx::ListViewItem *>(row)
                              : nullptr;
    if (!listRow || listRow->rtti() != PropertyListViewItem::Rtti)
        return {};
    const ProjectPropertyValue *value = projectValueOf(static_cast<const PropertyListViewItem *>(listRow));
    const PropertyClass *property = value ? value->propertyClass() : nullptr;
    if (!property)
        return {};
    QList<MenuEntry> entries;
    if (!value->isInherited())
        entries.append({QStringLiteral("&Use Inherited Value"), SLOT(useInheritedValue()), false});
    if (namesFile(property)) {
        entries.append({QStringLiteral("&Open"), SLOT(openFileFromProperty()), false});
        // Looks at the text with its macros still unexpanded, and only at its beginning:
        // "$(StudioDir)/a.c" gets the import entry, "$(Other)/a.c" just the open entry.
        const QString raw = value->stringValue();
        if (raw.startsWith(QLatin1String("$(TargetsDir)")) || raw.startsWith(QLatin1String("$(StudioDir)")))
            entries.append({QStringLiteral("I&mport"), SLOT(importFileFromProperty()), false});
    }
    if (favoritesEnabled()) {
        // The key is the definition's name(), the same one that toggleFavorite() adds and removes,
        // so label and action agree.
        entries.append({isFavorite(property->name()) ? QStringLiteral("Forget &Favorite")
                                                      : QStringLiteral("Make &Favorite"),
                        SLOT(toggleFavorite()), true});
    }
    entries.append({QStringLiteral("&Copy Property Value"), SLOT(copyPropertyValue()), false});
    entries.append({QStringLiteral("Copy Property &Name"), SLOT(copyPropertyName()), false});
    entries.append({QStringLiteral("Copy Property &Save Name"), SLOT(copyPropertySaveName()), false});
    entries.append({QStringLiteral("Copy Property as &XML Attribute"), SLOT(copyPropertyXMLAttribute()), false});
    return entries;
}

void PropertyListView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem *row = itemAt(pos);
    // Groups open and close from the left edge, since the tree draws no
    // branch marks; the base's own toggle there is not run as well.
    if (row && columnAt(pos.x()) == 0 && pos.x() < groupToggleWidth && event->button() == Qt::LeftButton) {
        event->accept();
        // The base handler is skipped on this path, so the row has to be made current here.
        if (row->flags() & Qt::ItemIsSelectable)
            setCurrentItem(row);
        itemPressed(row, event->globalPosition().toPoint(), 0);
        return;
    }
    // The row may go away while the base handles the press (a refill).
    StudioListView::mousePressEvent(event);
    row = itemAt(pos);
    if (row && event->button() == Qt::LeftButton)
        itemPressed(row, event->globalPosition().toPoint(), columnAt(pos.x()));
}

void PropertyListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem *row = itemAt(pos);
    const int column = columnAt(pos.x());
    StudioListView::mouseDoubleClickEvent(event);
    // The old pointer is only compared until the row at that position proves to be the same one;
    // if the base's handling replaced the rows, nothing is opened.
    if (row && itemAt(pos) == row)
        itemDoubleClicked(row, pos, column);
}

void PropertyListView::contextMenuEvent(QContextMenuEvent *event)
{
    QTreeWidgetItem *row = itemAt(event->pos());
    // The menu's commands act on the current row, so a right click has to move it to the clicked
    // row first.
    if (row && row != currentItem() && (row->flags() & Qt::ItemIsSelectable))
        setCurrentItem(row);
    event->accept();
    contextMenuRequested(row, event->globalPos(), columnAt(event->pos().x()));
}

void PropertyListView::itemPressed(QTreeWidgetItem *row, const QPoint &globalPos, int column)
{
    if (!row)
        return;
    const QPoint pos = viewport()->mapFromGlobal(globalPos);
    // A press at x 19 toggles the row, one at x 20 goes on to the editor. The position arrives in
    // global coordinates and is mapped back to the viewport for this test.
    if (column == 0 && pos.x() < groupToggleWidth) {
        row->setExpanded(!row->isExpanded());
    } else if (row->type() == QTx::ListViewItem::Type
               && static_cast<QTx::ListViewItem *>(row)->rtti() == PropertyListViewItem::Rtti) {
        static_cast<PropertyListViewItem *>(row)->focusEditor();
    }
    // Sent even if the current row did not change, so pressing it again refreshes the owner's
    // description. A press that does change it therefore reports twice, and listeners must cope
    // with that.
    Q_EMIT selectionChanged(row);
}

void PropertyListView::itemDoubleClicked(QTreeWidgetItem *row, const QPoint &pos, int column)
{
    Q_UNUSED(pos);
    if (!row || row->type() != QTx::ListViewItem::Type
        || static_cast<QTx::ListViewItem *>(row)->rtti() != PropertyListViewItem::Rtti || column > 1)
        return;
    auto *propertyRow = static_cast<PropertyListViewItem *>(row);
    // Rows without a value and read-only values open no dialog.
    if (propertyRow->propertyValue() && !propertyRow->propertyValue()->isReadOnly())
        propertyRow->editPropertyUsingDialog();
}

void PropertyListView::contextMenuRequested(QTreeWidgetItem *row, const QPoint &globalPos, int column)
{
    Q_UNUSED(column);
    const QList<MenuEntry> entries = contextMenuEntries(row);
    if (!entries.isEmpty()) {
        execContextMenu(entries, globalPos);
        return;
    }
    // Settings of an options page: the page offers its own menu.
    if (row && m_reactions.contextMenuRequested && currentValue())
        m_reactions.contextMenuRequested(globalPos);
}

void PropertyListView::execContextMenu(const QList<MenuEntry> &entries, const QPoint &globalPos)
{
    StudioPopupMenu menu(this);
    for (const MenuEntry &entry : entries) {
        QAction *action = entry.favoriteIcon ? menu.addAction(*favoritesIcon(), entry.text) : menu.addAction(entry.text);
        // The slot is a SLOT() string resolved at run time against this object, so a misspelt name
        // still compiles and merely fails to connect. A subclass's own slots can be named as well.
        connect(action, SIGNAL(triggered()), this, entry.slot);
    }
    menu.exec(globalPos);
}

void PropertyListView::saveGroupSettings()
{
}

void PropertyListView::toggleFavorite()
{
    const ProjectPropertyValue *value = projectValueOf(currentPropertyItem());
    if (!value || !value->propertyClass())
        return;
    const QString key = value->propertyClass()->name();
    // Works on a copy and hands the whole list back through setFavorites(). Removing drops
    // duplicates of the key too; a new key goes to the end.
    QStringList keys = favorites();
    if (keys.contains(key, Qt::CaseSensitive))
        keys.removeAll(key);
    else
        keys.append(key);
    setFavorites(keys);
}

void PropertyListView::copyText(const QString &text) const
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void PropertyListView::copyPropertyValue()
{
    // The copy slots are public and can be called without the menu, so each repeats the check and
    // leaves the clipboard untouched when the current row has no project value.
    if (const ProjectPropertyValue *value = projectValueOf(currentPropertyItem()); value && value->propertyClass())
        copyText(value->stringValue());
}

void PropertyListView::copyPropertyName()
{
    if (const ProjectPropertyValue *value = projectValueOf(currentPropertyItem()); value && value->propertyClass())
        copyText(propertyNameText(*value->propertyClass()));
}

void PropertyListView::copyPropertySaveName()
{
    if (const ProjectPropertyValue *value = projectValueOf(currentPropertyItem()); value && value->propertyClass())
        copyText(value->propertyClass()->name());
}

void PropertyListView::copyPropertyXMLAttribute()
{
    if (const ProjectPropertyValue *value = projectValueOf(currentPropertyItem()); value && value->propertyClass())
        copyText(xmlAttributeText(*value->propertyClass(), value->stringValue()));
}

void PropertyListView::useInheritedValue()
{
    PropertyListViewItem *row = currentPropertyItem();
    ProjectPropertyValue *value = projectValueOf(row);
    if (!value || !value->propertyClass())
        return;
    // Group values are tested first, since the general branch would accept them too. They take the
    // definition's default text, while other values are reverted in the project system for their
    // own element and configuration.
    if (auto *groupValue = dynamic_cast<PropertyValueGroupValue *>(value))
        groupValue->setStringValue(value->propertyClass()->defaultValue());
    else
        value->projectSystem()->revertPropertyValue(value->element(), value->propertyClass(),
                                                    value->configuration());
    row->removeAdornment();
    row->repaint();
}

void PropertyListView::importFileFromProperty()
{
    PropertyListViewItem *row = currentPropertyItem();
    ProjectPropertyValue *value = projectValueOf(row);
    if (!value || !value->propertyClass())
        return;
    // The arguments are read before the host runs, and the value is not touched afterwards. The
    // row pointer is then merely compared with the current row and used only if they match.
    propertyEditorHost()->importFileForProperty(value->element(), value->propertyClass(), value->configuration());
    // The host's messages may have run the event loop: the row may be gone.
    if (PropertyListViewItem *still = currentPropertyItem(); still == row) {
        row->removeAdornment();
        row->repaint();
    }
}

void PropertyListView::openFileFromProperty()
{
    const ProjectPropertyValue *value = projectValueOf(currentPropertyItem());
    // Nothing of the row or value is used after this call, so no second look-up is needed.
    if (value && value->propertyClass())
        propertyEditorHost()->openFileForProperty(value->element(), value->propertyClass(), value->configuration());
}
