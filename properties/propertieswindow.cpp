/*
 * Shows one borrowed or owned list of property values in a dock window and keeps its rows, tool
 * buttons, search text and description pane in step. The view choices live in the environment
 * settings: a button or header click stores a value there, and the settings' change signal brings
 * it back to refill the rows. Callers hand in lists under a context name, and calls that carry
 * another context leave the shown list alone when clearing or replacing. Rows point into the value
 * list, so throughout the code the rows are emptied or moved to a new list before the old one is
 * deleted.
 */
#include "properties/propertieswindow.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/docking/widgetstrip.h"
#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/fillpropertylistview.h"
#include "properties/propertylistviewitem.h"
#include "properties/propertyrows.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/configurationcombobox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace propertieswindow {

// environmentSettingChanged compares the announced key with these same constants, so reading,
// writing and notification depend on one spelling.
const QString showDetailsKey = QStringLiteral("Environment/Properties Windows/Show Details");
const QString displayFormatKey = QStringLiteral("Environment/Properties Windows/Property Display Format");
const QString favoritesGroupedKey = QStringLiteral("Environment/Properties Windows/Favorites Grouped");
const QString favoritePropertiesKey = QStringLiteral("Environment/Project Explorer/Favorite Properties");
const QString separator = QStringLiteral("<hr height=\"1\" color=\"#9EB6CE\"/>");

PropertiesWindow *theWindow = nullptr;

// Callers check the result for null and then fall back to a default or drop the write.
EnvironmentPropertyValue *setting(const QString &key)
{
    return environmentSetting(key);
}

// A setting that does not exist reads as false.
bool booleanSetting(const QString &key)
{
    const EnvironmentPropertyValue *value = setting(key);
    return value && value->booleanValue();
}

// Narrows in two steps: type() shows that the row is a list view item, and only then can rtti()
// tell whether it is a property row. Group rows and null give null, so callers can pass whatever
// the tree hands them.
const PropertyListViewItem *asPropertyRow(const QTreeWidgetItem *row)
{
    if (!row || row->type() != QTx::ListViewItem::Type)
        return nullptr;
    const auto *listRow = static_cast<const QTx::ListViewItem *>(row);
    return listRow->rtti() == PropertyListViewItem::Rtti ? static_cast<const PropertyListViewItem *>(listRow)
                                                          : nullptr;
}

StudioToolButton *toolButton(WidgetStrip *strip, const char *name, const QIcon &icon, const QString &tip)
{
    auto *button = new StudioToolButton(strip, name);
    button->setIcon(icon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    strip->rowLayout()->addWidget(button, 0);
    return button;
}

} // namespace propertieswindow

namespace pw = propertieswindow;

const QString PropertiesWindow::projectSettingsContext = QStringLiteral("project-settings");

// ---- PropertiesWindowPropertyListView

PropertiesWindowPropertyListView::PropertiesWindowPropertyListView(QWidget *parent)
    : PropertyListView(parent, "properties-window-property-view", StudioListView::KeepColumnWidths)
{
}

bool PropertiesWindowPropertyListView::favoritesEnabled() const
{
    return pw::booleanSetting(pw::favoritesGroupedKey);
}

// The list stays empty when the setting is missing, and setFavorites then stores nothing.
QStringList PropertiesWindowPropertyListView::favorites() const
{
    const EnvironmentPropertyValue *value = pw::setting(pw::favoritePropertiesKey);
    return value ? value->listValue() : QStringList();
}

void PropertiesWindowPropertyListView::setFavorites(const QStringList &keys)
{
    if (EnvironmentPropertyValue *value = pw::setting(pw::favoritePropertiesKey))
        value->setStringList(keys);
}

// ---- PropertiesWindow

PropertiesWindow::PropertiesWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                                   const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags)
{
    // The window built last is the one instance() returns.
    pw::theWindow = this;
    buildToolBar();

    m_configurationComboBox = new ConfigurationComboBox(this, "properties-window-configuration-combo:flat");
    m_configurationComboBox->setFocusPolicy(Qt::NoFocus);
    m_configurationComboBox->hide();
    boxLayout()->addWidget(m_configurationComboBox, 0);
    // textActivated fires only for a choice by the user, so filling the chooser from code does not
    // run configurationChanged.
    connect(m_configurationComboBox, &QComboBox::textActivated, this, &PropertiesWindow::configurationChanged);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setOpaqueResize(true);
    boxLayout()->addWidget(m_splitter, 100);

    // The splitter stacks its children in the order they are created, so the list comes above the
    // description pane. The size lists {1000, 1} depend on this order.
    m_propertyListView = new PropertiesWindowPropertyListView(m_splitter);
    m_propertyListView->setObjectName(QStringLiteral("properties-window-property-view"));
    m_propertyListView->header()->setStretchLastSection(true);
    m_propertyListView->setItemMargin(1);
    m_propertyListView->setGroupHeaderStyle(false);
    connect(m_propertyListView, &StudioListView::userHeaderSizeChange, this, &PropertiesWindow::headerSizeChange);
    connect(m_propertyListView->header(), &QHeaderView::sectionClicked, this, &PropertiesWindow::headerClicked);
    connect(m_propertyListView, qOverload<QTreeWidgetItem *>(&PropertyListView::selectionChanged), this,
            &PropertiesWindow::propertySelected);
    setListView(m_propertyListView);

    m_descriptionView = new QTextBrowser(m_splitter);
    m_descriptionView->setObjectName(QStringLiteral("properties-window-description"));
    m_descriptionView->setBackgroundRole(QPalette::Base);
    m_descriptionView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines of text plus 16 pixels. fitDescriptionToHeight reads this minimum back when it
    // works out the room for the pane.
    m_descriptionView->setMinimumHeight(2 * fontMetrics().lineSpacing() + 16);
    m_descriptionView->setFrameStyle(QFrame::NoFrame);
    m_descriptionView->setOpenExternalLinks(true);
    m_descriptionView->setFocusProxy(m_propertyListView);
    // The splitter's own resize events drive the decision whether the pane fits; see eventFilter.
    m_splitter->installEventFilter(this);

    setFocusProxy(m_propertyListView);
    toolBar()->setFocusProxy(m_propertyListView);

    const bool details = pw::booleanSetting(pw::showDetailsKey);
    if (EnvironmentPropertyValue *value = pw::setting(pw::showDetailsKey))
        value->setValue(details);
    // Checking the button emits toggled and so runs showDetails, which needs the list, the
    // splitter and the pane to exist already. When the state does not change nothing is emitted,
    // hence the direct call that follows.
    m_detailsButton->setChecked(details);
    fitDescriptionToHeight();
    const bool category = categoryView();
    m_categoryButton->setChecked(category);
    m_alphabeticButton->setChecked(!category);
    // No row is selected yet, so the pane starts with the "(No Property)" text.
    propertySelected(nullptr);
    // The weights give the list nearly all the height. As the children cannot collapse, the pane
    // keeps its minimum height.
    m_splitter->setSizes({1000, 1});
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                &PropertiesWindow::environmentSettingChanged);
    // Fills the list for the first time, still without values, once everything that the fill reads
    // is in place.
    applyDisplayFormat();
}

PropertiesWindow::~PropertiesWindow()
{
    // A newer window may have registered itself since; its entry must stay.
    if (pw::theWindow == this)
        pw::theWindow = nullptr;
    // The widgets announce their clearing while the window is half gone.
    m_propertyListView->disconnect(this);
    m_propertyListView->header()->disconnect(this);
    m_searchBox->lineEdit()->disconnect(this);
    m_configurationComboBox->disconnect(this);
    if (environmentSettings)
        environmentSettings->disconnect(this);
    // The rows go before the values they point to.
    m_propertyListView->clear();
    releaseValues();
    // The list stores its column widths as it goes. The window usually goes
    // with the main window, whose own slots must not hear of that setting
    // then: the value is stored without the announcement.
    const QSignalBlocker quiet(environmentSettings);
    // Deleted here, while the signal blocker is still in scope. Left to the parent's clean-up, the
    // list would go after the blocker had ended.
    delete m_propertyListView;
}

PropertiesWindow *PropertiesWindow::instance()
{
    return pw::theWindow;
}

void PropertiesWindow::buildToolBar()
{
    WidgetStrip *strip = toolBar();
    m_categoryButton = pw::toolButton(strip, "properties-window-category", QIcon(*showQueuesPixmap()),
                                  QStringLiteral("Displays properties organized by category."));
    m_categoryButton->setChecked(true);
    // The two view buttons listen to clicked, which setChecked does not emit. applyDisplayFormat
    // can therefore set them from the stored format without writing the setting again.
    connect(m_categoryButton, &QToolButton::clicked, this, &PropertiesWindow::sortGrouped);
    m_alphabeticButton = pw::toolButton(strip, "properties-window-alphabetic", *propertyAlphabeticalIcon(),
                                    QStringLiteral("Displays properties alphabetically."));
    connect(m_alphabeticButton, &QToolButton::clicked, this, &PropertiesWindow::sortAlphabetic);
    strip->addSeparator();
    m_favoritesButton = pw::toolButton(strip, "properties-window-favorites", *favoritesIcon(),
                                   QStringLiteral("Toggles the display of Favorite properties in their own group."));
    // Set before toggled is connected, so that showing the stored state does not store it anew.
    m_favoritesButton->setChecked(pw::booleanSetting(pw::favoritesGroupedKey));
    connect(m_favoritesButton, &QToolButton::toggled, this, &PropertiesWindow::enableFavoritesGroup);
    strip->addSeparator();
    m_detailsButton = pw::toolButton(strip, "properties-window-details", QIcon(*propertyDescriptionPixmap()),
                                 QStringLiteral("Toggles the display of property descriptions on or off."));
    m_detailsButton->setText(QStringLiteral("Property Description"));
    connect(m_detailsButton, &QToolButton::toggled, this, &PropertiesWindow::showDetails);
    strip->rowLayout()->addStretch(100);
    m_searchBox = new SearchBox(strip, "symbol-browser-filter:flat", 2);
    m_searchBox->setHintText(QStringLiteral("Search Properties"));
    m_searchBox->setMinimumWidth(150);
    strip->rowLayout()->addWidget(m_searchBox, 0);
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this, &PropertiesWindow::searchTextChanged);
}

QString PropertiesWindow::defaultDockSite(const QString &perspective)
{
    if (perspective == QLatin1String("Standard"))
        return QStringLiteral("*DockRightBottom");
    if (perspective == QLatin1String("Properties"))
        return QStringLiteral("*DockEditLeft");
    return QStringLiteral("DockRightBottom");
}

// Only a stored 0 means alphabetical. Any other number, or a missing setting, gives the category
// view.
bool PropertiesWindow::categoryView() const
{
    const EnvironmentPropertyValue *value = pw::setting(pw::displayFormatKey);
    return !value || value->intValue() != 0;
}

// Only stores the choice. The rows follow when the settings announce the change and
// environmentSettingChanged calls applyDisplayFormat.
void PropertiesWindow::setDisplayFormat(int choice)
{
    if (EnvironmentPropertyValue *value = pw::setting(pw::displayFormatKey))
        value->setValue(choice);
}

// Picks the view from the category button and not from the setting, so the button must be up to
// date first. The current search text filters both views, and a null list leaves no values to
// show.
void PropertiesWindow::fillList()
{
    const QString text = m_searchBox->lineEdit()->text();
    if (m_categoryButton->isChecked())
        fillPropertyListView(m_propertyListView, m_propertyValues, QString(), text, false, QString(), false);
    else
        fillPropertiesAlphabetically(m_propertyListView, m_propertyValues, text);
}

void PropertiesWindow::applyDisplayFormat()
{
    const bool category = categoryView();
    // Column 0 goes with the category view and column 1 with the alphabetical one, the same
    // pairing that headerClicked uses. The buttons are set before fillList because it reads them.
    m_propertyListView->setSorting(category ? 0 : 1, true);
    m_categoryButton->setChecked(category);
    m_alphabeticButton->setChecked(!category);
    fillList();
}

// Deletes the list only if it is flagged as the viewer's; a borrowed one is merely forgotten. The
// pointer is null afterwards, so a second call does nothing. The rows must no longer refer to the
// list.
void PropertiesWindow::releaseValues()
{
    if (m_propertyValues && m_propertyValues->isOwnedByViewer())
        delete m_propertyValues;
    m_propertyValues = nullptr;
}

void PropertiesWindow::showProperties(const QString &context, StudioDockWindow *, const QString &title,
                                      PropertyValueList *values, bool focus)
{
    // With the element forgotten, configurationChanged and projectElementChanged return early
    // while another context is shown.
    if (context != projectSettingsContext) {
        m_configurationComboBox->hide();
        m_configuration.clear();
        m_projectElement = nullptr;
        m_valuesSource = {};
    } else {
        m_configurationComboBox->show();
    }
    // The selected property is remembered by its name, copied before the rows and perhaps the
    // values are destroyed. The new list holds other value objects, so a pointer could not find
    // the property again.
    const PropertyListViewItem *selected = m_propertyListView->currentPropertyItem();
    const PropertyValue *selectedValue = selected ? selected->propertyValue() : nullptr;
    const QString key = selectedValue && selectedValue->propertyClass() ? selectedValue->propertyClass()->name()
                                                                        : QString();
    // The search text survives a new list in the same context and is dropped for another one.
    // Signals are blocked because searchTextChanged would refill the rows from the outgoing list
    // and pull the focus to the search box.
    if (context != m_context) {
        const QSignalBlocker blocker(m_searchBox->lineEdit());
        m_searchBox->lineEdit()->clear();
    }
    // Released as clearProperties does, the chooser left as it is.
    if (!m_context.isEmpty() || m_propertyValues) {
        // The current row is dropped first, then the rows, then the values they point to.
        m_propertyListView->setCurrentItem(nullptr);
        m_propertyListView->clear();
        releaseValues();
    }
    m_context = context;
    m_propertyValues = values;
    if (focus)
        m_propertyListView->setFocus();
    if (QTreeWidgetItem *header = m_propertyListView->headerItem())
        header->setText(0, title);
    fillList();
    // Does nothing when no property was selected before, and leaves the selection alone when the
    // new rows lack that name.
    selectPropertyKey(key);
}

void PropertiesWindow::clearProperties(const QString &context)
{
    if (context != m_context)
        return;
    m_propertyListView->setCurrentItem(nullptr);
    // The member is null during fillList so that the rows are rebuilt without values while the old
    // list is still alive. It is then put back because releaseValues deletes through the member.
    PropertyValueList *shown = m_propertyValues;
    m_propertyValues = nullptr;
    fillList();
    m_propertyValues = shown;
    releaseValues();
    m_context.clear();
    if (context == projectSettingsContext) {
        m_configurationComboBox->clear();
        m_configurationComboBox->hide();
    }
}

void PropertiesWindow::replaceProperties(const QString &context, PropertyValueList *values)
{
    if (context != m_context)
        return;
    if (!values) {
        // Nothing may go on showing values of the list let go here.
        clearProperties(context);
        return;
    }
    PropertyValueList *old = m_propertyValues;
    m_propertyValues = values;
    // The rows must refer to the new values before the old list is deleted below. Passing the list
    // already shown only updates the rows, since the old != values test keeps it from being
    // deleted.
    updatePropertyRows(m_propertyListView, values);
    if (old && old != values && old->isOwnedByViewer())
        delete old;
}

void PropertiesWindow::selectPropertyKey(const QString &key)
{
    if (key.isEmpty())
        return;
    // Walks group rows as well as property rows; groups give a null value and are passed over. The
    // first row with the name wins, and a property that the search text has filtered out is not
    // found.
    for (QTreeWidgetItemIterator it(m_propertyListView); *it; ++it) {
        const PropertyListViewItem *row = pw::asPropertyRow(*it);
        const PropertyValue *value = row ? row->propertyValue() : nullptr;
        if (value && value->propertyClass() && value->propertyClass()->name() == key) {
            m_propertyListView->setCurrentItem(*it);
            (*it)->setSelected(true);
            return;
        }
    }
}

void PropertiesWindow::setConfigurationElement(ProjectElement *element, const QString &configuration)
{
    m_configurationComboBox->setElement(element, configuration);
}

void PropertiesWindow::showProjectSettings(ProjectElement *element, const QString &configuration,
                                           const QString &title, PropertyValueList *values, ValuesSource source)
{
    if (values) {
        // The chooser gets its element before showProperties makes it visible.
        setConfigurationElement(element, configuration);
        showProperties(projectSettingsContext, nullptr, title, values, false);
    } else {
        m_propertyListView->clear();
        m_configurationComboBox->hide();
    }
    // Recorded after showProperties, once the new rows are in place. The source was taken by
    // value, so configurationChanged can pass m_valuesSource itself and this copy is moved back
    // into the member.
    m_projectElement = element;
    m_configuration = configuration;
    m_valuesSource = std::move(source);
}

void PropertiesWindow::clearProjectSettings()
{
    clearProperties(projectSettingsContext);
    m_projectElement = nullptr;
    m_configuration.clear();
    m_valuesSource = {};
}

void PropertiesWindow::projectElementChanged(ProjectElement *element)
{
    // A change in some other element, or one that arrives while another context is shown, must not
    // touch the rows.
    if (!m_projectElement || m_projectElement != element || m_context != projectSettingsContext)
        return;
    std::unique_ptr<PropertyValueList> fresh;
    // A given source takes precedence: if it returns null, the project system is not asked
    // instead, and the rows stay as they were.
    if (m_valuesSource)
        fresh = m_valuesSource(m_configuration);
    else if (ProjectSystem *system = element->projectSystem())
        fresh = system->propertyValues(element, m_configuration);
    if (!fresh)
        return;
    // The window made it, so the window lets it go.
    fresh->setOwnedByViewer(true);
    // Ownership leaves the unique_ptr here and continues through the flag set above. Without that
    // flag replaceProperties would treat the list as borrowed and never delete it.
    replaceProperties(projectSettingsContext, fresh.release());
}

QString PropertiesWindow::descriptionText(const QTreeWidgetItem *row)
{
    const PropertyListViewItem *propertyRow = pw::asPropertyRow(row);
    const PropertyValue *value = propertyRow ? propertyRow->propertyValue() : nullptr;
    if (!value)
        return QStringLiteral("<p>(No Property)</p>");
    QString text = QStringLiteral("<p>") + value->description();
    // Only project values know where they come from; other kinds skip this part. The first source
    // alone is named, so an origin "App" with "Debug" reads "Inherited from App in configuration
    // Debug."
    if (const auto *project = dynamic_cast<const ProjectPropertyValue *>(value)) {
        const PropertyValueSources origins = project->sources();
        if (!origins.isEmpty() && origins.first().element)
            text += pw::separator + QStringLiteral("Inherited from <b>")
                  + origins.first().element->displayName().toHtmlEscaped()
                  + QStringLiteral("</b> in configuration <b>") + origins.first().configuration.toHtmlEscaped()
                  + QStringLiteral("</b>.");
    }
    const QString key = value->propertyClass() ? value->propertyClass()->name() : QString();
    if (!key.isEmpty())
        text += pw::separator + QStringLiteral("Property saved as <b>") + key.toHtmlEscaped() + QStringLiteral("</b>.</p>");
    return text;
}

void PropertiesWindow::propertySelected(QTreeWidgetItem *row)
{
    m_descriptionView->setHtml(descriptionText(row));
}

void PropertiesWindow::sortGrouped()
{
    setDisplayFormat(1);
}

void PropertiesWindow::sortAlphabetic()
{
    setDisplayFormat(0);
}

// Stores the choice only; the regrouping happens in environmentSettingChanged.
void PropertiesWindow::enableFavoritesGroup(bool on)
{
    if (EnvironmentPropertyValue *value = pw::setting(pw::favoritesGroupedKey))
        value->setValue(on);
}

void PropertiesWindow::showDetails(bool on)
{
    if (EnvironmentPropertyValue *value = pw::setting(pw::showDetailsKey))
        value->setValue(on);
    // On a direct call this may emit toggled and enter showDetails once more. That inner call
    // finds the button already in the wanted state, so it goes no deeper. The button must be set
    // before the fit, which reads it.
    m_detailsButton->setChecked(on);
    fitDescriptionToHeight();
}

bool PropertiesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the splitter handles the event, but the widget already has its new
    // height. The event is not consumed, so the splitter still lays out its children.
    if (watched == m_splitter && event->type() == QEvent::Resize) {
        m_splitterLaidOut = true;
        fitDescriptionToHeight();
    }
    return StudioDockWindow::eventFilter(watched, event);
}

void PropertiesWindow::fitDescriptionToHeight()
{
    // The rows the list keeps before the pane shows: a group row and two
    // properties, each a line of the list's font or its 16-pixel icons
    // with the item margins and the grid line.
    constexpr int leastRows = 3;
    // With a line spacing of 15 a row counts 20 pixels, as the icon's 16 is larger. With a
    // 24-pixel header and a 1-pixel frame the list then needs 24 + 60 + 2 = 86.
    const int row = std::max(m_propertyListView->fontMetrics().lineSpacing(), 16) + 4;
    const int header = m_propertyListView->isHeaderHidden() ? 0 : m_propertyListView->header()->sizeHint().height();
    const int list = header + leastRows * row + 2 * m_propertyListView->frameWidth();
    // Uses the pane's minimum height whether or not it is showing, so hiding the pane does not
    // change the answer and make it flip back. With a handle of 5 and a minimum of 46, a splitter
    // of 137 leaves 86 and shows the pane; 136 hides it.
    const int room = m_splitter->height() - m_splitter->handleWidth() - m_descriptionView->minimumHeight();
    // Decided once the window is laid out.
    const bool shown = m_detailsButton->isChecked() && (!m_splitterLaidOut || room >= list);
    // Returns when nothing changes, so a height the user has dragged is not reset on each resize.
    // isHidden is asked because isVisible is also false while the window itself is not shown.
    if (m_descriptionView->isHidden() == !shown)
        return;
    m_descriptionView->setVisible(shown);
    // Back at its least height below the list, as the window starts.
    if (shown)
        m_splitter->setSizes({1000, 1});
}

void PropertiesWindow::environmentSettingChanged(const QString &key)
{
    if (key == pw::displayFormatKey) {
        applyDisplayFormat();
    } else if (key == pw::favoritesGroupedKey) {
        // Without the blocker, setChecked would emit toggled and enableFavoritesGroup would write
        // the setting that is just being announced.
        const QSignalBlocker blocker(m_favoritesButton);
        m_favoritesButton->setChecked(pw::booleanSetting(pw::favoritesGroupedKey));
        applyDisplayFormat();
    }
}

void PropertiesWindow::headerClicked(int section)
{
    // Clicks on further sections have no effect.
    if (section == 0)
        setDisplayFormat(1);
    else if (section == 1)
        setDisplayFormat(0);
}

void PropertiesWindow::headerSizeChange(int, int, int)
{
    QHeaderView *header = m_propertyListView->header();
    // In ResizeToContents mode the header works out the width itself and would override the
    // user's. The first size change by the user therefore turns column 0 to Interactive.
    if (header->sectionResizeMode(0) == QHeaderView::ResizeToContents)
        header->setSectionResizeMode(0, QHeaderView::Interactive);
}

void PropertiesWindow::redrawProperties()
{
    // Item views paint on their viewport, so that is the widget to update. The rows are repainted,
    // not rebuilt.
    m_propertyListView->viewport()->update();
}

void PropertiesWindow::redrawPropertyListProperties(PropertyValueList *values)
{
    // Compares the list objects themselves, so a change in a list that is not shown costs no
    // repaint.
    if (values == m_propertyValues)
        redrawProperties();
}

void PropertiesWindow::searchTextChanged()
{
    applyDisplayFormat();
    // The focus returns to the edit after the refill so that the user can go on typing.
    m_searchBox->lineEdit()->setFocus();
}

void PropertiesWindow::find()
{
    m_searchBox->lineEdit()->setFocus();
}

void PropertiesWindow::configurationChanged()
{
    if (!m_projectElement)
        return;
    const QString configuration = m_configurationComboBox->configuration();
    // Choosing the configuration already shown fetches nothing, yet the signal below is still
    // emitted.
    if (configuration != m_configuration) {
        std::unique_ptr<PropertyValueList> values;
        if (m_valuesSource)
            values = m_valuesSource(configuration);
        else if (ProjectSystem *system = m_projectElement->projectSystem())
            values = system->propertyValues(m_projectElement, configuration);
        if (values)
            values->setOwnedByViewer(true);
        // The title is kept nowhere but in the header, so it is read back from there to stay the
        // same.
        const QString title = m_propertyListView->headerItem() ? m_propertyListView->headerItem()->text(0) : QString();
        // If no list could be made, this empties the rows and hides the chooser, but still records
        // the new configuration.
        showProjectSettings(m_projectElement, configuration, title, values.release(), m_valuesSource);
    }
    // Emitted last, so that a listener asking configuration() gets the new one.
    Q_EMIT projectConfigurationChosen(configuration);
}
