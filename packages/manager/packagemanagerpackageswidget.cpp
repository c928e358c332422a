/*
 * Lays out the page and passes user input on to the package list, whose selection in turn fills
 * the information pane. Search text and menu choices become filter calls on the list, which
 * decides itself what rows to show. Selected names are looked up in the package system and turned
 * into HTML by PackageManagerPackagesHtml. The menu's check marks are worked out from the list's
 * current filter, so the marks must be changed before the filter is.
 */
#include "packages/manager/packagemanagerpackageswidget.h"

#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/dropdownaction.h"
#include "help/webpages.h"
#include "icons/iconregistry.h"
#include "packages/manager/packagelistview.h"
#include "packages/manager/packagemanagerpackageswidgethtml.h"
#include "packages/model/packagesystem.h"
#include "packages/manager/packagemanagerdialogsettings.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The headings stand inside table cells, where default heading margins would make the rows tall.
const char paneStyle[] = "h3, h4 { margin: 0px 2px 0px 2px; } table { margin: 0px 0px 1em 0px; }";

} // namespace

PackageManagerPackagesWidget::PackageManagerPackagesWidget(PackageSystem &system, PackageListView *list,
                                                           QWidget *parent)
    : QWidget(parent), m_system(system), m_list(list)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(8);
    m_toolStrip = new WidgetStrip(this, "package-manager-toolbar");
    m_toolStrip->setObjectName(QStringLiteral("package-manager-toolbar"));
    layout->addWidget(m_toolStrip, 0);
    m_list->setParent(this);
    // The stretch factors share the height 100 to 40 between list and pane, so the list gets about
    // 71 percent of what the tool strip leaves.
    layout->addWidget(m_list, 100);
    m_infoPane = webPages().createStyledHtmlPane(this);
    m_infoPane->widget()->setObjectName(QStringLiteral("package-manager-info"));
    m_infoPane->setPageStyle(QLatin1String(paneStyle));
    layout->addWidget(m_infoPane->widget(), 40);

    // The menu comes first because the tool strip hands m_optionsMenu to the dropdown action; in
    // the other order it would pass a null menu.
    buildOptionsMenu();
    buildToolStrip();
    m_list->setEmptyMessage(QStringLiteral("No matches"));

    connect(m_list, &PackageListView::itemSelectionChanged, this, &PackageManagerPackagesWidget::selectionChanged);
    connect(m_refreshButton, &QToolButton::clicked, m_list, [this] { m_list->refreshPackageList(); });
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, m_list,
            [this](const QString &text) { m_list->filterStringChanged(text); });

    // The signals are connected by now, so a selection made during this refresh already fills the
    // pane. With no packages known the list is not refreshed and the pane explains why it is
    // empty.
    if (!m_system.table().byName().isEmpty())
        m_list->refresh(true);
    else
        showEmptyListWarning();
}

PackageManagerPackagesWidget::~PackageManagerPackagesWidget() = default;

void PackageManagerPackagesWidget::buildToolStrip()
{
    m_searchBox = new SearchBox(m_toolStrip, "package-manager-filter", SearchBox::ClearButton);
    m_searchBox->setObjectName(QStringLiteral("package-manager-filter"));
    m_searchBox->setFixedWidth(220);
    m_searchBox->setHintText(QStringLiteral("Search Packages"));
    m_searchBox->lineEdit()->setHintAlwaysShown(true);
    m_searchBox->setKeyTarget(m_list);
    m_toolStrip->rowLayout()->addWidget(m_searchBox);
    m_toolStrip->rowLayout()->addStretch(100);
    m_refreshButton = new StudioToolButton(m_toolStrip, "package-manager-refresh");
    m_refreshButton->setIcon(*refreshIcon());
    m_refreshButton->setAutoRaise(true);
    m_refreshButton->setToolTip(QStringLiteral("Refresh Package List"));
    m_toolStrip->rowLayout()->addWidget(m_refreshButton);
    m_optionsAction = new DropdownAction(QStringLiteral("Display Options"), *optionsIcon(),
                                         QStringLiteral("Display Options"), QKeySequence(), this, m_optionsMenu,
                                         "package-manager-options", false, 0);
    m_optionsAction->addTo(m_toolStrip);
}

void PackageManagerPackagesWidget::buildOptionsMenu()
{
    m_optionsMenu = new StudioPopupMenu(this, "package-manager-options-menu");
    const struct {
        int id;
        const char *text;
    } entries[] = {{DisplayAll, "Display All"},
                   {DisplayNotInstalled, "Display Not Installed"},
                   {DisplayInstalled, "Display Installed"},
                   {DisplayUpdates, "Display Updates"},
                   {-1, nullptr},
                   {IncludeLegacy, "Include Legacy Packages"}};
    for (const auto &entry : entries) {
        // The entry without text stands for the separator and gets no action or id.
        if (!entry.text) {
            m_optionsMenu->addSeparator();
            continue;
        }
        QAction *action = m_optionsMenu->addAction(QLatin1String(entry.text));
        action->setData(entry.id);
        // The lambda outlives the local table, so it needs its own copy of the id.
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { optionMenuSelected(id); });
    }
    QAction *all = optionAction(DisplayAll);
    all->setCheckable(true);
    all->setChecked(true);
}

QAction *PackageManagerPackagesWidget::optionAction(int id) const
{
    // Separators must be skipped: they carry no data, which reads as 0 and would match
    // DisplayNotInstalled.
    for (QAction *action : m_optionsMenu->actions())
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    return nullptr;
}

void PackageManagerPackagesWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show moves the focus to the search field; later shows leave it where the user
    // had it.
    if (m_focusGiven)
        return;
    m_focusGiven = true;
    m_searchBox->lineEdit()->setFocus();
}

void PackageManagerPackagesWidget::setOptionMenu(int id)
{
    // With the list's filter off, Display All is the entry to clear. Clicking an entry that is
    // already checked makes Qt uncheck it, so the chosen entry is set again below even when it is
    // also the current one.
    if (QAction *current = optionAction(m_list->statusFilterOn() ? m_list->statusFilter() : int(DisplayAll))) {
        current->setCheckable(true);
        current->setChecked(false);
    }
    if (QAction *chosen = optionAction(id)) {
        chosen->setCheckable(true);
        chosen->setChecked(true);
    }
}

void PackageManagerPackagesWidget::optionMenuSelected(int id)
{
    if (id == IncludeLegacy) {
        m_list->setLegacyShown(!m_list->legacyShown());
        QAction *legacy = optionAction(IncludeLegacy);
        legacy->setCheckable(true);
        legacy->setChecked(m_list->legacyShown());
    } else {
        // The marks go first, while the list still reports the old filter. Going from Display
        // Installed (1) to Display Updates (2) clears 1 and checks 2; with the filter set first, 1
        // would stay checked as well.
        setOptionMenu(id);
        m_list->setStatusFilter(id != DisplayAll, id);
    }
    m_list->refilter();
}

void PackageManagerPackagesWidget::setPaneHtml(const QString &html)
{
    m_paneHtml = html;
    m_infoPane->setStyledHtml(html);
}

void PackageManagerPackagesWidget::showEmptyListWarning()
{
    QList<QUrl> sources;
    for (const PackageSystem::Repository &repository : m_system.repositories())
        sources.append(repository.url);
    setPaneHtml(PackageManagerPackagesHtml::emptyListWarning(packageManagerSettingIsYes("Environment/Internet/Check Packages"),
                                                             sources));
}

void PackageManagerPackagesWidget::selectionChanged()
{
    m_infoPane->widget()->setEnabled(true);
    PackageSet selected;
    // Names the package system no longer knows are dropped, so the pane may get fewer packages
    // than were selected, or none and then shows totals.
    for (const QString &name : m_list->selectedPackageNames())
        if (PackageSystemPackageInfo *record = m_system.packageByName(name))
            selected.append(record);
    setPaneHtml(PackageManagerPackagesHtml(m_system.table()).selectionHtml(selected));
}

void PackageManagerPackagesWidget::refresh()
{
    m_list->refresh(true);
}

void PackageManagerPackagesWidget::setFilterText(const QString &text)
{
    // Goes through the line edit so that its textChanged signal filters the list; setting the same
    // text again emits nothing.
    m_searchBox->lineEdit()->setText(text);
}

void PackageManagerPackagesWidget::setStatusFilter(int status)
{
    setOptionMenu(status);
    m_list->setStatusFilter(true, status);
    m_list->refilter();
}

void PackageManagerPackagesWidget::clearStatusFilter()
{
    setOptionMenu(DisplayAll);
    m_list->setStatusFilter(false, 0);
    m_list->refilter();
}

void PackageManagerPackagesWidget::setClickAction(int action)
{
    m_list->setClickAction(action);
}

void PackageManagerPackagesWidget::presetActions(int action, const QStringList &names)
{
    m_list->presetActions(action, names);
    // Queued, so the refresh runs from the event loop after the caller has returned. The plain
    // list applies its presets only while refreshing, so without this they would stay pending.
    QMetaObject::invokeMethod(this, &PackageManagerPackagesWidget::refresh, Qt::QueuedConnection);
}
