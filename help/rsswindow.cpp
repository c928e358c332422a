/*
 * Builds the latest-news window and keeps the list's order and the grouping combo box in step with
 * one environment setting. Picking a grouping writes the setting and nothing else; settingChanged
 * then reorders the list and moves the combo box, so a change made elsewhere takes the same path.
 * Records to open and refresh requests leave as signals, and the window itself neither opens links
 * nor reads feeds.
 */
#include "help/rsswindow.h"

#include "help/historylistview.h"
#include "help/historymanager.h"
#include "icons/iconregistry.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/objectnames.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/inputs/studiocombobox.h"

#include <QBoxLayout>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Looked up anew at each use; null without environment settings, which the callers check for.
EnvironmentPropertyValue *groupingSetting()
{
    return environmentSettings ? environmentSettings->setting(RSSWindow::groupingKey()) : nullptr;
}

} // namespace

RSSWindow::RSSWindow(HistoryManager *news, const QString &title, const QIcon &icon, const char *name,
                     QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName ? objectName : name, flags)
{
    m_list = new HistoryListView(news, this, nullptr);
    // newsOrder() reads the setting and not the combo box, so it can be called before m_grouping
    // exists.
    m_list->setFlatView(newsOrder());
    connect(m_list, &HistoryListView::locateBookmark, this, [this](const Bookmark &record) {
        if (!record.url().isEmpty())
            Q_EMIT linkClicked(record.url());
    });

    m_grouping = new StudioComboBox(nullptr, "LatestNewsGroupingCombo:flat");
    m_grouping->setFocusPolicy(Qt::NoFocus);
    EnvironmentPropertyValue *setting = groupingSetting();
    // The entries keep the order of the property class's choices, so an index from groupingIndex()
    // is also the combo box's index.
    if (setting && setting->propertyClass())
        m_grouping->addItems(setting->propertyClass()->choices());
    m_grouping->setCurrentIndex(groupingIndex());
    // textActivated is emitted for a user's choice and not for setCurrentIndex, so moving the box
    // from code does not write the setting back.
    connect(m_grouping, &QComboBox::textActivated, this, [](const QString &text) {
        if (EnvironmentPropertyValue *value = groupingSetting())
            value->setPropertyValue(text);
    });
    registerObjectName(m_grouping);
    m_refresh = new QToolButton();
    m_refresh->setObjectName(QStringLiteral("LatestNewsRefresh"));
    m_refresh->setIcon(*blueCircleRefreshIcon());
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(tr("Refresh"));
    connect(m_refresh, &QToolButton::clicked, this, &RSSWindow::refreshRequested);
    registerObjectName(m_refresh);
    // The strip holds the two: the grouping, then the refresh.
    WidgetStrip *strip = toolBar();
    m_grouping->setParent(strip);
    m_refresh->setParent(strip);
    strip->rowLayout()->addWidget(m_grouping, 0);
    strip->rowLayout()->addWidget(m_refresh, 0);
    strip->rowLayout()->addStretch(1);

    m_stack = new QStackedWidget(this);
    // The first widget added becomes the current one, so the list shows and the message label
    // waits behind it as page 1.
    m_stack->addWidget(m_list);
    boxLayout()->addWidget(m_stack, 100);
    m_messageLabel = new StudioLabel(QString(), m_stack);
    m_messageLabel->setFrameShape(QFrame::NoFrame);
    m_messageLabel->setAutoFillBackground(true);
    m_messageLabel->setBackgroundRole(QPalette::Base);
    m_stack->addWidget(m_messageLabel);
    setFocusProxy(m_list);
    // Without environment settings the window stays at grouping index 0, the publication date.
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { settingChanged(key); });
}

QString RSSWindow::dockSite(const QString &perspective) const
{
    Q_UNUSED(perspective);
    return defaultDockSite();
}

// The position of the setting's value among the choices. It is 0 without a setting and -1 for a
// value that is no choice; then newsOrder falls to the channel order and the combo box shows no
// entry.
int RSSWindow::groupingIndex() const
{
    EnvironmentPropertyValue *setting = groupingSetting();
    if (!setting || !setting->propertyClass())
        return 0;
    return int(setting->propertyClass()->choices().indexOf(setting->propertyValue()));
}

HistorySortKeys RSSWindow::newsOrder(int groupingIndex)
{
    switch (groupingIndex) {
    case 0:
        return HistorySortKeys{PublishedField, TitleField, NoField};
    case 1:
        return HistorySortKeys{CategoryField, TitleField, NoField};
    default:
        return HistorySortKeys{ChannelField, TitleField, NoField};
    }
}

HistorySortKeys RSSWindow::newsOrder() const
{
    return newsOrder(groupingIndex());
}

void RSSWindow::settingChanged(const QString &name)
{
    if (name != groupingKey())
        return;
    m_list->setOrder(newsOrder());
    // The blocker also silences currentIndexChanged, which code holding groupingBox() could be
    // connected to.
    const QSignalBlocker quiet(m_grouping);
    m_grouping->setCurrentIndex(groupingIndex());
}
