/*
 * Shows the properties of a project element as a tree of pages and groups, a list of property rows
 * and a description of the selected row. configurationChanged is the full refresh: it fetches the
 * values for the element and configuration, rebuilds the tree and ends in groupSelected, which
 * fills the rows from those values through the search text and the modified-only box. Moving to
 * the parent element and back changes m_element and then takes the same path through
 * reloadChooser. The rows refer to values in the list held by the dialog, which decides when a
 * list may be replaced and in what order things are torn down.
 */
#include "properties/propertylistdialog.h"

#include "icons/iconregistry.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/fillpropertylistview.h"
#include "properties/propertylistviewitem.h"
#include "widgets/controls/studioframe.h"
#include "widgets/controls/studiosplitter.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/configurationcombobox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace propertylistdialog {

constexpr int titleFill = 46;
const QString generalPage = QStringLiteral("General");
const QString hiddenPage = QStringLiteral("Properties");

QSize defaultDialogSize(const QWidget *parent)
{
    // The size follows the font: with a "T" 8 pixels wide the dialog is 960 wide and 960 / 1.618,
    // cut to 593, high.
    const int width = 120 * QFontMetrics(parent ? parent->font() : QFont()).horizontalAdvance(QLatin1Char('T'));
    return QSize(width, int(width / 1.618));
}

const PropertyListViewItem *asPropertyRow(const QTreeWidgetItem *row)
{
    // The item type has to be checked before the static cast, which is valid only for list view
    // items. The second test then tells property rows from other rows, such as group headers,
    // which give null.
    if (!row || row->type() != QTx::ListViewItem::Type)
        return nullptr;
    const auto *listRow = static_cast<const QTx::ListViewItem *>(row);
    return listRow->rtti() == PropertyListViewItem::Rtti ? static_cast<const PropertyListViewItem *>(listRow)
                                                          : nullptr;
}

QString elementToolTip(const ProjectElement *element)
{
    // The element must not be null: kindWord would accept that, but the name is read from it
    // directly.
    return QStringLiteral("Show Properties for ") + PropertyListDialog::kindWord(element) + QStringLiteral(" '")
         + element->displayName() + QLatin1Char('\'');
}

} // namespace propertylistdialog

namespace pld = propertylistdialog;

PropertyListDialogPropertyListView::PropertyListDialogPropertyListView(PropertyListDialog *dialog, QWidget *parent)
    : PropertyListView(parent, "properties-dialog-list-view", StudioListView::KeepColumnWidths), m_dialog(dialog)
{
}

void PropertyListDialogPropertyListView::valueChanged(PropertyValue *value)
{
    // The base handles the change first; what follows only decides whether the whole dialog has to
    // be refreshed.
    PropertyListView::valueChanged(value);
    const PropertyClass *property = value ? value->propertyClass() : nullptr;
    // The refresh waits for the event loop because it refills the very list that is still
    // reporting this change. With the dialog as context object, the call is dropped if the dialog
    // is destroyed first.
    if (property && (property->optionFlags() & 1))
        QTimer::singleShot(0, m_dialog, &PropertyListDialog::configurationChanged);
}

// The element must not be null, since the title and the first refresh read from it.
PropertyListDialog::PropertyListDialog(QWidget *parent, ProjectElement *element, const QString &configuration)
    : StudioDialog(parent, "ProjectPropertiesDialog", false, "Project Properties Dialog", pld::defaultDialogSize(parent),
                   Qt::WindowFlags(0x3000)),
      m_element(element)
{
    setCaption(QStringLiteral("Properties"));
    addTitle(QString(), StudioLinearGradient(pld::titleFill));
    // Has to come before updateTitle, which sets the up and down buttons made here.
    buildLayout();
    updateTitle();
    // The first refresh reads the configuration from this box, so the box is filled before it.
    m_configurationComboBox->setElement(m_element, configuration);
    configurationChanged();
}

// Child widgets are destroyed by the base class, after this class's members are gone. A signal
// sent that late would reach slots that still use the value list, so the connections are cut here.
PropertyListDialog::~PropertyListDialog()
{
    // The lists announce their clearing while the dialog is half gone.
    m_groupListView->disconnect(this);
    m_propertyListView->disconnect(this);
    // A text change would run groupSelected and fill the rows again.
    m_searchBox->lineEdit()->disconnect(this);
    // The rows show values of the lists below: they go first.
    m_propertyListView->clear();
}

void PropertyListDialog::buildLayout()
{
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(5);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_upButton = new QToolButton(mainFrame());
    m_upButton->setObjectName(QStringLiteral("properties-dialog-up"));
    m_upButton->setIcon(*browserUpIcon());
    m_upButton->setAutoRaise(true);
    m_downButton = new QToolButton(mainFrame());
    m_downButton->setObjectName(QStringLiteral("properties-dialog-down"));
    m_downButton->setIcon(*browserDownIcon());
    m_downButton->setAutoRaise(true);
    m_configurationComboBox = new ConfigurationComboBox(mainFrame(), "properties-dialog-configuration-combo:flat");
    m_configurationComboBox->setFocusPolicy(Qt::NoFocus);
    m_searchBox = new SearchBox(mainFrame(), "properties-dialog-filter:flat", 2);
    m_searchBox->setHintText(QStringLiteral("Search Properties"));
    m_searchBox->setMinimumWidth(50);
    row->addWidget(m_upButton, 0);
    row->addWidget(m_downButton, 0);
    row->addWidget(m_configurationComboBox, 0);
    row->addWidget(m_searchBox, 0);
    layout->addLayout(row);

    auto *mainSplitter = new StudioSplitter(Qt::Horizontal, mainFrame(), "MainSplitter");
    // Takes all the extra height; the row of buttons and boxes above keeps its own.
    layout->addWidget(mainSplitter, 100);
    m_groupListView = new StudioListView(mainSplitter, "properties-dialog-groups");
    m_groupListView->addColumn(QStringLiteral("page"));
    m_groupListView->header()->hide();
    m_groupListView->header()->setStretchLastSection(true);
    m_groupListView->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_groupListView->setLineWidth(1);
    m_groupListView->setDecorations(0x200);
    m_groupListView->setItemMargin(1);
    m_groupListView->setRootIsDecorated(true);
    m_groupListView->setAllColumnsShowFocus(true);
    m_groupListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are ordered by their text, so the order in which the refresh meets pages and groups
    // does not show in the tree.
    m_groupListView->setSorting(0, true);

    // Nested in the main splitter: the tree is on the left, and on the right the property rows sit
    // above the description.
    auto *propertiesSplitter = new StudioSplitter(Qt::Vertical, mainSplitter, "PropertiesSplitter");
    m_propertyListView = new PropertyListDialogPropertyListView(this, propertiesSplitter);
    m_propertyListView->setObjectName(QStringLiteral("properties-dialog-list-view"));
    m_propertyListView->header()->setStretchLastSection(true);
    m_propertyListView->setGroupHeaderStyle(false);
    m_propertyListView->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_propertyListView->setLineWidth(1);
    m_descriptionBrowser = new QTextBrowser(propertiesSplitter);
    m_descriptionBrowser->setObjectName(QStringLiteral("properties-dialog-description"));
    m_descriptionBrowser->setBackgroundRole(QPalette::Base);
    m_descriptionBrowser->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines of text plus 16 pixels: a font height of 15 gives 46.
    m_descriptionBrowser->setMinimumHeight(2 * fontMetrics().height() + 16);
    m_descriptionBrowser->setAcceptRichText(true);
    m_descriptionBrowser->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_descriptionBrowser->setLineWidth(1);
    m_descriptionBrowser->setOpenExternalLinks(true);

    auto *buttons = new QHBoxLayout(buttonFrame(true));
    buttons->setContentsMargins(11, 11, 11, 11);
    buttons->setSpacing(8);
    m_showModifiedCheckBox = new QCheckBox(QStringLiteral("Show Modified Properties Only"), buttonFrame());
    buttons->addWidget(m_showModifiedCheckBox);
    buttons->addStretch(100);
    auto *ok = new QPushButton(QStringLiteral("OK"), buttonFrame());
    ok->setObjectName(QStringLiteral("properties-dialog-ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), buttonFrame());
    cancel->setObjectName(QStringLiteral("properties-dialog-cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    connect(m_upButton, &QToolButton::clicked, this, &PropertyListDialog::up);
    connect(m_downButton, &QToolButton::clicked, this, &PropertyListDialog::down);
    // This signal is sent only when the user picks an entry. Code that fills the box with
    // setElement therefore has to call configurationChanged itself.
    connect(m_configurationComboBox, &QComboBox::textActivated, this, &PropertyListDialog::configurationChanged);
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this, &PropertyListDialog::searchTextChanged);
    connect(m_groupListView, &QTreeWidget::itemSelectionChanged, this, &PropertyListDialog::groupSelected);
    // The signal has overloads, and the slot needs the one that passes the row.
    connect(m_propertyListView, qOverload<QTreeWidgetItem *>(&PropertyListView::selectionChanged), this,
            &PropertyListDialog::propertySelected);
    connect(m_showModifiedCheckBox, &QCheckBox::stateChanged, this, &PropertyListDialog::showModifiedStateChanged);
    connect(ok, &QPushButton::clicked, this, &PropertyListDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &PropertyListDialog::reject);
}

QString PropertyListDialog::kindWord(const ProjectElement *element)
{
    return element ? ProjectElement::kindTitle(element->kind()) : QString();
}

void PropertyListDialog::updateTitle()
{
    if (titleLabel())
        titleLabel()->setText(kindWord(m_element) + QStringLiteral(" '") + m_element->displayName()
                              + QStringLiteral("' Properties"));
    // An element without a parent disables the up button. The down button works only after a move
    // up, as only up() adds to the stack.
    const ProjectElement *parent = m_element->parentElement();
    m_upButton->setEnabled(parent != nullptr);
    m_upButton->setToolTip(parent ? pld::elementToolTip(parent) : QString());
    m_downButton->setEnabled(!m_backStack.isEmpty());
    // The first entry is where down() goes next; it is read only when the stack is not empty.
    m_downButton->setToolTip(m_backStack.isEmpty() ? QString() : pld::elementToolTip(m_backStack.first()));
}

// Rebuilds the tree from freshly fetched values and tries to keep the selection. Rows do not
// survive the clearing, so the selected one is remembered by its text, which may name a group or a
// page.
void PropertyListDialog::configurationChanged()
{
    const QList<QTreeWidgetItem *> selected = m_groupListView->selectedItems();
    const QString remembered = selected.isEmpty() ? QString() : selected.first()->text(0);

    // Clearing must not refill the rows from the list being retired.
    {
        const QSignalBlocker blocker(m_groupListView);
        m_groupListView->clear();
    }
    // The old list is set aside instead of being destroyed, because the property rows still refer
    // to its values until groupSelected fills them again.
    if (m_propertyValues)
        m_retiredPropertyValues.push_back(std::move(m_propertyValues));
    // Without a project system m_propertyValues stays null after the move above; the tree is then
    // empty and groupSelected is given a null list.
    ProjectSystem *system = m_element->projectSystem();
    if (system)
        m_propertyValues = system->propertyValues(m_element, m_configurationComboBox->configuration());

    QTreeWidgetItem *chosen = nullptr;
    if (m_propertyValues) {
        for (const PropertyValue *value : std::as_const(*m_propertyValues)) {
            const PropertyClass *property = value ? value->propertyClass() : nullptr;
            // A value without a definition or a page has no place in the tree.
            if (!property || property->page().isEmpty())
                continue;
            const QString page = property->page();
            const QString group = property->group();
            QTreeWidgetItem *pageRow = nullptr;
            // Pages are matched by text, so the values of one page share a row even when they are
            // not next to each other in the list.
            for (int i = 0; i < m_groupListView->topLevelItemCount() && !pageRow; ++i) {
                if (m_groupListView->topLevelItem(i)->text(0) == page)
                    pageRow = m_groupListView->topLevelItem(i);
            }
            if (!pageRow) {
                // The page "Properties" gets no row in the tree, and its groups are skipped with
                // it.
                if (page == pld::hiddenPage)
                    continue;
                auto *made = new StudioListViewItem(m_groupListView, nullptr, page);
                // Property definitions fold the page "General" into "Code"
                // (PropertyClass's category rule), so the model's values
                // never carry it; a value list that does shows it first.
                if (page == pld::generalPage)
                    made->setSortPriority(-1);
                made->setExpanded(true);
                pageRow = made;
            }
            bool hasGroup = false;
            // Looks only among the children of this page: a group name used on two pages gets a
            // row under each, while repeats on one page are dropped.
            for (int i = 0; i < pageRow->childCount() && !hasGroup; ++i)
                hasGroup = pageRow->child(i)->text(0) == group;
            if (hasGroup)
                continue;
            auto *groupRow = new StudioListViewItem(pageRow, nullptr, group);
            if (!remembered.isEmpty() && group == remembered)
                chosen = groupRow;
        }
    }
    // No group carried the remembered text, so the selection may have been a page. If no page
    // matches either, nothing is selected.
    if (!chosen && !remembered.isEmpty()) {
        for (int i = 0; i < m_groupListView->topLevelItemCount() && !chosen; ++i) {
            if (m_groupListView->topLevelItem(i)->text(0) == remembered)
                chosen = m_groupListView->topLevelItem(i);
        }
    }
    {
        // Signals are blocked so that restoring the selection does not fill the rows; the call
        // below does it once, also when there is nothing to restore.
        const QSignalBlocker blocker(m_groupListView);
        if (chosen) {
            m_groupListView->setCurrentItem(chosen);
            chosen->setSelected(true);
        }
    }
    groupSelected();
}

// Fills the property rows for the selected tree row. A group "Linking" under a page "Build" gives
// both names, the page row alone gives an empty group, and no selection leaves both empty.
void PropertyListDialog::groupSelected()
{
    const QList<QTreeWidgetItem *> selected = m_groupListView->selectedItems();
    const QTreeWidgetItem *row = selected.isEmpty() ? nullptr : selected.first();
    QString page;
    QString group;
    if (row && row->parent()) {
        group = row->text(0);
        page = row->parent()->text(0);
    } else if (row) {
        page = row->text(0);
    }
    fillPropertyListView(m_propertyListView, m_propertyValues.get(), page, m_searchBox->lineEdit()->text(), true,
                         group, m_showModifiedCheckBox->isChecked());
    // When a group's first property could be selected, the focus stays where it is. In the other
    // cases it moves to the property list.
    if (row && row->parent() && selectFirstRowOfGroup(group))
        return;
    m_propertyListView->setFocus();
}

// Selects the row after the group's header; false means that there is no such header or that
// nothing follows it.
bool PropertyListDialog::selectFirstRowOfGroup(const QString &group)
{
    for (QTreeWidgetItemIterator it(m_propertyListView); *it; ++it) {
        // Property rows are skipped, so a property whose name equals the group's is not taken for
        // the header.
        if (pld::asPropertyRow(*it) || (*it)->text(0) != group)
            continue;
        // The iterator goes depth first, so the step after a header is its first child if it has
        // one. A copy is moved on, and the loop's own iterator stays on the header.
        QTreeWidgetItemIterator next = it;
        ++next;
        if (!*next)
            return false;
        m_propertyListView->setCurrentItem(*next);
        (*next)->setSelected(true);
        m_propertyListView->scrollToItem(*next);
        return true;
    }
    return false;
}

// Accepts any row. Null, a header row and a property row without a value or definition all give
// the "(No Property)" text.
QString PropertyListDialog::descriptionText(const QTreeWidgetItem *row)
{
    const PropertyListViewItem *propertyRow = pld::asPropertyRow(row);
    const PropertyValue *value = propertyRow ? propertyRow->propertyValue() : nullptr;
    const PropertyClass *property = value ? value->propertyClass() : nullptr;
    if (!property)
        return QStringLiteral("<b>(No Property)</b>");
    // The title is plain text; the description is rich text on purpose;
    // the inherits lines escape their own texts.
    QString text = QStringLiteral("<p><b>") + property->shortDescription().toHtmlEscaped() + QStringLiteral("</b><p>")
                 + value->description();
    // propertyRow cannot be null here, because the property checked above was reached through it.
    const QString inherits = propertyRow->inheritsText();
    if (!inherits.isEmpty())
        text += QStringLiteral("<p><b>Inherits</b><p>") + inherits;
    return text;
}

void PropertyListDialog::propertySelected(QTreeWidgetItem *item)
{
    // The row may be null, for instance when nothing is selected; the placeholder text is shown
    // then.
    m_descriptionBrowser->setHtml(descriptionText(item));
}

void PropertyListDialog::searchTextChanged()
{
    // The search only filters the values already fetched, so the tree is not rebuilt.
    groupSelected();
    // groupSelected may have moved the focus to the property list; without this the next key typed
    // would go there and not into the search.
    m_searchBox->lineEdit()->setFocus();
}

void PropertyListDialog::showModifiedStateChanged(int)
{
    // The new state is not passed on, since groupSelected reads the box itself. The refresh starts
    // once the box has finished its own signal, and is dropped if the dialog is destroyed before
    // that.
    QTimer::singleShot(0, this, &PropertyListDialog::configurationChanged);
}

// Call it after both m_element and the back stack are updated: the title, tooltips and button
// states are worked out from them.
void PropertyListDialog::reloadChooser()
{
    updateTitle();
    // Read before setElement fills the box again, so that the configuration in use is offered to
    // the new element as well.
    const QString configuration = m_configurationComboBox->configuration();
    m_configurationComboBox->setElement(m_element, configuration);
    configurationChanged();
}

// Going from a file to its folder and on to the project leaves the folder first and the file
// second on the stack, so that down() goes back through them in that order.
void PropertyListDialog::up()
{
    ProjectElement *parent = m_element->parentElement();
    if (!parent)
        return;
    m_backStack.prepend(m_element);
    m_element = parent;
    reloadChooser();
}

void PropertyListDialog::down()
{
    // takeFirst needs a list that is not empty. The button is disabled in that state, but the slot
    // can also be called directly.
    if (m_backStack.isEmpty())
        return;
    m_element = m_backStack.takeFirst();
    reloadChooser();
}
